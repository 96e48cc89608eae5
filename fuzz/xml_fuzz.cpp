// libFuzzer target: arbitrary bytes as a translation table (the document API) and as a typed
// XML object file (the serialiser). Bad input gives an error, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/storage/XmlDocument.h"
#include "platform/storage/XmlSerializer.h"
#include "fuzz/FuzzTypes.h"

namespace {
// A plain struct for the serialiser; unlike FuzzThing it is no component and holds no object
// references.
struct CRecord {
  static constexpr const char* StaticTypeName() { return "CRecord"; }
  int I = 0;
  float F = 0;
  std::string S;
  bool B = false;
  glm::vec3 Vec{0};
  glm::quat Q{1, 0, 0, 0};
  fuzz::EMode Mode = fuzz::EMode::A;
  std::vector<fuzz::SKey> Keys;
  std::vector<std::vector<int>> Grid;
  template <class V>
  void Visit(V& v) {
    v("I", I);
    v("F", F);
    v("S", S);
    v("B", B);
    v("Vec", Vec);
    v("Q", Q);
    v("Mode", Mode);
    v("Keys", Keys);
    v("Grid", Grid);
  }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Register();
  return 0;
}

// Feeds one input to both XML interfaces. The document queries only have to survive it. The
// serialiser must also be stable: the text is read into r, written as `again`, read into `back`
// and written once more, and the two writings must match.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::XmlDocument doc;
  doc.LoadText(text);
  // Adding up the sizes makes use of the strings the queries return.
  size_t total = 0;
  for (const platform::XmlNode& items : doc.SelectNodes("/items"))
    for (const platform::XmlNode& item : items.SelectNodes("./item"))
      for (const platform::XmlNode& lang : item.SelectNodes("./lang"))
        total += item.Attribute("key").size() + lang.Attribute("name").size() + lang.SelectSingleNode("./value").InnerText().size();
  total += doc.Root().InnerText().size();
  (void)total;
  (void)doc.ToString();
  CRecord r;
  try {
    platform::FromXml(text, r);
  } catch (const platform::XmlError&) {
    // Only XmlError counts as a clean rejection; another exception type escapes and libFuzzer
    // records it as a crash.
    return 0;
  }
  // What we write we must read back.
  std::string again = platform::ToXml(r);
  CRecord back;
  try {
    platform::FromXml(again, back);
  } catch (const platform::XmlError& e) {
    std::fprintf(stderr, "written XML does not read back: %s\n%s\n", e.what(), again.c_str());
    // An abort makes libFuzzer report a crash and keep the input that caused it.
    std::abort();
  }
  // Compares text and not fields, so a NaN, which is unequal to itself, does not fail the check on
  // that ground.
  if (platform::ToXml(back) != again) {
    std::fprintf(stderr, "XML changed on a round trip:\n%s\n", again.c_str());
    std::abort();
  }
  return 0;
}
