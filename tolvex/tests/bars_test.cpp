// The bars through the window layer (its in-memory backend): layouts, blocks,
// the messages a button posts, and the lights. Also the library's load entry.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bars/layout.h"
#include "platform/win/backend.h"
#include "platform/win/winapi.h"
#include "tolvex/tolvex.h"

namespace {

using tolvex::bars::layoutButtons;

// The expected numbers follow a pitch of button plus 6. At width 200 three buttons of 60 leave 20
// pixels, so they start at 3 and step by 66; rows step by 46. The height is rows * 46 + 2: 48 for
// one row, 94 for two, 2 for none. At width 300 five buttons fill the row exactly, so no gap is
// left and x is i * 60.
TEST(ButtonLayout, RowsGapsAndHeight) {
  const auto one = layoutButtons(300, 5, 60, 40);
  EXPECT_EQ(one.height, 48);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(one.buttons[i].x, i * 60);
  const auto two = layoutButtons(200, 5, 60, 40);
  EXPECT_EQ(two.height, 94);
  const int xs[] = {3, 69, 135, 3, 69}, ys[] = {3, 3, 3, 49, 49};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(two.buttons[i].x, xs[i]) << i;
    EXPECT_EQ(two.buttons[i].y, ys[i]) << i;
  }
  EXPECT_EQ(layoutButtons(300, 0, 60, 40).height, 2);  // no buttons
  EXPECT_EQ(layoutButtons(40, 2, 60, 40).height, 94);  // narrower than a button: one per row
}

// With characters 8 wide and a light of 17, the pitch is 5 * 8 + 17 = 57, and one character of
// space stands before the light and again before its label. Fields follow the same idea with a gap
// of 5: index 2 is one past the last width and gives the end of the row, 5 + (30 + 5) + (40 + 5) =
// 85.
TEST(LightPlaces, PitchOfFiveCharactersAndALight) {
  EXPECT_EQ(tolvex::bars::lightLeft(0, 8, 17), 8);
  EXPECT_EQ(tolvex::bars::lightLeft(2, 8, 17), 2 * 57 + 8);
  EXPECT_EQ(tolvex::bars::lightLabelLeft(0, 8, 17), 8 + 17 + 8);
  const int widths[] = {30, 40};
  EXPECT_EQ(tolvex::bars::fieldLeft(widths, 5, 0), 5);
  EXPECT_EQ(tolvex::bars::fieldLeft(widths, 5, 2), 5 + 35 + 45);
}

// The log is static because frameProc is a free function and cannot reach the fixture. It
// therefore outlives a single test, and SetUp has to empty it.
std::vector<std::string>& posted() {
  static std::vector<std::string> log;
  return log;
}

// Writes down three kinds of message as text, in order of arrival, and then hands them on like the
// others. For MenuSelect just the low word of the long parameter is logged, which is why a closing
// selection reads "menuselect 0 65535".
plat::Result frameProc(plat::Window w, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  if (m == plat::msg::Command)
    posted().push_back("command " + std::to_string(wp) + " " + std::to_string(lp));
  else if (m == plat::msg::MenuSelect)
    posted().push_back("menuselect " + std::to_string(wp) + " " + std::to_string(plat::loWord(lp)));
  else if (m == plat::msg::InitMenu)
    posted().push_back("initmenu");
  return plat::defWindowProc(w, m, wp, lp);
}

