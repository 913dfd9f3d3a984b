/*
 * Checks the modem line from its text settings up to a dialled call: device strings are built and
 * parsed, a voice number is picked out of result text, and a ModemLine opens, dials and hangs up
 * on a fake port. The waits run on a fake clock that moves forward by itself, so they end without
 * real delay. The port keeps the bytes written and counts its opens, drains and flushes, while the
 * scripted host keeps titles, message boxes and beeps for comparison.
 */
#include "kestrune/session/modem_line.h"

#include <gtest/gtest.h>

#include "kestrune/session/device_string.h"
#include "kestrune/session/fake_port.h"
#include "kestrune/session/settings.h"
#include "platform/dos/clock.h"
#include "scripted_host.h"

namespace kestrune::session {
namespace {

TEST(DeviceString, BuiltFromTheLineSettings) {
  // The port index counts from 0, so 1 gives com2. The rate is written as baud / 100 (2400 becomes
  // 24), and parity 0, 1, 2 becomes n, o, e.
  EXPECT_EQ(BuildDeviceString(1, 2400, 0, 8), "com2:24,n,8,1");
  EXPECT_EQ(BuildDeviceString(0, 9600, 2, 7), "com1:96,e,7,1");
  EXPECT_EQ(BuildDeviceString(0, 300, 1, 8), "com1:3,o,8,1");
  EXPECT_EQ(ParseDeviceString("com1:96,e,7,1"), (LineSettings{9600, 'e', 7, 1}));
  EXPECT_EQ(ParseDeviceString("com2:12,n,8,1"), (LineSettings{1200, 'n', 8, 1}));
  EXPECT_EQ(ParseDeviceString("com1:96,x,7,1"), std::nullopt);
  EXPECT_EQ(ParseDeviceString("com196e71"), std::nullopt);
}

// Every line the settings can hold opens: what BuildDeviceString writes reads
// back as the same line (300 baud comes out as "3").
TEST(DeviceString, EveryOfferedLineReadsBack) {
  const char parityLetters[] = {'n', 'o', 'e'};
  for (int baud : {300, 1200, 2400, 9600}) {
    for (int parity = 0; parity <= 2; ++parity) {
      for (int bits : {7, 8}) {
        const std::string text = BuildDeviceString(1, baud, parity, bits);
        EXPECT_EQ(ParseDeviceString(text), (LineSettings{baud, parityLetters[parity], bits, 1}))
            << text;
      }
    }
  }
  // Both 3 and 30 are read as 300 baud, while 4 names no rate and is refused.
  EXPECT_EQ(ParseDeviceString("com1:3,o,8,1"), (LineSettings{300, 'o', 8, 1}));
  EXPECT_EQ(ParseDeviceString("com1:30,o,8,1"), (LineSettings{300, 'o', 8, 1}));
  EXPECT_EQ(ParseDeviceString("com1:4,o,8,1"), std::nullopt);
}

TEST(VoiceNumber, TakenFromTheLastLineWithDigits) {
  // The blank lines at the end are passed over, and 01234 611111 wins over the 12 of the address
  // above it. digits drops the space, line keeps it for display.
  const auto n =
      ExtractVoiceNumber("Smith J\r\n12 High Street\r\nAnytown\r\n01234 611111\r\n\r\n", "");
  ASSERT_TRUE(n);
  EXPECT_EQ(n->digits, "01234611111");
  EXPECT_EQ(n->line, "01234 611111");
  EXPECT_FALSE(n->localCall);

  // A number that starts with the local code loses it: 01234611111 without 01234 leaves 611111.
  const auto local = ExtractVoiceNumber("Smith J\r\n01234 611111\r\n", "01234");
  ASSERT_TRUE(local);
  EXPECT_EQ(local->digits, "611111");
  EXPECT_TRUE(local->localCall);

  const auto first = ExtractVoiceNumber("Tel 555-1234", "");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->digits, "5551234");
  EXPECT_EQ(first->line, "Tel 555-1234");

  EXPECT_EQ(ExtractVoiceNumber("no digits here\r\n", ""), std::nullopt);
  EXPECT_EQ(ExtractVoiceNumber(std::string(100, '7'), "")->digits, std::string(63, '7'));
}

// line is declared last because it is built from the three members before it. Tests change
// settings afterwards and rely on the line seeing the change.
class ModemLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock.autoStep = 10;
    plat::dos::setClock(&clock);
  }
  // The clock is installed globally, so it is taken out before the fixture's own FakeClock is
  // destroyed.
  void TearDown() override { plat::dos::setClock(nullptr); }
  plat::dos::FakeClock clock;
  FakePort port;
  Settings settings;
  testing::ScriptedHost host;
  ModemLine line{port, settings, host};
};

