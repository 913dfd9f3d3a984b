/*
 * Checks the modem's command syntax, dialling, escape sequence and timeouts by comparing its
 * output byte for byte. A rig owns the modem and a hand-moved clock: send() delivers bytes at the
 * current time, wait() moves the clock and ticks the modem, and both drain and return the output.
 * Output that a test does not compare is thus already taken and cannot show up in a later
 * comparison. No real time passes, so a deadline can be checked to the exact millisecond.
 */
#include "modem.h"

#include <gtest/gtest.h>

namespace peer {
namespace {

// Built once, on first use, and handed out by reference. The row has to stay one that
// ParseDirectory accepts, because the result is dereferenced directly.
const Directory& SampleDirectory() {
  static const Directory dir = [] {
    std::string error;
    auto d = ParseDirectory("R,ANYTOWN,Smith,John,1,High Street,AB1 2CD,01234 600000\n", error);
    return *d;
  }();
  return dir;
}

// Drives a modem on a clock the test moves by hand.
class ModemRig {
 public:
  explicit ModemRig(ModemOptions options = quick()) : modem(SampleDirectory(), options) {
    modem.open(now);
  }
  static ModemOptions quick() {
    ModemOptions o;
    o.dialDelayMs = 100;
    o.guardMs = 1000;
    return o;
  }
  std::string send(std::string_view bytes) {
    modem.receive(bytes, now);
    return modem.takeOutput();
  }
  std::string wait(Modem::Ms ms) {
    now += ms;
    modem.tick(now);
    return modem.takeOutput();
  }
  // Milliseconds. Only wait() moves it, so bytes from successive send() calls arrive with no gap
  // between them.
  Modem::Ms now = 1000;
  Modem modem;
};

TEST(Modem, EchoesAndAnswersCommandsInOrderWhenLinesArriveBackToBack) {
  ModemRig rig;
  EXPECT_EQ(rig.send("ATS26=10\rATDT0123456789\r"), "ATS26=10\r\r\nOK\r\nATDT0123456789\r");
  // The dial delay is 100 ms: nothing at 99, the result at exactly 100.
  EXPECT_EQ(rig.wait(99), "");
  EXPECT_EQ(rig.wait(1).substr(0, 16), "\r\nCONNECT 2400\r\n");
  EXPECT_TRUE(rig.modem.online());
}

TEST(Modem, CommandSyntax) {
  struct Case {
    const char* input;
    const char* output;
  };
  // Text before AT is skipped, a backspace removes the character before it (ATOO becomes ATO,
  // which has no call to return to), and a line feed after CR is echoed after the result. ATQ1
  // silences its own result, ATV0 already answers with a digit, and ATE0 takes effect from the
  // next line.
  const Case cases[] = {
      {"AT\r", "AT\r\r\nOK\r\n"},
      {"at\r", "at\r\r\nOK\r\n"},
      {"junk ATE1V1S0=0\r", "junk ATE1V1S0=0\r\r\nOK\r\n"},
      {"ATS0?\r", "ATS0?\r\r\n000\r\nOK\r\n"},
      {"ATX4&C1&D2L1M0\r", "ATX4&C1&D2L1M0\r\r\nOK\r\n"},
      {"ATYZ\r", "ATYZ\r\r\nERROR\r\n"},
      {"ATS2\r", "ATS2\r\r\nERROR\r\n"},
      {"ATHY\r\n", "ATHY\r\r\nERROR\r\n\n"},
      {"ATQ1\r", "ATQ1\r"},
      {"ATV0\r", "ATV0\r0\r"},
      {"ATOO\b\r", "ATOO\b\r\r\nNO CARRIER\r\n"},
      {"+++ATH0\r", "+++ATH0\r\r\nOK\r\n"},
      {"ATE0\rAT\r", "ATE0\r\r\nOK\r\n\r\nOK\r\n"},
  };
  for (const auto& c : cases) {
    ModemRig rig;
    EXPECT_EQ(rig.send(c.input), c.output) << c.input;
  }
}

TEST(Modem, RepeatsTheLastCommandWithAslash) {
  ModemRig rig;
  rig.send("ATS7=30\r");
  // A/ runs without a CR, so the echo ends right after the slash.
  EXPECT_EQ(rig.send("A/"), "A/\r\nOK\r\n");
}

TEST(Modem, DialOutcomes) {
  struct Case {
    DialOutcome outcome;
    const char* dial;
    const char* result;
  };
  // Blanks, hyphens and brackets in a dial string are dropped, so 012-345 (6789) is still the
  // service number; another number does not get serviceOutcome.
  const Case cases[] = {
      {DialOutcome::Busy, "ATDT0123456789\r", "\r\nBUSY\r\n"},
      {DialOutcome::NoAnswer, "ATDT0123456789\r", "\r\nNO ANSWER\r\n"},
      {DialOutcome::NoCarrier, "ATDT0123456789\r", "\r\nNO CARRIER\r\n"},
      {DialOutcome::Error, "ATDT0123456789\r", "\r\nERROR\r\n"},
      {DialOutcome::Blacklisted, "ATDP 012-345 (6789)\r", "\r\nBLACKLISTED\r\n"},
      {DialOutcome::Connect, "ATDT0999\r", "\r\nNO CARRIER\r\n"},  // not the service number
  };
  for (const auto& c : cases) {
    auto options = ModemRig::quick();
    options.serviceOutcome = c.outcome;
    ModemRig rig(options);
    rig.send(c.dial);
    EXPECT_EQ(rig.wait(100), c.result) << c.dial;
    EXPECT_FALSE(rig.modem.online());
  }
  // NO DIALTONE comes back from send() itself, without the dial delay, so it cannot share the loop
  // above.
  auto options = ModemRig::quick();
  options.serviceOutcome = DialOutcome::NoDialtone;
  ModemRig rig(options);
  EXPECT_EQ(rig.send("ATDT0123456789\r"), "ATDT0123456789\r\r\nNO DIALTONE\r\n");
}

// A silent modem takes commands and dial strings and never says anything back,
// however long the caller waits.
TEST(Modem, SilentModemNeverEchoesOrAnswers) {
  auto options = ModemRig::quick();
  options.silent = true;
  ModemRig rig(options);
  EXPECT_EQ(rig.send("ATS26=10\rATDT0123456789\r"), "");
  EXPECT_EQ(rig.wait(60000), "");
  EXPECT_FALSE(rig.modem.online());
  EXPECT_FALSE(rig.modem.callActive());
  EXPECT_EQ(rig.send("+++ATH0\r"), "");
}

// With V0 every result is its digit and CR; with X0 CONNECT has no speed.
TEST(Modem, NumericResultsAndPlainConnect) {
  struct Case {
    DialOutcome outcome;
    const char* result;
  };
  const Case cases[] = {
      {DialOutcome::Connect, "1\r"},    {DialOutcome::Busy, "7\r"},
      {DialOutcome::NoAnswer, "8\r"},   {DialOutcome::NoCarrier, "3\r"},
      {DialOutcome::Error, "4\r"},      {DialOutcome::Blacklisted, "4\r"},
      {DialOutcome::NoDialtone, "6\r"},
  };
  for (const auto& c : cases) {
    auto options = ModemRig::quick();
    options.serviceOutcome = c.outcome;
    ModemRig rig(options);
    // The line that turns echo off is still echoed itself.
    EXPECT_EQ(rig.send("ATE0V0\r"), "ATE0V0\r0\r");
    const std::string immediate = rig.send("ATDT0123456789\r");
    // NO DIALTONE is in the reply to the dial command and the others come after the delay, so the
    // two are joined; comparing two characters leaves out the service's text after a connect.
    EXPECT_EQ((immediate + rig.wait(100)).substr(0, 2), c.result) << c.result;
  }
  ModemRig rig;
  rig.send("ATX0\r");
  rig.send("ATDT0123456789\r");
  EXPECT_EQ(rig.wait(100).substr(0, 11), "\r\nCONNECT\r\n");
}

TEST(Modem, AByteWhileDiallingAbandonsTheCall) {
  ModemRig rig;
  rig.send("ATDT0123456789\r");
  EXPECT_EQ(rig.send("x"), "\r\nNO CARRIER\r\n");
  // Passes the original dial time, so an abandoned call cannot connect late.
  EXPECT_EQ(rig.wait(500), "");
  EXPECT_FALSE(rig.modem.callActive());
}

TEST(Modem, VoiceDialStaysInCommandModeUntilTheHandsetTakesOver) {
  ModemRig rig;
  // The semicolon makes the modem answer OK at once instead of waiting out the dial delay.
  EXPECT_EQ(rig.send("ATDT01234600000;\r"), "ATDT01234600000;\r\r\nOK\r\n");
  EXPECT_EQ(rig.send("ATZ\r"), "ATZ\r\r\nOK\r\n");
  const auto events = rig.modem.takeEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "voice-dial 01234600000"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "voice-handover"), events.end());
}

