#pragma once
// A picture in its rectangle, or a plain colour when it has none.

#include "engine/Geometry.h"
#include "engine/Graphic.h"
#include "platform/Image.h"

namespace brisk::engine {

class ImageView : public Graphic {
 public:
  explicit ImageView(platform::ImagePtr image = nullptr) : image_(std::move(image)) {}

  // The picture shown; shared with whoever else holds it. Null shows `colour` as a fill.
  const platform::ImagePtr& Image() const { return image_; }
  void SetImage(platform::ImagePtr image) { image_ = std::move(image); }

  Colour colour = colours::kWhite;  // the tint of the picture, or the fill without one
  bool preserveAspect = false;      // fit the picture inside the rectangle, centred, keeping its shape
  float cornerRadius = 0.0f;        // rounds the plain fill (pictures are drawn square)

  // Where the picture lands inside `rect` (all of it unless preserveAspect).
  RectF ImageRect(const RectF& rect) const;
  void Draw(const DrawContext& context) override;

 private:
  platform::ImagePtr image_;
};

}  // namespace brisk::engine
