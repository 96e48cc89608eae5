#pragma once

// Registers the application layer's component types (app/, the gameplay interface of ui/ and the
// analytics components of services/) with the engine's type registry, with the operations that
// buttons and delayed invocations call by name. Call once at start-up, before any scene loads.
void RegisterAppTypes();
