#pragma once
// What a customer's target picture asks for (its TargetRecipe, read once from
// the picture's name) against that customer's own objects: "customer male brown buzz beard round
// glasses" shows the customer's own hair object whose name says buzz, keeps
// their own beard, and puts on the glasses whose name says round. A colour
// word before "hair", "shirt" or "skin" asks for that part in the colour the
// stand's spray for it gives; other colour words only describe the customer.
// "shaven" (or "clean", "no beard") takes the customer's own beard off.
// Whatever the picture asks for that the customer cannot get (a style they
// have no object for, a beard on a beardless face) is listed, for the scene
// checks.
#include <string>
#include <string_view>
#include <vector>

#include "media/TargetRecipe.h"
#include "platform/base/Math.h"

namespace engine {
class Engine;
class Material;
class SceneObject;
}  // namespace engine

class Customer;

namespace app::media {

struct TargetLook {
  /// Every object of the customer the picture decides about (hair styles, beards, masks, glasses), and the
  /// ones among them it shows; objects of the customer that are not listed keep their own state.
  std::vector<const engine::SceneObject*> decided;
  std::vector<const engine::SceneObject*> shown;
  /// The colours the customer's own hair, body and shirt materials have in the picture.
  struct Tint {
    const engine::Material* material;
    engine::Colour colour;
  };
  std::vector<Tint> tints;
  /// What the picture asks for that this customer cannot be given.
  std::vector<std::string> unmet;

  /// The look `picture` asks of `customer` (the stand's sprays are found in `engine`).
  static TargetLook resolve(const engine::Engine& engine, const Customer& customer, std::string_view picture);
  static TargetLook resolve(const engine::Engine& engine, const Customer& customer,
                            const TargetRecipe& recipe);
  /// Whether the picture shows `object` (true for objects it does not decide about and that are active).
  bool shows(const engine::SceneObject& object) const;
  /// The colour a material has in the picture, or nullptr when the picture leaves it as it is.
  const engine::Colour* tint_of(const engine::Material* material) const;

  /// The stand items whose colours the sprays give, by the part they colour.
  static constexpr std::string_view kHairSpray = "hairspray5";
  static constexpr std::string_view kBodySpray = "bodyspray4";
  static constexpr std::string_view kShirtSpray = "shirtspray11";
};

}  // namespace app::media
