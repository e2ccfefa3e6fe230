#pragma once
// What the account controllers share about their server exchanges: the messages a failed request
// shows, and replies made safe to log.

#include <string>
#include <string_view>

#include "platform/HttpClient.h"

namespace brisk::app::accounts {

// The message line of a request that got no answer: "Request Timeout Please Try Again" when the
// client timed out, "Error Please Try Again" otherwise.
std::string NetworkErrorMessage(const platform::HttpOutcome& outcome);

// `reply` with the values of "Token:" and "UserPass:" blanked out, for the log: a session token
// and a password never reach it.
std::string ReplyForLog(std::string_view reply);

}  // namespace brisk::app::accounts
