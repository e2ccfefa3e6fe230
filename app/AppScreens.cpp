/*
 * Applies the stored text size, then pairs each screen name with the function that builds that
 * screen. The builders come from the accounts, competitions and wallet features, plus the landing
 * screen from core. Controllers change screen by handing the same name constants to LoadScene, as
 * the login controllers do with MainMenu and LoginConfirm.
 */
#include "app/AppScreens.h"

#include "app/accounts/AccountScreens.h"
#include "app/competitions/CompInfoScreen.h"
#include "app/competitions/EndedCompetitionScreen.h"
#include "app/competitions/MainMenuScreen.h"
#include "app/core/LandingScreen.h"
#include "app/core/ScreenNames.h"
#include "app/core/TextSize.h"
#include "app/wallet/CoinDropScreen.h"
#include "app/wallet/StepCounterScreen.h"
#include "app/wallet/TicketExchangeScreen.h"
#include "app/wallet/WalletHistoryScreen.h"

namespace brisk::app {

void RegisterAppScreens(AppContext& context) {
  // Runs ahead of the registrations, so the stored size is applied before the first builder is
  // handed over.
  ApplyStoredTextSize(context);
  // Each line passes the builder as a function and does not call it here.
  RegisterAppScreen(context, screens::LandingScreen, BuildLandingScreen);
  RegisterAppScreen(context, screens::Register, accounts::BuildRegisterScreen);
  RegisterAppScreen(context, screens::RegisteComplete, accounts::BuildRegisteCompleteScreen);
  RegisterAppScreen(context, screens::Login, accounts::BuildLoginScreen);
  RegisterAppScreen(context, screens::LoginConfirm, accounts::BuildLoginConfirmScreen);
  RegisterAppScreen(context, screens::ResetPassword, accounts::BuildResetPasswordScreen);
  RegisterAppScreen(context, screens::MainMenu, competitions::BuildMainMenu);
  RegisterAppScreen(context, screens::CompInfo, competitions::BuildCompInfoScreen);
  RegisterAppScreen(context, screens::EndedCompetition, competitions::BuildEndedCompetitionScreen);
  RegisterAppScreen(context, screens::SettingsScene, accounts::BuildSettingsScreen);
  RegisterAppScreen(context, screens::TicketExchange, wallet::BuildTicketExchangeScreen);
  RegisterAppScreen(context, screens::CoinDrop, wallet::BuildCoinDropScreen);
  RegisterAppScreen(context, screens::StepCounter, wallet::BuildStepCounterScreen);
  RegisterAppScreen(context, screens::WalletHistory, wallet::BuildWalletHistoryScreen);
}

}  // namespace brisk::app
