// Menus and accelerators: accelerators are translated before any control sees the key,
// produce nothing while their item is grayed, and the menu hears its init messages first.
#include "platform/testing/scripts.h"
#include "test_support.h"

namespace plat::test {
namespace {

enum : std::uint16_t { Save = 405, Cut = 401, ChangeArea = 700, Renum = 807 };

ResourceSet resources() {
  ResourceSet r;
  MenuTemplate bar;
  bar.items.push_back(MenuTemplateItem{"Change &Area", ChangeArea, 0, {}});
  bar.items.push_back(MenuTemplateItem{"&Edit",
                                       0,
                                       mf::Popup,
                                       {{"Cu&t\tShift+Del", Cut, mf::Grayed, {}},
                                        {"", 0, mf::Separator, {}},
                                        {"Sa&ve\tCtrl+S", Save, mf::Grayed, {}}}});
  r.menus.push_back({ResId{std::string("Main")}, bar});
  r.accelerators.push_back(
      {ResId{std::string("Keys")},
       {{'S', false, true, false, Save}, {vk::Delete, true, false, false, Cut}}});
  return r;
}

class MenuTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    module = registerModule("menus", resources());
    main = makeRecorder();
    ASSERT_TRUE(setMenu(main, loadMenu(module, ResId{std::string("MAIN")})));
    accels = loadAccelerators(module, ResId{std::string("keys")});
    edit = makeChild(main, "EDIT", 1, ws::Border, {10, 10, 200, 30});
    setFocus(edit);
    testing::pump();
    log().clear();
  }
  // The main loop of a program: accelerators first, then translate and dispatch.
  void runLoop() {
    Message m;
    while (peekMessage(m, true)) {
      if (translateAccelerator(main, accels, m)) continue;
      translateMessage(m);
      dispatchMessage(m);
    }
  }
  std::vector<std::string> commands() {
    std::vector<std::string> out;
    for (const auto& e : log())
      if (e.rfind("command", 0) == 0 || e.rfind("initmenu", 0) == 0) out.push_back(e);
    return out;
  }
  Module module;
  Window main, edit;
  Accels accels;
};

TEST_P(MenuTest, GrayedItemBlocksItsAcceleratorAndTheKeyIsConsumed) {
  setWindowText(edit, "abc");
  log().clear();
  testing::pressKey('S', {false, true, false});
  runLoop();
  EXPECT_EQ(commands(), (std::vector<std::string>{"initmenu", "initmenupopup:1"}));
  EXPECT_EQ(windowText(edit), "abc");  // Ctrl+S never reached the edit
  log().clear();
  enableItem(menuOf(main), Save, mf::ByCommand | mf::Enabled);
  testing::pressKey('S', {false, true, false});
  runLoop();
  EXPECT_EQ(commands(), (std::vector<std::string>{"initmenu", "initmenupopup:1", "command:405:1"}));
}

TEST_P(MenuTest, InitMenuPopupCanEnableTheItemBeforeTheCheck) {
  static Menu barMenu;
  barMenu = menuOf(main);
  static WindowProc previous = nullptr;
  previous = subclassWindow(main, [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
    if (m == msg::InitMenuPopup) enableItem(barMenu, Cut, mf::ByCommand | mf::Enabled);
    return callWindowProc(previous, w, m, wp, lp);
  });
  testing::pressKey(vk::Delete, {true, false, false});
  runLoop();
  EXPECT_EQ(commands().back(), "command:401:1");
}

TEST_P(MenuTest, KeysThatAreNoAcceleratorReachTheControl) {
  testing::typeText("x");
  runLoop();
  EXPECT_EQ(windowText(edit), "x");
}

TEST_P(MenuTest, ItemsByCommandAndByPosition) {
  const Menu bar = menuOf(main);
  EXPECT_TRUE(testing::menuGrayed(main, Save));
  EXPECT_EQ(enableItem(bar, 1, mf::ByPosition | mf::Grayed), 0);
  EXPECT_EQ(itemState(bar, 1, mf::ByPosition).value() & mf::Grayed, mf::Grayed);
  const Menu edits = subMenu(bar, 1);
  ASSERT_TRUE(isMenu(edits));
  EXPECT_TRUE(appendItem(edits, 0, Renum, "&Renum MSGs\tR"));
  EXPECT_EQ(itemCount(edits), 4);
  EXPECT_EQ(checkItem(bar, Renum, mf::ByCommand | mf::Checked), 0);
  EXPECT_TRUE(testing::menuChecked(main, Renum));
  EXPECT_TRUE(deleteItem(bar, Renum, mf::ByCommand));
  EXPECT_FALSE(deleteItem(bar, Renum, mf::ByCommand));
  EXPECT_EQ(enableItem(bar, 999, mf::ByCommand), -1);
}

