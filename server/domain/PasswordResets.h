#pragma once
// The forgotten password: a one-time code mailed to the account's own address, and the code with
// a new password. The answers are the same whether or not an address has an account, so nobody
// learns from them which addresses are registered.

#include <cstdint>
#include <string>
#include <string_view>

#include "server/Result.h"
#include "server/domain/Accounts.h"
#include "server/domain/Clock.h"
#include "server/store/Store.h"

namespace brisk::server {

class MailRelay;

// A code is six digits, works for 15 minutes and for 5 tries, and a new one replaces the last.
inline constexpr std::int64_t kResetCodeSeconds = 15 * 60;
inline constexpr std::int64_t kResetCodeTries = 5;
// Codes an account is sent in an hour, and requests (for any addresses) one peer address may make
// in an hour. Neither counts anyone's failed logins, so guessing at a password blocks no reset.
inline constexpr std::int64_t kResetCodesPerAccountHour = 3;
inline constexpr std::int64_t kResetRequestsPerAddressHour = 20;

enum class ResetCodeAnswer {
  Sent,            // also for an address with no account, and an account past its bound
  NoMail,          // the server has no mail relay
  TooManyFromHere  // the peer address is past its bound
};

struct ResetOutcome {
  bool accepted = false;
  std::string deviceKey;  // when accepted: the device's new key
};

class PasswordResets {
 public:
  // Every reference must outlive the resets; `mail` is null when no relay is configured.
  PasswordResets(Store& store, const Clock& clock, Accounts& accounts, MailRelay* mail);

  // Mails a new code to the account of `email`, within the bounds, for a request from `address`.
  Result<ResetCodeAnswer> RequestCode(std::string_view email, const std::string& address);
  // Sets `newPassword` when `code` is the account's live code (see Accounts::SetForgottenPassword);
  // a wrong code spends one of its tries.
  Result<ResetOutcome> Reset(std::string_view email, std::string_view code, std::string_view newPassword);

 private:
  Store& store_;
  const Clock& clock_;
  Accounts& accounts_;
  MailRelay* mail_;
};

}  // namespace brisk::server
