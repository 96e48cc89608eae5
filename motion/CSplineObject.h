#pragma once
// The mark a spline object map puts on each object it indexes: the object's kind and the bucket
// it was filed in. The bucket is remembered because the object may move afterwards; found again
// from its new position it would be looked for in the wrong bucket and left behind in the old.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CSplineObject : public platform::Component {
  DP_COMPONENT(CSplineObject)

  int Key = 0;  // the kind
  platform::Ref<platform::SceneObject> Object;

  template <class V>
  void Visit(V& v) {
    v("Key", Key);
    v("Object", Object);
  }

  // The bucket (CSplineMapInd.Forward) it is filed in, -1 when in none.
  int Bucket = -1;
};
