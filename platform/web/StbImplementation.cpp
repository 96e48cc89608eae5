// stb's compiled parts. The desktop links Debian's libstb; the browser build has only its headers,
// so the implementations are compiled here, once.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>
// stb_vorbis.h is the whole decoder; without STB_VORBIS_HEADER_ONLY it compiles here.
#include <stb/stb_vorbis.h>
