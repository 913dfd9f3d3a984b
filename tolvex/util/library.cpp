// Library start-up and shut-down: register the window classes through the
// host. LIBMAIN (library_entry.cpp) installs the platform's host and calls
// startLibrary; tests call it with their own host.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "util/host.h"
#include "util/library_state.h"

namespace tolvex {

LibraryState& libraryState() {
  static LibraryState state;
  return state;
}

namespace {

std::span<const ClassEntry> classes() {
  static const std::array<ClassEntry, 1> entries{{
      {TOLVEX_CLASS_TEXT, &TXTWINDOWWNDPROC, false, 0},
  }};
  return entries;
}

}  // namespace
}  // namespace tolvex

namespace tolvex {

std::vector<ClassEntry>& registeredClasses() {
  static std::vector<ClassEntry> entries;
  return entries;
}

bool startLibrary(TXHINSTANCE instance, std::span<const ClassEntry> more) {
  Host& h = host();
  std::vector<ClassEntry> all(classes().begin(), classes().end());
  all.insert(all.end(), more.begin(), more.end());
  std::vector<ClassEntry>& done = registeredClasses();
  done.clear();
  for (const ClassEntry& entry : all) {
    if (!h.registerClass(entry.name, entry.procedure, entry.hasBackground, entry.background)) {
      for (const ClassEntry& undo : done) h.unregisterClass(undo.name);
      done.clear();
      return false;
    }
    done.push_back(entry);
  }
  libraryState().instance = instance;
  libraryState().loaded = true;
  return true;
}

void stopLibrary() {
  Host& h = host();
  if (libraryState().loaded)
    for (const ClassEntry& entry : registeredClasses()) h.unregisterClass(entry.name);
  registeredClasses().clear();
  libraryState() = LibraryState{};
}

}  // namespace tolvex
