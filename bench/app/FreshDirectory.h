#pragma once
// A new, empty folder under the system's temporary folder for one benchmark's files.

#include <filesystem>
#include <random>
#include <string>

namespace brisk::bench {

// Made at once; named `stem` and a random number.
inline std::filesystem::path FreshDirectory(const std::string& stem) {
  std::random_device random;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / (stem + std::to_string(random()));
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace brisk::bench
