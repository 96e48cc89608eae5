#pragma once

// Registers the foundation's component types with the engine's type registry; call once at
// start-up, before any scene is loaded.
void RegisterFoundationTypes();
