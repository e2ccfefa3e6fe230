#pragma once
// Players' accounts and sessions: sign-up, the two logins, the password confirmation that issues a
// session, password changes, and the session check every player-acting script makes.

#include <optional>
#include <string>
#include <string_view>

#include "server/Lookup.h"
#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/domain/FailedCheckLimiter.h"
#include "server/domain/IdentityTokenVerifier.h"
#include "server/domain/PasswordHasher.h"
#include "server/domain/PushHub.h"
#include "server/store/Store.h"

namespace brisk::server {

inline constexpr std::int64_t kStartingTickets = 1;
inline constexpr std::int64_t kStartingCoins = 10;
// A session unused for longer than this has ended.
inline constexpr std::int64_t kSessionIdleLimitSeconds = 90 * 24 * 60 * 60;
// How precisely a session's last use is kept.
inline constexpr std::int64_t kSessionUseResolutionSeconds = 60 * 60;

struct SignUpForm {
  std::string_view name, surname, email, cell, password, referralCode, externalId;
  std::string_view identityToken;  // the provider's signed proof of `externalId`; needed when that is set
};

enum class SignUpOutcome {
  Created,
  MissingField,
  BadField,
  InvalidEmail,
  EmailTaken,
  ExternalIdTaken,
  ExternalIdUnproven,  // an external sign-in id without the provider's valid identity token for it
};

struct SignUpResult {
  SignUpOutcome outcome = SignUpOutcome::Created;
  std::string problem;  // for BadField: which field and which character or tag
  Player player;        // for Created
  std::string token;    // for Created
};

struct SignedIn {
  Player player;
  std::string token;
};

// How many device keys a player keeps: one per phone or tablet the player logs in on, the oldest
// given up first.
inline constexpr std::int64_t kDeviceKeysPerPlayer = 20;

// The end of a request that checked a password.
struct PasswordCheckOutcome {
  bool accepted = false;                // the password was right, and its check was allowed
  std::string token;                    // ConfirmLogin: the new session's token when accepted
  std::string deviceKey;                // when accepted: the device's new key, in place of the one it sent
  std::int64_t refusalHoldSeconds = 0;  // when not accepted: how long the answer should wait
};

class Accounts {
 public:
  // Every reference must outlive the accounts. Sessions that end close their push channels in `push`.
  Accounts(Store& store, const Clock& clock, const PasswordHasher& hasher, FailedCheckLimiter& limiter,
           const IdentityTokenVerifier& identity, PushHub& push);

  // Creates the account with the starting totals and a first session. An external sign-in id is
  // stored only when the provider's identity token checks out and names it.
  Result<SignUpResult> SignUp(const SignUpForm& form);
  // The account of `email` (compared trimmed, without regard to case).
  Lookup<Player> FindByEmail(std::string_view email);
  // A new session token and device key when `password` is the account's; not accepted when it is
  // not, the account is unknown, or the limiter holds the check back. The check is counted on
  // `deviceKey` when that is one of the player's keys, on `address` otherwise.
  Result<PasswordCheckOutcome> ConfirmLogin(std::string_view email, std::string_view password,
                                            const std::string& address, std::string_view deviceKey);
  // The account whose external sign-in id is `externalId`, with a new session, when the provider's
  // `identityToken` checks out and names that id.
  Result<std::optional<SignedIn>> LoginWithExternalId(std::string_view externalId, std::string_view identityToken);
  // Stores a verifier of `newPassword` when `oldPassword` is right (and the limiter allows the
  // check, counted as ConfirmLogin counts it), ends every session of the player but `keptSession`
  // (the token of the request), and revokes every device key but for the new one it answers.
  Result<PasswordCheckOutcome> ChangePassword(const Player& player, std::string_view oldPassword,
                                              std::string_view newPassword, const std::string& address,
                                              std::string_view deviceKey, std::string_view keptSession);
  // Stores a verifier of `newPassword` for a player who proved the account's address with a mailed
  // code (PasswordResets), ends every session of the player with their push channels, and revokes
  // every device key; answers the resetting device's new key, so its next login is counted on the
  // key whatever strangers guess meanwhile. Empty password or too long: an Invalid error.
  Result<std::string> SetForgottenPassword(PlayerId player, std::string_view newPassword);
  // Whether `password` could be a player's password (not empty, not too long).
  static bool IsAcceptablePassword(std::string_view password);
  // The player acting: the session `token`'s player, when its id and e-mail are the claimed ones;
  // not found when they are not.
  Lookup<Player> Authenticate(std::string_view token, std::string_view claimedId, std::string_view claimedEmail);
  // As Authenticate, with the catalogue version read in the same look-up.
  Result<std::optional<SessionWithPlayer>> AuthenticateWithCatalogue(std::string_view token, std::string_view claimedId,
                                                                     std::string_view claimedEmail);
  // The session `token`'s player id, for scripts that name no player. A session unused for
  // kSessionIdleLimitSeconds has ended.
  Result<std::optional<PlayerId>> SessionPlayer(std::string_view token);
  // The player with `id`.
  Lookup<Player> FindPlayer(PlayerId id) { return store_.FindPlayer(id); }
  // Ends the session `token`; false when there is none.
  Result<bool> Logout(std::string_view token);

 private:
  Result<std::string> IssueSession(PlayerId player);
  // Whether the session of `tokenHash`, last used at `lastUsedAt`, is still alive: one unused
  // for too long is ended here, and a use is recorded once an hour.
  Result<bool> KeepSessionAlive(const std::string& tokenHash, std::int64_t lastUsedAt);
  // Stores a verifier of `newPassword`, ends every session of `player` but the one of
  // `keptSessionHash` (none when empty), revokes every device key, and answers a new one.
  Result<std::string> ReplacePassword(PlayerId player, std::string_view newPassword,
                                      const std::string& keptSessionHash);
  Result<PasswordCheckOutcome> CheckPassword(PlayerId player, std::string_view password, const std::string& address,
                                             std::string_view deviceKey);
  // A new device key of `player`, in place of `sentKey` when that is one of the player's. Every
  // right password earns one: the logins and the password change here, and the e-mail reset
  // when it lands, so that a new phone soon has an allowance no stranger can use up.
  Result<std::string> IssueDeviceKey(PlayerId player, std::string_view sentKey);
  // Whether `identityToken` is the provider's valid token for `externalId` now.
  bool ProvesExternalId(std::string_view externalId, std::string_view identityToken) const;

  Store& store_;
  const Clock& clock_;
  const PasswordHasher& hasher_;
  FailedCheckLimiter& limiter_;
  const IdentityTokenVerifier& identity_;
  PushHub& push_;
};

}  // namespace brisk::server
