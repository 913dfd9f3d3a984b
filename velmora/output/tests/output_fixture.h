#pragma once
// A small message base in a scratch folder: areas with message files written
// as other programs write them (header, text, NUL), scanned into the table.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/testing/temp_directory.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/area_table.h"
#include "velmora/msgbase/message_file.h"

namespace velmora::output::testing {

inline msgbase::MessageHeader Header(std::string_view from, std::string_view to,
                                     std::string_view subject) {
  msgbase::MessageHeader h;
  msgbase::SetFieldText(h.fromName, from);
  msgbase::SetFieldText(h.toName, to);
  msgbase::SetFieldText(h.subject, subject);
  return h;
}

class MessageBase {
 public:
  // Adds an area "<name>/" of the given kind.
  std::size_t AddArea(std::string_view name, msgbase::AreaKind kind) {
    msgbase::MessageArea area;
    area.path = tmp.sub(name);
    area.name = std::string(name);
    area.kind = kind;
    table.Add(std::move(area));
    return table.size() - 1;
  }
  void Write(std::size_t area, unsigned number, const msgbase::MessageHeader& header,
             std::string_view text) {
    tmp.write(Relative(area, number), msgbase::SerializeMessage(header, text));
  }
  void Scan() {
    for (auto& area : table.areas) msgbase::ScanArea(area);
  }
  std::string Relative(std::size_t area, unsigned number) const {
    return table[area].name + "/" + std::to_string(number) + ".MSG";
  }
  std::string Path(std::size_t area, unsigned number) const {
    return tmp.file(Relative(area, number));
  }
  std::uint16_t Flags(std::size_t area, std::uint16_t number) const {
    const auto* e = msgbase::FindEntry(table[area].messages, number);
    return e ? e->flags : 0xFFFF;
  }

  plat::testing::TempDirectory tmp;
  msgbase::AreaTable table;
};

}  // namespace velmora::output::testing
