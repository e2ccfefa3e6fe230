#pragma once
// A renderer for tests: behaves as a window would for the engine, and records every text drawn.

#include <string>
#include <vector>

#include "engine/HeadlessRenderer.h"

namespace brisk::engine::testing {

class RecordingRenderer final : public Renderer {
 public:
  explicit RecordingRenderer(std::vector<std::string>& texts) : texts_(texts) {}
  bool IsHeadless() const override { return false; }
  void BeginFrame(Colour) override { texts_.clear(); }
  void FillRect(const RectF&, Colour, float, float) override {}
  void StrokeRect(const RectF&, Colour, float, float, float) override {}
  void DrawImage(const platform::ImagePtr&, const RectF&, Colour, float) override {}
  void DrawText(const TextDraw& text) override { texts_.emplace_back(text.text); }
  Vec2 MeasureText(std::string_view text, float size, bool bold) override { return measure_.MeasureText(text, size, bold); }
  void PushClip(const RectF&) override {}
  void PopClip() override {}
  bool EndFrame(const std::string&, std::string&) override { return true; }
  bool PollEvents(Input&) override { return true; }
  void SetTextEntry(bool) override {}

 private:
  std::vector<std::string>& texts_;
  HeadlessRenderer measure_;
};

}  // namespace brisk::engine::testing
