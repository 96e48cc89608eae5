#pragma once
// Registers the components of motion/ by name, so scene files can place them with their fields.
void RegisterMotionTypes();
