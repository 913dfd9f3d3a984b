// The load entry and exit procedure of libtolvex.so. The client calls LIBMAIN
// once the platform has started: it registers the library's module and
// resources and registers its classes.
#include <array>

#include "bars/bar_resources.h"
#include "resources/library_resources.h"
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
  const plat::Module module = plat::registerModule("tolvex", tolvex::libraryResources());
  if (!module || !tolvex::startLibrary(module.v, kBarClasses)) {
    if (module) plat::unregisterModule(module);
    return 0;
  }
  tolvex::bars::createResources(module);
  return 1;
}

extern "C" int16_t WEP(int16_t) {
  const plat::Module module{tolvex::libraryState().instance};
  tolvex::bars::freeResources();
  tolvex::stopLibrary();
  if (module) plat::unregisterModule(module);
  return 1;
}
