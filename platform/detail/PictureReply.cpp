/*
 * Settles a picture reply in place: either check ends in one flag, and only a false one touches
 * decodeError and errorText, so success leaves both as they came.
 */
#include "platform/detail/PictureReply.h"

#include "platform/ImageDecoder.h"

namespace brisk::platform::detail {

void CheckPictureBody(HttpRequestKind kind, HttpOutcome& outcome) {
  bool picture = false;
  if (kind == HttpRequestKind::GetImage) {
    outcome.image = DecodeImage(outcome.bytes);
    picture = outcome.image != nullptr;
  } else {
    picture = HasPictureSignature(outcome.bytes);
  }
  if (!picture) {
    outcome.decodeError = true;
    outcome.errorText = kNotAnImageText;
  }
}

}  // namespace brisk::platform::detail
