#pragma once
// A block of text in its rectangle: size, weight, colour, alignment and line wrapping.

#include <cstdint>
#include <string>

#include "engine/Geometry.h"
#include "engine/Graphic.h"
#include "engine/Renderer.h"

namespace brisk::engine {

class Label : public Graphic {
 public:
  explicit Label(std::string text = {}, float fontSize = 48.0f, Colour colour = colours::kWhite);

  const std::string& Text() const { return text_; }
  // Changes the text; an unchanged text costs nothing to draw again.
  void SetText(std::string text);
  // Canvas units (before the object's scale).
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size);
  bool Bold() const { return bold_; }
  void SetBold(bool bold);

  Colour colour;
  TextAlign align = TextAlign::kLeft;
  VerticalAlign verticalAlign = VerticalAlign::kMiddle;
  bool wrap = true;

  // Identifies this label's rendered text in the renderer's cache; changes with text and style.
  std::uint64_t CacheId() const { return cacheId_; }
  std::uint64_t Version() const { return version_; }

  void Draw(const DrawContext& context) override;

 private:
  std::string text_;
  float fontSize_;
  bool bold_ = false;
  std::uint64_t cacheId_;
  std::uint64_t version_ = 0;
};

// A fresh identity for text drawn through the renderer's cache.
std::uint64_t NextTextCacheId();

}  // namespace brisk::engine
