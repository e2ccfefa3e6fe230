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
class ServerLog;
class PushHub;

// The domain the scripts call; every reference outlives the routes.
struct GameServices {
  Accounts& accounts;
  Wallet& wallet;
  Catalogue& catalogue;
  Entries& entries;
  Votes& votes;
  ServerLog& log;
  PushHub& push;
  std::string pushAppId;  // the push application id the channel accepts
};

// Registers every script of the endpoint index under its path.
void RegisterScripts(Router& router, GameServices& services);

using protocol::UrlForm;

std::string CheckNewContentScript(const UrlForm& form, const RequestContext& context, GameServices& services);
std::string GetCompsScript(const UrlForm& form, const RequestContext& context, GameServices& services);
std::string GetNewCompNameScript(const UrlForm& form, const RequestContext& context, GameServices& services);
std::string UpdateCompUIScript(const UrlForm& form, const RequestContext& context, GameServices& services);
std::string GetWinnerForEndCompsScript(const UrlForm& form, const RequestContext& context, GameServices& services);
std::string EnterCompScript(const UrlForm& form, const RequestContext& context, GameServices& services);
std::string GetComingSoonCompsScript(const UrlForm& form, const RequestContext& context, GameServices& services);
std::string GetAllComingSoonCompsScript(const UrlForm& form, const RequestContext& context, GameServices& services);
std::string UpdateComingSoonCompsScript(const UrlForm& form, const RequestContext& context, GameServices& services);
std::string UpdateCurrencyScript(const UrlForm& form, const RequestContext& context, GameServices& services);
std::string SignUpScript(const UrlForm& form, const RequestContext& context, GameServices& services);
std::string UserLoginEmailScript(const UrlForm& form, const RequestContext& context, GameServices& services);
std::string ConfirmLoginScript(const UrlForm& form, const RequestContext& context, GameServices& services);
std::string UserLoginFGAScript(const UrlForm& form, const RequestContext& context, GameServices& services);
std::string UpdatePasswordScript(const UrlForm& form, const RequestContext& context, GameServices& services);
// The push channel: a stream of the player's notifications, or a refusal.
StreamStart PushChannelScript(const UrlForm& form, const RequestContext& context, GameServices& services);

}  // namespace brisk::server
