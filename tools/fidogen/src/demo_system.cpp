/*
 * Builds the fixed demo system in memory; only the root text comes from the caller. DemoSystem
 * gathers one plan from each area function. These make their messages with Message, and the echo
 * areas end theirs with an EchoTail. The pieces refer to each other by value: message numbers in
 * reply links, MSGID texts in REPLY lines, and node addresses in headers, control lines and the
 * nodelist. A change in one place must be followed in the others.
 */
#include "tools/fidogen/system.h"

namespace fidogen {
namespace {

// Single bits of StoredMessage::attribute, combined with |: private, sent, local and kill together
// give 0x0189.
constexpr std::uint16_t kPrivate = 0x0001, kRead = 0x0004, kSent = 0x0008, kKill = 0x0080,
                        kLocal = 0x0100;

// Addresses, attribute and reply links stay zero. The caller sets those it needs before adding the
// message to its area, because the list receives a copy.
StoredMessage Message(std::string from, std::string to, std::string subject, DateTime when,
                      std::string text) {
  StoredMessage m;
  m.fromName = std::move(from);
  m.toName = std::move(to);
  m.subject = std::move(subject);
  m.written = when;
  m.text = std::move(text);
  return m;
}

// The order is that of echomail: tear line, origin line, SEEN-BY, PATH. Only PATH goes through
// ControlLine and so starts with 0x01. Callers append the result after their last text line.
std::string EchoTail(std::string_view origin, std::string_view address, std::string_view seenBy,
                     std::string_view path) {
  std::string tail = Line("");
  tail += Line("--- Velmora 1.21");
  tail += Line(" * Origin: " + std::string(origin) + " (" + std::string(address) + ")");
  tail += Line("SEEN-BY: " + std::string(seenBy));
  tail += ControlLine("PATH: " + std::string(path));
  return tail;
}

AreaPlan Netmail() {
  AreaPlan a;
  a.kind = 'M';
  a.directory = "NETMAIL";
  // Messages run from 2 to 6, so 2 and 3 lie at or below the mark and 4 to 6 above it.
  a.lastRead = 3;

  StoredMessage m2 =
      Message("Bob Carter", "Alan Marsh", "Phonebase access numbers", {1991, 3, 4, 21, 15, 2},
              ControlLine("INTL 2:250/10 1:105/42") + ControlLine("MSGID: 1:105/42 28a1c3f0") +
                  Line("Hello Alan,") + Line("") +
                  Line("Could you send me the new access numbers for the directory service?") +
                  Line("Our local node lost the list when the hub changed hands.") + Line("") +
                  Line("Thanks, Bob"));
  // The header has no zone field. The INTL line supplies the zones, destination first: this
  // message goes from 1:105/42 to 2:250/10.
  m2.origNet = 105;
  m2.origNode = 42;
  m2.destNet = 250;
  m2.destNode = 10;
  m2.attribute = kPrivate | kRead;
  // One half of a pair: message 3 sets replyTo to 2 and repeats this MSGID in its REPLY line. The
  // links hold message numbers, so renumbering one message means changing the other.
  m2.nextReply = 3;
  a.messages.push_back({2, m2});

  StoredMessage m3 =
      Message("Alan Marsh", "Bob Carter", "Re: Phonebase access numbers", {1991, 3, 5, 8, 40, 30},
              ControlLine("INTL 1:105/42 2:250/10") + ControlLine("MSGID: 2:250/10 0001a2b3") +
                  ControlLine("REPLY: 1:105/42 28a1c3f0") + Line("Hi Bob,") + Line("") +
                  Line(" BC> Could you send me the new access numbers") + Line("") +
                  Line("They are in the file DIRNUMS.TXT, attached to this letter.") + Line("") +
                  Line("Alan"));
  m3.origNet = 250;
  m3.origNode = 10;
  m3.destNet = 105;
  m3.destNode = 42;
  m3.attribute = kPrivate | kSent | kLocal | kKill;
  m3.replyTo = 2;
  a.messages.push_back({3, m3});

  // Point mail: the tosser wrote FMPT ahead of INTL.
  StoredMessage m4 =
      Message("Carol Dent", "Alan Marsh", "Modem settings", {1991, 3, 6, 19, 2, 44},
              ControlLine("FMPT 3") + ControlLine("INTL 2:250/10 2:250/10") +
                  ControlLine("MSGID: 2:250/10.3 00c0ffee") + Line("Alan,") + Line("") +
                  Line("ATS0=0 &C1 &D2 did it. The modem hangs up cleanly now.") + Line("") +
                  Line("Carol"));
  // Sender and recipient share net and node, and the header cannot hold a point. Only FMPT 3 and
  // the MSGID show that the letter comes from 2:250/10.3.
  m4.origNet = 250;
  m4.origNode = 10;
  m4.destNet = 250;
  m4.destNode = 10;
  m4.attribute = kPrivate;
  a.messages.push_back({4, m4});

  StoredMessage m5 = Message(
      "Alan Marsh", "Dave Ellis", "Your point number", {1991, 3, 7, 10, 0, 0},
      ControlLine("TOPT 7") + ControlLine("MSGID: 2:250/10 0001a2b4") + Line("Dave,") + Line("") +
          Line("Your point is 2:250/11.7; set it in your mailer as Address 2:250/11.7.") +
          Line("") + Line("Alan"));
  // The header stops at node 250/11; TOPT 7 adds the point, which makes the recipient 2:250/11.7.
  m5.origNet = 250;
  m5.origNode = 10;
  m5.destNet = 250;
  m5.destNode = 11;
  m5.attribute = kLocal | kPrivate;
  a.messages.push_back({5, m5});

  // Written by a program that ends lines with LF only, with a DOMAIN line.
  StoredMessage m6 =
      Message("Erik Lund", "Alan Marsh", "Gateway test", {1991, 3, 8, 23, 59, 58},
              "\x01"
              "DOMAIN fidonet 2:250/10 fidonet 2:20/1\r"
              "\x01"
              "INTL 2:250/10 2:20/1\r"
              "Testing the gateway from 2:20/1.\nLines here end in LF only.\n\nErik\n");
  // In the text above, the 0x01 byte ahead of DOMAIN needs a string piece of its own: D is a hex
  // digit, so joined to it the escape would read \x01D and swallow the letter.
  m6.origNet = 20;
  m6.origNode = 1;
  m6.destNet = 250;
  m6.destNode = 10;
  a.messages.push_back({6, m6});
  return a;
}

// highWater is left unset here; each caller sets it to its highest message number once the
// messages are in.
AreaPlan EchoArea(std::string tag, std::string directory, std::uint16_t lastRead) {
  AreaPlan a;
  a.kind = 'E';
  a.tag = std::move(tag);
  a.directory = std::move(directory);
  a.lastRead = lastRead;
  a.links = {"2:250/0", "2:250/20"};
  return a;
}

AreaPlan DialupTech() {
  AreaPlan a = EchoArea("DIALUP_TECH", "ECHO/DIALUP", 2);
  // SEEN-BY names a net once and lets the following nodes inherit it: "250/0 10 20" means 250/0,
  // 250/10 and 250/20.
  const std::string tail =
      EchoTail("Harbour Light BBS, Dover", "2:250/10", "250/0 10 20", "250/20 0");
  StoredMessage m2 =
      Message("Gwen Hart", "All", "V.42bis and the old service", {1991, 4, 2, 18, 30, 0},
              ControlLine("MSGID: 2:250/20 1f2e3d4c") +
                  Line("Has anyone got V.42bis working with the directory service?") +
                  Line("It drops the line after the first page.") + tail);
  m2.origNet = 250;
  m2.origNode = 20;
  m2.nextReply = 3;
  StoredMessage m3 = Message(
      "Alan Marsh", "Gwen Hart", "Re: V.42bis and the old service", {1991, 4, 3, 9, 5, 12},
      ControlLine("MSGID: 2:250/10 0001a2c0") + ControlLine("REPLY: 2:250/20 1f2e3d4c") +
          ControlLine("EID: 0a1b2c3d 2:250/10") +
          Line(" GH> It drops the line after the first page.") + Line("") +
          Line("Turn compression off (AT%C0) for that call; the service is slow to answer.") +
          tail);
  m3.origNet = 250;
  m3.origNode = 10;
  // The middle of the chain 2, 3, 4: replyTo points back and nextReply forward, and both
  // neighbours hold the matching numbers.
  m3.replyTo = 2;
  m3.nextReply = 4;
  m3.attribute = kLocal | kSent;
  // Soft carriage returns (0x8D) inside a paragraph, as some editors write them.
  StoredMessage m4 =
      Message("Gwen Hart", "Alan Marsh", "Re: V.42bis and the old service", {1991, 4, 3, 20, 45, 9},
              ControlLine("MSGID: 2:250/20 1f2e3d60") + ControlLine("REPLY: 2:250/10 0001a2c0") +
                  "That did it. With compression off the second and third\x8D"
                  "pages come through\x8D"
                  "without a hitch.\r" +
                  Line("") + Line("Gwen") + tail);
  m4.origNet = 250;
  m4.origNode = 20;
  m4.replyTo = 3;
  a.messages = {{2, m2}, {3, m3}, {4, m4}};
  a.highWater = 4;
  return a;
}

AreaPlan Modems() {
  AreaPlan a = EchoArea("MODEMS", "ECHO/MODEMS", 0);
  const std::string tail = EchoTail("The Relay, Ashford", "2:250/20", "250/0 10 20", "250/20");
  // Number 1 is left free because 1.MSG carries the high-water mark, so the subject counts one
  // behind: message 2 is "#1" and message 6 is "#5". The highWater set below must follow the
  // loop's upper bound.
  for (std::uint16_t n = 2; n <= 6; ++n) {
    StoredMessage m =
        Message(n % 2 ? "Ian Kerr" : "Hugh Ince", "All",
                "Modem of the month #" + std::to_string(n - 1), {1991, 5, int(n), 12, 0, 0},
                ControlLine("MSGID: 2:250/20 0000" + std::to_string(n)) +
                    Line("This month's pick: a 2400 baud external with MNP 5.") + tail);
    m.origNet = 250;
    m.origNode = 20;
    a.messages.push_back({n, m});
  }
  a.highWater = 6;
  return a;
}

AreaPlan Chatter() {
  // A last-read mark of 1 lies below the first message, 2, so both messages are still unread.
  AreaPlan a = EchoArea("CHATTER", "ECHO/CHATTER", 1);
  const std::string tail =
      EchoTail("Harbour Light BBS, Dover", "2:250/10", "250/0 10 20", "250/10");
  StoredMessage m2 = Message("Sysop", "All", "Welcome to CHATTER", {1991, 2, 1, 0, 5, 0},
                             Line("Anything goes here, within reason.") + tail);
  m2.origNet = 250;
  m2.origNode = 10;
  m2.attribute = kLocal | kSent;
  StoredMessage m3 = Message("Jane Lowe", "Alan Marsh", "New caller", {1991, 2, 2, 14, 10, 0},
                             Line("Hello from a new caller!") + tail);
  m3.origNet = 250;
  m3.origNode = 20;
  a.messages = {{2, m2}, {3, m3}};
  a.highWater = 3;
  return a;
}

AreaPlan LocalNotes() {
  AreaPlan a;
  a.kind = 'L';
  a.tag = "SYSOP_NOTES";
  a.directory = "LOCAL/NOTES";
  // Moves the declaration to BINKLEY.CFG. The area has no links and no high-water mark, so its
  // numbering can begin at 1.
  a.applicationLine = true;
  a.lastRead = 0;
  StoredMessage m1 = Message("Alan Marsh", "Alan Marsh", "Things to do", {1991, 3, 1, 9, 0, 0},
                             Line("- renew the nodelist every Friday") +
                                 Line("- call the directory service about the new tariff"));
  m1.attribute = kLocal;
  a.messages = {{1, m1}};
  return a;
}

// Tag and directory stay empty, as storage messages are kept in BINK/. Names, subject and date
// repeat netmail message 2, with a shorter text.
AreaPlan Storage() {
  AreaPlan a;
  a.kind = 'S';
  StoredMessage m1 =
      Message("Bob Carter", "Alan Marsh", "Phonebase access numbers", {1991, 3, 4, 21, 15, 2},
              Line("Stored copy of the request for the access numbers."));
  m1.origNet = 105;
  m1.origNode = 42;
  m1.destNet = 250;
  m1.destNode = 10;
  a.messages = {{1, m1}};
  return a;
}

// The order carries meaning: an entry belongs to the nearest Host and Zone above it, so ",42" is
// 1:105/42 and ",10" is 2:250/10. Moving a line can change its address. The nodes the messages
// use, 1:105/42, 2:20/1 and 2:250/10, 11 and 20, all have an entry.
constexpr std::string_view kNodelist =
    ";A FidoNet nodelist for the demo system\r\n"
    "Zone,1,North_America,Somewhere,Zone_Coordinator,1-555-555-0100,9600,CM,XA\r\n"
    "Host,105,Pacific_Net,Portland_OR,Net_Host,1-503-555-0105,2400,XA\r\n"
    ",42,Cascade_Relay,Portland_OR,Bob_Carter,1-503-555-0142,2400,XA\r\n"
    "Zone,2,Europe,Europe,Zone_Two_Coordinator,44-1-555-0200,9600,CM,XA\r\n"
    "Host,20,Nordic_Gate,Oslo,Erik_Lund,47-2-555-0020,9600,XA\r\n"
    ",1,Gateway_One,Oslo,Erik_Lund,47-2-555-0021,9600,XA\r\n"
    "Host,250,Kent_Net,Canterbury,Kent_Host,44-227-555-0250,2400,XA\r\n"
    ",10,Harbour_Light_BBS,Dover,Alan_Marsh,44-304-555-0010,2400,XA\r\n"
    ",11,Cliff_Top,Dover,Dave_Ellis,44-304-555-0011,2400,XA\r\n"
    ",20,The_Relay,Ashford,Gwen_Hart,44-233-555-0020,2400,XA\r\n"
    "Pvt,100,Quiet_Point,Folkestone,Ian_Kerr,-Unpublished-,2400,XA\r\n"
    "Host,282,Marsh_Net,Rye,Marsh_Host,44-797-555-0282,2400,XA\r\n"
    ",26,Rye_Harbour,Rye,Jane_Lowe,44-797-555-0026,2400,XA\r\n";

}  // namespace

// `dosRoot` must already end in "\" or "/"; nothing is appended here.
SystemDescription DemoSystem(std::string dosRoot) {
  SystemDescription s;
  s.systemName = "Harbour Light BBS";
  s.sysop = "Alan Marsh";
  // This is the address the messages and origin lines use for the system's own node, and the
  // nodelist lists it under the same sysop.
  s.address = "2:250/10";
  s.dosRoot = std::move(dosRoot);
  s.originText = "Harbour Light BBS, Dover";
  s.areas = {Netmail(), Storage(), LocalNotes(), DialupTech(), Modems(), Chatter()};
  s.nodelistText = std::string(kNodelist);
  s.nodelistZone = 2;
  return s;
}

}  // namespace fidogen
