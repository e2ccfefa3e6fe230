#pragma once
// One notification as the hub hands it out, to every channel it goes to and to the phones that
// come back for it: the outbox's record, and its wire text, made by the first channel that needs
// it and shared by all the others, so that a notification to thousands of channels is formatted
// once and held once.

#include <memory>
#include <mutex>
#include <string>

#include "server/store/Records.h"

namespace brisk::server {

class PushNotification {
 public:
  // Makes a notification's wire text.
  using Format = std::string (*)(const PushMessage&);

  explicit PushNotification(PushMessage record) : message(std::move(record)) {}

  // What `format` makes of the message, made on the first call and shared from then on; every
  // caller passes the same format. Safe to call from several threads.
  std::shared_ptr<const std::string> Text(Format format) const;

  const PushMessage message;

 private:
  mutable std::once_flag formatted_;
  mutable std::shared_ptr<const std::string> text_;
};

using SharedPushMessage = std::shared_ptr<const PushNotification>;

}  // namespace brisk::server
