/*
 * Switches the active state of the component's own object; accepting sets the wired toggle first,
 * if there is one.
 */
#include "app/accounts/TermMenu.h"

#include "engine/GameObject.h"

namespace brisk::app::accounts {

void TermMenu::Open() { Object().SetActive(true); }

void TermMenu::Accept() {
  if (Terms) Terms->SetIsOn(true);
  Close();
}

void TermMenu::Close() { Object().SetActive(false); }

}  // namespace brisk::app::accounts
