#pragma once
// Registers the feedback components of services/ (haptics, camera shake, fever jitter, screen
// effects, the effect manager, audio helpers) by name, so scene files can place them with their
// fields, with the operations scene event bindings may call.
void RegisterServiceTypes();
