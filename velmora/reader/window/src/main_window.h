#pragma once
// The main window: the header band, the ten buttons and the message text, and
// MAINWNDPROC, which turns menus, accelerators, buttons, keys, double clicks
// and the timer into the reader's commands.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/win/handles.h"
#include "platform_ui.h"
#include "velmora/reader/reader.h"
#include "velmora/reader/reader_system.h"
#include "velmora/reader/reader_window.h"

namespace velmora::reader {

inline constexpr std::string_view kMainClass = "Velmora";
inline constexpr std::uint16_t kHeaderId = 0, kEditId = 1;
inline constexpr std::uint16_t kMainTimer = 1, kDeferredTimer = 2;
inline constexpr std::uint32_t kMainTimerMs = 65535, kDeferredTimerMs = 1000;
inline constexpr int kEditLimit = 32700;
inline constexpr std::string_view kEndSessionText = "This will end your Velmora session.";

class MainWindow final : public ReaderWindow {
 public:
  MainWindow(plat::Module module, ReaderSystem& system, PlatformUserInterface& ui);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  static bool RegisterWindowClass(plat::Module module);
  // Creates the window and its children (start-up steps 9 to 12); false, after
  // the report of a child that could not be made, when the start must end.
  bool Create(int x, int y, int width, int height);
  // Steps 13 to 17: the start area and its message, then the window shown.
  void Start(int showCommand);

  plat::Window handle() const { return window_; }
  plat::Window editControl() const { return edit_; }
  plat::Window headerBand() const { return header_; }
  Reader& reader() { return *reader_; }
  const std::string& tempFile() const { return tempFile_; }

  // Runs a command as the menu would.
  void Command(std::uint16_t id);
  // Gives a command its work (the parts that compose and output messages add
  // theirs here); a command with a handler is no longer "not available".
  void SetCommandHandler(std::uint16_t id, std::function<void()> handler);

  // ReaderWindow.
  void ShowText(std::string_view displayText) override;
  void RepaintHeader() override;
  void SetTitle(std::string_view title) override;
  void ApplyStorageMode(bool on) override;
  void ApplyEditMode(bool on) override;
  void EnableHighWaterItem(bool on) override;
  void ApplyVideoMode(bool oem) override;
  std::string EditedText() override;
  std::optional<std::size_t> ChooseArea(AreaForm form) override;

  // Draws the header band into a device context of the band.
  void DrawHeader(plat::Dc dc, int bandWidth);
  void EditDoubleClicked();

 private:
  static plat::Result Proc(plat::Window w, plat::MessageId m, plat::WParam wp, plat::LParam lp);
  plat::Result Handle(plat::MessageId m, plat::WParam wp, plat::LParam lp);
  void OnCreate();
  bool CreateChildren();
  void LayOut();
  void OnCommand(std::uint16_t id, plat::LParam lp);
  void RunCommand(std::uint16_t id);
  bool OnKeyDown(std::uint16_t vk);
  void OnDoubleClick(plat::MessageId m, plat::WParam wp, plat::LParam lp);
  void OnInitMenuPopup(plat::Menu popup, int position);
  void OnTimer(std::uint16_t id);
  bool MayEndSession();
  void RunExitSteps();
  void ApplyButtons();
  void NotAvailable();
  void PressedButton(std::uint16_t id);
  plat::Gdi TextFont() const;
  bool OemFont() const;

  plat::Module module_;
  ReaderSystem& system_;
  PlatformUserInterface& ui_;
  std::unique_ptr<Reader> reader_;
  plat::Window window_, header_, edit_;
  plat::Window buttons_[10];
  std::uint16_t defaultButton_ = 109;
  int lineHeight_ = 16;
  bool editUsesOemFont_ = false;  // the font of the edit control during editing
  std::string tempFile_;
  int commandDepth_ = 0;
  std::map<std::uint16_t, std::function<void()>> handlers_;
};

}  // namespace velmora::reader
