#pragma once
// The SDL2 renderer: a portrait window (or SDL's offscreen driver when SDL_VIDEODRIVER=offscreen)
// with the canvas letterboxed into it, text through SDL2_ttf and screenshots through SDL2_image.

#include <memory>
#include <string>

#include "engine/Renderer.h"

namespace brisk::engine {

struct SdlRendererOptions {
  std::string title = "Brisklane";
  int windowWidth = 450;   // window points; the canvas is scaled to fit, keeping its shape
  int windowHeight = 975;
  bool vsync = true;       // present at the display's rate (ignored by the offscreen driver)
  bool hidden = false;     // create the window hidden (tests, screenshots)
  std::string videoDriver; // e.g. "offscreen" for no display at all; empty lets SDL choose
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// Opens the window and renderer; null with `error` set when SDL, the window or a font fails.
std::unique_ptr<Renderer> CreateSdlRenderer(const SdlRendererOptions& options, std::string& error);

}  // namespace brisk::engine
