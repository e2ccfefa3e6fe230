/*
 * Keeps settings in one map of typed values, where setting a key replaces its old value even when
 * the type differs. A read of a missing key gives empty text or 0 and stores nothing.
 */
#include "platform/MemorySettingsStore.h"

namespace brisk::platform {

std::string MemorySettingsStore::GetText(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return {};
  // get_if is null when the key holds another type, so a number set with SetInt reads as empty
  // text, not as its digits.
  const auto* text = std::get_if<std::string>(&it->second);
  return text ? *text : std::string();
}

int MemorySettingsStore::GetInt(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const auto* number = std::get_if<int>(&it->second);
  return number ? *number : 0;
}

void MemorySettingsStore::SetText(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), SettingsValue(std::string(value)));
}

void MemorySettingsStore::SetInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), SettingsValue(value));
}

bool MemorySettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemorySettingsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

}  // namespace brisk::platform
