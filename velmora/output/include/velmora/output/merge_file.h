#pragma once
// Merging a text file into the message being edited.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "velmora/msgbase/user_interface.h"

namespace velmora::output {

// The most characters the edit area holds while a message is edited.
inline constexpr std::size_t kEditTextLimit = 32700;

enum class MergeStatus {
  Ready,
  NotFound,    // "File %s not found!"
  NotAFile,    // a directory, pipe, socket or device: never read
  TooLarge,    // "Merging the selected file would exceed message size limitations!"
  ReadFailed,  // the file went away or a read failed
};

struct MergeText {
  MergeStatus status = MergeStatus::NotFound;
  std::string text;  // for Ready: what goes in place of the selection
};

// Reads a regular file of at most what the edit area has room for, beside the
// `editLength` characters it holds. The text is the file's bytes with NUL
// turned into a blank and a bare LF into CR LF (the edit's line end); the
// limit applies to that text.
MergeText ReadMergeText(std::string_view path, std::size_t editLength);

// The same, reporting a refusal in a box (caption "Velmora"); nullopt then.
std::optional<std::string> MergeFile(std::string_view path, std::size_t editLength,
                                     msgbase::UserInterface& ui);

}  // namespace velmora::output
