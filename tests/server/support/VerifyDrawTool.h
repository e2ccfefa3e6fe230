#pragma once
// Runs tools/verify-draw on a draw record, as anyone holding the record would.

#include <string>

namespace brisk::server::testing {

struct ToolRun {
  int status = -1;  // the exit status; -1 when the tool did not run to its end
  std::string output;
};

// Writes `record` to a file, checks it with tools/verify-draw, and answers what the tool printed.
ToolRun VerifyDraw(const std::string& record);

}  // namespace brisk::server::testing
