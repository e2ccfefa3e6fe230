/*
 * Builds the registration details form and the terms panel that belongs to it. A small table
 * describes the six inputs, a loop creates them from top to bottom, and SignUpManager receives
 * them by index. The terms toggle is shared: SignUpManager and TermMenu both point at the same
 * one. The panel starts inactive, and its object is handed to SignUpManager.
 */
#include <string>

#include "app/accounts/AccountScreenParts.h"
#include "app/accounts/AccountScreens.h"
#include "app/accounts/SignUpManager.h"
#include "app/accounts/TermMenu.h"
#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"

namespace brisk::app::accounts {
namespace {

constexpr char kTermsText[] =
    "Entries are free: you pay for them with tickets earned by walking, watching ads and playing. "
    "One account per person. Winners are drawn at random from all entries once a competition ends "
    "and are told in the app. Prizes cannot be exchanged for cash. We keep your name, e-mail and "
    "cell number to run your account and to reach you if you win, and never sell them.";

// The terms panel over a dimmed form, hidden until the player submits without accepting.
TermMenu& AddTermMenu(engine::GameObject& root, engine::Toggle& terms) {
  engine::Panel& scrim = widgets::AddShape(root, "TermMenu", theme::kScrim);
  scrim.raycastTarget = true;  // the form under it takes no input while it is open
  engine::GameObject& panel = scrim.Object();

  engine::Panel& card = widgets::AddCard(panel, "TermsCard");
  card.Rect().Place(engine::anchors::kCentre, {0.0f, 0.0f}, {945.0f, 1120.0f});
  engine::GameObject& body = card.Object();
  engine::Label& title = widgets::AddTitle(body, "TermsTitle", "Terms and conditions", 70.0f);
  title.colour = theme::kTextOnCard;
  title.SetFontSize(theme::kHeadingSize);
  engine::Label& text = widgets::AddBodyText(body, "TermsText", kTermsText, 210.0f, 470.0f);
  text.colour = theme::kMutedOnCard;
  text.align = engine::TextAlign::kLeft;
  text.SetFontSize(theme::kSmallSize);
  // Places the text again at the same top and height, this time with the card's padding as the
  // side margin.
  widgets::PlaceRow(text.Rect(), 210.0f, 470.0f, theme::kCardPadding);

  auto& menu = panel.AddComponent<TermMenu>();
  // The same toggle that the form shows, so the panel and the form work on one acceptance state.
  menu.Terms = &terms;
  widgets::AddPrimaryButton(body, "AcceptTermsButton", "I accept", 740.0f).onClick = [&menu] { menu.Accept(); };
  engine::Button& close = widgets::AddSecondaryButton(body, "CloseTermsButton", "Close", 920.0f);
  close.normalColour = theme::kCardMuted;
  close.pressedColour = {220, 228, 240, 255};
  // A button may have no caption, so the pointer is checked before its colour is changed.
  if (engine::Label* caption = close.Caption()) caption->colour = theme::kTextOnCard;
  widgets::PlaceRow(close.Rect(), 920.0f, 130.0f);
  close.onClick = [&menu] { menu.Close(); };

  // Deactivates the whole scrim object, which takes the card and its buttons with it. TermMenu
  // sits on that same object, so Object() on the returned menu gives the panel to activate.
  panel.SetActive(false);
  return menu;
}

}  // namespace

void BuildRegisteCompleteScreen(AppContext& context) {
  ScreenChrome chrome = BeginScreen(context.Engine());
  engine::GameObject& root = *chrome.content;
  LoadScene* switcher = chrome.loadScene;

  AddBackButtonTo(chrome, screens::Register);
  widgets::AddTitle(root, "Title", "Your details", 220.0f);
  widgets::AddBodyText(root, "Intro", "The referral code is optional.", 350.0f, 80.0f);

  struct Field {
    const char* name;
    const char* placeholder;
    bool password;
    std::size_t maxLength;
  };
  // The order is fixed by the wiring below, which takes inputs[0] as the name through inputs[5] as
  // the referral code. Moving an entry means changing those indexes too, and adding or removing
  // one also means changing the array size and the loop bound, both written as 6.
  const Field fields[] = {{"NameInput", "Given name", false, 64},       {"SurnameInput", "Family name", false, 64},
                          {"EmailInput", "E-mail address", false, 254}, {"CellInput", "Cell number", false, 32},
                          {"PasswordInput", "Password", true, 128},     {"ReferralInput", "Referral code (optional)", false, 64}};
  engine::TextInput* inputs[6] = {};
  // Row i starts at 480 + i * (kInputHeight + kGap). The toggle has a fixed top of 1600, which
  // leaves 1120 units for the six rows, so taller or additional rows require moving the widgets
  // below them.
  float top = 480.0f;
  for (int i = 0; i < 6; ++i) {
    inputs[i] = &widgets::AddTextInput(root, fields[i].name, fields[i].placeholder, fields[i].password, top);
    parts::LimitLength(*inputs[i], fields[i].maxLength);
    top += theme::kInputHeight + theme::kGap;
  }
  engine::Toggle& terms = widgets::AddToggle(root, "TermsToggle", "I accept the terms and conditions", false, 1600.0f);
  engine::Label& errorText = widgets::AddErrorLabel(root, "ErrorText", 1715.0f);
  engine::Button& submit = widgets::AddPrimaryButton(root, "SubmitButton", "Create account", 1840.0f);
  parts::UseOpaqueDisabledColour(submit);

  auto& signUp = chrome.sceneManager->AddComponent<SignUpManager>(context);
  signUp.ErrorText = &errorText;
  signUp.SubmitButton = &submit;
  signUp.name = inputs[0];
  signUp.surname = inputs[1];
  signUp.email = inputs[2];
  signUp.CellNo = inputs[3];
  signUp.password = inputs[4];
  signUp.referralcode = inputs[5];
  signUp.Terms = &terms;
  // The panel is added to root after the form's widgets. What is stored is the panel's game object
  // rather than the TermMenu component.
  signUp.TermMenu = &AddTermMenu(root, terms).Object();
  signUp.SceneChange = switcher;
  submit.onClick = [&signUp] { signUp.SendData(); };
}

}  // namespace brisk::app::accounts
