#include "app/accounts/LogoutScript.h"

#include <string>

#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/ServerExchange.h"
#include "app/core/SessionRefusal.h"
#include "app/core/SettingsKeys.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"

namespace brisk::app::accounts {

void LogoutScript::logout() {
  // The server ends the session too. Its answer is not awaited: without a network the phone
  // still logs out, and the session then ends on the server by itself once unused.
  if (const std::string token = context_.Settings().GetText(keys::Token); !token.empty()) {
    protocol::UrlForm form;
    form.Add(std::string(protocol::fields::kToken), token);
    PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kLogout), form);
  }
  ForgetPlayer(context_);
  if (SceneChange) SceneChange->Loadscene(std::string(screens::LandingScreen));
}

}  // namespace brisk::app::accounts
