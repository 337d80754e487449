/*
 * Indexes the ClientSystem's Client list with ClientSpawnRandom and gives nullptr as soon as a
 * step fails.
 */
#include "media/CurrentCustomer.h"

#include "gameplay/ClientSystem.h"
#include "gameplay/Customer.h"
#include "platform/core/Engine.h"

namespace app::media {

const engine::SceneObject* current_customer(const engine::Engine& engine) {
  const ClientSystem* clients = engine.find_single<ClientSystem>();
  // The sign is tested before the cast, since -1 as a std::size_t would be a huge number.
  if (!clients || clients->ClientSpawnRandom < 0 ||
      static_cast<std::size_t>(clients->ClientSpawnRandom) >= clients->Client.size())
    return nullptr;
  const engine::SceneObject* customer =
      clients->Client[static_cast<std::size_t>(clients->ClientSpawnRandom)].get();
  return customer && customer->get_component<Customer>() ? customer : nullptr;
}

}  // namespace app::media
