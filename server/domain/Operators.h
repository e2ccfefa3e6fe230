#pragma once
// The console's operators: their accounts (Argon2id verifiers, failed checks limited as players'
// are, in operators' own tables), their sessions and the forms' CSRF tokens, and the operator
// log every change is written to. A player's session opens nothing here: operators' sessions
// live in a table of their own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Lookup.h"
#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/domain/FailedCheckLimiter.h"
#include "server/domain/PasswordHasher.h"
#include "server/store/Store.h"

namespace brisk::server {

// An operator's session lasts this long from its login, however busy.
inline constexpr std::int64_t kOperatorSessionSeconds = 12 * 60 * 60;

// What a login came to: a session token, or a refusal held back by the limiter's delay.
struct OperatorLogin {
  std::optional<std::string> token;
  std::int64_t refusalHoldSeconds = 0;
};

// The operator a request acts for.
struct ActingOperator {
  OperatorId id = 0;
  std::string email;
  std::string csrfToken;  // what the session's forms must carry
};

class Operators {
 public:
  // Every reference must outlive this.
  Operators(Store& store, const Clock& clock, const PasswordHasher& hasher);

  // A new operator with `password`; refused for a malformed e-mail, a short password or a taken e-mail.
  Status Add(std::string_view email, std::string_view password);
  // Removes the operator and ends their sessions; NotFound when there is none.
  Status Remove(std::string_view email);
  Result<std::vector<OperatorRecord>> List();
  // Checks the password within the limiter's bounds for `address` and opens a session.
  Result<OperatorLogin> LogIn(std::string_view email, std::string_view password, const std::string& address);
  // The operator of the session of `token`, or NotFound for no such session or an expired one.
  Lookup<ActingOperator> SessionOf(std::string_view token);
  Status LogOut(std::string_view token);
  // Appends who did what, with the fields before and after, to the operator log.
  Status Record(const ActingOperator& who, std::string action, std::string before, std::string after);
  Result<std::vector<OperatorLogEntry>> Log(int limit);

  // The CSRF token of the session of `token`: a keyed hash of the session, so that only a page
  // served to this session's holder can carry it, and it ends with the session.
  static std::string CsrfTokenOf(std::string_view token);
  // Whether `sent` is the CSRF token of the session of `token`, compared in constant time.
  static bool CsrfTokenMatches(std::string_view token, std::string_view sent);

 private:
  Store& store_;
  const Clock& clock_;
  const PasswordHasher& hasher_;
  FailedCheckLimiter limiter_;
};

}  // namespace brisk::server
