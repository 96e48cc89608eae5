#pragma once
// Buttons, menus and the layout and binding helpers, and the skin shop and goal label built from
// them, by name for scene files.
void RegisterMenuTypes();
