// The clipboard model; the backend mirrors its text to the host clipboard.
#include "platform/win/clipboard.h"
#include "state.h"

namespace plat::clipboard {

using namespace plat::detail;

namespace {
struct ClipState {
  bool open = false;
  Window owner;
  std::optional<std::string> text;
  bool fromHost = true;  // nothing set here yet: read the host's text
};
ClipState& clip() {
  static ClipState s;
  return s;
}
}  // namespace

bool open(Window owner) {
  if (!running() || clip().open) return false;
  clip().open = true;
  clip().owner = owner;
  return true;
}
bool close() {
  if (!clip().open) return false;
  clip().open = false;
  return true;
}
bool empty() {
  if (!clip().open) return false;
  clip().text.reset();
  clip().fromHost = false;
  if (running()) state().backend->clipboardChanged({});
  return true;
}
bool setText(std::string_view bytes) {
  if (!clip().open) return false;
  clip().text = std::string(bytes);
  clip().fromHost = false;
  if (running()) state().backend->clipboardChanged(bytes);
  return true;
}
std::optional<std::string> text() {
  if (running()) {
    // The host clipboard wins when it changed behind our back.
    if (auto host = state().backend->hostClipboard(); host && !host->empty() && host != clip().text)
      return host;
  }
  return clip().text && !clip().text->empty() ? clip().text : std::nullopt;
}
bool hasText() { return text().has_value(); }

}  // namespace plat::clipboard

namespace plat::detail {
void resetClipboard() { plat::clipboard::clip() = {}; }
}  // namespace plat::detail
