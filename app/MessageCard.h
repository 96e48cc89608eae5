#pragma once
// A message for the player drawn over everything, made from code so it shows even when no scene
// could be loaded: a card in the middle of a dimmed screen (a scene that failed to load), or a
// banner along the top while the game goes on (a level maker's bad edit under --watch).
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace game {

class MessageCard {
 public:
  enum class Style { Card, Banner };
  // A top-level object holding the message's canvas; destroy it to take the message away.
  static platform::SceneObject& Show(platform::World& world, Style style, const std::string& title,
                                     const std::string& body);
};

}  // namespace game
