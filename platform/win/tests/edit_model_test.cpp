// The edit control's model without a window: what one undo takes back, and the wrapped
// layout followed change by change, which must always equal laying the text out afresh.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "edit_layout.h"
#include "edit_model.h"

namespace plat::detail {
namespace {

// Steps of a user at the keyboard and the program: type bytes, backspace, move the caret
// (which ends a run of typing), select, paste, cut.
struct Step {
  enum Kind { Type, Back, Move, Select, Paste, Cut } kind = Type;
  std::string bytes{};
  std::size_t a = 0, b = 0;
};

void apply(EditModel& m, const Step& s) {
  switch (s.kind) {
    case Step::Type:
      for (char c : s.bytes) m.replaceSelection(std::string_view(&c, 1), EditAction::Typing);
      break;
    case Step::Back:
      m.backspace();
      break;
    case Step::Move:
      m.select(s.a, s.a);
      break;
    case Step::Select:
      m.select(s.a, s.b);
      break;
    case Step::Paste:
      m.replaceSelection(s.bytes, EditAction::Paste);
      break;
    case Step::Cut:
      m.replaceSelection({}, EditAction::Cut);
      break;
  }
}

TEST(EditModel, UndoTakesBackTheLastEditingAction) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string before, afterUndo;
  };
  const std::vector<Case> cases = {
      {"a run of typing", {{Step::Move, "", 4}, {Step::Type, "Fred "}}, "Hi, there", "Hi, there"},
      {"typing with corrections is one run",
       {{Step::Move, "", 9}, {Step::Type, " Fex"}, {Step::Back}, {Step::Back}, {Step::Type, "red"}},
       "Hi, there",
       "Hi, there"},
      {"moving the caret starts a new run",
       {{Step::Move, "", 9}, {Step::Type, "!"}, {Step::Move, "", 0}, {Step::Type, ">"}},
       "Hi, there",
       "Hi, there!"},
      {"a paste after typing is taken back alone",
       {{Step::Move, "", 9}, {Step::Type, " you"}, {Step::Paste, "\r\n-- Fred"}},
       "Hi, there",
       "Hi, there you"},
      {"a cut", {{Step::Select, "", 0, 4}, {Step::Cut}}, "Hi, there", "Hi, there"},
      {"typing over a selection",
       {{Step::Select, "", 4, 9}, {Step::Type, "Fred"}},
       "Hi, there",
       "Hi, there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditModel m;
    m.setText(c.before);
    EXPECT_FALSE(m.canUndo());
    for (const Step& s : c.steps) apply(m, s);
    const std::string edited = m.text();
    ASSERT_TRUE(m.undo());
    EXPECT_EQ(m.text(), c.afterUndo);
    ASSERT_TRUE(m.undo());  // undoing the undo brings the action back
    EXPECT_EQ(m.text(), edited);
  }
}

TEST(EditModel, EveryChangeIsReportedWithItsRange) {
  EditModel m;
  m.setText("one\r\ntwo");
  const auto r0 = m.revision();
  m.select(3, 3);
  m.replaceSelection("!", EditAction::Typing);
  EXPECT_EQ(m.revision(), r0 + 1);
  EXPECT_EQ(m.lastChange().start, 3u);
  EXPECT_EQ(m.lastChange().removed, 0u);
  EXPECT_EQ(m.lastChange().inserted, 1u);
  m.backspace();
  EXPECT_EQ(m.lastChange().start, 3u);
  EXPECT_EQ(m.lastChange().removed, 1u);
  ASSERT_TRUE(m.undo());  // back to "one\r\ntwo": nothing differs but the range is empty
  EXPECT_EQ(m.text(), "one\r\ntwo");
  EXPECT_EQ(m.revision(), r0 + 3);
}

WrappedLayout::Widths eightWide() {
  WrappedLayout::Widths w{};
  w.fill(8);
  return w;
}

// Random edits of text rich in blanks, lone CRs and LFs and CR LF pairs (made and split by
// edits): after each, the followed layout equals a fresh one.
TEST(WrappedLayout, FollowingChangesEqualsLayingOutAfresh) {
  const std::string alphabet = "ab \r\n\r\nxyz  q";
  for (const int width : {0, 40, 97}) {
    SCOPED_TRACE(width);
    std::mt19937 random(1234u + static_cast<unsigned>(width));
    std::string text = "Dear Fred,\r\n\r\nthe nodelist of this week is in.\r\nBye";
    WrappedLayout followed;
    followed.rebuild(text, width, eightWide());
    for (int round = 0; round < 600; ++round) {
      const std::size_t start = random() % (text.size() + 1);
      const std::size_t removed = std::min<std::size_t>(random() % 6, text.size() - start);
      std::string inserted;
      for (std::size_t n = random() % 7; n > 0; --n)
        inserted += alphabet[random() % alphabet.size()];
      text.replace(start, removed, inserted);
      followed.update(text, TextChange{start, removed, inserted.size()});
      WrappedLayout fresh;
      fresh.rebuild(text, width, eightWide());
      ASSERT_EQ(followed.lineCount(), fresh.lineCount()) << "round " << round;
      for (std::size_t i = 0; i < fresh.lineCount(); ++i) {
        ASSERT_EQ(followed.line(i).start, fresh.line(i).start)
            << "round " << round << " line " << i;
        ASSERT_EQ(followed.line(i).length, fresh.line(i).length)
            << "round " << round << " line " << i;
      }
    }
  }
}

TEST(WrappedLayout, LineOfAnOffsetIsTheLastLineStartingAtOrBeforeIt) {
  WrappedLayout l;
  l.rebuild("aaa bbb\r\nccc", 32, eightWide());  // "aaa " | "bbb" | "ccc"
  ASSERT_EQ(l.lineCount(), 3u);
  const std::pair<std::size_t, int> cases[] = {{0, 0}, {3, 0}, {4, 1}, {7, 1}, {9, 2}, {12, 2}};
  for (const auto& [offset, line] : cases) EXPECT_EQ(l.lineOf(offset), line) << offset;
}

}  // namespace
}  // namespace plat::detail
