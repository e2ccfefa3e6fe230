#pragma once
// The conversion panel's two menus: the plain one (the claim's confirm) and the ad menu (watch an
// ad for twice the coins plus 2, or confirm plainly after all). The panel opens on the plain menu
// each time; the ad menu is offered only where rewarded ads can be shown, which the screen's ad
// controller says by setting adsAvailable.

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace brisk::app::wallet {

class ConvertPanelMenus : public engine::Component {
 public:
  // Wired by the screen; non-owning.
  engine::GameObject* plainMenu = nullptr;
  engine::GameObject* adMenu = nullptr;
  engine::GameObject* adMenuButton = nullptr;  // on the plain menu: opens the ad menu
  engine::GameObject* card = nullptr;          // the panel's card, shorter without the ad offer
  engine::GameObject* closeButton = nullptr;   // at the card's foot
  bool adsAvailable = false;

  // The card's height, and the close button's top in it, with and without the ad offer.
  static constexpr float kCardHeight = 1270.0f;
  static constexpr float kOfferHeight = 200.0f;
  static constexpr float kCloseTop = 1110.0f;

  void ShowPlainMenu();
  void ShowAdMenu();

 protected:
  // The panel was opened.
  void OnEnable() override { ShowPlainMenu(); }
};

}  // namespace brisk::app::wallet
