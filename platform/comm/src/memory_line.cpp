/*
 * Stands in for a host line by moving bytes through a MemoryWire shared with the test. The driver
 * opens devices for one port name, and each device works on that same wire. Program writes are
 * appended to it and may trigger a scripted answer, which later reads take from the other queue.
 * The wire's contents survive closing the port.
 */
#include "platform/comm/memory_line.h"

namespace plat::comm {

namespace {

class MemoryDevice final : public Device {
 public:
  explicit MemoryDevice(std::shared_ptr<MemoryWire> wire) : wire_(std::move(wire)) {}

  bool configure(const Line& line, int&) override {
    wire_->line = line;
    return true;
  }
  bool flushInput() override {
    wire_->toProgram.clear();
    return true;
  }
  bool flushOutput() override { return true; }
  long write(std::span<const std::uint8_t> bytes) override {
    if (wire_->peerGone) return -1;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    wire_->fromProgram.append(text);
    // Runs before write returns, so an answer queued here is ready for the next read.
    if (wire_->onWrite) wire_->onWrite(*wire_, text);
    return static_cast<long>(bytes.size());
  }
  ReadResult read(std::span<std::uint8_t> buffer) override {
    ReadResult result;
    while (result.count < buffer.size() && !wire_->toProgram.empty()) {
      buffer[result.count++] = wire_->toProgram.front();
      wire_->toProgram.pop_front();
    }
    // With 5 bytes left after a hang-up, a 5-byte read succeeds and the next one reports the loss;
    // an 8-byte read returns 5 bytes and the loss together.
    if (result.count < buffer.size() && wire_->peerGone) result.error = result.lineLost = true;
    return result;
  }
  long waiting() override { return static_cast<long>(wire_->toProgram.size()); }
  bool lost() override { return wire_->peerGone && wire_->toProgram.empty(); }

 private:
  std::shared_ptr<MemoryWire> wire_;
};

class MemoryDriver final : public Driver {
 public:
  MemoryDriver(std::shared_ptr<MemoryWire> wire, std::string comName)
      : wire_(std::move(wire)), comName_(std::move(comName)) {}
  std::unique_ptr<Device> open(std::string_view comName, int, int, int& failure) override {
    // The match is exact, so the configured name must have the form open passes, such as "COM2".
    if (comName != comName_) {
      failure = BadId;
      return nullptr;
    }
    ++wire_->opens;
    return std::make_unique<MemoryDevice>(wire_);
  }

 private:
  std::shared_ptr<MemoryWire> wire_;
  std::string comName_;
};

}  // namespace

std::unique_ptr<Driver> makeMemoryDriver(std::shared_ptr<MemoryWire> wire, std::string comName) {
  return std::make_unique<MemoryDriver>(std::move(wire), std::move(comName));
}

}  // namespace plat::comm
