#pragma once
// Dressing meshes made in code, beside the primitives: the shapes a course is decorated with.
// MeshRenderer resolves these names like the primitives, so scene files name them as "Mesh".
//   Coin       a gold coin standing on its axis (y): diameter 1, 0.12 thick, a raised rim round a
//              recessed face with a star, vertex colours for the rim's shade and a highlight
//   GoalNet    the net of a goal 2.1 wide and 1.2 high (posts at x = +-1.05, crossbar at y = 1.2),
//              sloping back to the ground 0.8 behind it (+z), with two side panels; strands only,
//              so it is drawn double-sided and see-through
//   Pennant    a small waving triangular flag, 0.5 long and 0.32 high, its staff side at x = 0
//              and its point towards +x
//   CheckerBar a box 1 x 1 x 1 painted in checker squares (vertex colours: 8 along x, 2 up), for
//              a finish banner
//   FailFace   a smooth sad face in the x-y plane facing -z (as Quad), diameter 1: rim, face,
//              eyes, brows, mouth and a tear, all in vertex colours
// Every shape keeps its silhouette smooth at phone sizes with few enough triangles for a
// software rasteriser.
#include <memory>
#include <string_view>

#include "platform/render/Mesh.h"

namespace platform {

// The shared mesh of that name (made on first use and kept in Meshes), or nullptr for a name
// that is none of the above.
std::shared_ptr<Mesh> ShapeMesh(std::string_view name);

}  // namespace platform
