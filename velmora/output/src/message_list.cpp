/*
 * Holds the rows of a message list dialog: the text lines, and beside them the message numbers and
 * selection marks that group operations work on. The constructor fills the rows from the index
 * when it can and from the message files for the rest. Tag changes rewrite the letters column of a
 * row in place, while delete, move, copy, store and print all pass through Run, which rebuilds the
 * rows afterwards. Row i of lines_ and row i of rows_ must describe the same message throughout.
 */
#include "velmora/output/message_list.h"

#include <algorithm>
#include <unordered_map>

#include "velmora/msgbase/area_table.h"
#include "velmora/msgbase/message_file.h"

namespace velmora::output {

namespace {

std::string_view Cut(std::string_view text, std::size_t width) { return text.substr(0, width); }

// Accepts blanks around the digits but not between them. The limit of five characters, leading
// zeros included, keeps the sum at 99999 or less, so it cannot overflow before the range test:
// 65535 is accepted, 65536 is not.
std::optional<std::uint16_t> ParseNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || text.size() > 5) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::string FlagLetters(std::uint16_t flags) {
  std::string letters;
  // Bit 0 gives a and bit 15 gives p, with bit 9 left out, so j never appears. Flags of 0x0005
  // give "ac".
  for (unsigned bit = 0; bit < 16; ++bit)
    if (bit != 9 && (flags & (1u << bit))) letters += static_cast<char>('a' + bit);
  return letters;
}

std::string ListLine(std::uint16_t number, std::string_view letters, std::string_view from,
                     std::string_view to, std::string_view subject) {
  // The tabs and the colon are a format that other functions read back: LineNumber takes what
  // stands before the colon, and WithLetters replaces what stands between the first two tabs. The
  // letters are cut to four, the names to 18 and the subject to 30 characters.
  std::string line = std::to_string(number);
  line += ":\t";
  line += Cut(letters, 4);
  line += '\t';
  line += Cut(from, 18);
  line += '\t';
  line += Cut(to, 18);
  line += '\t';
  line += Cut(subject, 30);
  return line;
}

std::string WithLetters(std::string_view line, std::uint16_t flags) {
  const std::size_t first = line.find('\t');
  // A line without a tab has no letters column and comes back unchanged.
  if (first == std::string_view::npos) return std::string(line);
  const std::size_t second = line.find('\t', first + 1);
  std::string rebuilt(line.substr(0, first + 1));
  rebuilt += Cut(FlagLetters(flags), 4);
  // The rest is copied from the second tab on, so names and subject survive untouched. For flags
  // 0x0003, a line with 12:, x and Ann in its columns gets ab in place of x.
  if (second != std::string_view::npos) rebuilt += line.substr(second);
  return rebuilt;
}

std::optional<std::uint16_t> LineNumber(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return ParseNumber(line.substr(0, colon));
}

std::optional<std::size_t> LowRow(std::size_t rows) {
  return rows ? std::optional<std::size_t>(0) : std::nullopt;
}
std::optional<std::size_t> MidRow(std::size_t rows) {
  // Integer division picks the upper of the two middle rows for an even count: 4 rows give row 2,
  // 5 rows also give row 2, and a single row gives row 0.
  return rows ? std::optional<std::size_t>(rows / 2) : std::nullopt;
}
std::optional<std::size_t> HighRow(std::size_t rows) {
  return rows ? std::optional<std::size_t>(rows - 1) : std::nullopt;
}

std::optional<msgbase::TagRange> ParseRange(std::string_view from, std::string_view to) {
  const auto low = ParseNumber(from);
  const auto high = ParseNumber(to);
  // Both ends must be valid numbers; one bad or empty field means no range. The ends are not put
  // in order here, so a low end above the high end is passed on as typed.
  if (!low || !high) return std::nullopt;
  return msgbase::TagRange{*low, *high};
}

MessageListModel::MessageListModel(ListMode mode, msgbase::AreaTable& table, std::size_t areaIndex,
                                   std::uint16_t currentNumber,
                                   const msgbase::IndexSettings& settings,
                                   msgbase::IndexState& index, msgbase::UserInterface& ui)
    : mode_(mode), table_(table), area_(areaIndex) {
  // Stays empty when the index is not valid, cannot be opened or yields no last number. In each of
  // these cases the scan below covers the whole area.
  std::optional<std::uint16_t> lastIndexed;
  if (index.valid) {
    if (auto run = msgbase::OpenIndexForArea(table_, area_, settings, index, ui)) {
      lastIndexed = msgbase::ReadIndexRecords(
          *run, table_[area_], [&](const msgbase::IndexRecord& record, std::uint16_t flags) {
            AddLine(record.number, ListLine(record.number, FlagLetters(flags), record.fromName(),
                                            record.toName(), record.subject()));
          });
    }
  }
  fromIndex_ = lines_.size();
  // Rows added before a failed index read are dropped, because the scan then starts at the lowest
  // number and would list them a second time.
  if (!lastIndexed) {
    lines_.clear();
    rows_ = {};
  }

  // The files above the last indexed number (all of them without the index),
  // as the area's list names them.
  const msgbase::MessageArea& area = table_[area_];
  for (const msgbase::MessageEntry& entry : area.messages) {
    // Leaving the loop here relies on the entries being in ascending order of number. With an
    // index that ends at 40, entries up to 40 are passed over and 41 is the first one read from
    // its file.
    if (entry.number > area.highest) break;
    if ((lastIndexed && entry.number <= *lastIndexed) || entry.number < area.lowest) continue;
    const auto header =
        msgbase::ReadMessageHeader(msgbase::MessageFilePath(area.path, entry.number));
    // A message whose header cannot be read gets no row at all.
    if (!header) continue;
    const std::string_view from = msgbase::FieldText(header->fromName);
    const std::string_view to = msgbase::FieldText(header->toName);
    std::string_view letters;
    // These are the letters FlagLetters gives for bits 15 and 14. The sender is tested first, so a
    // message from the sysop to the sysop shows p.
    if (msgbase::IsSysopName(from, settings.sysopName, false)) {
      letters = "p";
    } else if (msgbase::IsSysopName(to, settings.sysopName, false)) {
      letters = "o";
    }
    AddLine(entry.number,
            ListLine(entry.number, letters, from, to, msgbase::FieldText(header->subject)));
  }

  const auto& numbers = rows_.numbers;
  const auto current = std::find(numbers.begin(), numbers.end(), currentNumber);
  // If the current message has no row, nothing is selected and topRow_ keeps its initial state.
  if (current != numbers.end()) {
    topRow_ = static_cast<std::size_t>(current - numbers.begin());
    Select(*topRow_);
  }
}

// Adding to both containers together keeps the text and the number of a row at the same position.
void MessageListModel::AddLine(std::uint16_t number, std::string line) {
  lines_.push_back(std::move(line));
  rows_.Add(number);
}

std::string MessageListModel::caption() const {
  return mode_ == ListMode::Select ? std::string("Message Selection")
                                   : msgbase::GroupDialogAreaTitle(table_[area_]);
}

std::string MessageListModel::highestText() const { return std::to_string(table_[area_].highest); }
std::string MessageListModel::countText() const { return std::to_string(table_[area_].count); }

void MessageListModel::Select(std::size_t row, bool selected) {
  if (row >= rows_.selected.size()) return;
  // In Select mode the old marks are cleared first, so at most one row is marked. This happens for
  // a call with selected false as well, which leaves none marked.
  if (mode_ == ListMode::Select) std::fill(rows_.selected.begin(), rows_.selected.end(), false);
  rows_.selected[row] = selected;
}

std::vector<std::size_t> MessageListModel::SelectedRows() const {
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < rows_.selected.size(); ++i)
    if (rows_.selected[i]) rows.push_back(i);
  return rows;
}

