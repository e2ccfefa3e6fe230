/*
 * Builds the short-lived label that carries a won reward to the wallet. FlyReward looks up the
 * matching total by object name, picks a start and an end point from it and from the motion
 * preference, and leaves the movement to a Flight component on the new root object.
 */
#include "app/core/RewardFlight.h"

#include "app/core/AppContext.h"
#include "app/core/PlayerPreferences.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "engine/Application.h"
#include "engine/Flight.h"
#include "engine/Label.h"
#include "engine/Panel.h"

namespace brisk::app {
namespace {

namespace anchors = engine::anchors;

constexpr engine::Vec2 kLabelSize{460.0f, 100.0f};
// Without a total to reach, the reward rises this far.
constexpr float kRiseWithoutTotal = 260.0f;
// Where a fading reward stands: just under its total.
constexpr float kBelowTotal = 90.0f;

}  // namespace

std::string RewardText(std::int64_t amount, RewardUnit unit) {
  const bool one = amount == 1;
  const char* noun = unit == RewardUnit::kCoins ? (one ? "coin" : "coins") : (one ? "ticket" : "tickets");
  return "+" + std::to_string(amount) + " " + noun;
}

void FlyReward(const AppContext& context, engine::RectF from, std::int64_t amount, RewardUnit unit) {
  if (amount <= 0) return;
  engine::Application& app = context.Engine();
  const engine::GameObject* total = app.Find(unit == RewardUnit::kCoins ? kCoinTotalPill : kTicketTotalPill);
  const engine::Vec2 start = from.Centre();
  // Canvas y grows downwards, so subtracting moves up: without a total, a reward won at (540,
  // 1200) ends at (540, 940).
  const engine::Vec2 end = total != nullptr ? total->WorldRect().Centre() : start - engine::Vec2{0.0f, kRiseWithoutTotal};
  const bool reduced = MotionIsReduced(context);

  engine::GameObject& flight = app.CreateObject(std::string(kRewardFlightName));
  // With reduced motion the label stands 90 below the total's centre, so a total at (900, 60) puts
  // it at (900, 150); without a total it stays where the reward was won.
  const engine::Vec2 shownAt = reduced && total != nullptr ? end + engine::Vec2{0.0f, kBelowTotal} : start;
  flight.Rect().Place(anchors::kTopLeft, anchors::kCentre, shownAt, kLabelSize);
  // A dark pill under the text keeps it readable over the board's bright pegs and the cards.
  engine::Panel& pill = widgets::AddShape(flight, "RewardFlightPill", theme::kSecondary, kLabelSize.y * 0.5f);
  engine::Label& text = widgets::AddText(pill.Object(), "RewardFlightText", RewardText(amount, unit), theme::kHeadingSize,
                                         theme::kGold);
  text.SetBold(true);
  text.wrap = false;
  text.align = engine::TextAlign::kCentre;
  auto& motion = flight.AddComponent<engine::Flight>();
  motion.to = end;
  // The target is set in both modes; this flag alone tells the flight to fade without travelling.
  motion.fadeOnly = reduced;
}

}  // namespace brisk::app
