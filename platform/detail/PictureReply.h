#pragma once
// What both HTTP clients do with the body of a picture GET that was answered without an HTTP error:
// an image GET decodes it; a picture-file GET only checks that it starts as a picture does.

#include "platform/HttpClient.h"

namespace brisk::platform::detail {

// The error text of a picture GET whose body is no picture.
inline constexpr char kNotAnImageText[] = "The reply is not an image";

// Fills in `outcome.image` (image GET), or sets `decodeError` with kNotAnImageText when the body
// is no picture. `kind` is one of the picture GETs.
void CheckPictureBody(HttpRequestKind kind, HttpOutcome& outcome);

}  // namespace brisk::platform::detail
