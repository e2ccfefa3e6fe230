#pragma once
// A settings store that lives in memory only: the fake for tests.

#include "platform/SettingsStore.h"
#include "platform/SettingsValues.h"

namespace brisk::platform {

class MemorySettingsStore final : public SettingsStore {
 public:
  MemorySettingsStore() = default;
  // Starts with `values` already stored.
  explicit MemorySettingsStore(SettingsMap values) : values_(std::move(values)) {}

  std::string GetText(std::string_view key) const override;
  int GetInt(std::string_view key) const override;
  void SetText(std::string_view key, std::string_view value) override;
  void SetInt(std::string_view key, int value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;

  // Every stored value, for tests that compare the whole store.
  const SettingsMap& Values() const { return values_; }

 private:
  SettingsMap values_;
};

}  // namespace brisk::platform
