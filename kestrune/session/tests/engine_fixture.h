#pragma once
// A session engine on a fake line, a fake clock and a scripted host, in a fresh
// current directory.
#include <gtest/gtest.h>

#include <memory>

#include "kestrune/session/fake_port.h"
#include "kestrune/session/session_engine.h"
#include "platform/dos/clock.h"
#include "platform/dos/file.h"
#include "scripted_host.h"
#include "temp_directory.h"

namespace kestrune::session::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock.autoStep = 50;  // lets the 1.2 s busy waits finish
    clock.time.weekday = 2;
    clock.time.hour = 10;  // peak rate
    plat::dos::setClock(&clock);
    settings.userId = "USER";
    settings.password = "PASS";
    settings.alarm = false;
    settings.printResults = false;
    engine = std::make_unique<SessionEngine>(port, settings, batch, host, merger);
  }
  void TearDown() override { plat::dos::setClock(nullptr); }

  static BatchRecord enquiry(std::string_view locality, std::string_view name,
                             EnquiryType type = EnquiryType::Residential) {
    BatchRecord r;
    r.type = type;
    r.locality = std::string(locality);
    r.name = std::string(name);
    return r;
  }
  // Replaces the batch with these enquiries, the first one current.
  void setBatch(std::initializer_list<BatchRecord> records) {
    batch = BatchTable{};
    std::size_t i = 0;
    for (const auto& r : records) {
      if (i > 0) batch.addRecord(r.type);
      batch.store(i++, r);
    }
    batch.setCurrent(0);
    engine->fields() = batch.load(0);
  }

  void feed(std::string_view text) {
    for (char c : text) engine->FeedCharacter(c);
  }
  // What the engine sent since the last call.
  std::string sent() {
    std::string out = port.written.substr(sentMark);
    sentMark = port.written.size();
    return out;
  }
  // Dialled and connected, the dial and init commands already read.
  void connect() {
    engine->StartSession();
    ASSERT_TRUE(port.isOpen());
    EXPECT_EQ(sent(), "ATS26=10\rATDT0123456789\r");
    feed("ATDT0123456789\r\r\nCONNECT 2400\r\n");
    ASSERT_TRUE(engine->state().connected);
  }
  std::string captureFile() { return plat::dos::readFile("dir.tmp").value_or("<none>"); }
  std::string statsFile() { return plat::dos::readFile("kestrune.sta").value_or("<none>"); }

  TempDirectory dir;
  plat::dos::FakeClock clock;
  FakePort port;
  Settings settings;
  BatchTable batch;
  ScriptedHost host;
  RecordingMerger merger;
  std::unique_ptr<SessionEngine> engine;
  std::size_t sentMark = 0;
};

}  // namespace kestrune::session::testing
