#pragma once
// Reads the requests of one connection, one after another, within the limits of HttpLimits.h:
// received bytes go into a buffer that never grows past what the current part of the request
// may hold, and the parser takes them from there. The connection and the fuzzing harness share
// it, so both parse exactly alike.
//
//   reader.StartRequest();
//   for (;;) {
//     auto room = reader.Room();          // empty: the pending part is over its limit
//     ... read up to room.size() bytes into room.data() ...
//     reader.Commit(bytes);
//     switch (reader.Parse()) { ... }     // or EndOfStream() when the peer closed
//   }

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <cstdint>
#include <functional>
#include <optional>

#include "server/http/HttpLimits.h"
#include "server/http/RequestHandler.h"

namespace brisk::server {

class RequestReader {
 public:
  enum class Progress {
    NeedMore,     // read more bytes into Room()
    HeaderDone,   // the header is complete (once per request); Parse() again for the body
    RequestDone,  // Request() is whole
    Failed,       // the request cannot be read: answer Refusal(), if any, and end the connection
  };

  // A body of more than `maxBodyBytes` is answered 413.
  explicit RequestReader(std::size_t maxBodyBytes = kMaxBodyBytes);
  RequestReader(const RequestReader&) = delete;
  RequestReader& operator=(const RequestReader&) = delete;

  // Begins the next request. Bytes already received after the previous one are parsed first.
  void StartRequest();
  // Where the next bytes may be read to; valid until Commit. Empty when what is pending of the
  // current part (header, chunk line, trailer) already fills its limit: Parse() then fails.
  boost::asio::mutable_buffer Room();
  // Takes `bytes` just read into Room().
  void Commit(std::size_t bytes);
  // Parses what has been received.
  Progress Parse();
  // The peer closed its side: completes or fails the current request.
  Progress EndOfStream();

  // The header after HeaderDone, the whole request after RequestDone.
  const HttpRequest& Request() const { return parser_->get(); }
  // After Failed: the answer owed to the peer, or nullopt when the peer only went away mid-request.
  std::optional<HttpReply> Refusal() const;
  // Frees the receive buffer of a connection that reads no further request (an open event
  // stream), so that an idle stream holds only its request.
  void ReleaseBuffer();

 private:
  using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
  Progress Fail(boost::beast::error_code error);

  using ChunkHeaderCallback =
      std::function<void(std::uint64_t size, boost::beast::string_view extensions, boost::beast::error_code& error)>;

  std::size_t maxBodyBytes_;
  boost::beast::flat_buffer buffer_;
  std::size_t extensionBytes_ = 0;  // of the current request's chunks so far
  ChunkHeaderCallback onChunkHeader_;  // the parser holds it by reference
  std::optional<Parser> parser_;
  bool headerReported_ = false;
  std::size_t headerFieldBytes_ = 0;
  bool roomExhausted_ = false;
  boost::beast::error_code error_;
  std::optional<HttpReply> framingRefusal_;  // a header this server does not take
};

}  // namespace brisk::server
