#pragma once
// The coin-drop screen ("CoinDrop"): the board with its sliding coin and five slots, the drop
// button with the drop cost, the reward popup, the confetti, the prize panel and the one-time
// notice, with the wallet in the header. The slots, the drop cost and the coin's travel are set
// here.

#include "engine/GameObject.h"

namespace brisk::app {
class AppContext;
}  // namespace brisk::app

namespace brisk::app::wallet {

void BuildCoinDropScreen(AppContext& context);

}  // namespace brisk::app::wallet
