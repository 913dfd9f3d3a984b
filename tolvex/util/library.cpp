// Library start-up and shut-down: register the window classes through the
// host. LIBMAIN (library_entry.cpp) installs the platform's host and calls
// startLibrary; tests call it with their own host.
#include <array>
#include <span>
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


namespace tolvex {

bool startLibrary(TXHINSTANCE instance) {
  Host& h = host();
  std::size_t registered = 0;
  for (const ClassEntry& entry : classes()) {
    if (!h.registerClass(entry.name, entry.procedure, entry.hasBackground, entry.background)) {
      for (std::size_t i = 0; i < registered; ++i) h.unregisterClass(classes()[i].name);
      return false;
    }
    ++registered;
  }
  libraryState().instance = instance;
  libraryState().loaded = true;
  return true;
}

void stopLibrary() {
  Host& h = host();
  if (libraryState().loaded)
    for (const ClassEntry& entry : classes()) h.unregisterClass(entry.name);
  libraryState() = LibraryState{};
}

}  // namespace tolvex
