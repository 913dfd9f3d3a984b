#pragma once
// Storing a message in the storage area (area 1).
//
// The storage file is the source's 190 header bytes with replyTo (offset 184)
// and nextReply (188) set to 0, then the line
//   " * Original Area : (MATRIX) \r\n"       for a message of the netmail area,
//   " * Original Area : (ECHO) <name>\r\n"   for any other area,
// then the source's text as stored (its NUL included). It takes the next free
// number above the storage area's highest and appears only when complete;
// only then is the source offered for deletion ("Delete Message #%u?").
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "velmora/msgbase/message_ops.h"

namespace velmora::output {

// The bytes of the storage file for a source file's bytes.
std::string StorageFileBytes(std::string_view sourceBytes, std::size_t sourceArea,
                             std::string_view sourceAreaName);

struct StoreOutcome {
  std::optional<std::uint16_t> stored;  // the number in the storage area
  bool deleted = false;                 // the source was deleted (the delete's result)
};

// Stores message `number` of area `area` and asks whether to delete it there;
// a No keeps it in both areas. The storage area's list, count, highest and
// hasNew follow. Failures show "Couldn't open Message File from %s!" (no
// caption) or "Couldn't create file %s!" (caption "Store Message").
StoreOutcome StoreMessage(msgbase::MessageBaseContext& ctx, std::size_t area, std::uint16_t number);

}  // namespace velmora::output
