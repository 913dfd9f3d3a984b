#pragma once
// Message numbers, virtual-key codes, scroll codes, notification codes and style bits.
// The numbers follow the 16-bit Windows numbering so that values packed by programs and
// libraries (User + n, BM_GETCHECK = User + 0, VK codes, scroll codes 0-8) keep their meaning.
#include <cstdint>

#include "platform/win/handles.h"

namespace plat {

namespace msg {
enum : MessageId {
  Null = 0x0000,
  Create = 0x0001,
  Destroy = 0x0002,
  Move = 0x0003,
  Size = 0x0005,
  Activate = 0x0006,
  SetFocus = 0x0007,
  KillFocus = 0x0008,
  Enable = 0x000A,
  SetRedraw = 0x000B,
  SetText = 0x000C,
  GetText = 0x000D,  // w = buffer size incl. NUL, l = char*; returns bytes copied
  GetTextLength = 0x000E,
  Paint = 0x000F,
  Close = 0x0010,
  QueryEndSession = 0x0011,
  Quit = 0x0012,
  EraseBackground = 0x0014,  // w = Dc handle value; nonzero result = erased
  EndSession = 0x0016,
  CtlColor = 0x0019,  // w = Dc handle value, l = packWords(control, kind); returns a brush handle
  ShowWindow = 0x0018,
  SetCursor = 0x0020,
  SetFont = 0x0030,  // w = Gdi handle value, l = redraw
  GetFont = 0x0031,
  HitTest = 0x0084,        // returns hit::Client or hit::Transparent
  GetDialogCode = 0x0087,  // returns dlgc bits
  KeyDown = 0x0100,        // w = vk
  KeyUp = 0x0101,
  Char = 0x0102,        // w = byte
  SysKeyDown = 0x0104,  // key with Alt held (also F10)
  SysKeyUp = 0x0105,
  SysChar = 0x0106,
  InitDialog = 0x0110,  // w = first tab-stop control, l = creation parameter; nonzero
                        // result = the dialog manager focuses w (see dialog.h)
  Command = 0x0111,     // w = id, l = packWords(control handle, notification)
  SysCommand = 0x0112,
  Timer = 0x0113,    // w = timer id
  HScroll = 0x0114,  // w = sb code, l = packWords(position, control handle)
  VScroll = 0x0115,
  InitMenu = 0x0116,       // w = Menu handle value
  InitMenuPopup = 0x0117,  // w = Menu, l = packWords(position, isSystemMenu)
  MenuSelect = 0x011F,     // w = item id, l = packWords(flags, menu)
  MouseMove = 0x0200,      // w = mk bits, l = packPoint(x, y) client coordinates
  LButtonDown = 0x0201,
  LButtonUp = 0x0202,
  LButtonDoubleClick = 0x0203,
  RButtonDown = 0x0204,
  RButtonUp = 0x0205,
  RButtonDoubleClick = 0x0206,
  Cut = 0x0300,
  Copy = 0x0301,
  Paste = 0x0302,
  Clear = 0x0303,
  Undo = 0x0304,
  User = 0x0400,
};
}  // namespace msg

// Mouse-key bits in the word parameter of mouse messages.
namespace mk {
enum : WParam {
  LButton = 0x0001,
  RButton = 0x0002,
  Shift = 0x0004,
  Control = 0x0008,
  MButton = 0x0010
};
}

// Kinds of msg::CtlColor.
namespace ctlcolor {
enum : std::uint16_t {
  MsgBox = 0,
  Edit = 1,
  ListBox = 2,
  Button = 3,
  Dialog = 4,
  ScrollBar = 5,
  Static = 6
};
}

namespace hit {
enum : Result { Transparent = -1, Nowhere = 0, Client = 1 };
}

// Answers to msg::GetDialogCode: which keys a control takes for itself inside a dialog.
namespace dlgc {
enum : Result {
  WantArrows = 0x0001,
  WantTab = 0x0002,
  WantAllKeys = 0x0004,
  WantMessage = 0x0004,
  HasSetSel = 0x0008,
  DefPushButton = 0x0010,
  UndefPushButton = 0x0020,
  RadioButton = 0x0040,
  WantChars = 0x0080,
  Static = 0x0100,
  Button = 0x2000,
};
}

namespace vk {
enum : std::uint16_t {
  LButton = 0x01,
  RButton = 0x02,
  Cancel = 0x03,
  MButton = 0x04,
  Back = 0x08,
  Tab = 0x09,
  Clear = 0x0C,
  Return = 0x0D,
  Shift = 0x10,
  Control = 0x11,
  Menu = 0x12,
  Alt = 0x12,
  Pause = 0x13,
  Capital = 0x14,
  Escape = 0x1B,
  Space = 0x20,
  Prior = 0x21,
  PageUp = 0x21,
  Next = 0x22,
  PageDown = 0x22,
  End = 0x23,
  Home = 0x24,
  Left = 0x25,
  Up = 0x26,
  Right = 0x27,
  Down = 0x28,
  Select = 0x29,
  Print = 0x2A,
  Execute = 0x2B,
  Snapshot = 0x2C,
  Insert = 0x2D,
  Delete = 0x2E,
  Help = 0x2F,
  Key0 = 0x30,
  Key9 = 0x39,
  KeyA = 0x41,
  KeyZ = 0x5A,
  Numpad0 = 0x60,
  Numpad9 = 0x69,
  Multiply = 0x6A,
  Add = 0x6B,
  Separator = 0x6C,
  Subtract = 0x6D,
  Decimal = 0x6E,
  Divide = 0x6F,
  F1 = 0x70,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  F13,
  F14,
  F15,
  F16,
  NumLock = 0x90,
  Scroll = 0x91,
};
}

// Scroll-bar codes of msg::HScroll / msg::VScroll.
namespace sb {
enum : std::uint16_t {
  LineUp = 0,
  LineLeft = 0,
  LineDown = 1,
  LineRight = 1,
  PageUp = 2,
  PageLeft = 2,
  PageDown = 3,
  PageRight = 3,
  ThumbPosition = 4,
  ThumbTrack = 5,
  Top = 6,
  Left = 6,
  Bottom = 7,
  Right = 7,
  EndScroll = 8,
};
// Which scroll bar a call means.
enum class Bar { Horizontal = 0, Vertical = 1, Control = 2 };
// A held arrow or page part repeats its code after the delay, then once each interval.
inline constexpr std::uint32_t RepeatDelayMs = 400;
inline constexpr std::uint32_t RepeatIntervalMs = 100;
}  // namespace sb

// Window styles.
namespace ws {
inline constexpr std::uint32_t Overlapped = 0x00000000, Popup = 0x80000000, Child = 0x40000000,
                               Minimize = 0x20000000, Visible = 0x10000000, Disabled = 0x08000000,
                               ClipSiblings = 0x04000000, ClipChildren = 0x02000000,
                               Maximize = 0x01000000, Caption = 0x00C00000, Border = 0x00800000,
                               DlgFrame = 0x00400000, VScroll = 0x00200000, HScroll = 0x00100000,
                               SysMenu = 0x00080000, ThickFrame = 0x00040000, Group = 0x00020000,
                               TabStop = 0x00010000, MinimizeBox = 0x00020000,
                               MaximizeBox = 0x00010000, OverlappedWindow = 0x00CF0000,
                               PopupWindow = 0x80880000;
}
namespace ds {  // dialog template styles
inline constexpr std::uint32_t SetFont = 0x40, ModalFrame = 0x80, SysModal = 0x02;
}

// Class styles.
namespace cs {
inline constexpr std::uint32_t VRedraw = 0x0001, HRedraw = 0x0002, DoubleClicks = 0x0008;
}

// Edit control styles, messages and notifications.
namespace es {
inline constexpr std::uint32_t Left = 0x0000, Center = 0x0001, Right = 0x0002, MultiLine = 0x0004,
                               Uppercase = 0x0008, Lowercase = 0x0010, Password = 0x0020,
                               AutoVScroll = 0x0040, AutoHScroll = 0x0080, NoHideSel = 0x0100,
                               OemConvert = 0x0400, ReadOnly = 0x0800;
}
namespace edit {
enum : MessageId {
  GetSel = msg::User + 0,   // returns packWords(start, end)
  SetSel = msg::User + 1,   // l = packWords(start, end); end 0xFFFF = to the end
  GetRect = msg::User + 2,  // l = Rect*
  SetRect = msg::User + 3,  // l = const Rect*
  SetRectNoPaint = msg::User + 4,
  Scroll = msg::User + 5,      // w = sb code (line / page up / down)
  LineScroll = msg::User + 6,  // l = packWords(lines, columns)
  GetModify = msg::User + 8,
  SetModify = msg::User + 9,
  GetLineCount = msg::User + 10,
  LineIndex = msg::User + 11,   // w = line (0xFFFF = the caret's); returns byte offset
  LineLength = msg::User + 17,  // w = byte offset; returns the length of its line
  ReplaceSel = msg::User + 18,  // l = const char* (NUL-terminated)
  GetLine = msg::User + 20,     // w = line, l = char* whose first word holds the size
  LimitText = msg::User + 21,   // w = limit (0 = the largest)
  CanUndo = msg::User + 22,
  UndoEdit = msg::User + 23,
  FormatLines = msg::User + 24,   // w = soft line breaks on
  LineFromChar = msg::User + 25,  // w = offset (0xFFFF = the caret's)
  SetTabStops = msg::User + 27,
  SetPasswordChar = msg::User + 28,
  EmptyUndoBuffer = msg::User + 29,
  GetFirstVisibleLine = msg::User + 30,
};
enum Note : std::uint16_t {
  SetFocus = 0x0100,
  KillFocus = 0x0200,
  Change = 0x0300,
  Update = 0x0400,
  ErrSpace = 0x0500,
  MaxText = 0x0501,
  HScroll = 0x0601,
  VScroll = 0x0602,
};
}  // namespace edit

// List box styles, messages and notifications.
namespace lbs {
inline constexpr std::uint32_t Notify = 0x0001, Sort = 0x0002, NoRedraw = 0x0004,
                               MultipleSel = 0x0008, UseTabStops = 0x0080,
                               NoIntegralHeight = 0x0100, ExtendedSel = 0x0800,
                               Standard = 0x00A00003;
}
namespace list {
enum : MessageId {
  AddString = msg::User + 1,     // l = const char*; returns index or Err/ErrSpace
  InsertString = msg::User + 2,  // w = index (0xFFFF = end)
  DeleteString = msg::User + 3,
  ResetContent = msg::User + 5,
  SetSel = msg::User + 6,     // w = select, l = index (-1 = all)
  SetCurSel = msg::User + 7,  // w = index (0xFFFF = none)
  GetSel = msg::User + 8,
  GetCurSel = msg::User + 9,
  GetText = msg::User + 10,  // w = index, l = char* of GetTextLen + 1 bytes at least;
                             // controls::listItemText takes a sized buffer instead
  GetTextLen = msg::User + 11,
  GetCount = msg::User + 12,
  SelectString = msg::User + 13,  // w = start after (0xFFFF = from the top), l = prefix
  Dir = msg::User + 14,           // w = dir attributes, l = const char* pattern
  GetTopIndex = msg::User + 15,
  FindString = msg::User + 16,  // w = start after, l = prefix; returns index or Err
  GetSelCount = msg::User + 17,
  GetSelItems = msg::User + 18,  // w = capacity, l = int*
  SetTabStops = msg::User + 19,  // w = count, l = const int* (dialog units)
  GetHorizontalExtent = msg::User + 20,
  SetHorizontalExtent = msg::User + 21,
  SetTopIndex = msg::User + 24,
  GetItemRect =
      msg::User + 25,  // w = index, l = Rect* (client coordinates; rows above the top are negative)
  GetItemData = msg::User + 26,
  SetItemData = msg::User + 27,
};
enum : Result { Err = -1, ErrSpace = -2 };
enum Note : std::uint16_t {
  ErrSpaceNote = 0xFFFE,
  SelChange = 1,
  DoubleClick = 2,
  SelCancel = 3,
  SetFocus = 4,
  KillFocus = 5
};
// Attribute bits of list::Dir: which entries besides plain files to list.
enum DirKinds : std::uint16_t {
  ReadWrite = 0x0000,
  ReadOnly = 0x0001,
  Hidden = 0x0002,
  System = 0x0004,
  Directories = 0x0010,
  Archive = 0x0020,
  Drives = 0x4000,
  Exclusive = 0x8000
};
// A full list box refuses more rows (and notifies ErrSpaceNote). The longest list the
// programs fill is the copy machine's user list of 8,000 names.
inline constexpr int MaxItems = 8000;
}  // namespace list

// Button styles, messages and notifications.
namespace bs {
inline constexpr std::uint32_t PushButton = 0, DefPushButton = 1, CheckBox = 2, AutoCheckBox = 3,
                               RadioButton = 4, ThreeState = 5, Auto3State = 6, GroupBox = 7,
                               UserButton = 8, AutoRadioButton = 9, OwnerDraw = 0x0B,
                               LeftText = 0x20, TypeMask = 0x0F;
}
namespace button {
enum : MessageId {
  GetCheck = msg::User + 0,
  SetCheck = msg::User + 1,  // w = 0 / 1 / 2
  GetState = msg::User + 2,  // bit 2 = pushed, bit 3 = focus
  SetState = msg::User + 3,  // w = pushed look
  SetStyle = msg::User + 4,  // w = new style, l = redraw
  Click = msg::User + 5,     // acts as if clicked (notifies)
};
enum Note : std::uint16_t {
  Clicked = 0,
  Paint = 1,
  Hilite = 2,
  Unhilite = 3,
  Disable = 4,
  DoubleClicked = 5
};
}  // namespace button

// Static styles.
namespace ss {
inline constexpr std::uint32_t Left = 0, Center = 1, Right = 2, Icon = 3, BlackRect = 4,
                               GrayRect = 5, WhiteRect = 6, BlackFrame = 7, GrayFrame = 8,
                               WhiteFrame = 9, Simple = 0x0B, LeftNoWordWrap = 0x0C,
                               UserItem = 0x0A, TypeMask = 0x0F, NoPrefix = 0x80;
}
// Scroll-bar control styles.
namespace sbs {
inline constexpr std::uint32_t Horizontal = 0, Vertical = 1;
}

// Menu item flags.
namespace mf {
enum : std::uint16_t {
  Enabled = 0x0000,
  Grayed = 0x0001,
  Disabled = 0x0002,
  Checked = 0x0008,
  Popup = 0x0010,
  MenuBarBreak = 0x0020,
  MenuBreak = 0x0040,
  Separator = 0x0800,
  ByCommand = 0x0000,
  ByPosition = 0x0400,
  SysMenu = 0x2000,
  Help = 0x4000,
};
}

// Identifiers with a fixed meaning in dialogs and message boxes.
namespace id {
enum : std::uint16_t { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
}

// Show commands.
namespace sw {
enum : int {
  Hide = 0,
  ShowNormal = 1,
  ShowMinimized = 2,
  ShowMaximized = 3,
  ShowNoActivate = 4,
  Show = 5,
  Minimize = 6,
  ShowMinNoActive = 7,
  ShowNA = 8,
  Restore = 9,
};
}
// Kinds of msg::Size.
namespace sizekind {
enum : WParam { Restored = 0, Minimized = 1, Maximized = 2 };
}

}  // namespace plat
