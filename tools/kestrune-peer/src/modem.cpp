/*
 * Plays a Hayes modem between a terminal and the directory service, driven wholly by the caller's
 * clock. Bytes enter through receive, which treats them as commands, as an abort of dialling or as
 * input to the service, depending on the mode. Replies and log events pile up until takeOutput and
 * takeEvents collect them. Dial results, the guarded escape and timed drops happen in tick, so the
 * caller must call it by the time nextDeadline gives. The call exists exactly as long as service_
 * holds a value, even while the modem is back in command mode.
 */
#include "modem.h"

#include <cctype>
#include <cstdio>
#include <utility>
#include "platform/dos/ascii.h"

namespace peer {
namespace {

constexpr std::size_t kMaxCommand = 80;
constexpr Modem::Ms kPlusGapMs = 1000;  // S12 = 50 fiftieths

// Keeps digits, * and #, and drops dial modifiers and punctuation: "T01234-600000;" gives
// "01234600000" with voice set, because a semicolon was found.
std::string DialDigits(std::string_view s, bool& voice) {
  voice = false;
  std::string digits;
  for (char c : s) {
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '*' || c == '#')
      digits += c;
    else if (c == ';')
      voice = true;
  }
  return digits;
}

}  // namespace

std::optional<DialOutcome> ParseDialOutcome(std::string_view name) {
  if (name == "connect") return DialOutcome::Connect;
  if (name == "busy") return DialOutcome::Busy;
  if (name == "no-answer") return DialOutcome::NoAnswer;
  if (name == "no-carrier") return DialOutcome::NoCarrier;
  if (name == "error") return DialOutcome::Error;
  if (name == "blacklisted") return DialOutcome::Blacklisted;
  if (name == "no-dialtone") return DialOutcome::NoDialtone;
  return std::nullopt;
}

Modem::Modem(const Directory& directory, ModemOptions options)
    : dir_(directory), opt_(std::move(options)) {
  reset();
}

// Leaves out_, events_ and lastCommand_ alone, so replies and events not yet collected survive a
// reset.
void Modem::reset() {
  mode_ = Mode::Command;
  scan_ = Scan::SeekA;
  command_.clear();
  echo_ = verbose_ = true;
  quiet_ = false;
  extended_ = 4;
  for (auto& r : sRegisters_) r = 0;
  sRegisters_[2] = 43;
  sRegisters_[3] = 13;
  sRegisters_[4] = 10;
  sRegisters_[5] = 8;
  sRegisters_[12] = 50;
  offHook_ = false;
  service_.reset();
  dialDoneAt_.reset();
  dropAt_.reset();
  plusCount_ = 0;
  escapeAt_.reset();
}

void Modem::open(Ms now) {
  reset();
  // Silence is measured from here until the first byte arrives.
  lastDteByte_ = now;
  event("dte-open");
}

void Modem::close(Ms) {
  // Must be logged before reset, which destroys the service.
  if (service_) event("dropped-by-dte");
  event("dte-close");
  reset();
}

std::string Modem::takeOutput() { return std::exchange(out_, {}); }
std::vector<std::string> Modem::takeEvents() { return std::exchange(events_, {}); }

std::optional<Modem::Ms> Modem::nextDeadline() const {
  std::optional<Ms> next;
  std::optional<Ms> idleAt;
  // The idle limit counts only while online with no drop pending; a call held in command mode does
  // not time out.
  if (mode_ == Mode::Online && opt_.idleTimeoutMs > 0 && !dropAt_)
    idleAt = lastDteByte_ + opt_.idleTimeoutMs;
  for (const auto& t : {dialDoneAt_, dropAt_, escapeAt_, idleAt}) {
    if (t && (!next || *t < *next)) next = t;
  }
  return next;
}

