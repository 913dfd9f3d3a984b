/*
 * Reads a description line by line and builds the SystemDescription in memory; the only file it
 * opens is a nodelist the text names. ParseDescription fills one plan for each area line, and
 * GeneratedMessage makes the messages once all options of that line are known. The first line that
 * fails a check ends the parse through `fail`. Simple keywords given twice keep the last value,
 * while area lines add up.
 */
#include "tools/fidogen/description.h"

#include "tools/fidogen/arguments.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace fidogen {
namespace {

std::string LineEnd(std::string_view style) {
  if (style == "lf") return "\n";
  if (style == "crlf") return "\r\n";
  return "\r";
}

// The values that vary come from n, so the same description yields the same messages. For n = 5:
// from Alan Marsh, to All, dated 6 June 1991 05:05:35, serial 1005. The day stays within 1 to 28
// and so exists in any month.
StoredMessage GeneratedMessage(const AreaPlan& area, int n, std::string_view style) {
  StoredMessage m;
  m.fromName = n % 2 ? "Alan Marsh" : "Bob Carter";
  m.toName = n % 3 ? "All" : "Alan Marsh";
  m.subject =
      "Message " + std::to_string(n) + " of " + (area.tag.empty() ? area.directory : area.tag);
  m.written = {1991, 1 + n % 12, 1 + n % 28, n % 24, n % 60, (n * 7) % 60};
  m.origNet = 250;
  m.origNode = 10;
  const std::string end = LineEnd(style);
  // The style shapes the body only; this control line ends in CR whatever the style.
  m.text = ControlLine("MSGID: 2:250/10 " + std::to_string(1000 + n));
  if (style == "softcr")
    m.text +=
        "A paragraph with soft\x8D"
        "line breaks\x8D"
        "inside.\r";
  else
    m.text += "First line of the text." + end + "Second line." + end;
  if (area.kind == 'E') m.text += Line("--- fidogen") + Line("SEEN-BY: 250/0 10");
  return m;
}

// Area directories are written below the output root, so a directory that
// is absolute or climbs out with ".." is refused.
bool StaysBelowRoot(std::string_view directory) {
  if (directory.empty() || directory.front() == '/' || directory.front() == '\\') return false;
  std::size_t start = 0;
  // Whole parts are compared, so "A/../B" is refused and "A..B" is not. With no separator left,
  // `end` becomes the size and `start` moves past it, which ends the loop.
  while (start <= directory.size()) {
    const std::size_t end = std::min(directory.find_first_of("/\\", start), directory.size());
    if (directory.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::optional<SystemDescription> ParseDescription(std::string_view text, std::string_view baseDir,
                                                  DescriptionError* error) {
  SystemDescription s;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  // `number` is captured by reference, so the error names the line reached at the time of the
  // call. The `number` parsed for an option further down is a separate variable and does not
  // disturb it.
  auto fail = [&](std::string message) -> std::optional<SystemDescription> {
    if (error) *error = {number, std::move(message)};
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    // getline splits at LF only; the CR of a CRLF file would otherwise end up in names and paths.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t start = line.find_first_not_of(" \t");
    // A semicolon opens a comment only as the first non-blank character; later in a line it stays
    // part of the value.
    if (start == std::string::npos || line[start] == ';') continue;
    std::istringstream words(line.substr(start));
    std::string keyword;
    words >> keyword;
    std::string rest;
    std::getline(words, rest);
    // Inner blanks are kept, so "sysop Alan Marsh" yields the whole name.
    if (const std::size_t b = rest.find_first_not_of(' '); b != std::string::npos)
      rest = rest.substr(b);
    else
      rest.clear();

    if (keyword == "system")
      s.systemName = rest;
    else if (keyword == "sysop")
      s.sysop = rest;
    else if (keyword == "address") {
      if (!IsAddressText(rest)) return fail("address '" + rest + "' is not ZONE:NET/NODE[.POINT]");
      s.address = rest;
    } else if (keyword == "root")
      s.dosRoot = rest;
    else if (keyword == "origin")
      s.originText = rest;
    else if (keyword == "nodelist") {
      std::ifstream file((baseDir.empty() ? std::string(".") : std::string(baseDir)) + "/" + rest,
                         std::ios::binary);
      if (!file) return fail("cannot read nodelist " + rest);
      s.nodelistText.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } else if (keyword == "area") {
      std::istringstream fields(rest);
      std::string kind;
      AreaPlan area;
      fields >> kind;
      if (kind == "netmail") {
        area.kind = 'M';
        fields >> area.directory;
      } else if (kind == "storage")
        area.kind = 'S';
      else if (kind == "echo" || kind == "local" || kind == "pass" || kind == "app-local") {
        area.kind = kind == "echo" ? 'E' : kind == "pass" ? 'P' : 'L';
        area.applicationLine = kind == "app-local";
        fields >> area.tag >> area.directory;
        // An area without links counts as local, so echo and pass areas start with a default link,
        // which links= replaces.
        if (area.kind != 'L') area.links = {"2:250/0"};
      } else {
        return fail("unknown area kind '" + kind + "'");
      }
      if (area.kind != 'S' && area.directory.empty()) return fail("area without a directory");
      if (area.kind != 'S' && !StaysBelowRoot(area.directory))
        return fail("area directory '" + area.directory + "' leaves the output root");
      int count = 0;
      std::string style = "cr", option;
      while (fields >> option) {
        const std::size_t eq = option.find('=');
        const std::string key = option.substr(0, eq);
        // An option without "=" gets an empty value, so a bare "count" fails the number check.
        const std::string value = eq == std::string::npos ? "" : option.substr(eq + 1);
        if (key == "count" || key == "lastread") {
          const long high = key == "count" ? kMaxMessagesPerArea : kMaxMessageNumber;
          auto number = ParseBoundedNumber(value, 0, high);
          if (!number)
            return fail(key + " needs a number from 0 to " + std::to_string(high) + ", not '" +
                        value + "'");
          if (key == "count")
            count = static_cast<int>(*number);
          else
            area.lastRead = static_cast<std::uint16_t>(*number);
        } else if (key == "style") {
          if (value != "cr" && value != "lf" && value != "crlf" && value != "softcr")
            return fail("style must be cr, lf, crlf or softcr, not '" + value + "'");
          style = value;
        } else if (key == "links") {
          area.links.clear();
          std::istringstream list(value);
          for (std::string link; std::getline(list, link, ',');) {
            if (link.empty()) continue;
            if (!IsAddressText(link)) return fail("link '" + link + "' is not an address");
            area.links.push_back(link);
          }
        } else
          return fail("unknown option '" + key + "'");
      }
      // Echo areas leave 1 free for the high-water mark: count=3 gives 2, 3, 4 there and 1, 2, 3
      // elsewhere. The largest count, 65534, ends an echo area at 65535, the last number 16 bits
      // can hold.
      const int first = area.kind == 'E' ? 2 : 1;
      for (int n = first; n < first + count && n <= 65535; ++n)
        area.messages.push_back({static_cast<std::uint16_t>(n), GeneratedMessage(area, n, style)});
      // An echo area without messages gets a mark of 0 rather than none.
      if (area.kind == 'E') area.highWater = area.messages.empty() ? 0 : area.messages.back().first;
      s.areas.push_back(std::move(area));
    } else {
      return fail("unknown keyword '" + keyword + "'");
    }
  }
  // Only the root is required. The check comes after the loop, so its error carries the number of
  // the last line, or 0 for an empty text.
  if (s.dosRoot.empty()) return fail("no root line");
  return s;
}

}  // namespace fidogen
