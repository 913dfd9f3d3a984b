#pragma once
// The modem on the serial line: opening the port with the user's line settings,
// sending text, hanging up with the escape sequence, the 1.2 s waits between
// modem commands, and dialling a database record's number for the handset.
#include <optional>
#include <string>
#include <string_view>

#include "kestrune/session/port.h"

namespace kestrune::session {

class EngineHost;
struct Settings;

inline constexpr int kInputQueueBytes = 1024;
inline constexpr int kOutputQueueBytes = 128;
inline constexpr int kReadChunkBytes = 80;
inline constexpr unsigned kWaitTickMilliseconds = 1200;

// Busy-waits 1200 ms on the program clock. The difference of two readings is
// used, so the counter's wrap does not matter.
void WaitTicks();

struct VoiceNumber {
  std::string digits;  // the number to dial (the local code removed for a local call)
  std::string line;    // the record line that holds it, for the title
  bool localCall = false;
};
// The telephone number at the end of a record's text: digits collected backwards
// (at most 63, the rightmost) up to the line feed before them. nullopt when the
// text holds no digit.
std::optional<VoiceNumber> ExtractVoiceNumber(std::string_view recordText,
                                              std::string_view localCode);

class ModemLine {
 public:
  ModemLine(Port& port, const Settings& settings, EngineHost& host)
      : port_(port), settings_(settings), host_(host) {}

  // Opens "com1"/"com2", sets the line from the device string, flushes both
  // queues and sends the initialise command. Reports failures in a box.
  bool OpenPort();
  void ClosePort();
  bool isOpen() const { return port_.isOpen(); }
  void SendText(std::string_view text);
  // Waits for the transmit queue to empty, flushes the receive queue, then the
  // escape sequence and the hang-up command with the guard waits around them.
  void HangUp();
  // Dials the record's number with ";" so the handset takes the call over.
  // recordText is nullopt for an empty database (a beep, nothing more).
  void DialNumberForVoice(const std::optional<std::string>& recordText);

  Port& port() { return port_; }

 private:
  Port& port_;
  const Settings& settings_;
  EngineHost& host_;
};

}  // namespace kestrune::session
