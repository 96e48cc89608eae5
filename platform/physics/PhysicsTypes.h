#pragma once
// Registers the physics components with the TypeRegistry, so scenes and prefabs can name them.
namespace platform {

// RigidBody, BoxCollider, SphereCollider, CapsuleCollider, CylinderCollider, PlaneCollider and
// MeshCollider. Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace platform
