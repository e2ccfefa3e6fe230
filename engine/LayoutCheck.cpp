/*
 * Walks the object tree as it would be drawn and collects layout problems: text below the minimum
 * size, text too big for its rectangle, controls covered at their centre, and texts drawn over
 * each other. Each visit derives an object's place from its parent's, checks its components and
 * passes the place on to its children. Texts and opaque fills share one running order number,
 * which the overlap pass uses afterwards to tell whether a fill lies between two texts. The layout
 * has to be current before the walk, and overlaps can be judged only once every root has been
 * visited.
 */
#include "engine/LayoutCheck.h"

#include <algorithm>
#include <cstdio>

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/FadeGroup.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/Renderer.h"
#include "engine/Selectable.h"
#include "engine/TextBlock.h"
#include "engine/VerticalList.h"
#include "engine/detail/UiTree.h"

namespace brisk::engine {

namespace {

const Vec2 kCanvasSize{kCanvasWidth, kCanvasHeight};

std::string Units(Vec2 size) {
  char text[48];
  std::snprintf(text, sizeof text, "%.0f x %.0f", static_cast<double>(size.x), static_cast<double>(size.y));
  return text;
}

std::string Units(float size) {
  char text[24];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(size));
  return text;
}

// What an object inherits from its parent. Visit works on a copy, so changes reach descendants but
// not siblings; the defaults describe the whole canvas, as a root sees it.
struct Place {
  const GameObject* layer = nullptr;  // the overlay the object is drawn in (a full-canvas scrim), or null
  WorldTransform transform;
  Vec2 size = kCanvasSize;
  RectF clip{0.0f, 0.0f, kCanvasWidth, kCanvasHeight};  // what of the canvas can show here
  float alpha = 1.0f;
  bool reachable = true;  // no fade group above lets the pointer through
};

class Checker {
 public:
  Checker(Application& app, const LayoutCheckOptions& options) : app_(app), options_(options) {}

  void Visit(GameObject& object, const Place& parent) {
    if (!object.ActiveInHierarchy()) return;
    Place place = parent;
    place.transform = object.Rect().Child(parent.transform, parent.size);
    place.size = object.Rect().SizeIn(parent.size);
    // place.size stays unscaled because children are laid out against it; only the canvas
    // rectangle is scaled. A 200 x 100 object at scale 0.5 covers 100 x 50.
    const Vec2 worldSize = place.size * place.transform.scale;
    const RectF rect{place.transform.origin.x, place.transform.origin.y, worldSize.x, worldSize.y};
    const VerticalList* list = nullptr;
    bool clips = false;
    for (const auto& component : object.Components()) {
      const auto& roles = component->Roles();
      if (roles.fade != nullptr && roles.fade->IsActiveAndEnabled()) {
        // Clamping keeps a group set above 1 from making up for a faint group higher up.
        place.alpha *= std::clamp(roles.fade->alpha, 0.0f, 1.0f);
        place.reachable = place.reachable && roles.fade->blocksRaycasts;
      }
      if (roles.list != nullptr && roles.list->IsActiveAndEnabled()) list = roles.list;
      clips = clips || roles.clips;
    }
    if (place.alpha <= 0.0f) return;  // nothing below shows
    const RectF shown = place.clip.Intersect(rect);
    // A nested overlay replaces the outer one as the layer. This is set before the components are
    // checked, so the overlay's own text belongs to it too.
    if (CoversCanvas(rect) && TakesPointer(object)) place.layer = &object;
    // An object out of view skips its own checks, but its children are still visited since they
    // may lie outside its rectangle.
    if (!shown.Empty()) {
      for (const auto& component : object.Components()) CheckComponent(object, *component, rect, place);
    }
    // Narrowed only now, because the clip applies to the children and not to the object's own
    // components.
    if (clips) place.clip = shown;
    for (const auto& child : object.AllChildren()) {
      if (list == nullptr || list->ShowsRow(*child)) Visit(*child, place);
    }
  }

