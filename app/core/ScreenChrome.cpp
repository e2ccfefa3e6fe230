/*
 * Builds the root objects around a screen's content and wires them together before returning plain
 * pointers to them. The order of creation decides what covers what, so the content comes first and
 * the fade last. The switcher and the fade point at each other: once the fade is fully dark, it
 * calls the switcher to open the target. The optional loading screen has a fade of its own, and
 * its tracking prompt reports to the script on the scene manager.
 */
#include "app/core/ScreenChrome.h"

#include "app/core/Widgets.h"
#include "engine/FadeGroup.h"
#include "engine/Panel.h"

namespace brisk::app {

namespace {

using engine::GameObject;

// The loading screen: the app's mark, a spinner and a progress line on the themed background.
GameObject& AddLoadingScreen(engine::Application& app, const ScreenChromeOptions& options, ScreenChrome& chrome) {
  GameObject& loading = app.CreateObject("LoadingScreen");
  auto& group = loading.AddComponent<engine::FadeGroup>(1.0f);
  loading.AddComponent<engine::Panel>(theme::kBackground);
  widgets::AddScreenBackground(loading, "LoadingBackground");

  engine::Panel& badge = widgets::AddShape(loading, "LoadingBadge", theme::kPrimary, 110.0f);
  widgets::PlaceCentred(badge.Rect(), 880.0f, {220.0f, 220.0f});
  engine::Label& initial = widgets::AddText(badge.Object(), "LoadingMark", "B", 130.0f, theme::kTextOnPrimary);
  initial.SetBold(true);
  initial.align = engine::TextAlign::kCentre;

  engine::Label& name = widgets::AddTitle(loading, "LoadingTitle", "Brisklane", 1150.0f);
  name.SetFontSize(theme::kTitleSize);
  widgets::AddLoadingIcon(loading, "LoadingIcon", 1390.0f, 150.0f);
  chrome.loadingLabel = &widgets::AddBodyText(loading, "LoadingText", options.loadingText, 1600.0f, 80.0f);

  auto& fade = loading.AddComponent<SceneReload>();
  // This fade drives the loading screen's own group and object, so clearing it uncovers the
  // content without touching the screen's main fade.
  fade.FadePanal = &group;
  fade.FadePannelGameobject = &loading;
  fade.Speed = options.fadeSpeed;
  // SceneReload::Start still sets alpha to 1, so the loading screen stays opaque until FadeToClear
  // is called on it. ChangeScene is left null, so this fade can't open another screen.
  fade.FadeOnStart = false;
  return loading;
}

// The tracking-permission prompt: a card over a dimmed screen; either answer closes it and goes to
// the loading screen, which asked.
GameObject& AddTrackingPrompt(engine::Application& app, FadeScreenScript& asker) {
  GameObject& prompt = app.CreateObject("AppTrackManager");
  prompt.AddComponent<engine::Panel>(theme::kScrim);

  engine::Panel& card = widgets::AddCard(prompt, "TrackingCard");
  card.Rect().Place(engine::anchors::kCentre, {0.0f, 0.0f}, {945.0f, 900.0f});
  GameObject& body = card.Object();

  engine::Panel& icon = widgets::AddShape(body, "TrackingIcon", theme::kPrimary, 70.0f);
  widgets::PlaceCentred(icon.Rect(), 70.0f, {140.0f, 140.0f});
  engine::Label& mark = widgets::AddText(icon.Object(), "TrackingMark", "?", 90.0f, theme::kTextOnPrimary);
  mark.SetBold(true);
  mark.align = engine::TextAlign::kCentre;

  engine::Label& title = widgets::AddTitle(body, "TrackingTitle", "Allow tracking?", 250.0f);
  title.colour = theme::kTextOnCard;
  title.SetFontSize(theme::kHeadingSize);
  engine::Label& text = widgets::AddBodyText(
      body, "TrackingText",
      "Brisklane would like to use your activity across apps to show you offers that suit you.", 370.0f, 200.0f);
  text.colour = theme::kMutedOnCard;

  // Both buttons hold the asker by reference, so the script must live as long as the prompt; here
  // both belong to the same screen.
  widgets::AddPrimaryButton(body, "AllowTrackingButton", "Allow", 560.0f).onClick = [&asker] {
    asker.AnswerTracking(true);
  };
  engine::Button& decline = widgets::AddSecondaryButton(body, "DeclineTrackingButton", "Ask not to track", 730.0f);
  decline.normalColour = theme::kCardMuted;
  decline.pressedColour = {220, 228, 240, 255};
  // The caption is a pointer and is checked, since a button may have none.
  if (engine::Label* caption = decline.Caption()) caption->colour = theme::kTextOnCard;
  widgets::PlaceRow(decline.Rect(), 730.0f, 130.0f);
  decline.onClick = [&asker] { asker.AnswerTracking(false); };

  // Hidden only after its children are built; it then waits for the script that holds it as
  // AppTrackManager.
  prompt.SetActive(false);
  return prompt;
}

}  // namespace

ScreenChrome BeginScreen(engine::Application& app, const ScreenChromeOptions& options) {
  ScreenChrome chrome;
  chrome.content = &app.CreateObject("Canvas");
  if (options.background) widgets::AddScreenBackground(*chrome.content);

  chrome.sceneManager = &app.CreateObject("SceneManager");
  chrome.loadScene = &chrome.sceneManager->AddComponent<LoadScene>();

  if (options.loadingScreen) {
    // Added before the prompt is built, because the prompt's buttons need a reference to this
    // script.
    chrome.fadeScreen = &chrome.sceneManager->AddComponent<FadeScreenScript>();
    chrome.loadingScreen = &AddLoadingScreen(app, options, chrome);
    // Created after the loading screen so that the prompt is drawn above it and gets the pointer
    // first.
    chrome.trackingPrompt = &AddTrackingPrompt(app, *chrome.fadeScreen);
    chrome.fadeScreen->LoadingScreen = chrome.loadingScreen;
    chrome.fadeScreen->AppTrackManager = chrome.trackingPrompt;
    chrome.fadeScreen->Tracking = options.tracking;
  }

  GameObject& fadePanel = app.CreateObject("FadePanel");
  // Starting at alpha 1 hides the screen while its builder is still adding objects.
  auto& group = fadePanel.AddComponent<engine::FadeGroup>(1.0f);
  fadePanel.AddComponent<engine::Panel>(theme::kFade);
  auto& fade = fadePanel.AddComponent<SceneReload>();
  fade.FadePanal = &group;
  fade.FadePannelGameobject = &fadePanel;
  fade.Speed = options.fadeSpeed;
  // When this is false, SceneReload::Start leaves the panel dark, and the screen stays hidden
  // until something calls FadeToClear on chrome.fade.
  fade.FadeOnStart = options.fadeOnStart;
  // Without this link the panel would darken and no screen would open, because FadeToDarkRoutine
  // skips a null switcher.
  fade.ChangeScene = chrome.loadScene;
  chrome.loadScene->FadeScript = &fade;
  chrome.fade = &fade;
  chrome.fadePanel = &fadePanel;
  return chrome;
}

engine::Button& AddBackButtonTo(const ScreenChrome& chrome, std::string_view screen) {
  // The handler copies the switcher pointer and the name, so neither the chrome struct nor the
  // caller's string view has to outlive this call.
  return widgets::AddBackButton(*chrome.content,
                                [switcher = chrome.loadScene, target = std::string(screen)] { switcher->Loadscene(target); });
}

}  // namespace brisk::app
