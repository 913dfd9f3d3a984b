/*
 * Checks how keys and double clicks become commands in different reader states. The key checks are
 * a table of cases run through one parameterised test, which compares KeyCommand's answer with the
 * case's expected command. Double clicks have a plain test of their own. Both use the same small
 * set of contexts, and in both an empty optional means that the input gives no command.
 */
#include "velmora/reader/bindings.h"

#include <gtest/gtest.h>

#include "velmora/reader/commands.h"

namespace velmora::reader {
namespace {

struct KeyCase {
  // Also becomes the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::uint16_t vk;
  KeyModifiers mods;
  BindingContext context;
  // Empty when the key must give no command in this context.
  std::optional<std::uint16_t> command;
  // GoogleTest finds this by its name and prints the case's name in a failure instead of its raw
  // bytes.
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

// The values stand in order for editing, a storage area, an area with messages, and an echo area.
// A wrong order would still compile, as all four are bool.
constexpr BindingContext kReading{false, false, true, false};
constexpr BindingContext kEmpty{false, false, false, false};
constexpr BindingContext kEditing{true, false, true, false};
constexpr BindingContext kStorage{false, true, true, false};
constexpr BindingContext kEcho{false, false, true, true};
// The order is Shift, Ctrl, Alt.
constexpr KeyModifiers kNone{}, kShift{true, false, false}, kCtrl{false, true, false},
    kAlt{false, false, true};
// Windows virtual-key codes. The function keys run on from F1 at 0x70, so the bare 0x72 in the
// cases is F3.
constexpr std::uint16_t kLeft = 0x25, kRight = 0x27, kF1 = 0x70, kF2 = 0x71, kF4 = 0x73, kF5 = 0x74,
                        kF9 = 0x78;

class KeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTest, MapsToItsCommand) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(KeyCommand(c.vk, c.mods, c.context), c.command);
}

// Letter keys use their capital's character code as key code. Several keys appear more than once
// because the context decides: R renumbers in a storage area but replies elsewhere, W works only
// in an echo area, and N gives nothing in a storage area or while editing. Right needs messages,
// while L and N work in an empty area too. Escape gives the Delete command while editing and
// nothing while reading. A new case needs a context in which its key's rule makes a difference.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    ::testing::Values(
        KeyCase{"EnterRepeats", 0x0D, kNone, kReading, cmd::RepeatNavigation},
        KeyCase{"EscapeCancelsEditing", 0x1B, kNone, kEditing, cmd::Delete},
        KeyCase{"EscapeWhileReading", 0x1B, kNone, kReading, std::nullopt},
        KeyCase{"PageDownScrollsEvenWhileEditing", 0x22, kNone, kEditing, cmd::ScrollPageDown},
        KeyCase{"HomeIsFirst", 0x24, kNone, kReading, cmd::FirstMessage},
        KeyCase{"RightIsNext", kRight, kNone, kReading, cmd::Next},
        KeyCase{"RightInAnEmptyArea", kRight, kNone, kEmpty, std::nullopt},
        KeyCase{"ShiftRightIsNextToYou", kRight, kShift, kReading, cmd::NextToSysop},
        KeyCase{"CtrlRightIsNextFromYou", kRight, kCtrl, kReading, cmd::NextFromSysop},
        KeyCase{"ShiftLeftIsPreviousToYou", kLeft, kShift, kReading, cmd::PreviousToSysop},
        KeyCase{"CtrlLeftIsPreviousFromYou", kLeft, kCtrl, kReading, cmd::PreviousFromSysop},
        KeyCase{"LeftIsPrevious", kLeft, kNone, kReading, cmd::Previous},
        KeyCase{"AIsAnotherEvenInStorage", 'A', kNone, kStorage, cmd::Another},
        KeyCase{"BIsThreadBack", 'B', kNone, kReading, cmd::ThreadBack},
        KeyCase{"BNeedsMessages", 'B', kNone, kEmpty, std::nullopt},
        KeyCase{"EIsEditText", 'E', kNone, kReading, cmd::EditText},
        KeyCase{"HIsEditHeader", 'H', kNone, kReading, cmd::EditHeader},
        KeyCase{"JIsJump", 'J', kNone, kReading, cmd::Jump},
        KeyCase{"LIsList", 'L', kNone, kEmpty, cmd::ListMessages},
        KeyCase{"NIsNew", 'N', kNone, kEmpty, cmd::NewMessage},
        KeyCase{"NNotInStorage", 'N', kNone, kStorage, std::nullopt},
        KeyCase{"QNotInStorage", 'Q', kNone, kStorage, std::nullopt},
        KeyCase{"SNotInStorage", 'S', kNone, kStorage, std::nullopt},
        KeyCase{"RRenumbersStorage", 'R', kNone, kStorage, cmd::Renumber},
        KeyCase{"RRepliesElsewhere", 'R', kNone, kReading, cmd::Reply},
        KeyCase{"VTogglesVideo", 'V', kNone, kReading, cmd::ToggleVideo},
        KeyCase{"WOnlyInEcho", 'W', kNone, kReading, std::nullopt},
        KeyCase{"WInEcho", 'W', kNone, kEcho, cmd::HighWater},
        KeyCase{"ZIsBack", 'Z', kNone, kReading, cmd::Back},
        KeyCase{"LettersTypeWhileEditing", 'N', kNone, kEditing, std::nullopt},
        KeyCase{"CtrlLetterIsNoCommand", 'N', kCtrl, kReading, std::nullopt},
        KeyCase{"ShiftF1Defaults", kF1, kShift, kReading, cmd::Defaults},
        KeyCase{"CtrlF1Paths", kF1, kCtrl, kReading, cmd::Paths},
        KeyCase{"F2Search", kF2, kNone, kReading, cmd::Search},
        KeyCase{"ShiftF2Rescan", kF2, kShift, kReading, cmd::Rescan},
        KeyCase{"CtrlF2ScanSysop", kF2, kCtrl, kReading, cmd::ScanSysop},
        KeyCase{"AltF2Nothing", kF2, kAlt, kReading, std::nullopt},
        KeyCase{"CtrlF3Colours", 0x72, kCtrl, kReading, cmd::Colours},
        KeyCase{"F4SaveMessage", kF4, kNone, kReading, cmd::SaveMessage},
        KeyCase{"ShiftF4SaveText", kF4, kShift, kReading, cmd::SaveText},
        KeyCase{"CtrlF4Nothing", kF4, kCtrl, kReading, std::nullopt},
        KeyCase{"F5FileRequest", kF5, kNone, kReading, cmd::FileRequest},
        KeyCase{"ShiftF5Nothing", kF5, kShift, kReading, std::nullopt},
        KeyCase{"F9MailScanner", kF9, kNone, kReading, cmd::MailScanner},
        KeyCase{"ShiftF9Origin", kF9, kShift, kReading, cmd::EditOrigin},
        KeyCase{"CtrlF9BuildIndex", kF9, kCtrl, kReading, cmd::BuildIndex}),
    [](const auto& info) { return std::string(info.param.name); });

