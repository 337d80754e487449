/*
 * Runs the shop's customer cycle: enabling the component spawns a customer, Customer::StatusClient
 * reports its arrival so that ClientStatusCheck can seat it, and ClientOff dismisses it and spawns
 * the next. ClientSpawnRandom ties these steps together, as SpawnClient sets it and the other
 * steps find their customer through it. The stored tutorial keys decide how the customer and the
 * target picture are chosen.
 */
#include "gameplay/ClientSystem.h"

#include "gameplay/Customer.h"
#include "gameplay/MissionManager.h"
#include "gameplay/ShaveSystem.h"
#include "platform/animation/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/log/Printable.h"
#include "platform/movement/Path.h"
#include "platform/movement/PathMover.h"
#include "platform/object/Checked.h"
#include "platform/services/Random.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiImage.h"
#include "state/PrefKeys.h"

using engine::SceneObject;

void ClientSystem::describe(engine::ClassBuilder<ClientSystem>& c) {
  c.state("missionManager", &ClientSystem::missionManager)
      .state("shavesystem", &ClientSystem::shavesystem)
      .field("boolTestingClient", &ClientSystem::boolTestingClient)
      .field("TestingClient", &ClientSystem::TestingClient)
      .field("Client", &ClientSystem::Client)
      .field("walktochairpath", &ClientSystem::walktochairpath)
      .field("ChairPos", &ClientSystem::ChairPos)
      .field("seat", &ClientSystem::seat)
      .field("ClientSpawnRandom", &ClientSystem::ClientSpawnRandom)
      .state("boolwalktochair", &ClientSystem::boolwalktochair)
      .field("clientchairpos", &ClientSystem::clientchairpos)
      .state("missionlevel", &ClientSystem::missionlevel)
      .operation("SpawnClient", &ClientSystem::SpawnClient)
      .operation("ClientStatusCheck", &ClientSystem::ClientStatusCheck)
      .operation("ClientOff", &ClientSystem::ClientOff);
}

void ClientSystem::on_enable() {
  engine().find_partners(missionManager, shavesystem);
  missionlevel = engine().prefs().get_int(PrefKeys::MissionNumber);
  SpawnClient();
}

SceneObject* ClientSystem::current_customer() {
  return engine::checked_ref(*this, &ClientSystem::Client, ClientSpawnRandom, engine().log());
}

void ClientSystem::SpawnClient() {
  engine::PreferenceStore& prefs = engine().prefs();
  // When none of the cases below applies, the index keeps its earlier value. With the override on
  // and TestingClient at 2, index 2 stands unless the completed tutorial replaces it with a random
  // one.
  if (boolTestingClient)
    ClientSpawnRandom = TestingClient;
  else if (prefs.get_int(PrefKeys::Tutorial) == 0)
    ClientSpawnRandom = 0;
  // After the tutorial every customer is a random one, the testing override included, and the one just
  // served may come again: the game has no order of customers to keep.
  if (prefs.get_int(PrefKeys::TutorialComplete) == 1) {
    if (Client.empty()) {
      engine().log().error(engine::field_label(*this, &Client) + ": no customers to choose from");
      return;
    }
    // The list size is passed as the upper bound, so the draw must exclude it: with 4 customers
    // the usable indices are 0 to 3.
    ClientSpawnRandom = engine().random().range(0, static_cast<int>(Client.size()));
  }
  SceneObject* customer = current_customer();
  if (!customer) return;
  customer->set_active(true);
  // A missing animation controller is passed over silently, while a missing mover is logged,
  // because without one the customer is given no path to the chair.
  if (auto* anim = customer->get_component<engine::AnimationController>()) anim->set_bool("walk", true);
  if (auto* mover = customer->get_component<engine::PathMover>()) {
    mover->set_path(walktochairpath.get());
    mover->start_moving();
  } else {
    engine().log().error("ClientSystem.SpawnClient: customer '" + engine::printable(customer->name()) +
                         "' has no path mover");
  }
  // Set whether or not a mover was found; the early returns above leave the flag as it was.
  boolwalktochair = true;
}

// boolwalktochair is never cleared, on purpose: only a report before the first spawn is ignored, and a
// second arrival report seats the customer again and types the objective again.
void ClientSystem::ClientStatusCheck() {
  if (!boolwalktochair) return;
  SceneObject* customer = current_customer();
  if (!customer) return;
  auto* anim = customer->get_component<engine::AnimationController>();
  if (anim) anim->set_bool("walk", false);
  // The customer joins the seat before it takes the pose of ChairPos, so that pose has the last
  // word. Without ChairPos it stays where the change of parent left it.
  customer->set_parent(seat.get(), true);
  if (ChairPos) {
    customer->transform().set_position(ChairPos->transform().position());
    customer->transform().set_rotation(ChairPos->transform().rotation());
  }
  if (anim) anim->set_bool("sitman", true);
  // Listeners run inside this call, so MissionManager opens the objective panel and starts its
  // typing before the target picture is chosen below.
  if (shavesystem) shavesystem->events().raise(GameEvent::CustomerSeated);

  engine::PreferenceStore& prefs = engine().prefs();
  engine::Log& log = engine().log();
  // Points into the customer's list or the mission table until the picture is copied below. If it
  // stays null, the image keeps the picture it had, yet the frame is still shown.
  const engine::Picture* picture = nullptr;
  if (prefs.get_int(PrefKeys::TutorialComplete) == 1) {
    if (Customer* look = customer->get_component<Customer>()) {
      if (look->customersprite.empty()) {
        log.error(engine::field_label(*look, &look->customersprite) + " of '" +
                  engine::printable(customer->name()) + "': no target picture to choose from");
      } else {
        picture = &look->customersprite[static_cast<std::size_t>(
            engine().random().range(0, static_cast<int>(look->customersprite.size())))];
      }
    }
  } else if (missionManager) {
    if (const Mission* m = engine::checked(*missionManager, &MissionManager::mission,
                                           prefs.get_int(PrefKeys::MissionNumber), log))
      picture = &m->picture;
  }
  if (picture && shavesystem && shavesystem->pictureimage) shavesystem->pictureimage->picture = *picture;
  if (shavesystem) engine::set_active(shavesystem->Frame, true);
  log.info("StatucCheck;");
}

// The dismissed customer stays a child of the seat: it is inactive, and the next spawn walks it (or
// another) from wherever the path starts.
void ClientSystem::ClientOff() {
  // Must come before SpawnClient, which overwrites the index: in the other order the new customer
  // would be the one switched off. When the same index is drawn again, the customer goes off and
  // on, so its look is reset.
  if (SceneObject* customer = current_customer()) customer->set_active(false);
  SpawnClient();
}
