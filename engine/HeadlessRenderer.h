#pragma once
// A renderer with no window: draws nothing and never reports events. Text measures are estimates
// from the font size, enough for layout.

#include "engine/Renderer.h"

namespace brisk::engine {

class HeadlessRenderer final : public Renderer {
 public:
  bool IsHeadless() const override { return true; }
  void BeginFrame(Colour) override {}
  void FillRect(const RectF&, Colour, float, float) override {}
  void StrokeRect(const RectF&, Colour, float, float, float) override {}
  void DrawImage(const platform::ImagePtr&, const RectF&, Colour, float) override {}
  void DrawText(const TextDraw&) override {}
  Vec2 MeasureText(std::string_view text, float fontSize, bool bold) override;
  void PushClip(const RectF&) override {}
  void PopClip() override {}
  bool EndFrame(const std::string& screenshotPath, std::string& error) override;
  bool PollEvents(Input&) override { return true; }
  void SetTextEntry(bool) override {}
};

}  // namespace brisk::engine
