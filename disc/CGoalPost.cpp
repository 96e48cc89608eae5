/*
 * Moves the post back and forth along a fixed sideways axis. Start stores the centre and derives
 * the axis once from the last two way points, so those must already be in the processor's list;
 * each Update then moves the post one frame's step and reverses it past either limit.
 */
#include "disc/CGoalPost.h"

#include <stdexcept>

#include <glm/geometric.hpp>

#include "disc/CDiscLevelProcessor.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "util/CSceneUtil.h"

CDiscLevelProcessor* CGoalPost::OwnProcessor() const {
  // With several levels in a scene the published processor may be another level's: the axis
  // comes from the course this post ends.
  if (CDiscLevelProcessor* own = GetSceneObject().GetComponentInParent<CDiscLevelProcessor>()) return own;
  return CDiscLevelProcessor::DiscLevelProcessorInstance.Get();
}

void CGoalPost::Start() {
  InitialPosition = GetTransform().Position();
  AdjustMoxeAxis();
  platform::Log::Info("MoveAxis: " + CSceneUtil::GetVectorString(MoveAxis));
}

void CGoalPost::AdjustMoxeAxis() {
  CDiscLevelProcessor* processor = OwnProcessor();
  if (!processor) throw std::logic_error("CGoalPost on '" + GetSceneObject().Path() + "': no disc level processor");
  const auto& w = processor->WayPointGameObjects;
  const size_t n = w.size();
  if (n < 2 || !w[n - 1] || !w[n - 2])
    throw std::logic_error("CGoalPost on '" + GetSceneObject().Path() + "': the course has no last segment");
  const Vec3 d = w[n - 1]->GetTransform().Position() - w[n - 2]->GetTransform().Position();
  // Tested before normalize, which would divide by zero for two points at the same place.
  if (glm::length(d) < 1e-4f)
    throw std::logic_error("CGoalPost on '" + GetSceneObject().Path() + "': the last course segment has no length");
  // A course running along +z gives the axis (-1, 0, 0).
  MoveAxis = glm::cross(glm::normalize(d), Vec3(0.0f, 1.0f, 0.0f));
}

void CGoalPost::MoveWithinRange() {
  const Vec3 p = GetTransform().Position();
  const float c = glm::dot(InitialPosition, MoveAxis);
  const float along = glm::dot(p, MoveAxis);
  // Turning needs both the heading and the passed limit, so a post still outside after turning
  // does not flip back. With c = 1 and a distance of 0.2 it turns beyond 1.2 and 0.8.
  if (IsMoveDirectionRight && along > c + MoveDistanceMeter) {
    IsMoveDirectionRight = false;
  } else if (!IsMoveDirectionRight && along < c - MoveDistanceMeter) {
    IsMoveDirectionRight = true;
  }
  const float speed = IsMoveDirectionRight ? MoveDeltaMeterPerSec : -MoveDeltaMeterPerSec;
  GetTransform().Translate(MoveAxis * speed * platform::Time::DeltaTime(), platform::Space::World);
}