// The arguments are the place, the button, whether Shift is down, and the context. Each of the
// first three can change the result on its own.
TEST(DoubleClickTest, FollowsPlaceButtonShiftAndMode) {
  using P = ClickPlace;
  using B = MouseButton;
  // Shift turns the same click from editing the header into tagging.
  EXPECT_EQ(DoubleClickCommand(P::HeaderBand, B::Left, false, kReading), cmd::EditHeader);
  EXPECT_EQ(DoubleClickCommand(P::HeaderBand, B::Left, true, kReading), cmd::QuickTag);
  EXPECT_EQ(DoubleClickCommand(P::MainWindow, B::Right, false, kReading), cmd::EditText);
  // With Shift, the right button opens the group operations rather than the text editor.
  EXPECT_EQ(DoubleClickCommand(P::HeaderBand, B::Right, true, kReading), cmd::GroupOperations);
  EXPECT_EQ(DoubleClickCommand(P::EditControl, B::Left, false, kReading), cmd::EditText);
  // Within the edit control only the left button starts an edit.
  EXPECT_EQ(DoubleClickCommand(P::EditControl, B::Right, false, kReading), std::nullopt);
  // An empty area has no message to edit (never message 0), and editing takes none.
  EXPECT_EQ(DoubleClickCommand(P::HeaderBand, B::Left, false, kEmpty), std::nullopt);
  // The same click gave EditText while reading; only the editing state differs.
  EXPECT_EQ(DoubleClickCommand(P::EditControl, B::Left, false, kEditing), std::nullopt);
}

}  // namespace
}  // namespace velmora::reader
