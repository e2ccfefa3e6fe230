#pragma once
// One thin handler per server script: read the form, call the domain, write the reply text.

#include <string>

#include "protocol/UrlForm.h"
#include "server/http/Router.h"

namespace brisk::server {

class Accounts;
class Wallet;
class Catalogue;
class Entries;
class Votes;
class HouseAds;
class ServerLog;
class PushHub;
class PushChannels;
class CoinDrops;
class PasswordResets;

// The domain the scripts call; every reference outlives the routes.
struct GameServices {
  Accounts& accounts;
  Wallet& wallet;
  Catalogue& catalogue;
  Entries& entries;
  Votes& votes;
  HouseAds& ads;
  CoinDrops& coinDrops;
  PasswordResets& resets;
  ServerLog& log;
  PushHub& push;
  PushChannels& pushChannels;  // opens the push channel, with what a phone that reconnects missed
  std::string pushAppId;  // the push application id the channel accepts
};

// Registers every script of the endpoint index under its path.
void RegisterScripts(Router& router, GameServices& services);

using protocol::UrlForm;

ScriptReply CheckNewContentScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply GetCompsScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply GetNewCompNameScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply UpdateCompUIScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply GetWinnerForEndCompsScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply GetWalletHistoryScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply GetDrawRecordScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply EnterCompScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply GetComingSoonCompsScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply GetAllComingSoonCompsScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply UpdateComingSoonCompsScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply UpdateCurrencyScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply SignUpScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply UserLoginEmailScript(const UrlForm& form, const RequestContext& context, GameServices& services);
// The two scripts that check a password hold their refusals back (ScriptReply::hold).
ScriptReply ConfirmLoginScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply UserLoginFGAScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply GetAdCreativesScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply ReportAdScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply UpdatePasswordScript(const UrlForm& form, const RequestContext& context, GameServices& services);
// The forgotten password: the mailed code, then the code with the new password.
ScriptReply RequestResetCodeScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply ResetPasswordScript(const UrlForm& form, const RequestContext& context, GameServices& services);
// The earning scripts: the server decides what each pays.
ScriptReply GetTicketOffersScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply ExchangeTicketsScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply ClaimStepsScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply StartCoinDropScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply ClaimCoinDropScript(const UrlForm& form, const RequestContext& context, GameServices& services);
ScriptReply LogoutScript(const UrlForm& form, const RequestContext& context, GameServices& services);
// The push channel: a stream of the player's notifications, or a refusal.
StreamStart PushChannelScript(const UrlForm& form, const RequestContext& context, GameServices& services);

}  // namespace brisk::server
