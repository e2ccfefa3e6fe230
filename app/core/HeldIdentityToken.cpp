/*
 * Stores one token with its subject and gives it back only for that same subject.
 */
#include "app/core/HeldIdentityToken.h"

#include <utility>

namespace brisk::app {

void HeldIdentityToken::Hold(std::string subject, std::string identityToken) {
  if (identityToken.empty()) {
    Forget();
    return;
  }
  subject_ = std::move(subject);
  identityToken_ = std::move(identityToken);
}

std::string HeldIdentityToken::For(std::string_view subject) const {
  // A token held under an empty subject can therefore not be read back.
  if (subject.empty() || subject != subject_) return {};
  return identityToken_;
}

void HeldIdentityToken::Forget() {
  subject_.clear();
  identityToken_.clear();
}

}  // namespace brisk::app
