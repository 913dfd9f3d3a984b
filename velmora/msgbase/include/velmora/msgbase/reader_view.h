#pragma once
// The reader window's services that message-base operations call back into.
// The program implements them with its windows; tests record the calls.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace velmora::msgbase {

class ReaderView {
 public:
  virtual ~ReaderView() = default;
  // Shows a message of an area (0: the lowest, or an empty header); walks over
  // missing numbers in the position's direction. False when nothing could be shown.
  virtual bool ShowMessage(std::size_t area, std::uint16_t number) = 0;
  // Repaints the header band (quick tag changes).
  virtual void RepaintHeader() {}
  // The area dialog "ChangeMove" in its Move form; nullopt on Cancel.
  virtual std::optional<std::size_t> ChooseMoveTarget() { return std::nullopt; }
  // The echo processor's high-water handling for a target area before a group
  // of messages is copied into it.
  virtual void PrepareTargetArea(std::size_t /*area*/) {}
  // Stores a message in the storage area, respectively prints it.
  virtual bool StoreMessage(std::size_t /*area*/, std::uint16_t /*number*/) { return false; }
  virtual bool PrintMessage(std::size_t /*area*/, std::uint16_t /*number*/) { return false; }
};

}  // namespace velmora::msgbase
