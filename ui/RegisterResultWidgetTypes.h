#pragma once
// Registers the star rating, race bar and result list widgets by name, so scene files can place
// them with their fields.
void RegisterResultWidgetTypes();
