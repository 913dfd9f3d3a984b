// Runs the kestrune-peer program and talks to it over TCP and a pty, as the
// dialler does.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/child_process.h"

namespace {

class PeerProcess {
 public:
  // Waits up to 10 s for that line, which a test needs before it can connect. listening_ stays
  // empty if the program did not start or printed nothing.
  explicit PeerProcess(std::vector<std::string> args) : process_(start(std::move(args))) {
    // Its first line says where it listens.
    if (process_) listening_ = process_->readLine(std::chrono::seconds(10)).value_or("");
  }
  const std::string& listening() const { return listening_; }

 private:
  static std::optional<plat::testing::ChildProcess> start(std::vector<std::string> args) {
    args.insert(args.begin(), KESTRUNE_PEER_BINARY);
    return plat::testing::ChildProcess::start(args);
  }
  std::optional<plat::testing::ChildProcess> process_;
  std::string listening_;
};

// Reads until the text has arrived (or 3 s have passed); returns all read,
// without the bytes the dialler ignores (the peer's --noise).
std::string ReadUntil(int fd, const std::string& wanted) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // The text is searched for in everything read so far, so a prompt split by --fragment is still
  // found. On a timeout the partial text comes back and the caller's own check fails.
  while (got.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // Waits at most 50 ms at a time so that the deadline is looked at even when nothing arrives.
    if (::poll(&p, 1, 50) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      const auto c = static_cast<unsigned char>(buffer[i]);
      // Noise bytes are dropped before the search, so they cannot split a prompt.
      if ((c >= 32 && c < 128) || c == '\r' || c == '\n') got += static_cast<char>(c);
    }
  }
  return got;
}

void Send(int fd, const std::string& text) {
  // In a helper, ASSERT returns from the helper only; the calling test carries on with the failure
  // recorded.
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  // A file that does not exist yet gives an empty string, which lets the tests poll for the
  // transcript.
  s << in.rdbuf();
  return s.str();
}

std::string TempPath(const std::string& name) {
  // The process id keeps test runs at the same time from sharing a file.
  return (std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()))).string();
}

TEST(PeerProcess, ServesAnEnquiryOverTcpAndWritesATranscript) {
  const std::string transcript = TempPath("peer-transcript-");
  PeerProcess peer({"--tcp", "0", "--once", "--guard-ms", "0", "--dial-delay", "5", "--fragment",
                    "1,7", "--noise", "--transcript", transcript});
  ASSERT_EQ(peer.listening().rfind("LISTENING tcp:127.0.0.1:", 0), 0u) << peer.listening();
  // Port 0 lets the system pick a free port, so the real one has to be read from the text after
  // the last colon.
  const int port = std::stoi(peer.listening().substr(peer.listening().rfind(':') + 1));
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  // Both commands go in one write; the transcript check below expects them in a single rx record.
  Send(fd, "ATS26=10\rATDT0123456789\r");
  EXPECT_NE(ReadUntil(fd, "LSDB login: ").find("CONNECT 2400"), std::string::npos);
  Send(fd, "DEMO01\r");
  ReadUntil(fd, "Password: ");
  Send(fd, "secret\r");
  ReadUntil(fd, "Return to continue.");
  Send(fd, "\r");
  ReadUntil(fd, "Type selection and press Return: ");
  Send(fd, "N\r");
  ReadUntil(fd, "Enter LOCALITY []: ");
  // No directory is named on the command line, so LOWBRIDGE and BROWN must be in the data the peer
  // uses by default.
  Send(fd, "LOWBRIDGE\r");
  ReadUntil(fd, "[r]: ");
  Send(fd, "r\r");
  ReadUntil(fd, "MIDDLENAME) []: ");
  Send(fd, "BROWN\r");
  ReadUntil(fd, "Enter STREET/BUILDING NAME []: ");
  Send(fd, ".\r");
  ReadUntil(fd, "Enter BUILDING NUMBER []: ");
  Send(fd, ".\r");
  ReadUntil(fd, "Enter POSTAL CODE []: ");
  Send(fd, ".\r");
  std::string page = ReadUntil(fd, "Enter SECONDARY SEARCH COMMAND []: ");
  EXPECT_NE(page.find("1 OF 1 ENTRIES FOR BROWN IN LOWBRIDGE"), std::string::npos);
  Send(fd, "qa\r");
  EXPECT_NE(ReadUntil(fd, "COMMAND []: ").find("01555 200200"), std::string::npos);
  Send(fd, "M\r");
  ReadUntil(fd, "Return: ");
  Send(fd, "E\r");
  EXPECT_NE(ReadUntil(fd, "NO CARRIER").find("Session ended"), std::string::npos);
  // The carrier is gone and the modem takes commands again; the pluses are just text before AT.
  Send(fd, "+++ATH0\r");
  EXPECT_NE(ReadUntil(fd, "OK").find("ATH0"), std::string::npos);
  ::close(fd);

  // The peer exits after the connection; wait for the transcript to settle.
  for (int i = 0; i < 40 && ReadFile(transcript).find("dte-close") == std::string::npos; ++i)
    ::usleep(25000);
  const std::string log = ReadFile(transcript);
  // In the raw string \r is a backslash and an r, as JsonEscape writes a CR.
  EXPECT_NE(log.find(R"("kind":"rx","data":"ATS26=10\rATDT0123456789\r")"), std::string::npos);
  EXPECT_NE(log.find(R"("kind":"event","data":"service answer BROWN")"), std::string::npos);
  EXPECT_NE(log.find(R"("kind":"event","data":"result CONNECT 2400")"), std::string::npos);
  EXPECT_NE(log.find(R"("kind":"event","data":"carrier-lost")"), std::string::npos);
  std::filesystem::remove(transcript);
}

TEST(PeerProcess, ServesThroughAPseudoTerminalAndSeesTheLineClose) {
  const std::string transcript = TempPath("peer-pty-");
  PeerProcess peer(
      {"--pty", "--once", "--fail", "busy", "--dial-delay", "5", "--transcript", transcript});
  ASSERT_EQ(peer.listening().rfind("LISTENING pty:/dev/", 0), 0u) << peer.listening();
  const std::string slave = peer.listening().substr(std::string("LISTENING pty:").size());
  // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
  const int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  // Raw mode stops the terminal layer from echoing or translating CR and LF, which would alter the
  // replies compared below.
  termios tio{};
  ::tcgetattr(fd, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(fd, TCSANOW, &tio);
  Send(fd, "ATDT0123456789\r");
  EXPECT_NE(ReadUntil(fd, "BUSY\r\n").find("\r\nBUSY\r\n"), std::string::npos);
  // The busy failure does not touch a voice dial, which still answers OK.
  Send(fd, "ATDT0123456789;\r");
  EXPECT_NE(ReadUntil(fd, "OK\r\n").find("OK"), std::string::npos);
  ::close(fd);
  for (int i = 0; i < 40 && ReadFile(transcript).find("dte-close") == std::string::npos; ++i)
    ::usleep(25000);
  EXPECT_NE(ReadFile(transcript).find("voice-dial 0123456789"), std::string::npos);
  std::filesystem::remove(transcript);
}

TEST(PeerProcess, RefusesABadCommandLine) {
  // --fail does not accept this value: no listening line is printed, so the read yields nothing.
  PeerProcess peer({"--fail", "sometimes"});
  EXPECT_EQ(peer.listening(), "");
}

}  // namespace
