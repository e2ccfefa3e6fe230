#include "app/accounts/LogoutScript.h"

#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/SessionRefusal.h"

namespace brisk::app::accounts {

void LogoutScript::logout() {
  ForgetPlayer(context_);
  if (SceneChange) SceneChange->Loadscene(std::string(screens::LandingScreen));
}

}  // namespace brisk::app::accounts
