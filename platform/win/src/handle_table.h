#pragma once
// A table of objects addressed by 16-bit handles. Freed handles are reused only after the
// rest of the range was used, so a stale handle is unlikely to name a new object.
#include <cstdint>
#include <memory>
#include <vector>

namespace plat::detail {

template <class T>
class HandleTable {
 public:
  // Returns 0 when every handle is in use.
  std::uint16_t add(std::unique_ptr<T> object) {
    if (slots_.empty()) slots_.resize(1);  // handle 0 is never used
    for (std::size_t tries = 0; tries < 0xFFFF; ++tries) {
      next_ = next_ >= 0xFFFF ? 1 : next_ + 1;
      if (next_ >= slots_.size()) {
        slots_.resize(next_ + 1);
      }
      if (!slots_[next_]) {
        slots_[next_] = std::move(object);
        ++count_;
        return static_cast<std::uint16_t>(next_);
      }
    }
    return 0;
  }
  T* get(std::uint16_t h) const { return h < slots_.size() ? slots_[h].get() : nullptr; }
  std::unique_ptr<T> take(std::uint16_t h) {
    if (h == 0 || h >= slots_.size() || !slots_[h]) return nullptr;
    --count_;
    return std::move(slots_[h]);
  }
  std::size_t size() const { return count_; }
  template <class F>
  void forEach(F f) const {
    for (std::size_t i = 1; i < slots_.size(); ++i)
      if (slots_[i]) f(static_cast<std::uint16_t>(i), *slots_[i]);
  }
  void clear() {
    slots_.clear();
    next_ = 0;
    count_ = 0;
  }

 private:
  std::vector<std::unique_ptr<T>> slots_;
  std::size_t next_ = 0;
  std::size_t count_ = 0;
};

}  // namespace plat::detail
