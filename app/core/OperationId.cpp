/*
 * Makes random request ids and keeps one per operation, created on first use and reused until it
 * is cleared.
 */
#include "app/core/OperationId.h"

#include <sodium.h>

#include <array>
#include <cassert>

#include "protocol/RequestId.h"

namespace brisk::app {

std::string NewRequestId() {
  [[maybe_unused]] static const bool ready = sodium_init() >= 0;
  assert(ready);
  std::array<unsigned char, protocol::kRequestIdBytes> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // One char longer than the id, because libsodium also writes a terminating zero, which the
  // returned string leaves out.
  std::array<char, protocol::kRequestIdLength + 1> text{};
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  return std::string(text.data(), protocol::kRequestIdLength);
}

const std::string& OperationId::Current() {
  if (id_.empty()) id_ = NewRequestId();
  return id_;
}

}  // namespace brisk::app
