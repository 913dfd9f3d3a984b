#pragma once
// A UserInterface for tests: answers boxes from a queue (OK, or the first
// button, when the queue is empty) and records everything it was shown.
#include <deque>
#include <vector>

#include "velmora/msgbase/user_interface.h"

namespace velmora::msgbase {

class ScriptedUserInterface : public UserInterface {
 public:
  BoxAnswer ShowBox(const BoxRequest& request) override {
    boxes.push_back(request);
    if (!answers.empty()) {
      BoxAnswer a = answers.front();
      answers.pop_front();
      return a;
    }
    switch (request.buttons) {
      case BoxButtons::Ok:
        return BoxAnswer::Ok;
      case BoxButtons::OkCancel:
        return BoxAnswer::Ok;
      case BoxButtons::YesNo:
        return BoxAnswer::Yes;
    }
    return BoxAnswer::Ok;
  }
  void PumpEvents() override { ++pumps; }
  void SetBusy(bool busy) override { busyChanges.push_back(busy); }
  void SetIndexBuilding(bool building) override { indexBuildingChanges.push_back(building); }
  void Beep() override { ++beeps; }

  std::deque<BoxAnswer> answers;
  std::vector<BoxRequest> boxes;
  std::vector<bool> busyChanges;
  std::vector<bool> indexBuildingChanges;
  int pumps = 0;
  int beeps = 0;
};

}  // namespace velmora::msgbase
