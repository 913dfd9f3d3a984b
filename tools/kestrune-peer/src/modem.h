#pragma once
// A Hayes-compatible modem in front of the directory service. Time is passed in
// (milliseconds on any monotonic scale) so tests can drive it without waiting.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "directory_data.h"
#include "service.h"

namespace peer {

enum class DialOutcome { Connect, Busy, NoAnswer, NoCarrier, Error, Blacklisted, NoDialtone };

struct ModemOptions {
  std::string serviceNumber = "0123456789";
  // What dialling the service number gives; other numbers give NO CARRIER.
  DialOutcome serviceOutcome = DialOutcome::Connect;
  int dialDelayMs = 200;
  int guardMs = 1000;     // escape guard time; 0 recognises "+++" at once
  int idleTimeoutMs = 0;  // online silence after which the service ends the session; 0 = never
  bool silent = false;    // takes every byte and answers none: no echo, no result
  ServiceOptions service;
};

class Modem {
 public:
  using Ms = std::int64_t;
  Modem(const Directory& directory, ModemOptions options);

  void open(Ms now);   // the DTE opened the line: power-on state
  void close(Ms now);  // the DTE went away: any call is dropped
  void receive(std::string_view bytes, Ms now);
  void tick(Ms now);  // timed events (dial result, escape, drop)
  std::string takeOutput();
  std::vector<std::string> takeEvents();
  // When tick() next has something to do.
  std::optional<Ms> nextDeadline() const;

  bool online() const { return mode_ == Mode::Online; }
  bool callActive() const { return service_.has_value(); }

 private:
  enum class Mode { Command, Dialling, Online };
  enum class Scan { SeekA, SeekT, Collect };

  void reset();
  void result(std::string_view text, int code);
  void commandByte(char c, Ms now);
  void execute(const std::string& command, Ms now);
  void dial(std::string_view dialString, Ms now);
  void onlineByte(char c, Ms now);
  void toService(std::string_view bytes);
  void pumpService(Ms now);
  void dropCall(std::string_view cause);
  void carrierLost(std::string_view cause);
  void event(std::string text) { events_.push_back(std::move(text)); }

  const Directory& dir_;
  ModemOptions opt_;
  Mode mode_ = Mode::Command;
  Scan scan_ = Scan::SeekA;
  std::string command_;
  std::string lastCommand_;
  bool echo_ = true, verbose_ = true, quiet_ = false;
  int extended_ = 4;
  int sRegisters_[32] = {};
  bool offHook_ = false;

  std::optional<Service> service_;
  DialOutcome pendingOutcome_ = DialOutcome::NoCarrier;
  std::optional<Ms> dialDoneAt_;
  std::optional<Ms> dropAt_;

  // escape detection
  Ms lastDteByte_ = 0;
  Ms lastPlus_ = 0;
  int plusCount_ = 0;
  std::optional<Ms> escapeAt_;
  Ms silenceBefore_ = 0;

  std::string out_;
  std::vector<std::string> events_;
};

std::optional<DialOutcome> ParseDialOutcome(std::string_view name);

}  // namespace peer
