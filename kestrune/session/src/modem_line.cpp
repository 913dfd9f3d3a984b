#include "kestrune/session/modem_line.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "kestrune/session/engine_host.h"
#include "kestrune/session/settings.h"
#include "platform/dos/clock.h"

namespace kestrune::session {

void WaitTicks() {
  const std::uint32_t start = plat::dos::tickCount();
  // While the clock stands the wait sleeps instead of spinning; a clock that
  // moves on its own (a test's) is not slept on.
  std::uint32_t last = start;
  while (true) {
    const std::uint32_t now = plat::dos::tickCount();
    if (static_cast<std::uint32_t>(now - start) >= kWaitTickMilliseconds) break;
    if (now == last) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    last = now;
  }
}

std::optional<VoiceNumber> ExtractVoiceNumber(std::string_view text, std::string_view localCode) {
  constexpr std::size_t kMaxDigits = 63;
  std::string reversed;
  std::size_t lineEnd = std::string_view::npos;  // one past the last byte of the line
  std::size_t lineStart = 0;
  bool found = false;
  for (std::size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (!found) {
        found = true;
        lineEnd = text.find_first_of("\r\n", i);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
      }
      if (reversed.size() < kMaxDigits) reversed.push_back(c);
    } else if (c == '\n' && found) {
      lineStart = i + 1;
      break;
    }
  }
  if (!found) return std::nullopt;
  VoiceNumber number;
  number.digits.assign(reversed.rbegin(), reversed.rend());
  number.line = std::string(text.substr(lineStart, lineEnd - lineStart));
  while (!number.line.empty() && (number.line.back() == '\r' || number.line.back() == '\n')) {
    number.line.pop_back();
  }
  if (!localCode.empty() && number.digits.starts_with(localCode)) {
    number.localCall = true;
    number.digits.erase(0, localCode.size());
  }
  return number;
}

bool ModemLine::OpenPort() {
  const std::string_view device = settings_.port == 1 ? "com2" : "com1";
  // A failed open leaves an open port as it is.
  if (!port_.open(device, kInputQueueBytes, kOutputQueueBytes)) {
    host_.messageBox("Error Opening Comms Device", "");
    return false;
  }
  const auto line = ParseDeviceString(settings_.deviceString);
  if (!line) {
    port_.close();
    host_.messageBox("Error Building DCB!", "");
    return false;
  }
  if (!port_.setState(*line)) {
    port_.close();
    host_.messageBox("Error Setting Comms State", "");
    return false;
  }
  port_.flushTransmit();
  port_.flushReceive();
  SendText(settings_.initCommand + "\r");
  return true;
}

void ModemLine::ClosePort() { port_.close(); }

void ModemLine::SendText(std::string_view text) { port_.write(text); }

void ModemLine::HangUp() {
  // The last answer ("E") must reach the service: the transmit queue is drained,
  // not flushed (a flush can drop bytes the line has not taken yet, and on a
  // pseudo-terminal nothing tells whether it has).
  port_.drainTransmit();
  port_.flushReceive();
  WaitTicks();
  SendText(settings_.escapeSequence);
  WaitTicks();
  WaitTicks();
  SendText(settings_.hangUpCommand + "\r");
}

void ModemLine::DialNumberForVoice(const std::optional<std::string>& recordText) {
  if (!recordText) {
    host_.beep();
    return;
  }
  const auto number = ExtractVoiceNumber(*recordText, settings_.localCode);
  if (!number) {
    host_.beep();
    return;
  }
  host_.setTitle("Dialling " + number->line + (number->localCall ? ", Local Call" : ""));
  host_.setBusyCursor(true);
  if (OpenPort()) {
    WaitTicks();
    SendText(settings_.dialCommand + number->digits + ";\r");
    const bool tone = settings_.dialCommand.size() > 3 && settings_.dialCommand[3] == 'T';
    for (int i = 0, n = tone ? 5 : 10; i < n; ++i) WaitTicks();
    SendText("ATZ\r");
    WaitTicks();
    ClosePort();
  }
  host_.restoreModeTitle();
  host_.setBusyCursor(false);
}

}  // namespace kestrune::session
