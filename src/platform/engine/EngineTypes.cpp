/*
 * Ties the C++ type of each listed component to the text name it is registered under. A single
 * function holds the whole list and runs it to completion once per process, whichever caller or
 * thread arrives first, so callers need no check of their own before asking for it. A new
 * component class needs its include above and its own line in the list.
 */
#include "platform/engine/EngineTypes.h"

#include <mutex>

#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/movement/FirstPersonController.h"
#include "platform/movement/Path.h"
#include "platform/movement/PathMover.h"
#include "platform/object/ActiveSwitch.h"
#include "platform/object/ClassBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Mirror.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"
#include "platform/ui/AdOfferNotice.h"
#include "platform/ui/AimCaption.h"
#include "platform/ui/Captions.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiAnimation.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

namespace engine {

void register_engine_types() {
  static std::once_flag once;
  // Threads that arrive during the first run wait here until the list is complete, so none returns
  // with half the names registered. If a registration throws, the flag stays unset and the next
  // call runs the list again from its top.
  std::call_once(once, [] {
    // The string is not derived from the type, so renaming a class leaves its registered name as
    // it was.
    register_class<ActiveSwitch>("ActiveSwitch");
    register_class<AnimationController>("AnimationController");
    register_class<AudioSource>("AudioSource");
    register_class<BoxCollider>("BoxCollider");
    register_class<SphereCollider>("SphereCollider");
    register_class<CapsuleCollider>("CapsuleCollider");
    register_class<ParticleSystem>("ParticleSystem");
    register_class<Camera>("Camera");
    register_class<Renderer>("Renderer");
    register_class<Outline>("Outline");
    register_class<Mirror>("Mirror");
    register_class<Path>("Path");
    register_class<PathMover>("PathMover");
    register_class<FirstPersonController>("FirstPersonController");
    register_class<UiElement>("UiElement");
    register_class<UiImage>("UiImage");
    register_class<UiText>("UiText");
    register_class<UiButton>("UiButton");
    register_class<UiSlider>("UiSlider");
    register_class<UiAnimation>("UiAnimation");
    register_class<Joystick>("Joystick");
    register_class<Captions>("Captions");
    register_class<AimCaption>("AimCaption");
    register_class<AdOfferNotice>("AdOfferNotice");
  });
}

}  // namespace engine
