#pragma once
// What every controller shares about its exchanges with the game server: sending a text request
// with the common timeout, the handling of a finished one (the log, the error line, the cleared
// error label), and replies made safe to log. Each controller still sends from its own routine and
// waits for its request there.

#include <string>
#include <string_view>

#include "platform/HttpClient.h"
#include "protocol/UrlForm.h"

namespace brisk::engine {
class Label;
}

namespace brisk::app {

class AppContext;

// Every text request to the server waits this long before it fails with "Request timeout".
inline constexpr int kRequestTimeoutSeconds = 10;

// The error line of a request that timed out, and of one that got no answer for another reason.
inline constexpr std::string_view kTimeoutMessage = "Request Timeout Please Try Again";
inline constexpr std::string_view kGeneralMessage = "Error Please Try Again";

// Starts a URL-encoded form POST of `form` to `url` (a full server URL) with the common timeout.
platform::HttpRequestPtr PostFormToServer(const AppContext& context, const std::string& url,
                                          const protocol::UrlForm& form);
// Starts a GET of `url` (a full server URL) with the common timeout.
platform::HttpRequestPtr GetFromServer(const AppContext& context, const std::string& url);

// kTimeoutMessage when the client timed out, kGeneralMessage for every other network error.
std::string_view NetworkErrorMessage(const platform::HttpOutcome& outcome);
// The same for a failure known by its error text alone.
std::string_view NetworkErrorMessage(std::string_view errorText);

// What a caller does about a network error: only log it, or also show the error line.
enum class OnNetworkError { LogOnly, ShowMessage };

// The common handling of a finished text request. True when an answer arrived (whatever its HTTP
// status): `errorLabel` is cleared. False after a network error: the error text goes to the log
// and, with ShowMessage, `errorLabel` shows NetworkErrorMessage. `errorLabel` may be null; it is
// not owned.
bool AnswerArrived(const AppContext& context, const platform::HttpOutcome& outcome, engine::Label* errorLabel,
                   OnNetworkError onError = OnNetworkError::ShowMessage);

// `reply` with the values of "Token:", "DeviceKey:" and "UserPass:" blanked out, for the log: a
// session token, a device key and a password never reach it.
std::string ReplyForLog(std::string_view reply);
// Writes `prefix` followed by ReplyForLog(reply) to the log.
void LogReply(const AppContext& context, std::string_view reply, std::string_view prefix = {});

}  // namespace brisk::app
