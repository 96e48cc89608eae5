#include "app/SceneErrorCard.h"

#include "app/GameMain.h"
#include "app/MessageCard.h"

namespace game {

void SceneErrorCard::SceneLoadFailed(platform::World& world, const std::string& scene, const std::string& what) {
  ++failures_;
  MessageCard::Show(world, MessageCard::Style::Card, "This level could not be loaded",
                    "The scene '" + scene + "' has a fault:\n\n" + what +
                        "\n\nThe game goes on without it and ends with an error.");
  world.SetQuitCode(kExitFailed);
}

}  // namespace game
