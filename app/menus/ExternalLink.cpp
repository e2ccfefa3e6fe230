/*
 * Passes the address to the platform's opener and logs the error text of a failed result.
 */
#include "app/menus/ExternalLink.h"

#include "app/core/AppContext.h"

namespace brisk::app::menus {

void OpenExternalUrl(AppContext& context, std::string_view url) {
  platform::UrlOpenResult opened = context.Platform().urlOpener->Open(url);
  if (!opened) context.Log().Warning(opened.errorText);
}

}  // namespace brisk::app::menus
