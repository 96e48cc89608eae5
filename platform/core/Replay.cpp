#include "platform/core/Replay.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/core/CharConv.h"
#include "platform/core/ScriptLines.h"

namespace platform {

namespace {

// Appends to a fixed buffer; remembers running out instead of writing past it.
class LineOut {
 public:
  LineOut(char* out, size_t capacity) : begin_(out), p_(out), end_(out + capacity) {}
  LineOut& Text(std::string_view s) {
    if (static_cast<size_t>(end_ - p_) < s.size()) {
      full_ = true;
      return *this;
    }
    std::memcpy(p_, s.data(), s.size());
    p_ += s.size();
    return *this;
  }
  template <class T>
  LineOut& Number(T value) {
    auto [ptr, ec] = ToChars(p_, end_, value);
    if (ec != std::errc{}) {
      full_ = true;
      return *this;
    }
    p_ = ptr;
    return *this;
  }
  size_t Done() {
    Text("\n");
    return full_ ? 0 : static_cast<size_t>(p_ - begin_);
  }

 private:
  char* begin_;
  char* p_;
  char* end_;
  bool full_ = false;
};

constexpr bool IsPlainWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == ':' || c == '/' || c == '+' || c == '-' || c == '=' || c == ',';
}

const char* VerbOf(InputEvent::Kind kind) {
  switch (kind) {
    case InputEvent::Kind::Press: return "press";
    case InputEvent::Kind::Move: return "move";
    case InputEvent::Kind::Release: return "release";
    case InputEvent::Kind::KeyDown: return "key-down";
    case InputEvent::Kind::KeyUp: return "key-up";
    case InputEvent::Kind::TouchCount: return "touches";
  }
  return "?";
}

}  // namespace

