#include <algorithm>
#include <cstring>

#include "platform/dos/codepage.h"
#include "velmora/msgbase/message_header.h"
#include "velmora/msgbase/message_index.h"

namespace velmora::msgbase {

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
  if (!sysopName.empty() && EqualIgnoringCase(name, sysopName)) return true;
  return acceptWordSysop && EqualIgnoringCase(name, "sysop");
}

std::uint16_t IndexSysopFlags(std::string_view fromName, std::string_view toName,
                              std::string_view sysopName) {
  std::uint16_t flags = 0;
  if (IsSysopName(fromName, sysopName, true)) flags |= kIndexFromSysop;
  if (IsSysopName(toName, sysopName, true)) flags |= kIndexToSysop;
  return flags;
}

namespace {
std::string_view Field(const std::array<std::uint8_t, kIndexHeaderBytes>& bytes, std::size_t offset,
                       std::size_t width) {
  return FieldText(std::span(reinterpret_cast<const char*>(bytes.data()) + offset, width));
}
void PutLong(std::uint8_t* out, std::int32_t value) {
  auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(u >> (8 * i));
}
std::int32_t GetLong(const std::uint8_t* in) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}
}  // namespace

std::string_view IndexRecord::fromName() const { return Field(headerBytes, 0, kNameWidth); }
std::string_view IndexRecord::toName() const { return Field(headerBytes, kNameWidth, kNameWidth); }
std::string_view IndexRecord::subject() const {
  return Field(headerBytes, 2 * kNameWidth, kSubjectWidth);
}

IndexRecord ParseIndexRecord(std::span<const std::uint8_t, kIndexRecordSize> bytes) {
  IndexRecord r;
  r.key = GetLong(bytes.data());
  r.number = static_cast<std::uint16_t>(bytes[4] | (bytes[5] << 8));
  std::memcpy(r.headerBytes.data(), bytes.data() + 6, kIndexHeaderBytes);
  r.sysopFlags = static_cast<std::uint16_t>(bytes[150] | (bytes[151] << 8));
  return r;
}

std::array<std::uint8_t, kIndexRecordSize> SerializeIndexRecord(const IndexRecord& r) {
  std::array<std::uint8_t, kIndexRecordSize> out{};
  PutLong(out.data(), r.key);
  out[4] = static_cast<std::uint8_t>(r.number & 0xFF);
  out[5] = static_cast<std::uint8_t>(r.number >> 8);
  std::memcpy(out.data() + 6, r.headerBytes.data(), kIndexHeaderBytes);
  out[150] = static_cast<std::uint8_t>(r.sysopFlags & 0xFF);
  out[151] = static_cast<std::uint8_t>(r.sysopFlags >> 8);
  return out;
}

}  // namespace velmora::msgbase
