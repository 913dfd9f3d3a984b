/*
 * Provides the disk files, the reader and the recorders that the reader tests share. A test writes
 * message files, calls Scan to load them into the area table, and then drives the reader by Start,
 * ShowMessage or Navigate. What the reader does comes back through its state, the RecordingWindow,
 * the boxes of the scripted user interface, and the files themselves. Files written after Scan are
 * not in the table until something scans again, which some tests use on purpose.
 */
#pragma once
// A small message base on disk for one test: a netmail, a storage and an echo
// area in a scratch directory that is also the Windows directory, a reader
// over it, and a window that records what it was told.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos/environment.h"
#include "platform/testing/temp_directory.h"
#include "velmora/config/settings.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_file.h"
#include "velmora/msgbase/scripted_user_interface.h"
#include "velmora/reader/reader.h"

namespace velmora::reader::testing {

// Binary mode keeps each CR, LF and zero byte as given, and an existing file is replaced as a
// whole.
inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that does not exist reads as an empty string, so a test that must tell missing from empty
// has to ask the file system.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline msgbase::MessageHeader Header(std::string_view from, std::string_view to,
                                     std::string_view subject) {
  msgbase::MessageHeader h;
  msgbase::SetFieldText(h.fromName, from);
  msgbase::SetFieldText(h.toName, to);
  msgbase::SetFieldText(h.subject, subject);
  return h;
}

// Stands in for the main window. Texts and modes keep the last value only, while forms collects
// each area dialog opened. EditedText and ChooseArea give back what the test put in beforehand.
class RecordingWindow : public ReaderWindow {
 public:
  void ShowText(std::string_view text) override { shownText = std::string(text); }
  void RepaintHeader() override { ++headerRepaints; }
  void SetTitle(std::string_view text) override { title = std::string(text); }
  void ApplyStorageMode(bool on) override { storageMode = on; }
  void ApplyEditMode(bool on) override { editMode = on; }
  void EnableHighWaterItem(bool on) override { highWaterItem = on; }
  void ApplyVideoMode(bool oem) override { oemFont = oem; }
  std::string EditedText() override { return editedText; }
  std::optional<std::size_t> ChooseArea(AreaForm form) override {
    forms.push_back(form);
    // With no choice left the dialog counts as cancelled, just as with a queued nullopt. The form
    // is recorded before this, so cancelled dialogs are counted too.
    if (areaChoices.empty()) return std::nullopt;
    auto next = areaChoices.front();
    areaChoices.erase(areaChoices.begin());
    return next;
  }

  std::string shownText, title, editedText;
  int headerRepaints = 0;
  bool storageMode = false, editMode = false, highWaterItem = false, oemFont = false;
  std::vector<AreaForm> forms;
  std::vector<std::optional<std::size_t>> areaChoices;
};

// The base of the reader tests, with its own scratch directory for each test. Area numbers follow
// the order of the AddArea calls: 0 is netmail, 1 storage and 2 echo, and the tests use these
// numbers directly.
class ReaderTest : public ::testing::Test {
 protected:
  ReaderTest() {
    setenv("WINDIR", root_.c_str(), 1);
    // Environment values are cached, so the cache has to be dropped after WINDIR changes;
    // otherwise a directory from an earlier test could still be used.
    plat::dos::resetEnvironmentCache();
    system.config.SystemOperator = "Alan Marsh";
    system.config.SystemAddress = {2, 250, 10, 0};
    system.config.NodeListPath = Dir("NODELIST");
    AddArea("NETMAIL", "NetMail", msgbase::AreaKind::Netmail);
    AddArea("STORAGE", "Storage", msgbase::AreaKind::Storage);
    AddArea("ECHO", "DIALUP_TECH", msgbase::AreaKind::Echo);
  }
  ~ReaderTest() override {
    unsetenv("WINDIR");
    plat::dos::resetEnvironmentCache();
  }

  std::string Dir(std::string_view name) {
    std::filesystem::create_directories(root_ / name);
    // The closing slash is required, because file names are appended to area paths directly, as in
    // path + "LASTREAD".
    return (root_ / name).string() + "/";
  }
  void AddArea(std::string_view dir, std::string name, msgbase::AreaKind kind) {
    msgbase::MessageArea area;
    area.path = Dir(dir);
    area.name = std::move(name);
    area.kind = kind;
    system.table.Add(std::move(area));
  }
  std::string PathOf(std::size_t area, unsigned number) {
    return msgbase::MessageFilePath(system.table[area].path, number);
  }
  void WriteMessage(std::size_t area, unsigned number, const msgbase::MessageHeader& header,
                    std::string_view text = "Text\r") {
    WriteBytes(PathOf(area, number), msgbase::SerializeMessage(header, text));
  }
  // Message n gets the subject "Message n" and the text "Body of n", so a test can tell from the
  // header or the text which one is on screen.
  void WriteMessages(std::size_t area, std::initializer_list<unsigned> numbers) {
    for (unsigned n : numbers)
      WriteMessage(area, n, Header("Joe", "All", "Message " + std::to_string(n)),
                   "Body of " + std::to_string(n) + "\r");
  }
  void Scan() { msgbase::RescanAllAreas(system.table); }
  std::string Subject() const {
    return std::string(msgbase::FieldText(reader.state().header.subject));
  }
  std::uint16_t Current() const { return reader.state().position.current; }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : ui.boxes) texts.push_back(box.text);
    return texts;
  }
  std::string LastReadBytes(std::size_t area) {
    return ReadBytes(system.table[area].path + "LASTREAD");
  }

  // The order of these members matters. root_ refers into tmp_, and the reader is built from
  // system, ui and window, so it must come last. Destruction runs the other way: the reader goes
  // first and the directory after everything that uses it.
  plat::testing::TempDirectory tmp_{"vread-"};
  const std::filesystem::path& root_ = tmp_.path();
  ReaderSystem system;
  msgbase::ScriptedUserInterface ui;
  RecordingWindow window;
  Reader reader{system, ui, window};
};

}  // namespace velmora::reader::testing