std::string EncodeReplayWord(std::string_view word) {
  std::string out;
  for (char c : word) {
    if (IsPlainWordByte(c)) {
      out += c;
    } else {
      out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
  }
  return out;
}

bool DecodeReplayWord(std::string_view word, std::string& out) {
  out.clear();
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      out += word[i];
      continue;
    }
    if (i + 2 >= word.size()) return false;
    const int hi = hex(word[i + 1]), lo = hex(word[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

std::string ReplayHeader::Text() const {
  std::string out = "# A replay of " + program + " (docs/replay-format.md): '" + program + " --replay FILE' plays it.\n";
  out += fmt::format("0 replay {}\n", Replay::kFormat);
  out += "0 build " + EncodeReplayWord(program) + " " + EncodeReplayWord(version.empty() ? "unknown" : version) + "\n";
  out += fmt::format("0 seed {}\n", seed);
  out += fmt::format("0 screen {} {}\n", screen.width, screen.height);
  for (const std::string& o : options) out += "0 option " + EncodeReplayWord(o) + "\n";
  for (const auto& [key, value] : settings) out += fmt::format("0 setting {} {}\n", EncodeReplayWord(key), value);
  return out;
}

size_t FormatReplayStep(char* out, size_t capacity, uint32_t frame, double dt) {
  LineOut line(out, capacity);
  line.Number(frame).Text(" step ").Number(dt);
  return line.Done();
}

size_t FormatReplayEvent(char* out, size_t capacity, uint32_t frame, const InputEvent& e) {
  LineOut line(out, capacity);
  line.Number(frame).Text(" ").Text(VerbOf(e.kind));
  switch (e.kind) {
    case InputEvent::Kind::Press:
    case InputEvent::Kind::Move:
    case InputEvent::Kind::Release:
      if (e.kind != InputEvent::Kind::Release || e.has_position)
        line.Text(" ").Number(e.position.x).Text(" ").Number(e.position.y);
      break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp: {
      std::string_view name = KeyName(e.key);
      // Key::None reads back as no key; a name is always there for the others.
      line.Text(" ").Text(name.empty() ? "None" : name);
      break;
    }
    case InputEvent::Kind::TouchCount:
      line.Text(" ").Number(e.count);
      break;
  }
  return line.Done();
}

size_t FormatReplayEnd(char* out, size_t capacity, uint64_t frames) {
  LineOut line(out, capacity);
  line.Number(frames).Text(" end");
  return line.Done();
}

// ---------------------------------------------------------------- reading

namespace {

std::string Quoted(std::string_view w) { return QuotedScriptWord(w); }

template <class T>
std::optional<T> WholeNumber(std::string_view word) {
  T value{};
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc{} || ptr != word.data() + word.size()) return std::nullopt;
  return value;
}

}  // namespace

Replay Replay::Parse(std::string_view text, std::string file_name) {
  Replay r;
  r.file_name_ = std::move(file_name);
  auto error = [&](int line, std::string_view what) {
    return InputScriptError(fmt::format("{}:{}: {}", r.file_name_, line, what));
  };
  bool seen_format = false;
  int end_line = 0;

  auto fail = [](std::string what) { throw ScriptArgError(std::move(what)); };
  auto expect = [&](const std::vector<std::string_view>& w, size_t lo, size_t hi) {
    const size_t n = w.size() - 2;
    if (n < lo || n > hi) {
      std::string counts = lo == hi ? std::to_string(lo) : std::to_string(lo) + " or " + std::to_string(hi);
      fail(fmt::format("{} takes {} argument{}, got {}", w[1], counts, (lo == hi && lo == 1) ? "" : "s", n));
    }
  };
  auto coordinate = [&](std::string_view word, const char* what) {
    float v = 0.0f;
    ScriptNumberFault fault = ParseScriptNumber(word, v);
    if (fault != ScriptNumberFault::None) fail(ScriptNumberFaultText(what, word, fault));
    return v;
  };
  auto rest = [](const std::vector<std::string_view>& w, size_t from) {
    std::string out;
    for (size_t i = from; i < w.size(); ++i) out += (out.empty() ? "" : " ") + std::string(w[i]);
    return out;
  };
  auto decoded = [&](std::string_view word, const char* what) {
    std::string out;
    if (!DecodeReplayWord(word, out)) fail(fmt::format("{} {} has a malformed %XX escape", what, Quoted(word)));
    return out;
  };

  auto handle = [&](int line, const std::vector<std::string_view>& w) {
    if (end_line) throw error(line, fmt::format("nothing may follow the end line (line {})", end_line));
    std::optional<uint32_t> frame = WholeNumber<uint32_t>(w[0]);
    if (!frame) throw error(line, fmt::format("frame {} is not a whole number from 0", Quoted(w[0])));
    if (w.size() < 2) throw error(line, fmt::format("no entry after the frame {}", Quoted(w[0])));
    const std::string_view verb = w[1];
    if (!seen_format) {
      if (verb != "replay")
        throw error(line, fmt::format("not a replay: the first entry must be \"0 replay {}\"", kFormat));
      if (w.size() != 3 || *frame != 0) throw error(line, fmt::format("expects \"0 replay {}\"", kFormat));
      std::optional<int> format = WholeNumber<int>(w[2]);
      if (!format || *format != kFormat)
        throw error(line, fmt::format("replay format {} is not known (this build reads format {})", Quoted(w[2]), kFormat));
      seen_format = true;
      return;
    }
    const bool header_verb = verb == "build" || verb == "seed" || verb == "screen" || verb == "option" || verb == "setting";
    if (header_verb) {
      if (!r.frames_.empty() || *frame != 0)
        throw error(line, fmt::format("{} belongs to the start, before frame 0's step", verb));
    } else if (verb == "step") {
      const uint32_t expected = static_cast<uint32_t>(r.frames_.size());
      if (*frame != expected)
        throw error(line, r.frames_.empty() ? fmt::format("the first step is frame {}, not 0 (the start of the run is missing)", *frame)
                                            : fmt::format("step of frame {} after frame {} (frames go one by one)", *frame, expected - 1));
    } else if (verb == "end") {
      if (*frame != r.frames_.size())
        throw error(line, fmt::format("end at frame {}, but the replay has {} frame{}", *frame, r.frames_.size(),
                                      r.frames_.size() == 1 ? "" : "s"));
    } else {
      if (r.frames_.empty()) throw error(line, fmt::format("{} before frame 0's step", Quoted(verb)));
      if (*frame != r.frames_.size() - 1)
        throw error(line, fmt::format("{} on frame {}, but the last step is frame {} (an event follows its frame's step)",
                                      Quoted(verb), *frame, r.frames_.size() - 1));
    }
    try {
      InputEvent e{};
      if (verb == "build") {
        expect(w, 2, 2);
        r.header_.program = decoded(w[2], "name");
        r.header_.version = decoded(w[3], "version");
        return;
      } else if (verb == "seed") {
        expect(w, 1, 1);
        std::optional<uint64_t> seed = WholeNumber<uint64_t>(w[2]);
        if (!seed) fail(fmt::format("seed {} is not a whole number from 0", Quoted(w[2])));
        r.header_.seed = *seed;
        return;
      } else if (verb == "screen") {
        expect(w, 2, 2);
        std::optional<int> sw = WholeNumber<int>(w[2]), sh = WholeNumber<int>(w[3]);
        if (!sw || !sh || *sw < 16 || *sh < 16 || *sw > 16384 || *sh > 16384)
          fail(fmt::format("screen {} {} is not two sizes from 16 to 16384", Quoted(w[2]), Quoted(w[3])));
        r.header_.screen = {*sw, *sh};
        return;
      } else if (verb == "option") {
        expect(w, 1, 1);
        r.header_.options.push_back(decoded(w[2], "option"));
        return;
      } else if (verb == "setting") {
        expect(w, 2, 2);
        std::optional<int> value = WholeNumber<int>(w[3]);
        if (!value) fail(fmt::format("value {} is not a whole number that fits 32 bits", Quoted(w[3])));
        r.header_.settings.emplace_back(decoded(w[2], "key"), *value);
        return;
      } else if (verb == "step") {
        expect(w, 1, 1);
        double dt = 0.0;
        ScriptNumberFault fault = ParseScriptNumber(w[2], dt);
        if (fault != ScriptNumberFault::None) fail(ScriptNumberFaultText("step", w[2], fault));
        if (!(dt > 0.0)) fail(fmt::format("step {} is not above 0 seconds", Quoted(w[2])));
        r.frames_.push_back({dt, static_cast<uint32_t>(r.events_.size()), 0, line});
        return;
      } else if (verb == "end") {
        expect(w, 0, 0);
        r.ended_ = true;
        end_line = line;
        return;
      } else if (verb == "press" || verb == "move") {
        expect(w, 2, 2);
        e.kind = verb == "press" ? InputEvent::Kind::Press : InputEvent::Kind::Move;
        e.has_position = true;
        e.position = {coordinate(w[2], "X"), coordinate(w[3], "Y")};
      } else if (verb == "release") {
        if (w.size() != 2) expect(w, 2, 2);
        e.kind = InputEvent::Kind::Release;
        if (w.size() == 4) {
          e.has_position = true;
          e.position = {coordinate(w[2], "X"), coordinate(w[3], "Y")};
        }
      } else if (verb == "key-down" || verb == "key-up") {
        const std::string name = rest(w, 2);
        if (name.empty()) fail(fmt::format("{} takes a key name", verb));
        std::optional<Key> key = KeyFromName(name);
        if (!key) fail(fmt::format("unknown key name {}", Quoted(name)));
        e.kind = verb == "key-down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        e.key = *key;
      } else if (verb == "touches") {
        expect(w, 1, 1);
        std::optional<int> n = WholeNumber<int>(w[2]);
        if (!n || *n < 0) fail(fmt::format("touch count {} is not a whole number from 0", Quoted(w[2])));
        e.kind = InputEvent::Kind::TouchCount;
        e.count = *n;
      } else {
        fail(fmt::format("unknown entry {} (known: build, end, key-down, key-up, move, option, press, release, "
                         "replay, screen, seed, setting, step, touches)",
                         Quoted(verb)));
      }
      r.events_.push_back(e);
      r.frames_.back().event_count += 1;
    } catch (const ScriptArgError& e) {
      throw error(line, e.what());
    }
  };

  ForEachScriptLine(text, [&](int line, const std::vector<std::string_view>& words, bool ends_in_newline) {
    try {
      handle(line, words);
    } catch (const InputScriptError&) {
      // The writer ends every line; a last line without its newline was torn off by a kill.
      if (ends_in_newline || !seen_format) throw;
      r.dropped_torn_line_ = true;
    }
  });
  if (!seen_format) throw InputScriptError(r.file_name_ + ": not a replay (it is empty)");
  return r;
}

Replay Replay::Load(const std::string& path) { return Parse(ReadScriptFile(path), path); }

}  // namespace platform
