/*
 * Runs the reader inside the test process, so that tests can look at its state as well as its
 * files. The constructor writes the files, maps drive D and sets the environment; Start then
 * creates the session, the box and dialog scripts and last the program. A test can therefore
 * change files or settings before it calls Start. Menu and Key send their input and then pump, so
 * the effects can be checked as soon as they return.
 */
#pragma once
// The whole program on a generated copy of the demo system, on the Qt backend
// (offscreen) with scripted message boxes and dialogs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/dos/environment.h"
#include "platform/dos/path.h"
#include "platform/testing/input.h"
#include "platform/testing/model.h"
#include "platform/testing/scripts.h"
#include "platform/testing/session.h"
#include "platform/testing/temp_directory.h"
#include "platform/win/menu.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "program.h"
#include "tools/fidogen/system.h"

namespace velmora::reader::testing {

// A file that can't be opened reads as an empty string.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    fidogen::WriteSystem(fidogen::DemoSystem("D:\\"), root_);
    plat::dos::setDriveMapping('D', root_);
    setenv("WINDIR", (root_ / "WINDOWS").c_str(), 1);
    setenv("BINKLEY", "D:\\BINK\\", 1);
    // Drops values cached before the two variables were set, for instance by an earlier test in
    // the same process.
    plat::dos::resetEnvironmentCache();
  }
  ~ProgramTest() override {
    // The program goes first, while its session, drive mapping and variables still exist.
    program_.reset();
    session_.reset();
    unsetenv("WINDIR");
    unsetenv("BINKLEY");
    plat::dos::resetDriveMappings();
    plat::dos::resetEnvironmentCache();
  }

  bool Start() {
    session_ = std::make_unique<plat::testing::Session>(plat::testing::BackendKind::Qt);
    boxes_ = std::make_unique<plat::testing::MessageBoxScript>();
    dialogs_ = std::make_unique<plat::testing::DialogScript>();
    program_ = std::make_unique<Program>();
    // The result is kept until the pending messages have been delivered, so a test sees a settled
    // window.
    const bool started = program_->Start(plat::sw::ShowNormal);
    Pump();
    return started;
  }
  // What the program's own loop would deliver (accelerators included).
  void Pump() {
    if (program_) program_->PumpPending();
  }
  // Like the accessors below, usable just after Start, since program_ is null before.
  plat::Window Main() { return program_->mainWindow()->handle(); }
  Reader& TheReader() { return program_->mainWindow()->reader(); }
  std::string Subject() {
    return std::string(msgbase::FieldText(TheReader().state().header.subject));
  }
  std::string EditText() { return plat::testing::textOf(program_->mainWindow()->editControl()); }
  void Menu(std::uint16_t command) {
    plat::chooseMenuItem(Main(), command);
    Pump();
  }
  void Key(std::uint16_t vk, plat::testing::Modifiers mods = {}) {
    plat::testing::pressKey(vk, mods);
    Pump();
  }
  std::filesystem::path Windows() const { return root_ / "WINDOWS"; }

  // Declared before root_, which refers to its path.
  plat::testing::TempDirectory tmp_{"vprog-"};
  const std::filesystem::path& root_ = tmp_.path();
  std::unique_ptr<plat::testing::Session> session_;
  std::unique_ptr<plat::testing::MessageBoxScript> boxes_;
  std::unique_ptr<plat::testing::DialogScript> dialogs_;
  std::unique_ptr<Program> program_;
};

}  // namespace velmora::reader::testing
