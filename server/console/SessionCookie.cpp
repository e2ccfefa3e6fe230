/*
 * Reads one cookie out of a request's Cookie fields and builds the Set-Cookie values that start
 * and end a console session. Both values take their attributes from the same helper, so the
 * clearing cookie has the same name and path as the one it replaces; with another path the browser
 * would keep the old one.
 */
#include "server/console/SessionCookie.h"

#include "server/domain/Operators.h"

namespace brisk::server {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string Attributes(bool secure) {
  return std::string("; Path=/; HttpOnly; SameSite=Strict") + (secure ? "; Secure" : "");
}

}  // namespace

std::optional<std::string> CookieValue(const HttpRequest& request, std::string_view name) {
  const auto [first, last] = request.equal_range(boost::beast::http::field::cookie);
  for (auto field = first; field != last; ++field) {
    std::string_view pairs(field->value().data(), field->value().size());
    while (!pairs.empty()) {
      const auto end = pairs.find(';');
      const auto pair = Trimmed(pairs.substr(0, end));
      // Moves past the pair before judging it, so a pair that doesn't match can't stall the loop.
      // From "a=1; b=2" the first pass takes "a=1" and leaves " b=2"; the second finds no ';' and
      // leaves nothing.
      pairs = end == std::string_view::npos ? std::string_view{} : pairs.substr(end + 1);
      const auto equals = pair.find('=');
      // Splits at the first '=' only, so a value may itself contain '='. The first match wins when
      // a name is repeated.
      if (equals != std::string_view::npos && Trimmed(pair.substr(0, equals)) == name) {
        return std::string(Trimmed(pair.substr(equals + 1)));
      }
    }
  }
  return std::nullopt;
}

bool CameOverTls(const HttpRequest& request, const RequestContext& context) {
  if (!context.fromTrustedProxy) return false;
  const auto proto = request["X-Forwarded-Proto"];
  // A missing header reads as empty text, which counts as plain HTTP. The match is exact: "HTTPS"
  // or a list such as "https, http" doesn't pass.
  return Trimmed(std::string_view(proto.data(), proto.size())) == "https";
}

std::string SessionCookie(std::string_view token, bool secure) {
  return std::string(kSessionCookieName) + "=" + std::string(token) +
         "; Max-Age=" + std::to_string(kOperatorSessionSeconds) + Attributes(secure);
}

std::string ClearedSessionCookie(bool secure) {
  return std::string(kSessionCookieName) + "=; Max-Age=0" + Attributes(secure);
}

}  // namespace brisk::server
