/*
 * Hands the configured web site address to OpenExternalUrl, which logs a refusal.
 */
#include "app/menus/BuyDevDrinkScript.h"

#include "app/core/AppContext.h"
#include "app/menus/ExternalLink.h"

namespace brisk::app::menus {

void BuyDevDrinkScript::OpenURL() { OpenExternalUrl(context_, context_.Platform().config.websiteUrl); }

}  // namespace brisk::app::menus
