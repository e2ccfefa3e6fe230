/*
 * Turns passwords and identity tokens into sessions and device keys, and session tokens back into
 * players. The caller gets a new token or key in the clear while the store gets only its hash, so
 * each look-up first hashes what the client sent. Password checks run in a fixed order: the
 * limiter admits, the verifier is compared, and the result is recorded with the same admission.
 * Store failures come back as errors, whereas a wrong password or an ended session is an ordinary
 * negative answer.
 */
#include "server/domain/Accounts.h"

#include <sodium.h>

#include "protocol/ReplyTags.h"
#include "server/domain/DeviceKeys.h"
#include "server/domain/SessionTokens.h"
#include "server/domain/TextRules.h"

namespace brisk::server {
namespace {

constexpr std::size_t kMaxNameLength = 100;
constexpr std::size_t kMaxCellLength = 40;
constexpr std::size_t kMaxReferralLength = 100;
constexpr std::size_t kMaxExternalIdLength = 255;
constexpr std::size_t kMaxPasswordLength = 1024;
constexpr std::size_t kMaxIdentityTokenLength = 16 * 1024;
constexpr std::string_view kSignUpScript = "SignUp.php";

// A public name for winner lists: the first word of the given name and a short random number,
// revealing neither the e-mail nor the surname.
std::string MakeHandle(std::string_view name) {
  // A name without a space is kept whole, since find then gives npos. randombytes_uniform(9000)
  // yields 0 to 8999, so the number has four digits, 1000 to 9999: " Anna Maria" may become
  // "Anna4821".
  auto first = TrimSpaces(name);
  first = first.substr(0, first.find(' '));
  return std::string(LeadingCharacters(first, 30)) + std::to_string(1000 + randombytes_uniform(9000));
}

std::string FirstFieldProblem(const SignUpForm& form) {
  using namespace protocol::tags;
  struct Check {
    std::string_view label, value;
    std::size_t maxLength;
    std::string_view tag;  // where the value stands in the account record, empty if not sent back
  };
  // The order here decides which problem is reported when several fields are bad. Values are
  // checked as sent, untrimmed, because all but the e-mail are stored that way.
  const Check checks[] = {
      {"Name", form.name, kMaxNameLength, kName},
      {"Surname", form.surname, kMaxNameLength, kSurname},
      {"Email", form.email, 254, kEmail},
      {"Cell", form.cell, kMaxCellLength, {}},
      {"Referral code", form.referralCode, kMaxReferralLength, {}},
      {"Sign-in id", form.externalId, kMaxExternalIdLength, {}},
  };
  for (const auto& check : checks) {
    if (auto problem = FieldProblem(check.label, check.value, check.maxLength, TagsAfter(kAccountRecord, check.tag));
        !problem.empty()) {
      return problem;
    }
  }
  // Measured in bytes and held to no character rules: the password is never stored or sent back as
  // text, only hashed.
  if (form.password.size() > kMaxPasswordLength) return "Password is too long";
  return {};
}

}  // namespace

Accounts::Accounts(Store& store, const Clock& clock, const PasswordHasher& hasher, FailedCheckLimiter& limiter,
                   const IdentityTokenVerifier& identity, PushHub& push)
    : store_(store), clock_(clock), hasher_(hasher), limiter_(limiter), identity_(identity), push_(push) {}

Result<SignUpResult> Accounts::SignUp(const SignUpForm& form) {
  const auto email = TrimSpaces(form.email);
  // Fields of nothing but blanks count as missing. The password is tested untrimmed, because
  // spaces are a legitimate part of it.
  if (TrimSpaces(form.name).empty() || TrimSpaces(form.surname).empty() || email.empty() ||
      TrimSpaces(form.cell).empty() || form.password.empty()) {
    return SignUpResult{SignUpOutcome::MissingField, {}, {}, {}};
  }
  if (auto problem = FirstFieldProblem(form); !problem.empty()) {
    return SignUpResult{SignUpOutcome::BadField, problem, {}, {}};
  }
  if (!IsEmailAddress(email)) return SignUpResult{SignUpOutcome::InvalidEmail, {}, {}, {}};
  // Without the provider's proof anyone could claim another person's sign-in id, and that person's
  // later external login would land in this account.
  if (!form.externalId.empty() && !ProvesExternalId(form.externalId, form.identityToken)) {
    return SignUpResult{SignUpOutcome::ExternalIdUnproven, {}, {}, {}};
  }

  NewPlayer player;
  // Stored as sent; only the e-mail is trimmed, since accounts are found by it.
  player.name = form.name;
  player.surname = form.surname;
  player.email = email;
  // FindByEmail looks accounts up by this same key, so both must derive it with EmailKey or the
  // player could not be found again.
  player.emailKey = EmailKey(email);
  player.cell = form.cell;
  player.referralCode = form.referralCode;
  player.externalId = form.externalId;
  player.handle = MakeHandle(player.name);
  player.tickets = kStartingTickets;
  player.coins = kStartingCoins;
  // Cheap refusals first: hashing costs tens of milliseconds and megabytes.
  auto existing = store_.FindPlayerByEmailKey(player.emailKey);
  // A failed look-up is neither found nor not found. Without this test it would pass for a free
  // address.
  if (existing.Failed()) return existing.Failure();
  if (existing.Found()) return SignUpResult{SignUpOutcome::EmailTaken, {}, {}, {}};
  player.passwordVerifier = hasher_.MakeVerifier(form.password);
  // An empty verifier is how the hasher reports failure, so it must not be stored as if it
  // belonged to a password.
  if (player.passwordVerifier.empty()) return Error{"password hashing ran out of memory"};

  auto created = BRISK_TRY(store_.CreatePlayer(player, clock_.Now(), std::string(kSignUpScript)));
  // Another sign-up can take the address between the look-up above and this insert, so the store's
  // answer is the one that decides. The early look-up only saves the cost of hashing.
  if (created.outcome == CreatePlayerOutcome::EmailTaken) return SignUpResult{SignUpOutcome::EmailTaken, {}, {}, {}};
  if (created.outcome == CreatePlayerOutcome::ExternalIdTaken) {
    return SignUpResult{SignUpOutcome::ExternalIdTaken, {}, {}, {}};
  }
  // Read back so that the answer carries the record as the store holds it, rather than the form's
  // values.
  auto stored = store_.FindPlayer(created.id);
  if (stored.Failed()) return stored.Failure();
  if (stored.IsNotFound()) return Error{"the new account vanished"};
  auto token = BRISK_TRY(IssueSession(created.id));
  return SignUpResult{SignUpOutcome::Created, {}, stored.Record(), token};
}

Lookup<Player> Accounts::FindByEmail(std::string_view email) {
  if (TrimSpaces(email).empty()) return Lookup<Player>::NotFound();
  return store_.FindPlayerByEmailKey(EmailKey(email));
}

Result<PasswordCheckOutcome> Accounts::CheckPassword(PlayerId player, std::string_view password,
                                                     const std::string& address, std::string_view deviceKey) {
  // One reading of the clock serves the admission and the record of its result, so the limiter
  // sees both at the same moment.
  const auto now = clock_.Now();
  const CheckedAccount account{AccountKind::Player, player};
  auto admission = BRISK_TRY(limiter_.Admit(account, address, deviceKey, now));
  // Returns before the verifier is read, so a held-back check costs no hashing and says nothing
  // about whether the password was right.
  if (!admission.allowed) return PasswordCheckOutcome{false, {}, {}, admission.refusalHoldSeconds};
  auto verifier = BRISK_TRY(store_.PasswordVerifier(player));
  // A player without a stored verifier falls through to the failure below and is counted like a
  // wrong password.
  if (verifier && hasher_.Matches(*verifier, password)) {
    // Upgrading is optional work: if hashing or storing fails, the old verifier still matches and
    // the next right password tries again. The login goes on either way.
    if (hasher_.NeedsRehash(*verifier)) {
      // Brings verifiers made at older limits up to the current ones while the password is at hand.
      if (auto fresh = hasher_.MakeVerifier(password); !fresh.empty()) (void)store_.SetPasswordVerifier(player, fresh);
    }
    BRISK_TRY(limiter_.RecordSuccess(account, address, admission, now));
    return PasswordCheckOutcome{true, {}, {}, 0};
  }
  BRISK_TRY(limiter_.RecordFailure(account, admission, now));
  return PasswordCheckOutcome{false, {}, {}, admission.refusalHoldSeconds};
}

Result<std::string> Accounts::IssueDeviceKey(PlayerId player, std::string_view sentKey) {
  auto key = NewDeviceKey();
  // Text that isn't shaped like a key becomes an empty hash, which names no key to replace. The
  // new key is then simply added, within the limit of kDeviceKeysPerPlayer.
  const auto replaced = LooksLikeDeviceKey(sentKey) ? DeviceKeyHash(sentKey) : std::string();
  BRISK_TRY(store_.AddDeviceKey(player, DeviceKeyHash(key), replaced, clock_.Now(), kDeviceKeysPerPlayer));
  return key;
}

Result<PasswordCheckOutcome> Accounts::ConfirmLogin(std::string_view email, std::string_view password,
                                                    const std::string& address, std::string_view deviceKey) {
  // No account can have such a password, since sign-up and both password changes refuse it. It is
  // turned down without hashing and without using up an attempt at the limiter.
  if (password.empty() || password.size() > kMaxPasswordLength) return PasswordCheckOutcome{};
  auto player = FindByEmail(email);
  if (player.Failed()) return player.Failure();
  if (player.IsNotFound()) return PasswordCheckOutcome{};
  const auto id = player.Record().id;
  auto checked = CheckPassword(id, password, address, deviceKey);
  // Passes on both a store error and a refusal with its hold time. Past this point the password
  // was right, and only then are a key and a session made.
  if (!checked || !checked->accepted) return checked;
  checked->deviceKey = BRISK_TRY(IssueDeviceKey(id, deviceKey));
  checked->token = BRISK_TRY(IssueSession(id));
  return checked;
}

Result<std::optional<SignedIn>> Accounts::LoginWithExternalId(std::string_view externalId,
                                                              std::string_view identityToken) {
  // The proof comes before the look-up, and a failed proof gives the same empty answer as an id no
  // account has.
  if (!ProvesExternalId(externalId, identityToken)) return std::optional<SignedIn>();
  auto player = store_.FindPlayerByExternalId(std::string(externalId));
  if (player.Failed()) return player.Failure();
  if (player.IsNotFound()) return std::optional<SignedIn>();
  auto token = BRISK_TRY(IssueSession(player.Record().id));
  return std::optional<SignedIn>(SignedIn{player.Record(), token});
}

bool Accounts::ProvesExternalId(std::string_view externalId, std::string_view identityToken) const {
  // The size limit of 16384 bytes is applied before the token is handed to the verifier, so
  // oversized input costs no signature work.
  if (TrimSpaces(externalId).empty() || identityToken.empty() || identityToken.size() > kMaxIdentityTokenLength) {
    return false;
  }
  auto subject = identity_.VerifiedSubject(identityToken, clock_.Now());
  // The comparison is exact. The blank test above trims, but an id sent with a leading space still
  // doesn't match the same id without it.
  return subject && *subject == externalId;
}

Result<PasswordCheckOutcome> Accounts::ChangePassword(const Player& player, std::string_view oldPassword,
                                                      std::string_view newPassword, const std::string& address,
                                                      std::string_view deviceKey, std::string_view keptSession) {
  // The new password is judged first, so an unusable one doesn't spend an attempt on the old one.
  if (oldPassword.empty() || !IsAcceptablePassword(newPassword)) return PasswordCheckOutcome{};
  auto checked = CheckPassword(player.id, oldPassword, address, deviceKey);
  if (!checked || !checked->accepted) return checked;
  // The token field stays empty, because the caller goes on with the session it kept. The device
  // key it sent is revoked with the rest and replaced by this one.
  checked->deviceKey = BRISK_TRY(ReplacePassword(player.id, newPassword, SessionTokenHash(keptSession)));
  return checked;
}

Result<std::string> Accounts::SetForgottenPassword(PlayerId player, std::string_view newPassword) {
  if (!IsAcceptablePassword(newPassword)) return Error{ErrorCode::Invalid, "the new password is empty or too long"};
  // The empty hash keeps no session: whoever resets a forgotten password has to log in anew.
  return ReplacePassword(player, newPassword, {});
}

bool Accounts::IsAcceptablePassword(std::string_view password) {
  return !password.empty() && password.size() <= kMaxPasswordLength;
}

Result<std::string> Accounts::ReplacePassword(PlayerId player, std::string_view newPassword,
                                              const std::string& keptSessionHash) {
  // Hashing comes before the first write, so running out of memory leaves the old password,
  // sessions and keys as they were.
  const auto verifier = hasher_.MakeVerifier(newPassword);
  if (verifier.empty()) return Error{"password hashing ran out of memory"};
  BRISK_TRY(store_.SetPasswordVerifier(player, verifier));
  // Whoever held another session or another device's key, perhaps with the old password, holds
  // nothing now; the device that changed it gets a key for the new one.
  BRISK_TRY(store_.EndOtherSessions(player, keptSessionHash, clock_.Now()));
  // Told only after the store has ended the sessions, so a channel isn't closed for a session that
  // still stands.
  push_.OtherSessionsEnded(player, keptSessionHash);
  BRISK_TRY(store_.EndDeviceKeys(player));
  // Must follow EndDeviceKeys, which would otherwise revoke the new key too. No sent key is passed
  // on, as none is left to replace.
  return IssueDeviceKey(player, {});
}

Lookup<Player> Accounts::Authenticate(std::string_view token, std::string_view claimedId,
                                      std::string_view claimedEmail) {
  auto acting = AuthenticateWithCatalogue(token, claimedId, claimedEmail);
  // The result has two layers: the outer one fails when the store does, the inner one is empty
  // when the session or the claims don't hold. They become Failure and NotFound.
  if (!acting) return acting.Failure();
  if (!*acting) return Lookup<Player>::NotFound();
  return std::move((*acting)->player);
}

Result<std::optional<SessionWithPlayer>> Accounts::AuthenticateWithCatalogue(std::string_view token,
                                                                             std::string_view claimedId,
                                                                             std::string_view claimedEmail) {
  const auto id = ParseId(claimedId);
  // Malformed input is turned away before any hashing or store access.
  if (!id || TrimSpaces(claimedEmail).empty() || !LooksLikeSessionToken(token)) {
    return std::optional<SessionWithPlayer>();
  }
  const auto hash = SessionTokenHash(token);
  auto found = BRISK_TRY(store_.FindSessionWithPlayer(hash));
  if (!found) return std::optional<SessionWithPlayer>();
  auto alive = BRISK_TRY(KeepSessionAlive(hash, found->lastUsedAt));
  const Player& player = found->player;
  // The token alone isn't enough: the claimed id and e-mail must both belong to its player.
  // E-mails are compared by key, so case and outer blanks make no difference. Each mismatch gives
  // the same empty answer as an unknown token.
  if (!alive || player.id != *id || EmailKey(player.email) != EmailKey(claimedEmail)) {
    return std::optional<SessionWithPlayer>();
  }
  return found;
}

Result<std::optional<PlayerId>> Accounts::SessionPlayer(std::string_view token) {
  if (!LooksLikeSessionToken(token)) return std::optional<PlayerId>();
  const auto hash = SessionTokenHash(token);
  auto session = BRISK_TRY(store_.FindSession(hash));
  if (!session) return std::optional<PlayerId>();
  auto alive = BRISK_TRY(KeepSessionAlive(hash, session->lastUsedAt));
  if (!alive) return std::optional<PlayerId>();
  return std::optional<PlayerId>(session->player);
}

Result<bool> Accounts::KeepSessionAlive(const std::string& tokenHash, std::int64_t lastUsedAt) {
  const auto now = clock_.Now();
  const auto idle = now - lastUsedAt;
  // The limit is 7776000 seconds, and a session idle for exactly that long is still alive. Since
  // uses within an hour of the recorded one aren't written, a session last used 3599 seconds after
  // its record ends 7772401 seconds after that use, not the full 90 days. A clock set back makes
  // idle negative, which counts as alive and writes nothing.
  if (idle > kSessionIdleLimitSeconds) {
    // Whether it was still there makes no difference: it has ended either way.
    if (auto ended = store_.EndSession(tokenHash, now); !ended) return Error{ended.ErrorText()};
    push_.SessionEnded(tokenHash);
    return false;
  }
  // Last use is kept to the hour: a write per session and hour, not per request.
  if (idle >= kSessionUseResolutionSeconds) {
    BRISK_TRY(store_.TouchSession(tokenHash, now));
  }
  return true;
}

Result<bool> Accounts::Logout(std::string_view token) {
  if (!LooksLikeSessionToken(token)) return false;
  const auto hash = SessionTokenHash(token);
  // The result holds two answers: whether the store call worked, and whether a session was there
  // to end. The test below looks at the first only.
  auto ended = store_.EndSession(hash, clock_.Now());
  // Its channels close even when another server ended the session first.
  if (ended) push_.SessionEnded(hash);
  return ended;
}

Result<std::string> Accounts::IssueSession(PlayerId player) {
  auto token = NewSessionToken();
  // The token is handed out only once its hash is stored, so a failure here can't leave a client
  // with a token that never works.
  BRISK_TRY(store_.AddSession(SessionTokenHash(token), player, clock_.Now()));
  return token;
}

}  // namespace brisk::server
