#pragma once
// The loading screen: activated with one destination flag set, it loads the
// main menu or the gameplay scene while its bar and percentage fill up. A
// scene that cannot be loaded is logged and the screen closes again, so the
// player is never left on it.
#include <string>

#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"
#include "platform/time/Routine.h"

namespace engine {
class UiText;
}

class Loadingscene : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<Loadingscene>& c);

  /// Scene data; the loading code never reads it.
  engine::Ref<engine::SceneObject> loading;
  engine::Ref<engine::UiText> loadingText;
  /// Carries the filled image that is the bar.
  engine::Ref<engine::SceneObject> loadingBar;
  bool gameplay = false;
  bool chapter = false;
  bool mainmenu = false;
  /// The scene chosen when enabled.
  std::string GameScene;

  void on_enable() override;

 private:
  engine::Routine LoadScene();
};
