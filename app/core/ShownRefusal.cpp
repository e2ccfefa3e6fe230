/*
 * Shows a reply only if the log sanitiser leaves it unchanged; the length test spares it oversized
 * text.
 */
#include "app/core/ShownRefusal.h"

#include "platform/Log.h"

namespace brisk::app {

std::string ShownRefusal(std::string_view reply, std::string_view fallback) {
  const bool plain = reply.size() <= kMaxShownRefusalBytes && platform::LogSafeLine(reply) == reply;
  return std::string(reply.starts_with("Error: ") && plain ? reply : fallback);
}

}  // namespace brisk::app
