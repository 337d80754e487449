#pragma once
// The player's hand: every frame with an empty hand, the aim ray outlines what
// the player looks at and shows the control that fits it; Pick takes a stand
// item or a worn mask, Throw puts it back. Also the punch.
#include <array>
#include <string_view>

#include "gameplay/ToolUse.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"

namespace engine {
class Camera;
class Outline;
struct RaycastHit;
}  // namespace engine

class ShaveSystem;
class ClientSystem;
class SoundSystem;
class MissionManager;

class RayCastSystem : public engine::Component {
 public:
  /// Which tool each stand item is, by its exact name; the hand copy comes from its ToolID alone.
  struct PickEntry {
    std::string_view name;
    ToolUse tool;
  };
  static constexpr std::array<PickEntry, 14> kPickTable = {{
      {"scissor0", ToolUse::scissor},
      {"razor1", ToolUse::razor},
      {"shaverazor2", ToolUse::shaverazor},
      {"comb3", ToolUse::comb},
      {"bodyspray4", ToolUse::bodyspray},
      {"hairspray5", ToolUse::hairspray},
      {"hairdryer6", ToolUse::hairdry},
      {"cutter7", ToolUse::cutter},
      {"cutter8", ToolUse::cutter},
      {"cutter9", ToolUse::cutter},
      {"cutter10", ToolUse::cutter},
      {"shirtspray11", ToolUse::shirtspray},
      {"aniface", ToolUse::animalface},
      {"ShaveGlasses", ToolUse::glasses},
  }};

  static void describe(engine::ClassBuilder<RayCastSystem>& c);

  /// The layer whose objects get the aim outline.
  static constexpr int kHighlightLayer = 6;

  engine::Ref<ShaveSystem> shaveSystem;
  engine::Ref<ClientSystem> clientSystem;
  engine::Ref<SoundSystem> soundSystem;
  engine::Ref<MissionManager> missionManager;
  /// Origin and direction of every ray.
  engine::Ref<engine::Camera> fpsCamera;
  /// Length of the aim ray and of the punch ray.
  float raycastDistance = 2;
  /// The outline most recently attached by the aim test.
  engine::Ref<engine::Outline> outlines;
  /// The outline lit now, or none.
  engine::Ref<engine::Outline> current;
  /// Length of the pick ray.
  float pickRange = 2;
  /// The held object; none while the hand is empty.
  engine::Ref<engine::SceneObject> ToolSave;
  /// Effect shown by a punch that lands.
  engine::Ref<engine::SceneObject> punchparticle;
  /// The last pick, or complete after the aim met the finish object.
  ToolUse currenttool = ToolUse::None;

  void on_enable() override;
  void on_update() override;

  /// The Pick control: takes what the pick ray meets, with an empty hand only.
  void PickCall();
  /// The Throw control, also run when a task completes: the held object goes back, the hand empties.
  void ToolThrow();
  /// Punches what the aim ray meets, if it is tagged "Player".
  void punch();
  /// Puts the current customer on the chair pose.
  void posset();
  ToolUse GetCurrentTool() const { return currenttool; }

 private:
  void Raycasthit();
  void TryPickObject();
  void highlight(engine::SceneObject& hit);
  void pick_tool(engine::SceneObject& item, ToolUse tool);
  void pick_spray(engine::SceneObject& item, ToolUse tool);
  /// The ray from the camera along its forward axis, or nothing without a camera.
  bool cast(float length, engine::RaycastHit& hit) const;
  engine::SceneObject* current_customer();
};
