/*
 * Switches the conversion panel between its two menus and fits the card to whether an ad is on
 * offer.
 */
#include "app/wallet/ConvertPanelMenus.h"

namespace brisk::app::wallet {

void ConvertPanelMenus::ShowPlainMenu() {
  if (plainMenu != nullptr) plainMenu->SetActive(true);
  if (adMenu != nullptr) adMenu->SetActive(false);
  if (adMenuButton != nullptr) adMenuButton->SetActive(adsAvailable);
  // With ads the card is 1180 high and the button at 1020; without them 980 and 820.
  const float withoutOffer = adsAvailable ? 0.0f : kOfferHeight;
  if (card != nullptr) card->Rect().size.y = kCardHeight - withoutOffer;
  if (closeButton != nullptr) closeButton->Rect().position.y = kCloseTop - withoutOffer;
}

void ConvertPanelMenus::ShowAdMenu() {
  if (!adsAvailable) return;
  if (plainMenu != nullptr) plainMenu->SetActive(false);
  if (adMenu != nullptr) adMenu->SetActive(true);
}

}  // namespace brisk::app::wallet
