#include "app/accounts/PasswordVerifier.h"

#include <sodium.h>


namespace brisk::app::accounts {
namespace {

bool SodiumReady() {
  // sodium_init is safe to call repeatedly; it only fails when no random source exists.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::string MakePasswordVerifier(std::string_view password) {
  if (!SodiumReady()) return {};
  char verifier[crypto_pwhash_STRBYTES] = {};
  if (crypto_pwhash_str(verifier, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return {};
  }
  return verifier;
}

bool PasswordMatches(std::string_view password, std::string_view verifier) {
  if (!SodiumReady() || verifier.empty() || verifier.size() >= crypto_pwhash_STRBYTES) return false;
  // The library reads a terminated string of at most STRBYTES; the stored text carries no terminator.
  char terminated[crypto_pwhash_STRBYTES] = {};
  verifier.copy(terminated, verifier.size());
  if (!verifier.starts_with(crypto_pwhash_STRPREFIX)) return false;
  return crypto_pwhash_str_verify(terminated, password.data(), password.size()) == 0;
}

engine::BackgroundJob<std::string> MakePasswordVerifierInBackground(engine::WorkerPool& pool, std::string password) {
  return engine::RunInBackground(pool, [password = std::move(password)] { return MakePasswordVerifier(password); });
}

engine::BackgroundJob<bool> PasswordMatchesInBackground(engine::WorkerPool& pool, std::string password,
                                                        std::string verifier) {
  return engine::RunInBackground(pool, [password = std::move(password), verifier = std::move(verifier)] {
    return PasswordMatches(password, verifier);
  });
}

}  // namespace brisk::app::accounts
