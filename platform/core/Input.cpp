#include "platform/core/Input.h"

#include <algorithm>

namespace platform {

namespace {

// Indexed by Key; the spellings are SDL_GetKeyName's, so the window can map any SDL keycode
// through KeyFromName without a table of its own.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Return", "Escape", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp",
    "PageDown",
    "Up", "Down", "Left", "Right",
    "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt", "Left GUI",
    "Right GUI",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "-", "=", "[", "]", "\\", ";", "'", "`", ",", ".", "/",
};

// ASCII only: SDL's names are ASCII, and a locale must not change which key a name means.
constexpr char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

}  // namespace

Input::State Input::state_{};
std::vector<Input::Event> Input::queue_{};
ScreenSize Input::screen_{};
InputListener* Input::listener_ = nullptr;

std::string_view KeyName(Key key) {
  auto i = static_cast<size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

// Starts at 1, so the empty name of Key::None can never be the answer.
std::optional<Key> KeyFromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (size_t i = 1; i < kKeyNames.size(); ++i)
    if (SameNameIgnoringCase(name, kKeyNames[i])) return static_cast<Key>(i);
  return std::nullopt;
}

void Input::QueuePress(glm::vec2 position) {
  queue_.push_back({Event::Kind::Press, true, position, Key::None, 0});
}

void Input::QueueMove(glm::vec2 position) {
  queue_.push_back({Event::Kind::Move, true, position, Key::None, 0});
}

void Input::QueueRelease(std::optional<glm::vec2> position) {
  // The zero position is only a filler; has_position tells Snapshot to leave the pointer where it
  // is.
  queue_.push_back({Event::Kind::Release, position.has_value(), position.value_or(glm::vec2{0.0f}),
                    Key::None, 0});
}

void Input::QueueKeyDown(Key key) {
  queue_.push_back({Event::Kind::KeyDown, false, {}, key, 0});
}

void Input::QueueKeyUp(Key key) {
  queue_.push_back({Event::Kind::KeyUp, false, {}, key, 0});
}

void Input::QueueTouchCount(int count) {
  queue_.push_back({Event::Kind::TouchCount, false, {}, Key::None, count});
}

void Input::Snapshot() {
  State& s = state_;
  s.pointer_down = false;
  s.pointer_up = false;
  for (uint8_t& k : s.keys) k &= kHeld;
  if (listener_) listener_->OnSnapshot(queue_.data(), queue_.size());

  for (const Event& e : queue_) {
    switch (e.kind) {
      case Event::Kind::Press:
        s.pointer_position = e.position;
        if (!s.pointer_held) {
          s.pointer_down = true;
          s.pointer_held = true;
        }
        break;
      case Event::Kind::Move:
        s.pointer_position = e.position;
        break;
      case Event::Kind::Release:
        if (e.has_position) s.pointer_position = e.position;
        if (s.pointer_held) {
          s.pointer_up = true;
          s.pointer_held = false;
        }
        break;
      case Event::Kind::KeyDown:
      case Event::Kind::KeyUp: {
        auto i = static_cast<size_t>(e.key);
        // Key::None and anything out of range are no keys at all.
        if (i == 0 || i >= s.keys.size()) break;
        uint8_t& k = s.keys[i];
        if (e.kind == Event::Kind::KeyDown && !(k & kHeld)) k |= kDown | kHeld;
        if (e.kind == Event::Kind::KeyUp && (k & kHeld)) k = static_cast<uint8_t>((k | kUp) & ~kHeld);
        break;
      }
      case Event::Kind::TouchCount:
        s.touch_count = std::max(0, e.count);
        break;
    }
  }
  queue_.clear();
}

void Input::Reset() {
  state_ = State{};
  queue_.clear();
}

}  // namespace platform
