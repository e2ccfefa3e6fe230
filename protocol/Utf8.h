#pragma once
// Reading UTF-8 text one code point at a time, strictly: what both programs need to judge text
// that arrives from the other side.

#include <cstddef>
#include <optional>
#include <string_view>

namespace brisk::protocol {

// The code point that starts at `at` in `text`, moving `at` past it; nullopt, with `at` left
// alone, where the bytes are not well-formed UTF-8 (a stray continuation byte, a cut sequence, an
// overlong form, a surrogate or a value past U+10FFFF). `at` must be before the end.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at);

}  // namespace brisk::protocol
