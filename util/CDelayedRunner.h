#pragma once
// A callback after a delay. Run() starts the wait: DelatTimeSec seconds of game time later the
// callbacks of RunCallback are called once. A Run() while a wait is pending starts it over, so one
// call follows the last Run(). The wait is a routine of this component: deactivating its object
// pauses it (it goes on at the next activation) and destroying the component drops it.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "ui/anim/CDelegate.h"

using RunDelegate = CDelegate<>;

class CDelayedRunner final : public platform::Component {
  DP_COMPONENT(CDelayedRunner)
 public:
  RunDelegate RunCallback;
  float DelatTimeSec = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("DelatTimeSec", DelatTimeSec);
  }

  void Run();
  // A Run() is waiting for its call.
  bool IsWaiting() const;

 private:
  platform::Routine CrRun(float delay_sec);

  platform::RoutineHandle Waiting;
};
