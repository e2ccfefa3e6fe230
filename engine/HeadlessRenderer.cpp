#include "engine/HeadlessRenderer.h"

#include "engine/TextInput.h"

namespace brisk::engine {

Vec2 HeadlessRenderer::MeasureText(std::string_view text, float fontSize, bool bold) {
  // About the advance of DejaVu Sans, so that layout without a window is close to the real one.
  const float perCharacter = fontSize * (bold ? 0.62f : 0.56f);
  return {perCharacter * static_cast<float>(Utf8Length(text)), fontSize * 1.17f};
}

bool HeadlessRenderer::EndFrame(const std::string& screenshotPath, std::string& error) {
  if (screenshotPath.empty()) return true;
  error = "no renderer in headless mode";
  return false;
}

}  // namespace brisk::engine
