/*
 * Builds a large system description in memory from a few options, for WriteSystem to put on disk.
 * A netmail and a storage area come first, then the requested echo areas filled with generated
 * messages. One generator, seeded once, runs through all areas, so each draw depends on those
 * before it, and adding, dropping or reordering a draw changes everything generated after it.
 */
#include <cstdio>

#include "tools/fidogen/system.h"

namespace fidogen {
namespace {

// A small deterministic generator, so that the same options give the same files.
class Lcg {
 public:
  // Seed 0 is taken as 1, so both give the same files.
  explicit Lcg(std::uint32_t seed) : state_(seed ? seed : 1) {}
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    // Drops the low 8 bits, which repeat after short periods when the modulus is a power of two.
    return state_ >> 8;
  }
  // n must not be 0.
  std::uint32_t Below(std::uint32_t n) { return Next() % n; }

 private:
  std::uint32_t state_;
};

constexpr const char* kNames[] = {"Alan Marsh", "Bob Carter", "Carol Dent", "Dave Ellis",
                                  "Erik Lund",  "Gwen Hart",  "Hugh Ince",  "Sysop"};

// Short bodies have 3 to 10 filler lines and take a second draw for that count; long ones have
// 400, close to 24,000 bytes.
std::string Body(Lcg& random, bool longText) {
  std::string text = ControlLine("MSGID: 2:250/20 " + std::to_string(random.Next()));
  const int lines = longText ? 400 : 3 + int(random.Below(8));
  for (int i = 0; i < lines; ++i)
    text +=
        Line("Line " + std::to_string(i) + " of a generated message, some words to fill it out.");
  text += Line("--- fidogen");
  text += Line(" * Origin: Stress Test (2:250/20)");
  text += Line("SEEN-BY: 250/0 10 20");
  text += ControlLine("PATH: 250/20");
  return text;
}

}  // namespace

SystemDescription StressSystem(const StressOptions& o, std::string dosRoot) {
  SystemDescription s;
  s.systemName = "Stress Test";
  s.sysop = "Alan Marsh";
  s.address = "2:250/10";
  s.dosRoot = std::move(dosRoot);
  s.originText = "Stress Test";
  s.nodelistText =
      "Host,250,Kent_Net,Canterbury,Kent_Host,-Unpublished-,2400\r\n"
      ",10,Stress_Test,Dover,Alan_Marsh,-Unpublished-,2400\r\n";
  Lcg random(o.seed);

  AreaPlan netmail;
  netmail.kind = 'M';
  netmail.directory = "NETMAIL";
  s.areas.push_back(netmail);
  AreaPlan storage;
  storage.kind = 'S';
  s.areas.push_back(storage);

  int messageIndex = 0;
  for (int i = 0; i < o.areas; ++i) {
    char tag[32], dir[32];
    std::snprintf(tag, sizeof tag, "STRESS_%03d", i);
    std::snprintf(dir, sizeof dir, "ECHO/S%03d", i);
    AreaPlan area;
    area.kind = 'E';
    area.tag = tag;
    area.directory = dir;
    area.links = {"2:250/20"};
    // Raised before use, so the first message is at least number 2 and 1.MSG stays free for the
    // high-water message.
    std::uint32_t number = 1;
    for (int k = 0; k < o.messagesPerArea; ++k) {
      number += o.sparse ? 1 + random.Below(30) : 1;
      // Numbers are stored in 16 bits, so an area may end with fewer messages than asked for.
      // Without gaps, 65534 messages end exactly at 65535.
      if (number > 65535) break;
      ++messageIndex;
      // The index counts across areas, so long messages keep their spacing over area borders; 0
      // turns them off.
      const bool longText = o.longEvery > 0 && messageIndex % o.longEvery == 0;
      StoredMessage m;
      m.fromName = kNames[random.Below(8)];
      m.toName = kNames[random.Below(8)];
      m.subject = "Generated message " + std::to_string(number) + " in " + tag;
      // A braced list evaluates left to right, which fixes the order of the draws. Days stop at 28
      // to be valid in February too.
      m.written = {1991,
                   1 + int(random.Below(12)),
                   1 + int(random.Below(28)),
                   int(random.Below(24)),
                   int(random.Below(60)),
                   int(random.Below(60))};
      m.origNet = 250;
      m.origNode = 20;
      m.text = Body(random, longText);
      area.messages.push_back({static_cast<std::uint16_t>(number), std::move(m)});
    }
    // An empty area gets a mark of 0, which still counts as set, so its 1.MSG is written all the
    // same.
    area.highWater = area.messages.empty() ? 0 : area.messages.back().first;
    // This is half the message count, not the number of a message.
    area.lastRead = static_cast<std::uint16_t>(area.messages.size() / 2);
    s.areas.push_back(std::move(area));
  }
  return s;
}

}  // namespace fidogen
