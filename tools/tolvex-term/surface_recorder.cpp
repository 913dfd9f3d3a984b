/*
 * Notes the id of a non-popup surface while none is noted, and forgets it on destruction, so a
 * later one can take its place.
 */
#include "surface_recorder.h"

namespace term {

plat::backend::SurfaceId SurfaceRecorder::createSurface(std::string_view title, plat::Rect inside, bool popup) {
  const auto id = inner_->createSurface(title, inside, popup);
  if (id && !popup && main_ == 0) main_ = id;
  return id;
}

void SurfaceRecorder::destroySurface(plat::backend::SurfaceId id) {
  if (id == main_) main_ = 0;
  inner_->destroySurface(id);
}

}  // namespace term
