/*
 * Turns a posted sign-up form into an account: the fields are copied as they came into a
 * SignUpForm, Accounts::SignUp decides, and its outcome picks the reply text.
 */
#include "protocol/FormFields.h"
#include "server/domain/Accounts.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply SignUpScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  SignUpForm signUp;
  signUp.name = form.Get(fields::kSignUpName);
  signUp.surname = form.Get(fields::kSignUpSurname);
  signUp.email = form.Get(fields::kSignUpEmail);
  signUp.cell = form.Get(fields::kSignUpCell);
  signUp.password = form.Get(fields::kPassword);
  signUp.referralCode = form.Get(fields::kReferralCode);
  signUp.externalId = form.Get(fields::kExternalId);
  signUp.identityToken = form.Get(fields::kIdentityToken);
  auto result = services.accounts.SignUp(signUp);
  // Only a call that failed outright ends here; a refused sign-up is a successful result whose
  // outcome says why.
  if (!result) return Fault(services, "SignUp.php", result.ErrorText(), replies::kError);
  switch (result->outcome) {
    case SignUpOutcome::Created: return AccountReply(result->player, false, result->token);
    case SignUpOutcome::InvalidEmail: return std::string(replies::kInvalidEmail);
    case SignUpOutcome::EmailTaken: return std::string(replies::kEmailInUse);
    case SignUpOutcome::BadField: return std::string(replies::kError) + ": " + result->problem;
    case SignUpOutcome::ExternalIdTaken: return std::string(replies::kError) + ": this sign-in id already has an account";
    // Both leave the switch for the bare error text below, so the client gets no reason and cannot
    // tell a missing field from an unproven external id.
    case SignUpOutcome::MissingField:
    case SignUpOutcome::ExternalIdUnproven: break;
  }
  return std::string(replies::kError);
}

}  // namespace brisk::server
