// Window data, painting, GDI, blocks, resources, clipboard, program start and beeps.
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/dos/path.h"
#include "platform/testing/scripts.h"
#include "test_support.h"

namespace plat::test {
namespace {

using ServicesTest = LayerTest;

constexpr std::uint32_t CaretBlinkTestMs = 530;  // the caret's blink half-period

// Recorder windows are registered with one extra slot, so slot 0 holds the pointer and slot 1
// reads as 0. Setting a slot returns its former value, here 0.
TEST_P(ServicesTest, ExtraWordsPropertiesAndSubclassChaining) {
  const Window w = makeRecorder();
  int value = 5;
  EXPECT_EQ(setWindowSlot(w, 0, reinterpret_cast<LParam>(&value)), 0);
  EXPECT_EQ(reinterpret_cast<int*>(windowSlot(w, 0)), &value);
  EXPECT_EQ(windowSlot(w, 1), 0);  // out of range
  EXPECT_TRUE(setProp(w, PropKey{std::uint16_t{100}}, 77));
  // Property names match without regard to case: the value stored under "Block" is read back below
  // through "BLOCK". Numbers and names serve as separate kinds of key.
  EXPECT_TRUE(setProp(w, PropKey{std::string("Block")}, 88));
  EXPECT_EQ(getProp(w, PropKey{std::uint16_t{100}}), 77);
  EXPECT_EQ(getProp(w, PropKey{std::string("BLOCK")}), 88);
  EXPECT_EQ(removeProp(w, PropKey{std::uint16_t{100}}), 77);
  EXPECT_EQ(getProp(w, PropKey{std::uint16_t{100}}), 0);
  // The replacement procedure is a lambda converted to a plain function pointer, so it cannot
  // capture. The procedure it chains to must therefore live in static storage.
  static WindowProc previous = nullptr;
  previous = subclassWindow(w, [](Window h, MessageId m, WParam wp, LParam lp) -> Result {
    if (m == msg::User) return 1000 + callWindowProc(previous, h, m, wp, lp);
    return callWindowProc(previous, h, m, wp, lp);
  });
  // Creating and showing the window may already have logged focus messages, so the log is emptied
  // to leave just the message sent next.
  log().clear();
  // The result shows that both procedures ran: recorderProc logs "user:3" and falls through to a
  // default result of 0, then the subclass adds 1000.
  EXPECT_EQ(sendMessage(w, msg::User, 3), 1000);
  EXPECT_EQ(log(), (std::vector<std::string>{"user:3"}));
}

TEST_P(ServicesTest, ChildrenByIdAndDestructionInsideTheParentsDestroy) {
  // Static so that the class procedure, a lambda without captures, can reach it. It is assigned
  // after the parent exists but before the parent is destroyed, which is when the procedure reads
  // it.
  static Window kid;
  registerClass(WindowClass{"Destroyer",
                            0,
                            [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
                              // The parent destroys one child by hand while its own destruction is
                              // under way. The layer's handling of the remaining children must
                              // therefore cope with a child that has vanished in the meantime.
                              if (m == msg::Destroy) destroyWindow(kid);
                              return defWindowProc(w, m, wp, lp);
                            },
                            0,
                            {},
                            Cursor::Arrow,
                            {},
                            {},
                            {}});
  const Window top = createWindow(
      CreateParams{"Destroyer", "T", ws::OverlappedWindow, 0, 0, 200, 200, {}, 0, {}, {}, 0});
  kid = makeChild(top, "STATIC", 42, 0, {0, 0, 10, 10}, "x");
  const Window other = makeChild(top, "STATIC", 43, 0, {0, 20, 10, 30});
  EXPECT_EQ(childById(top, 42), kid);
  EXPECT_EQ(parentOf(kid), top);
  EXPECT_EQ(idOf(other), 43);
  EXPECT_TRUE(destroyWindow(top));
  EXPECT_FALSE(isWindow(kid));
  EXPECT_FALSE(isWindow(other));
}

TEST_P(ServicesTest, HandlesFitInSixteenBitsAndTextsAreBytes) {
  const Window w = makeRecorder();
  EXPECT_NE(w.v, 0);
  // Bytes above 0x7F and a control byte must come back exactly as they went in, with no conversion
  // between character sets.
  const std::string bytes = "Caf\x82 \xA3 \x01";
  setWindowText(w, bytes);
  EXPECT_EQ(windowText(w), bytes);
  // The limit counts text bytes alone: 3 gives three characters. loadString differs, as its limit
  // leaves room for a terminator.
  EXPECT_EQ(windowText(w, 3), "Caf");
}

TEST_P(ServicesTest, ValidatedWindowsGetNoPaint) {
  const Window w = makeRecorder();
  // Showing the window leaves a first paint pending. It is delivered here and then cleared from
  // the log, so that an entry seen later can come just from the calls below.
  testing::pump();
  log().clear();
  invalidateRect(w, std::nullopt, true);
  // No rectangle means the whole client area, so this cancels the invalidation just made and the
  // pump finds nothing to paint.
  validateRect(w, std::nullopt);
  testing::pump();
  EXPECT_TRUE(log().empty());
  invalidateRect(w, Rect{0, 0, 10, 10}, false);
  EXPECT_EQ(updateRect(w), (std::optional<Rect>{Rect{0, 0, 10, 10}}));
  // updateWindow delivers the pending paint at once, without a pump, so the log can be checked
  // right after it.
  updateWindow(w);
  EXPECT_EQ(log(), (std::vector<std::string>{"paint"}));
}

TEST_P(ServicesTest, GrowingRepaintsOnlyTheNewPartUnlessTheClassAsksForAll) {
  registerClass(WindowClass{"Plain", 0, defWindowProc, 0, {}, Cursor::Arrow, {}, {}, {}});
  registerClass(WindowClass{
      "Redraw", cs::HRedraw | cs::VRedraw, defWindowProc, 0, {}, Cursor::Arrow, {}, {}, {}});
  const Window top = makeRecorder();
  const Window plain = makeChild(top, "Plain", 1, 0, {0, 0, 50, 40});
  const Window redraw = makeChild(top, "Redraw", 2, 0, {100, 0, 150, 40});
  // The first paints must be done before the resize. Otherwise the children's whole areas would
  // still be pending and would hide the difference between the two classes.
  testing::pump();
  // Width goes from 50 to 80 at the same height, so just the strip from x 50 to 80 is new. The
  // rectangles are in the child's own client coordinates.
  moveWindow(plain, 0, 0, 80, 40, true);
  // This one grows from 50 to 70 wide, but its class style asks for a full redraw on a size
  // change, so all 70 by 40 pixels become pending.
  moveWindow(redraw, 100, 0, 70, 40, true);
  EXPECT_EQ(updateRect(plain), (std::optional<Rect>{Rect{50, 0, 80, 40}}));
  EXPECT_EQ(updateRect(redraw), (std::optional<Rect>{Rect{0, 0, 70, 40}}));
}

TEST_P(ServicesTest, ParentChoosesAStaticsColoursThroughCtlColor) {
  registerClass(
      WindowClass{"Colourful",
                  0,
                  [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
                    // The high word of lp tells which kind of control is asking, and wp carries
                    // the context it is about to draw with. The text colour is set on that
                    // context, while the background is chosen by the returned brush handle.
                    if (m == msg::CtlColor && hiWord(lp) == ctlcolor::Static) {
                      gdi::setTextColor(Dc{static_cast<std::uint16_t>(wp)}, Rgb{255, 0, 0});
                      return gdi::stockBrush(Rgb{0, 0, 255}).v;
                    }
                    return defWindowProc(w, m, wp, lp);
                  },
                  0,
                  {},
                  Cursor::Arrow,
                  {},
                  {},
                  {}});
  const Window top = createWindow(CreateParams{
      "Colourful", "C", ws::OverlappedWindow | ws::Visible, 0, 0, 300, 200, {}, 0, {}, {}, 0});
  const Window label = makeChild(top, "STATIC", 5, ss::Left, {0, 0, 200, 20}, "W");
  testing::pump();
  // The single letter ends well before x 150, so this pixel shows the brush and not the text.
  EXPECT_EQ(testing::pixelAt(label, {150, 10}), (std::optional<Rgb>{Rgb{0, 0, 255}}));
  // The memory backend draws a glyph as a solid block in a cell 8 wide and 16 high, so (4, 8) lies
  // inside the "W". Qt draws real letter shapes, where the colour of one given pixel cannot be
  // relied on.
  if (!session.usesQt()) {
    EXPECT_EQ(testing::pixelAt(label, {4, 8}),
              (std::optional<Rgb>{Rgb{255, 0, 0}}));  // the glyph block
  }
}

TEST_P(ServicesTest, DrawingOutsidePaintStaysInTheImage) {
  const Window w = makeRecorder();
  testing::pump();
  const Dc dc = getDc(w);
  gdi::fillRect(dc, Rect{10, 10, 20, 20}, gdi::stockBrush(Rgb{0, 128, 128}));
  // Inverting takes each channel from 255: (0, 128, 128) becomes (255, 127, 127). Just the lower
  // right quarter of the square is inverted, so (12, 12) keeps the fill colour.
  gdi::invertRect(dc, Rect{15, 15, 20, 20});
  releaseDc(w, dc);
  EXPECT_EQ(testing::pixelAt(w, {12, 12}), (std::optional<Rgb>{Rgb{0, 128, 128}}));
  EXPECT_EQ(testing::pixelAt(w, {16, 16}), (std::optional<Rgb>{Rgb{255, 127, 127}}));
}

TEST_P(ServicesTest, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredStrip) {
  const Window w = makeRecorder();
  testing::pump();
  const Dc dc = getDc(w);
  gdi::fillRect(dc, Rect{0, 40, 20, 50}, gdi::stockBrush(Rgb{255, 0, 0}));
  releaseDc(w, dc);
  // The client area is asked for because the 400 by 300 given at creation is the size of the whole
  // window, frame included.
  const Rect c = clientRect(w);
  // A vertical offset of -20 moves the content up: the red band at y 40 to 50 lands at 20 to 30,
  // which covers (5, 25). The bottom 20 rows have no content to take and become the update area.
  scrollWindow(w, 0, -20, std::nullopt, std::nullopt);
  EXPECT_EQ(testing::pixelAt(w, {5, 25}), (std::optional<Rgb>{Rgb{255, 0, 0}}));
  EXPECT_EQ(updateRect(w), (std::optional<Rect>{Rect{0, c.bottom - 20, c.right, c.bottom}}));
}

TEST_P(ServicesTest, RectangleWithHollowBrushDrawsOnlyTheOutline) {
  const Window w = makeRecorder();
  testing::pump();
  const Dc dc = getDc(w);
  gdi::fillRect(dc, Rect{0, 0, 40, 40}, gdi::stockBrush(Rgb{0, 255, 0}));
  // The hollow brush makes the rectangle skip its interior, so the green stays at (20, 20), while
  // the black pen still draws the left edge through (10, 20).
  gdi::selectObject(dc, gdi::hollowBrush());
  gdi::selectObject(dc, gdi::stockPen(Rgb{0, 0, 0}));
  gdi::rectangle(dc, Rect{10, 10, 30, 30});
  releaseDc(w, dc);
  EXPECT_EQ(testing::pixelAt(w, {10, 20}), (std::optional<Rgb>{Rgb{0, 0, 0}}));
  EXPECT_EQ(testing::pixelAt(w, {20, 20}), (std::optional<Rgb>{Rgb{0, 255, 0}}));
}

TEST_P(ServicesTest, MemoryDcBlitsABitmapIntoAWindow) {
  const Window w = makeRecorder();
  testing::pump();
  const Dc screen = getDc(w);
  const Dc mem = gdi::createCompatibleDc(screen);
  const Gdi bm = gdi::createBitmap(8, 8);
  EXPECT_EQ(gdi::bitmapSize(bm), (std::pair<int, int>{8, 8}));
  // A memory context draws into the bitmap selected into it, so this must come before the fill.
  gdi::selectObject(mem, bm);
  gdi::fillRect(mem, Rect{0, 0, 8, 8}, gdi::stockBrush(Rgb{0, 0, 255}));
  // The source starts at (0, 0) and lands at (30, 30), so the window pixel (33, 33) checked below
  // comes from bitmap pixel (3, 3).
  gdi::bitBlt(screen, Rect{30, 30, 38, 38}, mem, Point{0, 0});
  // The context goes first, so that the bitmap is no longer selected anywhere when it is deleted.
  gdi::deleteDc(mem);
  releaseDc(w, screen);
  EXPECT_TRUE(gdi::deleteObject(bm));
  EXPECT_FALSE(gdi::deleteObject(gdi::stockBrush(Rgb{0, 0, 0})));  // stock objects stay
  EXPECT_EQ(testing::pixelAt(w, {33, 33}), (std::optional<Rgb>{Rgb{0, 0, 255}}));
}

TEST_P(ServicesTest, FontsCarryTheirCharset) {
  const Dc dc = getDc(makeRecorder());
  gdi::selectObject(dc, gdi::stockFont(gdi::StockFont::OemFixed));
  EXPECT_EQ(gdi::textMetrics(dc).charset, gdi::Charset::Oem);
  const Gdi helv =
      gdi::createFont(gdi::FontDesc{"helv", 16, 400, false, false, gdi::Charset::Ansi});
  gdi::selectObject(dc, helv);
  const gdi::TextMetrics tm = gdi::textMetrics(dc);
  EXPECT_EQ(tm.charset, gdi::Charset::Ansi);
  EXPECT_GT(tm.height, 0);
  // Text width is the plain sum of the character widths, with no kerning between letters. Code
  // that adds up single characters gets the same result as measuring the whole string.
  EXPECT_EQ(gdi::textWidth(dc, "ab"), gdi::charWidth(dc, 'a') + gdi::charWidth(dc, 'b'));
}

TEST_P(ServicesTest, ScreenDcGivesMetricsAndDrawsNothing) {
  // An empty window handle asks for the context of the screen. Callers use it to measure, and
  // textOut on it still reports success.
  const Dc screen = getDc({});
  ASSERT_TRUE(screen);
  EXPECT_GT(gdi::textMetrics(screen).height, 0);
  EXPECT_EQ(gdi::deviceCaps(screen, gdi::Cap::HorzRes),
            gdi::systemMetric(gdi::Metric::ScreenWidth));
  EXPECT_TRUE(gdi::textOut(screen, 0, 0, "nowhere"));
  releaseDc({}, screen);
}

TEST_P(ServicesTest, CaretIsTheLayersOwn) {
  const Window w = makeRecorder();
  EXPECT_TRUE(createCaret(w, 8, 16));
  // A new caret starts hidden and needs a showCaret before it appears.
  EXPECT_FALSE(caret().shown);
  showCaret(w);
  setCaretPos({24, 32});
  EXPECT_EQ(caret().pos, (Point{24, 32}));
  EXPECT_TRUE(caret().shown);
  // Two hides need two shows. After the single show below one hide is still open, so the caret
  // stays hidden.
  hideCaret(w);
  hideCaret(w);
  showCaret(w);
  EXPECT_FALSE(caret().shown);  // hides nest
  EXPECT_TRUE(destroyCaret());
  EXPECT_FALSE(caret().owner);
}

TEST_P(ServicesTest, ShownCaretBlinksOnTheClockAndStaysLitWhileMoved) {
  const Window w = makeRecorder();
  testing::pump();  // the white background is painted
  const std::optional<Rgb> white = Rgb{255, 255, 255}, black = Rgb{0, 0, 0};
  // The caret will cover x 24 to 32 and y 32 to 48, so this pixel lies inside it and must be white
  // to begin with.
  ASSERT_EQ(testing::pixelAt(w, {26, 36}), white);
  ASSERT_TRUE(createCaret(w, 8, 16));
  setCaretPos({24, 32});
  showCaret(w);
  EXPECT_EQ(testing::pixelAt(w, {26, 36}), black);
  // One millisecond short of the half-period the caret is still lit. The next millisecond, 530 in
  // all, turns it dark.
  session.advance(CaretBlinkTestMs - 1);
  EXPECT_EQ(testing::pixelAt(w, {26, 36}), black);
  session.advance(1);
  EXPECT_EQ(testing::pixelAt(w, {26, 36}), white);  // dark half
  EXPECT_TRUE(caret().shown);                       // the caret is still shown
  session.advance(CaretBlinkTestMs);
  EXPECT_EQ(testing::pixelAt(w, {26, 36}), black);
  session.advance(CaretBlinkTestMs);
  // The caret is in its dark half again here, which makes the move below a real test: without a
  // restart of the blink the new place would stay white.
  ASSERT_EQ(testing::pixelAt(w, {26, 36}), white);
  setCaretPos({40, 32});  // a move lights it at once, where it went
  EXPECT_EQ(testing::pixelAt(w, {42, 36}), black);
  EXPECT_EQ(testing::pixelAt(w, {26, 36}), white);
  hideCaret(w);  // hidden in either half leaves no pixels behind
  EXPECT_EQ(testing::pixelAt(w, {42, 36}), white);
  // Three half-periods pass with the caret hidden, so a blink timer still at work would have lit
  // the pixel at some point and may have left it black.
  session.advance(3 * CaretBlinkTestMs);
  EXPECT_EQ(testing::pixelAt(w, {42, 36}), white);
  showCaret(w);
  // One half-period after showing, the caret is dark. Destroying it now must not flip the pixels
  // once more, which would leave a black block behind.
  session.advance(CaretBlinkTestMs);
  destroyCaret();
  EXPECT_EQ(testing::pixelAt(w, {42, 36}), white);
}

TEST_P(ServicesTest, ClipboardNeedsOpenToWrite) {
  EXPECT_FALSE(clipboard::setText("x"));
  ASSERT_TRUE(clipboard::open({}));
  // The clipboard has one opener at a time, so a second open fails until close is called.
  EXPECT_FALSE(clipboard::open({}));
  clipboard::empty();
  EXPECT_TRUE(clipboard::setText("rec\r\nord"));
  clipboard::close();
  EXPECT_TRUE(clipboard::hasText());
  // The text outlives the close and can be read without opening again. Its CR LF comes back
  // unchanged.
  EXPECT_EQ(clipboard::text(), (std::optional<std::string>{"rec\r\nord"}));
}

TEST_P(ServicesTest, ResourcesByNameOrNumber) {
  ResourceSet r;
  r.strings[1] = "IM";
  r.strings[100] = "Element";
  r.bitmaps.push_back({ResId{std::uint16_t{1000}}, BitmapResource{17, 17, {}}});
  const Module m = registerModule("lib", r);
  // Module names are looked up without regard to case.
  EXPECT_EQ(findModule("LIB"), m);
  EXPECT_EQ(loadString(m, 100), (std::optional<std::string>{"Element"}));
  // The limit includes room for a terminator, as in the Windows call: 4 leaves three characters,
  // "Ele".
  EXPECT_EQ(loadString(m, 100, 4), (std::optional<std::string>{"Ele"}));
  EXPECT_FALSE(loadString(m, 2));
  // A name made of "#" and digits stands for the number, so "#1000" finds the bitmap stored under
  // 1000.
  const Gdi bm = loadBitmap(m, ResId{std::string("#1000")});
  EXPECT_EQ(gdi::bitmapSize(bm), (std::pair<int, int>{17, 17}));
  EXPECT_FALSE(loadBitmap(m, ResId{std::uint16_t{1001}}));
}

TEST_P(ServicesTest, ClassesFromAnotherModuleAreFoundByName) {
  const Module lib = registerModule("libtolvex.so", {});
  ASSERT_TRUE(registerClass(WindowClass{
      "TxtWindow", cs::HRedraw | cs::VRedraw, defWindowProc, 0, {}, Cursor::Arrow, {}, {}, lib}));
  // Class names differing just in case are the same name, so this second registration in the same
  // module is refused.
  EXPECT_FALSE(
      registerClass(WindowClass{"txtwindow", 0, defWindowProc, 0, {}, Cursor::Arrow, {}, {}, lib}));
  const Window top = makeRecorder();
  // makeChild passes no module, yet the class that belongs to lib is found. The window then
  // reports the name as it was registered, not as it was asked for.
  const Window t = makeChild(top, "TXTWINDOW", 1, 0, {0, 0, 50, 50});
  EXPECT_EQ(className(t), "TxtWindow");
  EXPECT_FALSE(unregisterClass("TxtWindow", lib));  // still in use
  // A class can be removed once its last window is gone, so the same call that failed above now
  // succeeds.
  destroyWindow(t);
  EXPECT_TRUE(unregisterClass("TxtWindow", lib));
}

TEST_P(ServicesTest, ProgramStartAndBeepsAreRecorded) {
  // The recorder must exist before the first call below, since it collects the started command
  // lines and the beeps.
  testing::ProgramRecorder recorder;
  // As in Windows, a result above 31 means the program was started, and lower values are error
  // codes.
  EXPECT_GT(winExec("C:\\FIDO\\QMail.Bat", sw::ShowMinimized), 31);
  messageBeep(0);
  messageBeep(0);
  EXPECT_EQ(recorder.started(), (std::vector<std::string>{"C:\\FIDO\\QMail.Bat"}));
  EXPECT_EQ(recorder.beeps(), 2u);
}

TEST_P(ServicesTest, EndSessionAsksEveryTopLevelWindow) {
  static std::vector<std::string> heard;
  // The list is static so that the procedure can reach it, and so it outlives one run. The test
  // runs once per backend and must start with an empty list.
  heard.clear();
  registerClass(WindowClass{"Refuser",
                            0,
                            [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
                              if (m == msg::QueryEndSession) {
                                heard.push_back("query");
                                // A zero answer refuses the end of the session. endSession then
                                // returns false, and the window hears EndSession with a zero wp,
                                // logged as "end:0".
                                return 0;
                              }
                              if (m == msg::EndSession)
                                heard.push_back("end:" + std::to_string(wp));
                              return defWindowProc(w, m, wp, lp);
                            },
                            0,
                            {},
                            Cursor::Arrow,
                            {},
                            {},
                            {}});
  makeRecorder();
  createWindow(
      CreateParams{"Refuser", "R", ws::OverlappedWindow, 0, 0, 100, 100, {}, 0, {}, {}, 0});
  EXPECT_FALSE(host::endSession());
  EXPECT_EQ(heard, (std::vector<std::string>{"query", "end:0"}));
}

TEST(WinExec, StartsThroughTheShellWithoutWaiting) {
  // The process id keeps test processes running at the same time from sharing a marker file.
  const auto marker =
      std::filesystem::temp_directory_path() / ("wincore_exec_" + std::to_string(::getpid()));
  std::filesystem::remove(marker);
  // The semicolon and the quotes need a shell to make sense of them. The short sleep delays the
  // marker, so its absence right after the call shows that winExec did not wait.
  ASSERT_GT(winExec("sleep 0.1; touch '" + marker.string() + "'", sw::ShowMinimized), 31);
  EXPECT_FALSE(std::filesystem::exists(marker));  // not waited for
  // Polls up to 100 times with 20 ms between, about two seconds in all, and stops as soon as the
  // marker appears.
  for (int i = 0; i < 100 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(std::filesystem::exists(marker));
  std::filesystem::remove(marker);
}

TEST(Blocks, MovableBlocksWithSixteenBitHandles) {
  // Live blocks are compared with this starting count, so blocks held elsewhere in the process do
  // not disturb the test.
  const std::size_t before = blocks::live();
  const Block b = blocks::alloc(4096);
  ASSERT_TRUE(b);
  auto* p = static_cast<unsigned char*>(blocks::lock(b));
  ASSERT_NE(p, nullptr);
  // A new block is zeroed to its last byte.
  EXPECT_EQ(p[4095], 0);
  p[0] = 'B';
  blocks::unlock(b);
  // Growing keeps the handle and the contents, and the added bytes, up to index 4129, read as
  // zero.
  EXPECT_EQ(blocks::reAlloc(b, 4130), b);
  EXPECT_EQ(blocks::size(b), 4130u);
  EXPECT_EQ(static_cast<unsigned char*>(blocks::lock(b))[0], 'B');
  EXPECT_EQ(static_cast<unsigned char*>(blocks::lock(b))[4129], 0);
  // The first lock was matched by an unlock before the resize, so just the two locks above count.
  EXPECT_EQ(blocks::lockCount(b), 2);
  EXPECT_EQ(blocks::live(), before + 1);
  // Freeing works although two locks are still held. Afterwards the handle is dead, and locking it
  // gives null.
  EXPECT_TRUE(blocks::free(b));
  EXPECT_EQ(blocks::lock(b), nullptr);
  EXPECT_EQ(blocks::live(), before);
  // Makes exactly one allocation fail, so out-of-memory paths can be tested. The one after it
  // succeeds again.
  blocks::failNextAllocations(1);
  EXPECT_FALSE(blocks::alloc(10));
  const Block ok = blocks::alloc(10);
  EXPECT_TRUE(ok);
  blocks::free(ok);
}

DIALDESK_ON_EVERY_BACKEND(ServicesTest);

}  // namespace
}  // namespace plat::test

namespace plat::test {
namespace {

// Builds a small directory tree under the temporary directory and maps drive C to it, so that the
// test sees the same files on any machine.
class DirectoryListTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    root = std::filesystem::temp_directory_path() / ("wincore_dir_" + std::to_string(::getpid()));
    // Removes what an interrupted run with the same process id may have left, since extra files
    // would show up in the list.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Mail" / "Sub");
    for (const char* f : {"Mail/b.txt", "Mail/A.TXT", "Mail/c.msg"}) std::ofstream(root / f) << "x";
    dos::setDriveMapping('C', root);
  }
  void TearDown() override {
    // The test maps a drive and changes the current directory. Both are reset before the tree they
    // point into is deleted.
    dos::resetDriveMappings();
    dos::resetCurrentDirectory();
    std::filesystem::remove_all(root);
    LayerTest::TearDown();
  }
  std::filesystem::path root;
};

TEST_P(DirectoryListTest, FillsFilesDirectoriesAndDrivesAndChangesDirectory) {
  DialogTemplate t{"Files",
                   0,
                   0,
                   0,
                   200,
                   120,
                   "",
                   0,
                   {{"LISTBOX", "", 228, lbs::Sort | lbs::Notify | ws::VScroll, 4, 4, 90, 90},
                    {"STATIC", "", 902, ss::Left, 100, 4, 90, 10}}};
  std::vector<std::string> rows;
  // The pattern is passed by reference and rewritten by dialogDirList: the directory part is taken
  // off and "*.TXT" stays.
  std::string pattern = "C:\\MAIL\\*.TXT", label, picked;
  testing::DialogScript script;
  // The script is tied to the dialog by the name "files", which is also passed to
  // dialogBoxFromTemplate. It must be set up first, because that call returns just when the script
  // ends the dialog.
  script.on(ResId{std::string("files")}, [&](testing::DialogDriver& d) {
    EXPECT_TRUE(dialogDirList(d.dialog(), pattern, 228, 902, list::Directories | list::Drives));
    rows = testing::listRows(d.item(228));
    label = d.text(902);
    // Index 2 is the row "[-c-]". The selection call strips the brackets and dashes from a drive
    // row and returns "C:".
    sendMessage(d.item(228), list::SetCurSel, 2);
    picked = dialogDirSelection(d.dialog(), 228).value_or("");
    d.end(1);
  });
  dialogBoxFromTemplate(
      t, {}, [](Window, MessageId m, WParam, LParam) -> Result { return m == msg::InitDialog; }, 0,
      ResId{std::string("files")});
  // The file c.msg does not match the pattern and is left out. Names come in upper case, and the
  // sort follows the characters: "-" comes before ".", and both come before letters.
  EXPECT_EQ(rows, (std::vector<std::string>{"A.TXT", "B.TXT", "[-c-]", "[..]", "[SUB]"}));
  EXPECT_EQ(pattern, "*.TXT");     // the directory part went into the current directory
  EXPECT_EQ(label, "C:\\MAIL\\");  // the DOS form through the drive map
  EXPECT_EQ(picked, "C:");
}

DIALDESK_ON_EVERY_BACKEND(DirectoryListTest);

// "&&" draws one "&"; the first single "&" underlines the letter after it, one cell wide.
// The memory backend's cells are 8 wide and 16 high, with the underline below the ascent of 13.
TEST(DrawText, PrefixUnderlinesTheMnemonicAndDoublesShowOneAmpersand) {
  struct Case {
    std::string_view label;
    unsigned flags;
    std::vector<std::string> runs;
    // Index into runs of the text piece that holds the underlined letter.
    std::size_t underlinedRun;
    // Zero-based cell of that letter within its run. In "&a bc" the "b" is cell 3, so its line
    // starts 3 * 8 = 24 pixels after the run.
    int cellInRun;
  };
  const std::vector<Case> cases{
      {"&&a &b&c", gdi::DtSingleLine, {"&a bc"}, 0, 3},
      // A bare LF becomes CR LF before wrapping; the underlined letter moves with it.
      {"one\n&two", gdi::DtWordBreak, {"one", "two"}, 1, 0},
      {"a\nb\nc&d", gdi::DtWordBreak, {"a", "b", "cd"}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label));
    // The log is shared with the session, which writes to it, while the test keeps its own pointer
    // to read the operations back.
    auto drawing = std::make_shared<testing::DrawingLog>();
    // Each case opens its own session, always on the memory backend, because the expected
    // positions rest on its fixed cell size.
    testing::Session session(testing::BackendKind::Memory, drawing);
    const Window top = createWindow(CreateParams{
        "STATIC", "", ws::OverlappedWindow | ws::Visible, 0, 0, 300, 200, {}, 0, {}, {}, 0});
    testing::pump();
    // Drops what the window drew while being shown, so that the log holds just the output of
    // drawText.
    drawing->clear();
    const Dc dc = getDc(top);
    gdi::drawText(dc, c.label, Rect{0, 0, 200, 100}, c.flags);
    releaseDc(top, dc);
    std::vector<testing::DrawnOp> texts, lines;
    for (const auto& op : drawing->ops()) {
      if (op.kind == testing::DrawnOp::Kind::Text) texts.push_back(op);
      if (op.kind == testing::DrawnOp::Kind::Line) lines.push_back(op);
    }
    std::vector<std::string> runs;
    for (const auto& t : texts) runs.push_back(t.bytes);
    // A mismatch must stop the test here, because the run list is indexed below.
    ASSERT_EQ(runs, c.runs);
    ASSERT_EQ(lines.size(), 1u);
    const testing::DrawnOp& run = texts[c.underlinedRun];
    EXPECT_EQ(lines[0].at.x - run.at.x, c.cellInRun * 8);
    EXPECT_EQ(lines[0].to.x - lines[0].at.x, 8);
    EXPECT_EQ(lines[0].at.y - run.at.y, 14);
  }
}

}  // namespace
}  // namespace plat::test
