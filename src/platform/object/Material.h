#pragma once
// A material: shared by name between renderers until a renderer asks for its
// own copies (see Renderer::own_materials).
#include <string>

#include "platform/base/Math.h"
#include "platform/object/Ref.h"

namespace engine {

class Material : public Trackable {
 public:
  Material(std::string name, const Colour& colour) : name_(std::move(name)), colour_(colour) {}
  const std::string& name() const { return name_; }
  const Colour& colour() const { return colour_; }
  void set_colour(const Colour& c) { colour_ = c; }

 private:
  std::string name_;
  Colour colour_;
};

}  // namespace engine
