#pragma once
// Input as the game reads it: one snapshot per frame. The primary pointer (mouse button 0 or the
// first touch) and the keyboard report went-down / held / went-up edges. Every reader in a frame
// sees the same snapshot: reading an edge does not use it up, so two polls in one frame both see
// a press. Positions are in the game's screen pixels, origin bottom-left, y up, z = 0.
//
// Sources (SDL events, the input script) queue events at any time; Snapshot() applies them at the
// frame's input phase. Snapshot() first clears the previous frame's edges, then applies the queue
// in order:
//   press    moves the pointer there; if the pointer was not held: down edge, held.
//            A press while held only moves it (no second down edge).
//   move     moves the pointer.
//   release  moves the pointer there if a position is given; if the pointer was held: up edge,
//            no longer held. A release while not held only moves it.
//   key down / key up   the same rules per key (a repeat while held reports nothing).
// So a press and a release in one frame report PointerDown() and PointerUp() both true in that
// frame with PointerHeld() false, and the next frame reports all three false; nothing carries
// over. A release and a new press in one frame report both edges with the pointer held.
// The touch count is whatever the source last reported (the mouse reports none).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// Keys by their SDL key names, spelt as SDL_GetKeyName spells them ("A", "Left Shift", "Left GUI"
// for the Command key, "Return", "PageUp"). The window maps SDL keycodes through KeyFromName.
enum class Key : uint16_t {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  Up, Down, Left, Right,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt, LeftGUI, RightGUI,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe, Grave, Comma,
  Period, Slash,
  Count
};

// The SDL name of a key ("Left Shift"); "" for Key::None.
std::string_view KeyName(Key key);
// The key of an SDL key name, matched without regard to case; nullopt when unknown.
std::optional<Key> KeyFromName(std::string_view name);

// One queued input event, as sources queue it and the snapshot applies it.
struct InputEvent {
  enum class Kind : uint8_t { Press, Move, Release, KeyDown, KeyUp, TouchCount } kind;
  bool has_position = false;
  glm::vec2 position{0.0f, 0.0f};
  Key key = Key::None;
  int count = 0;
};

// Sees the events each snapshot applies, in order, just before they take effect (the replay
// recorder). It must not queue events itself.
class InputListener {
 public:
  virtual ~InputListener() = default;
  virtual void OnSnapshot(const InputEvent* events, size_t count) = 0;
};

// The game's screen: 1080 x 1920 pixels unless the command line says otherwise.
struct ScreenSize {
  int width = 1080;
  int height = 1920;
};

class Input {
 public:
  // The primary pointer.
  static bool PointerDown() { return state_.pointer_down; }
  static bool PointerHeld() { return state_.pointer_held; }
  static bool PointerUp() { return state_.pointer_up; }
  static glm::vec3 PointerPosition() { return {state_.pointer_position, 0.0f}; }
  static int TouchCount() { return state_.touch_count; }

  static bool GetKeyDown(Key key) { return Flags(key) & kDown; }
  static bool GetKey(Key key) { return Flags(key) & kHeld; }
  static bool GetKeyUp(Key key) { return Flags(key) & kUp; }

  // The screen the game sees.
  static ScreenSize Screen() { return screen_; }
  static void SetScreen(ScreenSize size) { screen_ = size; }

  // Sources queue events; they take effect at the next Snapshot().
  static void QueuePress(glm::vec2 position);
  static void QueueMove(glm::vec2 position);
  static void QueueRelease(std::optional<glm::vec2> position = std::nullopt);
  static void QueueKeyDown(Key key);
  static void QueueKeyUp(Key key);
  static void QueueTouchCount(int count);

  // The frame's input phase: clears last frame's edges and applies queued events in order.
  static void Snapshot();
  // Drops the events queued since the last snapshot (a replay stands in for the live sources).
  static void DropQueued() { queue_.clear(); }
  // One listener at a time; nullptr removes it. Reset() leaves it in place.
  static void SetListener(InputListener* listener) { listener_ = listener; }
  static InputListener* Listener() { return listener_; }
  // Forgets all state and queued events (tests, world start-up). The screen size stays: it comes
  // from the command line.
  static void Reset();

 private:
  enum : uint8_t { kDown = 1, kHeld = 2, kUp = 4 };
  struct State {
    bool pointer_down = false;
    bool pointer_held = false;
    bool pointer_up = false;
    glm::vec2 pointer_position{0.0f, 0.0f};
    int touch_count = 0;
    std::array<uint8_t, static_cast<size_t>(Key::Count)> keys{};
  };
  using Event = InputEvent;
  static uint8_t Flags(Key key) {
    auto i = static_cast<size_t>(key);
    return i < state_.keys.size() ? state_.keys[i] : 0;
  }
  // Defined in Input.cpp: a nested type with member initialisers cannot initialise an inline
  // static member of its own enclosing class.
  static State state_;
  static std::vector<Event> queue_;
  static ScreenSize screen_;
  static InputListener* listener_;
};

}  // namespace platform
