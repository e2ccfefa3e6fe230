/*
 * Passes the record to a Python script through a temporary file and a shell pipe, collecting
 * output and exit status.
 */
#include "support/VerifyDrawTool.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace brisk::server::testing {

ToolRun VerifyDraw(const std::string& record) {
  const test::TempDir dir;
  const auto file = dir / "record.txt";
  // The temporary stream closes here, so the script sees the whole record.
  std::ofstream(file) << record;
  const auto tool = std::filesystem::path(BRISK_SOURCE_DIR) / "tools/verify-draw";
  const auto command = "python3 '" + tool.string() + "' '" + file.string() + "' 2>&1";
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
  const int status = pclose(pipe);
  // An end by signal has no exit status and gives -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace brisk::server::testing
