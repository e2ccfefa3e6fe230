// The settings file's parse and format. Properties: whatever a file holds, what is read from it
// is written out and read back the same, with no line skipped; and any keys and values, written
// out, read back the same.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>

#include "fuzz/Property.h"
#include "platform/detail/SettingsFileFormat.h"

namespace {

using namespace brisk::platform;

using brisk::fuzz::Check;

void CheckRoundTrip(const SettingsMap& values) {
  const auto text = detail::FormatSettingsFile(values);
  const auto parsed = detail::ParseSettingsFile(text);
  Check(parsed.badLines.empty(), "a written file reads without a skipped line");
  Check(parsed.values == values, "a written file reads back the same values");
  Check(detail::FormatSettingsFile(parsed.values) == text, "reading and writing again gives the same file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    CheckRoundTrip(detail::ParseSettingsFile(input.ConsumeRemainingBytesAsString()).values);
    return 0;
  }
  SettingsMap values;
  while (input.remaining_bytes() > 0) {
    auto key = input.ConsumeRandomLengthString(64);
    if (input.ConsumeBool()) {
      values.insert_or_assign(std::move(key), SettingsValue(input.ConsumeIntegral<int>()));
    } else {
      values.insert_or_assign(std::move(key), SettingsValue(input.ConsumeRandomLengthString(256)));
    }
  }
  CheckRoundTrip(values);
  return 0;
}