void Modem::result(std::string_view text, int code) {
  // The event is logged even under Q1, when the terminal gets nothing. Verbose OK is sent as
  // "\r\nOK\r\n", numeric as "0\r".
  event("result " + std::string(text));
  if (quiet_) return;
  if (verbose_) {
    out_ += "\r\n";
    out_ += text;
    out_ += "\r\n";
  } else {
    out_ += std::to_string(code);
    out_ += '\r';
  }
}

void Modem::receive(std::string_view bytes, Ms now) {
  if (opt_.silent) {
    lastDteByte_ = now;
    return;
  }
  // The mode is looked up again for each byte, so one piece may finish a command or an escape and
  // go on in the new mode.
  for (char c : bytes) {
    switch (mode_) {
      case Mode::Command:
        commandByte(c, now);
        break;
      case Mode::Dialling:
        // Any character from the DTE while dialling abandons the call.
        dialDoneAt_.reset();
        mode_ = Mode::Command;
        offHook_ = false;
        event("dial-aborted");
        result("NO CARRIER", 3);
        break;
      case Mode::Online:
        onlineByte(c, now);
        break;
    }
    // Set after the byte is handled, because onlineByte needs the time of the byte before it to
    // measure the silence.
    lastDteByte_ = now;
  }
  // Collects the service's answer to these bytes without waiting for a tick.
  pumpService(now);
}

void Modem::commandByte(char c, Ms now) {
  // Echoed before it is interpreted, so the line that turns echo off is still echoed itself.
  if (echo_) out_ += c;
  const char u = plat::dos::asciiUpper(c);
  switch (scan_) {
    case Scan::SeekA:
      if (u == 'A') scan_ = Scan::SeekT;
      return;
    case Scan::SeekT:
      if (u == 'T') {
        scan_ = Scan::Collect;
        command_.clear();
      } else if (c == '/') {
        // "A/" repeats the last command at once, with no carriage return.
        scan_ = Scan::SeekA;
        // Another A keeps the scan here, so "AAT" still opens a command.
        execute(lastCommand_, now);
      } else if (u != 'A') {
        scan_ = Scan::SeekA;
      }
      return;
    case Scan::Collect:
      if (c == static_cast<char>(sRegisters_[3])) {
        scan_ = Scan::SeekA;
        lastCommand_ = command_;
        execute(command_, now);
      } else if (c == static_cast<char>(sRegisters_[5])) {
        if (!command_.empty()) command_.pop_back();
      } else if (c == static_cast<char>(sRegisters_[4])) {
        // line feeds are ignored
      } else if (command_.size() <= kMaxCommand) {
        // Storage stops at 81 characters, one above the limit, which is how execute can tell a
        // line that is too long from one that just fits.
        command_ += c;
      }
      return;
  }
}

