/*
 * Turns a requested name into a file below the picture directory, or into nothing. The name is
 * decoded, checked segment by segment as text, then resolved on disk and compared with the
 * directory again, because links show only after resolving. Find stops at the location, size and
 * type; Load builds on it and reads the bytes. Each kind of failure gives the same empty result.
 */
#include "server/http/PictureFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "protocol/UrlForm.h"

namespace brisk::server {
namespace {

// 16777216 bytes; a larger file is treated as not found.
constexpr std::uintmax_t kMaxPictureBytes = 16 * 1024 * 1024;

// Percent-decoding only ("+" stays itself in a path); nullopt for a malformed escape.
std::optional<std::string> DecodePath(std::string_view text) {
  std::string plusSafe;
  // Form decoding would turn "+" into a space, so it is escaped first: a+b becomes a%2Bb and
  // decodes back to a+b.
  for (const char c : text) plusSafe += c == '+' ? std::string("%2B") : std::string(1, c);
  return protocol::FormUnescape(plusSafe);
}

bool HasUnsafeSegment(std::string_view name) {
  if (name.empty() || name.front() == '/') return true;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return true;
  std::size_t start = 0;
  // The comparison includes the end so that a trailing slash is caught: "a/" leaves an empty last
  // segment.
  while (start <= name.size()) {
    const auto end = std::min(name.find('/', start), name.size());
    const auto segment = name.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return true;
    start = end + 1;
  }
  return false;
}

bool IsInside(const std::filesystem::path& file, const std::filesystem::path& directory) {
  // Compares whole path components, so /srv/pics2/x is not inside /srv/pics, and the directory
  // itself does not count as inside.
  const auto [dirEnd, fileAt] = std::mismatch(directory.begin(), directory.end(), file.begin(), file.end());
  return dirEnd == directory.end() && fileAt != file.end();
}

}  // namespace

PictureFiles::PictureFiles(std::filesystem::path directory) {
  std::error_code error;
  directory_ = std::filesystem::weakly_canonical(directory, error);
  if (error) directory_ = std::move(directory);
}

std::string PictureFiles::ContentTypeOf(const std::filesystem::path& fileName) {
  std::string extension = fileName.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  if (extension == ".png") return "image/png";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  if (extension == ".gif") return "image/gif";
  if (extension == ".webp") return "image/webp";
  return "application/octet-stream";
}

std::optional<PictureLocation> PictureFiles::Find(std::string_view encodedName) const {
  const auto name = DecodePath(encodedName);
  if (!name || HasUnsafeSegment(*name)) return std::nullopt;
  std::error_code error;
  // Fails for a missing file and resolves links, so the containment check must come after it.
  auto file = std::filesystem::canonical(directory_ / *name, error);
  if (error || !IsInside(file, directory_)) return std::nullopt;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const auto size = std::filesystem::file_size(file, error);
  if (error || size > kMaxPictureBytes) return std::nullopt;
  // The type follows the resolved file: a link a.png to b.jpg is served as image/jpeg.
  auto contentType = ContentTypeOf(file);
  return PictureLocation{std::move(file), size, std::move(contentType)};
}

std::optional<PictureFile> PictureFiles::Load(std::string_view encodedName) const {
  auto location = Find(encodedName);
  if (!location) return std::nullopt;
  std::ifstream in(location->path, std::ios::binary);
  if (!in) return std::nullopt;
  PictureFile picture;
  picture.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  picture.contentType = std::move(location->contentType);
  return picture;
}

}  // namespace brisk::server