  // Two texts drawn over each other in the same layer, each once.
  void CheckOverlaps() {
    // Texts are stored in visiting order, so a is drawn before b, each pair is met once and the
    // report names the later text.
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      for (std::size_t j = i + 1; j < texts_.size(); ++j) {
        const DrawnText& a = texts_[i];
        const DrawnText& b = texts_[j];
        if (a.layer != b.layer) continue;
        const RectF overlap = a.box.Intersect(b.box);
        // A pixel or two where line boxes meet is the fonts' spacing, not text over text.
        if (overlap.w > kOverlapSlack && overlap.h > kOverlapSlack && !Hidden(overlap, a.order, b.order)) {
          Report(*b.object, "text \"" + b.label->Text() + "\" runs into the text of " + a.object->Path());
        }
      }
    }
  }

  std::vector<LayoutProblem> problems;

 private:
  // Both sides of the overlap must exceed this: 300 x 4 units passes, 300 x 5 is reported.
  static constexpr float kOverlapSlack = 4.0f;

  struct DrawnText {
    const GameObject* object;
    const Label* label;
    const GameObject* layer;
    RectF box;  // where the text's lines are drawn
    std::size_t order;  // in drawing order among texts and opaque fills
  };
  struct OpaqueFill {
    RectF rect;
    std::size_t order;
  };

  // Whether an opaque fill drawn between two texts hides `overlap` of the first (a banner's card).
  bool Hidden(const RectF& overlap, std::size_t first, std::size_t second) const {
    // A single fill has to cover the whole overlap; two that cover half each do not count. With
    // texts numbered 0 and 2, only a fill numbered 1 can hide the first.
    for (const OpaqueFill& fill : fills_) {
      if (fill.order > first && fill.order < second && fill.rect.Intersect(overlap) == overlap) return true;
    }
    return false;
  }

  // A panel or a button whose fill hides what was drawn under it.
  static bool IsOpaqueFill(const Component& component) {
    if (const auto* panel = dynamic_cast<const Panel*>(&component)) return panel->colour.a == 255;
    if (const auto* button = dynamic_cast<const Button*>(&component)) {
      // The colour depends on the button's current state, so the same button may hide text when
      // enabled and not when disabled.
      return (button->IsInteractable() ? button->normalColour : button->disabledColour).a == 255;
    }
    return false;
  }

  static bool CoversCanvas(const RectF& rect) {
    return rect.x <= 0.0f && rect.y <= 0.0f && rect.Right() >= kCanvasWidth && rect.Bottom() >= kCanvasHeight;
  }

  static bool TakesPointer(const GameObject& object) {
    for (const auto& component : object.Components()) {
      const Graphic* graphic = component->Roles().graphic;
      if (graphic != nullptr && graphic->IsActiveAndEnabled() && graphic->raycastTarget) return true;
    }
    return false;
  }

  // The block of lines inside `rect` as the label aligns it, cut to what its clip shows.
  static RectF TextBox(const Label& label, const RectF& rect, Vec2 size, const RectF& clip) {
    // In a rectangle at x 100 and 200 wide, text 80 wide starts at 100, 160 or 220 for left,
    // centre and right. Centred text 240 wide starts at 80, spilling over both sides, which is how
    // it can run into a neighbour.
    float x = rect.x;
    if (label.align == TextAlign::kCentre) x = rect.x + (rect.w - size.x) * 0.5f;
    if (label.align == TextAlign::kRight) x = rect.Right() - size.x;
    float y = rect.y;
    if (label.verticalAlign == VerticalAlign::kMiddle) y = rect.y + (rect.h - size.y) * 0.5f;
    if (label.verticalAlign == VerticalAlign::kBottom) y = rect.Bottom() - size.y;
    return clip.Intersect({x, y, size.x, size.y});
  }

  std::vector<DrawnText> texts_;
  std::vector<OpaqueFill> fills_;
  std::size_t drawn_ = 0;

