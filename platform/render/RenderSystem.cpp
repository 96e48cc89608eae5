/*
 * Runs the parts of a frame shared by the backends: brain_ is updated, particles are simulated,
 * the backend draws, and then due screenshots are written. Screenshots wait in two lists,
 * immediate requests and ones scheduled by frame number, which merge after drawing. Overlays are
 * held as plain pointers in drawing order, so a layer must be removed before it is destroyed.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/gl/GlRenderSystem.h"
#include "platform/render/null/NullRenderSystem.h"

namespace platform {

bool RenderSystem::IsNull() const { return std::strcmp(BackendName(), "null") == 0; }

PixelRect RenderSystem::Viewport() const {
  glm::ivec2 d = DrawableSize();
  return FitLetterbox(d.x, d.y, Input::Screen());
}

void RenderSystem::Render(World& world) {
  brain_.Update(world, Time::DeltaTime());
  // Index loop: a system's simulation never adds or removes systems, but stay safe if it did.
  auto& systems = LiveSet<ParticleSystem>::Items();
  for (size_t i = 0; i < systems.size(); ++i)
    if (&systems[i]->GetWorld() == &world) systems[i]->SimulateFrame();
  DrawFrame(world);
  if (!requests_.empty() || !scheduled_.empty()) WriteScreenshots(world);
}

// A backend that doesn't override this yields no picture, which WriteScreenshots reports as a
// failed read-back.
std::shared_ptr<Texture> RenderSystem::Capture(World&, int, int) { return nullptr; }

void RenderSystem::RequestScreenshot(ScreenshotRequest request) { requests_.push_back(std::move(request)); }

void RenderSystem::ScheduleScreenshot(std::string path, long long frame) {
  scheduled_.push_back({std::move(path), frame});
}

void RenderSystem::WriteScreenshots(World& world) {
  long long now = Time::FrameCount();
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    // An overdue frame still counts: a shot scheduled for frame 10 is taken at 12 if that is the
    // next one rendered.
    if (it->frame <= now) {
      requests_.push_back({std::move(it->path), 0, 0, nullptr});
      it = scheduled_.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<ScreenshotRequest> batch;
  // Swapping first lets a done callback request another screenshot without disturbing this loop;
  // it waits for the next Render.
  batch.swap(requests_);
  for (ScreenshotRequest& r : batch) {
    std::string error;
    bool ok = false;
    if (IsNull()) {
      error = "the null renderer draws nothing";
      Log::DiagError("screenshot '" + r.path + "': " + error + "; no file written");
    } else if (auto picture = Capture(world, r.width, r.height)) {
      ok = picture->SavePng(r.path);
      if (!ok) error = "cannot write the file";
      else Log::DiagInfo("screenshot '" + r.path + "': " + std::to_string(picture->Width()) + " x " +
                         std::to_string(picture->Height()));
    } else {
      error = "the frame could not be read back";
      Log::DiagError("screenshot '" + r.path + "': " + error);
    }
    // Called on success and failure alike, so the requester hears of each outcome.
    if (r.done) r.done(ok, error);
  }
}

void RenderSystem::AddOverlay(OverlayLayer& layer) {
  if (std::find(overlays_.begin(), overlays_.end(), &layer) != overlays_.end()) return;
  overlays_.push_back(&layer);
  // Layers of equal order keep the order they were added in. A later change to a layer's Order
  // takes effect only at the next successful add.
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const OverlayLayer* a, const OverlayLayer* b) { return a->Order() < b->Order(); });
}

void RenderSystem::RemoveOverlay(OverlayLayer& layer) {
  overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), &layer), overlays_.end());
}

// Falls back to the null renderer when GL can't be created, passing on the reason, so callers need
// no null check.
std::unique_ptr<RenderSystem> CreateRenderSystem(const RenderSystemOptions& options) {
  if (options.backend == RenderBackend::Null) return std::make_unique<NullRenderSystem>("asked for");
  std::string why;
  if (auto gl = gl::CreateGlRenderSystem(options, why)) return gl;
  Log::DiagError("renderer: " + why + "; using the null renderer (nothing is drawn)");
  return std::make_unique<NullRenderSystem>(why);
}

}  // namespace platform
