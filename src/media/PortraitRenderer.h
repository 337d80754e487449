#pragma once
// Target pictures drawn from the customer they are for: the current customer
// (Client[ClientSpawnRandom]) rendered head and shoulders from the front,
// with the look its picture's name asks for (TargetLook), into a picture of
// its own. The same meshes, materials and light as in the shop, so the face,
// skin, build and clothes in the frame are the customer's own. Each picture
// is drawn once per customer and kept.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/CameraView.h"
#include "media/Gl.h"
#include "media/Image.h"
#include "media/Texture.h"
#include "platform/object/Ref.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app::media {

class SceneCollector;
class SceneRenderer;

class PortraitRenderer {
 public:
  /// Size of a picture in pixels.
  static constexpr int kWidth = 256;
  static constexpr int kHeight = 288;

  PortraitRenderer() = default;
  // Owns GL objects of the context it was made in.
  ~PortraitRenderer();
  PortraitRenderer(const PortraitRenderer&) = delete;
  PortraitRenderer& operator=(const PortraitRenderer&) = delete;

  /// Draws the customer pictures the canvas shows for the current customer that are not drawn yet. Call it
  /// between frames' drawing: it draws into a framebuffer of its own and leaves the window's bound.
  void prepare(engine::Engine& engine, SceneRenderer& renderer, SceneCollector& collector);
  /// The picture of that name drawn for the current customer, or nullptr (the painted one serves then).
  const Texture* texture(const std::string& name) const;

  /// Draws `picture` as `customer` (an object with a Customer) would look in it.
  Image render(engine::Engine& engine, const engine::SceneObject& customer, std::string_view picture,
               SceneRenderer& renderer, SceneCollector& collector);
  /// Where a point in the customer's own space lands in a picture, in pixels from the top left.
  static engine::Vec2 project(const engine::Vec3& customer_point);

 private:
  bool make_target();

  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  struct Drawn {
    engine::Ref<const engine::SceneObject> customer;
    std::string picture;
    std::unique_ptr<Texture> texture;
  };
  std::vector<Drawn> drawn_;
  std::map<std::string, bool, std::less<>> portraits_;  // whether a picture name is a customer's
  const engine::SceneObject* current_ = nullptr;
};

}  // namespace app::media
