/*
 * Runs DecodeImage, LoadImageFile and PictureProblem over small pictures built in memory, from
 * good ones at the size limit to broken and oversized ones. A result tests true when it holds an
 * image; otherwise errorText gives the reason, and the refused flag separates a picture turned
 * away for its format or size from one that is merely damaged. The oversized cases go through all
 * three functions, so memory and file input must agree.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ImageDecoder.h"
#include "support/PictureBombs.h"
#include "support/TableCase.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

namespace brisk::platform {
namespace {

TEST(ImageDecoder, DecodesPngAndJpegToRgbaRowsTopToBottom) {
  const DecodedImage png = DecodeImage(test::TwoByTwoPng());
  ASSERT_TRUE(png) << png.errorText;
  EXPECT_EQ(png.image->width, 2);
  EXPECT_EQ(png.image->height, 2);
  EXPECT_EQ(png.image->rgba, test::TwoByTwoRgba());

  // The largest side there is: 8192 pixels.
  const DecodedImage wide = DecodeImage(test::PngOfSize(8192, 1));
  ASSERT_TRUE(wide) << wide.errorText;
  EXPECT_EQ(wide.image->width, 8192);
  const DecodedImage jpeg = DecodeImage(test::JpegOfSize(16, 8));
  ASSERT_TRUE(jpeg) << jpeg.errorText;
  EXPECT_EQ(jpeg.image->width, 16);
  EXPECT_EQ(jpeg.image->height, 8);
}

TEST(ImageDecoder, RefusesWhatIsNoPicture) {
  std::vector<std::uint8_t> truncated = test::TwoByTwoPng();
  // Half the bytes still begin with the PNG signature, so the input is recognisable as a PNG and
  // fails as damaged data.
  truncated.resize(truncated.size() / 2);
  const std::vector<std::uint8_t> text{'N', 'o', ' ', 'D', 'a', 't', 'a'};
  const std::vector<std::uint8_t> gif{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
  EXPECT_FALSE(DecodeImage({})) << "empty";
  EXPECT_FALSE(DecodeImage(text)) << "text";
  EXPECT_TRUE(DecodeImage(gif).refused) << "a format the server does not serve";
  const DecodedImage cut = DecodeImage(truncated);
  EXPECT_FALSE(cut) << "truncated png";
  EXPECT_FALSE(cut.refused) << "a picture cut short is not refused for what it is";
  EXPECT_FALSE(LoadImageFile("/nonexistent/brisk.png"));
}

// Each of these would take gigabytes to decode; each is refused from its header, from memory and
// from a file alike, with the size in the reason.
TEST(ImageDecoder, RefusesPicturesOverTheBoundsBeforeDecoding) {
  // The cases separate the two bounds. 4097x4097 is 16,785,409 pixels with both sides under 8192,
  // so only the pixel count can refuse it; 8200x8 is just 65,600 pixels, so only the side length
  // can.
  const struct {
    const char* label;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"png of 30000x30000", test::PngOfSize(30000, 30000), "30000x30000 pixels, more than 8192 pixels a side"},
      {"png header claiming 30000x30000", test::PngClaimingSize(30000, 30000), "30000x30000 pixels"},
      {"png of 4097x4097", test::PngOfSize(4097, 4097), "4097x4097 pixels, more than 16 megapixels"},
      {"jpeg of 8200x8", test::JpegOfSize(8200, 8), "8200x8 pixels, more than 8192 pixels a side"},
      {"jpeg claiming 30000x30000", test::WithClaimedJpegSize(test::JpegOfSize(8, 8), 30000, 30000),
       "30000x30000 pixels"},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    const test::TableCase row(c.label);
    // Empty input fails to decode as well, so a helper that built nothing must not pass for a
    // refusal.
    ASSERT_FALSE(c.bytes.empty());
    const DecodedImage decoded = DecodeImage(c.bytes);
    EXPECT_FALSE(decoded);
    EXPECT_TRUE(decoded.refused);
    EXPECT_NE(decoded.errorText.find(c.reason), std::string::npos) << decoded.errorText;
    EXPECT_NE(PictureProblem(c.bytes).find(c.reason), std::string::npos);

    const auto file = dir.Path() / "bomb";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // LoadImageFile opens the file. Each case overwrites the one before.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                static_cast<std::streamsize>(c.bytes.size()));
    EXPECT_TRUE(LoadImageFile(file).refused);
  }
}

}  // namespace
}  // namespace brisk::platform
