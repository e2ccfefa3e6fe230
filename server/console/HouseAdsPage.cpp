// The house ads: each creative with its views by result, switched on or off, and a new one
// added with its file uploaded (the checks of `admin add-ad`, a video decoded before it is kept).

#include <unistd.h>

#include <array>
#include <fstream>
#include <map>

#include "server/console/ConsolePages.h"

namespace brisk::server {
namespace {

// Gives the result columns and their order, for the headings and the cells alike. The words must
// equal the results in the view counts, and a change in their number also changes the colspan of
// the empty table's row.
constexpr std::array kResults = {"started", "finished", "skipped", "failed"};

// An upload in a private folder of its own while the checks read it; gone when this goes.
class UploadInTempFolder {
 public:
  // Reports failure through an empty Path() and not by an exception of its own, so the caller must
  // test it before using the file.
  explicit UploadInTempFolder(const MultipartPart& part) {
    // mkdtemp overwrites the six X's in place, so it needs a writable string, and it creates the
    // folder for the current user only.
    std::string pattern = (std::filesystem::temp_directory_path() / "brisk-upload-XXXXXX").string();
    // Leaves dir_ empty, which tells the destructor that there is nothing to remove.
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    // Only the extension of the browser's name is kept: it tells a video from a still.
    const auto extension = std::filesystem::path(part.fileName).extension().string();
    // The six characters include the dot, so ".webm" is kept. An extension that is longer or has
    // other characters is dropped and the file is just "upload"; nothing else of the browser's
    // name reaches the path.
    const bool plain = extension.size() <= 6 && extension.find_first_not_of(".abcdefghijklmnopqrstuvwxyz0123456789") ==
                                                    std::string::npos;
    path_ = dir_ / ("upload" + (plain ? extension : std::string()));
    std::ofstream out(path_, std::ios::binary);
    out.write(part.bytes.data(), static_cast<std::streamsize>(part.bytes.size()));
    // Covers a file that did not open as well as a failed write. Only path_ is cleared, so the
    // folder is still removed later.
    if (!out) path_.clear();
  }
  ~UploadInTempFolder() {
    // The form of remove_all that takes an error code is used because an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  // A copy would remove the folder while the other object still names it.
  UploadInTempFolder(const UploadInTempFolder&) = delete;
  UploadInTempFolder& operator=(const UploadInTempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path path_;
};

// Sends the state wanted rather than a request to flip it, so posting the same form twice does not
// undo the first click.
std::string ToggleForm(const AdCreative& creative, const ActingOperator& who) {
  return "<form class=\"inline\" method=\"post\" action=\"/ads/active\">" + CsrfField(who) +
         "<input type=\"hidden\" name=\"id\" value=\"" + std::to_string(creative.id) +
         "\"><input type=\"hidden\" name=\"active\" value=\"" + (creative.active ? "0" : "1") +
         "\"><button type=\"submit\">" + (creative.active ? "Disable" : "Enable") + "</button></form>";
}

// Shared by the plain page and by both forms when they are refused; the problem text appears at
// the end of the "Add one" form.
HttpReply Render(ConsoleServices& services, const ConsoleRequest& request, unsigned status, std::string_view problem) {
  auto creatives = services.store.ListAdCreatives(std::nullopt);
  if (!creatives) return UnavailablePage(request, creatives.Failure());
  auto counts = services.store.AdViewCounts();
  if (!counts) return UnavailablePage(request, counts.Failure());
  // Turns the list of counts into a table looked up by creative and result, so that the rows below
  // need no search.
  std::map<std::pair<AdCreativeId, std::string>, std::int64_t> views;
  for (const auto& c : *counts) views[{c.creative, c.result}] = c.count;
  // Keeps what was typed when a POST is refused. On a GET the fields stay blank, so the query of a
  // link cannot fill them in.
  const auto value = [&](std::string_view field) { return HtmlEscape(request.isPost ? request.form.Get(field) : ""); };

  std::string html = DoneNotice(request) + "<section class=\"card\"><table><thead><tr><th>Id</th><th>Placement</th>"
                     "<th>Name</th><th>State</th>";
  for (const char* result : kResults) html += "<th class=\"number\">" + std::string(result) + "</th>";
  html += "<th></th></tr></thead><tbody>";
  for (const AdCreative& c : *creatives) {
    html += "<tr><td>" + std::to_string(c.id) + "</td><td>" + HtmlEscape(c.placement) + "</td><td>" + HtmlEscape(c.name) +
            "</td><td>" + (c.active ? "active" : "<span class=\"muted\">disabled</span>") + "</td>";
    for (const char* result : kResults) {
      // A pair without a count is created as 0 by operator[], so a creative nobody has seen shows
      // zeros.
      html += "<td class=\"number\">" + std::to_string(views[{c.id, result}]) + "</td>";
    }
    html += "<td>" + ToggleForm(c, request.who) + "</td></tr>";
  }
  // Nine columns: four of details, four of results and one for the button.
  if (creatives->empty()) html += "<tr><td colspan=\"9\" class=\"muted\">No house ads yet.</td></tr>";
  html += "</tbody></table></section><section class=\"card\"><h2>Add one</h2><form method=\"post\" action=\"/ads\" "
          "enctype=\"multipart/form-data\">" + CsrfField(request.who) +
          "<label for=\"placement\">Placement</label><select id=\"placement\" name=\"placement\">"
          "<option>Rewarded_Android</option><option>Banner_Android</option></select>"
          "<label for=\"name\">Name</label><input id=\"name\" name=\"name\" value=\"" + value("name") + "\">"
          "<label for=\"seconds\">Seconds a rewarded still shows (a video plays its own length)</label>"
          "<input id=\"seconds\" name=\"seconds\" inputmode=\"numeric\" value=\"" + value("seconds") + "\">"
          "<label for=\"link\">Link (may be empty)</label><input id=\"link\" name=\"link\" value=\"" + value("link") + "\">"
          "<label for=\"file\">File (a video: MP4, WebM, MKV, AVI; or a PNG or JPEG picture)</label>"
          "<input id=\"file\" name=\"file\" type=\"file\" accept=\"video/*,image/png,image/jpeg\">" +
          (problem.empty() ? std::string() : ProblemNote(problem)) + "<button type=\"submit\">Add</button></form></section>";
  return HtmlReply(status, RenderPage(PageFrame{"House ads", ConsoleSection::HouseAds, &request.who}, html));
}

}  // namespace

// Shows the page on a GET and adds an ad on a POST. The upload goes to a temporary file, the admin
// command checks and stores it, the log entry follows, and the redirect comes last.
HttpReply HouseAdsPage(ConsoleServices& services, const ConsoleRequest& request) {
  if (!request.isPost) return Render(services, request, 200, {});
  const MultipartPart* part = UploadedFile(request, "file");
  // Browsers send a part with no content for a file field left empty, so finding the part is not
  // enough.
  if (!part || part->bytes.empty()) return Render(services, request, 422, "Choose the ad's file.");
  // Must stay alive until AddAdCreative has returned, since the input names a file in its folder.
  // The folder goes on every way out of this function.
  const UploadInTempFolder upload(*part);
  if (upload.Path().empty()) return UnavailablePage(request, Error{"the upload could not be written"});
  // Filled by position, so the order must follow the members of AdCreativeInput. The seconds are
  // passed on as text and are not parsed here.
  AdCreativeInput input{std::string(request.form.Get("placement")), std::string(TrimmedField(request, "name")),
                        upload.Path(), std::string(TrimmedField(request, "seconds")),
                        std::string(TrimmedField(request, "link"))};
  auto added = services.admin.AddAdCreative(input);
  if (!added) {
    // Only an unreachable database gets the 503 page; other errors are about the input and are
    // shown beside the form.
    if (added.Code() == ErrorCode::Unavailable) return UnavailablePage(request, added.Failure());
    return Render(services, request, 422, added.ErrorText());
  }
  // The "-" stands in the place of the state before, as a new ad has none.
  if (auto logged = services.operators.Record(request.who, "add house ad", "-", *added); !logged) {
    return UnavailablePage(request, logged.Failure());
  }
  return AfterChange("/ads", ChangeMade::AdAdded);
}

// Follows the same order as adding an ad: check, change, log, redirect.
HttpReply AdActiveForm(ConsoleServices& services, const ConsoleRequest& request) {
  const auto id = WholeNumber(request.form.Get("id"));
  if (!id || *id <= 0) return Render(services, request, 422, "Choose an ad.");
  // Anything but "1", a missing field included, means disable.
  const bool active = request.form.Get("active") == "1";
  auto set = services.admin.SetAdActive(*id, active);
  if (!set) {
    if (set.Code() == ErrorCode::Unavailable) return UnavailablePage(request, set.Failure());
    return Render(services, request, 422, set.ErrorText());
  }
  const std::string which = "creative " + std::to_string(*id) + ": ";
  // Enabling ad 5 logs "creative 5: disabled" as the state before and "creative 5: active" as the
  // state after; disabling it swaps the two.
  if (auto logged = services.operators.Record(request.who, active ? "enable house ad" : "disable house ad",
                                              which + (active ? "disabled" : "active"), which + (active ? "active" : "disabled"));
      !logged) {
    return UnavailablePage(request, logged.Failure());
  }
  return AfterChange("/ads", ChangeMade::AdSwitched);
}

}  // namespace brisk::server
