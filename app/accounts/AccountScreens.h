#pragma once
// The screens of the accounts feature, each built in code into the context's engine with its
// controllers wired, as a scene file would.

#include "app/core/AppContext.h"

namespace brisk::app::accounts {

// "Register": the e-mail step of registration (EmailRetriverManager, AppleSignInManager).
void BuildRegisterScreen(AppContext& context);
// "RegisteComplete": the registration form (SignUpManager, TermMenu).
void BuildRegisteCompleteScreen(AppContext& context);
// "Login": e-mail login and Sign in with Apple (EmailLoginManager, AppleLoginManager).
void BuildLoginScreen(AppContext& context);
// "LoginConfirm": the password confirmation of an e-mail login (ConfirmPasswordManager).
void BuildLoginConfirmScreen(AppContext& context);
// "ResetPassword": the forgotten password, by a code mailed to the account (ResetPasswordManager).
void BuildResetPasswordScreen(AppContext& context);
// "SettingsScene": the player's profile, the password change and logout (UpdateProfileScript,
// LogoutScript).
void BuildSettingsScreen(AppContext& context);

}  // namespace brisk::app::accounts
