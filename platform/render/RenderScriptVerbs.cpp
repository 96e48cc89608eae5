/*
 * Adds script verbs that work in two stages: parsing checks the arguments and returns an action,
 * and applying that action looks up the camera or renderer in the world it is given. Bad arguments
 * therefore fail while parsing, and a missing camera or renderer only when the line is applied.
 * Pointer actions end in the Input queue; screenshots are handed to the renderer and finish later
 * through a callback.
 */
#include "platform/render/RenderScriptVerbs.h"

#include <stdexcept>
#include <string>

#include "platform/core/Input.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace platform {
namespace {

enum class PointerVerb { Press, Move, Release };

// One factory serves all three pointer verbs; kind is captured by value and chooses the Input
// call.
ScriptParseFn WorldPointerVerb(PointerVerb kind) {
  return [kind](const ScriptArgs& args) -> ScriptApplyFn {
    args.ExpectCount(3);
    glm::vec3 p{args.Coordinate(0, "X"), args.Coordinate(1, "Y"), args.Coordinate(2, "Z")};
    // Copied so that the returned action, which runs after this call, holds no reference to args.
    std::string verb(args.Verb());
    return [kind, p, verb](ScriptContext& context) {
      Camera* cam = Camera::Main(context.GetWorld());
      if (!cam) throw std::runtime_error(verb + ": there is no main camera to project the point through");
      glm::vec3 s = cam->WorldToScreenPoint(p);
      // A depth of exactly 0 is refused too.
      if (s.z <= 0.0f)
        throw std::runtime_error(verb + ": (" + NumberText(p.x) + ", " + NumberText(p.y) + ", " + NumberText(p.z) +
                                 ") lies behind the main camera");
      glm::vec2 screen(s.x, s.y);
      switch (kind) {
        case PointerVerb::Press:
          Input::QueuePress(screen);
          break;
        case PointerVerb::Move:
          Input::QueueMove(screen);
          break;
        case PointerVerb::Release:
          Input::QueueRelease(screen);
          break;
      }
    };
  };
}

ScriptApplyFn ParseScreenshot(const ScriptArgs& args) {
  std::string path = args.Rest();
  if (path.empty()) ScriptArgs::Fail("screenshot takes a file name");
  return [path](ScriptContext& context) {
    World& world = context.GetWorld();
    RenderSystem* renderer = world.GetSystem<RenderSystem>();
    if (!renderer) throw std::runtime_error("screenshot " + path + ": the world has no renderer");
    if (renderer->IsNull())
      throw std::runtime_error("screenshot " + path +
                               ": the null renderer draws nothing (run with a window or the offscreen driver)");
    // The file is written after this frame is drawn; a failure then still ends the run.
    renderer->RequestScreenshot({path, 0, 0, [&world, path](bool ok, const std::string& error) {
                                   if (ok) return;
                                   // The action has already returned by now, so the failure can't
                                   // be thrown; it is logged and turned into a quit code. The
                                   // world is captured by reference and must outlive the request.
                                   Log::DiagError("input script: screenshot " + path + ": " + error);
                                   world.SetQuitCode(1);
                                   world.RequestQuit();
                                 }});
  };
}

}  // namespace

void RegisterRenderScriptVerbs() {
  InputScript::RegisterVerb("press-world", WorldPointerVerb(PointerVerb::Press));
  InputScript::RegisterVerb("move-world", WorldPointerVerb(PointerVerb::Move));
  InputScript::RegisterVerb("release-world", WorldPointerVerb(PointerVerb::Release));
  InputScript::RegisterVerb("screenshot", ParseScreenshot);
}

}  // namespace platform
