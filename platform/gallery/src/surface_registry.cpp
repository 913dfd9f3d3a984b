/*
 * Keeps a table of titles by surface id in step with the wrapped backend: creation adds an entry,
 * a new title rewrites it and destruction removes it.
 */
#include "surface_registry.h"

namespace gallery {

plat::backend::SurfaceId SurfaceRegistry::find(const std::string& title) const {
  // Goes from the largest id down, so among equal titles the largest id wins.
  for (auto it = titles_.rbegin(); it != titles_.rend(); ++it) {
    if (it->second == title) return it->first;
  }
  return 0;
}

plat::backend::SurfaceId SurfaceRegistry::createSurface(std::string_view title, plat::Rect inside,
                                                        plat::backend::SurfaceKind kind) {
  const auto id = inner_->createSurface(title, inside, kind);
  // Id 0 means failure here and "none" in find, so it is never stored.
  if (id) titles_[id] = std::string(title);
  return id;
}

void SurfaceRegistry::destroySurface(plat::backend::SurfaceId id) {
  titles_.erase(id);
  inner_->destroySurface(id);
}

void SurfaceRegistry::setTitle(plat::backend::SurfaceId id, std::string_view bytes) {
  if (auto it = titles_.find(id); it != titles_.end()) it->second = std::string(bytes);
  inner_->setTitle(id, bytes);
}

}  // namespace gallery
