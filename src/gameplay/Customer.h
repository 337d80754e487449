#pragma once
// A customer: resets its hair, beard and colours each time it becomes active,
// and reports its arrival at the chair.
#include <vector>

#include "platform/base/Math.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/object/Material.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Picture.h"

class ClientSystem;

class Customer : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::SceneObject>;
  static void describe(engine::ClassBuilder<Customer>& c);

  engine::Ref<ClientSystem> clientSystem;
  /// The customer's own hair: active after a reset; replaced by a new hairstyle after a cut.
  ObjectRef DefaultHair;
  engine::Ref<engine::Material> DefaultShirtMat;
  engine::Ref<engine::Material> DefaultHairMat;
  engine::Ref<engine::Material> DefaultBodyMat;
  engine::Colour DefaultShirtColor;
  engine::Colour DefaultHairColor;
  engine::Colour DefaultBodyColor;
  /// Alternative hairstyles, all inactive after a reset.
  std::vector<ObjectRef> hair;
  std::vector<ObjectRef> beard;
  /// Masks the customer can wear, by ToolID.animalfaceid; at most one active.
  std::vector<ObjectRef> animalface;
  /// Glasses the customer can wear, by ToolID.glassesid; at most one active.
  std::vector<ObjectRef> glasses;
  /// Target pictures; one is chosen at random once the tutorial is over.
  std::vector<engine::Picture> customersprite;
  // Declared by the scene; no operation uses them.
  ObjectRef DefaultBeard;
  engine::Colour shirtcolor;
  engine::Colour haircolor;
  engine::Colour bodycolor;

  void on_enable() override;
  /// The arrival report at the end of the walk path.
  void StatusClient();

 private:
  void defualtcustomer();
};