TEST_P(MenuTest, ChoosingAGrayedItemSendsNothing) {
  EXPECT_FALSE(chooseMenuItem(main, Save));
  EXPECT_TRUE(chooseMenuItem(main, ChangeArea));
  EXPECT_EQ(commands().back(), "command:700:0");
}

TEST_P(MenuTest, ClickOnACommandOfThePaintedBar) {
  const int barHeight = gdi::systemMetric(gdi::Metric::MenuBarHeight);
  testing::click(main, {12, -barHeight / 2});
  runLoop();
  EXPECT_EQ(commands(), (std::vector<std::string>{"initmenu", "command:700:0"}));
}

TEST_P(MenuTest, PopupOfThePaintedBarChoosesAnItem) {
  if (session.usesQt()) GTEST_SKIP() << "bar positions computed for the fixed-metrics backend";
  enableItem(menuOf(main), Cut, mf::ByCommand | mf::Enabled);
  const int barHeight = gdi::systemMetric(gdi::Metric::MenuBarHeight);
  // "Change Area" is 11 characters of 8 pixels from x 8, then 16 pixels of gap.
  testing::click(main, {115, -barHeight / 2});
  testing::click(main, {110, 12});  // the first item of the popup that opened below
  runLoop();
  EXPECT_EQ(commands(), (std::vector<std::string>{"initmenu", "initmenupopup:1", "initmenu",
                                                  "initmenupopup:1", "command:401:0"}));
  EXPECT_EQ(focus(), edit);  // the focus comes back from the popup
}

TEST_P(MenuTest, AltLetterOpensThePopupAndKeysChooseInIt) {
  enableItem(menuOf(main), Cut, mf::ByCommand | mf::Enabled);
  testing::pressKey('E', {false, false, true});  // Alt+E: "&Edit"
  testing::pressKey(vk::Down);
  testing::pressKey(vk::Return);
  runLoop();
  EXPECT_EQ(commands().back(), "command:401:0");
  EXPECT_EQ(focus(), edit);
}

TEST_P(MenuTest, TheOpenPopupsTitleIsInvertedOnTheBar) {
  if (session.usesQt()) GTEST_SKIP() << "bar positions computed for the fixed-metrics backend";
  // "Change Area" spans x 0..104 on the bar; "&Edit" starts there, its text at 112.
  static std::vector<std::optional<Rgb>> seen;
  seen.clear();
  static WindowProc previous = nullptr;
  previous = subclassWindow(main, [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
    if (m == msg::Timer) {  // runs inside the popup's loop
      killTimer(w, 5);
      seen.push_back(
          testing::pixelAt(w, {106, -gdi::systemMetric(gdi::Metric::MenuBarHeight) / 2}));
      testing::pressKey(vk::Escape);
      return 0;
    }
    return callWindowProc(previous, w, m, wp, lp);
  });
  setTimer(main, 5, 10);
  session.clock().advance(20);
  testing::pressKey('E', {false, false, true});
  runLoop();
  seen.push_back(testing::pixelAt(main, {106, -gdi::systemMetric(gdi::Metric::MenuBarHeight) / 2}));
  EXPECT_EQ(seen, (std::vector<std::optional<Rgb>>{Rgb{0, 0, 0}, Rgb{255, 255, 255}}));
}

