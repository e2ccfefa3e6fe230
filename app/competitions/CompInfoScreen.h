#pragma once
// The competition screen ("CompInfo"): the competition's picture, name, end date, ticket cost,
// description and rules, its question with the two answer buttons, the send button and the
// message line, under a loading cover until the picture has loaded; CompInfoScript on "Manager".

#include "engine/Geometry.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::competitions {

// The picture band's size in canvas units, and its width over height.
inline constexpr engine::Vec2 kCompInfoPictureSize{945.0f, 530.0f};
inline constexpr float kCompInfoPictureAspect = kCompInfoPictureSize.x / kCompInfoPictureSize.y;

void BuildCompInfoScreen(AppContext& context);

}  // namespace brisk::app::competitions
