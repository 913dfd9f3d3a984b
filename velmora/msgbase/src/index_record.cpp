/*
 * Converts index records between their fixed byte layout and IndexRecord, and supplies the key and
 * name comparisons that go with them. ParseIndexRecord and SerializeIndexRecord mirror each other,
 * so a change of offset in one has to be made in the other. The name accessors read from the
 * header bytes kept inside the record. IndexSysopFlags turns two names into the flag bits that a
 * record stores, using IsSysopName for both.
 */
#include <algorithm>
#include <cstring>

#include "platform/dos/codepage.h"
#include "platform/dos/little_endian.h"
#include "velmora/msgbase/message_header.h"
#include "velmora/msgbase/message_index.h"

namespace velmora::msgbase {

// Adds up the upper-cased bytes, so case makes no difference and neither does order: "ab" and "BA"
// both give 65 + 66 = 131. Each byte counts as signed, so 0x80 would add -128; equal keys
// therefore suggest equal text but don't prove it.
std::int32_t AreaKey(std::string_view path) {
  std::int32_t key = 0;
  for (char c : path)
    key += static_cast<std::int8_t>(plat::dos::cp437Upper(static_cast<std::uint8_t>(c)));
  return key;
}

namespace {
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (plat::dos::cp437Upper(static_cast<std::uint8_t>(a[i])) !=
        plat::dos::cp437Upper(static_cast<std::uint8_t>(b[i])))
      return false;
  return true;
}
}  // namespace

bool IsSysopName(std::string_view name, std::string_view sysopName, bool acceptWordSysop) {
  // A configuration line may carry blanks after the name; a header's name
  // compares as it is stored.
  while (!sysopName.empty() && (sysopName.back() == ' ' || sysopName.back() == '\t'))
    sysopName.remove_suffix(1);
  // Without the empty check, a blank configured name would match each message whose name field is
  // empty.
  if (!sysopName.empty() && EqualIgnoringCase(name, sysopName)) return true;
  return acceptWordSysop && EqualIgnoringCase(name, "sysop");
}

std::uint16_t IndexSysopFlags(std::string_view fromName, std::string_view toName,
                              std::string_view sysopName) {
  std::uint16_t flags = 0;
  // Both bits can be set at once, when the sysop writes to the sysop.
  if (IsSysopName(fromName, sysopName, true)) flags |= kIndexFromSysop;
  if (IsSysopName(toName, sysopName, true)) flags |= kIndexToSysop;
  return flags;
}

namespace {
std::string_view Field(const std::array<std::uint8_t, kIndexHeaderBytes>& bytes, std::size_t offset,
                       std::size_t width) {
  // The view points into the record's own bytes and must not outlive that record.
  return FieldText(std::span(reinterpret_cast<const char*>(bytes.data()) + offset, width));
}
}  // namespace

std::string_view IndexRecord::fromName() const { return Field(headerBytes, 0, kNameWidth); }
std::string_view IndexRecord::toName() const { return Field(headerBytes, kNameWidth, kNameWidth); }
std::string_view IndexRecord::subject() const {
  return Field(headerBytes, 2 * kNameWidth, kSubjectWidth);
}

IndexRecord ParseIndexRecord(std::span<const std::uint8_t, kIndexRecordSize> bytes) {
  IndexRecord r;
  r.key = static_cast<std::int32_t>(plat::dos::loadLe32(bytes, 0));
  r.number = plat::dos::loadLe16(bytes, 4);
  std::memcpy(r.headerBytes.data(), bytes.data() + 6, kIndexHeaderBytes);
  r.sysopFlags = plat::dos::loadLe16(bytes, 150);
  return r;
}

std::array<std::uint8_t, kIndexRecordSize> SerializeIndexRecord(const IndexRecord& r) {
  std::array<std::uint8_t, kIndexRecordSize> out{};
  plat::dos::storeLe32(out, 0, static_cast<std::uint32_t>(r.key));
  plat::dos::storeLe16(out, 4, r.number);
  std::memcpy(out.data() + 6, r.headerBytes.data(), kIndexHeaderBytes);
  plat::dos::storeLe16(out, 150, r.sysopFlags);
  return out;
}

}  // namespace velmora::msgbase
