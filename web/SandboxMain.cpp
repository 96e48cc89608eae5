// The physics sandbox in the browser: the engine's window, input, renderer and physics on WebGL 2,
// stepped by the browser's animation frame. A smaller page than the game, for trying the engine.
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/FlickSandbox.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebLoop.h"

int main() {
  using namespace platform;
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  // Everything on the heap: main() returns as soon as the browser has the loop.
  auto* world = new World(std::make_unique<RealClock>());
  // Drawn at the size the page shows the canvas.
  glm::ivec2 canvas = web::WebCanvas::PixelSize();
  if (canvas.x < 16 || canvas.y < 16) canvas = {540, 960};
  Input::SetScreen({canvas.x, canvas.y});
  auto* physics = new PhysicsWorld();
  world->AddSystem(*physics);
  RenderSystemOptions options;
  options.backend = RenderBackend::Window;
  options.window_width = canvas.x;
  options.window_height = canvas.y;
  std::unique_ptr<RenderSystem> renderer = CreateRenderSystem(options);
  Log::DiagInfo("renderer: " + renderer->Description());
  world->AddSystem(*renderer);
  BuildFlickSandbox(*world);
  Log::DiagInfo("physics sandbox: drag a disc back and release to flick it");
  renderer.release();  // lives as long as the page
  web::WebLoop::Run(*world, -1, [](int code) { Log::DiagInfo("sandbox ended with code " + std::to_string(code)); });
  return 0;
}
