#pragma once

namespace platform {

// Makes the spline, its line and the navigation agent known to the scene loader.
void RegisterPathTypes();

}  // namespace platform
