#pragma once
// Where an outbox's batches go. A collector address that holds "{outbox}" names
// the outbox there, wherever it stands (a column store takes its statement in
// the query, so each outbox reaches its own table); any other address gets
// "/NAME" appended, as the development server expects.
#include <string>
#include <string_view>

namespace engine {

/// The address of `outbox`'s batches at `collector`.
std::string collector_address(std::string_view collector, std::string_view outbox);

}  // namespace engine
