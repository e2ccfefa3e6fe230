#pragma once
// Showing a competition's cached picture in an image view: the file is read, decoded and cropped
// to the band it fills on the engine's worker pool (CachedPicture.h).

#include <string>

#include "app/core/CachedPicture.h"
#include "engine/ImageView.h"
#include "engine/ObjectHandle.h"
#include "engine/Routine.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::competitions {

// Loads the picture at `address` ("file://" followed by an absolute path) and shows it in `view`,
// cropped to width:height `aspect`, untinted. True when it loaded; otherwise the reason goes to the
// log as an error line and `view` keeps what it showed; a picture refused for good (too large, or
// a format the app does not read) is also removed from the cache. `view` may be null, or destroyed
// before the picture is ready: then nothing is shown. `context` outlives the routine.
engine::Routine<bool> ShowCachedPicture(AppContext& context, engine::ImageView* view, std::string address,
                                        float aspect);
// The same for a load already under way (a walk that decodes its pictures ahead of itself), made
// with the shape of the band `view` fills: its picture is shown as it comes.
engine::Routine<bool> ShowCachedPicture(AppContext& context, engine::ImageView* view,
                                        engine::BackgroundJob<CachedPicture> load);

}  // namespace brisk::app::competitions
