#pragma once
// The dialogs of saving a message ("SaveText") and of starting the mail
// scanner ("LaunchMailer"), over the models of velmora/output, with their
// templates registered as a module of their own.
#include <string>
#include <string_view>

#include "platform/win/handles.h"
#include "platform/win/resources.h"
#include "velmora/msgbase/user_interface.h"
#include "velmora/output/save_text.h"

namespace velmora::output {

inline constexpr std::string_view kSaveTextResource = "SaveText";
inline constexpr std::string_view kLaunchMailerResource = "LaunchMailer";
inline constexpr std::uint16_t kSaveNameBox = 300;
inline constexpr std::uint16_t kCommandLineBox = 804;

plat::ResourceSet OutputResources();
plat::Module OutputModule();

// Commands 301 and 300: true when the file was written. `rememberedName`
// keeps the name for the next save (at first "Velmora.Txt").
bool RunSaveTextDialog(plat::Window owner, SaveKind kind, const SavedMessage& message,
                       std::string& rememberedName, msgbase::UserInterface& ui);

// Command 804: the box starts with `scannerPath`, which the dialog does not
// change. True when the scanner was started.
bool RunLaunchMailerDialog(plat::Window owner, std::string_view scannerPath,
                           msgbase::UserInterface& ui);

}  // namespace velmora::output
