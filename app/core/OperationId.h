#pragma once
// The request id of the operation a screen has under way (a claim, a purchase, a drop, an entry,
// a vote): made when the operation starts, sent again with every press and every send of it, and
// let go once the server gave it a definite answer, so that a repeat after a lost answer acts once.

#include <string>

namespace brisk::app {

// 16 random bytes as URL-safe base64 without padding (protocol/RequestId.h).
std::string NewRequestId();

class OperationId {
 public:
  // The id of the operation under way; the first call after Settle() starts a new one.
  const std::string& Current();
  // The server answered the operation (done or refused): the next press is a new operation.
  void Settle() { id_.clear(); }
  // True while an operation waits for its definite answer.
  bool Pending() const { return !id_.empty(); }

 private:
  std::string id_;
};

}  // namespace brisk::app
