#pragma once
// The script table: which path runs which handler, with which method, and whether the handler is
// heavy (password hashing) and so runs off the network threads.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include "protocol/UrlForm.h"

namespace brisk::server {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;

// What a handler knows of the request besides its form.
struct RequestContext {
  std::string peerAddress;
  // The request came through a trusted proxy, whose X-Forwarded-Proto may be believed.
  bool fromTrustedProxy = false;
  // A stream's Last-Event-ID header as sent: the last event a client that reconnects saw.
  std::string lastEventId = {};
};

enum class HttpMethod { Get, Post, GetOrPost };
// Light scripts run on the network thread; Heavy ones (password hashing) on a small bounded pool;
// Write ones wait for a commit they share with other writes, on a pool of waiting threads, so
// that the network threads serve other connections meanwhile and many writes share one commit.
enum class HandlerCost { Light, Heavy, Write };

// A script's answer: 200 with its reply text (refusals are texts too), or 503 with the script's
// refusal when the storage failed, so that a fault never passes for an answer; and how long the
// front waits before sending it.
struct ScriptReply {
  ScriptReply() = default;
  ScriptReply(std::string text) : body(std::move(text)) {}  // NOLINT: implicit by design
  // The answer while the storage is out of reach: 503, with `refusal` for clients that read bodies.
  static ScriptReply Unavailable(std::string refusal) {
    ScriptReply reply(std::move(refusal));
    reply.status = 503;
    return reply;
  }
  unsigned status = 200;
  std::string body;
  // A refused password check waits its address's delay, so that guessing is slow; the front
  // caps the wait and no thread waits with it.
  std::chrono::milliseconds hold{0};
};

using ScriptHandler = std::function<ScriptReply(const protocol::UrlForm& form, const RequestContext& context)>;

struct HttpReply;
// A page answers the whole request (its header fields, its body as sent) with a whole reply.
using PageHandler = std::function<HttpReply(const HttpRequest& request, const RequestContext& context)>;

struct Route {
  HttpMethod method = HttpMethod::Post;
  HandlerCost cost = HandlerCost::Light;
  std::string refusal;  // the reply when the body is not a well-formed form
  ScriptHandler handler;
  PageHandler page;     // set instead of `handler`: the route reads the request itself
};

class EventFeed;

// What a stream handler answers: the feed the stream is written from, or, when it is null, the
// refusal text to answer as an ordinary reply.
struct StreamStart {
  std::shared_ptr<EventFeed> feed;
  ScriptReply refusal;
};
// A POST answered with a stream of server-sent events for as long as the client holds it open.
using StreamHandler = std::function<StreamStart(const protocol::UrlForm& form, const RequestContext& context)>;

class Router {
 public:
  // Registers `route` under the exact `path`.
  void Add(std::string_view path, Route route);
  // The route of `path`, or nullptr; the pointer lives as long as the router.
  const Route* Find(std::string_view path) const;
  // Registers a stream under the exact `path` (POST only).
  void AddStream(std::string_view path, StreamHandler handler);
  // The stream handler of `path`, or nullptr; lives as long as the router.
  const StreamHandler* FindStream(std::string_view path) const;
  // Every path registered, routes and streams, in no particular order.
  std::vector<std::string> Paths() const;

 private:
  std::unordered_map<std::string, Route> routes_;
  std::unordered_map<std::string, StreamHandler> streams_;
};

}  // namespace brisk::server