class OnlineModem : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.send("ATDT0123456789\r");
    // Reaches the dial delay; the CONNECT line and the service's first text are dropped here.
    rig.wait(100);
    ASSERT_TRUE(rig.modem.online());
  }
  ModemRig rig;
};

TEST_F(OnlineModem, EscapeNeedsTheGuardTimeOfSilenceOnBothSides) {
  rig.wait(1200);
  EXPECT_EQ(rig.send("+++"), "");
  EXPECT_EQ(rig.wait(999), "");
  // 1200 ms of silence came before the pluses, and the guard of 1000 ms after them ends exactly
  // here.
  EXPECT_EQ(rig.wait(1), "\r\nOK\r\n");
  EXPECT_FALSE(rig.modem.online());
  EXPECT_TRUE(rig.modem.callActive());
  // The call is held: ATO goes back to it, ATH0 ends it.
  EXPECT_EQ(rig.send("ATO\r"), "ATO\r\r\nCONNECT 2400\r\n");
  rig.wait(1200);
  rig.send("+++");
  rig.wait(1200);
  EXPECT_EQ(rig.send("ATH0\r"), "ATH0\r\r\nOK\r\n");
  EXPECT_FALSE(rig.modem.callActive());
}

TEST_F(OnlineModem, PlusSignsWithoutTheGuardTimeAreData) {
  rig.wait(100);
  rig.send("DEMO01+++");  // no silence before: data for the service
  EXPECT_EQ(rig.wait(2000), "");
  EXPECT_TRUE(rig.modem.online());
  rig.wait(1200);
  rig.send("+++");
  rig.wait(500);
  rig.send("x");  // silence after broken: the pluses pass through
  EXPECT_EQ(rig.wait(2000), "");
  EXPECT_TRUE(rig.modem.online());
}

