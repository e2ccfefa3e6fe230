/*
 * Builds the log text of a request's start and finish as strings, leaving the logging itself to
 * the caller.
 */
#include "platform/detail/RequestLogLines.h"

namespace brisk::platform::detail {

std::string RequestStartLine(HttpRequestKind kind, const std::string& url, const protocol::UrlForm* form) {
  switch (kind) {
    case HttpRequestKind::Get: return "HTTP GET " + url;
    case HttpRequestKind::GetImage:
    case HttpRequestKind::GetPictureFile: return "HTTP image GET " + url;
    case HttpRequestKind::PostForm: break;
  }
  std::string line = "HTTP POST " + url;
  if (form != nullptr && !form->Fields().empty()) {
    line += " fields:";
    // Changes to a comma after the first name, so fields a and b give " fields: a, b".
    const char* separator = " ";
    for (const auto& field : form->Fields()) {
      line += separator;
      line += field.first;
      separator = ", ";
    }
  }
  return line;
}

std::string RequestFinishLine(const std::string& url, const HttpOutcome& outcome) {
  // An HTTP error alone is not "failed" here: a 404 with 9 bytes gives "HTTP 404 <url>, 9 bytes".
  if (outcome.networkError || outcome.decodeError) return "HTTP failed " + url + ": " + outcome.errorText;
  return "HTTP " + std::to_string(outcome.status) + " " + url + ", " + std::to_string(outcome.bytes.size()) +
         " bytes";
}

}  // namespace brisk::platform::detail
