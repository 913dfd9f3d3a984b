#pragma once
// How the configuration readers tell the user of a failure. The editor passes
// an adapter over its message-box helpers; the index builder passes none (it
// stays silent); tests record what was shown.
#include <string>
#include <string_view>
#include <vector>

#include "velmora/config/area_declaration.h"
#include "velmora/msgbase/message_box.h"

namespace velmora::config {

class Reporter {
 public:
  virtual ~Reporter() = default;
  // A warning box with an OK button.
  virtual void WarningBox(std::string_view caption, std::string_view text) = 0;

  // "Too many message areas ...": both BINKLEY.CFG and AREAS.BBS may overflow
  // the table, and the user is told once, whichever reader notices first.
  void TooManyAreas() {
    if (tooManyAreasShown_) return;
    tooManyAreasShown_ = true;
    WarningBox("Velmora", kTooManyAreasText);
  }

 private:
  bool tooManyAreasShown_ = false;
};

// Keeps every warning, for tests and for callers that show them later.
class RecordingReporter : public Reporter {
 public:
  struct Box {
    std::string caption;
    std::string text;
    bool operator==(const Box&) const = default;
  };
  void WarningBox(std::string_view caption, std::string_view text) override {
    boxes.push_back({std::string(caption), std::string(text)});
  }
  std::vector<Box> boxes;
};

// The editor's reporter: warning boxes through the message-box helpers.
class UserInterfaceReporter : public Reporter {
 public:
  explicit UserInterfaceReporter(velmora::msgbase::UserInterface& ui) : ui_(ui) {}
  void WarningBox(std::string_view caption, std::string_view text) override {
    velmora::msgbase::WarningBox(ui_, caption, text);
  }

 private:
  velmora::msgbase::UserInterface& ui_;
};

}  // namespace velmora::config
