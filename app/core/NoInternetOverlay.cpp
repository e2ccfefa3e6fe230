#include "app/core/NoInternetOverlay.h"

#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "engine/Application.h"
#include "engine/Panel.h"

namespace brisk::app {

namespace {

using engine::GameObject;

// A signal-strength icon with a red bar across it.
void AddOfflineIcon(GameObject& parent) {
  GameObject& icon = parent.AddChild("OfflineIcon");
  widgets::PlaceCentred(icon.Rect(), 80.0f, {240.0f, 200.0f});
  const float heights[] = {60.0f, 105.0f, 150.0f, 195.0f};
  for (int i = 0; i < 4; ++i) {
    engine::Panel& bar = widgets::AddShape(icon, "Bar" + std::to_string(i), {196, 206, 224, 255}, 14.0f);
    bar.Rect().Place(engine::anchors::kBottomLeft, {static_cast<float>(i) * 62.0f + 8.0f, 0.0f}, {42.0f, heights[i]});
  }
  engine::Panel& slash = widgets::AddShape(icon, "Slash", theme::kError, 12.0f);
  slash.Rect().Place(engine::anchors::kCentre, {0.0f, 0.0f}, {290.0f, 24.0f});
  slash.Rect().rotation = -38.0f;
}

}  // namespace

CheckInternetConnectionScript& AddNoInternetOverlay(AppContext& context) {
  engine::Application& app = context.Engine();
  GameObject& overlay = app.CreateObject("NoInternetOverlay");
  auto& controller = overlay.AddComponent<CheckInternetConnectionScript>(context.Reachability());

  GameObject& panel = overlay.AddChild("NoInternetPanel");
  panel.AddComponent<engine::Panel>(theme::kScrim);  // takes the pointer: nothing under it is pressed
  engine::Panel& card = widgets::AddCard(panel, "NoInternetCard");
  card.Rect().Place(engine::anchors::kCentre, {0.0f, 0.0f}, {945.0f, 720.0f});
  AddOfflineIcon(card.Object());
  engine::Label& title = widgets::AddTitle(card.Object(), "NoInternetTitle", "No internet connection", 330.0f);
  title.colour = theme::kTextOnCard;
  title.SetFontSize(theme::kHeadingSize);
  widgets::PlaceRow(title.Rect(), 330.0f, 90.0f, 40.0f);
  engine::Label& text = widgets::AddBodyText(
      card.Object(), "NoInternetText",
      "Check your Wi-Fi or mobile data. Brisklane carries on as soon as you are back online.", 450.0f, 200.0f);
  text.colour = theme::kMutedOnCard;
  panel.SetActive(false);
  controller.ThisGB = &panel;

  // Marked at once as well as in the controller's set-up step: a screen that loads another during
  // its own first frame must not take the overlay with it before that step has run.
  app.DontDestroyOnLoad(overlay);
  return controller;
}

}  // namespace brisk::app
