#pragma once
// A temporary directory for one fuzzing run, made on first use and removed when the run ends.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace brisk::fuzz {

inline const std::filesystem::path& FuzzTempDir() {
  static const std::filesystem::path dir = [] {
    char name[] = "/tmp/brisk-fuzz-XXXXXX";
    if (mkdtemp(name) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(FuzzTempDir(), ignored);
    });
    return std::filesystem::path(name);
  }();
  return dir;
}

}  // namespace brisk::fuzz
