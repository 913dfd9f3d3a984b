#pragma once
// Modal dialogs built from templates in dialog units, the dialog manager keys, and
// helpers to read and write the controls of a dialog.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/handles.h"
#include "platform/win/resources.h"

namespace plat {

// Results of dialogBox that mean no dialog ran.
inline constexpr Result DialogFailed = -1;           // the dialog could not be made
inline constexpr Result DialogTemplateMissing = -2;  // the module has no template of that name

// Runs a modal dialog; the owner is disabled meanwhile. Returns the endDialog result,
// DialogTemplateMissing when the module has no such template, or DialogFailed when the
// dialog could not be made.
//
// The procedure first gets msg::InitDialog (w = the first control with a tab stop,
// l = param). Its result: nonzero lets the dialog manager put the focus on that control;
// zero means the procedure placed the focus itself (or wants it on the dialog).
// Then it gets msg::Command for each control's notification (see controls.h) and for
// Enter (the default button's id, else id::Ok) and Escape (id::Cancel).
Result dialogBox(Module, const ResId&, Window owner, DialogProc, LParam param = 0);
// The dialog window and its controls belong to `module`, so icon statics and the dialog
// procedure find that module's resources.
Result dialogBoxFromTemplate(const DialogTemplate&, Window owner, DialogProc, LParam param = 0,
                             const ResId& name = ResId{std::string{}}, Module module = {});
bool endDialog(Window dialog, Result result);
bool isDialog(Window);
ResId dialogName(Window dialog);
Result defDialogProc(Window, MessageId, WParam, LParam);
// The dialog manager's handling of keys for a window of a dialog; true when it consumed m.
bool isDialogMessage(Window dialog, Message& m);

Window dialogItem(Window dialog, std::uint16_t id);
Result sendDialogItemMessage(Window dialog, std::uint16_t id, MessageId, WParam = 0, LParam = 0);
// At most maxBytes bytes of the control's text.
std::string dialogItemText(Window dialog, std::uint16_t id, std::size_t maxBytes = 256);
// Copies the control's text into a caller's buffer: at most buffer.size() - 1 bytes and a
// NUL. Returns the bytes copied (0 when the control is missing or the buffer empty).
std::size_t getDialogItemText(Window dialog, std::uint16_t id, std::span<char> buffer);
bool setDialogItemText(Window dialog, std::uint16_t id, std::string_view);
// Reads leading decimal digits after optional blanks; nullopt when there are none.
std::optional<unsigned> dialogItemUnsigned(Window dialog, std::uint16_t id);
std::optional<int> dialogItemInt(Window dialog, std::uint16_t id);
bool setDialogItemInt(Window dialog, std::uint16_t id, int value, bool isSigned);
bool checkDialogButton(Window dialog, std::uint16_t id, int state);
int isDialogButtonChecked(Window dialog, std::uint16_t id);
bool checkRadioButton(Window dialog, std::uint16_t first, std::uint16_t last, std::uint16_t on);
Window nextTabItem(Window dialog, Window from, bool previous);
Window nextGroupItem(Window dialog, Window from, bool previous);
// Default push button: the dialog's id and moving the mark at run time.
std::uint16_t defaultButtonId(Window dialog);
void setDefaultButton(Window dialog, std::uint16_t id);
// Dialog-unit conversion for this dialog's font.
Rect dialogUnitsToPixels(Window dialog, Rect du);
std::pair<int, int> dialogBaseUnits();  // of the system font

// Directory listing for dialogs: fills `list` with the files matching the pattern (and
// "[dir]" entries and "[-c-]" drives when asked), puts the directory into `label`, and,
// when the pattern names a directory, makes it the current directory and leaves only the
// name part in `pattern`.
bool dialogDirList(Window dialog, std::string& pattern, std::uint16_t list, std::uint16_t label,
                   std::uint16_t kinds);
// The selected entry: a file name, or a directory / drive ready to append to the current
// path ("NAME\" or "C:"). nullopt when nothing is selected.
std::optional<std::string> dialogDirSelection(Window dialog, std::uint16_t list);

}  // namespace plat
