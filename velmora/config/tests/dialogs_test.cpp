/*
 * Drives the models behind the defaults and paths dialogs with clicks and edits, then checks the
 * configuration, the change mask and the exact bytes of the settings file. The SettingsTest
 * fixture supplies the config, areas and reporter that the tests share with the models. A model
 * works on its own copy of the values, so changes reach config through Ok. The quote template
 * check is also tested directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "settings_fixture.h"
#include "velmora/config/defaults_dialog.h"
#include "velmora/config/paths_dialog.h"
#include "velmora/config/quote_template.h"

namespace velmora::config {
namespace {

using testing::SettingsTest;

// Ids come in the order of DefaultsControls, not in click order, so expected lists must follow the
// table.
std::vector<int> CheckedControls(const DefaultsDialogModel& model) {
  std::vector<int> ids;
  for (const DefaultsControl& c : DefaultsControls())
    if (model.IsChecked(c.id)) ids.push_back(c.id);
  return ids;
}

using DefaultsDialog = SettingsTest;

TEST_F(DefaultsDialog, EchoPrivateAndKillSentSurviveSaveAndReopen) {
  DefaultsDialogModel model(config);
  model.Click(931);
  model.Click(934);
  EXPECT_EQ(model.ChangeMask(), kEchoMsgDefaultsKey);
  EXPECT_EQ(model.Ok(config, areas, &reporter), 1);
  // The two clicks set bits 0x80 and 0x01, together 0x81, which the file shows as decimal 129.
  // SystemAddress appears though unchanged, because WriteSettings writes it without asking the
  // mask.
  EXPECT_EQ(config.EchoMsgDefaults, 0x0081);
  EXPECT_EQ(SettingsBytes(), "[Velmora]\r\nEchoMsgDefaults=129\r\nSystemAddress=2:250/10.0\r\n");

  SystemConfig reread;
  // ReadSettings stores the netmail and storage paths in area records, so the list is given two
  // records beforehand.
  AreaDeclarations rereadAreas(2);
  ReadSettings(reread, rereadAreas);
  EXPECT_EQ(CheckedControls(DefaultsDialogModel(reread)), (std::vector<int>{931, 934}));
}

// Clicking one member of an exclusive group clears the other, so the later click wins in either
// order. The last case mixes controls that don't exclude each other, and their bits add up: 0x1201
// includes 0x0200 from 909.
TEST_F(DefaultsDialog, ExclusiveGroups) {
  struct Case {
    std::vector<int> clicks;
    std::vector<int> checked;
    std::uint16_t netBits;
  } cases[] = {
      {{909, 901}, {901}, 0x0002},  // Crash after Hold
      {{901, 909}, {909}, 0x0200},
      {{904, 915}, {915}, 0x8000},  // Update Req after File Attach
      {{911, 904}, {904}, 0x0010},
      {{904, 904}, {}, 0x0000},  // a second click switches off
      {{900, 909, 912}, {900, 909, 912}, 0x1201},
  };
  for (const Case& c : cases) {
    // A new model for each case starts from the unchanged config, as Ok is not called here.
    DefaultsDialogModel model(config);
    for (int id : c.clicks) model.Click(id);
    EXPECT_EQ(CheckedControls(model), c.checked);
    EXPECT_EQ(model.WorkingValue(kNetMsgDefaultsKey), c.netBits);
  }
}

// Tear lines are bit 0x01 and origin lines bit 0x02. The first click sets both, giving 0x03; the
// second removes 0x01 and leaves 0x02.
TEST_F(DefaultsDialog, EchoTearLinesBringOriginLines) {
  DefaultsDialogModel model(config);
  model.Click(936);
  EXPECT_TRUE(model.IsChecked(937));
  EXPECT_EQ(model.WorkingValue(kEchoAreaDefaultsKey), 0x03);
  model.Click(936);  // off again: origin lines stay
  EXPECT_TRUE(model.IsChecked(937));
  EXPECT_EQ(model.WorkingValue(kEchoAreaDefaultsKey), 0x02);

  config.EchoAreaDefaults = 0x01;  // tear lines alone in the file
  // The rule also holds on opening: a stored 0x01 shows both boxes checked.
  DefaultsDialogModel reopened(config);
  EXPECT_TRUE(reopened.IsChecked(936));
  EXPECT_TRUE(reopened.IsChecked(937));
}

// The model goes out of scope without Ok, which is how a cancelled dialog ends.
TEST_F(DefaultsDialog, CancelLeavesValuesInForce) {
  {
    DefaultsDialogModel model(config);
    model.Click(1000);
  }  // dropped
  EXPECT_EQ(config.SystemDefaults, 0);
  EXPECT_FALSE(DefaultsDialogModel(config).IsChecked(1000));
}

TEST(QuoteTemplate, Validation) {
  EXPECT_TRUE(ValidateQuoteTemplate("On (*DAY*) (*MONTH*), (*YEAR*) you wrote to (*DESTSYSOP*):"));
  // "( *" with a space between does not open a macro, so the missing "*)" does not matter.
  EXPECT_TRUE(ValidateQuoteTemplate("(*DAYOFWEEK*) (*MSGSECOND*) no macros ( * here"));
  EXPECT_TRUE(ValidateQuoteTemplate(""));
  EXPECT_FALSE(ValidateQuoteTemplate("On (*DAYS*)"));
  EXPECT_FALSE(ValidateQuoteTemplate("On (*DAY"));
  EXPECT_FALSE(ValidateQuoteTemplate("On (*day*)"));
}

using PathsDialog = SettingsTest;

// Filling the boxes must not count as editing, so the mask starts at zero.
TEST_F(PathsDialog, OpensWithTheValuesInForce) {
  PathsDialogModel model(config, areas);
  EXPECT_EQ(model.Text(913), "C:\\BINK\\ConfMail.Out");
  EXPECT_EQ(model.Text(909), "C:\\MAIL\\");
  EXPECT_EQ(model.Text(915), "C:\\BINK\\");
  EXPECT_EQ(model.Text(920), config.QuoteLine);
  EXPECT_EQ(model.InitialFocus(), 913);
  EXPECT_EQ(model.ChangeMask(), 0u);
}

TEST_F(PathsDialog, DirectoriesGetSeparatorsAndOnlyMarkedKeysAreWritten) {
  // Ok creates this file if it is missing, so the path has to lie in the temporary directory.
  config.EchoOutPath = windows.file("ConfMail.Out");
  PathsDialogModel model(config, areas);
  model.Edit(909, "D:\\MATRIX");
  model.Edit(923, "D:\\SCAN.BAT");
  // Emptying the box still marks its key. The old value stays in force and is written again, which
  // is why NetFilesPath appears in the expected bytes.
  model.Edit(916, "");  // empty: unchanged
  DialogOutcome outcome = model.Ok(config, areas, &reporter);
  EXPECT_TRUE(outcome.close);
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(areas[0].path, "D:\\MATRIX\\");
  EXPECT_EQ(config.ScannerPath, "D:\\SCAN.BAT");
  EXPECT_EQ(config.NetFilesPath, "C:\\FILES\\");
  // The file is created although box 913 was not edited; its key is unmarked and so absent from
  // the settings file.
  EXPECT_TRUE(std::filesystem::exists(windows.file("ConfMail.Out")));
  EXPECT_EQ(SettingsBytes(),
            "[Velmora]\r\nNetMailPath=D:\\MATRIX\\\r\nNetFilesPath=C:\\FILES\\\r\n"
            "SystemAddress=2:250/10.0\r\nScannerPath=D:\\SCAN.BAT\r\n");
}

TEST_F(PathsDialog, BadQuoteTemplateKeepsTheDialogOpen) {
  const std::string before = config.QuoteLine;
  config.EchoOutPath = windows.file("ConfMail.Out");
  PathsDialogModel model(config, areas);
  model.Edit(920, "On (*DAYS*) you wrote:");
  model.Edit(909, "D:\\MATRIX");
  DialogOutcome outcome = model.Ok(config, areas, &reporter);
  EXPECT_FALSE(outcome.close);
  EXPECT_EQ(outcome.box, "Incorrect format in Quote Info Line!");
  EXPECT_EQ(outcome.focus, 920);
  EXPECT_EQ(config.QuoteLine, before);
  // The template is checked before the directories are replaced, so the edit of 909 has not
  // reached the record.
  EXPECT_EQ(areas[0].path, "C:\\MAIL\\");

  // The same model goes on after the refusal and keeps its earlier edits.
  model.Edit(920, "(*DAYOFWEEK*) (*SYSOP*):");
  EXPECT_TRUE(model.Ok(config, areas, &reporter).close);
  EXPECT_EQ(config.QuoteLine, "(*DAYOFWEEK*) (*SYSOP*):");
}

TEST_F(PathsDialog, EchoOutThatCannotBeCreated) {
  // The parent directories don't exist, so creating the file fails.
  const std::string badPath = windows.file("no/such/dir/ConfMail.Out");
  PathsDialogModel model(config, areas);
  model.Edit(913, badPath);
  model.Edit(914, "E:\\BINK");
  DialogOutcome outcome = model.Ok(config, areas, &reporter);
  EXPECT_FALSE(outcome.close);
  EXPECT_EQ(outcome.box, "Can't create " + badPath + "!");
  EXPECT_EQ(outcome.focus, 913);
  EXPECT_EQ(config.BinkleyPath, "E:\\BINK\\");  // already replaced, stays
}

}  // namespace
}  // namespace velmora::config
