// kestrune-peer: a Hayes modem and the directory service behind it, reached over
// TCP on 127.0.0.1 or through a pseudo-terminal. Prints one line
// "LISTENING tcp:127.0.0.1:PORT" or "LISTENING pty:/dev/pts/N" when ready.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "directory_data.h"
#include "modem.h"
#include "options.h"
#include "transcript.h"

#ifndef KESTRUNE_PEER_DEFAULT_DATA
#define KESTRUNE_PEER_DEFAULT_DATA "data/sample.csv"
#endif

namespace {

// The handler does no more than set this flag; the serving loops poll with short timeouts and test
// it on each round.
volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

using Clock = std::chrono::steady_clock;
// Times are milliseconds since this steady-clock point, so a change of the system clock can't move
// the modem's deadlines.
const Clock::time_point g_start = Clock::now();
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_start).count();
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Goes on after a partial write until everything is out. A full buffer (EAGAIN) is retried after a
// millisecond; other errors except EINTR give false, such as EPIPE from a closed peer, which
// arrives as an error because main ignores SIGPIPE.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        SleepMs(1);
        continue;
      }
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Sends modem output shaped as asked: pauses per line, random pieces, a
// character rate, and bytes the dialler ignores mixed in.
class Sender {
 public:
  // Keeps references, so the options and the transcript must outlive it. The seeded generator
  // makes the same texts come out in the same pieces on a repeated run.
  Sender(const peer::PeerOptions& o, peer::Transcript& t) : o_(o), t_(t), rng_(o.seed) {}

  bool send(int fd, const std::string& text) {
    if (text.empty()) return true;
    std::string shaped;
    for (char c : text) {
      shaped += c;
      // About one character in ten is followed by an extra byte. The text's own characters keep
      // their order, and the extras are in place before the text is cut into pieces.
      if (o_.noise && std::uniform_int_distribution<int>(0, 9)(rng_) == 0) {
        static constexpr char kIgnored[] = {'\0', '\x07', '\x80', '\xff', '\x1a', '\x9b'};
        shaped += kIgnored[std::uniform_int_distribution<int>(0, 5)(rng_)];
      }
    }
    std::size_t pos = 0;
    while (pos < shaped.size()) {
      std::size_t n = shaped.size() - pos;
      if (o_.slowMs > 0) {
        // With slowMs set a piece ends at the line feed: "AB\r\nCD" goes out as "AB\r\n", a pause,
        // then "CD".
        const auto lf = shaped.find('\n', pos);
        if (lf != std::string::npos) n = lf + 1 - pos;
      }
      if (o_.fragmentMax > 0) {
        n = std::min<std::size_t>(n, static_cast<std::size_t>(std::uniform_int_distribution<int>(
                                         o_.fragmentMin, o_.fragmentMax)(rng_)));
      }
      // A character rate overrides both cuts above, and its wait below replaces their pauses; 240
      // per second gives 4166 microseconds after each byte.
      if (o_.rateCps > 0) n = 1;
      const std::string piece = shaped.substr(pos, n);
      t_.write(NowMs(), "tx", piece);
      if (!WriteAll(fd, piece.data(), piece.size())) return false;
      pos += n;
      if (o_.rateCps > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(1000000 / o_.rateCps));
      } else if (o_.slowMs > 0 && piece.back() == '\n') {
        SleepMs(o_.slowMs);
      } else if (o_.fragmentMax > 0) {
        SleepMs(1);
      }
    }
    return true;
  }

 private:
  const peer::PeerOptions& o_;
  peer::Transcript& t_;
  std::mt19937 rng_;
};

void Flush(peer::Modem& modem, Sender& sender, peer::Transcript& t, int fd) {
  // Taken before the text is sent, so the transcript shows an event ahead of the "tx" pieces that
  // follow from it.
  for (const auto& e : modem.takeEvents()) t.write(NowMs(), "event", e);
  sender.send(fd, modem.takeOutput());
  for (const auto& e : modem.takeEvents()) t.write(NowMs(), "event", e);
}

// Picks the shorter of the idle time and the time to the modem's next deadline: 50 ms left against
// 200 idle gives 50. A deadline already passed gives 0, so tick runs at once; a negative idleMs
// sets no limit of its own.
int PollTimeout(const peer::Modem& modem, int idleMs) {
  const auto deadline = modem.nextDeadline();
  if (!deadline) return idleMs;
  const auto wait = *deadline - NowMs();
  if (wait <= 0) return 0;
  return idleMs < 0 ? static_cast<int>(wait) : std::min<int>(idleMs, static_cast<int>(wait));
}

