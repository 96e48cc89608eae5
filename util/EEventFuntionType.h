#pragma once
// The moments of a component's life an event trigger can act at.
enum class EEventFuntionType : int {
  Created = 0,      // creation
  Enabled = 1,      // each enabling
  FirstFrame = 2,   // before the first frame
  PhysicsStep = 3,  // each physics step
  Frame = 4,        // each frame
  LateFrame = 5,    // late in each frame
  Disabled = 6,     // each disabling
  Destroyed = 7,    // destruction
};

// "Created", "Enabled", ... for messages and scene files.
const char* EventFuntionTypeName(EEventFuntionType type);
