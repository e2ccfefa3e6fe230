/*
 * Builds and sends one HTTP request and copies the answer's status, body and a few fields into an
 * HttpAnswer. Post, PostRaw and Get all go through Send, which opens its own socket, so no
 * connection state passes between calls.
 */
#include <utility>  // before Asio: Boost 1.74 needs it with C++20

#include "support/TestHttpClient.h"

#include <sys/socket.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace brisk::server::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

HttpAnswer TestHttpClient::Post(std::string_view target, const protocol::UrlForm& form) const {
  return Send("POST", target, form.Encode());
}

HttpAnswer TestHttpClient::PostRaw(std::string_view target, std::string body) const {
  return Send("POST", target, std::move(body));
}

HttpAnswer TestHttpClient::Get(std::string_view target) const { return Send("GET", target, {}); }

HttpAnswer TestHttpClient::Send(std::string_view method, std::string_view target, std::string body,
                                const std::vector<std::pair<std::string, std::string>>& headers) const {
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  beast::error_code error;
  socket.open(asio::ip::tcp::v4(), error);
  if (!error) socket.bind({asio::ip::make_address(from_), 0}, error);
  if (!error) socket.connect({asio::ip::make_address("127.0.0.1"), port_}, error);
  if (error) return {};
  timeval timeout{10, 0};
  setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);

  http::request<http::string_body> request;
  request.method_string(beast::string_view(method.data(), method.size()));
  request.target(beast::string_view(target.data(), target.size()));
  request.version(11);
  request.set(http::field::host, "127.0.0.1");
  // Set before the caller's headers, since `set` replaces a field of the same name: a test can
  // override the content type, and a name given twice keeps its last value.
  if (method == "POST") request.set(http::field::content_type, std::string(protocol::kFormContentType));
  for (const auto& [name, value] : headers) request.set(name, value);
  request.body() = std::move(body);
  // Derives Content-Length from the body, so it must follow the body's assignment.
  request.prepare_payload();
  request.keep_alive(false);
  http::write(socket, request, error);
  // A server may answer and close before it has read the whole request. A reset or broken pipe
  // therefore still goes on to read the answer.
  if (error && error != asio::error::connection_reset && error != asio::error::broken_pipe) return {};

  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(64 * 1024 * 1024);
  http::read(socket, buffer, parser, error);
  // Once the header is complete an error is tolerated: a body cut short still yields the status,
  // the fields and the part that arrived.
  if (error && !parser.is_header_done()) return {};
  const auto& response = parser.get();
  HttpAnswer answer;
  answer.status = response.result_int();
  answer.body = response.body();
  // A field absent from the response reads as an empty string.
  answer.contentType = std::string(response[http::field::content_type]);
  answer.allow = std::string(response[http::field::allow]);
  answer.location = std::string(response[http::field::location]);
  answer.setCookie = std::string(response[http::field::set_cookie]);
  return answer;
}

}  // namespace brisk::server::testing
