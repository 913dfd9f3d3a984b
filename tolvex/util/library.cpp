// Library start-up and shut-down: the window classes in the library's module.
// LIBMAIN (library_entry.cpp) registers the module and calls startLibrary;
// tests call it with a module of their own.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "util/library_state.h"
#include "util/window_layer.h"

namespace tolvex {

// The state is built on the first call, so code that runs before LIBMAIN can ask for it and finds
// loaded false and instance 0.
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

// The library's window procedures reached through the layer's procedure type:
// one slot per class, each with its own entry point.
constexpr int kProcSlots = 8;
std::array<WindowProcedure, kProcSlots> procedures{};

// Each N yields a separate plain function that looks its procedure up at call time, so a window
// class bound to slot N follows whatever procedures[N] holds then. The message number is narrowed
// to 16 bits on the way.
template <int N>
plat::Result trampoline(plat::Window w, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  return procedures[N](w.v, static_cast<std::uint16_t>(m), wp, lp);
}
constexpr std::array<plat::WindowProc, kProcSlots> kTrampolines = {
    &trampoline<0>, &trampoline<1>, &trampoline<2>, &trampoline<3>,
    &trampoline<4>, &trampoline<5>, &trampoline<6>, &trampoline<7>};

// Takes the first slot that is free or already holds this procedure, so starting again after a
// stop finds the old slots: stopLibrary does not empty them. With eight different procedures in
// place, a ninth is refused before the platform is asked.
bool registerClass(const ClassEntry& entry, plat::Module module) {
  int slot = 0;
  while (slot < kProcSlots && procedures[slot] && procedures[slot] != entry.procedure) ++slot;
  if (slot == kProcSlots) return false;
  procedures[slot] = entry.procedure;
  plat::WindowClass request;
  request.name = std::string(entry.name);
  request.style = plat::cs::HRedraw | plat::cs::VRedraw;
  request.proc = kTrampolines[slot];
  request.cursor = plat::Cursor::Arrow;
  if (entry.hasBackground)
    request.background = plat::gdi::createSolidBrush(rgbOf(entry.background));
  request.module = module;
  return plat::registerClass(request);
}

// The entries hold only a view of each class name, so the characters behind it must stay alive
// until stopLibrary has used them.
std::vector<ClassEntry>& registeredClasses() {
  static std::vector<ClassEntry> entries;
  return entries;
}

}  // namespace

bool startLibrary(TXHINSTANCE instance, std::span<const ClassEntry> more) {
  const plat::Module module{instance};
  std::vector<ClassEntry> all(classes().begin(), classes().end());
  all.insert(all.end(), more.begin(), more.end());
  std::vector<ClassEntry>& done = registeredClasses();
  done.clear();
  // An entry joins the done list only after it is registered, so on a failure the list names just
  // the classes to take back. libraryState is written after the loop and therefore stays as it was
  // when the start fails.
  for (const ClassEntry& entry : all) {
    if (!registerClass(entry, module)) {
      for (const ClassEntry& undo : done) plat::unregisterClass(undo.name, module);
      done.clear();
      return false;
    }
    done.push_back(entry);
  }
  libraryState().instance = instance;
  libraryState().loaded = true;
  return true;
}

// Classes are unregistered only if a start succeeded. The final reset also clears the instance, so
// a caller that still needs the module, as WEP does, must copy it first.
void stopLibrary() {
  const plat::Module module{libraryState().instance};
  if (libraryState().loaded)
    for (const ClassEntry& entry : registeredClasses()) plat::unregisterClass(entry.name, module);
  registeredClasses().clear();
  freeBrushes();
  libraryState() = LibraryState{};
}

}  // namespace tolvex
