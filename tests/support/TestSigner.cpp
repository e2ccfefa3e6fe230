/*
 * Generates one signer on the first call and shares it afterwards.
 */
#include "support/TestSigner.h"

namespace brisk::test {

std::shared_ptr<const platform::IdentityTokenSigner> TestSigner() {
  static const auto signer = platform::IdentityTokenSigner::Generate().signer;
  return signer;
}

}  // namespace brisk::test
