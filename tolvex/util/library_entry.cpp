// libtolvex.so: the exported functions live in tolvex_core; this file only
// gives the shared library a translation unit of its own.
#include "tolvex/tolvex.h"
