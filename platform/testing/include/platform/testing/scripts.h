#pragma once
// Scripted answers for message boxes and handlers that run inside modal dialogs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/handles.h"
#include "platform/win/resources.h"

namespace plat::testing {

struct ShownBox {
  Window owner;
  std::string text, caption;
  std::uint16_t style = 0;
  int answer = 0;
  bool expected = true;
};

// Answers message boxes by their text without showing them, and records every box.
// Installed for the lifetime of the object.
class MessageBoxScript {
 public:
  MessageBoxScript();
  ~MessageBoxScript();
  MessageBoxScript(const MessageBoxScript&) = delete;
  MessageBoxScript& operator=(const MessageBoxScript&) = delete;

  // The next box whose text equals `text` (or contains it, with `substring`) gets `answer`
  // (id::Ok, id::Yes, ...). Answers are used once each, in order.
  void answer(std::string text, int answer, bool substring = false);
  // Boxes that match no answer get this (default id::Ok); they are marked unexpected.
  void setFallback(int answer) { fallback_ = answer; }

  const std::vector<ShownBox>& shown() const { return shown_; }
  std::vector<ShownBox> unexpected() const;
  std::size_t pending() const { return answers_.size(); }

 private:
  struct Answer {
    std::string text;
    int answer;
    bool substring;
  };
  std::vector<Answer> answers_;
  std::vector<ShownBox> shown_;
  int fallback_ = 1;
};

// Drives a dialog from inside its modal loop.
class DialogDriver {
 public:
  DialogDriver(Window dialog, int round) : dialog_(dialog), round_(round) {}
  Window dialog() const { return dialog_; }
  int round() const { return round_; }  // 0 the first time the dialog is idle, then 1, 2 ...

  Window item(std::uint16_t id) const;
  std::string text(std::uint16_t id) const;
  void setText(std::uint16_t id, std::string_view bytes);  // as the program would (notifies)
  int checked(std::uint16_t id) const;
  bool enabled(std::uint16_t id) const;
  bool visible(std::uint16_t id) const;
  std::uint16_t focusedId() const;
  std::string caption() const;
  // User actions, delivered through the queue like real input: a mouse click on the
  // control, a double click, keys to the focused control, typed text.
  void click(std::uint16_t id);
  void doubleClick(std::uint16_t id);
  void clickListRow(std::uint16_t listId, int row);
  void doubleClickListRow(std::uint16_t listId, int row);
  void key(std::uint16_t vk, bool shift = false, bool ctrl = false, bool alt = false);
  void type(std::string_view bytes);
  void focus(std::uint16_t id);
  // A command to the dialog as if the control sent it.
  void command(std::uint16_t id);
  void end(Result result);

 private:
  Window dialog_;
  int round_;
};

// The dialog that runs innermost (the active window when it is a dialog); {} when none.
Window innermostDialog();

// Runs handlers inside modal dialogs (by resource name) each time their loop waits for
// input (through the layer's input-idle hook). A dialog without a handler is ended with -1
// and recorded; so is one that its handler leaves open for MaxRounds rounds. Installed for
// the object's lifetime.
class DialogScript {
 public:
  using Handler = std::function<void(DialogDriver&)>;
  DialogScript();
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  // Handlers for one name are used in order, one per dialog opened with that name.
  void on(const ResId& name, Handler handler);
  // Names of every dialog that was run, in order, and those nobody handled.
  const std::vector<ResId>& opened() const { return opened_; }
  const std::vector<ResId>& unhandled() const { return unhandled_; }
  const std::vector<ResId>& leftOpen() const { return leftOpen_; }
  static constexpr int MaxRounds = 1000;

 private:
  struct Entry {
    ResId name;
    Handler handler;
  };
  void idle(Window dialog, const ResId& name);
  struct Running {
    Window dialog;
    std::shared_ptr<Handler> handler;
    int round = 0;
  };
  std::vector<Entry> handlers_;
  std::vector<ResId> opened_, unhandled_, leftOpen_;
  std::vector<Running> running_;  // dialogs seen, innermost last
};

// Records the command lines given to winExec and counts beeps.
class ProgramRecorder {
 public:
  ProgramRecorder();
  ~ProgramRecorder();
  const std::vector<std::string>& started() const { return started_; }
  unsigned beeps() const { return beeps_; }

 private:
  std::vector<std::string> started_;
  unsigned beeps_ = 0;
};

}  // namespace plat::testing
