/*
 * Enters the widget components in the type registry and adds the click verb to input scripts. A
 * click passes through three stages: ParseClick keeps the object's name, the function it returns
 * finds the widget and queues a press, and a callback for the next frame queues the release.
 */
#include "platform/ui/RegisterUiTypes.h"

#include <stdexcept>
#include <string>

#include "platform/core/Input.h"
#include "platform/core/InputScript.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ClipPlayer.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiParticleEmitter.h"
#include "platform/ui/UiSystem.h"

namespace platform::ui {
namespace {

ScriptApplyFn ParseClick(const ScriptArgs& args) {
  if (args.Count() == 0) ScriptArgs::Fail("click takes the name of an object");
  std::string name = args.Rest();
  // The name is captured by value because the function outlives this call. The lookup waits until
  // the function runs, so the object need not exist when the line is parsed.
  return [name](ScriptContext& ctx) {
    World& world = ctx.GetWorld();
    SceneObject* o = world.Find(name);
    if (o == nullptr) throw std::runtime_error("click: no active object named '" + name + "'");
    RectTransform* rt = o->GetComponent<RectTransform>();
    if (rt == nullptr) throw std::runtime_error("click: '" + o->Path() + "' is not a widget (it has no RectTransform)");
    // Layout is updated before the centre is read, or the press could land where the widget stood
    // before a pending change. A world without a UiSystem goes straight on.
    if (UiSystem* ui = UiSystem::Of(world)) ui->UpdateLayout(world);
    glm::vec2 centre = rt->ScreenCenter();
    Input::QueuePress(centre);
    // The release uses the saved point and not the widget, so it matches the press even if the
    // widget moves or is destroyed in between.
    ctx.NextFrame([centre](ScriptContext&) { Input::QueueRelease(centre); });
  };
}

}  // namespace

void RegisterUiTypes() {
  TypeRegistry::Register<RectTransform>();
  TypeRegistry::Register<Canvas>();
  TypeRegistry::Register<CanvasScaler>();
  TypeRegistry::Register<CanvasGroup>();
  TypeRegistry::Register<Image>();
  TypeRegistry::Register<RawImage>();
  TypeRegistry::Register<Text>();
  TypeRegistry::Register<Shadow>();
  TypeRegistry::Register<Outline>();
  TypeRegistry::Register<RectMask>();
  // The string is the name the operation is registered under, so renaming the C++ method leaves it
  // as it was.
  TypeRegistry::Register<Button>().Operation("Click", &Button::Click);
  TypeRegistry::Register<Toggle>();
  TypeRegistry::Register<Slider>();
  TypeRegistry::Register<Joystick>();
  TypeRegistry::Register<ScrollRect>();
  TypeRegistry::Register<LayoutElement>();
  TypeRegistry::Register<HorizontalLayoutGroup>();
  TypeRegistry::Register<VerticalLayoutGroup>();
  TypeRegistry::Register<GridLayoutGroup>();
  TypeRegistry::Register<ContentSizeFitter>();
  TypeRegistry::Register<ClipPlayer>().Operation("Play", &ClipPlayer::Play).Operation("Stop", &ClipPlayer::Stop);
  TypeRegistry::Register<UiParticleEmitter>()
      .Operation("Play", &UiParticleEmitter::Play)
      .Operation("Clear", &UiParticleEmitter::Clear);
  // ParseClick's error messages repeat this verb, so change them together.
  InputScript::RegisterVerb("click", ParseClick);
}

}  // namespace platform::ui
