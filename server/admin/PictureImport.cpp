/*
 * Puts picture and video bytes into the pictures directory under new names and returns the bare
 * file name for the database. ImportPicture checks an operator's file and takes its type from the
 * content, then hands the bytes to StorePicture, which builds the name from a cleaned stem, a
 * random suffix and the extension. Callers with generated or already checked bytes use
 * StorePicture directly; it does not look at the content.
 */
#include "server/admin/PictureImport.h"

#include <sodium.h>

#include <fstream>
#include <iterator>

namespace brisk::server {
namespace {

constexpr std::uintmax_t kMaxPictureBytes = 16 * 1024 * 1024;

// The extension that matches the file's first bytes, or empty text.
std::string ExtensionByContent(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return ".png";
  if (bytes.starts_with("\xFF\xD8\xFF")) return ".jpg";
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return ".gif";
  // Bytes 4 to 7 hold the RIFF size and are skipped. The length test comes first because substr
  // throws when its start lies past the end.
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") return ".webp";
  return {};
}

// Keeps at most 40 characters of a to z, 0 to 9 and single hyphens: "Beach Holiday (2)" becomes
// "beach-holiday-2", and a stem with nothing usable becomes "picture".
std::string SafeStem(std::string_view stem) {
  std::string safe;
  for (const char c : stem) {
    if (safe.size() >= 40) break;
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      safe += c;
    } else if (c >= 'A' && c <= 'Z') {
      safe += static_cast<char>(c - 'A' + 'a');
    } else if (!safe.empty() && safe.back() != '-') {
      safe += '-';
    }
  }
  while (!safe.empty() && safe.back() == '-') safe.pop_back();
  return safe.empty() ? std::string("picture") : safe;
}

std::string RandomSuffix() {
  unsigned char bytes[4];
  randombytes_buf(bytes, sizeof bytes);
  // Two hex digits a byte plus the closing null: 9 characters for 4 bytes.
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

}  // namespace

Result<std::string> StorePicture(std::string_view bytes, std::string_view stem, std::string_view extension,
                                 const std::filesystem::path& picturesDir) {
  std::error_code error;
  std::filesystem::create_directories(picturesDir, error);
  if (error) return Error{"cannot create the pictures directory " + picturesDir.string() + ": " + error.message()};
  // The suffix lets the same stem be stored again under another name. The extension is added
  // unchanged, so the caller must pass one that suits a file name.
  const std::string name = SafeStem(stem) + "-" + RandomSuffix() + std::string(extension);
  const auto target = picturesDir / name;
  {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return Error{"cannot write the picture " + target.string()};
  }
  return name;
}

Result<std::string> ImportPicture(const std::filesystem::path& source, const std::filesystem::path& picturesDir) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(source, error)) return Error{"no picture file at " + source.string()};
  // If the size cannot be read, file_size returns the largest possible value, so that case is
  // refused here too.
  if (std::filesystem::file_size(source, error) > kMaxPictureBytes) {
    return Error{"the picture " + source.string() + " is larger than 16 MiB"};
  }
  std::ifstream in(source, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) return Error{"cannot read the picture " + source.string()};
  const auto extension = ExtensionByContent(bytes);
  if (extension.empty()) return Error{"the file " + source.string() + " is not a PNG, JPEG, GIF or WebP picture"};
  return StorePicture(bytes, source.stem().string(), extension, picturesDir);
}

}  // namespace brisk::server
