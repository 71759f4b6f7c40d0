// Compiled as part of one layer by the layer tests (CMakeLists.txt): it includes the headers the
// test names, to show which layers that layer can see.
#include TOYCLAW_PROBE_HEADER
#ifdef TOYCLAW_PROBE_LOWER_HEADER
#include TOYCLAW_PROBE_LOWER_HEADER
#endif
