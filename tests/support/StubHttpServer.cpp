/*
 * Serves scripted HTTP replies over real loopback sockets. The constructor opens the listener and
 * starts one accepting thread, which gives each connection a thread that reads a request, records
 * it, asks the handler for a reply and sends it. Waits for input are cut into 20 ms polls, so the
 * loops notice `stopping_` soon after the destructor sets it. `mutex_` guards the recorded
 * requests, the open descriptors and the thread list while connections are served.
 */
#include "support/StubHttpServer.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brisk::test {
namespace {

int ListenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(fd, 64);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  // Port 0 let the kernel pick a free port, so the number is known only once getsockname has read
  // it back.
  port = ntohs(address.sin_port);
  return fd;
}

// Waits up to `ms` for input; false on timeout.
bool WaitReadable(int fd, int ms) {
  pollfd entry{fd, POLLIN, 0};
  // A hang-up also makes poll return above zero, so the caller goes on to recv and learns there
  // that the peer has closed.
  return ::poll(&entry, 1, ms) > 0;
}

std::string Lower(std::string text) {
  // Taken as unsigned char because tolower is undefined for negative values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

StubHttpServer::StubHttpServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = ListenOnLoopback(port_);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

StubHttpServer::~StubHttpServer() {
  stopping_ = true;
  // Joined first: once the acceptor has ended, no connection or thread can be added behind the
  // steps below.
  acceptor_.join();
  {
    std::lock_guard lock(mutex_);
    // Shutting down wakes a thread blocked in send or recv; the descriptor itself is closed by the
    // thread that serves it.
    for (int connection : connections_) ::shutdown(connection, SHUT_RDWR);
  }
  // Joined without the lock, since each Serve takes `mutex_` on its way out and would otherwise
  // deadlock with this thread.
  for (std::thread& thread : threads_) thread.join();
  ::close(listener_);
}

std::string StubHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<StubRequest> StubHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void StubHttpServer::AcceptLoop() {
  while (!stopping_) {
    if (!WaitReadable(listener_, 20)) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.push_back(connection);
    threads_.emplace_back([this, connection] { Serve(connection); });
  }
}

void StubHttpServer::Serve(int connection) {
  std::string data;
  std::size_t headerEnd = std::string::npos;
  std::size_t contentLength = 0;
  char buffer[4096];
  // Read the head, then the body its Content-Length announces.
  while (!stopping_) {
    if (!WaitReadable(connection, 20)) continue;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
    if (headerEnd == std::string::npos) {
      headerEnd = data.find("\r\n\r\n");
      if (headerEnd == std::string::npos) continue;
      const std::string head = Lower(data.substr(0, headerEnd));
      if (const auto at = head.find("\r\ncontent-length:"); at != std::string::npos) {
        // 17 is the length of the searched text, its leading line break included; stoul skips the
        // space before the number.
        contentLength = std::stoul(head.substr(at + 17));
      }
    }
    // The 4 is the blank line's "\r\n\r\n". With no Content-Length the length stays 0 and the
    // request ends with its head.
    if (data.size() >= headerEnd + 4 + contentLength) break;
  }
  if (headerEnd == std::string::npos) {
    std::lock_guard lock(mutex_);
    connections_.erase(std::remove(connections_.begin(), connections_.end(), connection), connections_.end());
    ::close(connection);
    return;
  }

  StubRequest request;
  const std::string head = data.substr(0, headerEnd);
  std::size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const std::size_t space1 = requestLine.find(' ');
  const std::size_t space2 = requestLine.find(' ', space1 + 1);
  request.method = requestLine.substr(0, space1);
  // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, which leaves the 6 characters "/a?b=1".
  request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
  while (lineEnd != std::string::npos && lineEnd < head.size()) {
    const std::size_t next = head.find("\r\n", lineEnd + 2);
    // `lineEnd` points at the line break before the header, hence the 2 skipped; the last header
    // has no break after it and runs to the end of the head.
    const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
    if (const auto colon = line.find(':'); colon != std::string::npos) {
      const std::size_t valueStart = line.find_first_not_of(' ', colon + 1);
      request.headers[Lower(line.substr(0, colon))] = valueStart == std::string::npos ? "" : line.substr(valueStart);
    }
    lineEnd = next;
  }
  request.body = data.substr(headerEnd + 4, contentLength);
  {
    std::lock_guard lock(mutex_);
    // Recorded before the handler runs, so a client that has its answer can count on finding the
    // request in Requests().
    requests_.push_back(request);
  }

  // Called outside the lock, so a handler may call Requests(); handlers of different connections
  // can run at the same time.
  const StubReply reply = handler_(request);
  if (reply.neverAnswer) {
    // Ends when the server stops, or when the client closes or sends more.
    while (!stopping_ && !WaitReadable(connection, 20)) {
    }
  } else {
    std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) +
                           "\r\nContent-Type: " + reply.contentType +
                           "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                           "\r\nConnection: close\r\n\r\n" + reply.body;
    std::size_t sent = 0;
    while (sent < response.size()) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
      // SIGPIPE that would end the test process.
      const ssize_t n = ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
  }
  {
    // Forgotten before it closes, so that teardown never shuts down a reused descriptor.
    std::lock_guard lock(mutex_);
    connections_.erase(std::remove(connections_.begin(), connections_.end(), connection), connections_.end());
  }
  ::close(connection);
}

int UnusedLoopbackPort() {
  int port = 0;
  const int fd = ListenOnLoopback(port);
  ::close(fd);
  return port;
}

}  // namespace brisk::test
