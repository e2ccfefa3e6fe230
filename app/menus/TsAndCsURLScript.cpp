/*
 * Joins the configured site address and a fixed path; the path brings its own leading slash.
 */
#include "app/menus/TsAndCsURLScript.h"

#include <string>

#include "app/core/AppContext.h"
#include "app/menus/ExternalLink.h"

namespace brisk::app::menus {

void TsAndCsURLScript::OpenURL() {
  OpenExternalUrl(context_, context_.Platform().config.websiteUrl + "/privacy-policy-and-terms-and-conditions");
}

}  // namespace brisk::app::menus