TEST_P(MenuTest, NestedPopupsOpenToTheRightAndEscClosesOnlyTheInnerOne) {
  MenuTemplate bar;
  bar.items.push_back(MenuTemplateItem{
      "&View",
      0,
      mf::Popup,
      {{"&Next\tN", 109, 0, {}},
       {"&Sort by", 0, mf::Popup, {{"&Date", 901, 0, {}}, {"&Subject", 902, mf::Grayed, {}}}}}});
  const Menu old = menuOf(main);
  ASSERT_TRUE(setMenu(main, menuFromTemplate(bar)));
  destroyMenu(old);
  // Mnemonics all the way down.
  testing::pressKey('V', {false, false, true});
  testing::pressKey('S');
  testing::pressKey('D');
  runLoop();
  EXPECT_EQ(commands(), (std::vector<std::string>{"initmenu", "initmenupopup:0", "initmenupopup:1",
                                                  "initmenu", "initmenupopup:0", "command:901:0"}));
  // Esc closes the inner popup only; Return in the outer one then chooses its marked item.
  log().clear();
  testing::pressKey('V', {false, false, true});
  testing::pressKey(vk::Down);   // Next
  testing::pressKey(vk::Down);   // Sort by
  testing::pressKey(vk::Right);  // opens it
  testing::pressKey(vk::Escape);
  testing::pressKey(vk::Up);  // back to Next
  testing::pressKey(vk::Return);
  runLoop();
  EXPECT_EQ(commands().back(), "command:109:0");
  // A grayed item of the inner popup chooses nothing; Left then Esc close both.
  log().clear();
  testing::pressKey('V', {false, false, true});
  testing::pressKey('S');
  testing::pressKey('S');  // "&Subject" is grayed
  testing::pressKey(vk::Left);
  testing::pressKey(vk::Escape);
  runLoop();
  for (const std::string& c : commands()) EXPECT_EQ(c.rfind("command", 0), std::string::npos) << c;
  EXPECT_EQ(focus(), edit);
}

TEST_P(MenuTest, BarMnemonicIsTheLetterAfterASingleAmpersand) {
  // "&&" shows one "&" and is no mnemonic; Alt+Q still finds "&Quit" behind it.
  ASSERT_TRUE(appendItem(menuOf(main), 0, 808, "Save && &Quit"));
  testing::pressKey('Q', {false, false, true});
  runLoop();
  ASSERT_FALSE(commands().empty());
  EXPECT_EQ(commands().back(), "command:808:0");
}

TEST_P(MenuTest, AcceleratorsWinOverMenuMnemonics) {
  // Alt+A is the mnemonic of "Change &Area" and, here, an accelerator too.
  std::vector<Accel> keys{{'A', false, false, true, 555}};
  const Accels table = loadAccelerators(
      registerModule("more", ResourceSet{{}, {}, {}, {}, {{ResId{std::string("k")}, keys}}, {}}),
      ResId{std::string("k")});
  accels = table;
  testing::pressKey('A', {false, false, true});
  runLoop();
  EXPECT_EQ(commands().back(), "command:555:1");
}

TEST_P(MenuTest, FunctionKeyTenIsAnAcceleratorLikeAnyOtherKey) {
  // Without an entry for it F10 opens the bar's first popup ("&Edit", after the command
  // "Change &Area", which it does not choose); Escape closes it.
  testing::pressKey(vk::F10);
  testing::pressKey(vk::Escape);
  runLoop();
  EXPECT_EQ(commands(), (std::vector<std::string>{"initmenu", "initmenupopup:1"}));
  log().clear();
  // F10 arrives as a system key without Alt; a plain F10 entry takes it, Alt+F10 is apart.
  std::vector<Accel> keys{{.vk = vk::F10, .command = 556},
                          {.vk = vk::F10, .alt = true, .command = 557}};
  accels = loadAccelerators(
      registerModule("f10", ResourceSet{{}, {}, {}, {}, {{ResId{std::string("k")}, keys}}, {}}),
      ResId{std::string("k")});
  testing::pressKey(vk::F10);
  runLoop();
  ASSERT_FALSE(commands().empty());
  EXPECT_EQ(commands().back(), "command:556:1");
  log().clear();
  testing::pressKey(vk::F10, {false, false, true});
  runLoop();
  ASSERT_FALSE(commands().empty());
  EXPECT_EQ(commands().back(), "command:557:1");
}

