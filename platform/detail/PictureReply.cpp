/*
 * Judges a picture reply by its header first, so an oversized picture is refused before its pixels
 * are decoded.
 */
#include "platform/detail/PictureReply.h"

#include "platform/ImageDecoder.h"
#include "protocol/PictureHeader.h"

namespace brisk::platform::detail {

void CheckPictureBody(HttpRequestKind kind, HttpOutcome& outcome) {
  const auto header = protocol::ReadPictureHeader(outcome.bytes);
  if (header) {
    if (auto tooLarge = protocol::PictureSizeProblem(header->width, header->height); !tooLarge.empty()) {
      outcome.decodeError = true;
      outcome.errorText = std::string(kPictureRefusedText) + tooLarge;
      return;
    }
  }
  bool picture = header.has_value();
  // Only GetImage must decode as well; a picture file passes on its header. A missing header and a
  // failed decode end in the same error.
  if (picture && kind == HttpRequestKind::GetImage) {
    outcome.image = DecodeImage(outcome.bytes).image;
    picture = outcome.image != nullptr;
  }
  if (!picture) {
    outcome.decodeError = true;
    outcome.errorText = kNotAnImageText;
  }
}

}  // namespace brisk::platform::detail
