#pragma once
// Registers the components of util/ by name, so scene files can place them with their fields.
void RegisterUtilTypes();
