#include "app/GameSession.h"

#include <iostream>

#include "menus/WebAddresses.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AppServices.h"
#include "platform/services/AttributionService.h"
#include "platform/services/Outbox.h"
#include "platform/services/Settings.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/state/PreferenceStore.h"

namespace app {

namespace {

// A value given with --setting is the option's fault, not the file's. Errors from `from` on that start
// with one of those keys ("FILE: privacy_page: ...") name the option ("--setting privacy_page: ...").
void name_the_options(std::vector<std::string>& errors, std::size_t from, const std::string& file,
                      const std::vector<std::pair<std::string, std::string>>& options) {
  const std::string prefix = file + ": ";
  for (std::size_t i = from; i < errors.size(); ++i) {
    if (!errors[i].starts_with(prefix)) continue;
    const std::string_view rest = std::string_view(errors[i]).substr(prefix.size());
    for (const auto& [key, value] : options) {
      // The key as a whole: followed by the message, an index, a member or the end.
      if (!rest.starts_with(key) ||
          (rest.size() > key.size() &&
           std::string_view(": [.").find(rest[key.size()]) == std::string_view::npos))
        continue;
      errors[i] = "--setting " + std::string(rest);
      break;
    }
  }
}

}  // namespace

bool GameSession::launch(const std::string& scene, std::vector<std::string>& errors) {
  engine_.reset();  // the previous run commits its store and ends before the next one reads it
  manual_clock_ = nullptr;

  engine::EngineSetup setup;
  setup.data_dir = options_.data_dir;
  setup.seed = options_.seed;
  setup.log_to_terminal = !options_.quiet;
  setup.log_to_file = options_.log_file;
  // A desktop player's terminal shows what went wrong, not every line of play; the log file has it all.
  // Without a log file (a browser's console is the terminal) it shows every line.
  if (options_.mode == AppOptions::Mode::Play && options_.log_file)
    setup.terminal_level = engine::LogLevel::Warning;
  setup.authoring_tools = options_.dev;
  setup.deterministic = options_.mode != AppOptions::Mode::Play;
  if (!options_.platform.empty())
    setup.platform = options_.platform;
  else
    setup.platform = options_.mode == AppOptions::Mode::Play ? "desktop" : "headless";
  if (setup.deterministic) {
    auto clock = std::make_unique<engine::ManualClock>();
    manual_clock_ = clock.get();
    setup.clock = std::move(clock);
  }
  engine_ = std::make_unique<engine::Engine>(std::move(setup));

  std::string error;
  if (!engine_->settings().read(options_.config, error)) {
    errors.push_back(error);
    return false;
  }
  for (const auto& [key, value] : options_.settings) {
    nlohmann::json parsed = nlohmann::json::parse(value, nullptr, false);
    engine_->settings().set(key, parsed.is_discarded() ? nlohmann::json(value) : std::move(parsed));
  }
  // Every faulty setting is reported at once, so that one edit of the file mends them all.
  const std::size_t errors_before = errors.size();
  bool settings_good = WebAddresses::check(engine_->settings(), options_.config.string(), errors);
  // The key itself is never repeated: error messages reach terminals and logs.
  const std::string key_setting(engine::AttributionService::kAppKeySetting);
  if (!engine::AttributionService::is_valid_app_key(engine_->settings().text(key_setting))) {
    errors.push_back(options_.config.string() + ": " + key_setting +
                     (engine_->settings().has(key_setting)
                          ? " is not 16 lowercase hexadecimal digits"
                          : " is not set (16 lowercase hexadecimal digits)"));
    settings_good = false;
  }
  engine::AdNetworkSettings ads;
  if (!ads.read(engine_->settings(), options_.config.string(), errors)) settings_good = false;
  if (!settings_good) {
    name_the_options(errors, errors_before, options_.config.string(), options_.settings);
    return false;
  }
  engine_->services().ad_network().configure(std::move(ads), options_.seed);
  if (options_.print_reports)
    for (const char* name : {"analytics", "attribution"})
      engine_->services().outbox(name)->set_on_stored(
          [name](const std::string& id) { std::cout << "report " << name << ' ' << id << std::endl; });
  // Only a person at the desktop gets a browser; a driven run records what the game opened.
  if (options_.mode != AppOptions::Mode::Play) engine_->app().set_url_opener({});
  if (network_) engine_->app().override_reachability(*network_);
  engine::SceneManager& scenes = engine_->scenes();
  if (!scenes.read_build_list(options_.scenes_dir / "build.json", errors)) return false;
  if (scenes.build_list().empty()) {
    errors.push_back((options_.scenes_dir / "build.json").string() + ": the build list is empty");
    return false;
  }
  std::filesystem::path file;
  if (scene.empty()) {
    file = scenes.build_list().front();
  } else if (const int index = scenes.build_index(scene); index >= 0) {
    file = scenes.build_list()[static_cast<std::size_t>(index)];
  } else {
    file = scene;  // a scene file outside the build list, such as a designer's draft
  }
  return scenes.load_file_now(file, &errors);
}

bool GameSession::store_pref(std::string_view key, std::int32_t value, std::string& error) {
  engine::Log log;
  engine::PreferenceStore store(log);
  store.open(options_.data_dir);
  store.set_int(key, value);
  if (!store.has_key(key) || !store.commit()) {
    const auto& records = log.memory().records();
    error = records.empty() ? "the store did not take it" : records.back().text;
    return false;
  }
  return true;
}

void GameSession::set_network(bool reachable) {
  network_ = reachable;
  if (engine_) engine_->app().override_reachability(reachable);
}

}  // namespace app
