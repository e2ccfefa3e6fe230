#pragma once
// What both HTTP clients do with the body of a picture GET that was answered without an HTTP error:
// an image GET decodes it; a picture-file GET only reads its header: a PNG or JPEG within the bounds
// of protocol/PictureHeader.h.

#include <string_view>

#include "platform/HttpClient.h"

namespace brisk::platform::detail {

// The error text of a picture GET whose body is no picture.
inline constexpr char kNotAnImageText[] = "The reply is not an image";
// The start of the error text of a picture refused for its size; the size and the bound follow.
inline constexpr std::string_view kPictureRefusedText = "The picture is refused: ";

// Fills in `outcome.image` (image GET), or sets `decodeError` with kNotAnImageText when the body
// is no picture, or kPictureRefusedText and why when it is one too large. `kind` is one of the
// picture GETs.
void CheckPictureBody(HttpRequestKind kind, HttpOutcome& outcome);

}  // namespace brisk::platform::detail
