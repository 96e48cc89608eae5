#include "util/EEventFuntionType.h"

const char* EventFuntionTypeName(EEventFuntionType type) {
  switch (type) {
    case EEventFuntionType::Created: return "Created";
    case EEventFuntionType::Enabled: return "Enabled";
    case EEventFuntionType::FirstFrame: return "FirstFrame";
    case EEventFuntionType::PhysicsStep: return "PhysicsStep";
    case EEventFuntionType::Frame: return "Frame";
    case EEventFuntionType::LateFrame: return "LateFrame";
    case EEventFuntionType::Disabled: return "Disabled";
    case EEventFuntionType::Destroyed: return "Destroyed";
  }
  return "?";
}
