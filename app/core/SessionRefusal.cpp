#include "app/core/SessionRefusal.h"

#include <string>

#include "app/core/AppContext.h"
#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Widgets.h"
#include "protocol/ReplyTexts.h"

namespace brisk::app {

bool IsSessionRefused(std::string_view reply) { return reply == protocol::replies::kSessionRefused; }

void ForgetPlayer(AppContext& context) {
  platform::SettingsStore& settings = context.Settings();
  for (std::string_view key : {keys::UserID, keys::Name, keys::Surname, keys::Email, keys::PlayerEmail,
                               keys::PlayerName, keys::PlayerSurname, keys::Token, keys::Handle}) {
    settings.SetText(key, "");
  }
  settings.SetInt(keys::AutoLogin, 0);
  context.IdentityToken().Forget();
}

engine::Routine<> EndRefusedSession(AppContext& context, engine::Label* errorLabel, LoadScene* switcher) {
  widgets::ShowStatus(errorLabel, std::string(kLogInAgainMessage));
  // A second refusal of the same ended session (a report still on its way when the first came
  // back) finds the player already forgotten: it must not leave an empty address for the login
  // screen in place of the one the first refusal kept.
  if (!context.Settings().GetText(keys::Token).empty()) {
    context.Log().Warning("The server refused the session; logging out");
    context.LastEndedSession().Record({context.Settings().GetText(keys::Email), std::string(kLogInAgainMessage)});
    ForgetPlayer(context);
  }
  if (switcher == nullptr) {
    if (engine::GameObject* manager = context.Engine().Find("SceneManager")) switcher = manager->GetComponent<LoadScene>();
  }
  if (switcher != nullptr) switcher->Loadscene(std::string(screens::Login));
  co_return;
}

}  // namespace brisk::app
