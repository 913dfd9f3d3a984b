// Library start-up and shut-down: register the window classes. The client
// calls LIBMAIN once the platform is running; 0 means the library must not
// be used (a class could not be registered).
#include <array>
#include <string_view>

#include "util/host.h"
#include "util/library_state.h"

namespace tolvex {

LibraryState& libraryState() {
  static LibraryState state;
  return state;
}

namespace {

struct ClassEntry {
  std::string_view name;
  Host::WindowProc procedure;
  bool hasBackground;
  TXCOLORREF background;
};

std::span<const ClassEntry> classes() {
  static const std::array<ClassEntry, 1> entries{{
      {TOLVEX_CLASS_TEXT, &TXTWINDOWWNDPROC, false, 0},
  }};
  return entries;
}

}  // namespace
}  // namespace tolvex

using namespace tolvex;

extern "C" int16_t LIBMAIN(TXHINSTANCE instance) {
  Host& h = host();
  std::size_t registered = 0;
  for (const ClassEntry& entry : classes()) {
    if (!h.registerClass(entry.name, entry.procedure, entry.hasBackground, entry.background)) {
      for (std::size_t i = 0; i < registered; ++i) h.unregisterClass(classes()[i].name);
      return 0;
    }
    ++registered;
  }
  libraryState().instance = instance;
  libraryState().loaded = true;
  return 1;
}

extern "C" int16_t WEP(int16_t) {
  Host& h = host();
  if (libraryState().loaded)
    for (const ClassEntry& entry : classes()) h.unregisterClass(entry.name);
  libraryState() = LibraryState{};
  return 1;
}
