/*
 * Builds the text forms of a person's name and a sign-in error.
 */
#include "platform/SignInWithApple.h"

namespace brisk::platform {

std::string ApplePersonName::ToText() const {
  std::string text;
  for (const std::string* part : {&givenName, &middleName, &familyName}) {
    if (part->empty()) continue;
    // Spaces go only between parts: {"Demo", "", "Player"} gives "Demo Player".
    if (!text.empty()) text += ' ';
    text += *part;
  }
  return text;
}

std::string AppleSignInError::ToText() const {
  return description + " (code " + std::to_string(code) + ")";
}

}  // namespace brisk::platform
