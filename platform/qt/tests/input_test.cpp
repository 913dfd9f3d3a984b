// Qt input becomes the layer's input events: virtual-key numbers, typed bytes, mouse
// positions in image pixels, and the close request; Qt's own Tab focus chain and
// shortcuts never see a key.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "backend_fixture.h"
#include "key_mapping.h"

namespace plat::qt::testing {
namespace {

using Kind = backend::InputEvent::Kind;

// Shows one 200 by 100 surface and sends Qt events straight to its widget, bypassing the host's
// own routing. Tests read `events` right after sending, without running the loop, so the backend
// has to record input while Qt is still delivering it.
class InputTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    surface = makeSurface();
    backend.show(surface, backend::ShowCommand::Normal);
    // Exposure, activation and focus of the first show arrive late; none may fall into
    // a test's record.
    ASSERT_TRUE(settleShown(surface));
    // Tests index from events[0] and compare exact counts, so the record has to start empty after
    // the settling above, not before it.
    events.clear();
  }
  // An empty `text` stands for a platform that supplies no characters; any Char event must then
  // come from the key and modifiers alone. sendEvent returns after delivery, so the event can live
  // on the stack.
  void key(QEvent::Type type, int qtKey, Qt::KeyboardModifiers mods, const QString& text = {},
           bool repeat = false) {
    QKeyEvent event(type, qtKey, mods, text, repeat);
    QCoreApplication::sendEvent(backend.widget(surface), &event);
  }
  // `button` is the one that changed and `held` the set still down afterwards, as Qt reports them:
  // a press includes its own button in `held`, a release no longer does, and a move has NoButton.
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), QPointF(at), button, held, mods);
    QCoreApplication::sendEvent(backend.widget(surface), &event);
  }
  // Copies the events of one kind in delivery order, so a test can count Char events, say, without
  // caring about the KeyDown events between them.
  std::vector<backend::InputEvent> of(Kind kind) const {
    std::vector<backend::InputEvent> out;
    for (const auto& e : events)
      if (e.kind == kind) out.push_back(e);
    return out;
  }

  // Zero is what createSurface returns on failure, so it never names a real surface.
  backend::SurfaceId surface = 0;
};

