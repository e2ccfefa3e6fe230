#pragma once
// The size a block of text takes when it is broken into lines as the renderers break it: at the
// explicit line breaks, between words where a line would pass the wrap width, and inside a word
// wider than the line.

#include <string_view>

#include "engine/Geometry.h"

namespace brisk::engine {

class Renderer;

struct TextBlockSize {
  Vec2 size;       // canvas units: the widest line, and every line's height added up
  int lines = 0;   // 0 for an empty text
};

// Measures `text` at `fontSize` canvas units with `renderer`'s font metrics. `wrapWidth` 0 keeps
// each paragraph on one line.
TextBlockSize MeasureTextBlock(Renderer& renderer, std::string_view text, float fontSize, bool bold, float wrapWidth);

// Whether `block` lies inside `box` (canvas units), give or take a pixel's rounding.
bool FitsBox(const TextBlockSize& block, Vec2 box);

// The largest font size from `base` up to `base * textScale` at which `text` fits `box`; `base`
// itself when even that does not fit, so a larger text setting never makes text smaller.
float FittedFontSize(Renderer& renderer, std::string_view text, float base, float textScale, bool bold, bool wrap,
                     Vec2 box);

}  // namespace brisk::engine
