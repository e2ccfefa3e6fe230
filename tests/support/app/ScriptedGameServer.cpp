/*
 * Answers HTTP requests from state that a test sets up and can change while the stub is running.
 * Setters and Answer share that state under mutex_. Answer tries a handler first, then a fixed
 * reply, then the built-in answer for the target. RequestsTo and FormsTo read the stub's own
 * record instead and do not take mutex_.
 */
#include "support/app/ScriptedGameServer.h"

#include <chrono>
#include <thread>

#include "protocol/Endpoints.h"
#include "protocol/UrlForm.h"

namespace brisk::test {

namespace endpoints = protocol::endpoints;

// stub_ is declared last, so the mutex and maps that Answer uses exist before it is built and
// outlive it.
ScriptedGameServer::ScriptedGameServer() : stub_([this](const StubRequest& request) { return Answer(request); }) {
  SetNewContent(true);
}

void ScriptedGameServer::SetNewContent(bool isNew, int coins, int tickets) {
  std::lock_guard lock(mutex_);
  // The defaults with isNew true give "NoNewContent:NewContent|Coins:12|Tickets:3".
  newContent_ = std::string("NoNewContent:") + (isNew ? "NewContent" : "NoNewContent") +
                "|Coins:" + std::to_string(coins) + "|Tickets:" + std::to_string(tickets);
}

void ScriptedGameServer::SetCatalogue(std::string text) {
  std::lock_guard lock(mutex_);
  catalogue_ = std::move(text);
}

void ScriptedGameServer::SetPicture(const std::string& name, std::string bytes, int status) {
  std::lock_guard lock(mutex_);
  pictures_[name] = {status, std::move(bytes)};
}

void ScriptedGameServer::SetPictureName(const std::string& id, const std::string& name) {
  std::lock_guard lock(mutex_);
  pictureNames_[id] = name;
}

void ScriptedGameServer::BreakCatalogue(int count) {
  std::lock_guard lock(mutex_);
  brokenCatalogues_ = count;
}

void ScriptedGameServer::SetReply(std::string_view path, std::string body, int status) {
  std::lock_guard lock(mutex_);
  StubReply& reply = fixedReplies_[std::string(path)];
  reply.status = status;
  reply.body = std::move(body);
}

std::vector<StubRequest> ScriptedGameServer::RequestsTo(const std::string& path) const {
  std::vector<StubRequest> matching;
  for (const StubRequest& request : stub_.Requests()) {
    // Without a '?', find gives npos and substr keeps the whole target; "/a?b=1" is compared as
    // "/a".
    if (request.target.substr(0, request.target.find('?')) == path) matching.push_back(request);
  }
  return matching;
}

std::vector<protocol::UrlForm> ScriptedGameServer::FormsTo(const std::string& path) const {
  std::vector<protocol::UrlForm> forms;
  for (const StubRequest& request : RequestsTo(path)) {
    // Bodies that do not decode are skipped, so this list can be shorter than that of RequestsTo.
    if (auto form = protocol::UrlForm::Decode(request.body)) forms.push_back(std::move(*form));
  }
  return forms;
}

void ScriptedGameServer::SetHandler(std::string_view path, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[std::string(path)] = std::move(handler);
}

void ScriptedGameServer::SetReplyAfter(std::string_view path, std::string body,
                                       std::shared_ptr<std::atomic<bool>> release) {
  SetHandler(path, [body = std::move(body), release = std::move(release)](const protocol::UrlForm&) {
    // 500 waits of 10 ms make the limit; after that the body is sent even if release is still
    // false. Answer holds mutex_ throughout, so a setter called meanwhile blocks too.
    for (int i = 0; i < 500 && !release->load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    StubReply reply;
    reply.body = body;
    return reply;
  });
}

StubReply ScriptedGameServer::Answer(const StubRequest& request) {
  std::lock_guard lock(mutex_);
  // Handlers run with mutex_ held, so one must not call this object's setters: the mutex is not
  // recursive. The lookup uses the whole target, including any query.
  if (const auto handler = handlers_.find(request.target); handler != handlers_.end()) {
    return handler->second(protocol::UrlForm::Decode(request.body).value_or(protocol::UrlForm{}));
  }
  if (const auto fixed = fixedReplies_.find(request.target); fixed != fixedReplies_.end()) return fixed->second;
  StubReply reply;
  if (request.target == endpoints::kCheckNewContent) {
    reply.body = newContent_;
  } else if (request.target == endpoints::kGetComps) {
    // Counts down only when this branch is reached; a handler or fixed reply for the same target
    // leaves the count untouched.
    if (brokenCatalogues_ > 0) {
      --brokenCatalogues_;
      // Announces a chunked body and sends none: the client sees a broken transfer.
      reply.contentType = "text/plain\r\nTransfer-Encoding: chunked";
    }
    reply.body = catalogue_;
  } else if (request.target == endpoints::kUpdateCompUI) {
    reply.body = "Content taken";
  } else if (request.target == endpoints::kGetNewCompName) {
    const auto form = protocol::UrlForm::Decode(request.body);
    const std::string id = form ? std::string(form->Get("idstring")) : std::string{};
    const auto found = pictureNames_.find(id);
    reply.body = found != pictureNames_.end() ? "UILocation:" + found->second : "Error";
  } else if (request.target.rfind(endpoints::kPicturesPrefix, 0) == 0) {
    // The rest of the target after the prefix is the key given to SetPicture.
    const auto found = pictures_.find(request.target.substr(endpoints::kPicturesPrefix.size()));
    if (found == pictures_.end()) {
      reply.status = 404;
      reply.body = "Not Found";
    } else {
      reply.status = found->second.first;
      reply.body = found->second.second;
      reply.contentType = "image/png";
    }
  } else {
    reply.status = 404;
  }
  return reply;
}

}  // namespace brisk::test
