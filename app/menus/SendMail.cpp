#include "app/menus/SendMail.h"

#include "app/core/AppContext.h"
#include "app/menus/ExternalLink.h"
#include "protocol/UrlForm.h"

namespace brisk::app::menus {

std::string SendMail::MyEscapeURL(std::string_view url) {
  // A "+" that stood in the text is already "%2B", so every "+" left is a space.
  std::string escaped = protocol::FormEscape(url);
  std::string out;
  out.reserve(escaped.size());
  for (const char c : escaped) {
    if (c == '+') {
      out += "%20";
    } else {
      out += c;
    }
  }
  return out;
}

std::string SendMail::MailUrl() const {
  const std::string subject = MyEscapeURL("Brisklane Prize Giveaway");
  const std::string body = MyEscapeURL("Please Enter your message here");
  return "mailto:" + context_.Platform().config.supportEmail + "?subject=" + subject + "&body=" + body;
}

void SendMail::EmailUs() { OpenExternalUrl(context_, MailUrl()); }

}  // namespace brisk::app::menus
