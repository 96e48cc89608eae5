// Clips: WAV files of the formats players meet, files that are not, and the synthesised sounds.
// GCC 12 at -O2 misreads the std::string members of the case tables as uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

using platform::AudioClip;

namespace {

// Low byte first, as RIFF fields are stored, whatever the host's byte order: 1000 is 0x03E8 and
// goes out as E8 03.
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
// Low half before high half keeps the whole word little-endian: 8000 is 0x00001F40 and becomes 40
// 1F 00 00.
void Put32(std::string& s, uint32_t v) {
  Put16(s, static_cast<uint16_t>(v & 0xFFFF));
  Put16(s, static_cast<uint16_t>(v >> 16));
}

// The tests fill this by position, as in {1, 2, 22050, 16, samples}, so the order of the fields is
// part of its interface: a field added in the middle shifts the meaning of the case tables.
struct WavShape {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  std::string samples;        // raw bytes of the data chunk
  bool extensible = false;
  bool list_chunk_first = false;  // an odd-sized chunk before the data, padded
  // Added to the true size when the header is written. With four bytes of samples and a delta of
  // 1000 the chunk claims 1004 bytes.
  int data_size_delta = 0;        // a lying data size
};

// Builds everything after the RIFF size field first, because that size is known only once the
// optional parts are in place.
std::string MakeWav(const WavShape& w) {
  std::string body = "WAVE";
  body += "fmt ";
  // The extensible form adds a 2-byte extension size and 22 bytes of extension to the basic 16,
  // which makes 40.
  Put32(body, w.extensible ? 40 : 16);
  // In the extensible form the outer tag only says to look further; the real format follows in the
  // extension below.
  Put16(body, w.extensible ? 0xFFFE : w.format);
  Put16(body, w.channels);
  Put32(body, w.rate);
  // Bytes per second: 22050 Hz, 2 channels and 16 bits give 88200.
  Put32(body, w.rate * w.channels * w.bits / 8);
  Put16(body, static_cast<uint16_t>(w.channels * w.bits / 8));
  Put16(body, w.bits);
  if (w.extensible) {
    Put16(body, 22);
    Put16(body, w.bits);
    Put32(body, 0);
    Put16(body, w.format);
    // Completes the 16-byte sub-format field, whose first two bytes hold the real format.
    body += std::string(14, '\0');
  }
  if (w.list_chunk_first) {
    body += "LIST";
    // The stated size leaves the padding byte out, so a reader that skips exactly 3 bytes lands on
    // the padding instead of on "data".
    Put32(body, 3);
    body += "abc";
    body += '\0';  // padding
  }
  body += "data";
  Put32(body, static_cast<uint32_t>(static_cast<int>(w.samples.size()) + w.data_size_delta));
  body += w.samples;
  std::string out = "RIFF";
  // The body starts with "WAVE", so its size is all that follows the 8-byte RIFF header.
  Put32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

std::string Samples16(std::initializer_list<int16_t> values) {
  std::string s;
  for (int16_t v : values) Put16(s, static_cast<uint16_t>(v));
  return s;
}

}  // namespace

TEST(AudioClipWav, ReadsEachSampleFormatToTheSameSixteenBitValues) {
  struct Case {
    const char* name;
    WavShape plan;
    std::vector<int16_t> expected;
    int channels;
  };
  float f[3] = {0.5f, -1.0f, 2.0f};  // 2.0 is clipped
  std::string floats(reinterpret_cast<const char*>(f), sizeof f);
  // The explicit lengths keep the zero bytes, which would otherwise end the literal. The top 16
  // bits are what counts: 0x400000 gives 0x4000, and 0x8000ff gives 0x8000, which is -32768.
  std::string pcm24 = std::string("\x00\x00\x40", 3) + std::string("\xff\x00\x80", 3);  // 0x400000, 0x8000ff
  std::string pcm32 = std::string("\x00\x00\x00\x40", 4) + std::string("\x00\x00\x00\xC0", 4);
  // Eight-bit samples are unsigned around 0x80, so 0x80 reads as 0, 0xFF as 127 * 256 and 0x00 as
  // -32768. Floats scale by 32767, so -1.0 becomes -32767, not -32768.
  const Case cases[] = {
      {"pcm16 mono", {1, 1, 8000, 16, Samples16({0, 1000, -1000, 32767})}, {0, 1000, -1000, 32767}, 1},
      {"pcm16 stereo", {1, 2, 22050, 16, Samples16({1, 2, 3, 4})}, {1, 2, 3, 4}, 2},
      {"pcm8", {1, 1, 8000, 8, std::string("\x80\xFF\x00", 3)}, {0, 127 << 8, -32768}, 1},
      {"pcm24", {1, 1, 8000, 24, pcm24}, {0x4000, static_cast<int16_t>(0x8000)}, 1},
      {"pcm32", {1, 1, 8000, 32, pcm32}, {0x4000, static_cast<int16_t>(0xC000)}, 1},
      {"float32", {3, 1, 8000, 32, floats}, {16384, -32767, 32767}, 1},
      {"extensible pcm16", {1, 1, 8000, 16, Samples16({5, 6}), true}, {5, 6}, 1},
      {"padded chunk first", {1, 1, 8000, 16, Samples16({7}), false, true}, {7}, 1},
      {"data size past the end", {1, 1, 8000, 16, Samples16({8, 9}), false, false, 1000}, {8, 9}, 1},
  };
  for (const Case& c : cases) {
    std::string error;
    auto clip = AudioClip::FromWav(c.name, MakeWav(c.plan), &error);
    ASSERT_TRUE(clip) << c.name << ": " << error;
    EXPECT_EQ(clip->Data()->samples, c.expected) << c.name;
    EXPECT_EQ(clip->Channels(), c.channels) << c.name;
    EXPECT_EQ(clip->SampleRate(), static_cast<int>(c.plan.rate)) << c.name;
  }
  // Eight samples in two channels are 4 frames, which last one second at 4 Hz.
  auto stereo = AudioClip::FromWav("s", MakeWav({1, 2, 4, 16, Samples16({1, 2, 3, 4, 5, 6, 7, 8})}));
  EXPECT_EQ(stereo->Frames(), 4u);
  EXPECT_FLOAT_EQ(stereo->Length(), 1.0f);
}

TEST(AudioClipWav, FilesThatCannotBePlayedAreRefusedWithAReason) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  std::string no_fmt = "RIFF";
  // Twelve bytes follow: "WAVE", "data" and the size of an empty data chunk.
  Put32(no_fmt, 12);
  no_fmt += "WAVEdata";
  Put32(no_fmt, 0);
  // Twenty bytes end right after the size of the format chunk, so it promises 16 bytes and has
  // none.
  std::string cut_fmt = MakeWav({1, 1, 8000, 16, ""}).substr(0, 20);
  const Case cases[] = {
      {"empty", "", "not a RIFF/WAVE"},
      {"text", "hello, this is not a sound file", "not a RIFF/WAVE"},
      {"no format", no_fmt, "no format chunk"},
      {"format cut short", cut_fmt, "format chunk"},
      {"three channels", MakeWav({1, 3, 8000, 16, Samples16({1, 2, 3})}), "3 channels"},
      {"adpcm", MakeWav({2, 1, 8000, 4, "ab"}), "not supported"},
      {"rate zero", MakeWav({1, 1, 0, 16, Samples16({1})}), "sample rate"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav(c.name, c.bytes, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
  std::string no_data = MakeWav({1, 1, 8000, 16, ""});
  // The new name has the same length, so the chunk sizes stay right and the data chunk is the one
  // thing lacking.
  no_data.replace(no_data.find("data"), 4, "junk");
  std::string error;
  EXPECT_FALSE(AudioClip::FromWav("n", no_data, &error));
  EXPECT_EQ(error, "no data chunk");
}

TEST(Synth, TheGameSoundsAreAudibleShortAndTheSameEveryRun) {
  struct Case {
    const char* name;
    std::unique_ptr<AudioClip> (*make)();
  };
  const Case cases[] = {{"Coin", platform::SynthCoinClip}, {"Hit", platform::SynthHitClip}, {"Reward", platform::SynthRewardClip}};
  for (const Case& c : cases) {
    auto a = c.make();
    auto b = c.make();
    EXPECT_EQ(a->Name(), c.name);
    EXPECT_GT(a->Length(), 0.1f) << c.name;
    EXPECT_LT(a->Length(), 1.0f) << c.name;
    EXPECT_EQ(a->Data()->samples, b->Data()->samples) << c.name;
    const auto& s = a->Data()->samples;
    int peak = 0;
    // Widening to int first matters for -32768, whose absolute value does not fit in 16 bits.
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 3000) << c.name << " is too quiet";
    // The last sample fades out, so the clip ends without a click.
    EXPECT_LT(std::abs(static_cast<int>(s.back())), 200) << c.name;
  }
}
