#pragma once
// The composition dialogs: "MatrixMsg", "EchoMsg", "EditMsg", "Freq",
// "Origin" and "SetHighWater", each over its form model. A refused OK shows
// its warning, focuses the box with its text selected and keeps the dialog
// open; the header and addresses are the caller's to commit after OK.
#include <functional>
#include <optional>
#include <string>

#include "platform/win/handles.h"
#include "platform/win/resources.h"
#include "velmora/compose/echo_msg_form.h"
#include "velmora/compose/edit_msg_form.h"
#include "velmora/compose/freq_form.h"
#include "velmora/compose/high_water.h"
#include "velmora/compose/matrix_msg_form.h"
#include "velmora/compose/origin.h"
#include "velmora/msgbase/user_interface.h"

namespace velmora::compose {

// The templates of these dialogs, registered once as their own module.
plat::ResourceSet ComposeResources();
plat::Module ComposeModule();

// The file selection that switching File Attach on runs first: the chosen
// file's full name, or nothing when it was cancelled (File Attach goes off
// again). Without one the names are typed into the file box.
using SelectAttachFile = std::function<std::optional<std::string>(plat::Window owner)>;

std::optional<Composed> RunMatrixMsgDialog(plat::Window owner, MatrixMsgForm& form,
                                           msgbase::UserInterface& ui,
                                           const SelectAttachFile& selectFile = {});
std::optional<Composed> RunEditMsgDialog(plat::Window owner, EditMsgForm& form,
                                         msgbase::UserInterface& ui,
                                         const SelectAttachFile& selectFile = {});
std::optional<Composed> RunEchoMsgDialog(plat::Window owner, EchoMsgForm& form,
                                         msgbase::UserInterface& ui);
std::optional<Composed> RunFreqDialog(plat::Window owner, FreqForm& form,
                                      msgbase::UserInterface& ui);
// True after OK or Erase changed the file.
bool RunOriginDialog(plat::Window owner, OriginForm& form, msgbase::UserInterface& ui);
std::optional<WaterMarks> RunSetHighWaterDialog(plat::Window owner, SetHighWaterForm& form,
                                                msgbase::UserInterface& ui);

}  // namespace velmora::compose
