#pragma once
// Registers the development aids of debug/ by name, so scene files can place them with their fields.
void RegisterDebugTypes();
