#include "server/http/RequestReader.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/HttpLimits.h"

namespace brisk::server {
namespace {

namespace http = boost::beast::http;

// What the buffer may hold while a header is read: a little over the header limit, so that the
// limit itself is what refuses a long header (431).
constexpr std::size_t kHeaderBufferBytes = kMaxHeaderBytes + 1024;
// While a body is read the parser takes every data byte at once; what stays unparsed is one
// chunk line, or the last chunk line with the trailer fields.
constexpr std::size_t kBodyBufferBytes = kMaxTrailerBytes;
// Bytes asked of the socket at most in one read.
constexpr std::size_t kReadBytes = 16 * 1024;

// The bytes of the header fields as they came, each with its ": " and line end.
std::size_t FieldBytes(const HttpRequest& request) {
  std::size_t bytes = 0;
  for (const auto& field : request) bytes += field.name_string().size() + field.value().size() + 4;
  return bytes;
}

std::string_view TrimWhitespace(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A request body is framed by chunked alone or by Content-Length. Codings before "chunked" are
// not implemented (501); a list that does not end in "chunked" gives no reliable end of the
// body (400): a proxy in front that reads it otherwise would see another request than this
// server, so both are refused and the connection ends.
std::optional<HttpReply> TransferEncodingRefusal(const HttpRequest& header) {
  const auto [first, last] = header.equal_range(http::field::transfer_encoding);
  if (first == last) return std::nullopt;
  std::vector<std::string_view> codings;  // their names, without parameters
  for (auto field = first; field != last; ++field) {
    std::string_view list(field->value().data(), field->value().size());
    while (!list.empty()) {
      const auto comma = list.find(',');
      const auto item = list.substr(0, comma);
      const auto name = TrimWhitespace(item.substr(0, item.find(';')));
      if (!name.empty()) codings.push_back(name);
      list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
  }
  const auto isChunked = [](std::string_view coding) {
    return boost::beast::iequals({coding.data(), coding.size()}, "chunked");
  };
  const auto chunkedCount = std::count_if(codings.begin(), codings.end(), isChunked);
  if (codings.size() == 1 && chunkedCount == 1) return std::nullopt;
  HttpReply reply = !codings.empty() && isChunked(codings.back()) && chunkedCount == 1
                        ? TextReply(501, "Transfer codings other than chunked are not supported")
                        : TextReply(400, "Bad request: the body must be chunked or have a Content-Length");
  reply.close = true;
  return reply;
}

}  // namespace

RequestReader::RequestReader(std::size_t maxBodyBytes)
    : maxBodyBytes_(maxBodyBytes),
      onChunkHeader_([this](std::uint64_t, boost::beast::string_view extensions, boost::beast::error_code& error) {
        // Extensions carry nothing this server reads; they are only allowed to be short.
        extensionBytes_ += extensions.size();
        if (extensionBytes_ > kMaxChunkExtensionBytes) error = http::error::bad_chunk_extension;
      }) {
  StartRequest();
}

void RequestReader::StartRequest() {
  parser_.emplace();
  parser_->header_limit(static_cast<std::uint32_t>(kMaxHeaderBytes));
  parser_->body_limit(maxBodyBytes_);
  parser_->eager(false);  // stop after the header, so the caller sees it before the body
  parser_->on_chunk_header(onChunkHeader_);
  extensionBytes_ = 0;
  headerReported_ = false;
  roomExhausted_ = false;
  error_ = {};
  framingRefusal_.reset();
}

boost::asio::mutable_buffer RequestReader::Room() {
  const std::size_t limit = parser_->is_header_done() ? kBodyBufferBytes : kHeaderBufferBytes;
  const std::size_t room = buffer_.size() >= limit ? 0 : std::min(kReadBytes, limit - buffer_.size());
  roomExhausted_ = room == 0;
  if (room == 0) return {};
  return buffer_.prepare(room);
}

void RequestReader::Commit(std::size_t bytes) { buffer_.commit(bytes); }

void RequestReader::ReleaseBuffer() {
  buffer_.clear();
  buffer_.shrink_to_fit();
}

RequestReader::Progress RequestReader::Fail(boost::beast::error_code error) {
  error_ = error;
  return Progress::Failed;
}

RequestReader::Progress RequestReader::Parse() {
  if (roomExhausted_) return Fail(http::error::buffer_overflow);
  for (;;) {
    if (parser_->is_header_done() && !headerReported_) {
      headerReported_ = true;
      headerFieldBytes_ = FieldBytes(parser_->get());
      framingRefusal_ = TransferEncodingRefusal(parser_->get());
      if (framingRefusal_) return Fail(http::error::bad_transfer_encoding);
      parser_->eager(true);
      return Progress::HeaderDone;
    }
    if (parser_->is_done()) {
      // Trailer fields join the header's; a trailer that came in one read is counted here.
      if (FieldBytes(parser_->get()) - headerFieldBytes_ > kMaxTrailerBytes) {
        return Fail(http::error::buffer_overflow);
      }
      return Progress::RequestDone;
    }
    if (buffer_.size() == 0) return Progress::NeedMore;
    boost::beast::error_code error;
    const std::size_t used = parser_->put(buffer_.data(), error);
    buffer_.consume(used);
    if (error == http::error::need_more) return Progress::NeedMore;
    if (error) return Fail(error);
  }
}

RequestReader::Progress RequestReader::EndOfStream() {
  if (!parser_->got_some()) return Fail(http::error::end_of_stream);
  boost::beast::error_code error;
  parser_->put_eof(error);
  if (error) return Fail(error);
  return Parse();
}

std::optional<HttpReply> RequestReader::Refusal() const {
  const auto kib = [](std::size_t bytes) { return " (at most " + std::to_string(bytes / 1024) + " KiB)"; };
  if (framingRefusal_) return framingRefusal_;
  HttpReply reply;
  if (error_ == http::error::end_of_stream || error_ == http::error::partial_message) return std::nullopt;
  if (error_ == http::error::body_limit) {
    reply = TextReply(413, "Request body too large" + kib(maxBodyBytes_));
  } else if (error_ == http::error::header_limit ||
             (error_ == http::error::buffer_overflow && !parser_->is_header_done())) {
    reply = TextReply(431, "Request header too large" + kib(kMaxHeaderBytes));
  } else if (error_ == http::error::buffer_overflow) {
    reply = TextReply(400, "Bad request: a chunk line or the trailer is too long" + kib(kMaxTrailerBytes));
  } else if (error_ == http::error::bad_chunk_extension) {
    reply = TextReply(400, "Bad request: chunk extensions too long (at most " +
                               std::to_string(kMaxChunkExtensionBytes) + " bytes in all)");
  } else {
    reply = TextReply(400, "Bad request");
  }
  reply.close = true;
  return reply;
}

}  // namespace brisk::server
