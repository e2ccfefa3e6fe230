#include "engine/SdlRenderer.h"

namespace brisk::engine {

std::unique_ptr<Renderer> CreateSdlRenderer(const SdlRendererOptions&, std::string& error) {
  error = "not yet available";
  return nullptr;
}

}  // namespace brisk::engine
