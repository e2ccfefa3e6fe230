#pragma once
// The console's session cookie: HttpOnly, SameSite=Strict, and Secure when the request came
// over TLS, which only a trusted proxy's X-Forwarded-Proto can say (the console's own listener
// speaks plain HTTP behind it).

#include <optional>
#include <string>
#include <string_view>

#include "server/http/RequestHandler.h"

namespace brisk::server {

inline constexpr std::string_view kSessionCookieName = "brisk_console";

// The value of the cookie `name` in the request's Cookie fields, or nullopt.
std::optional<std::string> CookieValue(const HttpRequest& request, std::string_view name);
// Whether the browser reached the console over TLS.
bool CameOverTls(const HttpRequest& request, const RequestContext& context);
// The Set-Cookie value that holds `token` for as long as an operator's session lasts.
std::string SessionCookie(std::string_view token, bool secure);
// The Set-Cookie value that makes the browser forget the session.
std::string ClearedSessionCookie(bool secure);

}  // namespace brisk::server
