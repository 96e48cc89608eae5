/*
 * Enters the rigid body and the six collider classes into the type registry, one Register call per
 * class. The rigid body's entry also binds two operation names to member functions; a further
 * operation is added by chaining another Operation call.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

void RegisterPhysicsTypes() {
  TypeRegistry::Register<RigidBody>()
      .Operation("WakeUp", &RigidBody::WakeUp)
      .Operation("Sleep", &RigidBody::Sleep);
  TypeRegistry::Register<BoxCollider>();
  TypeRegistry::Register<SphereCollider>();
  TypeRegistry::Register<CapsuleCollider>();
  TypeRegistry::Register<CylinderCollider>();
  TypeRegistry::Register<PlaneCollider>();
  TypeRegistry::Register<MeshCollider>();
}

}  // namespace platform
