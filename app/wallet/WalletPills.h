#pragma once
// The look of the wallet: a ticket pill and a coin pill, each a glassy rounded shape with its icon
// and the total, side by side in the top-right corner of a screen's header.

#include "engine/GameObject.h"

namespace brisk::app::wallet {

class CurrencyManagerScript;

// Adds the pills "TicketTotalTextPill" and "CoinTotalTextPill" to `parent`, their top edge `top`
// below its top, and wires their labels ("TicketTotalText", "CoinTotalText") into `display`.
void AddWalletPills(engine::GameObject& parent, CurrencyManagerScript& display, float top);

}  // namespace brisk::app::wallet
