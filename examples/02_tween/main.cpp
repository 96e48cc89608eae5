// A tween and an easing curve on an interface element: a badge that pops in (BackOutCubic),
// counts up, drops into place (ElasticOutSmall) and flashes, again and again.
//
//   tween_example --headless --frames 300 --fixed-dt 0.02
#include "CBadgePop.h"
#include "app/GameMain.h"
#include "platform/core/TypeRegistry.h"

int main(int argc, char** argv) {
  game::GameSetup setup;
  setup.name = "tween_example";
  setup.title = "Tween";
  setup.description = "A tween and an easing curve on an interface element.";
  setup.register_types = [] { platform::TypeRegistry::Register<CBadgePop>().Operation("Pop", &CBadgePop::Pop); };
  return game::Main(argc, argv, setup);
}
