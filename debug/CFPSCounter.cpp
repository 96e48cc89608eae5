#include "debug/CFPSCounter.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include <fmt/format.h>

#include "foundation/CDebugKeys.h"
#include "foundation/CTime.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace {
// Whether `a` is `b` or one of its ancestors.
bool IsSelfOrAncestor(const platform::SceneObject& a, const platform::SceneObject& b) {
  for (const platform::SceneObject* o = &b; o != nullptr; o = o->Parent())
    if (o == &a) return true;
  return false;
}
}  // namespace

void CFPSCounter::Start() {
  // One sample over the average's length at most, so the list never grows past its first frames.
  FrameRateHit.reserve(static_cast<size_t>(std::max(SampleCountFPSAveraging, 0)) + 1);
}

bool CFPSCounter::TextShown() const {
  const platform::ui::Text* text = FPSText.Get();
  if (text == nullptr) return false;
  return text->GetSceneObject().ActiveSelf() && text->IsEnabled();
}

void CFPSCounter::ShowText(bool shown) {
  platform::ui::Text* text = FPSText.Get();
  if (text == nullptr) return;
  platform::SceneObject& text_object = text->GetSceneObject();
  // A text on the counter's own object (or above it) is switched by its component, so that
  // hiding it does not switch the counter off with it and the chord can bring it back.
  if (IsSelfOrAncestor(text_object, GetSceneObject())) {
    text->SetEnabled(shown);
  } else {
    text_object.SetActive(shown);
  }
}

void CFPSCounter::Update() {
  using platform::Input;
  using platform::Key;
  if (Input::PointerUp()) ReferenceTime = CTime::GetInstance().GetTime();
  if (CDebugKeys::Enabled() && Input::GetKey(Key::LeftGUI) && Input::GetKey(Key::LeftShift) &&
      Input::GetKeyDown(Key::F))
    ForceFPSTextOff = TextShown();
  if (Input::TouchCount() > 4) ++TapInputCounter;

  ShowText(!ForceFPSTextOff);

  const float r = 1.0f / platform::Time::UnscaledDeltaTime();
  if (FrameRateHit.size() > static_cast<size_t>(std::max(SampleCountFPSAveraging, 0)))
    FrameRateHit.erase(FrameRateHit.begin());
  FrameRateHit.push_back(r);

  // A down-sample below 1 refreshes every frame rather than dividing by zero.
  const int32_t every = std::max(DisplayDownSample, 1);
  if (Counter > 0 && Counter % every == 0) {
    const size_t n = std::min(FrameRateHit.size(), static_cast<size_t>(std::max(SampleCountFPSAveraging, 1)));
    float sum = 0.0f;
    for (size_t i = FrameRateHit.size() - n; i < FrameRateHit.size(); ++i) sum += FrameRateHit[i];
    if (platform::ui::Text* text = FPSText.Get()) {
      std::array<char, 32> buf{};
      const auto out = fmt::format_to_n(buf.data(), buf.size() - 1, "{:.2f}", sum / static_cast<float>(n));
      text->SetText(std::string_view(buf.data(), out.size < buf.size() - 1 ? out.size : buf.size() - 1));
    }
  }
  ++Counter;
}
