#pragma once
// The values the command line accepts, as validators for its option table (docs/command-line.md
// lists the same limits). A value outside them stops the start with exit code 2 and a message
// naming the option: a run that could never end, a clock that is not deterministic or a picture
// that cannot be written must not start quietly.
#include <CLI/CLI.hpp>

namespace game {

// The most frames --frames and --screenshot-frame take: about 19 days at 60 frames a second.
inline constexpr long long kMaxFrames = 100'000'000;

// A whole number from 0 to kMaxFrames.
CLI::Validator FrameCount();
// A finite number of seconds from 0.0001 to 1 (NaN and infinities refused).
CLI::Validator FixedStep();
// A whole number from 0 to 2^64 - 1, written without a sign.
CLI::Validator Seed();
// A file that can be made or replaced: its folder exists and is writable, and it is no folder.
CLI::Validator WritableFile();
// A folder that exists and is writable, or can be made (its nearest existing parent is a
// writable folder).
CLI::Validator WritableFolder();

}  // namespace game
