/*
 * Runs the modal dialogs in which the user answers the enquiry engine, and prints the capture
 * file. For each dialog a public function puts its input into the shared Running record, opens the
 * dialog through run, clears the input pointer and returns the answer. The dialog procedures read
 * and write that same record, since they get no argument of their own, so these dialogs must not
 * be nested. The enquiry editor differs in that it writes straight into the caller's fields.
 * Printing stands apart: it finds the default printer, splits the text into pages and draws them
 * line by line.
 */
#include "engine_dialogs.h"

#include <algorithm>

#include "kestrune/session/dialog_texts.h"
#include "kestrune_resources.h"
#include "platform/dos/file.h"
#include "platform/dos/profile.h"
#include "platform/win/winapi.h"
#include "program.h"

namespace kestrune::windows {
namespace {

constexpr std::uint16_t kList = 100, kHeading = 101, kPageLabel = 105;

// The dialog being run and what it works on; one engine dialog runs at a time.
struct Running {
  const session::LocalityList* locality = nullptr;
  session::LocalityChoice localityChoice;
  const session::NamesList* names = nullptr;
  session::NamesChoice namesChoice;
  // The count now on the label. No real count is -1, so the first update is written even when
  // nothing is selected.
  int selectedCount = -1;
  const session::NotFoundDialog* notFound = nullptr;
  session::NotFoundChoice notFoundChoice = session::NotFoundChoice::NextEnquiry;
  session::EnquiryFields* fields = nullptr;
  // Set by run before a dialog opens; the list dialogs multiply it by a number of characters to
  // get a scroll width in pixels.
  int averageCharWidth = 8;
};
Running running;

// Appends without clearing, so it is called once per dialog, from InitDialog, while the list is
// still empty.
void fillList(plat::Window d, const std::vector<std::string>& rows) {
  const plat::Window list = plat::dialogItem(d, kList);
  for (const auto& row : rows) {
    plat::sendMessage(list, plat::list::AddString, 0, reinterpret_cast<plat::LParam>(row.c_str()));
  }
}

void setPageTexts(plat::Window d, int page, std::string_view heading) {
  plat::setDialogItemText(d, kPageLabel, "Page " + std::to_string(page));
  plat::setDialogItemText(d, kHeading, heading);
}

// ---- Select Locality ------------------------------------------------------------------

plat::Result localityProc(plat::Window d, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  // Dereferenced before the message is looked at, so running.locality must be set for as long as
  // the dialog exists. The other procedures here rely on their own pointers in the same way.
  const session::LocalityList& list = *running.locality;
  if (m == plat::msg::InitDialog) {
    setPageTexts(d, list.pageNumber, list.heading);
    fillList(d, list.items);
    const plat::Window box = plat::dialogItem(d, kList);
    // Sets how far the list scrolls sideways: room for 192 average characters, or 1536 pixels at a
    // width of 8.
    plat::sendMessage(box, plat::list::SetHorizontalExtent,
                      static_cast<plat::WParam>(192 * running.averageCharWidth));
    plat::sendMessage(box, plat::list::SetCurSel, 0);
    if (!list.nextPageOffered) plat::showWindow(plat::dialogItem(d, 102), plat::sw::Hide);
    return 1;
  }
  if (m != plat::msg::Command) return 0;
  const std::uint16_t note = plat::hiWord(lp);
  switch (wp) {
    case kList: {
      const plat::Result row = plat::sendDialogItemMessage(d, kList, plat::list::GetCurSel);
      // The list reports a negative row when nothing is selected; that becomes 0, so the index
      // does not wrap to a huge unsigned value.
      running.localityChoice.index = row < 0 ? 0 : static_cast<std::size_t>(row);
      // A single click just records the row, while a double click also closes the dialog as Ok
      // would.
      if (note == plat::list::DoubleClick) plat::endDialog(d, plat::id::Ok);
      return 1;
    }
    case plat::id::Ok: {
      const plat::Result row = plat::sendDialogItemMessage(d, kList, plat::list::GetCurSel);
      running.localityChoice.index = row < 0 ? 0 : static_cast<std::size_t>(row);
      plat::endDialog(d, plat::id::Ok);
      return 1;
    }
    case 102:
      // Tested again although the button is hidden when there is no next page, so a command with
      // this id cannot ask for one.
      if (list.nextPageOffered) {
        running.localityChoice.nextPage = true;
        plat::endDialog(d, plat::id::Ok);
      }
      return 1;
    default:
      // There is no way out without a choice: Escape takes the selected row.
      if (wp == plat::id::Cancel) {
        plat::endDialog(d, plat::id::Ok);
        return 1;
      }
      return 0;
  }
}

// ---- Select Name(s) From List -------------------------------------------------------------

void updateSelectedLabel(plat::Window d) {
  const int selected =
      static_cast<int>(plat::sendDialogItemMessage(d, kList, plat::list::GetSelCount));
  // List notifications also arrive when the count has not changed; stopping here avoids rewriting
  // the same label.
  if (selected == running.selectedCount) return;
  running.selectedCount = selected;
  plat::setDialogItemText(
      d, 104,
      session::NamesSelectedText(selected, static_cast<int>(running.names->entries.size())));
}

// Tracks the number of selected rows while the dialog is open, for the label, and collects the
// rows themselves when Ok is pressed.
plat::Result namesProc(plat::Window d, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  const session::NamesList& list = *running.names;
  if (m == plat::msg::InitDialog) {
    setPageTexts(d, list.pageNumber, list.heading);
    fillList(d, list.entries);
    std::size_t longest = 0;
    // The scroll width follows the longest entry, here by character count: 40 characters at a
    // width of 8 give 320 pixels.
    for (const auto& e : list.entries) longest = std::max(longest, e.size());
    plat::sendDialogItemMessage(
        d, kList, plat::list::SetHorizontalExtent,
        static_cast<plat::WParam>(longest) * static_cast<plat::WParam>(running.averageCharWidth));
    // Forgets the count left by an earlier dialog. If that had been the same number,
    // updateSelectedLabel would leave the new label unwritten.
    running.selectedCount = -1;
    updateSelectedLabel(d);
    // The list's suggestion counts only if there are more pages; otherwise the choice is false and
    // both radio buttons are hidden.
    running.namesChoice.viewNextPage = list.morePages && list.viewNextPage;
    if (list.morePages) {
      plat::checkRadioButton(d, 102, 103, running.namesChoice.viewNextPage ? 103 : 102);
    } else {
      plat::showWindow(plat::dialogItem(d, 102), plat::sw::Hide);
      plat::showWindow(plat::dialogItem(d, 103), plat::sw::Hide);
    }
    return 1;
  }
  if (m != plat::msg::Command) return 0;
  (void)lp;
  switch (wp) {
    case kList:
      updateSelectedLabel(d);
      return 1;
    case 102:
    case 103:
      running.namesChoice.viewNextPage = wp == 103;
      plat::checkRadioButton(d, 102, 103, static_cast<std::uint16_t>(wp));
      return 1;
    case plat::id::Ok: {
      const auto rows = plat::controls::listSelection(plat::dialogItem(d, kList));
      running.namesChoice.selected.assign(rows.begin(), rows.end());
      plat::endDialog(d, plat::id::Ok);
      return 1;
    }
    case plat::id::Cancel:
      // runNamesDialog ignores the dialog's result, so an empty selection without a next page is
      // how Cancel reaches the caller.
      running.namesChoice.selected.clear();
      running.namesChoice.viewNextPage = false;
      plat::endDialog(d, plat::id::Cancel);
      return 1;
    default:
      return 0;
  }
}

// ---- Enquiry Not Found ---------------------------------------------------------------------

plat::Result notFoundProc(plat::Window d, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  const session::NotFoundDialog& dialog = *running.notFound;
  if (m == plat::msg::InitDialog) {
    // Stored along with checking button 103, so pressing Ok straight away returns the choice that
    // appears checked.
    running.notFoundChoice = session::NotFoundChoice::NextEnquiry;
    plat::checkRadioButton(d, 100, 103, 103);
    // Only the caption changes. Button 103 returns the same value under either text, and the
    // caller has to know whether this was the last enquiry.
    plat::setDialogItemText(d, 103, dialog.lastEnquiry ? "End Enquiry" : "Next enquiry");
    // A phonetic or expanded search that has already been used cannot be picked again.
    plat::enableWindow(plat::dialogItem(d, 100), !dialog.phoneticUsed);
    plat::enableWindow(plat::dialogItem(d, 101), !dialog.expandUsed);
    return 1;
  }
  if (m != plat::msg::Command) return 0;
  if (wp >= 100 && wp <= 103) {
    // Relies on the order of the NotFoundChoice values matching the button ids: 100 becomes value
    // 0 and 103 becomes value 3.
    running.notFoundChoice = static_cast<session::NotFoundChoice>(wp - 100);
    plat::checkRadioButton(d, 100, 103, static_cast<std::uint16_t>(wp));
    if (plat::hiWord(lp) == plat::button::DoubleClicked) plat::endDialog(d, plat::id::Ok);
    return 1;
  }
  // Escape is no way out either: it takes the choice that is checked.
  if (wp == plat::id::Ok || wp == plat::id::Cancel) {
    plat::endDialog(d, plat::id::Ok);
    return 1;
  }
  return 0;
}

// ---- Change Enquiry Details ---------------------------------------------------------------

struct EditField {
  std::uint16_t id;
  session::EnquiryField field;
};
constexpr EditField kEditFields[] = {{100, session::EnquiryField::Locality},
                                     {101, session::EnquiryField::BuildingNumber},
                                     {102, session::EnquiryField::Street},
                                     {103, session::EnquiryField::Name},
                                     {104, session::EnquiryField::Postcode}};

// Returns a reference into f, so the result lasts no longer than f does. Postcode leaves the
// switch to reach the final return, which gives the function a result on every path.
const std::string& fieldValue(const session::EnquiryFields& f, session::EnquiryField which) {
  switch (which) {
    case session::EnquiryField::Locality:
      return f.locality;
    case session::EnquiryField::BuildingNumber:
      return f.buildingNumber;
    case session::EnquiryField::Street:
      return f.street;
    case session::EnquiryField::Name:
      return f.name;
    case session::EnquiryField::Postcode:
      break;
  }
  return f.postcode;
}

// Works directly on the caller's fields. Texts are stored as they change and the type as it is
// clicked, so Ok and Cancel differ only in the result they return.
plat::Result editEnquiryProc(plat::Window d, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  session::EnquiryFields& fields = *running.fields;
  if (m == plat::msg::InitDialog) {
    for (const auto& f : kEditFields) {
      const plat::Window edit = plat::dialogItem(d, f.id);
      plat::sendMessage(edit, plat::edit::LimitText,
                        f.field == session::EnquiryField::Postcode ? session::kPostcodeLimit
                                                                   : session::kEnquiryTextLimit);
      // Setting the text can itself raise a Change notification, in which case the value passes
      // through SetField while the dialog is still being filled.
      plat::setWindowText(edit, fieldValue(fields, f.field));
    }
    plat::checkRadioButton(d, 111, 112, fields.type == session::EnquiryType::Business ? 111 : 112);
    return 1;
  }
  if (m != plat::msg::Command) return 0;
  for (const auto& f : kEditFields) {
    // The notification code matters: an edit control also sends commands for events such as
    // gaining or losing the focus, which must not store anything.
    if (wp == f.id && plat::hiWord(lp) == plat::edit::Change) {
      session::SetField(fields, f.field,
                        plat::dialogItemText(d, f.id, session::kEnquiryTextLimit + 1));
      return 1;
    }
  }
  switch (wp) {
    case 111:
    case 112:
      fields.type = wp == 111 ? session::EnquiryType::Business : session::EnquiryType::Residential;
      plat::checkRadioButton(d, 111, 112, static_cast<std::uint16_t>(wp));
      return 1;
    case plat::id::Ok:
    case plat::id::Cancel:
      plat::endDialog(d, static_cast<plat::Result>(wp));
      return 1;
    default:
      return 0;
  }
}

int averageCharWidth(Program& p) {
  const plat::Dc dc = plat::getDc(p.mainWindow());
  const int width = plat::gdi::textMetrics(dc).averageWidth;
  plat::releaseDc(p.mainWindow(), dc);
  // At least 1, so the scroll widths computed from it do not collapse to zero.
  return std::max(1, width);
}

// Common way in for the four dialogs. The width is measured first because the list dialogs use it
// during InitDialog.
plat::Result run(Program& p, const char* name, plat::DialogProc proc) {
  running.averageCharWidth = averageCharWidth(p);
  return plat::dialogBox(p.module(), std::string(name), p.mainWindow(), proc);
}

}  // namespace

session::LocalityChoice runLocalityDialog(Program& p, const session::LocalityList& list) {
  running.locality = &list;
  // Clears the previous answer, in particular nextPage, which localityProc sets but does not
  // reset.
  running.localityChoice = {};
  run(p, resources::kLocalityDialog, localityProc);
  running.locality = nullptr;
  return running.localityChoice;
}

session::NamesChoice runNamesDialog(Program& p, const session::NamesList& list) {
  running.names = &list;
  running.namesChoice = {};
  run(p, resources::kNamesDialog, namesProc);
  running.names = nullptr;
  return running.namesChoice;
}

session::NotFoundChoice runNotFoundDialog(Program& p, const session::NotFoundDialog& dialog) {
  running.notFound = &dialog;
  run(p, resources::kNotFoundDialog, notFoundProc);
  running.notFound = nullptr;
  return running.notFoundChoice;
}

// Returns true only for Ok. The fields may have changed either way, so a caller that wants the old
// values after false must keep its own copy.
bool runEditEnquiryDialog(Program& p, session::EnquiryFields& fields) {
  running.fields = &fields;
  const plat::Result result = run(p, resources::kEditEnquiryDialog, editEnquiryProc);
  running.fields = nullptr;
  return result == plat::id::Ok;
}

// Prints on the default printer named in WIN.INI. With no usable device line or no printer context
// it returns without a message.
void printCaptureFile(Program&, std::string_view capturePath) {
  const std::string device = plat::dos::getProfileString("WIN.INI", "windows", "device", "");
  const auto line = plat::print::parseDeviceLine(device);
  if (!line) return;
  const plat::Dc dc = plat::print::createPrinterDc(line->driver, line->device, line->port);
  if (!dc) return;
  // The result is optional; a file that cannot be read is paginated as empty text.
  const auto bytes = plat::dos::readFile(capturePath);
  // The printer's own font decides the line height, not the screen's.
  const plat::gdi::TextMetrics metrics = plat::gdi::textMetrics(dc);
  // The minimum of 1 protects the division below, which gives the lines per page: a height of 3000
  // and lines of 50 make 60.
  const int lineHeight = std::max(1, metrics.height + metrics.externalLeading);
  const auto pages = session::PaginateCapture(
      bytes.value_or(""), plat::gdi::deviceCaps(dc, plat::gdi::Cap::VertRes) / lineHeight);
  if (plat::print::startDoc(dc, "Printing Enquiry Results") > 0) {
    bool failed = false;
    for (const auto& page : pages) {
      for (std::size_t i = 0; i < page.size(); ++i) {
        // The row index starts at 0 on each page, so with lines of 50 the third line is drawn at
        // 100.
        plat::gdi::textOut(dc, 0, static_cast<int>(i) * lineHeight, page[i]);
      }
      // Ends the page and moves to the next; zero or less reports an error, and the remaining
      // pages are then not drawn.
      if (plat::print::newFrame(dc) <= 0) {
        failed = true;
        break;
      }
    }
    // After a failed page GDI ends the job itself, so endDoc belongs only to a run without errors.
    if (!failed) plat::print::endDoc(dc);
  }
  // Reached on success and failure alike once the printer context exists; a return added above
  // this line would leak it.
  plat::gdi::deleteDc(dc);
}

}  // namespace kestrune::windows
