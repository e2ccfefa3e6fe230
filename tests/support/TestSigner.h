#pragma once
// One RSA key for the whole test run, signing the identity tokens of simulated Apple IDs: making a
// key costs tens of milliseconds.

#include <memory>

#include "platform/IdentityTokenSigner.h"

namespace brisk::test {

// Made on first use; lives until the run ends.
std::shared_ptr<const platform::IdentityTokenSigner> TestSigner();

}  // namespace brisk::test
