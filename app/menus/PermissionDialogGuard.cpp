/*
 * Reports an unanswered dialog on destruction, so an answer must set the flag before the dialog is
 * destroyed.
 */
#include "app/menus/PermissionDialogGuard.h"

namespace brisk::app::menus {

void PermissionDialogGuard::OnDestroy() {
  if (!answered && closedUnanswered) closedUnanswered();
}

}  // namespace brisk::app::menus
