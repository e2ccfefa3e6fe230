#pragma once
// Files in the app's persistent data directory.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace brisk::platform {

// Success, or why not.
struct FileStatus {
  bool ok = true;
  std::string errorText;
  explicit operator bool() const { return ok; }
};

struct FileBytes {
  bool ok = true;
  std::string errorText;
  std::vector<std::uint8_t> bytes;
  explicit operator bool() const { return ok; }
};

class Files {
 public:
  virtual ~Files() = default;

  // The directory that lasts across runs, absolute; it exists once the platform is built.
  virtual const std::filesystem::path& DataDirectory() const = 0;
  // True when a file or directory is at `path`.
  virtual bool Exists(const std::filesystem::path& path) const = 0;
  // Creates `path` and any missing parents; succeeds when it exists already.
  virtual FileStatus CreateDirectory(const std::filesystem::path& path) = 0;
  // Replaces the file at `path` with `bytes` atomically: readers see the old or the new content.
  virtual FileStatus WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) = 0;
  // The whole content of the file at `path`.
  virtual FileBytes ReadAllBytes(const std::filesystem::path& path) const = 0;
};

// Files on the local disk.
class DiskFiles final : public Files {
 public:
  // `dataDirectory` should be absolute; it is not created here (the platform factory does that).
  explicit DiskFiles(std::filesystem::path dataDirectory) : dataDirectory_(std::move(dataDirectory)) {}

  const std::filesystem::path& DataDirectory() const override { return dataDirectory_; }
  bool Exists(const std::filesystem::path& path) const override;
  FileStatus CreateDirectory(const std::filesystem::path& path) override;
  FileStatus WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) override;
  FileBytes ReadAllBytes(const std::filesystem::path& path) const override;

 private:
  std::filesystem::path dataDirectory_;
};

}  // namespace brisk::platform
