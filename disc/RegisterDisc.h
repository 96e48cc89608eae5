#pragma once

// Registers the disc game's components with the engine's type registry, with the operations that
// buttons and delayed invocations call by name. Call once at start-up, after RegisterAppTypes and
// before any scene loads.
void RegisterDiscTypes();
