#pragma once
// The composition commands as the main window runs them: each opens its
// dialog over what the reader shows and hands back what the reader needs
// (the draft to edit, the header to save), or writes at once (file request,
// origin, water marks).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/handles.h"
#include "velmora/compose/compose_dialogs.h"
#include "velmora/compose/compose_forms.h"
#include "velmora/compose/quote.h"
#include "velmora/config/system_config.h"
#include "velmora/msgbase/area_table.h"
#include "velmora/msgbase/user_interface.h"

namespace velmora::compose {

struct ComposeContext {
  plat::Window owner;
  msgbase::UserInterface& ui;
  const config::SystemConfig& config;
  msgbase::AreaTable& table;
  std::size_t area = 0;
  std::optional<ShownMessage> shown;  // the message on screen, when one is
  std::string_view displayText;       // its text as shown
  QuoteMetrics metrics;               // of the edit area, for quoting
  SelectAttachFile selectAttachFile;  // the file selection of File Attach, when there is one
};

// New, Reply, Quoted Reply and Another: "MatrixMsg" in the netmail area,
// "EchoMsg" elsewhere. A reply needs a message on screen.
std::optional<Draft> RunComposeCommand(ComposeKind kind, const ComposeContext& context);
// Edit Header: "EditMsg" over the message on screen.
std::optional<Composed> RunEditHeaderCommand(const ComposeContext& context);
// File Request: "Freq", then the request written into the netmail area with
// an empty text. The number written, or nothing.
std::optional<std::uint16_t> RunFileRequestCommand(const ComposeContext& context);
// Edit Origin Line: "Origin" over the current area's ORIGIN file.
void RunOriginCommand(const ComposeContext& context);
// Set High Water Mark: "SetHighWater" over the area's 1.MSG (created first in
// an echo area that lacks it). True when the marks were written.
bool RunWaterMarkCommand(const ComposeContext& context);

}  // namespace velmora::compose
