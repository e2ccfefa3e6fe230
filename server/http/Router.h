#pragma once
// The script table: which path runs which handler, with which method, and whether the handler is
// heavy (password hashing) and so runs off the network threads.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "protocol/UrlForm.h"

namespace brisk::server {

// What a handler knows of the request besides its form.
struct RequestContext {
  std::string peerAddress;
};

enum class HttpMethod { Get, Post };
enum class HandlerCost { Light, Heavy };

// A script's reply text; scripts always answer 200, their refusals are texts.
using ScriptHandler = std::function<std::string(const protocol::UrlForm& form, const RequestContext& context)>;

struct Route {
  HttpMethod method = HttpMethod::Post;
  HandlerCost cost = HandlerCost::Light;
  std::string refusal;  // the reply when the body is not a well-formed form
  ScriptHandler handler;
};

class EventFeed;

// What a stream handler answers: the feed the stream is written from, or, when it is null, the
// refusal text to answer as an ordinary reply.
struct StreamStart {
  std::shared_ptr<EventFeed> feed;
  std::string refusal;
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

 private:
  std::unordered_map<std::string, Route> routes_;
  std::unordered_map<std::string, StreamHandler> streams_;
};

}  // namespace brisk::server
