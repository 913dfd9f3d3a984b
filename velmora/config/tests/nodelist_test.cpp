/*
 * Checks the lookup that turns a node address into a line of text with the system's name.
 * WriteNodelist lays out an index and a data file; Nodelist loads the index into memory, finds the
 * entry there and takes the name from the data record at the same position. The tests also follow
 * the index through minimising, restoring and failed loads, after which no description is given
 * until a load succeeds.
 */
#include "velmora/config/nodelist.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace velmora::config {
namespace {

using velmora::config::testing::TempDir;

struct Node {
  std::uint16_t net, node;
  std::string name;
};

// NODELIST.IDX and NODELIST.DAT laid out by hand: 4-byte {node, net} entries and
// 128-byte records {net, node, cost, name[34], ...}.
void WriteNodelist(const TempDir& dir, const std::vector<Node>& nodes) {
  std::string idx, dat;
  auto word = [](std::string& out, std::uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
  };
  // The two files order the words differently: an index entry has node before net, a data record
  // net before node. Entry i belongs to record i, so both must be written in the same order.
  for (const Node& n : nodes) {
    word(idx, n.node);
    word(idx, n.net);
    std::string record(128, '\0');
    record[0] = char(n.net & 0xFF);
    record[1] = char(n.net >> 8);
    record[2] = char(n.node & 0xFF);
    record[3] = char(n.node >> 8);
    // The name occupies bytes 6 to 39. Replacing as many bytes as are inserted keeps the record at
    // 128.
    record.replace(6, std::min<std::size_t>(n.name.size(), 34), n.name.substr(0, 34));
    // Nonzero filler right behind the name makes a read past the 34 characters visible when a full
    // field has no NUL.
    for (std::size_t i = 40; i < 128; ++i) record[i] = char(0x1A + i % 3);  // phone, city ...
    dat += record;
  }
  dir.write("NODELIST.IDX", idx);
  dir.write("NODELIST.DAT", dat);
}

FidoAddress Addr(int z, int n, int f, int p) {
  return FidoAddress{std::int16_t(z), std::int16_t(n), std::int16_t(f), std::int16_t(p)};
}

class NodelistTest : public ::testing::Test {
 protected:
  // Nets 385 (0x0181) and 2433 (0x0981) share their low byte, so 385/5 would be mistaken for
  // 2433/5 if whole words weren't compared. Other entries contain the bytes 0x0D and 0x1A, which
  // reading in text mode could alter or take for the end of the file. For the duplicate 250/10 the
  // first entry wins.
  void SetUp() override {
    WriteNodelist(dir, {{250, 0, "Net Host"},
                        {385, 13, "Thirteen of 385"},
                        {2433, 5, "Five of 2433"},
                        {282, 26, "Ctrl-Z and CR net"},
                        {0x0D1A, 0x1A0D, "Binary words"},
                        {250, 10, std::string(34, 'L')},
                        {250, 10, "Second entry, never found"}});
  }
  TempDir dir;
};

// A zone or point of 0 is left out of the text: 0:2433/5.0 is shown as 2433/5.
TEST_F(NodelistTest, DescribesKnownAndUnknownNodes) {
  Nodelist nodelist(dir.dir());
  ASSERT_TRUE(nodelist.LoadNodelistIndex());
  EXPECT_EQ(nodelist.entryCount(), 7u);
  struct Case {
    FidoAddress address;
    std::string_view text;
  } cases[] = {
      {Addr(1, 385, 13, 0), "(1:385/13) Thirteen of 385"},
      {Addr(0, 2433, 5, 0), "(2433/5) Five of 2433"},
      {Addr(2, 282, 26, 7), "(2:282/26.7) Ctrl-Z and CR net"},
      {Addr(0, 0x0D1A, 0x1A0D, 1), "(3354/6669.1) Binary words"},
      {Addr(3, 250, 0, 0), "(3:250/0) Net Host"},  // the zone plays no part
      {Addr(2, 385, 5, 0), "(2:385/5) **Unknown Node**"},
      {Addr(2, 2433, 13, 0), "(2:2433/13) **Unknown Node**"},
  };
  for (const Case& c : cases) EXPECT_EQ(nodelist.DescribeNode(c.address), c.text);
  // A name that fills its field has no NUL; it is bounded to 34 characters.
  EXPECT_EQ(nodelist.DescribeNode(Addr(2, 250, 10, 3)), "(2:250/10.3) " + std::string(34, 'L'));
}

TEST_F(NodelistTest, TruncatedDataFileShowsNoOtherSystemsName) {
  Nodelist nodelist(dir.dir());
  ASSERT_TRUE(nodelist.LoadNodelistIndex());
  // This successful read comes first so that a name left over from it would show up if the failed
  // reads below didn't discard it.
  EXPECT_EQ(nodelist.DescribeNode(Addr(0, 385, 13, 0)), "(385/13) Thirteen of 385");
  std::string dat = dir.read("NODELIST.DAT");
  dir.write("NODELIST.DAT", dat.substr(0, 128 * 2 + 20));  // record 2 cut inside its name
  EXPECT_EQ(nodelist.DescribeNode(Addr(0, 2433, 5, 0)), "(2433/5) **Unknown Node**");
  std::filesystem::remove(dir.file("NODELIST.DAT"));
  EXPECT_EQ(nodelist.DescribeNode(Addr(0, 2433, 5, 0)), "(2433/5) **Unknown Node**");
}

TEST_F(NodelistTest, MinimiseReleasesAndRestoreReloads) {
  Nodelist nodelist(dir.dir());
  ASSERT_TRUE(nodelist.LoadNodelistIndex());
  nodelist.WindowMinimised();
  EXPECT_FALSE(nodelist.inMemory());
  nodelist.WindowRestored();
  EXPECT_TRUE(nodelist.inMemory());
  EXPECT_EQ(nodelist.entryCount(), 7u);

  nodelist.WindowMinimised();
  // With the index gone, restoring can't reload it, and the answer is nullopt instead of the
  // unknown-node text.
  std::filesystem::remove(dir.file("NODELIST.IDX"));
  nodelist.WindowRestored();
  EXPECT_FALSE(nodelist.available());
  EXPECT_EQ(nodelist.DescribeNode(Addr(0, 385, 13, 0)), std::nullopt);
}

// The 20001 entries of 4 bytes take 80004 bytes, and the one searched for starts at offset 80000,
// beyond what a 16-bit offset can reach.
TEST(Nodelist, IndexLargerThan64KiBIsSearchedToItsEnd) {
  TempDir dir;
  std::vector<Node> nodes;
  for (std::uint16_t i = 0; i < 20000; ++i)
    nodes.push_back({std::uint16_t(1000 + i / 100), std::uint16_t(i % 100), "N"});
  nodes.push_back({7, 7, "Last Entry"});
  WriteNodelist(dir, nodes);
  Nodelist nodelist(dir.dir());
  ASSERT_TRUE(nodelist.LoadNodelistIndex());
  EXPECT_EQ(nodelist.entryCount(), 20001u);
  EXPECT_EQ(nodelist.DescribeNode(Addr(0, 7, 7, 0)), "(7/7) Last Entry");
}

TEST(Nodelist, NoIndexFileMeansNoNames) {
  TempDir empty;
  Nodelist nodelist(empty.dir());
  EXPECT_FALSE(nodelist.LoadNodelistIndex());
  EXPECT_EQ(nodelist.DescribeNode(Addr(1, 1, 1, 0)), std::nullopt);
}

TEST(Nodelist, AFailedLoadTurnsNamesOffUntilALoadSucceeds) {
  TempDir dir;
  Nodelist nodelist(dir.dir());
  EXPECT_FALSE(nodelist.LoadNodelistIndex());
  EXPECT_FALSE(nodelist.available());
  // Restoring the window does not try again while names are off.
  WriteNodelist(dir, {{250, 10, "Came Later"}});
  nodelist.WindowRestored();
  EXPECT_FALSE(nodelist.inMemory());
  EXPECT_EQ(nodelist.DescribeNode(Addr(2, 250, 10, 0)), std::nullopt);
  // A reload after the file changed brings them back.
  EXPECT_TRUE(nodelist.LoadNodelistIndex());
  EXPECT_TRUE(nodelist.available());
  EXPECT_EQ(nodelist.DescribeNode(Addr(2, 250, 10, 0)), "(2:250/10) Came Later");
}

// The first four bytes give node 0x000D = 13 and net 0x0181 = 385, low byte first; the two left
// over make no entry.
TEST(ParseNodelistIndex, PartialEntryIsIgnored) {
  const std::uint8_t bytes[] = {0x0D, 0x00, 0x81, 0x01, 0x05, 0x00};
  auto entries = ParseNodelistIndex(bytes);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].node, 13);
  EXPECT_EQ(entries[0].net, 385);
}

}  // namespace
}  // namespace velmora::config
