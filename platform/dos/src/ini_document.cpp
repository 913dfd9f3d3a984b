// The INI file model. Lines are kept as read, so a rewrite changes only the
// line of the key written (and line ends, which become CR LF).
//
//   [Section]          a line whose first non-blank is "[" opens a section; its
//                      name runs to "]" (or the line end), blanks trimmed
//   Key=value          key up to the first "=", both sides blank-trimmed
//   ; comment          any other line is kept and ignored
#include <algorithm>

#include "platform/dos/ascii.h"
#include "platform/dos/profile.h"

namespace plat::dos {

namespace {

std::optional<std::string_view> sectionName(std::string_view line) {
  std::string_view text = trimBlanks(line);
  if (text.empty() || text.front() != '[') return std::nullopt;
  text.remove_prefix(1);
  std::size_t close = text.find(']');
  if (close != std::string_view::npos) text = text.substr(0, close);
  return trimBlanks(text);
}

struct KeyLine {
  std::string_view key, value;
};

std::optional<KeyLine> keyLine(std::string_view line) {
  std::string_view text = trimBlanks(line);
  if (text.empty() || text.front() == ';' || text.front() == '[') return std::nullopt;
  std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{trimBlanks(text.substr(0, eq)), trimBlanks(text.substr(eq + 1))};
}

// Calls visit(line) for each line of the file (line end removed) until it
// returns false. A DOS editor's end-of-file mark is not part of the text.
template <class Visit>
void forEachLine(std::string_view bytes, Visit visit) {
  if (!bytes.empty() && bytes.back() == 0x1A) bytes.remove_suffix(1);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    std::string_view line =
        bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!visit(line) || end == std::string_view::npos) return;
    pos = end + 1;
  }
}

// The lookup shared by the file reader and the document: the first copy of the
// key in any section of that name.
template <class Lines>
std::optional<std::string> lookUp(Lines forEach, std::string_view section, std::string_view key) {
  section = trimBlanks(section);
  key = trimBlanks(key);
  bool inSection = false;
  std::optional<std::string> found;
  forEach([&](std::string_view line) {
    if (auto name = sectionName(line)) {
      inSection = asciiEqualNoCase(*name, section);
      return true;
    }
    if (!inSection) return true;
    if (auto entry = keyLine(line); entry && asciiEqualNoCase(entry->key, key)) {
      found = std::string(entry->value);
      return false;
    }
    return true;
  });
  return found;
}

bool hasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

std::optional<std::string> findIniValue(std::string_view bytes, std::string_view section,
                                        std::string_view key) {
  return lookUp([bytes](auto visit) { forEachLine(bytes, visit); }, section, key);
}

IniDocument IniDocument::parse(std::string_view bytes) {
  IniDocument doc;
  forEachLine(bytes, [&doc](std::string_view line) {
    doc.lines_.emplace_back(line);
    return true;
  });
  return doc;
}

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const {
  return lookUp(
      [this](auto visit) {
        for (const std::string& line : lines_) {
          if (!visit(line)) return;
        }
      },
      section, key);
}

bool IniDocument::set(std::string_view section, std::string_view key,
                      std::optional<std::string_view> value) {
  section = trimBlanks(section);
  key = trimBlanks(key);
  // Refuse anything that would change the file's structure when written.
  if (section.empty() || key.empty() || hasLineBreak(section) || hasLineBreak(key) ||
      section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos ||
      key.front() == '[' || key.front() == ';' || (value && hasLineBreak(*value))) {
    return false;
  }
  std::string newLine;
  if (value) {
    newLine.reserve(key.size() + 1 + value->size());
    newLine.append(key).append("=").append(*value);
  }

  bool inSection = false;
  bool replaced = false;
  std::optional<std::size_t> sectionEnd;  // after the last non-blank line of the first match
  for (std::size_t i = 0; i < lines_.size();) {
    if (auto name = sectionName(lines_[i])) {
      bool match = asciiEqualNoCase(*name, section);
      if (match && !sectionEnd) sectionEnd = i + 1;
      inSection = match;
      ++i;
      continue;
    }
    if (!inSection) {
      ++i;
      continue;
    }
    auto entry = keyLine(lines_[i]);
    if (entry && asciiEqualNoCase(entry->key, key)) {
      if (value && !replaced) {
        // The key keeps the spelling it has in the file.
        lines_[i] = std::string(entry->key) + "=" + std::string(*value);
        replaced = true;
        ++i;
      } else {
        // A delete removes every copy; a write keeps only the first.
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      }
      continue;
    }
    ++i;
  }
  if (!value || replaced) return true;

  if (sectionEnd) {
    // Insert after the last non-blank line of the section's first occurrence.
    std::size_t at = *sectionEnd;
    std::size_t last = at;
    for (std::size_t i = at; i < lines_.size() && !sectionName(lines_[i]); ++i) {
      if (!trimBlanks(lines_[i]).empty()) last = i + 1;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last), newLine);
    return true;
  }
  // A new section goes at the end, after one blank line when the file has text.
  if (!lines_.empty() && !trimBlanks(lines_.back()).empty()) lines_.emplace_back();
  std::string header;
  header.append("[").append(section).append("]");
  lines_.push_back(std::move(header));
  lines_.push_back(std::move(newLine));
  return true;
}

std::string IniDocument::serialize() const {
  std::string out;
  std::size_t total = 0;
  for (const auto& line : lines_) total += line.size() + 2;
  out.reserve(total);
  for (const auto& line : lines_) out.append(line).append("\r\n");
  return out;
}

}  // namespace plat::dos