// Needs no started backend, since the result depends only on key and modifiers. The less obvious
// rows: Backtab folds into Tab's 0x09, the keypad flag turns 5 into 0x65 instead of the digit's
// code, shifted symbols go back to the key that types them ('!' gives '1'), and an unknown key
// gives 0.
TEST(KeyMapping, QtKeysBecomeVirtualKeyNumbers) {
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    std::uint16_t vk;
  } cases[] = {
      {Qt::Key_A, Qt::NoModifier, 0x41},
      {Qt::Key_Z, Qt::ShiftModifier, 0x5A},
      {Qt::Key_0, Qt::NoModifier, 0x30},
      {Qt::Key_9, Qt::NoModifier, 0x39},
      {Qt::Key_F1, Qt::NoModifier, 0x70},
      {Qt::Key_F10, Qt::NoModifier, 0x79},
      {Qt::Key_F12, Qt::NoModifier, 0x7B},
      {Qt::Key_Return, Qt::NoModifier, 0x0D},
      {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
      {Qt::Key_Escape, Qt::NoModifier, 0x1B},
      {Qt::Key_Tab, Qt::NoModifier, 0x09},
      {Qt::Key_Backtab, Qt::ShiftModifier, 0x09},
      {Qt::Key_Backspace, Qt::NoModifier, 0x08},
      {Qt::Key_Delete, Qt::NoModifier, 0x2E},
      {Qt::Key_Insert, Qt::NoModifier, 0x2D},
      {Qt::Key_Home, Qt::NoModifier, 0x24},
      {Qt::Key_End, Qt::NoModifier, 0x23},
      {Qt::Key_PageUp, Qt::NoModifier, 0x21},
      {Qt::Key_PageDown, Qt::NoModifier, 0x22},
      {Qt::Key_Left, Qt::NoModifier, 0x25},
      {Qt::Key_Up, Qt::NoModifier, 0x26},
      {Qt::Key_Right, Qt::NoModifier, 0x27},
      {Qt::Key_Down, Qt::NoModifier, 0x28},
      {Qt::Key_Shift, Qt::ShiftModifier, 0x10},
      {Qt::Key_Control, Qt::ControlModifier, 0x11},
      {Qt::Key_Alt, Qt::AltModifier, 0x12},
      {Qt::Key_Space, Qt::NoModifier, 0x20},
      {Qt::Key_5, Qt::KeypadModifier, 0x65},
      {Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
      {Qt::Key_Minus, Qt::NoModifier, 0xBD},
      {Qt::Key_Exclam, Qt::ShiftModifier, '1'},
      {Qt::Key_Colon, Qt::ShiftModifier, 0xBA},
      {Qt::Key_unknown, Qt::NoModifier, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(virtualKey(c.key, c.mods), c.vk) << "Qt key " << std::hex << c.key;
}

// Traces one held key: the press gives KeyDown and Char, the auto-repeat release gives nothing,
// the repeated press gives KeyDown and Char again, and the real release gives KeyUp. That makes 2
// + 0 + 2 + 1 = 5; passing on the auto-repeat release would make six and shift the later indexes.
TEST_F(InputTest, KeyPressGivesKeyDownThenCharactersAndReleaseGivesKeyUp) {
  key(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
  key(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier, "A", true);  // Qt's auto-repeat pair
  key(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A", true);
  key(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier, "A");
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, Kind::KeyDown);
  EXPECT_EQ(events[0].vk, 0x41);
  EXPECT_TRUE(events[0].shift);
  EXPECT_FALSE(events[0].repeat);
  EXPECT_EQ(events[1].kind, Kind::Char);
  EXPECT_EQ(events[1].byte, 'A');
  EXPECT_EQ(events[2].kind, Kind::KeyDown);
  EXPECT_TRUE(events[2].repeat);
  EXPECT_EQ(events[4].kind, Kind::KeyUp);
  EXPECT_EQ(events[4].surface, surface);
}

TEST_F(InputTest, TypedCharactersArrive1252EncodedAndControlKeysTypeTheirBytes) {
  key(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QString(QChar(0x00E9)));  // e acute
  key(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QString(QChar(0x20AC)));  // euro sign
  // With no text to encode, the byte must be worked out from the key: 'C' is 0x43, and its low
  // five bits are 0x03.
  key(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, {});  // no text from the platform
  key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  key(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, {});  // no character at all
  const auto chars = of(Kind::Char);
  // Five presses but four characters: F1 yields a KeyDown and no Char, so chars[3] is Return.
  ASSERT_EQ(chars.size(), 4u);
  EXPECT_EQ(chars[0].byte, 0xE9);
  EXPECT_EQ(chars[1].byte, 0x80);
  EXPECT_EQ(chars[2].byte, 0x03);
  EXPECT_TRUE(chars[2].ctrl);
  EXPECT_EQ(chars[3].byte, '\r');
  EXPECT_EQ(of(Kind::KeyDown).size(), 5u);
}

TEST_F(InputTest, TabAndShortcutsReachTheLayerInsteadOfQt) {
  // Qt asks with ShortcutOverride before it treats a key as a shortcut; accepting it makes Qt
  // deliver an ordinary key press instead. A KeyPress sent directly does not trigger that
  // question, so the test sends it by hand.
  QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier, {});
  QCoreApplication::sendEvent(backend.widget(surface), &override);
  EXPECT_TRUE(override.isAccepted());
  key(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
  // Qt turns Shift+Tab into a key of its own. The layer must still see 0x09, with the shift flag
  // as the only difference from plain Tab.
  key(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier, {});
  const auto downs = of(Kind::KeyDown);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].vk, 0x09);
  EXPECT_EQ(downs[1].vk, 0x09);
  EXPECT_TRUE(downs[1].shift);
}

TEST_F(InputTest, MouseEventsCarryButtonPositionAndModifiers) {
  mouse(QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
  mouse(QEvent::MouseMove, {11, 22}, Qt::NoButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, {12, 24}, Qt::LeftButton, Qt::NoButton);
  mouse(QEvent::MouseButtonDblClick, {3, 4}, Qt::LeftButton, Qt::LeftButton);
  // The bottom right pixel of the 200 by 100 image, the largest position inside it.
  mouse(QEvent::MouseButtonPress, {199, 99}, Qt::RightButton, Qt::RightButton);
  // One record for each Qt event: the double click arrives as DoubleClick alone, with no extra
  // ButtonDown.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, Kind::ButtonDown);
  EXPECT_EQ(events[0].button, 0);
  EXPECT_EQ(events[0].pos, (Point{10, 20}));
  EXPECT_TRUE(events[0].ctrl);
  EXPECT_TRUE(events[0].leftDown);
  EXPECT_EQ(events[1].kind, Kind::MouseMove);
  EXPECT_EQ(events[1].pos, (Point{11, 22}));
  EXPECT_TRUE(events[1].leftDown);
  EXPECT_EQ(events[2].kind, Kind::ButtonUp);
  EXPECT_FALSE(events[2].leftDown);
  EXPECT_EQ(events[3].kind, Kind::DoubleClick);
  EXPECT_EQ(events[3].pos, (Point{3, 4}));
  EXPECT_EQ(events[4].button, 1);
  EXPECT_EQ(events[4].pos, (Point{199, 99}));
}

TEST_F(InputTest, CloseIsOnlyARequest) {
  QCloseEvent close;
  QCoreApplication::sendEvent(backend.widget(surface), &close);
  ASSERT_EQ(of(Kind::Close).size(), 1u);
  // A QCloseEvent starts out accepted, so this holds only if the widget's handler refuses it. The
  // layer then decides whether the surface goes away.
  EXPECT_FALSE(close.isAccepted());
  EXPECT_TRUE(backend.widget(surface)->isVisible());
}

TEST_F(InputTest, HostResizeIsReportedButTheLayersOwnResizeIsNot) {
  // The rectangle holds edges, not a size: 310 - 10 by 160 - 10 gives the 300 by 150 image checked
  // below.
  backend.setGeometry(surface, Rect{10, 10, 310, 160});
  ASSERT_TRUE(settleGeometry(surface));  // the host's late report of it included
  EXPECT_TRUE(of(Kind::Resize).empty());
  EXPECT_EQ(imageOf(surface).size(), QSize(300, 150));
  // Resizing the widget directly goes round setGeometry, so the backend has no request of its own
  // to match it with and must report it.
  backend.widget(surface)->resize(250, 120);  // as a window manager would
  ASSERT_TRUE(settleGeometry(surface));
  const auto resizes = of(Kind::Resize);
  // Exactly one, even after the host's confirmation has come in: confirming a size already
  // reported must not produce a second event.
  ASSERT_EQ(resizes.size(), 1u);
  EXPECT_EQ(resizes[0].width, 250);
  EXPECT_EQ(resizes[0].height, 120);
  EXPECT_EQ(imageOf(surface).size(), QSize(250, 120));
}

// The host confirms each move later (offscreen too): every check waits for that report,
// so a late report of the layer's own move cannot pass for a host move, nor can the host
// move's report be missed.
TEST_F(InputTest, HostMovesAndStateChangesAreReportedButTheLayersOwnMoveIsNot) {
  // Keeps the size at 200 by 100, so only the position changes.
  backend.setGeometry(surface, Rect{50, 60, 250, 160});
  ASSERT_TRUE(settleGeometry(surface));
  EXPECT_TRUE(of(Kind::Move).empty());
  // QWidget::move places the outer frame, while geometry() leaves the frame out. The reported
  // position must be the latter, which is why the expected point is read back rather than written
  // as (70, 80).
  backend.widget(surface)->move(70, 80);  // the frame, as a window manager would
  ASSERT_TRUE(settleGeometry(surface));
  const auto moves = of(Kind::Move);
  ASSERT_EQ(moves.size(), 1u);
  const QRect inside = backend.widget(surface)->geometry();  // inside the frame the host draws
  EXPECT_EQ(moves[0].pos, (Point{inside.x(), inside.y()}));
  EXPECT_GE(inside.x(), 70);
  backend.show(surface, backend::ShowCommand::Minimized);
  // For a minimised window this waits for the state only; geometry is compared just for windows in
  // the normal state.
  ASSERT_TRUE(settleGeometry(surface));
  const auto states = of(Kind::WindowState);
  ASSERT_FALSE(states.empty());
  // Only the last report counts, since the host may send more than one on the way; 1 is the
  // minimised state.
  EXPECT_EQ(states.back().windowState, 1);
  EXPECT_EQ(of(Kind::Move).size(), 1u);  // minimising moves nothing
}

}  // namespace
}  // namespace plat::qt::testing
