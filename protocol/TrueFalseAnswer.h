#pragma once
// The answer of a competition's true/false question. The catalogue stores it as a word ("True",
// "yes", ...); the player's choice travels as one of the two answer values.

#include <optional>
#include <string_view>

namespace brisk::protocol {

inline constexpr std::string_view kAnswerTrue = "True";
inline constexpr std::string_view kAnswerFalse = "False";

struct TrueFalseAnswer {
  std::string_view value;  // kAnswerTrue or kAnswerFalse
  bool yesNo = false;      // the stored word was a yes/no word: the choices read YES and NO
};

// The answer a stored word stands for, compared exactly: "True"/"true" and "Yes"/"yes" are true,
// "False"/"false" and "No"/"no" are false. nullopt for any other text ("TRUE", "yes ", empty).
inline std::optional<TrueFalseAnswer> ReadStoredAnswer(std::string_view stored) {
  if (stored == "True" || stored == "true") return TrueFalseAnswer{kAnswerTrue, false};
  if (stored == "Yes" || stored == "yes") return TrueFalseAnswer{kAnswerTrue, true};
  if (stored == "False" || stored == "false") return TrueFalseAnswer{kAnswerFalse, false};
  if (stored == "No" || stored == "no") return TrueFalseAnswer{kAnswerFalse, true};
  return std::nullopt;
}

}  // namespace brisk::protocol
