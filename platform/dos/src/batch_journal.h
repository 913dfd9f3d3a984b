#pragma once
// The journal of a batch commit (see batch_commit.h for its lines): written
// before the first rename, read back by whoever completes the batch.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::dos::detail {

struct BatchJournal {
  struct Rename {
    std::string from, to;
  };
  std::vector<Rename> renames;
  std::vector<std::string> removals;
};

// A bare name the journal may hold: not empty, no separators, blanks, control
// characters or drive colon, not "." or "..".
bool isJournalName(std::string_view name);

std::string formatJournal(const BatchJournal& journal);
// True when the text ends with an END line after its last CR LF: what a
// journal cut short while it was written never has.
bool journalIsComplete(std::string_view text);
// nullopt unless every line follows the format and the END count matches.
// A rename's source must be a temporary file name of its own target.
std::optional<BatchJournal> parseJournal(std::string_view text);

}  // namespace plat::dos::detail
