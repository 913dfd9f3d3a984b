// The module registry and resource lookup by name or number.
#include <charconv>

#include "platform/win/gdi.h"
#include "platform/win/menu.h"
#include "platform/win/resources.h"
#include "state.h"

namespace plat {

using namespace detail;

namespace {
// "#123" names number 123.
ResId normalised(const ResId& id) {
  if (const auto* s = std::get_if<std::string>(&id); s && s->size() > 1 && (*s)[0] == '#') {
    unsigned v = 0;
    auto [p, ec] = std::from_chars(s->data() + 1, s->data() + s->size(), v);
    // The whole rest must be digits and fit 16 bits: "#12a" and "#70000" stay names.
    if (ec == std::errc{} && p == s->data() + s->size() && v <= 0xFFFF)
      return ResId{static_cast<std::uint16_t>(v)};
  }
  return id;
}
template <class T>
const T* findIn(const std::vector<std::pair<ResId, T>>& list, const ResId& id) {
  // A linear search in which the first of duplicate ids wins; the result points into the list and
  // lasts only while the list is unchanged.
  for (const auto& [k, v] : list)
    if (sameResId(k, id)) return &v;
  return nullptr;
}
ModuleData* moduleData(Module m) { return running() ? state().modules.get(m.v) : nullptr; }
}  // namespace

bool sameResId(const ResId& a, const ResId& b) {
  // Both sides are normalised first, so "#7" equals the number 7, while a number never equals an
  // ordinary name.
  const ResId x = normalised(a), y = normalised(b);
  if (x.index() != y.index()) return false;
  if (x.index() == 0) return std::get<0>(x) == std::get<0>(y);
  return equalNoCase(std::get<1>(x), std::get<1>(y));
}

Module registerModule(std::string_view name, ResourceSet resources) {
  if (!running()) return {};
  // Registering a known name, in any case, swaps its resources but keeps the handle; pointers got
  // earlier from findDialog must not be used afterwards.
  if (Module existing = findModule(name)) {
    moduleData(existing)->resources = std::move(resources);
    return existing;
  }
  auto data = std::make_unique<ModuleData>();
  data->name = std::string(name);
  data->resources = std::move(resources);
  return Module{state().modules.add(std::move(data))};
}
bool unregisterModule(Module m) { return running() && state().modules.take(m.v) != nullptr; }
Module findModule(std::string_view name) {
  Module found;
  if (!running()) return found;
  state().modules.forEach([&](std::uint16_t h, const ModuleData& d) {
    // The test of found keeps the first match, as the walk goes on after it.
    if (!found && equalNoCase(d.name, name)) found = Module{h};
  });
  return found;
}
std::string moduleName(Module m) {
  ModuleData* d = moduleData(m);
  return d ? d->name : std::string{};
}

std::optional<std::string> loadString(Module m, std::uint16_t id, std::size_t maxBytes) {
  ModuleData* d = moduleData(m);
  if (!d || maxBytes == 0) return std::nullopt;
  auto it = d->resources.strings.find(id);
  if (it == d->resources.strings.end()) return std::nullopt;
  // One byte of maxBytes is kept back for a terminator: 5 turns "Printer" into "Prin", and 1 gives
  // an empty string rather than nullopt.
  return it->second.substr(0, maxBytes - 1);
}

Gdi loadBitmap(Module m, const ResId& id) {
  ModuleData* d = moduleData(m);
  if (!d) return {};
  const BitmapResource* b = findIn(d->resources.bitmaps, id);
  // Icons share the lookup, and a bitmap with the same id hides the icon.
  if (!b) b = findIn(d->resources.icons, id);
  if (!b || b->width <= 0 || b->height <= 0) return {};
  Gdi bm = gdi::createBitmap(b->width, b->height);
  GdiObject* o = gdiObject(bm);
  if (!o) return {};
  // Widened before multiplying, since 50000 by 50000 would overflow an int.
  const std::size_t n = static_cast<std::size_t>(b->width) * static_cast<std::size_t>(b->height);
  // Pixels are opaque, with red in bits 16 to 23, so pure red becomes 0xFFFF0000. If the resource
  // holds fewer than n pixels, none are used and the image stays plain grey.
  std::vector<std::uint32_t> px(n, 0xFFC0C0C0u);
  if (b->pixels.size() >= n)
    for (std::size_t i = 0; i < n; ++i)
      px[i] = 0xFF000000u | (std::uint32_t{b->pixels[i].r} << 16) |
              (std::uint32_t{b->pixels[i].g} << 8) | b->pixels[i].b;
  // The image that came with the new bitmap is released first, because the next line overwrites
  // its only id here.
  state().backend->destroyImage(o->image);
  o->image = state().backend->createImageFromPixels(b->width, b->height, px);
  return bm;
}

Menu loadMenu(Module m, const ResId& id) {
  ModuleData* d = moduleData(m);
  if (!d) return {};
  const MenuTemplate* t = findIn(d->resources.menus, id);
  return t ? menuFromTemplate(*t) : Menu{};
}

Accels loadAccelerators(Module m, const ResId& id) {
  ModuleData* d = moduleData(m);
  if (!d) return {};
  const std::vector<Accel>* t = findIn(d->resources.accelerators, id);
  if (!t) return {};
  // The entries are copied, so the table outlives its module and lasts until destroyAccelerators.
  return Accels{state().accels.add(std::make_unique<std::vector<Accel>>(*t))};
}
const std::vector<Accel>* acceleratorEntries(Accels a) {
  return running() ? state().accels.get(a.v) : nullptr;
}
bool destroyAccelerators(Accels a) { return running() && state().accels.take(a.v) != nullptr; }

// Returns the module's own template, not a copy; it is valid only until the module is unregistered
// or registered again.
const DialogTemplate* findDialog(Module m, const ResId& id) {
  ModuleData* d = moduleData(m);
  if (!d) return nullptr;
  return findIn(d->resources.dialogs, id);
}

}  // namespace plat
