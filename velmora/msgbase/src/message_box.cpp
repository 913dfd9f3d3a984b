/*
 * Builds the texts and requests for message boxes and hands them to the user interface, whose
 * answer is returned unchanged. The plain boxes differ only in icon and buttons and share Show,
 * while StringTableBox fills in its own request because it also carries text numbers and window
 * options. Box texts are cut to kBoxTextLimit characters on both routes.
 */
#include "velmora/msgbase/message_box.h"

#include <cstdarg>
#include <cstdio>

namespace velmora::msgbase {

std::string FormatBoxText(const char* format, ...) {
  // The extra byte holds the terminator. Longer output is cut by vsnprintf, which still terminates
  // it, so the result never exceeds kBoxTextLimit characters.
  char buffer[kBoxTextLimit + 1];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // A negative count means formatting failed and the buffer can't be relied on, so the result is
  // empty.
  if (n < 0) return {};
  return std::string(buffer);
}

namespace {

BoxAnswer Show(UserInterface& ui, std::string_view caption, std::string_view text, BoxIcon icon,
               BoxButtons buttons) {
  BoxRequest request;
  request.caption = std::string(caption);
  request.text = std::string(text.substr(0, kBoxTextLimit));
  request.icon = icon;
  request.buttons = buttons;
  return ui.ShowBox(request);
}

}  // namespace

BoxAnswer NoticeBox(UserInterface& ui, std::string_view caption, std::string_view text) {
  return Show(ui, caption, text, BoxIcon::None, BoxButtons::Ok);
}
BoxAnswer WarningBox(UserInterface& ui, std::string_view caption, std::string_view text) {
  return Show(ui, caption, text, BoxIcon::Exclamation, BoxButtons::Ok);
}
BoxAnswer ConfirmOkCancel(UserInterface& ui, std::string_view caption, std::string_view text) {
  return Show(ui, caption, text, BoxIcon::Exclamation, BoxButtons::OkCancel);
}
BoxAnswer ConfirmYesNo(UserInterface& ui, std::string_view caption, std::string_view text) {
  return Show(ui, caption, text, BoxIcon::Exclamation, BoxButtons::YesNo);
}
BoxAnswer AskYesNo(UserInterface& ui, std::string_view caption, std::string_view text) {
  return Show(ui, caption, text, BoxIcon::Information, BoxButtons::YesNo);
}

// Number 18 is the caption used by StringTableBox; other numbers get a generated text, so 7 gives
// "Velmora message 7".
std::string StringTableText(int number) {
  switch (number) {
    case 18:
      return "Velmora";
    default:
      return FormatBoxText("Velmora message %d", number);
  }
}

BoxAnswer StringTableBox(UserInterface& ui, int textNumber, BoxIcon icon, bool systemModal) {
  BoxRequest request;
  request.caption = StringTableText(18);
  request.text = StringTableText(textNumber).substr(0, kBoxTextLimit);
  request.icon = icon;
  request.buttons = BoxButtons::Ok;
  request.ownedByMainWindow = true;
  request.systemModal = systemModal;
  // The numbers travel with the finished texts, so both must be changed together.
  request.stringTableText = textNumber;
  request.stringTableCaption = 18;
  return ui.ShowBox(request);
}

// The place number goes into the parentheses, so 12 gives "MSGE1001 (12) : Memory Object Lost!".
std::string MemoryLostText(unsigned place) {
  return FormatBoxText("MSGE1001 (%u) : Memory Object Lost!", place);
}
std::string AllocationErrorText(unsigned place) {
  return FormatBoxText("MSGE1002 (%u) : Memory Allocation Error!", place);
}

}  // namespace velmora::msgbase
