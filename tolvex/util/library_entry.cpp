// The load entry and exit procedure of libtolvex.so. The client calls LIBMAIN
// once the platform has started: it registers the library's module and
// resources, puts the library on the platform and registers its classes.
#include <array>

#include "bars/bar_resources.h"
#include "platform/platform_host.h"
#include "util/library_state.h"

namespace {

constexpr TXCOLORREF kGrey = TOLVEX_RGB(192, 192, 192);

const std::array<tolvex::ClassEntry, 5> kBarClasses{{
    {TOLVEX_CLASS_INFO, &INFOBARWNDPROC, true, kGrey},
    {TOLVEX_CLASS_STATUS, &STATUSBARWNDPROC, true, kGrey},
    {TOLVEX_CLASS_BUTTONBAR, &BUTTONBARWNDPROC, true, kGrey},
    {TOLVEX_CLASS_BUTTON, &BUTTONWNDPROC, true, kGrey},
    {TOLVEX_CLASS_LIGHTS, &LIGHTSBARWNDPROC, true, TOLVEX_RGB(0, 0, 0)},
}};

}  // namespace

extern "C" int16_t LIBMAIN(TXHINSTANCE) {
  // A second call would register the module again and, when its classes
  // clash with the ones already there, tear down the library in use.
  if (tolvex::libraryState().loaded) return 1;
  const TXHINSTANCE module = tolvex::installPlatformHost();
  if (module == 0 || !tolvex::startLibrary(module, kBarClasses)) {
    tolvex::removePlatformHost();
    return 0;
  }
  tolvex::bars::createResources(plat::Module{module});
  return 1;
}

extern "C" int16_t WEP(int16_t) {
  tolvex::bars::freeResources();
  tolvex::stopLibrary();
  tolvex::removePlatformHost();
  return 1;
}
