#pragma once
// Compiles a plain-text distribution nodelist (lines "Keyword,Number,Name,
// Location,Sysop,Phone,Baud,Flags" with Zone, Region, Host, Hub, Pvt, Hold,
// Down or an empty keyword; ';' starts a comment; '_' stands for a blank) into
// the version 6 files:
//   NODELIST.IDX  4 bytes an entry: node, net (little-endian words)
//   NODELIST.DAT  128 bytes an entry: net, node, cost, name[34], phone[40],
//                 city[30], password[8], real cost, hub node, baud / 300,
//                 modem type, flags, 2 spare bytes
// and the user list FidoUser.Lst ("Last, First" padded to 36 columns, then
// zone:net/node), sorted by name.
#include <string>
#include <string_view>

namespace fidogen {

struct CompiledNodelist {
  std::string index;
  std::string data;
  std::string userList;
  std::size_t entries = 0;
};

CompiledNodelist CompileNodelist(std::string_view text, int defaultZone = 1);

}  // namespace fidogen
