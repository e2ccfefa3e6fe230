#pragma once
// Shared helpers of the account tests.

#include <memory>

#include "app/accounts/IdentityTokenSigner.h"
#include "platform/TempDir.h"

namespace brisk::app::accounts {

using test::TempDir;

// One RSA key for the whole test run: making one costs tens of milliseconds.
inline std::shared_ptr<const IdentityTokenSigner> TestSigner() {
  static const auto signer = IdentityTokenSigner::Generate().signer;
  return signer;
}

}  // namespace brisk::app::accounts
