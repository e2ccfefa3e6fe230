/*
 * Picks one of two player messages for a failed request, and cuts the values of two tags out of a
 * reply while the tags stay.
 */
#include "app/accounts/AccountRequests.h"

namespace brisk::app::accounts {

std::string NetworkErrorMessage(const platform::HttpOutcome& outcome) {
  return outcome.errorText == platform::kRequestTimeoutText ? "Request Timeout Please Try Again"
                                                            : "Error Please Try Again";
}

std::string ReplyForLog(std::string_view reply) {
  std::string text(reply);
  for (std::string_view tag : {std::string_view("Token:"), std::string_view("UserPass:")}) {
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + tag.size())) {
      const std::size_t start = at + tag.size();
      // A value runs to the next '|' or to the end of the text, so "Token:abc|ID:7" becomes
      // "Token:|ID:7".
      const std::size_t end = std::min(text.find('|', start), text.size());
      text.erase(start, end - start);
    }
  }
  return text;
}

}  // namespace brisk::app::accounts
