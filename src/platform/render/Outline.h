#pragma once
// The outline highlight: a coloured silhouette around the renderers
// registered with it, drawn by the front end while the component is on (its
// enabled switch, on at once when added at run time), so game code picks which
// parts glow. An outline with none registered lights the object it is on,
// children included: what it was attached to is what is looked at.
#include <vector>

#include "platform/base/Math.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/render/Renderer.h"

namespace engine {

class Outline : public Component {
 public:
  static void describe(ClassBuilder<Outline>& c) {
    c.field("colour", &Outline::colour)
        .field("width", &Outline::width)
        .field("renderers", &Outline::renderers_);
  }

  Colour colour{1, 0.85f, 0.2f, 1};
  /// Thickness of the silhouette in pixels of the 1080-pixel-high reference screen.
  float width = 4;

  /// Registers a renderer; one already registered stays registered once.
  void add_renderer(Renderer& renderer);
  /// Stops outlining a renderer, for parts that leave the highlighted object.
  void remove_renderer(const Renderer& renderer);
  /// Stops outlining every renderer; the outline itself stays on.
  void clear_renderers() { renderers_.clear(); }
  /// The registered renderers that still exist, in registration order.
  std::vector<Ref<Renderer>> renderers() const;
  /// The same into `out`, in the room it has (a drawn frame asks every frame).
  void renderers_into(std::vector<Ref<Renderer>>& out) const;

 private:
  std::vector<Ref<Renderer>> renderers_;
};

}  // namespace engine
