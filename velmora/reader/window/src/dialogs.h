#pragma once
// The reader's dialogs over the window layer, each over its model.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/win/handles.h"
#include "velmora/msgbase/user_interface.h"
#include "velmora/reader/area_choice.h"
#include "velmora/reader/reader_system.h"

namespace velmora::reader {

// "ChangeMove": the chosen line, or nothing on Cancel.
std::optional<std::size_t> RunAreaDialog(plat::Module module, plat::Window owner,
                                         const AreaLines& lines, AreaForm form,
                                         std::optional<std::size_t> initialLine);
// "GetMsgNum": nothing on Cancel; an empty inner value when the field held no number.
std::optional<std::optional<unsigned>> RunJumpDialog(plat::Module module, plat::Window owner);
// "TextColor": the read and unread colours on OK.
std::optional<std::pair<std::uint32_t, std::uint32_t>> RunColourDialog(plat::Module module,
                                                                       plat::Window owner,
                                                                       std::uint32_t read,
                                                                       std::uint32_t unread);
void RunAboutDialog(plat::Module module, plat::Window owner, const config::SystemConfig& config);
// "Default": true on OK.
bool RunDefaultsDialog(plat::Module module, plat::Window owner, ReaderSystem& system,
                       msgbase::UserInterface& ui);
// "PathInfo": true on OK.
bool RunPathsDialog(plat::Module module, plat::Window owner, ReaderSystem& system,
                    msgbase::UserInterface& ui);

}  // namespace velmora::reader
