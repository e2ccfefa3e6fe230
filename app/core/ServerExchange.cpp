/*
 * Sends requests with one shared timeout, sorts finished ones into answered or failed, and strips
 * secret values from replies before they are logged. AnswerArrived judges only the network
 * outcome, so callers must still read the HTTP status and the reply themselves.
 */
#include "app/core/ServerExchange.h"

#include <algorithm>

#include "app/core/AppContext.h"
#include "app/core/Widgets.h"
#include "engine/Label.h"
#include "protocol/ReplyTags.h"

namespace brisk::app {

platform::HttpRequestPtr PostFormToServer(const AppContext& context, const std::string& url,
                                          const protocol::UrlForm& form) {
  return context.Http().PostForm(url, form, kRequestTimeoutSeconds);
}

platform::HttpRequestPtr GetFromServer(const AppContext& context, const std::string& url) {
  return context.Http().Get(url, kRequestTimeoutSeconds);
}

std::string_view NetworkErrorMessage(const platform::HttpOutcome& outcome) {
  return NetworkErrorMessage(outcome.errorText);
}

std::string_view NetworkErrorMessage(std::string_view errorText) {
  // The match is on the client's exact timeout text; any other wording gets the general message.
  return errorText == platform::kRequestTimeoutText ? kTimeoutMessage : kGeneralMessage;
}

bool AnswerArrived(const AppContext& context, const platform::HttpOutcome& outcome, engine::Label* errorLabel,
                   OnNetworkError onError) {
  if (outcome.networkError) {
    context.Log().Log(outcome.errorText);
    if (errorLabel != nullptr && onError == OnNetworkError::ShowMessage) {
      widgets::ShowStatus(errorLabel, std::string(NetworkErrorMessage(outcome)));
    }
    return false;
  }
  // An answer clears the error left by an earlier attempt.
  if (errorLabel != nullptr) errorLabel->SetText({});
  return true;
}

std::string ReplyForLog(std::string_view reply) {
  std::string text(reply);
  for (std::string_view tag : {protocol::tags::kToken, protocol::tags::kDeviceKey, protocol::tags::kUserPass}) {
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + tag.size())) {
      const std::size_t start = at + tag.size();
      // A value runs to the next '|' or to the end of the text: "Token:abc|Coins:5" becomes
      // "Token:|Coins:5". The tag stays, and the search goes on after it, so repeated tags are
      // blanked too.
      const std::size_t end = std::min(text.find('|', start), text.size());
      text.erase(start, end - start);
    }
  }
  return text;
}

void LogReply(const AppContext& context, std::string_view reply, std::string_view prefix) {
  // Only the reply is filtered; the prefix is logged as given.
  context.Log().Log(std::string(prefix) + ReplyForLog(reply));
}

}  // namespace brisk::app
