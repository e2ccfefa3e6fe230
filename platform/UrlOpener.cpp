/*
 * Hands a URL to SDL, returning its error text on failure, or just logs it and reports success.
 */
#include "platform/UrlOpener.h"

#include <SDL.h>

#include "platform/Log.h"

namespace brisk::platform {

UrlOpenResult SystemUrlOpener::Open(std::string_view url) {
  // SDL needs a terminated string, which a string_view does not promise.
  const std::string text(url);
  if (SDL_OpenURL(text.c_str()) != 0) return {false, "Cannot open " + text + ": " + SDL_GetError()};
  return {true, {}};
}

UrlOpenResult SimulatedUrlOpener::Open(std::string_view url) {
  log_.Log("Opened URL " + std::string(url));
  return {true, {}};
}

}  // namespace brisk::platform
