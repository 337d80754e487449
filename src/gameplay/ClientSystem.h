#pragma once
// Chooses the current customer, sends it along the walk path to the chair and
// seats it when it arrives; the other behaviours reach the current customer as
// Client[ClientSpawnRandom].
#include <cstdint>
#include <vector>

#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"

namespace engine {
class Path;
}

class MissionManager;
class ShaveSystem;

class ClientSystem : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::SceneObject>;
  static void describe(engine::ClassBuilder<ClientSystem>& c);

  engine::Ref<MissionManager> missionManager;
  engine::Ref<ShaveSystem> shavesystem;
  /// Testing override: while true the customer index comes from TestingClient.
  bool boolTestingClient = false;
  std::int32_t TestingClient = 0;
  /// The customers, each with a Customer, an animation controller and a path mover.
  std::vector<ObjectRef> Client;
  engine::Ref<engine::Path> walktochairpath;
  /// The seated pose of a customer.
  ObjectRef ChairPos;
  /// The chair's seat: a seated customer becomes its child and follows it.
  ObjectRef seat;
  /// Index in Client of the current customer; scene data gives its start value.
  std::int32_t ClientSpawnRandom = 0;
  /// Set when a customer is sent on its way; seating runs only while it is true.
  bool boolwalktochair = false;
  // Declared by the scene; no operation uses them.
  ObjectRef clientchairpos;
  std::int32_t missionlevel = 0;

  void on_enable() override;

  /// Chooses the current customer and sends it to the chair.
  void SpawnClient();
  /// The seating step, reported by Customer.StatusClient at the end of the walk.
  void ClientStatusCheck();
  /// Dismisses the current customer and sends the next one.
  void ClientOff();

  /// The current customer, or nullptr (logged) when the index is outside Client.
  engine::SceneObject* current_customer();
};
