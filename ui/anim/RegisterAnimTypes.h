#pragma once
// Registers the components of ui/anim/ by name, so scene files can place them with their fields.
void RegisterAnimTypes();
