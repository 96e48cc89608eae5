#pragma once
// Registers the tutorial indicators of guidance/ by name, so scene files can place them with their
// fields, with "Play" and "Stop" for scene event bindings.
void RegisterGuidanceTypes();
