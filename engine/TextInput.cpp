/*
 * Holds a one-line UTF-8 text, edits it and draws it with its background, outline and caret. Edits
 * that alter the text end in Changed, which raises the version and may run the change handler.
 * Draw uses that version to decide whether the fitted font size still holds. Lengths and cuts go
 * by code points, so a character's bytes stay together. Focus is not stored here but asked of the
 * application's Input.
 */
#include "engine/TextInput.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/TextBlock.h"

namespace brisk::engine {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte length of the first `count` code points of `text`.
std::size_t BytesOfFirst(std::string_view text, std::size_t count) {
  // Steps over a lead byte and then its continuation bytes, so a cut never splits a character: two
  // code points of "aéb" are 3 bytes.
  std::size_t i = 0;
  while (i < text.size() && count > 0) {
    ++i;
    while (i < text.size() && IsContinuationByte(text[i])) ++i;
    --count;
  }
  return i;
}

}  // namespace

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    if (!IsContinuationByte(c)) ++count;
  }
  return count;
}

TextInput::TextInput(std::string placeholderText)
    : placeholder(std::move(placeholderText)), cacheId_(NextTextCacheId()) {}

void TextInput::SetText(std::string text, bool notify) {
  if (maxLength > 0 && Utf8Length(text) > maxLength) text.resize(BytesOfFirst(text, maxLength));
  // Compared after the cut, so text that only differs beyond maxLength neither raises the version
  // nor notifies.
  if (text == text_) return;
  text_ = std::move(text);
  Changed(notify);
}

std::string TextInput::DisplayText() const {
  if (!password) return text_;
  std::string masked;
  const std::size_t count = Utf8Length(text_);
  masked.reserve(count * maskCharacter.size());
  for (std::size_t i = 0; i < count; ++i) masked += maskCharacter;
  return masked;
}

bool TextInput::IsFocused() const { return App().GetInput().Focused() == this; }

void TextInput::TypeText(std::string_view utf8) {
  std::string typed;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) continue;  // control characters are keys, not text
    typed += c;
  }
  if (maxLength > 0) {
    const std::size_t have = Utf8Length(text_);
    // Returning here also keeps the unsigned subtraction below from wrapping when the text is
    // already longer than maxLength.
    if (have >= maxLength) return;
    typed.resize(BytesOfFirst(typed, maxLength - have));
  }
  if (typed.empty()) return;
  text_ += typed;
  Changed(true);
}

void TextInput::Backspace() {
  if (text_.empty()) return;
  // Walks back from the last byte to its lead byte: "aé" has 3 bytes, end goes from 2 to 1, and
  // "a" remains.
  std::size_t end = text_.size() - 1;
  while (end > 0 && IsContinuationByte(text_[end])) --end;
  text_.resize(end);
  Changed(true);
}

void TextInput::EndEdit() {
  // The check keeps a field that is being disabled from taking the focus away from another one.
  if (IsFocused()) App().GetInput().Focus(nullptr);
}

void TextInput::Changed(bool notify) {
  // Draw keys its fitted size on this, so any new code that alters text_ must come through here.
  ++version_;
  if (notify && onValueChanged) {
    // Runs a copy, so a handler may replace or clear onValueChanged without destroying the
    // function being executed.
    const auto handler = onValueChanged;
    handler(text_);
  }
}

void TextInput::NotifyEndEdit() {
  if (onEndEdit) {
    const auto handler = onEndEdit;
    handler(text_);
  }
}

void TextInput::OnPointerDown(Vec2) {}

void TextInput::OnDisable() { EndEdit(); }

void TextInput::Draw(const DrawContext& context) {
  Renderer& renderer = context.renderer;
  const float scale = context.transform.scale.y;
  const bool focused = IsFocused();
  const float radius = cornerRadius * scale;
  if (focused && focusedOutlineColour.a > 0) {
    const float width = 4.0f * scale;
    renderer.StrokeRect(context.rect, focusedOutlineColour.Faded(context.alpha), width, radius);
    // The fill is inset by the outline's width on each side, with a smaller corner radius to
    // match, so it leaves the outline visible.
    if (backgroundColour.a > 0) {
      renderer.FillRect({context.rect.x + width, context.rect.y + width, context.rect.w - 2 * width,
                         context.rect.h - 2 * width},
                        backgroundColour.Faded(context.alpha), std::max(0.0f, radius - width));
    }
  } else if (backgroundColour.a > 0) {
    renderer.FillRect(context.rect, backgroundColour.Faded(context.alpha), radius);
  }

  const float inset = padding * scale;
  const RectF area{context.rect.x + inset, context.rect.y, std::max(0.0f, context.rect.w - 2 * inset), context.rect.h};
  const bool showPlaceholder = text_.empty();
  const std::string shown = showPlaceholder ? placeholder : DisplayText();
  TextDraw draw;
  draw.cacheId = cacheId_;
  // The placeholder is a public field and may change at any time, so it is part of the version.
  draw.version = showPlaceholder ? (std::hash<std::string>{}(placeholder) | 1u) : version_ * 2;
  draw.text = shown;
  // A larger text setting grows the text as far as the field leaves room for one line; while typing,
  // as far as its height does, since a long text then scrolls to keep its end in view.
  const float built = fontSize * scale;
  // With built 48, a text scale of 1.5 and a height of 100, this is min(72, 60) = 60; at a height
  // of 70 the cap of 42 gives way to 48.
  const float tallest = std::max(built, std::min(built * context.textScale, area.h * 0.6f));
  if (focused && !showPlaceholder) {
    draw.fontSize = tallest;
  } else {
    const Vec2 box{area.w, area.h};
    if (fitted_.version != draw.version || fitted_.area != box || fitted_.largest != tallest) {
      fitted_ = {draw.version, box, tallest, FittedFontSize(renderer, shown, built, tallest / built, false, false, box)};
    }
    draw.fontSize = fitted_.size;
  }
  draw.colour = (showPlaceholder ? placeholderColour : textColour).Faded(context.alpha);
  draw.rect = area;
  draw.verticalAlign = VerticalAlign::kMiddle;
  draw.wrap = false;

  float textWidth = 0.0f;
  // Stays 0 for a placeholder, which puts the caret at the left edge.
  if (focused && !showPlaceholder) textWidth = renderer.MeasureText(shown, draw.fontSize, false).x;
  // Keep the end of a long text (where typing happens) in view.
  if (textWidth > area.w) draw.align = TextAlign::kRight;

  // Clips to the whole field rather than the padded area, since the caret can stand just past the
  // area's right edge.
  renderer.PushClip(context.rect);
  if (!shown.empty()) renderer.DrawText(draw);
  if (focused) {
    // Unscaled time keeps the caret blinking while the time scale is 0; it shows for the first 0.6
    // of each second.
    const double blink = std::fmod(App().GetTime().UnscaledTimeSinceStart(), 1.0);
    if (blink < 0.6) {
      const float caretX = area.x + std::min(textWidth, area.w) + 2.0f * scale;
      const float caretH = draw.fontSize * 1.1f;
      renderer.FillRect({caretX, area.y + (area.h - caretH) * 0.5f, 4.0f * scale, caretH},
                        textColour.Faded(context.alpha));
    }
  }
  renderer.PopClip();
}

}  // namespace brisk::engine
