#include "app/wallet/CoinObject.h"

#include <cmath>

#include "app/wallet/GameController.h"
#include "engine/Application.h"
#include "engine/GameObject.h"

namespace brisk::app::wallet {

void CoinObject::Fall(rules::CoinDropSimulation drop) {
  drop_.emplace(std::move(drop));
  pendingSeconds_ = 0.0;
  FollowDrop();
}

void CoinObject::Update() {
  if (!drop_) return;
  const double step = rules::CoinDropSimulation::kStepSeconds;
  // Frame times are floats: a frame of exactly one step must not come out a hair short.
  constexpr double kSlack = 1e-6;
  pendingSeconds_ += std::max(0.0f, App().GetTime().DeltaTime());
  const int hitsBefore = drop_->Hits();
  for (int run = 0; run < kMaxStepsPerFrame && pendingSeconds_ + kSlack >= step; ++run) {
    drop_->Step();
    pendingSeconds_ = std::max(0.0, pendingSeconds_ - step);
  }
  if (pendingSeconds_ >= step) pendingSeconds_ = std::fmod(pendingSeconds_, step);
  FollowDrop();
  // One tick a frame at most, and none once the coin is down among the bins.
  const bool struck = drop_->Hits() > hitsBefore;
  if (!collisitonDetected && drop_->LandedSlot()) {
    SetRewardIndex(*drop_->LandedSlot());
  } else if (struck && !collisitonDetected) {
    if (GameController* game = GameController::ins()) game->PlaySound(engine::SoundEffect::kPegHit);
  }
}

void CoinObject::FollowDrop() {
  const rules::BoardPoint centre = drop_->CoinCentre();
  Object().Rect().position = {centre.x, centre.y};
}

void CoinObject::SetRewardIndex(int index) {
  if (collisitonDetected) return;
  collisitonDetected = true;
  GameController* game = GameController::ins();
  if (game == nullptr) return;
  game->SetCollectedRewardIndex(index);
  game->PlaySound(engine::SoundEffect::kLanding);
  game->RewardResults();
}

}  // namespace brisk::app::wallet
