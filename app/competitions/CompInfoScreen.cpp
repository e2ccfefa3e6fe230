/*
 * Builds the competition screen's widgets and gives CompInfoScript pointers to the ones it fills
 * in later. BuildCompInfoScreen creates the chrome and the script first, because the helpers take
 * the script by reference, store widget addresses in it and wire button presses to its methods.
 * The rows have fixed positions counted down from the picture's top, and the competition's own
 * texts stay empty until the script sets them. The loading cover gets its own failure line, retry
 * button and back button, so the player can still act while the content below is covered.
 */
#include "app/competitions/CompInfoScreen.h"

#include "app/competitions/CompInfoScript.h"
#include "app/competitions/DrawRecordLine.h"
#include "app/core/AppContext.h"
#include "app/core/Icons.h"
#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "engine/Panel.h"
#include "engine/RectMask.h"

namespace brisk::app::competitions {
namespace {

using engine::GameObject;
using engine::Label;
namespace anchors = engine::anchors;

constexpr float kMargin = theme::kScreenMargin;
constexpr float kColumn = theme::kCanvasWidth - 2 * kMargin;
constexpr float kPictureTop = 290.0f;
// Tops are chained, so a change to the picture's height moves all the rows below it: 290 + 530 +
// 40 puts the name at 860, then the facts come at 960, the description at 1070 and the rules at
// 1250.
constexpr float kNameTop = kPictureTop + kCompInfoPictureSize.y + 40.0f;
constexpr float kFactsTop = kNameTop + 100.0f;
constexpr float kDescriptionTop = kFactsTop + 110.0f;
constexpr float kRulesTop = kDescriptionTop + 180.0f;
constexpr float kRulesHeight = 180.0f;
// The draw line lies between the rules and the question: it starts at 1250 + 180 + 8 = 1438, and
// the question card at 1250 + 320 = 1570. Raising kRulesHeight shrinks the draw line, because
// kQuestionTop does not depend on it.
constexpr float kDrawTop = kRulesTop + kRulesHeight + 8.0f;
constexpr float kQuestionTop = kRulesTop + 320.0f;
constexpr float kQuestionHeight = 430.0f;
// 1570 + 430 + 30 puts the message line at 2030, and the send button follows at 2120.
constexpr float kMessageTop = kQuestionTop + kQuestionHeight + 30.0f;
constexpr float kSendTop = kMessageTop + 90.0f;
constexpr float kAnswerGap = 40.0f;

// The text starts empty; the label is returned so that the caller can set it or keep its address
// for the script.
Label& AddLine(GameObject& parent, std::string name, float size, engine::Colour colour, bool bold, float top,
               float height) {
  Label& label = widgets::AddText(parent, std::move(name), "", size, colour);
  label.SetBold(bold);
  widgets::PlaceRow(label.Rect(), top, height);
  return label;
}

void AddPicture(GameObject& root, CompInfoScript& script) {
  engine::Panel& frame = widgets::AddShape(root, "PictureFrame", theme::kBackgroundGlow, theme::kCardRadius);
  widgets::PlaceCentred(frame.Rect(), kPictureTop, kCompInfoPictureSize);
  // The mask clips the child image to the picture band. GetImage later shows the cached file in
  // that child through script.UIImage.
  frame.Object().AddComponent<engine::RectMask>();
  engine::ImageView& picture = frame.Object().AddChild("UIImage").AddComponent<engine::ImageView>();
  picture.colour = theme::kBackgroundGlow;
  picture.raycastTarget = false;
  script.UIImage = &picture;
}

// The end date on the left, the ticket cost in a pill on the right.
void AddFacts(GameObject& root, CompInfoScript& script) {
  GameObject& facts = root.AddChild("Facts");
  widgets::PlaceRow(facts.Rect(), kFactsTop, 80.0f);
  widgets::AddClockIcon(facts, theme::kSelected).Rect().Place(anchors::kLeft, {0.0f, 0.0f}, {56.0f, 56.0f});
  Label& ends = widgets::AddText(facts, "EndsCaption", "Ends", theme::kBodySize, theme::kMutedText);
  ends.wrap = false;
  ends.Rect().Place(anchors::kLeft, {76.0f, 0.0f}, {120.0f, 80.0f});
  Label& date = widgets::AddText(facts, "CompEndDateTXT", "", theme::kBodySize, theme::kText);
  date.SetBold(true);
  date.wrap = false;
  // A gap after the caption's rectangle, which a larger text size fills.
  date.Rect().Place(anchors::kLeft, {212.0f, 0.0f}, {314.0f, 80.0f});
  script.CompEndDateTXT = &date;

  // The parts share the pill's 380 units without overlapping: the icon covers 24 to 88, the cost
  // 108 to 188 and the caption 196 to 366. Widening one means moving those after it.
  engine::Panel& pill = widgets::AddShape(facts, "TicketPill", theme::kSecondary, 40.0f);
  pill.Rect().Place(anchors::kRight, {0.0f, 0.0f}, {380.0f, 80.0f});
  widgets::AddTicketIcon(pill.Object(), {38, 50, 76, 255}).Rect().Place(anchors::kLeft, {24.0f, 0.0f}, {64.0f, 46.0f});
  Label& cost = widgets::AddText(pill.Object(), "TicketAmountTXT", "", theme::kBodySize, theme::kGold);
  cost.SetBold(true);
  cost.wrap = false;
  cost.Rect().Place(anchors::kLeft, {108.0f, 0.0f}, {80.0f, 80.0f});
  Label& caption = widgets::AddText(pill.Object(), "TicketCaption", "to enter", theme::kSmallSize, theme::kMutedText);
  caption.wrap = false;
  caption.Rect().Place(anchors::kLeft, {196.0f, 0.0f}, {170.0f, 80.0f});
  script.TicketAmountTXT = &cost;
}

engine::Button& AddAnswer(GameObject& parent, std::string name, std::string caption, float left) {
  engine::Button& answer = widgets::AddPrimaryButton(parent, std::move(name), std::move(caption), 0.0f);
  // Two equal buttons share what the side paddings and one gap leave over. With a column of 900
  // and a padding of 50, each would be (900 - 100 - 40) / 2 = 380 wide.
  const float width = (kColumn - 2 * theme::kCardPadding - kAnswerGap) / 2;
  answer.Rect().Place(anchors::kBottomLeft, {left, -theme::kCardPadding}, {width, theme::kButtonHeight});
  if (Label* text = answer.Caption()) text->colour = theme::kTextOnCard;
  return answer;
}

// The question on a white card, with the two answer buttons under it.
void AddQuestion(GameObject& root, CompInfoScript& script) {
  engine::Panel& card = widgets::AddCard(root, "QuestionCard");
  widgets::PlaceRow(card.Rect(), kQuestionTop, kQuestionHeight);
  GameObject& body = card.Object();
  Label& heading = AddLine(body, "QuestionCaption", theme::kSmallSize, theme::kMutedOnCard, true, 40.0f, 50.0f);
  heading.SetText("QUESTION");
  // Placed a second time because AddLine passes no side inset; this call gives the row the card's
  // padding. The question below is handled the same way.
  widgets::PlaceRow(heading.Rect(), 40.0f, 50.0f, theme::kCardPadding);
  Label& question = AddLine(body, "CompQTXT", theme::kBodySize, theme::kTextOnCard, true, 100.0f, 120.0f);
  widgets::PlaceRow(question.Rect(), 100.0f, 120.0f, theme::kCardPadding);
  script.CompQTXT = &question;

  engine::Button& yes = AddAnswer(body, "TrueBut", "TRUE", theme::kCardPadding);
  // The press handlers hold a reference to the script, so it must live as long as the buttons.
  yes.onClick = [&script] { script.TrueButton(); };
  script.TrueBut = &yes.Object();
  // This equals the first button's left edge plus its width and the gap: with the column of 900
  // and padding of 50, 50 + 840 / 2 = 470, which is 50 + 380 + 40. It must change together with
  // the width in AddAnswer.
  const float secondLeft = theme::kCardPadding + (kColumn - 2 * theme::kCardPadding + kAnswerGap) / 2;
  engine::Button& no = AddAnswer(body, "FalseBut", "FALSE", secondLeft);
  no.onClick = [&script] { script.FalseButton(); };
  script.FalseBut = &no.Object();
}

// The cover's failure line, its retry control and a way back while the picture will not load.
void AddCoverControls(const ScreenChrome& chrome, CompInfoScript& script) {
  // The chrome must have been built with its loading screen on, since the cover and its label are
  // both dereferenced here.
  GameObject& cover = *chrome.loadingScreen;
  script.LoadingScreen = cover.GetComponent<engine::FadeGroup>();
  script.SR = cover.GetComponent<SceneReload>();
  script.LoadingText = &chrome.loadingLabel->Object();
  script.LoadingScreenErrorText = &widgets::AddErrorLabel(cover, "LoadingScreenErrorText", 1720.0f);
  engine::Button& retry = widgets::AddSecondaryButton(cover, "RetryButton", "Retry", 1830.0f);
  widgets::PlaceCentred(retry.Rect(), 1830.0f, {420.0f, theme::kButtonHeight});
  retry.onClick = [&script] { script.RetryImage(); };
  // Hidden until GetImage fails to show the picture. When the database could not be opened, the
  // cover shows its error without this button, because RetryImage does nothing in that state.
  retry.Object().SetActive(false);
  script.RetryButton = &retry.Object();
  // The handler copies the switcher pointer, as the chrome is a local of BuildCompInfoScreen and
  // is gone by the time of a press.
  widgets::AddBackButton(
      cover, [switcher = chrome.loadScene] { switcher->Loadscene(std::string(screens::MainMenu)); },
      "LoadingBackButton");
}

}  // namespace

void BuildCompInfoScreen(AppContext& context) {
  ScreenChromeOptions options;
  options.loadingScreen = true;
  options.tracking = context.Platform().tracking.get();
  options.loadingText = "Loading competition...";
  ScreenChrome chrome = BeginScreen(context.Engine(), options);
  GameObject& root = *chrome.content;

  // Added before the widgets exist, so its pointers are filled in by the calls below. Start writes
  // through them and needs them set by then.
  auto& script = root.AddChild("Manager").AddComponent<CompInfoScript>(context);
  script.LS = chrome.loadScene;

  AddBackButtonTo(chrome, screens::MainMenu);
  AddPicture(root, script);
  script.CompNameTXT = &AddLine(root, "CompNameTXT", theme::kHeadingSize, theme::kText, true, kNameTop, 90.0f);
  AddFacts(root, script);
  script.CompDescriptionTXT =
      &AddLine(root, "CompDescriptionTXT", theme::kBodySize, theme::kText, false, kDescriptionTop, 150.0f);
  script.CompRulesTXT =
      &AddLine(root, "CompRulesTXT", theme::kSmallSize, theme::kMutedText, false, kRulesTop, kRulesHeight);
  auto& draw = root.AddChild("DrawRecord").AddComponent<DrawRecordLine>(context);
  // The same settings key that CompInfoScript::Start reads, so the draw line and the entry concern
  // the same competition.
  draw.ID = context.Settings().GetText(keys::ID);
  draw.DrawRecordText = &AddLine(root, "DrawRecordText", theme::kSmallSize, theme::kSelected, false, kDrawTop,
                                 kQuestionTop - kDrawTop - 8.0f);
  AddQuestion(root, script);
  script.ErrorText = &widgets::AddErrorLabel(root, "ErrorText", kMessageTop);
  engine::Button& send = widgets::AddPrimaryButton(root, "SendButton", "Enter competition", kSendTop);
  send.onClick = [&script] { script.EnterComp(); };
  script.SendButton = &send;
  engine::Button& getTickets = widgets::AddSecondaryButton(root, "GetTicketsButton", "Get tickets",
                                                           kSendTop + theme::kButtonHeight + 30.0f);
  getTickets.onClick = [switcher = chrome.loadScene] { switcher->Loadscene(std::string(screens::TicketExchange)); };
  // Start hides this button, and RefuseForTickets shows it once an entry fails for lack of
  // tickets.
  script.GetTicketsButton = &getTickets.Object();
  AddCoverControls(chrome, script);
}

}  // namespace brisk::app::competitions
