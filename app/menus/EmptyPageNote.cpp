/*
 * Compares the list's child count with the note's state and switches the note only on a change.
 */
#include "app/menus/EmptyPageNote.h"

namespace brisk::app::menus {

void EmptyPageNote::Update() {
  if (Note == nullptr || List == nullptr) return;
  const bool empty = List->ChildCount() == 0;
  if (Note->ActiveSelf() != empty) Note->SetActive(empty);
}

}  // namespace brisk::app::menus