// Serves one open line until the other side goes away. For a pty, "goes away"
// is the last slave descriptor closing (POLLHUP on the master).
void ServeLine(int fd, peer::Modem& modem, Sender& sender, peer::Transcript& t) {
  // The same modem serves one line after another; open clears what the previous line left behind.
  modem.open(NowMs());
  Flush(modem, sender, t, fd);
  char buffer[512];
  while (!g_stop) {
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, PollTimeout(modem, 200));
    if (r < 0 && errno != EINTR) break;
    // Input is tested before hang-up, because both can be reported together and the last bytes
    // sent should still reach the modem.
    if (r > 0 && (p.revents & POLLIN)) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) {
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        break;
      }
      t.write(NowMs(), "rx", std::string_view(buffer, static_cast<std::size_t>(n)));
      modem.receive(std::string_view(buffer, static_cast<std::size_t>(n)), NowMs());
    } else if (r > 0 && (p.revents & (POLLHUP | POLLERR))) {
      break;
    }
    // Runs after a timeout as well as after input, since dial results, escapes and idle drops fall
    // due without any byte arriving.
    modem.tick(NowMs());
    Flush(modem, sender, t, fd);
  }
  modem.close(NowMs());
  modem.takeOutput();  // nobody is left to read it
  for (const auto& e : modem.takeEvents()) t.write(NowMs(), "event", e);
}

int RunTcp(const peer::PeerOptions& o, peer::Modem& modem, Sender& sender, peer::Transcript& t) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) {
    std::perror("kestrune-peer: socket");
    return 1;
  }
  // Lets a restarted peer bind a fixed port while old connections on it are still in TIME_WAIT.
  int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(o.tcpPort));
  if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener, 1) != 0) {
    std::perror("kestrune-peer: bind");
    return 1;
  }
  // Port 0 asks the kernel for a free port, so the number to announce is read back from the
  // socket.
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  std::printf("LISTENING tcp:127.0.0.1:%d\n", ntohs(addr.sin_port));
  // Output to a pipe is block-buffered; without the flush a program waiting for this line would
  // not see it.
  std::fflush(stdout);
  while (!g_stop) {
    pollfd p{listener, POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    const int fd = ::accept(listener, nullptr, nullptr);
    if (fd < 0) continue;
    t.write(NowMs(), "event", "tcp-accept");
    // Callers are served one at a time; another connection waits in the listen queue until this
    // line ends.
    ServeLine(fd, modem, sender, t);
    ::close(fd);
    if (o.once) break;
  }
  ::close(listener);
  return 0;
}

int RunPty(const peer::PeerOptions& o, peer::Modem& modem, Sender& sender, peer::Transcript& t) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::perror("kestrune-peer: pty");
    return 1;
  }
  termios tio{};
  // Raw mode stops the terminal layer from echoing, translating line ends or turning control
  // characters into signals, which would alter the modem's bytes.
  if (::tcgetattr(master, &tio) == 0) {
    ::cfmakeraw(&tio);
    ::tcsetattr(master, TCSANOW, &tio);
  }
  const char* slave = ::ptsname(master);
  std::printf("LISTENING pty:%s\n", slave ? slave : "?");
  std::fflush(stdout);
  bool served = false;
  while (!g_stop) {
    pollfd p{master, POLLIN, 0};
    const int r = ::poll(&p, 1, 100);
    if (r <= 0) continue;
    if (p.revents & POLLHUP) {
      // No slave open yet, or the last one closed: wait for the next.
      if (served && o.once) break;
      // poll returns at once while the hang-up state lasts, so without this sleep the loop would
      // spin.
      SleepMs(20);
      continue;
    }
    // The waiting bytes are not read here; ServeLine finds them at its first poll.
    served = true;
    ServeLine(master, modem, sender, t);
    if (o.once) break;
  }
  ::close(master);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Looked for before parsing, so help is printed even when other arguments are wrong.
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::fputs(peer::UsageText().c_str(), stdout);
      return 0;
    }
  }
  std::string error;
  auto options = peer::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "kestrune-peer: %s\n%s", error.c_str(), peer::UsageText().c_str());
    return 2;
  }
  if (options->dataPath.empty()) options->dataPath = KESTRUNE_PEER_DEFAULT_DATA;
  auto directory = peer::LoadDirectory(options->dataPath, error);
  if (!directory) {
    std::fprintf(stderr, "kestrune-peer: %s: %s\n", options->dataPath.c_str(), error.c_str());
    return 2;
  }
  peer::Transcript transcript;
  // Filled only when a path was given; otherwise t below refers to the default-constructed
  // transcript.
  std::optional<peer::Transcript> fileTranscript;
  if (!options->transcriptPath.empty()) {
    fileTranscript.emplace(options->transcriptPath);
    if (!fileTranscript->ok()) {
      std::fprintf(stderr, "kestrune-peer: cannot write %s\n", options->transcriptPath.c_str());
      return 2;
    }
  }
  peer::Transcript& t = fileTranscript ? *fileTranscript : transcript;
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGTERM, OnSignal);
  ::signal(SIGINT, OnSignal);
  peer::Modem modem(*directory, options->modem);
  Sender sender(*options, t);
  return options->pty ? RunPty(*options, modem, sender, t) : RunTcp(*options, modem, sender, t);
}