void MessageListModel::SelectLow() {
  if (auto row = LowRow(lines_.size())) Select(*row);
}
void MessageListModel::SelectMid() {
  if (auto row = MidRow(lines_.size())) Select(*row);
}
void MessageListModel::SelectHigh() {
  if (auto row = HighRow(lines_.size())) Select(*row);
}

std::optional<std::uint16_t> MessageListModel::Chosen() const {
  const auto rows = SelectedRows();
  if (rows.empty()) return std::nullopt;
  // With several rows marked, the topmost one counts.
  return rows_.numbers[rows.front()];
}

void MessageListModel::ToggleTag(int controlId) {
  // The tag controls are expected to have consecutive identifiers from FirstTag on. FirstTag + 3
  // flips bit 3, 0x0008, and a second call flips it back; identifiers outside the nine tags are
  // ignored.
  const int bit = controlId - list_control::FirstTag;
  if (bit >= 0 && bit < 9) tagMask_ ^= static_cast<std::uint16_t>(1u << bit);
}

void MessageListModel::ChangeTags(std::string_view from, std::string_view to, bool set) {
  msgbase::MessageArea& area = table_[area_];
  // Passed to the tag functions as a callback that takes a row. It reads the flags from the area's
  // entry, so the entry has to be updated before the callback runs; a number no longer in the area
  // leaves its line as it was.
  auto rebuild = [&](std::size_t row) {
    const msgbase::MessageEntry* entry = msgbase::FindEntry(area.messages, rows_.numbers[row]);
    if (entry) lines_[row] = WithLetters(lines_[row], entry->flags);
  };
  // Fields that do not parse give an empty range, and the call goes ahead with it rather than
  // stopping here.
  const auto range = ParseRange(from, to);
  if (set) {
    msgbase::SetTags(rows_, area, tagMask_, range, rebuild);
  } else {
    msgbase::ResetTags(rows_, area, tagMask_, range, rebuild);
  }
}

