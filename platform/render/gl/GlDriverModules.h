#pragma once
// Internal to the GL backend: keeps the GL driver's libraries loaded for the rest of the process
// once a context has been made. Otherwise closing the last window unloads them, and whatever the
// driver never frees is then reported by the leak checker against an unknown module that no
// suppression can name; pinned, it is reported against the driver's own library. It also spares
// the next window the driver's load time.
//
// Only Linux's dynamic loader needs it (GlDriverModulesLinux.cpp); elsewhere it does nothing.

namespace platform::gl {

#if defined(__linux__) && !defined(__ANDROID__)
void PinGlDriverModules();
#else
inline void PinGlDriverModules() {}
#endif

}  // namespace platform::gl
