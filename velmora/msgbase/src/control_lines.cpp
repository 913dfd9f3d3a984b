/*
 * Turns the stored text of a message into display text and rebuilds the control lines that netmail
 * needs. ConvertMessageText walks the stored text once: ordinary text is copied, and what follows
 * a Ctrl-A goes through Classify, ReadControlLine and IsShown in that order, so an address is
 * taken from a line even when the line is hidden. NetmailControlLines goes the other way and
 * writes INTL, TOPT and FMPT lines from the same MessageAddressing fields.
 */
#include "velmora/msgbase/control_lines.h"

#include <cstdio>
#include <vector>

namespace velmora::msgbase {

namespace {

constexpr char kCr = '\r', kLf = '\n', kSoftCr = static_cast<char>(0x8D), kCtrlA = '\x01';

bool IsLineEnd(char c) { return c == kCr || c == kLf || c == kSoftCr; }

enum class ControlKind { Intl, Fmpt, Topt, Path, Eid, Domain, Other };

// Matches by prefix and case, without asking for a blank after the keyword.
ControlKind Classify(std::string_view line) {
  if (line.starts_with("INTL")) return ControlKind::Intl;
  if (line.starts_with("FMPT")) return ControlKind::Fmpt;
  if (line.starts_with("TOPT")) return ControlKind::Topt;
  if (line.starts_with("PATH")) return ControlKind::Path;
  if (line.starts_with("EID")) return ControlKind::Eid;
  if (line.starts_with("DOMAIN")) return ControlKind::Domain;
  return ControlKind::Other;
}

// Must agree with the prefixes in Classify: the caller cuts this many characters off the line, and
// a length beyond the end of the line would make substr throw.
std::size_t KeywordLength(ControlKind kind) {
  switch (kind) {
    case ControlKind::Intl:
    case ControlKind::Fmpt:
    case ControlKind::Topt:
    case ControlKind::Path:
      return 4;
    case ControlKind::Eid:
      return 3;
    case ControlKind::Domain:
      return 6;
    case ControlKind::Other:
      return 0;
  }
  return 0;
}

// Kinds that return false outright carry addressing only, which ReadControlLine has already taken.
// Areas that are neither netmail nor echo have no switches here: they show PATH and EID lines and
// hide unknown ones.
bool IsShown(ControlKind kind, AreaKind area, const DisplayDefaults& d) {
  switch (kind) {
    case ControlKind::Intl:
    case ControlKind::Fmpt:
    case ControlKind::Topt:
    case ControlKind::Domain:
      return false;
    case ControlKind::Path:
      return area == AreaKind::Echo ? (d.echoArea & display::PathLines) != 0 : true;
    case ControlKind::Eid:
      if (area == AreaKind::Netmail) return (d.netArea & display::EidLines) != 0;
      if (area == AreaKind::Echo) return (d.echoArea & display::EidLines) != 0;
      return true;
    case ControlKind::Other:
      if (area == AreaKind::Netmail) return (d.netArea & display::NetOtherLines) != 0;
      if (area == AreaKind::Echo) return (d.echoArea & display::EchoOtherLines) != 0;
      return false;
  }
  return false;
}

// Blank-separated words of a control line's argument text.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    // Trailing blanks leave i equal to start, so they add no empty word.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// Zone, net and node from an address word; its point only when it names one,
// so a point from FMPT or TOPT survives lines that carry none.
void TakeAddress(std::string_view word, const FidoAddress& system, FidoAddress& into) {
  FidoAddress parsed = ParseAddress(word, system);
  into.zone = parsed.zone;
  into.net = parsed.net;
  into.node = parsed.node;
  std::size_t at = word.find('@');
  if (word.substr(0, at).find('.') != std::string_view::npos) into.point = parsed.point;
}

void ReadControlLine(ControlKind kind, std::string_view args, const FidoAddress& system,
                     MessageAddressing& a) {
  switch (kind) {
    case ControlKind::Intl: {
      auto words = Words(args);
      // The destination comes first in an INTL line and the origin second; a missing word leaves
      // its address as it was.
      if (words.size() >= 1) TakeAddress(words[0], system, a.destination);
      if (words.size() >= 2) TakeAddress(words[1], system, a.origin);
      break;
    }
    case ControlKind::Fmpt:
      a.origin.point = ReadAddressNumber(args);
      break;
    case ControlKind::Topt:
      a.destination.point = ReadAddressNumber(args);
      break;
    case ControlKind::Domain: {
      auto words = Words(args);
      a.domainLineRead = true;
      if (words.size() >= 1) a.destinationDomain = std::string(words[0].substr(0, kDomainLimit));
      if (words.size() >= 2) TakeAddress(words[1], system, a.destination);
      if (words.size() >= 3) a.originDomain = std::string(words[2].substr(0, kDomainLimit));
      if (words.size() >= 4) TakeAddress(words[3], system, a.origin);
      break;
    }
    default:
      break;
  }
}

}  // namespace

std::string ConvertMessageText(std::string_view stored, AreaKind kind,
                               const DisplayDefaults& defaults, const FidoAddress& system,
                               MessageAddressing& a) {
  // A message without address lines ends up with the system's zone and zeros for the rest.
  a.origin = FidoAddress{system.zone, 0, 0, 0};
  a.destination = FidoAddress{system.zone, 0, 0, 0};
  a.domainLineRead = false;

  // Text ends at the first NUL, whatever follows it in the buffer.
  if (std::size_t nul = stored.find('\0'); nul != std::string_view::npos)
    stored = stored.substr(0, nul);
  const bool hideSeenBy = kind == AreaKind::Echo && (defaults.echoArea & display::SeenBys) == 0;
  const std::size_t n = stored.size();

  auto lineEndFrom = [&](std::size_t i) {
    while (i < n && !IsLineEnd(stored[i])) ++i;
    return i;
  };
  auto skipLineEnds = [&](std::size_t i) {
    while (i < n && IsLineEnd(stored[i])) ++i;
    return i;
  };

  std::string out;
  // Each bare CR grows to two characters, and n / 8 leaves room for that: 800 stored bytes reserve
  // 916.
  out.reserve(std::min(n + n / 8 + 16, kDisplayTextLimit + 2));
  std::size_t i = 0;
  while (i < n && out.size() < kDisplayTextLimit) {
    if (hideSeenBy && stored.substr(i).starts_with("SEEN-BY:")) {
      // Line ends after the hidden line go too, so it leaves no blank line behind.
      i = skipLineEnds(lineEndFrom(i));
      continue;
    }
    // A Ctrl-A ends the run even in the middle of a line.
    std::size_t start = i;
    while (i < n && !IsLineEnd(stored[i]) && stored[i] != kCtrlA) ++i;
    out.append(stored.substr(start, i - start));
    if (i >= n) break;

    char c = stored[i++];
    if (c == kCr) {
      out += "\r\n";
      // CR LF and a lone CR both give exactly one line break.
      if (i < n && stored[i] == kLf) ++i;
    } else if (c == kCtrlA) {
      std::size_t end = lineEndFrom(i);
      std::string_view line = stored.substr(i, end - i);
      ControlKind control = Classify(line);
      ReadControlLine(control, line.substr(KeywordLength(control)), system, a);
      // For a shown line i stays just behind the Ctrl-A, so the next pass copies its text as
      // ordinary text without the control character.
      if (!IsShown(control, kind, defaults)) i = skipLineEnds(end);
    }
    // LF and soft CR are dropped.
  }
  // The loop tests the limit only between runs, so one long run can overshoot it.
  if (out.size() > kDisplayTextLimit) out.resize(kDisplayTextLimit);
  return out;
}

std::string NetmailControlLines(const MessageAddressing& a, std::int16_t systemZone) {
  std::string out;
  char buffer[96];
  // INTL is written only for a known zone other than the system's. With system zone 2, destination
  // 1:105/42 and origin 2:280/5 it reads "INTL 1:105/42 2:280/5"; points follow in lines of their
  // own.
  if (a.destination.zone != 0 && a.destination.zone != systemZone) {
    std::snprintf(buffer, sizeof buffer, "\x01INTL %d:%d/%d %d:%d/%d\r\n", a.destination.zone,
                  a.destination.net, a.destination.node, a.origin.zone, a.origin.net,
                  a.origin.node);
    out += buffer;
  }
  if (a.destination.point != 0) {
    std::snprintf(buffer, sizeof buffer, "\x01TOPT %d\r\n", a.destination.point);
    out += buffer;
  }
  if (a.origin.point != 0) {
    // The literal is split because F is a hex digit: "\x01FMPT" in one piece would start with the
    // character 0x1F.
    std::snprintf(buffer, sizeof buffer,
                  "\x01"
                  "FMPT %d\r\n",
                  a.origin.point);
    out += buffer;
  }
  return out;
}

}  // namespace velmora::msgbase
