// An empty scene with one component: a cube that spins (CSpinner), placed by the scene file
// assets/scenes/Spinner.json. docs/writing-a-component.md walks through it.
//
//   spinner_example                      a window (offscreen with no display)
//   spinner_example --headless --frames 300 --fixed-dt 0.02
#include "CSpinner.h"
#include "app/GameMain.h"
#include "platform/core/TypeRegistry.h"

int main(int argc, char** argv) {
  game::GameSetup setup;
  setup.name = "spinner_example";
  setup.title = "Spinner";
  setup.description = "One component in an empty scene: a cube that spins.";
  setup.register_types = [] { platform::TypeRegistry::Register<CSpinner>().Operation("Reverse", &CSpinner::Reverse); };
  return game::Main(argc, argv, setup);
}
