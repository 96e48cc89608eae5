#pragma once
#include <cstdint>

// Where a disc is in the throw cycle.
enum class EDiscState : int32_t {
  Idle = 0,       // at rest, can be picked
  OnMoving = 1,   // thrown, under watch
  OnStop = 2,     // has come to rest, waiting to be settled
  Selection = 3,  // declared; never entered
};
