// A reward's flight: it carries its object to the end point, shrinking and fading out on arrival,
// calls back once and is gone; the reduced form stands still and only fades.

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/FadeGroup.h"
#include "engine/Flight.h"

namespace brisk::engine {
namespace {

constexpr Vec2 kStart{560.0f, 1200.0f};
constexpr Vec2 kEnd{900.0f, 170.0f};
// The helper sets no duration, so this must match the flight's own default: 45 frames at 60 a
// second.
constexpr int kFlightFrames = 45;  // 0.75 s

// The callback holds a reference to the caller's counter, so that must outlive the flight. The
// returned component goes with its object on arrival.
Flight& Launch(Application& app, bool fadeOnly, int& arrivals) {
  GameObject& reward = app.CreateObject("Reward");
  reward.Rect().Place(anchors::kTopLeft, anchors::kCentre, kStart, {300.0f, 80.0f});
  auto& flight = reward.AddComponent<Flight>();
  flight.to = kEnd;
  flight.fadeOnly = fadeOnly;
  flight.arrived = [&arrivals] { ++arrivals; };
  return flight;
}

TEST(Flight, TheRewardFliesToItsEndFadingOutOnArrivalAndIsGone) {
  Application app;
  int arrivals = 0;
  Flight& flight = Launch(app, false, arrivals);
  GameObject& reward = flight.Object();
  // 45 / 2 rounds down to 22 frames, which puts the reward strictly between both ends, with y
  // falling from 1200 towards 170.
  app.RunFrames(kFlightFrames / 2);
  const Vec2 halfWay = reward.Rect().position;
  EXPECT_GT(halfWay.x, kStart.x);
  EXPECT_LT(halfWay.x, kEnd.x);
  EXPECT_LT(halfWay.y, kStart.y);
  EXPECT_GT(halfWay.y, kEnd.y);
  EXPECT_EQ(reward.GetComponent<FadeGroup>()->alpha, 1.0f);
  EXPECT_FALSE(reward.GetComponent<FadeGroup>()->blocksRaycasts);

  // Twenty more frames make 42 of 45: late enough to fade and shrink, while the object still
  // exists to be read.
  app.RunFrames(kFlightFrames / 2 - 2);
  EXPECT_LT(reward.GetComponent<FadeGroup>()->alpha, 1.0f);
  EXPECT_LT(reward.Rect().scale.x, 1.0f);
  EXPECT_EQ(arrivals, 0);
  // Frame 46 is just past the end. `reward` must not be used from here, hence the lookup by name.
  app.RunFrames(4);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(app.Find("Reward"), nullptr);
}

TEST(Flight, TheReducedFormFadesInAndOutWhereItStands) {
  Application app;
  int arrivals = 0;
  Flight& flight = Launch(app, true, arrivals);
  GameObject& reward = flight.Object();
  float brightest = 0.0f;
  // Stops at frame 43, before arrival removes the object the loop reads.
  for (int frame = 0; frame < kFlightFrames - 2; ++frame) {
    app.RunFrame();
    EXPECT_EQ(reward.Rect().position, kStart);
    EXPECT_EQ(reward.Rect().scale, (Vec2{1.0f, 1.0f}));
    brightest = std::max(brightest, reward.GetComponent<FadeGroup>()->alpha);
  }
  EXPECT_EQ(brightest, 1.0f);
  app.RunFrames(4);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(app.Find("Reward"), nullptr);
}

}  // namespace
}  // namespace brisk::engine
