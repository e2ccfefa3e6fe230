#include "engine/TextBlock.h"

#include <algorithm>
#include <string>

#include "engine/Renderer.h"

namespace brisk::engine {

namespace {

// The bytes of `word`'s longest start (whole characters, at least one) within `width`.
std::size_t CharactersThatFit(Renderer& renderer, std::string_view word, float fontSize, bool bold, float width) {
  std::size_t fits = 0;
  for (std::size_t end = 1; end <= word.size(); ++end) {
    if (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) continue;  // inside a character
    if (fits > 0 && renderer.MeasureText(word.substr(0, end), fontSize, bold).x > width) break;
    fits = end;
  }
  return fits;
}

// Greedy breaking at spaces, as SDL_ttf's wrapped rendering does.
void MeasureParagraph(Renderer& renderer, std::string_view paragraph, float fontSize, bool bold, float wrapWidth,
                      TextBlockSize& block) {
  const float lineHeight = renderer.MeasureText("Ag", fontSize, bold).y;
  auto addLine = [&](std::string_view line) {
    float width = line.empty() ? 0.0f : renderer.MeasureText(line, fontSize, bold).x;
    // A word wider than the line is cut between its characters, as SDL_ttf cuts it.
    while (wrapWidth > 0.0f && width > wrapWidth && line.find(' ') == std::string_view::npos) {
      const std::size_t cut = CharactersThatFit(renderer, line, fontSize, bold, wrapWidth);
      block.size.x = std::max(block.size.x, renderer.MeasureText(line.substr(0, cut), fontSize, bold).x);
      block.size.y += lineHeight;
      ++block.lines;
      line.remove_prefix(cut);
      width = renderer.MeasureText(line, fontSize, bold).x;
    }
    block.size.x = std::max(block.size.x, width);
    block.size.y += lineHeight;
    ++block.lines;
  };
  if (wrapWidth <= 0.0f) {
    addLine(paragraph);
    return;
  }
  std::size_t lineStart = 0;
  std::size_t lastBreak = std::string_view::npos;
  std::size_t position = 0;
  while (position <= paragraph.size()) {
    const std::size_t space = std::min(paragraph.find(' ', position), paragraph.size());
    const std::string_view candidate = paragraph.substr(lineStart, space - lineStart);
    if (lastBreak != std::string_view::npos && renderer.MeasureText(candidate, fontSize, bold).x > wrapWidth) {
      addLine(paragraph.substr(lineStart, lastBreak - lineStart));
      lineStart = lastBreak + 1;
      lastBreak = std::string_view::npos;
      continue;  // the same word again, now first on its line
    }
    if (space == paragraph.size()) {
      addLine(candidate);
      return;
    }
    lastBreak = space;
    position = space + 1;
  }
}

}  // namespace

bool FitsBox(const TextBlockSize& block, Vec2 box) {
  // A rounding's worth of slack: the renderers place text on whole pixels.
  constexpr float kSlack = 1.0f;
  return block.size.x <= box.x + kSlack && block.size.y <= box.y + kSlack;
}

TextBlockSize MeasureTextBlock(Renderer& renderer, std::string_view text, float fontSize, bool bold, float wrapWidth) {
  TextBlockSize block;
  if (text.empty()) return block;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    MeasureParagraph(renderer, text.substr(start, end - start), fontSize, bold, wrapWidth, block);
    if (end == text.size()) break;
    start = end + 1;
  }
  return block;
}

float FittedFontSize(Renderer& renderer, std::string_view text, float base, float textScale, bool bold, bool wrap,
                     Vec2 box) {
  const float largest = base * textScale;
  if (textScale <= 1.0f || text.empty()) return largest;
  // One line grows in proportion to its size, so one measure settles most labels; a little is
  // kept back for the renderer's rounding to whole pixels at the larger size.
  const Vec2 line = renderer.MeasureText(text, base, bold);
  auto lineFits = [&](float size) {
    const Vec2 measured = renderer.MeasureText(text, size, bold);
    return FitsBox({measured, 1}, box);
  };
  if (text.find('\n') == std::string_view::npos) {
    const float room = std::min(box.x / std::max(line.x, 1.0f), box.y / std::max(line.y, 1.0f));
    if (room >= textScale && lineFits(largest)) return largest;
    if (!wrap) {
      // The renderer rounds sizes to whole pixels, so the proportional size is checked, and
      // brought down towards the built size until it fits.
      float size = std::clamp(base * room, base, largest);
      for (int i = 0; i < 4 && size > base && !lineFits(size); ++i) size = base + (size - base) * 0.5f;
      return size > base && !lineFits(size) ? base : size;
    }
  }
  if (box.y < line.y) return base;  // not one more line has room
  auto fits = [&](float size) { return FitsBox(MeasureTextBlock(renderer, text, size, bold, wrap ? box.x : 0.0f), box); };
  if (fits(largest)) return largest;
  if (!fits(base)) return base;
  // Six halvings of the range land within about 1% of the largest size that fits.
  float low = base;
  float high = largest;
  for (int i = 0; i < 6; ++i) {
    const float middle = (low + high) * 0.5f;
    (fits(middle) ? low : high) = middle;
  }
  return low;
}

}  // namespace brisk::engine
