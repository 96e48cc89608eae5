#pragma once
// Internal to platform/physics: the contacts of a cylinder (a disc) with a box, a sphere or another
// cylinder, in closed form and in one pass.
//
// Bullet's general convex test (GJK, with EPA once the shapes' cores overlap) finds one point per
// pass, so a flat disc needs several perturbed passes a step to stand on its face, and its thin
// margin sends resting contact into the penetration solver. An upright disc against a box that
// shares its vertical axis, or against another upright disc, is two prisms over one axis: their
// separation is that of two intervals and of a circle and a rectangle (or circle), exact and cheap.
// The contact is then the face (up to four points spread over the disc's face, clipped to the
// other's), the side (two points at the ends of the overlapping height) or an edge (one point).
// A sphere against a cylinder is exact in any pose. Any other pose (a tilted disc, a box turned off
// the disc's axis) goes to Bullet's algorithm for the pair, with the same manifold.
#include "platform/physics/BulletBridge.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#pragma GCC diagnostic pop

namespace platform {

class DiscContactAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  DiscContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                       const btCollisionObjectWrapper* body1, btCollisionAlgorithmCreateFunc* fallback);
  ~DiscContactAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
  }

  struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* fallback = nullptr;  // Bullet's own for the pair
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };

  // Installs the algorithm for cylinder pairs with boxes, spheres and cylinders, keeping the
  // configuration's algorithms as the fallbacks. `funcs` must outlive the dispatcher.
  struct Registration {
    CreateFunc cylinder_box, box_cylinder, cylinder_cylinder, cylinder_sphere, sphere_cylinder;
  };
  static void Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config, Registration& funcs);

  // The closed-form contact of a disc (body `disc`) with `other`, written into `result`. False
  // when the pose is not one the closed form covers; nothing is written then.
  static bool Contact(const btCollisionObjectWrapper& disc, const btCollisionObjectWrapper& other, bool disc_is_body0,
                      btScalar threshold, btManifoldResult& result);

 private:
  btPersistentManifold* manifold_ = nullptr;
  btCollisionAlgorithm* fallback_ = nullptr;
  btCollisionAlgorithmCreateFunc* fallback_func_ = nullptr;
};

}  // namespace platform
