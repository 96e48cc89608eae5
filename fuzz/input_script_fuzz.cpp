// Any bytes given to the input script parser must give a script or a clean error, never a crash
// or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    platform::InputScript::Parse(text, "fuzz.txt");
  } catch (const std::exception&) {
  }
  return 0;
}
