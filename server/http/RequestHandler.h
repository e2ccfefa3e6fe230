#pragma once
// What the HTTP front answers to one parsed request: the root, the pictures and the scripts.
// The network connections and the fuzzing harness share it, so both meet the same routing.

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/http/ByteRange.h"
#include "server/http/Router.h"

namespace brisk::server {

class PictureFiles;
class ServerLog;

using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

// An answer before it is framed as an HTTP response.
struct HttpReply {
  unsigned status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
  std::string allow;   // for 405
  bool acceptsRanges = false;  // a file: says that single byte ranges are answered
  std::string contentRange;    // for 206: "bytes first-last/size"
  // Further header fields (Set-Cookie, Location, Cache-Control), each sent as given.
  std::vector<std::pair<std::string, std::string>> headers;
  bool close = false;  // end the connection after this answer
  std::chrono::milliseconds hold{0};  // wait this long before sending it
};

HttpReply TextReply(unsigned status, std::string body);

// A file to answer from disk, whole or one range of it.
struct FileAnswer {
  std::filesystem::path path;
  std::string contentType;
  std::uint64_t size = 0;          // of the whole file
  std::optional<ByteRange> range;  // set: answer 206 with these bytes
  // The bytes the answer carries.
  std::uint64_t Length() const { return range ? range->Length() : size; }
  // Where they start in the file.
  std::uint64_t Offset() const { return range ? range->first : 0; }
};

// The answer to `file` without its body: 200 or 206, its type and its range.
HttpReply FileReplyHead(const FileAnswer& file);

// What a request needs once routed: an answer ready now, a script to run, a stream to open, or a
// file to send from disk in pieces.
struct RequestPlan {
  std::optional<HttpReply> reply;         // set: send this
  const Route* script = nullptr;          // or run this route with RunScript (heavy ones off the network threads)
  const StreamHandler* stream = nullptr;  // or open this stream with StartStream
  std::optional<FileAnswer> file{};       // or send this file
};

class RequestHandler {
 public:
  // Every reference must outlive the handler.
  RequestHandler(const Router& router, const PictureFiles& pictures, ServerLog& log);
  // A handler of `router`'s paths alone, the root too: no pictures (the console's listener).
  RequestHandler(const Router& router, ServerLog& log);

  // Routes `request`. Cheap: reads pictures and decides, runs no script.
  RequestPlan Plan(const HttpRequest& request) const;
  // Runs the script of `route` on the form in `request`'s body.
  HttpReply RunScript(const Route& route, const HttpRequest& request, const RequestContext& context) const;
  // Starts the stream of `stream` on the form in `request`'s body; a malformed form is refused.
  StreamStart StartStream(const StreamHandler& stream, const HttpRequest& request, const RequestContext& context) const;
  // Plan and RunScript in one, on the calling thread; a stream that opens is closed at once and
  // answered with an empty 200, and a file is read into the answer.
  HttpReply Handle(const HttpRequest& request, const RequestContext& context) const;

 private:
  const Router& router_;
  const PictureFiles* pictures_;  // null: every path is the router's
  ServerLog& log_;
};

// `reply` framed as the response to a request with `method`. The answer to HEAD is the answer
// to GET without its body: it keeps the body's Content-Length and sends none of it.
HttpResponse Frame(HttpReply reply, boost::beast::http::verb method, bool keepAlive);

// The path of a request target: the part before any "?".
std::string_view PathOf(std::string_view target);

}  // namespace brisk::server
