/*
 * Turns a form into the key that recognises a resend: player, request id, script and a hash of the
 * remaining fields. The hash takes the fields in the order the form holds them, so the same fields
 * in another order give another key.
 */
#include "server/domain/MoneyRequest.h"

#include <sodium.h>

#include <array>

#include "protocol/FormFields.h"
#include "protocol/RequestId.h"

namespace brisk::server {
namespace {

void HashPiece(crypto_generichash_state& state, std::string_view piece) {
  // Each piece is preceded by its length, so that no two lists of fields hash alike.
  const std::uint64_t size = piece.size();
  // Without the lengths, name "ab" with value "c" and name "a" with value "bc" would both feed the
  // bytes "abc".
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&size), sizeof size);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(piece.data()), piece.size());
}

std::string Fingerprint(const protocol::UrlForm& form) {
  namespace fields = protocol::fields;
  constexpr std::size_t kBytes = 16;
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, kBytes);
  for (const auto& [name, value] : form.Fields()) {
    // The token differs between sessions and the id is a part of the key already, so neither may
    // alter the fingerprint.
    if (name == fields::kToken || name == fields::kRequestId) continue;
    HashPiece(state, name);
    HashPiece(state, value);
  }
  std::array<unsigned char, kBytes> digest{};
  crypto_generichash_final(&state, digest.data(), digest.size());
  // Sixteen bytes make 32 hex digits, and sodium_bin2hex also writes a closing zero, which the
  // returned string leaves out.
  std::array<char, kBytes * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return std::string(hex.data(), kBytes * 2);
}

}  // namespace

std::optional<RequestKey> ReadRequestKey(const protocol::UrlForm& form, PlayerId player, std::string_view script) {
  const std::string_view id = form.Get(protocol::fields::kRequestId);
  if (!protocol::IsWellFormedRequestId(id)) return std::nullopt;
  return RequestKey{player, std::string(id), std::string(script), Fingerprint(form)};
}

}  // namespace brisk::server