  void CheckComponent(GameObject& object, Component& component, const RectF& rect, const Place& place) {
    if (!component.IsActiveAndEnabled()) return;
    if (auto* label = dynamic_cast<Label*>(&component)) CheckLabel(object, *label, rect, place);
    // Under a fade group below 1 the fill lets earlier text show through, so it is not recorded as
    // hiding anything.
    if (IsOpaqueFill(component) && place.alpha >= 1.0f) fills_.push_back({place.clip.Intersect(rect), drawn_++});
    if (auto* control = dynamic_cast<Selectable*>(&component); control != nullptr && place.reachable) {
      CheckReach(object, *control, place);
    }
  }

  void CheckLabel(GameObject& object, const Label& label, const RectF& rect, const Place& place) {
    if (label.Text().empty() || label.colour.a == 0) return;
    const float scale = place.transform.scale.y;
    const float built = label.FontSize() * scale;
    const std::string quoted = "\"" + label.Text() + "\"";
    // The slack absorbs rounding: with a minimum of 24, 23.96 passes and 23.9 is reported. The
    // built size is tested, before the player's text scale.
    if (built + 0.05f < options_.minFontSize) {
      Report(object, "text " + quoted + " is " + Units(built) + " units, under the " + Units(options_.minFontSize) +
                         " smallest");
    }
    const Vec2 box{rect.w, rect.h};
    Renderer& renderer = app_.GetRenderer();
    // The same size rule as Label::Draw, so the fit is judged at the size the player would see.
    const float size = label.ShownFontSize(renderer, box, scale, app_.TextScale());
    const TextBlockSize block = MeasureTextBlock(renderer, label.Text(), size, label.Bold(), label.wrap ? box.x : 0.0f);
    // Text clipped away entirely stays out of the overlap pass, though its fit is still checked
    // below.
    if (const RectF drawn = TextBox(label, rect, block.size, place.clip); !drawn.Empty()) {
      texts_.push_back({&object, &label, place.layer, drawn, drawn_++});
    }
    if (!FitsBox(block, box)) {
      Report(object, "text " + quoted + " needs " + Units(block.size) + ", its rectangle is " + Units(box));
    }
  }

  void CheckReach(GameObject& object, const Selectable& control, const Place& place) {
    if (!control.IsInteractable()) return;
    const Vec2 centre = object.WorldRect().Centre();
    if (!place.clip.Contains(centre)) return;  // scrolled or clipped out of view
    const Input& input = app_.GetInput();
    if (input.Reaches(object)) return;
    const GameObject* hit = input.HitTest(centre);
    // Nothing is reported when the centre hits no object, or when the cover is part of a
    // full-canvas overlay.
    if (hit != nullptr && !UnderModal(*hit, object)) Report(object, "covered at its centre by " + hit->Path());
  }

  // Whether `cover` belongs to an overlay that spans the whole canvas (a dialog over its scrim),
  // which covers `control` on purpose: an ancestor of `cover` that `control` does not share.
  static bool UnderModal(const GameObject& cover, const GameObject& control) {
    // Shared ancestors are tested first, so a full-canvas screen holding both objects does not
    // pass for an overlay. A dialog's scrim that does not contain the control does.
    for (const GameObject* above = &cover; above != nullptr; above = above->Parent()) {
      if (IsAncestorOrSelf(*above, control)) return false;
      if (CoversCanvas(above->WorldRect())) return true;
    }
    return false;
  }

  static bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject& object) {
    for (const GameObject* at = &object; at != nullptr; at = at->Parent()) {
      if (at == &ancestor) return true;
    }
    return false;
  }

  void Report(const GameObject& object, std::string what) { problems.push_back({object.Path(), std::move(what)}); }

  Application& app_;
  const LayoutCheckOptions& options_;
};

}  // namespace

std::vector<LayoutProblem> CheckLayout(Application& app, const LayoutCheckOptions& options) {
  // The walk reads rectangles and hit tests as they stand, so arranged children must be in place
  // first.
  detail::LayoutTree(app.ObjectWorld());
  Checker checker(app, options);
  // One checker serves all roots, so texts under different roots are compared as well.
  for (GameObject* root : app.Roots()) checker.Visit(*root, Place{});
  checker.CheckOverlaps();
  // A member of a local object is not moved implicitly on return; without the move the list would
  // be copied.
  return std::move(checker.problems);
}

}  // namespace brisk::engine