TEST_F(ModemLineTest, OpenSetsTheLineAndSendsTheInitialiseCommand) {
  settings.deviceString = "com2:24,n,8,1";
  ASSERT_TRUE(line.OpenPort());
  EXPECT_EQ(port.device, "com2");
  EXPECT_EQ(port.line, (LineSettings{2400, 'n', 8, 1}));
  EXPECT_EQ(port.written, "ATS26=10\r");
  // A second open fails and leaves the open port alone.
  EXPECT_FALSE(line.OpenPort());
  EXPECT_TRUE(port.isOpen());
  EXPECT_EQ(host.boxes, (std::vector<std::string>{"Error Opening Comms Device|"}));
}

TEST_F(ModemLineTest, OpensAtThreeHundredBaud) {
  settings.baud = 300;
  // OpenPort goes by deviceString, not by baud, so the string has to be rebuilt after baud
  // changes.
  settings.deviceString = BuildDeviceString(settings);
  ASSERT_TRUE(line.OpenPort());
  EXPECT_EQ(port.line, (LineSettings{300, 'n', 8, 1}));
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ModemLineTest, OpenFailuresAreReportedAndLeaveThePortClosed) {
  settings.deviceString = "nonsense";
  EXPECT_FALSE(line.OpenPort());
  EXPECT_FALSE(port.isOpen());
  settings.deviceString = "com2:24,n,8,1";
  // This string parses, so the failure now comes from setting the line state. The port must be
  // closed again, or the next OpenPort would find it open and fail.
  port.failSetState = true;
  EXPECT_FALSE(line.OpenPort());
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(host.boxes,
            (std::vector<std::string>{"Error Building DCB!|", "Error Setting Comms State|"}));
}

TEST_F(ModemLineTest, HangUpDrainsThenEscapesThenHangsUp) {
  ASSERT_TRUE(line.OpenPort());
  // Drops the initialise command sent on opening, so that only the bytes of the hang-up are
  // compared.
  port.written.clear();
  std::vector<std::uint32_t> writeTimes;
  port.onWrite = [&](FakePort&, std::string_view) { writeTimes.push_back(clock.ticks()); };
  const std::uint32_t start = clock.ticks();
  line.HangUp();
  EXPECT_EQ(port.drains, 1);
  EXPECT_EQ(port.transmitFlushes, 1);  // only the one of the opening
  EXPECT_EQ(port.written, "+++ATH0\r");
  ASSERT_EQ(writeTimes.size(), 2u);
  // A modem takes +++ as an escape only with silence around it, hence the wait before it and the
  // longer one before ATH0.
  EXPECT_GE(writeTimes[0] - start, 1200u);
  EXPECT_GE(writeTimes[1] - writeTimes[0], 2400u);
}

TEST_F(ModemLineTest, WaitTicksSurvivesTheCounterWrap) {
  // Starts 256 ticks before the 32-bit counter wraps. Unsigned subtraction still gives the elapsed
  // time: from 0xFFFFFF00 round to 944 is 1200.
  clock.setTicks(0xFFFFFF00u);
  WaitTicks();
  EXPECT_GE(static_cast<std::uint32_t>(clock.ticks() - 0xFFFFFF00u), 1200u);
  EXPECT_LT(static_cast<std::uint32_t>(clock.ticks() - 0xFFFFFF00u), 1300u);
}

TEST_F(ModemLineTest, VoiceDialWaitsLongerForPulseDialling) {
  struct Case {
    std::string_view dial;
    std::uint32_t waitBeforeReset;
  };
  const Case cases[] = {{"ATDT", 6000}, {"ATDP", 12000}};
  for (const auto& c : cases) {
    settings.dialCommand = std::string(c.dial);
    settings.localCode = "01234";
    port.written.clear();
    host.titles.clear();
    std::vector<std::uint32_t> times;
    port.onWrite = [&](FakePort&, std::string_view) { times.push_back(clock.ticks()); };
    line.DialNumberForVoice(std::string("Smith J\r\n01234 611111\r\n"));
    // Three writes are expected: initialise, dial, reset. The semicolon after the number keeps the
    // modem in command mode, so that it can take ATZ, and times[2] - times[1] is the wait between
    // dialling and reset.
    EXPECT_EQ(port.written, "ATS26=10\r" + std::string(c.dial) + "611111;\rATZ\r") << c.dial;
    ASSERT_EQ(times.size(), 3u);
    EXPECT_GE(times[2] - times[1], c.waitBeforeReset) << c.dial;
    EXPECT_LT(times[2] - times[1], c.waitBeforeReset + 200) << c.dial;
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(host.titles,
              (std::vector<std::string>{"Dialling 01234 611111, Local Call", "<mode>"}));
  }
}

TEST_F(ModemLineTest, VoiceDialWithAnEmptyDatabaseOnlyBeeps) {
  line.DialNumberForVoice(std::nullopt);
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(port.opens, 0);
}

}  // namespace
}  // namespace kestrune::session
