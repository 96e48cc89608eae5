// The Linux side of GlDriverModules.h: the one place the engine calls the dynamic loader.
#include "platform/render/gl/GlDriverModules.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace platform::gl {

void PinGlDriverModules() {
  dl_iterate_phdr(
      [](struct dl_phdr_info* info, size_t, void*) -> int {
        const char* path = info->dlpi_name;
        if (!path || !*path) return 0;
        static const char* const kDriverParts[] = {"/dri/",     "libEGL",  "libGLX",    "libGL.so", "libGLdispatch",
                                                   "libglapi",  "libLLVM", "libgallium", "libgbm"};
        for (const char* part : kDriverParts)
          if (std::strstr(path, part)) {
            // NOLOAD: only pins what is loaded already; the handle is never closed on purpose.
            dlopen(path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            break;
          }
        return 0;
      },
      nullptr);
}

}  // namespace platform::gl
#endif
