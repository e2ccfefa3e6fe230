#pragma once
// The identity token of the last external sign-in credential, held from the screen that received
// it to the sign-up that sends it. The token is a credential: it stays in memory for the run and
// never reaches the settings store or the log.

#include <string>
#include <string_view>

namespace brisk::app {

class HeldIdentityToken {
 public:
  // Holds `identityToken`, issued for `subject` (the external sign-in id), in place of any earlier
  // one; an empty token just forgets the earlier one.
  void Hold(std::string subject, std::string identityToken);
  // The held token when it was issued for `subject` (not empty), otherwise empty text.
  std::string For(std::string_view subject) const;
  // Forgets the held token: once a sign-up has used it, and at logout.
  void Forget();

 private:
  std::string subject_;
  std::string identityToken_;
};

}  // namespace brisk::app
