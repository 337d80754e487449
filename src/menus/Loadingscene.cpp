/*
 * Loads another scene behind a progress screen. Enabling the component turns its flags into a
 * scene name and starts a routine that begins an asynchronous load and then takes one step per
 * frame. The bar advances by frame, not by load progress, and the new scene may take over only
 * when both are far enough along.
 */
#include "menus/Loadingscene.h"

#include "platform/engine/Engine.h"
#include "platform/log/Printable.h"
#include "platform/object/Checked.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

void Loadingscene::describe(engine::ClassBuilder<Loadingscene>& c) {
  c.field("loading", &Loadingscene::loading)
      .field("loadingText", &Loadingscene::loadingText)
      .field("loadingBar", &Loadingscene::loadingBar)
      .field("gameplay", &Loadingscene::gameplay)
      .field("chapter", &Loadingscene::chapter)
      .field("mainmenu", &Loadingscene::mainmenu)
      .state("GameScene", &Loadingscene::GameScene);
}

void Loadingscene::on_enable() {
  // With several flags set, mainmenu or chapter wins over gameplay; with none set no load starts
  // and GameScene keeps its old value.
  if (mainmenu || chapter)
    GameScene = "ShaveMainMenu";
  else if (gameplay)
    GameScene = "ShaveGamePlay";
  else
    return;
  start_routine(LoadScene());
}

engine::Routine Loadingscene::LoadScene() {
  co_await engine::next_frame();
  std::shared_ptr<engine::SceneLoadOperation> op = engine().scenes().load_async(GameScene);
  // Holds the loaded scene back, so that it cannot replace this screen before the loop below
  // allows it.
  op->set_allow_activation(false);
  engine::UiImage* bar = loadingBar ? loadingBar->get_component<engine::UiImage>() : nullptr;
  if (!bar)
    engine().log().error(engine::field_label(*this, &loadingBar) +
                         ": no filled image; the scene loads without a bar");
  for (;;) {
    if (op->done()) co_return;
    if (op->failed()) {
      // The scene can never come (not in the build list, or a bad file): a screen left up would strand the
      // player, so it goes away and the current scene plays on.
      engine().log().error("Loadingscene: '" + engine::printable(GameScene) +
                           "' could not be loaded; staying in '" + engine().scenes().active_scene() + "'");
      object().set_active(false);
      co_return;
    }
    // Without a bar this stays 1, so the text shows 100% from the first pass and only the load is
    // waited for.
    float fill = 1;
    if (bar) {
      // A tenth per pass, so an empty bar takes about ten frames to fill however fast the load is.
      bar->set_fill_amount(bar->fill_amount() + 0.1f);
      fill = bar->fill_amount();
    }
    char percent[32];
    engine::whole_number_text(static_cast<double>(fill * 100), percent);
    if (loadingText) loadingText->text = std::string("<size=35>") + percent + "%</size>";
    if (op->progress() >= 0.9f && fill == 1.0f) op->set_allow_activation(true);
    co_await engine::next_frame();
  }
}
