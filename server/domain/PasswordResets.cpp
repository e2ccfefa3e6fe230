/*
 * Issues mailed reset codes and trades a right one for a new password. RequestCode makes a code,
 * has the store apply the hourly bounds and keep the salted hash, then queues the plain code as
 * mail. Reset reads the account's latest code, compares hashes, settles the try in the store and
 * only then changes the password. Refusals in Reset all look alike to the caller; only store or
 * account failures come back as errors.
 */
#include "server/domain/PasswordResets.h"

#include <sodium.h>

#include <array>
#include <cstdio>

#include "server/mail/MailRelay.h"

namespace brisk::server {
namespace {

constexpr std::int64_t kHour = 60 * 60;
constexpr std::size_t kCodeDigits = 6;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

std::string NewCode() {
  std::array<char, kCodeDigits + 1> text{};
  // The bound is exclusive, so the number runs from 0 to 999999, and padding keeps six digits: 42
  // becomes "000042". The format, the bound and kCodeDigits must change together.
  std::snprintf(text.data(), text.size(), "%06u", randombytes_uniform(1'000'000));
  return text.data();
}

bool LooksLikeCode(std::string_view code) {
  if (code.size() != kCodeDigits) return false;
  for (const char c : code) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
  // sodium_bin2hex needs room for a closing zero, which is then dropped.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

// The stored form of `code`: a salt and the BLAKE2b hash of the code under it, as hex. Six digits
// are few, so the salt only keeps one copied row from opening others at once; the code's short
// life and few tries are what protect it.
std::string CodeHash(std::string_view code, const unsigned char* salt) {
  std::array<unsigned char, kHashBytes> hash{};
  // The salt goes in as the BLAKE2b key.
  crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(code.data()), code.size(), salt,
                     kSaltBytes);
  // The salt takes 32 hex digits and the hash 64, so a stored code is 96 characters long, salt
  // first; CodeMatches relies on this layout.
  return Hex(salt, kSaltBytes) + Hex(hash.data(), hash.size());
}

std::string NewCodeHash(std::string_view code) {
  std::array<unsigned char, kSaltBytes> salt{};
  randombytes_buf(salt.data(), salt.size());
  return CodeHash(code, salt.data());
}

bool CodeMatches(std::string_view code, const std::string& stored) {
  std::array<unsigned char, kSaltBytes> salt{};
  // The size check keeps the reads below within the stored text. With no end pointer given,
  // sodium_hex2bin also fails on a character that is not hex.
  if (stored.size() != (kSaltBytes + kHashBytes) * 2 ||
      sodium_hex2bin(salt.data(), salt.size(), stored.data(), kSaltBytes * 2, nullptr, nullptr, nullptr) != 0) {
    return false;
  }
  const auto candidate = CodeHash(code, salt.data());
  return sodium_memcmp(candidate.data(), stored.data(), stored.size()) == 0;
}

MailMessage CodeMail(const Player& player, const std::string& code) {
  return MailMessage{player.email, "Your Brisklane code: " + code,
                     "Hello,\n\nyour code to set a new Brisklane password is\n\n    " + code +
                         "\n\nType it in the app within 15 minutes. If you did not ask for it, you can ignore\n"
                         "this mail: your password stays as it is.\n"};
}

}  // namespace

PasswordResets::PasswordResets(Store& store, const Clock& clock, Accounts& accounts, MailRelay* mail)
    : store_(store), clock_(clock), accounts_(accounts), mail_(mail) {}

Result<ResetCodeAnswer> PasswordResets::RequestCode(std::string_view email, const std::string& address) {
  if (!mail_) return ResetCodeAnswer::NoMail;
  auto player = accounts_.FindByEmail(email);
  if (player.Failed()) return player.Failure();
  const auto now = clock_.Now();
  // The code is made and hashed even when no account was found, and the request still goes to the
  // store with no player set, so it can count towards the address's bound.
  const auto code = NewCode();
  ResetCodeRequest request;
  if (player.Found()) request.player = player.Record().id;
  request.address = address;
  request.codeHash = NewCodeHash(code);
  request.at = now;
  request.since = now - kHour;
  request.codesPerAccount = kResetCodesPerAccountHour;
  request.requestsPerAddress = kResetRequestsPerAddressHour;
  const auto outcome = BRISK_TRY(store_.AddResetCode(request));
  if (outcome == ResetCodeOutcome::AddressBound) return ResetCodeAnswer::TooManyFromHere;
  // The mail goes out on the relay's thread, so this answer comes as soon for an address with
  // no account as for one with.
  if (outcome == ResetCodeOutcome::Issued && !mail_->Queue(CodeMail(player.Record(), code))) {
    return Error{"the mail queue is full"};
  }
  return ResetCodeAnswer::Sent;
}

Result<ResetOutcome> PasswordResets::Reset(std::string_view email, std::string_view code,
                                           std::string_view newPassword) {
  // A malformed code or an unacceptable new password is refused before the stored code is read, so
  // it spends no try.
  if (!LooksLikeCode(code) || !Accounts::IsAcceptablePassword(newPassword)) return ResetOutcome{};
  auto player = accounts_.FindByEmail(email);
  if (player.Failed()) return player.Failure();
  if (player.IsNotFound()) return ResetOutcome{};
  const auto id = player.Record().id;
  const auto now = clock_.Now();
  auto latest = BRISK_TRY(store_.LatestResetCode(id, now - kResetCodeSeconds));
  // With a limit of 5, a code that has 4 tries behind it may be tried once more; at 5 even the
  // right code is refused.
  if (!latest || latest->used || latest->tries >= kResetCodeTries) return ResetOutcome{};
  const bool right = CodeMatches(code, latest->codeHash);
  // Right and wrong codes are both settled, along with the count of tries read above. The password
  // changes only if the store confirms, so a right code that could not be settled is refused too.
  const bool settled = BRISK_TRY(store_.SettleResetCode(latest->id, latest->tries, right, now));
  if (!right || !settled) return ResetOutcome{};
  return ResetOutcome{true, BRISK_TRY(accounts_.SetForgottenPassword(id, newPassword))};
}

}  // namespace brisk::server
