/*
 * Checks that a small PNG decodes to the expected size and RGBA bytes, and that input which is no
 * complete picture gives a null image.
 */
#include <gtest/gtest.h>

#include "support/TestImages.h"
#include "platform/ImageDecoder.h"

namespace brisk::platform {
namespace {

TEST(ImageDecoder, DecodesPngToRgbaRowsTopToBottom) {
  const ImagePtr image = DecodeImage(test::TwoByTwoPng());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(image->rgba, test::TwoByTwoRgba());
}

TEST(ImageDecoder, RefusesWhatIsNoPicture) {
  std::vector<std::uint8_t> truncated = test::TwoByTwoPng();
  // Half the file keeps the valid PNG start, so the refusal has to come from the missing rest.
  truncated.resize(truncated.size() / 2);
  const std::vector<std::uint8_t> text{'N', 'o', ' ', 'D', 'a', 't', 'a'};
  EXPECT_FALSE(DecodeImage({})) << "empty";
  EXPECT_FALSE(DecodeImage(text)) << "text";
  EXPECT_FALSE(DecodeImage(truncated)) << "truncated png";
  EXPECT_FALSE(LoadImageFile("/nonexistent/brisk.png"));
}

}  // namespace
}  // namespace brisk::platform
