#pragma once
// The callback lists of buttons and menus: a button's id on a click, an item chosen in a list,
// a tab chosen, and an item chosen in the shown tab (tab, item). Ids and indices are zero-based.
#include "ui/anim/CDelegate.h"

using OnButtonClickedDelegate = CDelegate<int>;
using OnItemSelectedDelegate = CDelegate<int>;
using OnTabSelectedDelegate = CDelegate<int>;
using OnTabItemSelectedDelegate = CDelegate<int, int>;
