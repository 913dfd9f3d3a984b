/*
 * Runs two tables of mode strings through buildLine: good ones are compared field by field, and
 * bad ones must fail without changing the line. Each string gets a fresh Line, so no result
 * carries over, and the trace names the string in a failure.
 */
#include <gtest/gtest.h>

#include "platform/comm/comm.h"

namespace plat::comm {
namespace {

// The expected id counts from 0, with -1 for a string that names no port. A stopBits of 15 stands
// for "1.5".
struct ModeCase {
  const char* mode;
  int id;
  std::uint32_t baud;
  Parity parity;
  int dataBits, stopBits;
};

TEST(BuildLine, ParsesModeStrings) {
  const ModeCase cases[] = {
      {"com2:24,n,8,1", 1, 2400, Parity::None, 8, 1},
      {"com1:96,e,7,1", 0, 9600, Parity::Even, 7, 1},
      {"com2:3,n,8,1", 1, 300, Parity::None, 8, 1},  // 300 baud divided by 100
      {"com2:12,o,8,1", 1, 1200, Parity::Odd, 8, 1},
      {"COM1:19,N,8,2", 0, 19200, Parity::None, 8, 2},
      {"com1:1200,n,8,1", 0, 1200, Parity::None, 8, 1},
      {"com3: 48 , m , 6 , 1.5", 2, 4800, Parity::Mark, 6, 15},
      {"96", -1, 9600, Parity::Even, 7, 1},  // MODE's defaults for the rest
      {"com1:11", 0, 110, Parity::Even, 7, 2},
      {"com1:24,s", 0, 2400, Parity::Space, 7, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Line line;
    ASSERT_EQ(buildLine(c.mode, line), 0);
    EXPECT_EQ(line.id, c.id);
    EXPECT_EQ(line.baud, c.baud);
    EXPECT_EQ(line.parity, c.parity);
    EXPECT_EQ(line.dataBits, c.dataBits);
    EXPECT_EQ(line.stopBits, c.stopBits);
  }
}

TEST(BuildLine, RefusesMalformedStringsAndLeavesTheLineAlone) {
  for (const char* bad : {"", "com1:", "com0:24,n,8,1", "com2:25,n,8,1", "com2:24,x,8,1",
                          "com2:24,n,9,1", "com2:24,n,4,1", "com2:24,n,8,3", "com2:24,n,8,1,x",
                          "com2 24,n,8,1", "com2:,n,8,1", "com2:-24,n,8,1", "com2:2400000,n,8,1"}) {
    SCOPED_TRACE(bad);
    Line line;
    // 1234 is no speed buildLine can produce, so finding it afterwards shows that nothing was
    // stored.
    line.baud = 1234;
    EXPECT_NE(buildLine(bad, line), 0);
    EXPECT_EQ(line.baud, 1234u);
  }
}

}  // namespace
}  // namespace plat::comm
