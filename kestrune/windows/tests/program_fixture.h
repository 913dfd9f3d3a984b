/*
 * Builds a Program over a fake line and gives tests the means to press keys, deliver the messages
 * that follow and read back windows, menus and files. Construction sets up the directory, the
 * backend and the stores, but the Program exists only after start(), so a test can write a
 * settings file, script a message box or set useKeyring first. TearDown takes the Program down
 * before its module. A derived fixture may build its own Program instead, but must still fill in
 * module and program, because the helpers and TearDown use them.
 */
#pragma once
// The kestrune program on the layer's in-memory backend with a fake line, a
// fake clock and a memory credential store, in a fresh current directory that
// is also the Windows directory (WIN.INI names a printer).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "kestrune/session/fake_port.h"
#include "kestrune_resources.h"
#include "message_loop.h"
#include "platform/dos/credentials.h"
#include "platform/dos/environment.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"
#include "platform/testing/input.h"
#include "platform/testing/recording_printer.h"
#include "platform/testing/scripts.h"
#include "platform/testing/session.h"
#include "platform/win/winapi.h"
#include "program.h"

namespace kestrune::windows::testing {

namespace cmd = session::command;
using session::ProgramMode;

// A store that keeps secrets as the host's keyring would.
class KeyringStore : public plat::dos::CredentialStore {
 public:
  std::optional<std::string> get(std::string_view service, std::string_view account) override {
    const auto it = secrets.find(key(service, account));
    if (it == secrets.end()) return std::nullopt;
    return it->second;
  }
  bool put(std::string_view service, std::string_view account, std::string_view secret) override {
    secrets[key(service, account)] = std::string(secret);
    return true;
  }
  bool erase(std::string_view service, std::string_view account) override {
    // The map reports how many entries it removed, so erasing an unknown account returns false.
    return secrets.erase(key(service, account)) > 0;
  }
  bool persistent() const override { return true; }
  // Public, so a test can look at or seed the stored secrets without going through get and put.
  std::map<std::string, std::string> secrets;

 private:
  static std::string key(std::string_view s, std::string_view a) {
    return std::string(s) + "/" + std::string(a);
  }
};

// A fresh current directory for the program's files.
class ScratchDirectory {
 public:
  // The random suffix keeps test processes that run at the same time out of each other's files.
  // The old directory is noted before the switch, and the environment cache is reset only after
  // WINDIR has its new value.
  ScratchDirectory() {
    std::random_device random;
    path_ =
        std::filesystem::temp_directory_path() / ("kestrune-windows-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
    previous_ = plat::dos::currentDirectory();
    plat::dos::setCurrentDirectory(path_.string());
    ::setenv("WINDIR", path_.string().c_str(), 1);
    plat::dos::resetEnvironmentCache();
  }
  // Moves back to the previous directory before deleting this one. The error_code overload reports
  // a failed removal instead of throwing out of a destructor.
  ~ScratchDirectory() {
    plat::dos::setCurrentDirectory(previous_);
    ::unsetenv("WINDIR");
    plat::dos::resetEnvironmentCache();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string previous_;
};

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() = default;
  // Replaces the Memory backend that the initializer of layer would otherwise choose.
  explicit ProgramTest(plat::testing::BackendKind kind) : layer(kind) {}
  void start() {
    layer.clock().autoStep = 50;  // lets the engine's 1.2 s waits pass
    module = plat::registerModule("kestrune", resources::KestruneResources());
    auto fake = std::make_unique<session::FakePort>();
    // Taken before the move, which leaves fake empty. The Program owns the port, so this pointer
    // is good only while that Program lives, and a second start() points it at a new one.
    port = fake.get();
    plat::dos::CredentialStore& credentials =
        useKeyring ? static_cast<plat::dos::CredentialStore&>(keyring) : *store;
    program = std::make_unique<Program>(module, std::move(fake), credentials);
    // A failed ASSERT leaves only start(); the test body itself carries on.
    ASSERT_TRUE(program->create());
    pump();
  }
  void TearDown() override {
    // The Program was built on the module, so it goes first. Resetting is harmless if the test has
    // already done it.
    program.reset();
    plat::unregisterModule(module);
  }
  void pump() { deliverPending(*program); }
  void press(std::uint16_t vk, plat::testing::Modifiers mods = {}) {
    plat::testing::pressKey(vk, mods);
    pump();
  }
  // Types an enquiry's locality and name into the enquiry fields.
  void typeEnquiry(std::string_view locality, std::string_view name) {
    plat::setFocus(field(16));
    plat::testing::typeText(locality);
    pump();
    plat::setFocus(field(22));
    plat::testing::typeText(name);
    pump();
  }
  std::string title() { return plat::windowText(program->mainWindow()); }
  bool checked(std::uint16_t item) {
    const auto state =
        plat::itemState(plat::menuOf(program->mainWindow()), item, plat::mf::ByCommand);
    // An item without a state also gives false, so a false result alone does not prove that the
    // item is in the menu.
    return state && (*state & plat::mf::Checked);
  }
  bool grayed(std::uint16_t item) {
    const auto state =
        plat::itemState(plat::menuOf(program->mainWindow()), item, plat::mf::ByCommand);
    return state && (*state & plat::mf::Grayed);
  }
  bool shown(ChildWindow w) { return plat::isVisible(program->child(w)); }
  plat::Window field(std::uint16_t id) { return program->control(ChildWindow::EnquiryDetails, id); }

  // Declared first, so it is in place before the other members are built and is removed after they
  // are gone.
  ScratchDirectory dir;
  plat::testing::Session layer{plat::testing::BackendKind::Memory};
  std::unique_ptr<plat::dos::CredentialStore> store = plat::dos::makeMemoryCredentialStore();
  KeyringStore keyring;
  // Read once in start(); setting it later has no effect on a running Program.
  bool useKeyring = false;
  plat::Module module;
  session::FakePort* port = nullptr;
  std::unique_ptr<Program> program;
};

}  // namespace kestrune::windows::testing
