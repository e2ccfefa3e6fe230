/*
 * Turns a picture, given as a path or as bytes, into a file in the pictures directory and hands
 * back that file's new name. ImportPicture reads the source and passes its contents to
 * ImportPictureBytes, which checks length, format and dimensions and then calls StorePicture to
 * write. StorePicture itself checks nothing about the contents, so a caller that goes to it
 * directly must already know what the bytes are.
 */
#include "server/admin/PictureImport.h"

#include <sodium.h>

#include <fstream>
#include <iterator>

#include "protocol/PictureHeader.h"

namespace brisk::server {
namespace {

constexpr std::uintmax_t kMaxPictureBytes = 16 * 1024 * 1024;

// Letters are lowered and each run of other characters becomes one dash, with none left at either
// end: "My Photo (1)" gives "my-photo-1". A stem without an ASCII letter or digit gives "picture",
// so the result is never empty.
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
  // Two hex digits per byte and the closing NUL that sodium_bin2hex writes: 4 bytes need 9 chars.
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
  // The extension is appended as given, so it must bring its own dot.
  const std::string name = SafeStem(stem) + "-" + RandomSuffix() + std::string(extension);
  const auto target = picturesDir / name;
  {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return Error{"cannot write the picture " + target.string()};
  }
  return name;
}

Result<std::string> ImportPictureBytes(std::string_view bytes, std::string_view name,
                                       const std::filesystem::path& picturesDir) {
  if (bytes.size() > kMaxPictureBytes) return Error{ErrorCode::Invalid, "the picture " + std::string(name) + " is larger than 16 MiB"};
  // The app decodes no picture its header says is larger than the bounds, so none is served.
  const auto header = protocol::ReadPictureHeader(bytes);
  if (!header) return Error{ErrorCode::Invalid, "the file " + std::string(name) + " is not a PNG or JPEG picture"};
  if (auto tooLarge = protocol::PictureSizeProblem(header->width, header->height); !tooLarge.empty()) {
    return Error{ErrorCode::Invalid, "the picture " + std::string(name) + " is " + tooLarge};
  }
  // The extension follows the format found in the header, not the given name: a JPEG called
  // photo.png is stored as .jpg.
  const char* extension = header->format == protocol::PictureFormat::kPng ? ".png" : ".jpg";
  return StorePicture(bytes, std::filesystem::path(name).stem().string(), extension, picturesDir);
}

Result<std::string> ImportPicture(const std::filesystem::path& source, const std::filesystem::path& picturesDir) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(source, error)) return Error{"no picture file at " + source.string()};
  if (std::filesystem::file_size(source, error) > kMaxPictureBytes) {
    return Error{"the picture " + source.string() + " is larger than 16 MiB"};
  }
  std::ifstream in(source, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) return Error{"cannot read the picture " + source.string()};
  return ImportPictureBytes(bytes, source.string(), picturesDir);
}

}  // namespace brisk::server
