#pragma once
// Shared pieces of the composition tests: a scratch system, a fixed clock, and
// headers laid out byte by byte from the stored-message layout (offsets
// written out here, so that the writer's own serialiser is not the judge).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/clock.h"
#include "platform/testing/temp_directory.h"
#include "velmora/config/system_config.h"
#include "velmora/msgbase/area_table.h"

namespace velmora::compose::testing {

// Tuesday 5 March 1991, 14:05:09: "05 Mar 91  14:05:09", DOS date 0x1665,
// DOS time 0x70A4 (14 << 11 | 5 << 5 | 9 / 2).
inline plat::dos::LocalTime MarchFifth() {
  plat::dos::LocalTime t;
  t.year = 1991;
  t.month = 3;
  t.day = 5;
  t.hour = 14;
  t.minute = 5;
  t.second = 9;
  t.weekday = 2;
  t.dayOfYear = 64;
  return t;
}

class FixedClock {
 public:
  explicit FixedClock(plat::dos::LocalTime t = MarchFifth()) {
    clock_.time = t;
    plat::dos::setClock(&clock_);
  }
  ~FixedClock() { plat::dos::setClock(nullptr); }
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;

 private:
  plat::dos::FakeClock clock_;
};

// A 190-byte header written field by field at its offsets.
class HeaderBytes {
 public:
  HeaderBytes() : bytes_(190, '\0') {}
  HeaderBytes& text(std::size_t offset, std::string_view s) {
    bytes_.replace(offset, s.size(), s);
    return *this;
  }
  HeaderBytes& word(std::size_t offset, std::uint16_t v) {
    bytes_[offset] = static_cast<char>(v & 0xFF);
    bytes_[offset + 1] = static_cast<char>(v >> 8);
    return *this;
  }
  HeaderBytes& from(std::string_view s) { return text(0, s); }
  HeaderBytes& to(std::string_view s) { return text(36, s); }
  HeaderBytes& subject(std::string_view s) { return text(72, s); }
  HeaderBytes& date(std::string_view s) { return text(144, s); }
  // The date and time of MarchFifth() in the written stamp (and the arrived one).
  HeaderBytes& writtenMarchFifth() { return word(176, 0x1665).word(178, 0x70A4); }
  HeaderBytes& arrivedMarchFifth() { return word(180, 0x1665).word(182, 0x70A4); }
  const std::string& str() const { return bytes_; }

 private:
  std::string bytes_;
};

inline config::SystemConfig TestConfig() {
  config::SystemConfig c;
  c.SystemOperator = "Joe Sysop";
  c.SystemName = "Test System";
  c.SystemAddress = {2, 250, 10, 0};
  return c;
}

inline msgbase::MessageArea Area(std::string dir, msgbase::AreaKind kind, std::string name = "") {
  msgbase::MessageArea a;
  a.path = std::move(dir);
  a.kind = kind;
  a.name = std::move(name);
  return a;
}

}  // namespace velmora::compose::testing
