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

  // The size the text is drawn at in a `box` of canvas units, with the object's `scale` and the
  // player's `textScale`: as large as the setting asks where it fits, never below the built size.
  float ShownFontSize(Renderer& renderer, Vec2 box, float scale, float textScale) const;

  void Draw(const DrawContext& context) override;

 private:
  struct FittedSize {
    std::uint64_t version = ~std::uint64_t{0};
    Vec2 box;
    float scale = 0.0f;
    float textScale = 0.0f;
    float size = 0.0f;
  };

  std::string text_;
  float fontSize_;
  bool bold_ = false;
  std::uint64_t cacheId_;
  std::uint64_t version_ = 0;
  mutable FittedSize fitted_;  // measuring is dear, so the last answer is kept
};

// A fresh identity for text drawn through the renderer's cache.
std::uint64_t NextTextCacheId();

}  // namespace brisk::engine
