#pragma once
// Where a message for the player would be shown. No game shows one yet, so both do nothing.
#include <string_view>

#include "foundation/EMessageNature.h"

namespace platform {
class Object;
}

class CUserMessageNotifier {
 public:
  CUserMessageNotifier() = delete;

  static void Notify(std::string_view message, EMessageNature nature) {
    (void)message;
    (void)nature;
  }
  static void Notify(std::string_view message, EMessageNature nature, platform::Object* entity) {
    (void)message;
    (void)nature;
    (void)entity;
  }
};
