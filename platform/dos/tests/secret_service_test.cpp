/*
 * Tests the credential store without a bus, with a dead bus address and with real daemons. The
 * tests steer the code through environment variables, which belong to the whole process, so each
 * test sets those it depends on before opening a store. The round trip has a fixed order: start
 * the bus, read its address from the pipe, export it, unlock a keyring in a scratch home, and only
 * then connect.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/secret_service.h"

extern char** environ;

namespace plat::dos {
namespace {

// Clearing the address is not enough, because a session bus can also be found as a socket in the
// runtime directory. That is why XDG_RUNTIME_DIR points to a directory that does not exist.
TEST(SecretService, NoSessionBusMeansNoStore) {
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir", 1);
  EXPECT_EQ(openSecretServiceStore(std::chrono::milliseconds(200)), nullptr);
}

TEST(SecretService, UnreachableBusMeansNoStore) {
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/dialdesk-bus", 1);
  EXPECT_EQ(openSecretServiceStore(std::chrono::milliseconds(200)), nullptr);
}

TEST(SecretService, WithoutAServiceTheDefaultStoreIsInMemory) {
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir", 1);
  setCredentialStore(nullptr);
  EXPECT_FALSE(credentialStore().persistent());
}

// Runs a program with its standard input and output on pipes.
struct Child {
  pid_t pid = -1;
  int input = -1;   // the child's stdin
  int output = -1;  // the child's stdout
};

// On success the caller owns both descriptors and must wait for the pid. A pid of -1 means that
// nothing was started.
Child spawn(const std::vector<std::string>& args) {
  int in[2], out[2];
  // Close-on-exec keeps the parent's pipe ends out of the child. If the child inherited the write
  // end of its own stdin, it would never see end of file. The copies made by dup2 on 0 and 1 do
  // not carry the flag and stay open.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<char*> argv;
  // The pointers refer to the strings in args, which must live until posix_spawn returns.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  Child child;
  if (::posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  child.input = in[1];
  child.output = out[0];
  return child;
}

// Reads one byte at a time, so nothing after the newline is taken from the pipe. The timeout
// applies to each byte, not to the whole line. On timeout or end of file it returns what has
// arrived so far, possibly nothing.
std::string readLine(int fd, int timeoutMs) {
  std::string line;
  char c;
  while (line.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) != 1 || ::read(fd, &c, 1) != 1) break;
    line += c;
  }
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

// A private session bus with a fresh, unlocked keyring: the whole round trip
// through a real Secret Service. Skipped where the two daemons are not installed.
TEST(SecretService, RoundTripThroughARealService) {
  const char* bus = "/usr/bin/dbus-daemon";
  const char* keyring = "/usr/bin/gnome-keyring-daemon";
  if (::access(bus, X_OK) != 0 || ::access(keyring, X_OK) != 0) {
    GTEST_SKIP() << "dbus-daemon or gnome-keyring-daemon is not installed";
  }
  std::string home = (std::filesystem::temp_directory_path() / "keyringXXXXXX").string();
  ASSERT_NE(::mkdtemp(home.data()), nullptr);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);

  // The address is printed on descriptor 1, which is the pipe. Without forking, the daemon keeps
  // the pid that is signalled at the end.
  Child daemon = spawn({bus, "--session", "--nofork", "--print-address=1"});
  ASSERT_GT(daemon.pid, 0);
  std::string address = readLine(daemon.output, 5000);
  ASSERT_FALSE(address.empty());
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

  // Creates and unlocks the login keyring with the password given on stdin.
  Child unlock = spawn({keyring, "--unlock", "--components=secrets"});
  ASSERT_GT(unlock.pid, 0);
  // The 13 bytes are the password alone, without a newline; closing the pipe marks its end.
  ASSERT_EQ(::write(unlock.input, "test-password", 13), 13);
  ::close(unlock.input);
  int status = 0;
  ::waitpid(unlock.pid, &status, 0);
  ::close(unlock.output);

  auto store = openSecretServiceStore(std::chrono::seconds(5));
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->persistent());
  // The lone byte F6 is not valid UTF-8, so this checks that a password comes back as raw bytes.
  EXPECT_TRUE(store->put("dialdesk-test", "user", "pa55 w\xF6rd"));
  EXPECT_EQ(store->get("dialdesk-test", "user"), "pa55 w\xF6rd");
  EXPECT_FALSE(store->get("dialdesk-test", "other"));
  EXPECT_TRUE(store->erase("dialdesk-test", "user"));
  EXPECT_FALSE(store->get("dialdesk-test", "user"));
  // Lets go of the store while its bus is still running.
  store.reset();

  // The keyring daemon leaves with the bus.
  ::kill(daemon.pid, SIGTERM);
  ::waitpid(daemon.pid, &status, 0);
  ::close(daemon.input);
  ::close(daemon.output);
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
}

}  // namespace
}  // namespace plat::dos
