#pragma once
// Merges the capture file into the directory database at the end of a call.
#include "kestrune/database/ascii_list.h"
#include "kestrune/database/database.h"
#include "kestrune/session/engine_host.h"

namespace kestrune::session {

class DatabaseMerger : public RecordMerger {
 public:
  explicit DatabaseMerger(database::Database& database) : database_(database) {}
  MergeOutcome mergeFile(std::string_view path) override {
    const database::MergeResult result = database::MergeFile(database_, path);
    return {result.complete(), result.stored};
  }

 private:
  database::Database& database_;
};

}  // namespace kestrune::session
