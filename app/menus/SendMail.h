#pragma once
// The settings screen's button that opens the mail app with a new message to the support address.

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::menus {

class SendMail : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit SendMail(AppContext& context) : context_(context) {}

  // The button: opens "mailto:" the support address with the subject and body filled in.
  void EmailUs();
  // `url` percent-encoded as a form value, with each space written "%20" rather than "+".
  static std::string MyEscapeURL(std::string_view url);
  // The URL EmailUs opens.
  std::string MailUrl() const;

 private:
  AppContext& context_;
};

}  // namespace brisk::app::menus
