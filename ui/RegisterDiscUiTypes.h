#pragma once

// Registers the disc game's interface components (the game's gameplay interface, the health
// widget and the staged progress bar) with the engine's type registry, with the operations that
// buttons call by name. Call once at start-up, after RegisterAppTypes and before any scene loads.
void RegisterDiscUiTypes();
