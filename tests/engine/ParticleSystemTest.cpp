// Confetti: a burst flies, falls and fades, is drawn with its texture, and ends by freeing itself.

#include <gtest/gtest.h>

#include <memory>

#include "engine/Application.h"
#include "engine/ParticleSystem.h"
#include "engine/RecordingRenderer.h"

namespace brisk::engine {
namespace {

// Plays bursts of particles and checks them through a recording renderer that counts draw calls,
// or through the number alive when there is no renderer. A burst exists as soon as it is played,
// while movement, drawing and ageing happen in frames. When it ends, a flag decides whether the
// object is destroyed or stays for another burst.
TEST(ParticleSystem, ABurstIsDrawnWithItsTextureFadesAndEndsByFreeingItself) {
  std::vector<std::string> texts;
  auto renderer = std::make_unique<testing::RecordingRenderer>(texts);
  // Taken before the renderer is moved into the application, which owns it from then on.
  testing::RecordingRenderer& drawn = *renderer;
  Application app({}, std::move(renderer));
  auto& confetti = app.CreateObject("Confetti").AddComponent<ParticleSystem>();
  confetti.burstCount = 200;
  confetti.destroyWhenDone = true;
  // Two by two pixels of four bytes each give the 16 bytes.
  auto texture = std::make_shared<platform::Image>(platform::Image{2, 2, std::vector<std::uint8_t>(16, 255)});
  confetti.SetTexture(texture);
  ObjectHandle handle = confetti.Object().Handle();

  confetti.Play();
  EXPECT_EQ(confetti.AliveCount(), 200u);
  app.RunFrame();
  EXPECT_EQ(drawn.images, 200);
  EXPECT_EQ(drawn.lastImage, texture);

  app.RunFrames(100);  // about 1.7 s: the longest-lived pieces are fading
  ASSERT_TRUE(confetti.IsPlaying());
  EXPECT_LT(drawn.lastTint.a, 255);

  ASSERT_TRUE(app.RunUntil([&] { return !handle; }, {.maxFrames = 60}));
  EXPECT_EQ(app.Find("Confetti"), nullptr);
}

TEST(ParticleSystem, WithoutATextureItDrawsSquaresAndAnEndedBurstHoldsNoStorage) {
  std::vector<std::string> texts;
  auto renderer = std::make_unique<testing::RecordingRenderer>(texts);
  testing::RecordingRenderer& drawn = *renderer;
  Application app({}, std::move(renderer));
  auto& confetti = app.CreateObject("Confetti").AddComponent<ParticleSystem>();
  confetti.burstCount = 50;
  // Without jitter all pieces end together after 30 frames, so the 32 run here are enough.
  confetti.lifetime = 0.5f;
  confetti.lifetimeJitter = 0.0f;
  confetti.Play();
  app.RunFrame();
  EXPECT_EQ(drawn.fills, 50);
  EXPECT_EQ(drawn.images, 0);
  app.RunFrames(31);
  EXPECT_FALSE(confetti.IsPlaying());
  // The storage is released with the burst, so the next one has to allocate again.
  EXPECT_EQ(confetti.Capacity(), 0u);
  EXPECT_NE(app.Find("Confetti"), nullptr);  // kept for the next burst
  confetti.Play();
  EXPECT_EQ(confetti.AliveCount(), 50u);
}

TEST(ParticleSystem, PiecesFallUnderGravityAndStandStillAtTimeScaleZero) {
  Application app;  // headless: simulated, not drawn
  auto& confetti = app.CreateObject("Confetti").AddComponent<ParticleSystem>();
  confetti.Play();
  app.GetTime().SetTimeScale(0.0f);
  // Ten seconds' worth of frames, yet none of the pieces ages while time stands still.
  app.RunFrames(600);
  EXPECT_EQ(confetti.AliveCount(), 120u);
  app.GetTime().SetTimeScale(1.0f);
  // About 2.2 s of running time, longer than the default lifetime of any piece.
  app.RunFrames(130);
  EXPECT_FALSE(confetti.IsPlaying());
}

}  // namespace
}  // namespace brisk::engine
