#pragma once
// The working end of a hand tool: while its trigger overlaps a work zone of
// the customer, the tool animates, sounds and shows its effect, sprays fade a
// colour in step with the task bar, and the bar fills; a full bar completes the task.
#include <cstdint>

#include "platform/base/Math.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

class ShaveSystem;
class RayCastSystem;
class ClientSystem;
class MissionManager;

class ToolTrigerSystem : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<ToolTrigerSystem>& c);

  /// The task bar fills by this much per second of working time.
  static constexpr float kFillPerSecond = 0.1f;

  engine::Ref<ShaveSystem> shaveSystem;
  engine::Ref<RayCastSystem> rayCastSystem;
  engine::Ref<ClientSystem> clientSystem;
  engine::Ref<MissionManager> missionManager;
  /// Start and end colour of a spray job; set when a spray is picked.
  engine::Colour originalColor;
  engine::Colour targetColor;
  /// The percentage last shown on the task bar.
  std::int32_t percentage = 0;
  /// True while the tool works; every such frame the bar advances.
  bool booliscutting = false;

  void on_enable() override;
  void on_update() override;
  void on_trigger_stay(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

 private:
  void TaskPercentage();
  /// The held hand tool (PlayerTool["Tool"]), or nullptr (logged).
  engine::SceneObject* hand_tool();
  /// Animation, sound, effect and bar for a contact with a "Beard" or "animal" zone.
  void work_on_face();
  /// Sets the material a Customer field names to the spray colour for the bar's fill.
  void fade(const engine::Ref<engine::Material>& material);
  void set_working(engine::SceneObject& tool, bool on, bool razor);
};
