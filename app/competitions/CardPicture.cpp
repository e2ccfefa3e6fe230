#include "app/competitions/CardPicture.h"

#include "app/competitions/CompImageCache.h"
#include "app/core/AppContext.h"
#include "app/core/CachedPicture.h"
#include "engine/Application.h"

namespace brisk::app::competitions {

engine::Routine<bool> ShowCachedPicture(AppContext& context, engine::ImageView* view, std::string address,
                                        float aspect) {
  auto load = LoadCachedPicture(context.Engine().Workers(), std::move(address), aspect);
  co_return co_await ShowCachedPicture(context, view, std::move(load));
}

engine::Routine<bool> ShowCachedPicture(AppContext& context, engine::ImageView* view,
                                        engine::BackgroundJob<CachedPicture> load) {
  // Taken before the wait: the view's card may go while the picture decodes.
  engine::ComponentHandle<engine::ImageView> shownIn;
  if (view != nullptr) shownIn = engine::ComponentHandle<engine::ImageView>(*view);
  CachedPicture picture = co_await std::move(load);
  if (!picture.image) {
    context.Log().Error(picture.errorText);
    // Kept, it would be refused on every visit, and never fetched again as the cache stands.
    if (picture.refused) ForgetCachedPicture(context.Log(), picture.path, "refused");
    co_return false;
  }
  if (engine::ImageView* shown = shownIn.Get()) {
    shown->SetImage(picture.image);
    shown->colour = engine::colours::kWhite;
  }
  co_return true;
}

}  // namespace brisk::app::competitions
