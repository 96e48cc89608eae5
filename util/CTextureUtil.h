#pragma once
// Representative colours of a picture, read from the pixels the engine keeps for a texture: the
// plain average, the most frequent exact colour, or the mean of the largest cluster of similar
// colours (the "accurate" colour: what a person would call the picture's colour), for the whole
// picture or per cell of a grid laid over it; and rescaling by bilinear sampling.
//
// Pixels are colours 0..1 row by row from the bottom-left corner, as Texture::GetPixels() gives
// them.
#include <memory>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "foundation/Types.h"
#include "platform/render/Texture.h"

class CTextureUtil {
 public:
  enum class EColorAveragingMethod : int { Average = 0, Dominant = 1, Accurate = 2 };

  CTextureUtil() = delete;

  // The sum of the first width x height pixels, each weighted by 1 / the number of pixels given:
  // their average when exactly that many are given. Never reads past the pixels given; none gives
  // transparent black.
  static Rgba GetAverageColor(std::span<const Rgba> pixels, int width, int height);
  static Rgba GetAverageColor(const platform::Texture& texture);

  // The most frequent exact colour among the pixels whose alpha is above `alpha_treshold` (ties
  // go to the colour met first); opaque black when none is.
  static Rgba GetDominantColor(std::span<const Rgba> pixels, float alpha_treshold);
  static Rgba GetDominantColor(const platform::Texture& texture, float alpha_treshold);

  // The pixels above `alpha_treshold` gathered into clusters: each joins the cluster whose mean is
  // nearest (GetDistanceRGB) among those nearer than `tolerance`, else opens one. The mean of the
  // cluster with the most colours (the one opened first on a tie); opaque black when no pixel
  // counts. The texture form first rescales a picture wider or taller than 256 pixels to 256 x 256.
  static Rgba GetAccurateColor(std::span<const Rgba> pixels, float alpha_treshold, float tolerance);
  static Rgba GetAccurateColor(const platform::Texture& texture, float alpha_treshold, float tolerance);

  // One colour per cell of a grid of grid_size.x columns and grid_size.y rows over the picture, at
  // index column + row x grid_size.x (row 0 at the bottom). Cells are whole pixels (the picture's
  // size divided by the grid, rounded down); pixels beyond the last whole cell are not used. A
  // grid with no columns or no rows gives no colours.
  static std::vector<Rgba> GetGridColors(const platform::Texture& texture, glm::ivec2 grid_size,
                                         EColorAveragingMethod averaging);

  // A new picture of `new_size` in the source's pixel format, without mipmaps, each pixel (x, y)
  // the source sampled bilinearly at (x / new width, y / new height); applied before it is
  // returned.
  static std::shared_ptr<platform::Texture> ScaleTexture(const platform::Texture& source, glm::ivec2 new_size);
  // The average colour of the picture rescaled to 16 x 16.
  static Rgba GetResizedColor(const platform::Texture& texture);

  // The distance between the red, green and blue parts (alpha is ignored).
  static float GetDistanceRGB(Rgba a, Rgba b);
  static bool IsSimilar(Rgba a, Rgba b) { return GetDistanceRGB(a, b) < 0.1f; }
};
