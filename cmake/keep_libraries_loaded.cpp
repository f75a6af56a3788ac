// Linked into every program of the sanitizer build: a library, once loaded, stays loaded until
// the program ends. LeakSanitizer looks for leaks at the end, when a library unloaded before
// can no longer be read: EGL unloads Mesa's driver when it is done, and what the driver still
// held then reads as leaked "from <unknown module>", which no suppression by a library's name
// can match. Kept loaded, its memory is reachable again, and a leak is told by its library.

extern "C" int dlclose(void* /*library*/) noexcept { return 0; }
