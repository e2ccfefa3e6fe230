/*
 * Creates one token signer on first use and shares it with every later caller in the process.
 */
#include "support/app/TestSigner.h"

namespace brisk::test {

std::shared_ptr<const app::accounts::IdentityTokenSigner> TestSigner() {
  static const auto signer = app::accounts::IdentityTokenSigner::Generate().signer;
  return signer;
}

}  // namespace brisk::test
