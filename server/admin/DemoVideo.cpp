/*
 * Forwards video work to a separately built module that is opened at run time, so the server
 * itself can run without it. The first call looks for the module, loads it and asks its entry
 * function for a table of functions; later calls go straight through that table.
 */
#include "server/admin/DemoVideo.h"

#include <dlfcn.h>

#include <string>
#include <system_error>
#include <vector>

namespace brisk::server {
namespace {

// Where the module is looked for: beside the installed binary (the package puts it in
// /usr/lib/brisklane-server), then where this build made it.
std::vector<std::filesystem::path> ModuleCandidates() {
  std::vector<std::filesystem::path> candidates;
  std::error_code failed;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", failed);
  // For a binary in /usr/bin this gives /usr/bin/../lib/brisklane-server. When the link cannot be
  // read, only the build's own path is tried.
  if (!failed) candidates.push_back(self.parent_path() / ".." / "lib" / "brisklane-server" / kVideoModuleFile);
  candidates.emplace_back(BRISK_VIDEO_MODULE_BUILT);
  return candidates;
}

Result<const VideoModule*> LoadModule() {
  std::string tried;
  for (const auto& candidate : ModuleCandidates()) {
    if (!std::filesystem::exists(candidate)) {
      tried += " " + candidate.string();
      continue;
    }
    // RTLD_NOW resolves the module's functions here, so a missing dependency shows up as a load
    // error instead of in the middle of a later call. A candidate that exists but fails to load
    // ends the search.
    void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return Error{"cannot load the video module " + candidate.string() + ": " + dlerror()};
    using Entry = const VideoModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, kVideoModuleEntry));
    if (entry == nullptr) return Error{candidate.string() + " is not this server's video module"};
    return entry();  // kept loaded for the process's life
  }
  return Error{"the video module is not installed (looked for" + tried + ")"};
}

// Loaded once, on the first video made or checked.
const Result<const VideoModule*>& Module() {
  // A failure is kept as well: a module installed later is found only after a restart.
  static const Result<const VideoModule*> module = LoadModule();
  return module;
}

}  // namespace

Status WriteDemoVideo(const std::filesystem::path& file, const DemoVideoShape& shape) {
  const auto& module = Module();
  if (!module) return module.Failure();
  return (*module)->writeDemoVideo(file, shape);
}

Status CheckPlayableVideo(const std::filesystem::path& file) {
  const auto& module = Module();
  if (!module) return module.Failure();
  return (*module)->checkPlayableVideo(file);
}

std::optional<std::int64_t> VideoWholeSeconds(const std::filesystem::path& file) {
  const auto& module = Module();
  if (!module) return std::nullopt;
  return (*module)->videoWholeSeconds(file);
}

}  // namespace brisk::server
