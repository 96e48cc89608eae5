#pragma once
// A line of text for the achievement banner, authored in a level: Show() plays the banner with it
// ("Halfway!"), so scene events can put a message on the screen without code.
#include <string>

#include "foundation/Types.h"
#include "platform/core/Component.h"

class CBannerMessage final : public platform::Component {
  DP_COMPONENT(CBannerMessage)
 public:
  std::string Text;
  Rgba Color{1.0f, 1.0f, 1.0f, 1.0f};

  template <class V>
  void Visit(V& v) {
    v("Text", Text);
    v("Color", Color);
  }

  void Show();
  int ShownCount() const { return Shown; }

 private:
  int Shown = 0;
};