class BarsTest : public ::testing::Test {
 protected:
  // The order matters: the host must run before the library can register its classes, and the
  // frame's class needs the module registered first. The two strings of the module are the ones
  // the tests refer to by number.
  void SetUp() override {
    ASSERT_TRUE(plat::host::start());
    ASSERT_EQ(LIBMAIN(0), 1);
    module = plat::registerModule(
        "bars-test", plat::ResourceSet{{{1, "Online"}, {2, "12:00 PM"}}, {}, {}, {}, {}, {}});
    plat::WindowClass request;
    request.name = "BarsTestFrame";
    request.proc = frameProc;
    request.module = module;
    plat::registerClass(request);
    plat::CreateParams create;
    create.cls = "BarsTestFrame";
    create.style = plat::ws::OverlappedWindow | plat::ws::Visible;
    create.x = create.y = 0;
    create.width = 640;
    create.height = 480;
    create.module = module;
    frame = plat::createWindow(create);
    // Cleared last, so that neither an earlier test nor the creation of the frame leaves entries
    // in the log.
    posted().clear();
  }
  // Undoes SetUp in reverse: the frame goes with its child windows while their classes still
  // exist, then the library is unloaded, then the host stops.
  void TearDown() override {
    plat::destroyWindow(frame);
    WEP(0);
    plat::host::stop();
  }
  // Inserts a button at the given position and looks it up again by its command number. BB_FIND
  // packs the window into the low word and the position into the high word. A button that the bar
  // refused is not found, so the result is then a null window.
  plat::Window addButton(plat::Window bar, int position, std::uint16_t command,
                         bool enabled = true) {
    // The 77 comes back in the log as the long parameter of both MenuSelect and Command. The
    // picture is 0, so these buttons have none.
    const ButtonDesc desc{frame.v, command, 77, 0, static_cast<int16_t>(enabled)};
    // The long parameter is the address of a local, which is good for a sent message but would
    // dangle in a posted one.
    plat::sendMessage(bar, BAR_ADD, static_cast<plat::WParam>(position),
                      reinterpret_cast<plat::LParam>(&desc));
    return plat::Window{
        static_cast<std::uint16_t>(plat::loWord(plat::sendMessage(bar, BB_FIND, command)))};
  }
  plat::Module module;
  plat::Window frame;
};

TEST_F(BarsTest, LoadRegistersTheSixClasses) {
  for (const char* name :
       {"TxtWindow", "StatusBar", "InfoBar", "ButtonBar", "Buttons", "LightsBar"})
    EXPECT_TRUE(plat::classExists(name)) << name;
}

TEST_F(BarsTest, ErrorBoxShowsTheStringInDialog750) {
  std::string shown, caption;
  // ERRORBOX does not return until its dialog is answered, so the test has to act from inside the
  // call. The hook waits until the active window is a dialog, reads its texts and then answers
  // with command 1, which is also the value ERRORBOX returns.
  plat::host::hooks().inputIdle = [&] {
    const plat::Window dialog = plat::activeWindow();
    if (!plat::isDialog(dialog)) return false;
    shown = plat::dialogItemText(dialog, TOLVEX_IDC_ERRORTEXT);
    caption = plat::windowText(dialog);
    plat::sendMessage(dialog, plat::msg::Command, 1, 0);
    return true;
  };
  EXPECT_EQ(ERRORBOX(frame.v, module.v, 1), 1);
  // The hook holds references to the two local strings and must be gone before they are.
  plat::host::hooks().inputIdle = nullptr;
  EXPECT_EQ(shown, "Online");
  EXPECT_EQ(caption, "Torvane Error");
}

// A printer that keeps what reaches it.
struct PaperPrinter : plat::print::Printer {
  // Not owned: the vector belongs to the test and must outlive the printer.
  std::vector<std::string>* log;
  explicit PaperPrinter(std::vector<std::string>* l) : log(l) {}
  // Besides the page length these numbers give the line width, 400 / 5 = 80 characters, and the
  // pitch of 10 + 2 = 12 that the positions in the log are multiples of.
  plat::print::PrinterMetrics metrics() const override {
    plat::print::PrinterMetrics m;
    m.horizontalRes = 400;
    m.verticalRes = 120;  // 120 / (10 + 2) - 6 = 4 lines a page: 3 and 4
    m.font.height = 10;
    m.font.externalLeading = 2;
    m.font.averageWidth = 5;
    return m;
  }
  int startDocument(std::string_view name) override {
    log->push_back("start " + std::string(name));
    return 1;
  }
  void text(int, int y, std::string_view bytes, const plat::gdi::FontDesc&) override {
    log->push_back(std::to_string(y) + ":" + std::string(bytes));
  }
  int endPage() override {
    log->push_back("page");
    return 1;
  }
  int endDocument() override {
    log->push_back("end");
    return 1;
  }
  void abortDocument() override { log->push_back("abort"); }
};