TEST_F(OnlineModem, ClosingTheLineDropsTheCall) {
  rig.modem.close(rig.now);
  const auto events = rig.modem.takeEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "dropped-by-dte"), events.end());
  EXPECT_FALSE(rig.modem.callActive());
}

TEST(Modem, IdleTimeoutEndsTheSessionAndDropsTheCarrier) {
  auto options = ModemRig::quick();
  options.idleTimeoutMs = 5000;
  ModemRig rig(options);
  rig.send("ATDT0123456789\r");
  rig.wait(100);
  EXPECT_EQ(rig.wait(4999), "");
  // The call connected at 1000 + 100 = 1100, so the 5000 ms limit falls at 6100; the clock now
  // stands at 6099.
  EXPECT_EQ(*rig.modem.nextDeadline(), rig.now + 1);
  EXPECT_EQ(rig.wait(1), "\r\nSession ended\r\n");
  // The carrier goes 500 ms after the text, the delay the service gives through carrierDrop().
  EXPECT_EQ(rig.wait(500), "\r\nNO CARRIER\r\n");
  EXPECT_FALSE(rig.modem.callActive());
}

TEST(Modem, ZeroGuardTimeTakesTheEscapeAtOnce) {
  auto options = ModemRig::quick();
  options.guardMs = 0;
  ModemRig rig(options);
  rig.send("ATDT0123456789\r");
  rig.wait(100);
  EXPECT_EQ(rig.send("+++"), "\r\nOK\r\n");
  EXPECT_EQ(rig.send("ATH0\r"), "ATH0\r\r\nOK\r\n");
  EXPECT_FALSE(rig.modem.callActive());
}

}  // namespace
}  // namespace peer
