#include "platform/render/Outline.h"

#include <algorithm>

namespace engine {

void Outline::add_renderer(Renderer& renderer) {
  // Destroyed renderers are dropped here, so a long-lived outline does not collect dead entries.
  std::erase_if(renderers_, [](const Ref<Renderer>& r) { return !r; });
  if (std::find(renderers_.begin(), renderers_.end(), &renderer) == renderers_.end())
    renderers_.emplace_back(&renderer);
}

void Outline::remove_renderer(const Renderer& renderer) {
  std::erase_if(renderers_, [&renderer](const Ref<Renderer>& r) { return !r || r.get() == &renderer; });
}

std::vector<Ref<Renderer>> Outline::renderers() const {
  std::vector<Ref<Renderer>> live;
  renderers_into(live);
  return live;
}

void Outline::renderers_into(std::vector<Ref<Renderer>>& out) const {
  out.clear();
  for (const Ref<Renderer>& r : renderers_)
    if (r) out.push_back(r);
}

}  // namespace engine