TEST_F(BarsTest, PrintSupportDrivesThePlatformPrinter) {
  std::vector<std::string> paper;
  // The factory ignores the three names it is given and captures the log by reference, so it is
  // taken out again before the test ends.
  plat::print::setPrinterFactory([&](std::string_view, std::string_view, std::string_view) {
    return std::make_unique<PaperPrinter>(&paper);
  });
  PrintJob job{};
  std::strcpy(job.device, "Paper");
  std::strcpy(job.driver, "PAPER.DRV");
  std::strcpy(job.output, "LPT1:");
  std::strcpy(job.document, "Log");
  ASSERT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), 0);
  EXPECT_EQ(job.linesPerPage, 4);
  EXPECT_EQ(job.charsPerLine, 80);
  // The length goes in beside the pointer. Three lines are one more than fit between the top and
  // the bottom of this page, which forces a page break.
  for (const char* line : {"one", "two", "three"})
    PRINTSUPPORT(PRINT_LINE, &job, static_cast<int16_t>(std::strlen(line)), line);
  EXPECT_EQ(PRINTSUPPORT(PRINT_CLOSE, &job, 0, nullptr), 0);
  plat::print::setPrinterFactory(nullptr);
  EXPECT_EQ(paper, (std::vector<std::string>{"start Log", "36:one", "48:two", "page", "36:three",
                                             "page", "end"}));
}

// Runs without the fixture, because the class name must be taken after the host starts and before
// the library loads. LIBMAIN answers 0 for a refused load.
TEST(LibraryLoad, RefusedWhenAClassCannotBeRegistered) {
  ASSERT_TRUE(plat::host::start());
  plat::WindowClass taken;
  taken.name = "ButtonBar";
  taken.proc = plat::defWindowProc;
  ASSERT_TRUE(plat::registerClass(taken));
  EXPECT_EQ(LIBMAIN(0), 0);
  EXPECT_FALSE(plat::classExists("TxtWindow"));  // nothing half-registered is left
  EXPECT_FALSE(plat::classExists("StatusBar"));
  plat::host::stop();
}

// SetUp has already loaded the library once. Creating and laying out windows afterwards shows that
// the second call did not take the classes or the state behind them away.
TEST_F(BarsTest, ASecondLoadKeepsTheLoadedLibrary) {
  ASSERT_EQ(LIBMAIN(0), 1);
  const plat::Window bar{CREATESTATUSBAR(frame.v)};
  ASSERT_TRUE(bar);
  EXPECT_GT(plat::sendMessage(bar, BAR_LAYOUT, 0, TOLVEX_MAKELONG(600, 400)), 8);
  const plat::Window text{CREATETXTWINDOW(frame.v)};
  EXPECT_TRUE(text);
}

TEST_F(BarsTest, StatusBarLaysOutAlongTheBottom) {
  const plat::Window bar{CREATESTATUSBAR(frame.v)};
  ASSERT_TRUE(bar);
  // With 1 as the word parameter the status bar answers 0, so it takes no height; with 0 it
  // returns its height.
  EXPECT_EQ(plat::sendMessage(bar, BAR_LAYOUT, 1, TOLVEX_MAKELONG(600, 400)), 0);
  const plat::Result height = plat::sendMessage(bar, BAR_LAYOUT, 0, TOLVEX_MAKELONG(600, 400));
  EXPECT_GT(height, 8);
  const plat::Rect r = plat::windowRect(bar);
  // The window is 2 wider than the 600 given and 1 taller than the height returned: the callers'
  // number is not the size of the window.
  EXPECT_EQ(r.width(), 602);
  EXPECT_EQ(r.height(), height + 1);
  const std::string longText(300, 'x');
  plat::sendMessage(bar, BAR_SETTEXT, 0,
                    reinterpret_cast<plat::LParam>(longText.c_str()));  // cut to 127
}

// A field is added by module and string number packed into one long, here string 1, "Online". The
// bar is laid out again after the addition, and its width is compared with that of the empty bar.
TEST_F(BarsTest, InfoBarFieldsAndTheirIndices) {
  const plat::Window bar{CREATEINFOBAR(frame.v)};
  plat::sendMessage(bar, BAR_LAYOUT, 0, TOLVEX_MAKELONG(600, 0));
  const int empty = plat::windowRect(bar).width();
  plat::sendMessage(bar, BAR_ADD, 0, TOLVEX_MAKELONG(module.v, 1));
  plat::sendMessage(bar, BAR_LAYOUT, 0, TOLVEX_MAKELONG(600, 0));
  const int one = plat::windowRect(bar).width();
  EXPECT_GT(one, empty);
  // windowRect is in screen coordinates, while the x given to BAR_LAYOUT is in the client area of
  // the frame, hence the conversion.
  const plat::Point right = plat::screenToClient(frame, {plat::windowRect(bar).right, 0});
  EXPECT_EQ(right.x, 600);  // right-aligned at the x given
  // One field exists, so index 0 is the sole valid one. Indices 5 and 9 must be passed over
  // without harm, and the bar must still take a text afterwards.
  plat::sendMessage(bar, BAR_SETTEXT, 5, reinterpret_cast<plat::LParam>("no such field"));
  plat::sendMessage(bar, IB_BLANK, 9, 0);
  plat::sendMessage(bar, BAR_SETTEXT, 0, reinterpret_cast<plat::LParam>("fine"));
}

