/*
 * The once_flag makes concurrent callers wait for the first; if `format` throws, a later call
 * retries.
 */
#include "server/domain/PushNotification.h"

namespace brisk::server {

std::shared_ptr<const std::string> PushNotification::Text(Format format) const {
  std::call_once(formatted_, [&] { text_ = std::make_shared<const std::string>(format(message)); });
  return text_;
}

}  // namespace brisk::server
