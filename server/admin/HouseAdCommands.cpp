// The operator's commands over the house ads.

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

#include "server/admin/AdminCommands.h"
#include "server/admin/DemoVideo.h"
#include "server/admin/PictureImport.h"
#include "server/domain/TextRules.h"

namespace brisk::server {
namespace {

// The order matters: AddAdCreative refers to the rewarded placement as entry 0 and the banner as
// entry 1.
constexpr std::string_view kPlacements[] = {"Rewarded_Android", "Banner_Android"};
constexpr std::int64_t kLongestStill = 60;

// Goes by the extension alone, in lower case; whether the content is a video is checked on import.
bool IsVideoName(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  return extension == ".mp4" || extension == ".webm" || extension == ".mkv" || extension == ".avi";
}

// A value travels inside a tagged reply, so it must not hold the reply's separators.
bool FitsReply(std::string_view text) { return text.find_first_of("|;\r\n") == std::string_view::npos; }

// The video is checked where it lies, before it is copied, so one that cannot be played never
// reaches the pictures directory.
Result<std::string> ImportVideo(const std::filesystem::path& source, const std::filesystem::path& picturesDir) {
  if (auto playable = CheckPlayableVideo(source); !playable) return Error{ErrorCode::Invalid, playable.ErrorText()};
  std::ifstream in(source, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Catches a file that could not be opened, which leaves the stream failed but not at its end.
  if (!in.good() && !in.eof()) return Error{"cannot read " + source.string()};
  return StorePicture(bytes, source.stem().string(), source.extension().string(), picturesDir);
}

}  // namespace

// The text, number and placement checks come before the import, so input they refuse leaves no
// file behind.
Result<std::string> AdminCommands::AddAdCreative(const AdCreativeInput& input) {
  if (std::find(std::begin(kPlacements), std::end(kPlacements), input.placement) == std::end(kPlacements)) {
    return Error{ErrorCode::Invalid, "the placement must be Rewarded_Android or Banner_Android"};
  }
  if (input.name.empty() || !FitsReply(input.name)) return Error{ErrorCode::Invalid, "the name must be one line without | or ;"};
  if (!FitsReply(input.link)) return Error{ErrorCode::Invalid, "the link must be one line without | or ;"};
  std::int64_t seconds = 0;
  if (!input.seconds.empty()) {
    const auto [end, error] =
        std::from_chars(input.seconds.data(), input.seconds.data() + input.seconds.size(), seconds);
    // The parser stops at the first character that is no digit, so "12s" yields 12 with `end` on
    // the "s" and is refused for not reaching the end of the text. "-1" parses and fails the range
    // check, as does "61".
    if (error != std::errc() || end != input.seconds.data() + input.seconds.size() || seconds < 0 ||
        seconds > kLongestStill) {
      return Error{ErrorCode::Invalid, "the seconds must be a whole number from 0 to " + std::to_string(kLongestStill)};
    }
  }
  const bool video = IsVideoName(input.file);
  // An empty text leaves `seconds` at 0, which is fine for a video or a banner but would give a
  // rewarded still no showing time.
  if (input.placement == kPlacements[0] && !video && seconds == 0) {
    return Error{ErrorCode::Invalid, "a rewarded still needs --seconds, how long it shows"};
  }
  if (input.placement == kPlacements[1] && video) return Error{ErrorCode::Invalid, "a banner is a still picture"};
  auto file = BRISK_TRY(video ? ImportVideo(input.file, picturesDir_) : ImportPicture(input.file, picturesDir_));
  // The server times a rewarded view by the creative's own length: a still's seconds, a video's run.
  std::int64_t watchSeconds = seconds;
  // Measured from the file, whatever seconds were entered: a video of 12.7 seconds added with none
  // is stored with `seconds` 0 and a watch time of 12. A length that cannot be read counts as 0.
  if (video) watchSeconds = VideoWholeSeconds(input.file).value_or(0);
  auto id = BRISK_TRY(
      store_.AddAdCreative({input.placement, input.name, file, seconds, input.link, watchSeconds}, clock_.Now()));
  return "added " + input.placement + " creative " + std::to_string(id) + " \"" + input.name + "\" as " + file;
}

Result<std::string> AdminCommands::ListAdCreatives() {
  auto list = BRISK_TRY(store_.ListAdCreatives(std::nullopt));
  std::ostringstream out;
  out << "id\tplacement\tstate\tseconds\tfile\tname\tlink\n";
  for (const auto& c : list) {
    // An empty link prints as "-" so that the last column is never blank.
    out << c.id << '\t' << c.placement << '\t' << (c.active ? "active" : "disabled") << '\t' << c.seconds << '\t'
        << c.file << '\t' << c.name << '\t' << (c.link.empty() ? "-" : c.link) << '\n';
  }
  return out.str();
}

Result<std::string> AdminCommands::SetAdActive(AdCreativeId id, bool active) {
  auto set = BRISK_TRY(store_.SetAdActive(id, active));
  // A failing store has already returned above; false here means that no creative has this id.
  if (!set) return Error{ErrorCode::NotFound, "no creative " + std::to_string(id)};
  return "creative " + std::to_string(id) + (active ? " is active" : " is disabled");
}

Result<std::string> AdminCommands::AdViews() {
  auto counts = BRISK_TRY(store_.AdViewCounts());
  std::ostringstream out;
  out << "creative\tresult\tviews\n";
  // Counts are kept per creative and result, so one creative can take several lines.
  for (const auto& c : counts) out << c.creative << '\t' << c.result << '\t' << c.count << '\n';
  return out.str();
}

}  // namespace brisk::server
