/*
 * Manages operator accounts, logins, sessions and the operator log on top of the store. LogIn asks
 * the limiter for a turn, checks the password, records the outcome and only then opens a session.
 * The store is given the session token's hash, while the token itself goes to the caller;
 * SessionOf and LogOut hash what they receive to find the row again. The CSRF token is worked out
 * from the session token whenever it is needed, so it is not stored.
 */
#include "server/domain/Operators.h"

#include <sodium.h>

#include <array>

#include "server/domain/SessionTokens.h"
#include "server/domain/TextRules.h"

namespace brisk::server {
namespace {

constexpr std::size_t kMinPasswordLength = 12;
constexpr std::size_t kMaxPasswordLength = 1024;
// Changing this text changes the CSRF token of every open session, so forms already served would
// stop matching.
constexpr std::string_view kCsrfContext = "brisklane console form";

}  // namespace

Operators::Operators(Store& store, const Clock& clock, const PasswordHasher& hasher)
    : store_(store), clock_(clock), hasher_(hasher), limiter_(store) {}

Status Operators::Add(std::string_view email, std::string_view password) {
  if (!IsEmailAddress(email)) return Error{ErrorCode::Invalid, "not an e-mail address"};
  if (password.size() < kMinPasswordLength || password.size() > kMaxPasswordLength) {
    return Error{ErrorCode::Invalid, "the password must have at least " + std::to_string(kMinPasswordLength) +
                                         " characters"};
  }
  // The e-mail is kept as typed, less outer spaces, while EmailKey gives the form that Add, Remove
  // and LogIn all look up by. The three must go on using the same key.
  OperatorRecord record{0, std::string(TrimSpaces(email)), hasher_.MakeVerifier(password), clock_.Now()};
  if (record.passwordVerifier.empty()) return Error{ErrorCode::Unavailable, "out of memory for the password hash"};
  // No lookup comes first: the store's answer to the insert itself tells that the e-mail is taken.
  const bool added = BRISK_TRY(store_.AddOperator(record, EmailKey(email)));
  if (!added) return Error{ErrorCode::Conflict, "an operator with that e-mail exists already"};
  return Done{};
}

Status Operators::Remove(std::string_view email) {
  const bool removed = BRISK_TRY(store_.RemoveOperator(EmailKey(email)));
  if (!removed) return Error{ErrorCode::NotFound, "no operator with that e-mail"};
  return Done{};
}

Result<std::vector<OperatorRecord>> Operators::List() { return store_.ListOperators(); }

Result<OperatorLogin> Operators::LogIn(std::string_view email, std::string_view password, const std::string& address) {
  // These refusals come before Admit, so they claim no turn and carry no hold.
  if (password.empty() || password.size() > kMaxPasswordLength || TrimSpaces(email).empty()) return OperatorLogin{};
  auto found = store_.FindOperator(EmailKey(email));
  if (found.Failed()) return found.Failure();
  if (found.IsNotFound()) return OperatorLogin{};
  const OperatorRecord& record = found.Record();
  const auto now = clock_.Now();
  const CheckedAccount account{AccountKind::Operator, record.id};
  // The empty device key has the check counted on the address. From here on, an allowed check must
  // reach exactly one of RecordFailure and RecordSuccess, with this admission.
  const auto admission = BRISK_TRY(limiter_.Admit(account, address, {}, now));
  if (!admission.allowed) return OperatorLogin{std::nullopt, admission.refusalHoldSeconds};
  if (!hasher_.Matches(record.passwordVerifier, password)) {
    BRISK_TRY(limiter_.RecordFailure(account, admission, now));
    // For an allowed check the hold is the delay that this wrong password has earned.
    return OperatorLogin{std::nullopt, admission.refusalHoldSeconds};
  }
  // Success is recorded before the session is made, so if recording fails no session is opened.
  BRISK_TRY(limiter_.RecordSuccess(account, address, admission, now));
  auto token = NewSessionToken();
  BRISK_TRY(store_.AddOperatorSession(SessionTokenHash(token), record.id, now));
  return OperatorLogin{std::move(token), 0};
}

Lookup<ActingOperator> Operators::SessionOf(std::string_view token) {
  if (!LooksLikeSessionToken(token)) return Lookup<ActingOperator>::NotFound();
  const auto hash = SessionTokenHash(token);
  auto session = BRISK_TRY(store_.FindOperatorSession(hash));
  if (!session) return Lookup<ActingOperator>::NotFound();
  // Age counts from the login and use does not extend it: at exactly 43,200 seconds the session is
  // over. Its row is removed when it is next presented.
  if (clock_.Now() - session->createdAt >= kOperatorSessionSeconds) {
    BRISK_TRY(store_.EndOperatorSession(hash));
    return Lookup<ActingOperator>::NotFound();
  }
  return ActingOperator{session->operatorId, std::move(session->email), CsrfTokenOf(token)};
}

Status Operators::LogOut(std::string_view token) {
  // Text that cannot be a token has no session to end, so logging out still succeeds.
  if (!LooksLikeSessionToken(token)) return Done{};
  BRISK_TRY(store_.EndOperatorSession(SessionTokenHash(token)));
  return Done{};
}

Status Operators::Record(const ActingOperator& who, std::string action, std::string before, std::string after) {
  // The entry holds the operator's e-mail itself, not the id.
  return store_.AppendOperatorLog(
      OperatorLogEntry{0, who.email, clock_.Now(), std::move(action), std::move(before), std::move(after)});
}

Result<std::vector<OperatorLogEntry>> Operators::Log(int limit) { return store_.OperatorLog(limit); }

std::string Operators::CsrfTokenOf(std::string_view token) {
  std::array<unsigned char, 32> mac;
  // The session token is the hash key and the fixed text is the message, so the result cannot be
  // worked out without the token.
  crypto_generichash(mac.data(), mac.size(), reinterpret_cast<const unsigned char*>(kCsrfContext.data()),
                     kCsrfContext.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size());
  constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  // 32 bytes become 43 characters without padding, and the macro adds one for the closing zero.
  char text[sodium_base64_ENCODED_LEN(32, kVariant)];
  sodium_bin2base64(text, sizeof text, mac.data(), mac.size(), kVariant);
  return text;
}

bool Operators::CsrfTokenMatches(std::string_view token, std::string_view sent) {
  const auto expected = CsrfTokenOf(token);
  // The sizes must be compared first, because sodium_memcmp reads the expected length from both
  // sides.
  return sent.size() == expected.size() && sodium_memcmp(sent.data(), expected.data(), expected.size()) == 0;
}

}  // namespace brisk::server