void MessageListModel::SetTags(std::string_view from, std::string_view to) {
  ChangeTags(from, to, true);
}
void MessageListModel::ResetTags(std::string_view from, std::string_view to) {
  ChangeTags(from, to, false);
}

// Keeps the lines of the rows the operation left and drops those of messages
// that left the area (a store deletes what it stored).
void MessageListModel::FollowArea() {
  // Row numbers are checked against the area as it stands after the operation. Selection marks
  // travel with the rows that are kept.
  const msgbase::MessageArea& area = table_[area_];
  msgbase::GroupList kept;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < rows_.numbers.size(); ++i) {
    if (!msgbase::FindEntry(area.messages, rows_.numbers[i])) continue;
    kept.Add(rows_.numbers[i], rows_.selected[i]);
    // Moving out of lines_ is harmless because the whole vector is replaced after the loop.
    lines.push_back(std::move(lines_[i]));
  }
  rows_ = std::move(kept);
  lines_ = std::move(lines);
}

// Shared path of the five group operations, which differ just in the function passed in. That
// function gets rows_ itself and may change it, so positions cannot be trusted across the call and
// the texts are found again by number.
template <typename Operation>
msgbase::GroupOutcome MessageListModel::Run(msgbase::MessageBaseContext& ctx, Operation operation) {
  std::unordered_map<std::uint16_t, std::string> byNumber;
  // The copy has to be made before the operation, while lines and numbers still match by position.
  for (std::size_t i = 0; i < rows_.numbers.size(); ++i) byNumber[rows_.numbers[i]] = lines_[i];
  ctx.ui.SetBusy(true);
  msgbase::GroupOutcome outcome = operation(ctx, rows_, tagMask_);
  ctx.ui.SetBusy(false);
  // The operation may have removed rows; the texts follow their numbers.
  lines_.clear();
  for (std::uint16_t number : rows_.numbers) lines_.push_back(byNumber[number]);
  // This has to come after the lines are rebuilt, since FollowArea reads lines_ and rows_ with the
  // same index.
  FollowArea();
  return outcome;
}

msgbase::GroupOutcome MessageListModel::Delete(msgbase::MessageBaseContext& ctx) {
  return Run(ctx, msgbase::DeleteGroup);
}
msgbase::GroupOutcome MessageListModel::Move(msgbase::MessageBaseContext& ctx) {
  return Run(ctx, msgbase::MoveGroup);
}
msgbase::GroupOutcome MessageListModel::Copy(msgbase::MessageBaseContext& ctx) {
  return Run(ctx, msgbase::CopyGroup);
}
msgbase::GroupOutcome MessageListModel::Store(msgbase::MessageBaseContext& ctx) {
  return Run(ctx, msgbase::StoreGroup);
}
msgbase::GroupOutcome MessageListModel::Print(msgbase::MessageBaseContext& ctx) {
  return Run(ctx, msgbase::PrintGroup);
}

}  // namespace velmora::output