// A button acts like a menu towards the frame: the press gives InitMenu and a selection, the
// release closes the selection and then sends the command. The messages are posted, so nothing is
// in the log until pumpPending runs.
TEST_F(BarsTest, ButtonPressReleaseAndLeave) {
  const plat::Window bar{CREATEBUTTONBAR(frame.v)};
  const plat::Window button = addButton(bar, 0, 501);
  ASSERT_TRUE(button);
  plat::sendMessage(bar, BAR_LAYOUT, 0, TOLVEX_MAKELONG(600, 0));
  plat::sendMessage(button, plat::msg::LButtonDown, plat::mk::LButton, plat::packPoint(5, 5));
  plat::sendMessage(button, plat::msg::LButtonUp, 0, plat::packPoint(5, 5));
  plat::pumpPending();
  EXPECT_EQ(posted(), (std::vector<std::string>{"initmenu", "menuselect 501 77",
                                                "menuselect 0 65535", "command 501 77"}));
  posted().clear();
  plat::sendMessage(button, plat::msg::LButtonDown, plat::mk::LButton, plat::packPoint(5, 5));
  // x = -3 lies left of the button while the mouse is still held. The selection is closed as
  // before, but the release outside gives no command.
  plat::sendMessage(button, plat::msg::MouseMove, plat::mk::LButton, plat::packPoint(-3, 5));
  plat::sendMessage(button, plat::msg::LButtonUp, 0, plat::packPoint(-3, 5));
  plat::pumpPending();
  EXPECT_EQ(posted(),
            (std::vector<std::string>{"initmenu", "menuselect 501 77", "menuselect 0 65535"}));
}

TEST_F(BarsTest, DisabledButtonIgnoresTheMouseAndFlashGivesNoCommand) {
  const plat::Window bar{CREATEBUTTONBAR(frame.v)};
  const plat::Window off = addButton(bar, 0, 600, false);
  addButton(bar, 1, 601);
  plat::sendMessage(bar, BAR_LAYOUT, 0, TOLVEX_MAKELONG(600, 0));
  plat::sendMessage(off, plat::msg::LButtonDown, plat::mk::LButton, plat::packPoint(5, 5));
  plat::sendMessage(off, plat::msg::LButtonUp, 0, plat::packPoint(5, 5));
  plat::pumpPending();
  EXPECT_TRUE(posted().empty());
  // Flashing the button at position 1 runs through the same selection messages as a press and a
  // release, without the command at the end.
  plat::sendMessage(bar, BB_FLASH, 1, 0);
  plat::pumpPending();
  EXPECT_EQ(posted(),
            (std::vector<std::string>{"initmenu", "menuselect 601 77", "menuselect 0 65535"}));
}

TEST_F(BarsTest, FindInsertAndDelete) {
  const plat::Window bar{CREATEBUTTONBAR(frame.v)};
  addButton(bar, 0, 10);
  addButton(bar, 0, 20);  // inserted before: positions 0 = 20, 1 = 10
  EXPECT_EQ(plat::hiWord(plat::sendMessage(bar, BB_FIND, 10)), 1);
  EXPECT_EQ(plat::hiWord(plat::sendMessage(bar, BB_FIND, 20)), 0);
  // A command that is not found gives position 0xFFFF and window 0; position 0 alone would be a
  // valid answer.
  EXPECT_EQ(plat::hiWord(plat::sendMessage(bar, BB_FIND, 99)), 0xFFFF);
  EXPECT_EQ(plat::loWord(plat::sendMessage(bar, BB_FIND, 99)), 0);
  // Removes command 20, and command 10 moves down from position 1 to 0.
  plat::sendMessage(bar, BB_DELETE, 0, 0);
  EXPECT_EQ(plat::hiWord(plat::sendMessage(bar, BB_FIND, 10)), 0);
  EXPECT_EQ(plat::hiWord(plat::sendMessage(bar, BB_FIND, 20)), 0xFFFF);
  plat::sendMessage(bar, BB_DELETE, 7, 0);  // no such position
  // One button is left from above, so 24 more fit: commands 1000 to 1023. Each goes in at position
  // 0, which leaves 1023 in front, and 1024 is the first one refused.
  for (int i = 0; i < 30; ++i)
    addButton(bar, 0, static_cast<std::uint16_t>(1000 + i));  // only 25 fit
  EXPECT_EQ(plat::hiWord(plat::sendMessage(bar, BB_FIND, 1023)), 0);
  EXPECT_EQ(plat::hiWord(plat::sendMessage(bar, BB_FIND, 1024)), 0xFFFF);
  // 25 buttons at width 300 stand five to a row in five rows, which makes 5 * 46 + 2 = 232. The
  // bar returns one less, 231.
  EXPECT_EQ(plat::sendMessage(bar, BAR_LAYOUT, 0, TOLVEX_MAKELONG(300, 0)), (46 * 5 + 2) - 1);
}

