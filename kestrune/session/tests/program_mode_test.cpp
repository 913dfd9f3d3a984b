/*
 * Checks how the program mode is titled, kept between runs and used to route commands. The start
 * mode test works through one file in a set order: no file yet, then a write and a read for each
 * mode tried. Routing is a table in which each row gives a command and the state of the program,
 * and names the target expected to receive it together with the command passed on.
 */
#include "kestrune/session/program_mode.h"

#include <gtest/gtest.h>

#include "platform/dos/file.h"
#include "temp_directory.h"

namespace kestrune::session {
namespace {

TEST(ProgramMode, TitlesAndTheStartModeFile) {
  EXPECT_EQ(ModeTitle(ProgramMode::Call), "Kestrune : Phone Base Call Mode");
  EXPECT_EQ(ModeTitle(ProgramMode::Database), "Kestrune : Database Mode");
  EXPECT_EQ(ModeTitle(ProgramMode::Terminal), "Kestrune : Terminal Mode");

  // Gives the relative name kestrune.ini an empty directory, so the first read finds no file left
  // by another run.
  testing::TempDirectory dir;
  EXPECT_EQ(ReadStartMode(), ProgramMode::Call);  // no file
  ASSERT_TRUE(WriteStartMode(ProgramMode::Database));
  EXPECT_EQ(plat::dos::readFile("kestrune.ini"), "1");
  EXPECT_EQ(ReadStartMode(), ProgramMode::Database);
  // Terminal mode is never restored.
  ASSERT_TRUE(WriteStartMode(ProgramMode::Terminal));
  // Terminal is stored with the same character as Call, so the next start cannot tell them apart
  // and opens in call mode.
  EXPECT_EQ(plat::dos::readFile("kestrune.ini"), "0");
  EXPECT_EQ(ReadStartMode(), ProgramMode::Call);
}

TEST(ProgramMode, CommandsGoWhereTheModeSays) {
  using namespace command;
  constexpr auto Call = ProgramMode::Call;
  constexpr auto Db = ProgramMode::Database;
  constexpr auto Term = ProgramMode::Terminal;
  struct Case {
    std::uint16_t command;
    ProgramMode mode;
    bool session;
    // Decides only the F9 rows here: in Database mode F9 dials when records is set and goes
    // nowhere when it is not.
    bool records;
    Route route;
  };
  // One key can mean different things by mode: F4 becomes HangUp in Call and DeleteRecord in
  // Database. An empty {} expects a default Route, which means the command goes nowhere, and 0
  // marks a target that is passed no command. During a session in Call mode, F10, AltT, NewEnquiry
  // and DeleteEnquiry are held back.
  const Case cases[] = {
      {F1, Call, false, false, {RouteTarget::EnquiryDetails, Dial}},
      {F2, Call, false, false, {RouteTarget::EnquiryDetails, Dial}},
      {F3, Call, false, false, {RouteTarget::EnquiryDetails, Dial}},
      {F1, Db, false, false, {RouteTarget::Directory, NewRecord}},
      {F2, Db, false, false, {RouteTarget::Directory, EditRecord}},
      {F3, Db, false, false, {RouteTarget::Directory, Search}},
      {F1, Term, false, false, {}},
      {F4, Call, true, false, {RouteTarget::EnquiryDetails, HangUp}},
      {F4, Db, false, false, {RouteTarget::Directory, DeleteRecord}},
      {F5, Call, false, false, {RouteTarget::ToggleView, ToggleView}},
      {F5, Db, false, false, {RouteTarget::FocusSearch, 0}},
      {F9, Db, false, false, {}},
      {F9, Db, false, true, {RouteTarget::Directory, DialNumber}},
      {F9, Call, false, true, {}},
      {F10, Call, false, false, {RouteTarget::EnquiryDetails, Clear}},
      {F10, Call, true, false, {}},  // the live enquiry is never cleared
      {F10, Db, false, false, {}},
      {AltF, Call, false, false, {RouteTarget::FocusLocality, 0}},
      {AltT, Call, false, false, {RouteTarget::FlipType, 0}},
      {AltT, Call, true, false, {}},  // nor its type flipped
      {FirstLetter, Call, false, false, {}},
      {AltT, Db, false, false, {RouteTarget::Directory, AltT}},
      {LastLetter, Db, false, false, {RouteTarget::Directory, LastLetter}},
      {AltT, Term, false, false, {}},
      {NewEnquiry, Call, false, false, {RouteTarget::Batch, NewEnquiry}},
      {NextEnquiry, Db, false, false, {RouteTarget::Batch, NextEnquiry}},
      {PreviousEnquiry, Term, false, false, {RouteTarget::Batch, PreviousEnquiry}},
      {NewEnquiry, Call, true, false, {}},
      {DeleteEnquiry, Call, false, false, {RouteTarget::Batch, DeleteEnquiry}},
      {DeleteEnquiry, Call, true, false, {}},
      {DeleteEnquiry, Db, false, false, {RouteTarget::Directory, DeleteEnquiry}},
      {ToggleView, Db, false, false, {RouteTarget::ToggleView, ToggleView}},
      {246, Call, false, false, {}},
      {248, Db, false, false, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RouteCommand(c.command, c.mode, c.session, c.records), c.route)
        << c.command << " mode " << static_cast<int>(c.mode) << " session " << c.session;
  }
}

}  // namespace
}  // namespace kestrune::session
