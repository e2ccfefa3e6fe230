#include "engine/HeadlessRenderer.h"

#include <array>
#include <cstdint>

namespace brisk::engine {

namespace {

// The advances of DejaVu Sans and DejaVu Sans Bold (the fonts the app draws with) for the
// printable ASCII characters from the space on, in thousandths of the font size, so that layout
// and its checks without a window measure what the window would show.
constexpr std::array<std::uint16_t, 95> kRegularAdvance{
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,
    636, 636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531,
    1000, 684, 686, 698, 770, 632, 575, 775, 752, 295, 295, 656, 557, 863, 748, 787,
    603, 787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838, 500,
    500, 613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,
    635, 635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838,
};
constexpr std::array<std::uint16_t, 95> kBoldAdvance{
    348, 456, 521, 838, 696, 1002, 872, 306, 457, 457, 523, 838, 380, 415, 380, 365,
    696, 696, 696, 696, 696, 696, 696, 696, 696, 696, 400, 400, 838, 838, 838, 580,
    1000, 774, 762, 734, 830, 683, 683, 821, 837, 372, 372, 775, 637, 995, 837, 850,
    733, 850, 770, 720, 682, 812, 774, 1103, 771, 724, 725, 457, 365, 457, 838, 500,
    500, 675, 716, 593, 716, 678, 435, 716, 712, 343, 343, 665, 343, 1042, 712, 687,
    716, 716, 493, 595, 478, 712, 652, 924, 645, 652, 582, 712, 365, 712, 838,
};
// The fonts' height, and an advance for the other characters (symbols, accented letters).
constexpr float kLineHeight = 1.165f;
constexpr float kOtherAdvance = 0.7f;

}  // namespace

Vec2 HeadlessRenderer::MeasureText(std::string_view text, float fontSize, bool bold) {
  const auto& advances = bold ? kBoldAdvance : kRegularAdvance;
  float width = 0.0f;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      width += static_cast<float>(advances[byte - 32]) / 1000.0f;
    } else if ((byte & 0xC0) != 0x80) {  // the first byte of any other character
      width += kOtherAdvance;
    }
  }
  return {width * fontSize, fontSize * kLineHeight};
}

bool HeadlessRenderer::EndFrame(const std::string& screenshotPath, std::string& error) {
  if (screenshotPath.empty()) return true;
  error = "no renderer in headless mode";
  return false;
}

}  // namespace brisk::engine
