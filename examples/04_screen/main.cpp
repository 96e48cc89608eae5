// A screen of buttons and a scroll list: a level-select screen whose state lives in one component
// (CLevelListScreen), its buttons bound by name in the scene file. docs/adding-a-screen.md walks
// through it.
//
//   screen_example                        a window: scroll the list, pick a level, Play
//   screen_example --headless --frames 400 --fixed-dt 0.02 --input-script demo.txt
#include "CLevelListScreen.h"
#include "app/GameMain.h"
#include "platform/core/TypeRegistry.h"

int main(int argc, char** argv) {
  game::GameSetup setup;
  setup.name = "screen_example";
  setup.title = "Level list";
  setup.description = "A screen of buttons and a scroll list.";
  setup.register_types = [] {
    platform::TypeRegistry::Register<CLevelListScreen>()
        .Operation("Open", &CLevelListScreen::Open)
        .Operation("Close", &CLevelListScreen::Close)
        .Operation("ScrollToTop", &CLevelListScreen::ScrollToTop)
        .Operation("ScrollToBottom", &CLevelListScreen::ScrollToBottom)
        .Operation("PlaySelected", &CLevelListScreen::PlaySelected);
  };
  return game::Main(argc, argv, setup);
}
