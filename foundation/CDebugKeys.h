#pragma once
// Whether the development key chords work: N/B change the level or scene, Shift+C / Shift+R add
// or spend coins, R+T and GUI+Shift+D wipe the stored data, GUI+Shift+F the frame-rate counter.
// Off unless the run asks for them (--debug-keys): a stray chord in a shipped game must never
// wipe a player's coins.
class CDebugKeys {
 public:
  CDebugKeys() = delete;

  static bool Enabled() { return enabled_; }
  static void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Sets the switch for a scope (a run, a test) and puts the old value back.
  class Scoped {
   public:
    explicit Scoped(bool enabled) : was_(enabled_) { enabled_ = enabled; }
    ~Scoped() { enabled_ = was_; }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

   private:
    bool was_;
  };

 private:
  static inline bool enabled_ = false;
};
