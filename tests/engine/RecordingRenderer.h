#pragma once
// A renderer for tests: behaves as a window would for the engine, records every text drawn and
// counts the fills and pictures of the last frame.

#include <string>
#include <vector>

#include "engine/HeadlessRenderer.h"

namespace brisk::engine::testing {

class RecordingRenderer final : public Renderer {
 public:
  explicit RecordingRenderer(std::vector<std::string>& texts) : texts_(texts) {}

  int fills = 0;
  int images = 0;
  platform::ImagePtr lastImage;
  Colour lastTint;

  bool IsHeadless() const override { return false; }
  void BeginFrame(Colour) override {
    texts_.clear();
    fills = images = 0;
  }
  void FillRect(const RectF&, Colour, float, float) override { ++fills; }
  void StrokeRect(const RectF&, Colour, float, float, float) override {}
  void DrawImage(const platform::ImagePtr& image, const RectF&, Colour tint, float) override {
    ++images;
    lastImage = image;
    lastTint = tint;
  }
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
