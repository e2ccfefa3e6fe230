#pragma once
// The persistent key-value store of the player's identity, totals, hand-over values and flags.

#include <string>
#include <string_view>

namespace brisk::platform {

// Text and integer values under text keys. A key holds one kind at a time: reading it as the other
// kind gives the missing value, so text "1" and integer 1 stay distinct. Main thread only.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The text under `key`; empty text when the key is missing or holds an integer.
  virtual std::string GetText(std::string_view key) const = 0;
  // The integer under `key`; 0 when the key is missing or holds text.
  virtual int GetInt(std::string_view key) const = 0;
  // Stores text under `key`, replacing any value of either kind. Readable at once; lasts across runs
  // once the next Flush returned (the app flushes at the end of every frame).
  virtual void SetText(std::string_view key, std::string_view value) = 0;
  // Stores an integer under `key`, replacing any value of either kind; lasts as SetText says.
  virtual void SetInt(std::string_view key, int value) = 0;
  // True when `key` holds a value of either kind.
  virtual bool HasKey(std::string_view key) const = 0;
  // Removes `key`; nothing happens when it is missing.
  virtual void DeleteKey(std::string_view key) = 0;
  // Makes every change since the last Flush last, in one write; nothing when there was none.
  virtual void Flush() {}
};

}  // namespace brisk::platform
