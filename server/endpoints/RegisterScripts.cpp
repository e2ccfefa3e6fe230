/*
 * Builds the routing table of the server. Each row pairs a path with its method, cost class,
 * refusal text and handler, and the loop turns the rows into routes on the router. The push
 * channel is added apart from the table, because its handler returns a StreamStart instead of a
 * ScriptReply. The routes keep a reference to the services, so these must outlive the router's use
 * of them.
 */
#include "protocol/Endpoints.h"
#include "protocol/TaggedReply.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

void RegisterScripts(Router& router, GameServices& services) {
  namespace paths = protocol::endpoints;
  using Script = ScriptReply (*)(const UrlForm&, const RequestContext&, GameServices&);
  // One row of the table. All its handlers share one signature, so a plain function pointer is
  // enough to hold them.
  struct Entry {
    std::string_view path;
    HttpMethod method;
    HandlerCost cost;
    // Should match what the script itself answers when it cannot act: UpdateCurrency has empty
    // text here because its script refuses with empty text, and a phone should not meet two
    // different refusals.
    std::string_view refusal;
    Script script;
  };
  constexpr auto kPost = HttpMethod::Post;
  constexpr auto kLight = HandlerCost::Light;
  constexpr auto kHeavy = HandlerCost::Heavy;  // hashes or verifies a password
  constexpr auto kWrite = HandlerCost::Write;  // a wallet, entry or vote write
  // A new script needs a row here as well as its declaration in Scripts.h. The order of values in
  // a row follows the fields of Entry.
  const Entry table[] = {
      {paths::kCheckNewContent, kPost, kLight, replies::kError, CheckNewContentScript},
      {paths::kGetComps, HttpMethod::Get, kLight, protocol::kNoData, GetCompsScript},
      {paths::kGetNewCompName, kPost, kLight, replies::kError, GetNewCompNameScript},
      {paths::kUpdateCompUI, kPost, kLight, replies::kError, UpdateCompUIScript},
      {paths::kGetWinnerForEndComps, kPost, kLight, protocol::kNoData, GetWinnerForEndCompsScript},
      {paths::kGetDrawRecord, kPost, kLight, protocol::kNoData, GetDrawRecordScript},
      {paths::kGetWalletHistory, kPost, kLight, replies::kError, GetWalletHistoryScript},
      {paths::kEnterComp, kPost, kWrite, replies::kError, EnterCompScript},
      {paths::kGetComingSoonComps, kPost, kLight, protocol::kNoData, GetComingSoonCompsScript},
      {paths::kGetAllComingSoonComps, kPost, kLight, protocol::kNoData, GetAllComingSoonCompsScript},
      {paths::kUpdateComingSoonComps, kPost, kWrite, replies::kError, UpdateComingSoonCompsScript},
      {paths::kUpdateCurrency, kPost, kWrite, {}, UpdateCurrencyScript},
      {paths::kSignUp, kPost, kHeavy, replies::kError, SignUpScript},
      {paths::kUserLoginEmail, kPost, kLight, replies::kError, UserLoginEmailScript},
      {paths::kConfirmLogin, kPost, kHeavy, replies::kError, ConfirmLoginScript},
      {paths::kUserLoginFGA, kPost, kLight, replies::kError, UserLoginFGAScript},
      {paths::kUpdatePassword, kPost, kHeavy, replies::kError, UpdatePasswordScript},
      {paths::kRequestResetCode, kPost, kLight, replies::kError, RequestResetCodeScript},
      {paths::kResetPassword, kPost, kHeavy, replies::kError, ResetPasswordScript},
      {paths::kGetAdCreatives, kPost, kLight, protocol::kNoData, GetAdCreativesScript},
      {paths::kReportAd, kPost, kWrite, replies::kError, ReportAdScript},
      {paths::kGetTicketOffers, HttpMethod::Get, kLight, protocol::kNoData, GetTicketOffersScript},
      {paths::kExchangeTickets, kPost, kWrite, replies::kError, ExchangeTicketsScript},
      {paths::kClaimSteps, kPost, kWrite, replies::kError, ClaimStepsScript},
      {paths::kStartCoinDrop, kPost, kWrite, replies::kError, StartCoinDropScript},
      {paths::kClaimCoinDrop, kPost, kWrite, replies::kError, ClaimCoinDropScript},
      {paths::kLogout, kPost, kLight, replies::kError, LogoutScript},
  };
  for (const auto& entry : table) {
    Route route;
    route.method = entry.method;
    route.cost = entry.cost;
    route.refusal = entry.refusal;
    // The function pointer is copied into the closure because the table is a local that ends with
    // this function. Capturing the entry by reference would leave every route dangling.
    route.handler = [script = entry.script, &services](const UrlForm& form, const RequestContext& context) {
      return script(form, context, services);
    };
    router.Add(entry.path, std::move(route));
  }
  router.AddStream(paths::kPushChannel, [&services](const UrlForm& form, const RequestContext& context) {
    return PushChannelScript(form, context, services);
  });
}

}  // namespace brisk::server
