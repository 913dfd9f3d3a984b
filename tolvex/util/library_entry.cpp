// The load entry and exit procedure of libtolvex.so. The client calls LIBMAIN
// once the platform has started: it registers the library's module and
// resources, puts the library on the platform and registers its classes.
#include "platform/platform_host.h"
#include "util/library_state.h"

extern "C" int16_t LIBMAIN(TXHINSTANCE) {
  const TXHINSTANCE module = tolvex::installPlatformHost();
  if (module == 0 || !tolvex::startLibrary(module)) {
    tolvex::removePlatformHost();
    return 0;
  }
  return 1;
}

extern "C" int16_t WEP(int16_t) {
  tolvex::stopLibrary();
  tolvex::removePlatformHost();
  return 1;
}
