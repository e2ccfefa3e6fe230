#pragma once
// Fitting a competition picture to the band it is shown in.

#include "platform/Image.h"

namespace brisk::app {

// The largest centred part of `image` with width:height `aspect`, so that it fills a band of that
// shape without stretching; the image itself when it has that shape already or is empty.
platform::ImagePtr CropToAspect(const platform::ImagePtr& image, float aspect);

}  // namespace brisk::app
