#pragma once
// Input-script verbs that need a camera or the renderer. Register them once at start-up, before
// parsing a script:
//   T press-world X Y Z     the pointer goes down at the screen point of world point (X, Y, Z)
//   T move-world X Y Z      the pointer moves there
//   T release-world X Y Z   the pointer moves there and goes up
//   T screenshot FILE       a PNG of the frame the line is applied in, at the logical screen's size
// World points are projected through the main camera when the line is applied (its pose of the
// previous frame, as the game's own code sees it). A point behind the camera, a world without a
// main camera, a screenshot without a drawing renderer, or a file that cannot be written ends the
// run with quit code 1 and a message naming the line.
namespace platform {

void RegisterRenderScriptVerbs();

}  // namespace platform
