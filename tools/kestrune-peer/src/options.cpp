/*
 * Turns the command-line words into a PeerOptions, starting from the struct's defaults and
 * changing only what an option names. ParseOptions walks the words once; small lambdas fetch and
 * check an option's value, and ToInt does the range checks for numbers. The first bad word stops
 * the parse with a message in the caller's error string and no options.
 */
#include "options.h"

#include <cstdlib>
#include <utility>

namespace peer {
namespace {

// The whole string must be a base-10 number within low to high, both included. strtol clamps an
// overflowing number to the ends of long, which then fails the range check, and "12x" fails
// because end stops at the x. On failure out keeps its old value.
bool ToInt(const std::string& s, int& out, int low, int high) {
  if (s.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

// The text is written by hand, so an option added to ParseOptions has to be added here as well.
std::string UsageText() {
  return "usage: kestrune-peer [--tcp PORT | --pty] [--data FILE] [--user ID] [--password PW]\n"
         "                     [--number DIGITS] [--fail busy|no-answer|no-carrier|error|\n"
         "                      blacklisted|no-dialtone|login|drop-during-details|\n"
         "                      long-lines|claim-500|silent]...\n"
         "                     [--dial-delay MS] [--guard-ms MS] [--idle-timeout S]\n"
         "                     [--slow MS] [--noise]\n"
         "                     [--fragment MIN,MAX] [--rate CPS] [--no-echo] [--seed N]\n"
         "                     [--transcript FILE] [--once]\n";
}

std::optional<PeerOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  PeerOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop does not read it as an option. a still refers to the
    // option itself, which is why messages built after this call name the option and not its
    // value.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    auto textValue = [&](std::string& out) {
      auto v = value();
      if (v) out = std::move(*v);
      return v.has_value();
    };
    auto intValue = [&](int& out, int low, int high) {
      auto v = value();
      if (!v) return false;
      if (!ToInt(*v, out, low, high)) {
        error = a + ": bad number " + *v;
        return false;
      }
      return true;
    };
    if (a == "--pty") {
      o.pty = true;
    } else if (a == "--tcp") {
      if (!intValue(o.tcpPort, 0, 65535)) return std::nullopt;
      o.pty = false;
    } else if (a == "--data") {
      if (!textValue(o.dataPath)) return std::nullopt;
    } else if (a == "--transcript") {
      if (!textValue(o.transcriptPath)) return std::nullopt;
    } else if (a == "--user") {
      if (!textValue(o.modem.service.user)) return std::nullopt;
    } else if (a == "--password") {
      if (!textValue(o.modem.service.password)) return std::nullopt;
    } else if (a == "--number") {
      if (!textValue(o.modem.serviceNumber)) return std::nullopt;
    } else if (a == "--fail") {
      // May be given several times: the flags add up, while of several dial outcomes the last one
      // holds. Connect is refused because it is no failure.
      auto v = value();
      if (!v) return std::nullopt;
      if (*v == "login") {
        o.modem.service.failLogin = true;
      } else if (*v == "drop-during-details") {
        o.modem.service.dropDuringDetails = true;
      } else if (*v == "silent") {
        o.modem.silent = true;
      } else if (*v == "long-lines") {
        o.modem.service.longLines = true;
      } else if (*v == "claim-500") {
        o.modem.service.claimManyEntries = true;
      } else if (auto outcome = ParseDialOutcome(*v); outcome && *outcome != DialOutcome::Connect) {
        o.modem.serviceOutcome = *outcome;
      } else {
        error = "unknown failure " + *v;
        return std::nullopt;
      }
    } else if (a == "--dial-delay") {
      if (!intValue(o.modem.dialDelayMs, 0, 60000)) return std::nullopt;
    } else if (a == "--guard-ms") {
      if (!intValue(o.modem.guardMs, 0, 60000)) return std::nullopt;
    } else if (a == "--idle-timeout") {
      int seconds = 0;
      if (!intValue(seconds, 0, 3600)) return std::nullopt;
      // The limit of 3600 seconds keeps the product at 3,600,000 or less, well inside an int.
      o.modem.idleTimeoutMs = seconds * 1000;
    } else if (a == "--slow") {
      if (!intValue(o.slowMs, 0, 60000)) return std::nullopt;
    } else if (a == "--rate") {
      if (!intValue(o.rateCps, 0, 1000000)) return std::nullopt;
    } else if (a == "--seed") {
      int s = 0;
      if (!intValue(s, 0, 1 << 30)) return std::nullopt;
      o.seed = static_cast<unsigned>(s);
    } else if (a == "--fragment") {
      auto v = value();
      if (!v) return std::nullopt;
      const auto comma = v->find(',');
      // The minimum is stored first because it is the lower bound for the maximum: "4,16" passes,
      // "16,4" fails since 4 is below 16. The test for a missing comma must come before both
      // substr calls.
      if (comma == std::string::npos || !ToInt(v->substr(0, comma), o.fragmentMin, 1, 4096) ||
          !ToInt(v->substr(comma + 1), o.fragmentMax, o.fragmentMin, 4096)) {
        error = "--fragment takes MIN,MAX";
        return std::nullopt;
      }
    } else if (a == "--noise") {
      o.noise = true;
    } else if (a == "--no-echo") {
      o.modem.service.echo = false;
    } else if (a == "--once") {
      o.once = true;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace peer
