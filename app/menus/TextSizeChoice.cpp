/*
 * Builds a caption and one pill per entry of kTextSizes, then lights the pill that matches the
 * stored size. A press stores the new size first and then restyles all the pills, so exactly the
 * pressed one is lit.
 */
#include "app/menus/TextSizeChoice.h"

#include <memory>
#include <string>
#include <vector>

#include "app/core/AppContext.h"
#include "app/core/TextSize.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "engine/Button.h"

namespace brisk::app::menus {
namespace {

constexpr float kCaptionWidth = 330.0f;
constexpr float kPillGap = 24.0f;

// The chosen size looks like the primary button, the others like glassy secondary ones.
void ShowChosen(const std::vector<engine::Button*>& pills, int chosen) {
  // Pills and kTextSizes are matched by index, so the pills must be added in the order of that
  // list.
  for (std::size_t i = 0; i < pills.size(); ++i) {
    engine::Button& pill = *pills[i];
    // The radius is kept across the restyling, so the row's own corner shape survives whatever the
    // style call sets.
    const float radius = pill.cornerRadius;
    if (kTextSizes[i] == chosen) {
      widgets::StylePrimary(pill);
    } else {
      widgets::StyleSecondary(pill);
    }
    pill.cornerRadius = radius;
    if (engine::Label* caption = pill.Caption()) {
      caption->SetFontSize(theme::kSmallSize);
      caption->wrap = false;  // "150%" on one line: a larger text size grows it only as far as it fits
    }
  }
}

}  // namespace

void AddTextSizeChoice(engine::GameObject& row, AppContext& context) {
  engine::Label& caption = widgets::AddText(row, "TextSizeText", "Text size", theme::kBodySize, theme::kText);
  caption.wrap = false;
  engine::RectTransform& left = caption.Rect();
  left.anchorMin = {0.0f, 0.0f};
  left.anchorMax = {0.0f, 1.0f};
  left.pivot = {0.0f, 0.0f};
  left.position = {0.0f, 0.0f};
  left.size = {kCaptionWidth, 0.0f};

  engine::GameObject& choices = row.AddChild("TextSizeChoices");
  choices.Rect().Stretch(kCaptionWidth - kPillGap * 0.5f, 0.0f, -kPillGap * 0.5f, 0.0f);
  // The click handlers share this list and keep it alive after the function returns. Sharing also
  // lets the first pill's handler reach pills added after it.
  auto pills = std::make_shared<std::vector<engine::Button*>>();
  for (std::size_t i = 0; i < kTextSizes.size(); ++i) {
    const int percent = kTextSizes[i];
    const std::string text = std::to_string(percent) + "%";
    engine::Button& pill = widgets::AddSecondaryButton(choices, "TextSize" + std::to_string(percent) + "Button", text, 0.0f);
    widgets::PlaceColumn(pill.Rect(), static_cast<int>(i), static_cast<int>(kTextSizes.size()), kPillGap);
    pill.cornerRadius = theme::kButtonRadius * 0.7f;
    pills->push_back(&pill);
    pill.onClick = [&context, pills, percent] {
      SetTextSize(context, percent);
      ShowChosen(*pills, percent);
    };
  }
  // A stored size that is not in kTextSizes leaves every pill in the secondary style.
  ShowChosen(*pills, StoredTextSize(context.Settings()));
}

}  // namespace brisk::app::menus
