#pragma once
// Sizes the cells and the content of a grid with a fixed column count, once before the first
// frame: square cells filling the width, and content (anchored to stretch in its parent) exactly
// as tall as its rows.
#include "platform/core/Component.h"

class CGridLayoutContentFit : public platform::Component {
  DP_COMPONENT(CGridLayoutContentFit)

  void Start() override;
};
