#pragma once
// The coin-drop screen's one-time notice: shown on every visit until its dismiss button has been
// pressed once ("CoinDropNoticeSeen" becomes 1).

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

class CoinDropNotice : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit CoinDropNotice(AppContext& context) : context_(context) {}

  // The notice panel; wired by the screen. Non-owning.
  engine::GameObject* CoinDropNoticeGB = nullptr;
  // "CoinDropNoticeSeen" as read at set-up.
  int seen = 0;

  // The dismiss button: remembers the notice as seen and hides it.
  void Seen();

 protected:
  void Start() override;

 private:
  AppContext& context_;
};

}  // namespace brisk::app::wallet
