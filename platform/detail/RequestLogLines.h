#pragma once
// The log lines of HTTP requests. Form values never appear in them, only field names, so that no
// password reaches the log whatever its field is called.

#include <string>

#include "platform/HttpClient.h"

namespace brisk::platform::detail {

// "HTTP GET <url>", "HTTP POST <url> fields: a, b" or "HTTP image GET <url>".
std::string RequestStartLine(HttpRequestKind kind, const std::string& url, const protocol::UrlForm* form);
// "HTTP 200 <url>, 12 bytes" or "HTTP failed <url>: <error text>".
std::string RequestFinishLine(const std::string& url, const HttpOutcome& outcome);

}  // namespace brisk::platform::detail
