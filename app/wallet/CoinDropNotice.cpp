/*
 * Shows the notice for any stored value but 1; dismissing stores the 1 and hides the panel, while
 * `seen` keeps the value read at set-up.
 */
#include "app/wallet/CoinDropNotice.h"

#include "app/core/AppContext.h"
#include "app/core/SettingsKeys.h"

namespace brisk::app::wallet {

void CoinDropNotice::Start() {
  seen = context_.Settings().GetInt(keys::CoinDropNoticeSeen);
  if (CoinDropNoticeGB != nullptr) CoinDropNoticeGB->SetActive(seen != 1);
}

void CoinDropNotice::Seen() {
  context_.Settings().SetInt(keys::CoinDropNoticeSeen, 1);
  if (CoinDropNoticeGB != nullptr) CoinDropNoticeGB->SetActive(false);
}

}  // namespace brisk::app::wallet
