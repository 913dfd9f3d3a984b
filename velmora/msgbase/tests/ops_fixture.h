/*
 * Gives a test four empty areas on disk and a context whose view and user interface are test
 * doubles. SetUp() only makes the folders and table rows; a test writes its files through Dir()
 * and File() and then calls Rescan(), without which the table does not list them.
 */
#pragma once
// Areas on disk with a recording reader view, for the message operations.
#include <gtest/gtest.h>

#include "temp_area.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_ops.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::msgbase::testing {

// Notes what the operations ask of the reader and changes no position itself. An empty target
// means the choice of a move target was cancelled.
class RecordingView : public ReaderView {
 public:
  bool ShowMessage(std::size_t area, std::uint16_t number) override {
    shown.emplace_back(area, number);
    return true;
  }
  void RepaintHeader() override { ++repaints; }
  std::optional<std::size_t> ChooseMoveTarget() override { return target; }
  void PrepareTargetArea(std::size_t area) override { prepared.push_back(area); }
  bool StoreMessage(std::size_t, std::uint16_t number) override {
    stored.push_back(number);
    return true;
  }
  bool PrintMessage(std::size_t, std::uint16_t number) override {
    printed.push_back(number);
    // Number 13 is recorded like the others but reported as failed, so a test can provoke a
    // printing error.
    return number != 13;
  }

  std::vector<std::pair<std::size_t, std::uint16_t>> shown;
  std::optional<std::size_t> target;
  std::vector<std::size_t> prepared;
  std::vector<std::uint16_t> stored, printed;
  int repaints = 0;
};

class OpsFixture : public ::testing::Test {
 protected:
  // Area 0 netmail, 1 storage, 2 echo "Chat", 3 local "Notes".
  void SetUp() override {
    const std::pair<const char*, AreaKind> areas[] = {{"net", AreaKind::Netmail},
                                                      {"store", AreaKind::Storage},
                                                      {"chat", AreaKind::Echo},
                                                      {"notes", AreaKind::Local}};
    for (const auto& [name, kind] : areas) {
      MessageArea a;
      a.path = tmp.sub(name);
      a.name = name;
      a.kind = kind;
      table.Add(a);
    }
  }
  std::string Dir(std::size_t area) const { return table[area].path; }
  std::string File(std::size_t area, unsigned n) const {
    return MessageFilePath(table[area].path, n);
  }
  void Rescan() { RescanAllAreas(table); }
  // Lists the table's entries, not the files on disk; the two differ until a rescan.
  std::vector<std::uint16_t> Numbers(std::size_t area) const {
    std::vector<std::uint16_t> n;
    for (const auto& e : table[area].messages) n.push_back(e.number);
    return n;
  }

  TempDir tmp;
  AreaTable table;
  ReaderPosition position;
  ScriptedUserInterface ui;
  RecordingView view;
  // Declared last, since members are initialised in order and this one is built from those above.
  MessageBaseContext ctx{table, position, ui, view};
};

}  // namespace velmora::msgbase::testing
