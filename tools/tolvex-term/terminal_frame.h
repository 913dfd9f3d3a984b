#pragma once
// The terminal's frame window: it holds the session (window word 0), the text
// window, and turns keys, mouse selections and received data into library calls.
#include <memory>
#include <string>

#include "lines.h"
#include "platform/win/handles.h"
#include "settings_dialog.h"
#include "tolvex/tolvex.h"

namespace term {

struct Options {
  int rows = 25, cols = 80;
  int history = 500;
  std::size_t blockSize = 4096;
};

// Registers the program's module: the strings that size the status line's
// fields (the line's name among them, so that it shows whole) and the About text.
plat::Module registerTerminalModule(const std::string& lineName);

class Terminal {
 public:
  explicit Terminal(Options options) : options_(options) {}
  ~Terminal();

  // Registers the frame class, creates the frame and text windows and the
  // session's buffers. False when anything is missing.
  bool create(plat::Module module, const std::string& title);
  void attach(std::unique_ptr<Line> line);
  void feed(const std::uint8_t* bytes, std::size_t size);  // PROCESSDISPLAY in blocks
  void poll();                                             // receive from the line
  bool lineFinished() const { return !line_ || line_->finished(); }
  void copySelection();
  void selectionChanged();       // the library posted a change between no selection and one
  void copyFinishedSelection();  // copies a selection whose drag has ended, once
  void printHistory();
  plat::Window frame() const { return frame_; }
  plat::Window textWindow() const { return plat::Window{session_.textWindow}; }
  TolvexSession& session() { return session_; }
  void key(std::uint16_t vk);
  void character(std::uint8_t byte);
  void layout(int width, int height);
  void command(std::uint16_t id);
  void showHelp(std::uint16_t id);
  void tick();  // once a second: clock, time connected, lights

 private:
  void createBars(plat::Module module);
  void addButton(int position, std::uint16_t command, const char* label);

  Options options_;
  TolvexSession session_{};
  plat::Window frame_;
  plat::Window statusBar_, infoBar_, buttonBar_, lightsBar_;
  std::unique_ptr<Line> line_;
  bool received_ = false, sent_ = false;
  bool selectionCopied_ = true;
  Settings settings_;
};

}  // namespace term