void Modem::execute(const std::string& command, Ms now) {
  event("command AT" + command);
  if (command.size() > kMaxCommand) {
    result("ERROR", 4);
    return;
  }
  std::size_t i = 0;
  // A missing number counts as 0, so "E" means "E0". Digits past the fifth are consumed but
  // ignored, which keeps v from overflowing: 123456789 gives 12345.
  auto number = [&]() {
    int v = 0;
    bool any = false;
    while (i < command.size() && std::isdigit(static_cast<unsigned char>(command[i]))) {
      if (v < 10000) v = v * 10 + (command[i] - '0');
      ++i;
      any = true;
    }
    return any ? v : 0;
  };
  std::string info;
  // Commands take effect from left to right, so those before a faulty one stay in force although
  // the line answers ERROR.
  while (i < command.size()) {
    const char c = plat::dos::asciiUpper(command[i++]);
    switch (c) {
      case ' ':
        break;
      case 'E':
        echo_ = number() != 0;
        break;
      case 'V':
        verbose_ = number() != 0;
        break;
      case 'Q':
        quiet_ = number() != 0;
        break;
      case 'X':
        extended_ = number();
        break;
      case 'L':
      case 'M':
        number();
        break;
      case 'I': {
        const int n = number();
        if (n > 3) {
          result("ERROR", 4);
          return;
        }
        info += n == 0 ? "2400" : n == 1 ? "255" : n == 2 ? "OK" : "KESTRUNE PEER MODEM";
        break;
      }
      case '&': {
        if (i >= command.size()) {
          result("ERROR", 4);
          return;
        }
        const char what = plat::dos::asciiUpper(command[i++]);
        if (what != 'F' && what != 'C' && what != 'D') {
          result("ERROR", 4);
          return;
        }
        number();
        break;
      }
      case 'S': {
        const int reg = number();
        if (reg < 0 || reg >= 32 || i >= command.size()) {
          result("ERROR", 4);
          return;
        }
        if (command[i] == '=') {
          ++i;
          // Stored as a byte: S3=269 stores 13.
          sRegisters_[reg] = number() & 0xFF;
        } else if (command[i] == '?') {
          ++i;
          char buf[8];
          std::snprintf(buf, sizeof buf, "%03d", sRegisters_[reg]);
          info += buf;
        } else {
          result("ERROR", 4);
          return;
        }
        break;
      }
      case 'H':
        number();
        // dropCall also clears offHook_, so the voice-handover event below is logged only when the
        // line was taken by a voice dial.
        if (service_) dropCall("hangup-by-escape");
        if (offHook_) event("voice-handover");
        offHook_ = false;
        break;
      case 'Z': {
        number();
        if (service_) dropCall("hangup-by-escape");
        if (offHook_) event("voice-handover");
        reset();
        break;
      }
      case 'O':
        number();
        if (service_) {
          // Back in online mode, the pumpService at the end of receive delivers the text held
          // since the escape.
          mode_ = Mode::Online;
          plusCount_ = 0;
          result(extended_ == 0 ? "CONNECT" : "CONNECT 2400", 1);
          event("resumed");
          return;
        }
        result("NO CARRIER", 3);
        return;
      case 'D':
        // The rest of the line belongs to the dial string, so no further command is read from it.
        dial(std::string_view(command).substr(i), now);
        return;
      default:
        result("ERROR", 4);
        return;
    }
  }
  if (!info.empty() && !quiet_) out_ += "\r\n" + info;
  result("OK", 0);
}

void Modem::dial(std::string_view dialString, Ms now) {
  bool voice = false;
  const std::string digits = DialDigits(dialString, voice);
  // A call held in command mode must be hung up before another can be dialled.
  if (service_) {
    result("ERROR", 4);
    return;
  }
  if (voice) {
    offHook_ = true;
    event("voice-dial " + digits);
    result("OK", 0);
    return;
  }
  event("dial " + digits);
  pendingOutcome_ = digits == opt_.serviceNumber ? opt_.serviceOutcome : DialOutcome::NoCarrier;
  // Answered at once, without entering the dialling state or waiting for dialDelayMs.
  if (pendingOutcome_ == DialOutcome::NoDialtone) {
    result("NO DIALTONE", 6);
    return;
  }
  mode_ = Mode::Dialling;
  offHook_ = true;
  // The result comes from the first tick at or after this time, even with a delay of 0.
  dialDoneAt_ = now + opt_.dialDelayMs;
}