TEST_P(MenuTest, SystemMenuCommandsArriveAsSysCommand) {
  static std::vector<WParam> sys;
  sys.clear();
  static WindowProc previous = nullptr;
  previous = subclassWindow(main, [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
    if (m == msg::SysCommand) sys.push_back(wp);
    return callWindowProc(previous, w, m, wp, lp);
  });
  const Menu s = systemMenu(main);
  appendItem(s, mf::Separator, 0, "");
  appendItem(s, 0, 15, "A&bout Kestrune");
  EXPECT_TRUE(chooseMenuItem(main, 15));
  EXPECT_EQ(sys, (std::vector<WParam>{15}));
}

TEST_P(MenuTest, AltSpaceShowsTheSystemMenuAndItsItemsArriveAsSysCommand) {
  static std::vector<std::string> seen;
  seen.clear();
  static WindowProc previous = nullptr;
  previous = subclassWindow(main, [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
    if (m == msg::SysCommand) seen.push_back("sys:" + std::to_string(wp));
    if (m == msg::InitMenu)
      seen.push_back(Menu{static_cast<std::uint16_t>(wp)} == systemMenu(w) ? "initmenu:system"
                                                                           : "initmenu:bar");
    if (m == msg::InitMenuPopup) seen.push_back("popup:system=" + std::to_string(hiWord(lp)));
    return callWindowProc(previous, w, m, wp, lp);
  });
  const Menu s = systemMenu(main);
  appendItem(s, mf::Separator, 0, "");
  appendItem(s, 0, 15, "A&bout Kestrune");
  // From the focused edit: Alt+Space, then the mnemonic B.
  testing::pressKey(vk::Space, {false, false, true});
  testing::pressKey('B');
  runLoop();
  EXPECT_EQ(seen, (std::vector<std::string>{"initmenu:system", "popup:system=1", "sys:15"}));
  EXPECT_EQ(focus(), edit);
  EXPECT_TRUE(isWindow(main));

  // The states follow the window: a restored window cannot be restored; Esc sends nothing.
  seen.clear();
  testing::pressKey(vk::Space, {false, false, true});
  testing::pressKey(vk::Escape);
  runLoop();
  EXPECT_EQ(seen, (std::vector<std::string>{"initmenu:system", "popup:system=1"}));
  EXPECT_EQ(itemState(s, 0xF120, mf::ByCommand).value_or(0) & mf::Grayed, mf::Grayed);
  EXPECT_EQ(itemState(s, 0xF030, mf::ByCommand).value_or(mf::Grayed) & mf::Grayed, 0);

  // Down to Close and Return: the default procedure closes the window.
  seen.clear();
  testing::pressKey(vk::Space, {false, false, true});
  testing::pressKey(vk::Up);  // from no mark, Up wraps to the last usable item
  testing::pressKey(vk::Up);  // past the separator to Close
  testing::pressKey(vk::Return);
  runLoop();
  EXPECT_EQ(seen.back(), "sys:61536");  // SC_CLOSE
  EXPECT_FALSE(isWindow(main));
}

TEST_P(MenuTest, DialogSystemMenuOnlyMovesAndCloses) {
  DialogTemplate t;
  t.caption = "Box";
  t.cx = 120;
  t.cy = 60;
  t.items.push_back(DialogItem{"BUTTON", "OK", 1, bs::DefPushButton | ws::TabStop, 10, 30, 40, 14});
  std::vector<std::uint16_t> sysIds;
  testing::DialogScript script;
  script.on(ResId{std::string("box")}, [&](testing::DialogDriver& d) {
    if (d.round() != 0) return;
    const Menu s = systemMenu(d.dialog());
    for (int i = 0; i < itemCount(s); ++i) sysIds.push_back(itemId(s, i).value_or(0));
    d.key(vk::Space, false, false, true);
    d.key('C');
  });
  const DialogProc endOnCommand = [](Window d, MessageId m, WParam wp, LParam) -> Result {
    if (m == msg::Command) endDialog(d, static_cast<Result>(wp));
    return m == msg::Command;
  };
  EXPECT_EQ(dialogBoxFromTemplate(t, main, endOnCommand, 0, ResId{std::string("box")}),
            2);  // Close is Cancel
  EXPECT_EQ(sysIds, (std::vector<std::uint16_t>{0xF010, 0, 0xF060}));
}

DIALDESK_ON_EVERY_BACKEND(MenuTest);

}  // namespace
}  // namespace plat::test
