#pragma once
// A one-line text field: a press focuses it, then typing and backspace edit its text; Enter or a
// press elsewhere ends the edit. Password fields show a mask character per character typed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Renderer.h"
#include "engine/Selectable.h"

namespace brisk::engine {

class TextInput : public Selectable {
 public:
  explicit TextInput(std::string placeholderText = {});

  // The text typed (never masked).
  const std::string& Text() const { return text_; }
  // Replaces the text (cut to maxLength); onValueChanged runs when it changes and `notify` is true.
  void SetText(std::string text, bool notify = false);
  // What is drawn: the text, or one mask character per character when `password` is set.
  std::string DisplayText() const;
  // True while this input holds the keyboard focus.
  bool IsFocused() const;

  std::string placeholder;       // shown, dimmed, while the text is empty
  bool password = false;
  std::string maskCharacter = "\xE2\x80\xA2";  // U+2022 BULLET; "*" works as well
  std::size_t maxLength = 0;     // characters (code points); 0 is no limit

  // Runs after every change by typing, with the new text.
  std::function<void(const std::string& text)> onValueChanged;
  // Runs when an edit ends (Enter, or the focus moving away), with the final text.
  std::function<void(const std::string& text)> onEndEdit;

  float fontSize = 48.0f;
  Colour textColour{30, 30, 36, 255};
  Colour placeholderColour{30, 30, 36, 110};
  Colour backgroundColour{245, 245, 248, 255};
  Colour focusedOutlineColour{120, 120, 130, 255};
  float cornerRadius = 20.0f;
  float padding = 30.0f;  // canvas units between the edge and the text

  // Editing, as the keyboard does it; called by Input for the focused input.
  void TypeText(std::string_view utf8);
  void Backspace();
  void EndEdit();

  void OnPointerDown(Vec2 position) override;
  void Draw(const DrawContext& context) override;

 protected:
  void OnDisable() override;

 private:
  friend class Input;
  void Changed(bool notify);
  void NotifyEndEdit();

  std::string text_;
  std::uint64_t cacheId_;
  std::uint64_t version_ = 0;
  // The size the shown text was last fitted at, and what it was fitted for: measuring is dear.
  struct FittedSize {
    std::uint64_t version = ~std::uint64_t{0};
    Vec2 area;
    float largest = 0.0f;
    float size = 0.0f;
  };
  FittedSize fitted_;
};

// The number of UTF-8 code points in `text`.
std::size_t Utf8Length(std::string_view text);

}  // namespace brisk::engine
