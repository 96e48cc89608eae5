#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guidance/RegisterGuidanceTypes.h"
#include "motion/RegisterMotionTypes.h"
#include "platform/core/Reflection.h"
#include "platform/core/TypeRegistry.h"
#include "ui/anim/RegisterAnimTypes.h"
#include "util/RegisterUtilTypes.h"

namespace {

// The names of a component's authored fields, nested records as "Outer.Inner".
class FieldNames final : public platform::FieldVisitor {
 public:
  std::vector<std::string> names;
  void Field(const char* n, bool&) override { Add(n); }
  void Field(const char* n, int32_t&) override { Add(n); }
  void Field(const char* n, int64_t&) override { Add(n); }
  void Field(const char* n, float&) override { Add(n); }
  void Field(const char* n, double&) override { Add(n); }
  void Field(const char* n, std::string&) override { Add(n); }
  void Field(const char* n, glm::vec2&) override { Add(n); }
  void Field(const char* n, glm::vec3&) override { Add(n); }
  void Field(const char* n, glm::vec4&) override { Add(n); }
  void Field(const char* n, glm::quat&) override { Add(n); }
  void Field(const char* n, platform::RefBase&) override { Add(n); }
  void EnumField(const char* n, int64_t&) override { Add(n); }
  // The array's own name is listed first, then the fields of one element below it, as in
  // "SourceObjectInfo" followed by "SourceObjectInfo.PoolCount". The resize changes the visited
  // object, so use this visitor on throwaway instances.
  void Array(const char* n, platform::ArrayAccess& a) override {
    Add(n);
    prefix_.push_back(n);
    a.Resize(1);  // one element shows the element's fields
    a.VisitElement(*this, 0);
    prefix_.pop_back();
  }
  // A record with an empty name adds no level to the path. Whether a level was added is
  // remembered, so that EndRecord removes exactly what this call put on.
  bool BeginRecord(const char* n) override {
    if (*n) prefix_.push_back(n);
    pushed_.push_back(*n != 0);
    return true;
  }
  void EndRecord() override {
    if (pushed_.back()) prefix_.pop_back();
    pushed_.pop_back();
  }

 private:
  // Joins the open levels and the name with dots: the prefix "SourceObjectInfo" and the name
  // "Repool" give "SourceObjectInfo.Repool".
  void Add(const char* n) {
    std::string full;
    for (const std::string& p : prefix_) full += p + ".";
    names.push_back(full + n);
  }
  std::vector<std::string> prefix_;
  // One entry per open record, so BeginRecord and EndRecord must come in pairs.
  std::vector<bool> pushed_;
};

TEST(Registration, SceneFilesCanPlaceEveryComponentWithItsAuthoredFields) {
  RegisterUtilTypes();
  RegisterMotionTypes();
  RegisterAnimTypes();
  RegisterGuidanceTypes();
  struct Case {
    const char* type;
    std::vector<std::string> fields;
  };
  const std::vector<Case> cases = {
      {"CObjectPoolingSystem",
       {"InitOnAwake", "SourceObjectInfo", "SourceObjectInfo.SourceObject", "SourceObjectInfo.PoolCount",
        "SourceObjectInfo.Repool", "SourceObjectInfo.RepoolCount"}},
      {"CPooledObjectTag", {"SourceObject"}},
      {"CLifeController",
       {"DestroyObjectWhenFinished", "LifeTimeSec", "ScaleTimeSec", "StartScale", "EndScale", "UseObjectPoolingSystem"}},
      {"CObjectTransformer",
       {"DestroyObjectWhenFinished", "StartPoint", "EndPoint", "TravelTimeSec", "UseObjectPoolingSystem"}},
      {"CObjectJumpTransformer",
       {"DestroyObjectWhenFinished", "StartPoint", "EndPoint", "TravelTimeSec", "UseObjectPoolingSystem"}},
      {"CScaleTransform", {}},
      {"CUIAnimations", {"m_RectTransform", "m_Text", "m_Image", "m_CanvasGroup"}},
      {"CUIAnimatedFadeIn", {}},
      {"CEventTriggerEvent",
       {"ExecuteOn", "Delay", "UseCoroutine", "UnboundCoroutine", "CallMethods", "CallMethods.Target",
        "CallMethods.Component", "CallMethods.Method"}},
      {"CEventTriggerInput",
       {"ExecuteWhen", "ExecuteOnSwipeLength", "Delay", "UseCoroutine", "UnboundCoroutine", "CallMethods",
        "CallMethods.Target", "CallMethods.Component", "CallMethods.Method"}},
      {"CEventTriggerTransform",
       {"ObjectTransform", "DistanceThreshold", "AngleThreshold", "ExecuteOn", "Delay", "UseCoroutine",
        "UnboundCoroutine", "CallMethods", "CallMethods.Target", "CallMethods.Component", "CallMethods.Method"}},
      {"CCoroutineWrapper", {}},
      {"CDelayedRunner", {"DelatTimeSec"}},
      {"CTouchGrabIndicator",
       {"TouchGrabUI", "FistImage", "HandImage", "FingerImage", "Finger", "Ring", "RingOutline", "RingImage",
        "DragParticleEffect", "DragParticles"}},
      {"CTouchGestureUI",
       {"TouchTransform", "TouchAlpha", "HoldFillImage", "HoldDilateImage", "ParticlesPrefab", "ParticlesParent",
        "TouchEffect", "Title", "ShowTextOnAwake", "StopOnSwipeLength", "StopOnTouch", "PlayOnAwake", "LoopLimit",
        "GestureActions", "GestureActions.ActionType", "GestureActions.Position", "GestureActions.Scale",
        "GestureActions.Alpha", "GestureActions.Duration", "GestureActions.OverrideText"}},
      {"CTouchDragIndicator",
       {"StartPosition", "TapPosition", "DragPosition", "EndPosition", "EnterDuration", "HoldDuration",
        "DragDuration", "ExitDuration", "WaitDuration"}},
      {"CHandIndicator", {"SizePerMeter"}},
      {"CInputIndicatorController", {"WayPoints", "WayPoints.", "TotalAnimTimeSec", "HandIndicator"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto made = platform::TypeRegistry::Create(c.type);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->TypeName(), c.type);
    FieldNames names;
    made->Reflect(names);
    EXPECT_EQ(names.names, c.fields);
  }
}

}  // namespace
