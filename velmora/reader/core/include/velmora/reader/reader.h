#pragma once
// The reader: opens and shows messages, runs the reading commands, edit mode,
// area changes, rescans, the timer's work and the exit steps. It owns the
// ReaderState and works on a ReaderSystem; it reaches the user through the
// message-box interface and its window through ReaderWindow.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "velmora/msgbase/reader_view.h"
#include "velmora/msgbase/user_interface.h"
#include "velmora/reader/bindings.h"
#include "velmora/reader/header_band.h"
#include "velmora/reader/layout.h"
#include "velmora/reader/reader_state.h"
#include "velmora/reader/reader_system.h"
#include "velmora/reader/reader_window.h"

namespace velmora::reader {

inline constexpr std::string_view kNoMoreMessages = "No more messages!";
inline constexpr std::string_view kNoPriorMessages = "No prior messages!";
inline constexpr std::string_view kAbortEditing = "Abort Editing?";
inline constexpr std::string_view kCouldNotWriteMessage = "Couldn't create message!";
inline constexpr std::uint32_t kRescanIntervalMs = 7'200'000;

// What the window tells the exit steps about itself.
struct ExitWindowState {
  bool minimised = false;
  bool maximised = false;
  WindowPlace place;  // left, top, outer width and height
};

class Reader final : public msgbase::ReaderView {
 public:
  Reader(ReaderSystem& system, msgbase::UserInterface& ui, ReaderWindow& window);

  ReaderState& state() { return state_; }
  const ReaderState& state() const { return state_; }
  ReaderSystem& system() { return system_; }
  msgbase::MessageArea& currentArea() { return system_.table[state_.position.area]; }
  const msgbase::MessageArea& currentArea() const { return system_.table[state_.position.area]; }
  std::uint16_t currentNumber() const { return state_.position.current; }
  BindingContext Bindings() const;

  // ReaderView: opens the number (or the nearest message in the walk direction).
  bool ShowMessage(std::size_t area, std::uint16_t number) override;
  void RepaintHeader() override;
  std::optional<std::size_t> ChooseMoveTarget() override;

  // Shows the current message again, keeping its read state.
  void RedisplayCurrent();
  // Start-up steps: the start area, its title, sysop marks, storage mode and
  // its last-read message.
  void Start();

  // Reading commands (109, 108, 103, 104, 501-505 and the keys Home, End, Z,
  // Enter). Nothing happens in edit mode.
  void Navigate(std::uint16_t command);
  // Command 500 after the dialog: the number typed, or nothing when the field
  // held no number (the current message).
  void JumpTo(std::optional<unsigned> target);
  // Command 700; false when the dialog was cancelled.
  bool ChangeArea();
  void ToggleVideoMode();
  void Rescan();
  void ScanSysop();
  void Renumber();
  void DeleteCurrent();
  void MoveCurrent();
  void ToggleQuickTag();
  // After the Paths dialog: the netmail and storage areas follow their new
  // directories (scanned again) and the nodelist its new directory.
  void PathsChanged();
  // Colour dialog OK: both colours in force and in the settings file.
  void SetColours(std::uint32_t read, std::uint32_t unread);

  // Edit mode.
  void BeginEditExisting();
  // A new message: the area's highest is raised by one and becomes the
  // current number while it is written (composition prepares the header).
  void BeginEditNew();
  // Writes a new message from the current header and the edited text (the
  // composition part of the program sets it); false when it failed.
  using NewMessageWriter = std::function<bool(std::string_view text)>;
  void SetNewMessageWriter(NewMessageWriter writer) { newMessageWriter_ = std::move(writer); }
  // Writes the message; stays in edit mode with the text kept when that fails.
  bool SaveEdit();
  // Asks "Abort Editing?"; true when edit mode was left.
  bool CancelEdit();

  // Timer 1: index times and the two-hourly rescan; deferred while `busy`.
  void TimerTick(std::uint32_t ticks, bool busy);
  bool timerDeferred() const { return timerDeferred_; }

  // The exit steps; a second call does nothing.
  void Shutdown(const ExitWindowState& window);
  bool shutDown() const { return shutDown_; }

  // What the header band shows now.
  HeaderBandInput HeaderInput();
  bool ShowsAsRead() const;

 private:
  struct Opened;
  std::optional<Opened> Open(msgbase::MessageArea& area, std::uint16_t number);
  void Display(std::size_t areaIndex, Opened&& opened);
  void ClearDisplay();
  void Next();
  void Previous();
  void SysopSearch(std::uint16_t flagBit, bool forward);
  void AreaEntered();
  void ResetSysopCursor();
  void MarkSysop();
  // One box at start-up when areas name directories that are not there.
  void ReportMissingDirectories();

  ReaderSystem& system_;
  msgbase::UserInterface& ui_;
  ReaderWindow& window_;
  ReaderState state_;
  std::set<std::pair<std::size_t, std::uint16_t>> reportedUnreadable_;
  std::uint32_t lastRescanTicks_ = 0;
  bool timerDeferred_ = false;
  bool shutDown_ = false;
  NewMessageWriter newMessageWriter_;
};

// The start area: DefaultArea when "return to area" is on and it exists, else 0.
std::size_t ChooseStartArea(std::uint16_t systemDefaults, int defaultArea, std::size_t areaCount);

}  // namespace velmora::reader
