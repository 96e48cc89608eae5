#include "platform/core/ReplayPlayer.h"

#include <thread>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

double ReplayClock::NextFrameSeconds() {
  if (paced_) frame_start_ = Steady::now();
  const auto& frames = replay_.Frames();
  if (next_ < frames.size()) last_dt_ = frames[next_].dt;
  ++next_;
  return last_dt_;
}

void ReplayClock::Pace(int) {
  if (!paced_) return;
  std::this_thread::sleep_until(frame_start_ +
                                std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(last_dt_)));
}

void ReplayPlayer::BeforeInput(World&) {
  // The recording is the only input of a replay.
  Input::DropQueued();
  const auto frame = static_cast<size_t>(Time::FrameCount());
  const auto& frames = replay_.Frames();
  if (frame >= frames.size()) return;
  const Replay::Frame& f = frames[frame];
  const auto& events = replay_.Events();
  for (uint32_t i = f.first_event; i < f.first_event + f.event_count; ++i) {
    const InputEvent& e = events[i];
    switch (e.kind) {
      case InputEvent::Kind::Press: Input::QueuePress(e.position); break;
      case InputEvent::Kind::Move: Input::QueueMove(e.position); break;
      case InputEvent::Kind::Release:
        if (e.has_position) {
          Input::QueueRelease(e.position);
        } else {
          Input::QueueRelease();
        }
        break;
      case InputEvent::Kind::KeyDown: Input::QueueKeyDown(e.key); break;
      case InputEvent::Kind::KeyUp: Input::QueueKeyUp(e.key); break;
      case InputEvent::Kind::TouchCount: Input::QueueTouchCount(e.count); break;
    }
  }
}

void ReplayPlayer::EndFrame(World& world) {
  if (done_) return;
  const auto frames = static_cast<long long>(replay_.Frames().size());
  if (Time::FrameCount() + 1 < frames) return;
  done_ = true;
  if (replay_.Ended()) {
    Log::DiagInfo("replay: " + replay_.FileName() + " played to its end (" + std::to_string(frames) + " frames)");
  } else {
    Log::DiagWarning("replay: " + replay_.FileName() + " stops after frame " + std::to_string(frames - 1) +
                     " without its end line (cut short); the run ends there");
  }
  world.RequestQuit();
}

}  // namespace platform

