/*
 * Signs in with one server request and stores what a later start needs. The routine posts the
 * e-mail, password and kept device key, then waits for the reply, and a token in that reply is
 * what counts as success. Token and device key are stored first, the password verifier last, after
 * a hash on the worker pool.
 */
#include "app/accounts/PasswordSignIn.h"

#include "app/accounts/DeviceKey.h"
#include "app/accounts/PasswordVerifier.h"
#include "app/core/ServerExchange.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Widgets.h"
#include "engine/WaitCombinators.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyTags.h"
#include "protocol/TaggedReply.h"

namespace brisk::app::accounts {

engine::Routine<SignInAnswer> SignInWithPassword(AppContext& context, engine::WorkerPool& workers, std::string email,
                                                 std::string password, engine::Label* errorText) {
  namespace fields = protocol::fields;
  // Shown through the server's check and the making of the verifier on the worker pool.
  widgets::ShowStatus(errorText, "Signing in...");
  protocol::UrlForm form;
  form.Add(std::string(fields::kSignUpEmail), email)
      .Add(std::string(fields::kPassword), password)
      .Add(std::string(fields::kDeviceKey), context.Settings().GetText(keys::DeviceKey));
  platform::HttpRequestPtr request =
      PostFormToServer(context, context.ServerUrl(protocol::endpoints::kConfirmLogin), form);
  co_await engine::WaitFor(request);

  if (!AnswerArrived(context, request->Outcome(), errorText)) co_return SignInAnswer::NoAnswer;
  // A reference into the request's outcome, so the request must stay held until the last use of
  // the reply.
  const std::string& reply = request->Outcome().text;
  LogReply(context, reply);
  const std::string token = protocol::GetDataValue(reply, protocol::tags::kToken);
  // Checked before the first write, so a refused password leaves the stored session, device key
  // and verifier as they were.
  if (token.empty()) co_return SignInAnswer::Refused;
  platform::SettingsStore& settings = context.Settings();
  settings.SetText(keys::Token, token);
  KeepDeviceKey(settings, reply);
  widgets::ShowStatus(errorText, "Signing in...");  // the answer cleared it; the hash takes a moment
  auto verifier = MakePasswordVerifierInBackground(workers, password);
  // A failed hash gives an empty verifier, which replaces the old one and matches no password; the
  // sign-in still counts as done.
  settings.SetText(keys::Pass, co_await std::move(verifier));
  co_return SignInAnswer::SignedIn;
}

}  // namespace brisk::app::accounts
