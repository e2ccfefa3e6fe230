#include "app/accounts/LogoutScript.h"

#include <string_view>

#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"

namespace brisk::app::accounts {

void LogoutScript::logout() {
  platform::SettingsStore& settings = context_.Settings();
  for (std::string_view key : {keys::UserID, keys::Name, keys::Surname, keys::Email, keys::PlayerEmail,
                               keys::PlayerName, keys::PlayerSurname, keys::Token}) {
    settings.SetText(key, "");
  }
  settings.SetInt(keys::AutoLogin, 0);
  context_.IdentityToken().Forget();
  if (SceneChange) SceneChange->Loadscene(std::string(screens::LandingScreen));
}

}  // namespace brisk::app::accounts