TEST_F(BarsTest, ButtonOwnsItsPictureAcrossNewDescriptions) {
  const plat::Window bar{CREATEBUTTONBAR(frame.v)};
  const plat::Gdi first = plat::gdi::createBitmap(54, 34);
  const plat::Gdi second = plat::gdi::createBitmap(54, 34);
  // The same description is sent three times with one field changed, so each step shows the effect
  // of that field on who holds the bitmap.
  ButtonDesc desc{frame.v, 70, 0, first.v, 1};
  plat::sendMessage(bar, BAR_ADD, 0, reinterpret_cast<plat::LParam>(&desc));
  desc.enabled = 0;  // the same picture, now disabled: the picture must survive
  plat::sendMessage(bar, BB_SET, 0, reinterpret_cast<plat::LParam>(&desc));
  EXPECT_TRUE(plat::gdi::isObject(first));
  desc.picture = second.v;  // a new picture replaces and deletes the old one
  plat::sendMessage(bar, BB_SET, 0, reinterpret_cast<plat::LParam>(&desc));
  EXPECT_FALSE(plat::gdi::isObject(first));
  EXPECT_TRUE(plat::gdi::isObject(second));
  plat::destroyWindow(bar);  // the button deletes the picture it holds
  EXPECT_FALSE(plat::gdi::isObject(second));
}

TEST_F(BarsTest, NewDescriptionDuringAPressLetsTheMouseGo) {
  const plat::Window bar{CREATEBUTTONBAR(frame.v)};
  const plat::Window button = addButton(bar, 0, 80);
  plat::sendMessage(bar, BAR_LAYOUT, 0, TOLVEX_MAKELONG(600, 0));
  plat::sendMessage(button, plat::msg::LButtonDown, plat::mk::LButton, plat::packPoint(5, 5));
  // Must hold before the change, or the later check for no capture would prove nothing.
  ASSERT_EQ(plat::capture(), button);
  const ButtonDesc disabled{frame.v, 80, 77, 0, 0};
  plat::sendMessage(bar, BB_SET, 0, reinterpret_cast<plat::LParam>(&disabled));
  EXPECT_FALSE(plat::capture());  // tracking ended, so nothing would release it later
  plat::sendMessage(button, plat::msg::LButtonUp, 0, plat::packPoint(5, 5));
  plat::pumpPending();
  // The log stops at the press: the release finds no tracking, so neither the closing selection
  // nor a command is posted.
  EXPECT_EQ(posted(), (std::vector<std::string>{"initmenu", "menuselect 80 77"}));  // no command
}

// The bar must be at least as high as a light of 17 and 6 more. SETLIGHTS answers 1 even for light
// 0, so its result does not tell whether a light changed.
TEST_F(BarsTest, LightsBarKeepsTheStates) {
  const plat::Window bar{CREATELIGHTSBAR(frame.v)};
  const plat::Result height = plat::sendMessage(bar, BAR_LAYOUT, 0, TOLVEX_MAKELONG(600, 300));
  EXPECT_GE(height, 17 + 6);
  EXPECT_EQ(SETLIGHTS(bar.v, 4, 1), 1);
  EXPECT_EQ(SETLIGHTS(bar.v, 0, 1), 1);  // no such light: ignored
  EXPECT_EQ(SETLIGHTS(bar.v, 10, 1), 1);
  EXPECT_EQ(plat::sendMessage(bar, LTB_SETLIGHT, 5, 1), 0);
  // Asks for the painting now, so that the drawing code runs with lights switched on.
  plat::updateWindow(bar);
}

}  // namespace
