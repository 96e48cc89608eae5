#pragma once
// The disc game's tag names.
#include "app/CItemTags.h"

class CProductSpecificItemTags : public CItemTags {
 public:
  static constexpr const char* Disc = "Disc";
  static constexpr const char* DiscSpawnPoint = "DiscSpawnPoint";
  static constexpr const char* Ground = "Ground";
  static constexpr const char* GoalPost = "GoalPost";
  static constexpr const char* Bomb = "Bomb";
  static constexpr const char* Wall = "Wall";  // declared for walls; nothing compares against it
  static constexpr const char* HealthBonus = "HealthBonus";
};
