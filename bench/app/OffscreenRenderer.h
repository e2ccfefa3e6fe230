#pragma once
// The renderer of a frame benchmark: none (headless), or SDL's offscreen driver with the software
// renderer, as a machine without a display draws.

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Renderer.h"
#include "engine/SdlRenderer.h"

namespace brisk::bench {

// Null when `offscreen` is false, or when SDL cannot make the renderer.
inline std::unique_ptr<engine::Renderer> BenchRenderer(bool offscreen) {
  if (!offscreen) return nullptr;
  setenv("SDL_RENDER_DRIVER", "software", 0);
  engine::SdlRendererOptions options;
  options.videoDriver = "offscreen";
  options.vsync = false;
  std::string error;
  return engine::CreateSdlRenderer(options, error);
}

}  // namespace brisk::bench
