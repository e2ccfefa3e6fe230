/*
 * Decides how a request is answered and produces the answer. Plan inspects only the path, method
 * and range headers, and yields either a finished reply or the script, stream or file that must
 * supply one. RunScript and StartStream then do the work, while Handle chains these steps into one
 * blocking call that returns a complete reply. Frame is separate: it turns a reply into the HTTP
 * message, so replies can be built without knowing about the connection.
 */
#include "server/http/RequestHandler.h"

#include <exception>
#include <fstream>

#include "protocol/Endpoints.h"
#include "protocol/ReplyTexts.h"
#include "server/http/EventFeed.h"
#include "server/http/PictureFiles.h"
#include "server/http/ServerLog.h"

namespace brisk::server {
namespace {

namespace http = boost::beast::http;

HttpReply NotAllowed(std::string allow) {
  auto reply = TextReply(405, "Method Not Allowed");
  reply.allow = std::move(allow);
  return reply;
}

std::string_view ViewOf(boost::beast::string_view text) { return {text.data(), text.size()}; }

// The answer to `file` with its bytes in the body; the network sends files in pieces instead.
HttpReply ReadWhole(const FileAnswer& file) {
  std::ifstream in(file.path, std::ios::binary);
  if (!in) return TextReply(404, "Not Found");
  HttpReply reply = FileReplyHead(file);
  // Sized for the expected length, then cut to what was read, so a file that has shrunk since it
  // was found gives a shorter body rather than padding.
  reply.body.resize(file.Length());
  in.seekg(static_cast<std::streamoff>(file.Offset()));
  in.read(reply.body.data(), static_cast<std::streamsize>(reply.body.size()));
  reply.body.resize(static_cast<std::size_t>(in.gcount()));
  return reply;
}

}  // namespace

HttpReply TextReply(unsigned status, std::string body) {
  HttpReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

// Without a '?' the search gives npos and the whole target is kept; "/a?x=1" gives "/a".
std::string_view PathOf(std::string_view target) { return target.substr(0, target.find('?')); }

RequestHandler::RequestHandler(const Router& router, const PictureFiles& pictures, ServerLog& log)
    : router_(router), pictures_(&pictures), log_(log) {}

// With no picture directory, "/" and the picture paths get no special treatment and go to the
// router like the rest.
RequestHandler::RequestHandler(const Router& router, ServerLog& log) : router_(router), pictures_(nullptr), log_(log) {}

// Leaves the body empty for the caller to supply. For bytes 0 to 99 of a 1000-byte file the status
// is 206 and the range reads "bytes 0-99/1000"; both ends are inclusive.
HttpReply FileReplyHead(const FileAnswer& file) {
  HttpReply reply;
  reply.contentType = file.contentType;
  reply.acceptsRanges = true;
  if (file.range) {
    reply.status = 206;
    reply.contentRange = "bytes " + std::to_string(file.range->first) + "-" + std::to_string(file.range->last) + "/" +
                         std::to_string(file.size);
  }
  return reply;
}

HttpResponse Frame(HttpReply reply, http::verb method, bool keepAlive) {
  HttpResponse response;
  response.version(11);
  response.result(reply.status);
  response.set(http::field::server, "brisklane");
  response.set(http::field::content_type, reply.contentType);
  if (!reply.allow.empty()) response.set(http::field::allow, reply.allow);
  if (reply.acceptsRanges) response.set(http::field::accept_ranges, "bytes");
  if (!reply.contentRange.empty()) response.set(http::field::content_range, reply.contentRange);
  // Inserted rather than set, so a header name that occurs twice is sent twice.
  for (auto& [name, value] : reply.headers) response.insert(name, value);
  response.body() = std::move(reply.body);
  // Either side can end the connection: the caller's flag or the reply's own close.
  response.keep_alive(keepAlive && !reply.close);
  response.prepare_payload();
  // Must follow prepare_payload, which takes Content-Length from the body; clearing earlier would
  // announce a length of 0 to a HEAD request.
  if (method == http::verb::head) response.body().clear();
  return response;
}

// Runs no script and opens no stream, so a wrong method or unknown path is settled before such
// work starts. The result carries one of reply, script, stream or file.
RequestPlan RequestHandler::Plan(const HttpRequest& request) const {
  // HEAD is GET without the body, which Frame leaves out.
  const bool isGet = request.method() == http::verb::get || request.method() == http::verb::head;
  const std::string_view path = PathOf(ViewOf(request.target()));
  constexpr auto kGetMethods = "GET, HEAD";

  if (pictures_ && path == "/") return {isGet ? TextReply(200, "Brisklane game server\n") : NotAllowed(kGetMethods)};
  if (pictures_ && path.starts_with(protocol::endpoints::kPicturesPrefix)) {
    if (!isGet) return {NotAllowed(kGetMethods)};
    auto picture = pictures_->Find(path.substr(protocol::endpoints::kPicturesPrefix.size()));
    if (!picture) return {TextReply(404, "Not Found")};
    FileAnswer file{std::move(picture->path), std::move(picture->contentType), picture->size, std::nullopt};
    // Pictures never change under their name, but no validator is sent, so an If-Range cannot
    // match and asks for the whole file.
    const auto range = ViewOf(request[http::field::range]);
    if (!range.empty() && request[http::field::if_range].empty()) file.range = SingleByteRange(range, file.size);
    return {std::nullopt, nullptr, nullptr, std::move(file)};
  }
  // Streams are looked up before routes, so a path registered as both is served as a stream.
  if (const StreamHandler* stream = router_.FindStream(path)) {
    if (request.method() != http::verb::post) return {NotAllowed("POST")};
    return {std::nullopt, nullptr, stream};
  }
  const Route* route = router_.Find(path);
  if (!route) return {TextReply(404, "Not Found")};
  if (route->method == HttpMethod::GetOrPost) {
    if (!isGet && request.method() != http::verb::post) return {NotAllowed("GET, HEAD, POST")};
    return {std::nullopt, route};
  }
  const bool wantGet = route->method == HttpMethod::Get;
  // The first test catches a GET to a POST route and the reverse. The second is for methods that
  // are neither: a PUT to a POST route has both flags false and would otherwise pass.
  if (wantGet != isGet || (!isGet && request.method() != http::verb::post)) {
    return {NotAllowed(wantGet ? kGetMethods : "POST")};
  }
  return {std::nullopt, route};
}

HttpReply RequestHandler::RunScript(const Route& route, const HttpRequest& request,
                                    const RequestContext& context) const {
  // A fault in one script ends only its own request; the log names the request, never its form.
  const auto fault = [&](std::string_view what) {
    log_.Problem("exception in " + std::string(ViewOf(request.method_string())) + " " +
                 std::string(PathOf(ViewOf(request.target()))) + ": " + std::string(what));
    return TextReply(500, "Internal Server Error");
  };
  try {
    // A page receives the raw request and does its own reading of the body; the form decoding
    // below is for handlers only.
    if (route.page) return route.page(request, context);
    const auto form = protocol::UrlForm::Decode(request.body());
    // An undecodable form is answered with the route's own refusal text under status 200, and the
    // handler does not run.
    if (!form) return TextReply(200, route.refusal);
    auto answer = route.handler(*form, context);
    auto reply = TextReply(answer.status, std::move(answer.body));
    reply.hold = answer.hold;
    return reply;
  } catch (const std::exception& error) {
    return fault(error.what());
  } catch (...) {
    // Catches what is not derived from std::exception too, so that no throw from a script leaves
    // this function.
    return fault("an exception that is not a std::exception");
  }
}

StreamStart RequestHandler::StartStream(const StreamHandler& stream, const HttpRequest& request,
                                        const RequestContext& context) const {
  const auto form = protocol::UrlForm::Decode(request.body());
  // A null feed marks a refusal; callers must test it before using the feed.
  if (!form) return {nullptr, std::string(protocol::replies::kError)};
  // The context is const and belongs to the caller, so the event id goes into a copy. Without the
  // header the copy keeps the value it came with.
  RequestContext withLastEvent = context;
  if (const auto found = request.find("Last-Event-ID"); found != request.end()) {
    withLastEvent.lastEventId = std::string(found->value());
  }
  return stream(*form, withLastEvent);
}

HttpReply RequestHandler::Handle(const HttpRequest& request, const RequestContext& context) const {
  auto plan = Plan(request);
  if (plan.reply) return std::move(*plan.reply);
  if (plan.stream) {
    StreamStart start = StartStream(*plan.stream, request, context);
    if (!start.feed) return TextReply(start.refusal.status, std::move(start.refusal.body));
    // This path returns one finished reply and cannot keep a stream going, so the feed is closed
    // at once and an accepted stream gives an empty 200.
    start.feed->Close();
    return TextReply(200, "");
  }
  if (plan.file) return ReadWhole(*plan.file);
  // With reply, stream and file ruled out, the plan holds a script, so the pointer is not null
  // here.
  return RunScript(*plan.script, request, context);
}

}  // namespace brisk::server
