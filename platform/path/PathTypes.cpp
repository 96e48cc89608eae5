#include "platform/path/PathTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/path/NavMeshAgent.h"
#include "platform/path/Spline.h"
#include "platform/path/SplineLine.h"

namespace platform {

void RegisterPathTypes() {
  TypeRegistry::Register<Spline>().Operation("Rebuild", &Spline::Rebuild);
  TypeRegistry::Register<SplineLine>().Operation("Refresh", &SplineLine::Refresh);
  TypeRegistry::Register<NavMeshAgent>();
}

}  // namespace platform