void Modem::tick(Ms now) {
  if (dialDoneAt_ && now >= *dialDoneAt_) {
    dialDoneAt_.reset();
    offHook_ = pendingOutcome_ == DialOutcome::Connect;
    mode_ = offHook_ ? Mode::Online : Mode::Command;
    switch (pendingOutcome_) {
      case DialOutcome::Connect:
        // Queued before the service starts, so CONNECT precedes the service's first text.
        result(extended_ == 0 ? "CONNECT" : "CONNECT 2400", 1);
        service_.emplace(dir_, opt_.service);
        service_->start();
        // The idle time runs from the connection, not from the last byte of the dial command.
        lastDteByte_ = now;
        break;
      case DialOutcome::Busy:
        result("BUSY", 7);
        break;
      case DialOutcome::NoAnswer:
        result("NO ANSWER", 8);
        break;
      case DialOutcome::NoCarrier:
        result("NO CARRIER", 3);
        break;
      case DialOutcome::Error:
        result("ERROR", 4);
        break;
      case DialOutcome::Blacklisted:
        result("BLACKLISTED", 4);
        break;
      case DialOutcome::NoDialtone:
        result("NO DIALTONE", 6);
        break;
    }
  }
  if (escapeAt_ && now >= *escapeAt_) {
    escapeAt_.reset();
    plusCount_ = 0;
    if (now - lastDteByte_ >= opt_.guardMs) {
      mode_ = Mode::Command;
      scan_ = Scan::SeekA;
      event("escape guard-before-ms " + std::to_string(silenceBefore_) + " guard-after-ms " +
            std::to_string(now - lastDteByte_));
      result("OK", 0);
    }
  }
  if (mode_ == Mode::Online && service_ && opt_.idleTimeoutMs > 0 && !dropAt_ &&
      now - lastDteByte_ >= opt_.idleTimeoutMs) {
    service_->idleTimeout();
  }
  // Comes before the drop check, so the service's last text goes out ahead of NO CARRIER.
  pumpService(now);
  if (dropAt_ && now >= *dropAt_) {
    dropAt_.reset();
    carrierLost("carrier-lost");
  }
}

// Escape characters are held back until the sequence succeeds or fails. With a guard of 100 ms and
// the last byte at 0, pluses at 150, 300 and 450 are accepted and tick enters command mode from
// 550 on; a byte at 500 instead sends "+++" and itself to the service.
void Modem::onlineByte(char c, Ms now) {
  const bool guarded = opt_.guardMs > 0;
  if (c == static_cast<char>(sRegisters_[2])) {
    const bool starts = plusCount_ == 0 && (!guarded || now - lastDteByte_ >= opt_.guardMs);
    const bool continues =
        plusCount_ > 0 && plusCount_ < 3 && (!guarded || now - lastPlus_ < kPlusGapMs);
    if (starts || continues) {
      if (starts) silenceBefore_ = now - lastDteByte_;
      ++plusCount_;
      lastPlus_ = now;
      if (plusCount_ == 3) {
        if (!guarded) {
          plusCount_ = 0;
          mode_ = Mode::Command;
          scan_ = Scan::SeekA;
          event("escape guard-off");
          result("OK", 0);
        } else {
          escapeAt_ = now + opt_.guardMs;
        }
      }
      return;
    }
  }
  // Also reached by a fourth plus or one that came too late: the held ones are released first,
  // which keeps the order as typed.
  if (plusCount_ > 0) {
    toService(std::string(static_cast<std::size_t>(plusCount_), static_cast<char>(sRegisters_[2])));
    plusCount_ = 0;
    escapeAt_.reset();
  }
  toService(std::string_view(&c, 1));
}

void Modem::toService(std::string_view bytes) {
  if (!service_) return;
  for (char c : bytes) service_->input(c);
}

void Modem::pumpService(Ms now) {
  if (!service_) return;
  for (auto& e : service_->takeEvents()) event("service " + e);
  if (mode_ != Mode::Online) return;  // held calls keep their output until ATO
  out_ += service_->takeOutput();
  // Testing dropAt_ keeps the first deadline; otherwise each later pump would push it back.
  if (auto delay = service_->carrierDrop(); delay && !dropAt_) {
    dropAt_ = now + *delay;
    if (*delay == 0) {
      dropAt_.reset();
      carrierLost("carrier-lost");
    }
  }
}

// Tells the terminal nothing, as the H command ends with its own OK; carrierLost adds NO CARRIER.
// Output still inside the service is lost with it.
void Modem::dropCall(std::string_view cause) {
  event(std::string(cause));
  service_.reset();
  dropAt_.reset();
  mode_ = Mode::Command;
  offHook_ = false;
}

void Modem::carrierLost(std::string_view cause) {
  if (!service_) return;
  dropCall(cause);
  result("NO CARRIER", 3);
}

}  // namespace peer
