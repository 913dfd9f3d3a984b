// The call-mode windows: enquiry details (with the field navigation of its five
// edit fields), call status and dialogue/results, and the header bars they paint.
#include "erase_white.h"
#include "platform/win/winapi.h"
#include "program.h"
#include "window_host.h"

namespace kestrune::windows {
namespace {

namespace cmd = session::command;
using session::EnquiryField;

constexpr plat::Rgb kHeaderColour{0, 128, 128};
constexpr plat::Rgb kWhite{255, 255, 255};
constexpr plat::Rgb kBlack{0, 0, 0};

// The edit fields in their navigation order, with the field each one holds.
struct FieldControl {
  std::uint16_t id;
  EnquiryField field;
};
constexpr FieldControl kFields[] = {{16, EnquiryField::Locality},
                                    {30, EnquiryField::BuildingNumber},
                                    {19, EnquiryField::Street},
                                    {22, EnquiryField::Name},
                                    {23, EnquiryField::Postcode}};
// Characters kept of a building number: "123456" is passed on as "12345".
constexpr std::size_t kBuildingNumberLimit = 5;

// Gives null for an id that is no edit field; onEnquiryCommand uses this to tell edits from
// buttons.
const FieldControl* fieldOf(std::uint16_t id) {
  for (const auto& f : kFields) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

// Works for const and non-const fields: showEnquiry reads through the reference and clearFields
// writes through it. Postcode is handled after the switch, so every path returns a reference.
template <class Fields>
auto& fieldText(Fields& fields, EnquiryField field) {
  switch (field) {
    case EnquiryField::Locality:
      return fields.locality;
    case EnquiryField::BuildingNumber:
      return fields.buildingNumber;
    case EnquiryField::Street:
      return fields.street;
    case EnquiryField::Name:
      return fields.name;
    case EnquiryField::Postcode:
      break;
  }
  return fields.postcode;
}

// Sets the engine's type and the radio buttons together. The batch row is left to the caller, so
// showEnquiry can use this without rebuilding a row.
void setType(Program& p, session::EnquiryType type) {
  p.engine().fields().type = type;
  const plat::Window w = p.child(ChildWindow::EnquiryDetails);
  plat::checkRadioButton(
      w, cmd::BusinessType, cmd::ResidentialType,
      type == session::EnquiryType::Business ? cmd::BusinessType : cmd::ResidentialType);
}

void clearFields(Program& p) {
  // Setting a control's text makes it send Change. Without the flag each of these writes would
  // come back through onEnquiryCommand and rebuild the batch row; now it is rebuilt once, after
  // the last field is empty. The enquiry type is kept.
  p.suppressFieldEvents = true;
  for (const auto& f : kFields) {
    fieldText(p.engine().fields(), f.field).clear();
    plat::setWindowText(p.control(ChildWindow::EnquiryDetails, f.id), "");
  }
  p.suppressFieldEvents = false;
  p.rebuildBatchRow();
  plat::setFocus(p.control(ChildWindow::EnquiryDetails, 16));
}

// Edit fields are dealt with first and return at once; what is left is the type buttons and the
// call commands.
void onEnquiryCommand(Program& p, std::uint16_t id, std::uint16_t note) {
  if (const FieldControl* f = fieldOf(id)) {
    // Only a change made by the user goes on from here. Focus notifications, and text the program
    // writes itself, stop at this line.
    if (note != plat::edit::Change || p.suppressFieldEvents) return;
    const plat::Window edit = p.control(ChildWindow::EnquiryDetails, id);
    std::string text = plat::windowText(edit, session::kEnquiryTextLimit + 1);
    if (f->field == EnquiryField::BuildingNumber && text.size() > kBuildingNumberLimit) {
      text.resize(kBuildingNumberLimit);
    }
    session::SetField(p.engine().fields(), f->field, text);
    // The field must be set before this call, which stores the engine's fields in the batch and
    // builds the row from them.
    p.rebuildBatchRow();
    return;
  }
  switch (id) {
    case cmd::BusinessType:
    case cmd::ResidentialType:
      setType(p, id == cmd::BusinessType ? session::EnquiryType::Business
                                         : session::EnquiryType::Residential);
      if (!p.suppressFieldEvents) p.rebuildBatchRow();
      break;
    case cmd::Clear:
      clearFields(p);
      break;
    case cmd::Dial:
      p.engine().StartSession();
      break;
    case cmd::HangUp:
      p.engine().HangUpCommand();
      break;
    default:
      break;
  }
}

void paintEnquiryWindow(Program& p, plat::Window w) {
  const plat::PaintScope paint = plat::beginPaint(w);
  const Layout& l = p.layout();
  const int lh = l.lineHeight;
  paintHeaderBar(paint.dc,
                 {l.x(5), 2 * lh + l.half(), l.x(315), 2 * lh + l.half() + l.headerHeight()},
                 l.x(160), "Enquiry Details");
  static constexpr std::string_view kLabels[] = {
      "(Alt-T) Type", "(Alt-F) Locality", "Number", "Street", "Name", "Post Code"};
  plat::gdi::setTextColor(paint.dc, kBlack);
  plat::gdi::setBackMode(paint.dc, plat::gdi::BkMode::Transparent);
  // Right alignment makes l.x(100) the right edge of the labels, so they all end at the same
  // column beside the fields.
  plat::gdi::setTextAlign(paint.dc, plat::gdi::Right);
  for (int i = 0; i < 6; ++i) {
    // Each row is two line heights less a quarter below the last. With a line height of 16, half()
    // 8 and quarter() 4, the labels fall at 72, 100, 128 and so on to 212.
    const int y = lh * (2 * i + 4) + l.half() - i * l.quarter();
    plat::gdi::textOut(paint.dc, l.x(100), y, kLabels[static_cast<std::size_t>(i)]);
  }
  // Alignment is a setting of the device context and outlasts the loop, so it is put back before
  // the context is released.
  plat::gdi::setTextAlign(paint.dc, plat::gdi::Left);
  plat::endPaint(w, paint);
}

// The window procedures the edit fields had before subclassing, in slots chosen by id modulo 32.
// The ids in kFields fall in different slots; a new id such as 48 would share the slot of 16 and
// overwrite its procedure.
std::array<plat::WindowProc, 32> previousFieldProcs{};

}  // namespace

// Fills and frames the bar and centres the title on centreX. White text and transparent background
// stay set in the device context, so callers that draw more text set their own colour afterwards.
void paintHeaderBar(plat::Dc dc, plat::Rect bar, int centreX, std::string_view title) {
  // A display of two colours shows the bar in black.
  const int colours = plat::gdi::deviceCaps(dc, plat::gdi::Cap::NumColors);
  // Windows reports -1 colours for displays deeper than eight bits, so a count that is not
  // positive must not pass for two colours.
  const bool twoColours = colours > 0 && colours <= 2;
  const plat::Gdi brush = plat::gdi::createSolidBrush(twoColours ? kBlack : kHeaderColour);
  plat::gdi::fillRect(dc, bar, brush);
  // A created brush belongs to this function and must be deleted; the stock brush used for the
  // frame must not be.
  plat::gdi::deleteObject(brush);
  plat::gdi::frameRect(dc, bar, plat::gdi::stockBrush(kBlack));
  plat::gdi::setTextColor(dc, kWhite);
  plat::gdi::setBackMode(dc, plat::gdi::BkMode::Transparent);
  const int width = plat::gdi::textWidth(dc, title);
  const auto metrics = plat::gdi::textMetrics(dc);
  // A title 80 wide centred on 160 starts at 120; text 16 high in a bar of 20 starts 2 below the
  // top.
  plat::gdi::textOut(dc, centreX - width / 2, bar.top + (bar.height() - metrics.height) / 2, title);
}

// ---- the enquiry fields ------------------------------------------------------------

void setFieldNavigation(plat::Window edit) {
  const std::uint16_t id = plat::idOf(edit);
  // Call this once for each control. A second call would get fieldNavigationProc back as the
  // previous procedure, and it would then pass messages to itself without end.
  previousFieldProcs[id % previousFieldProcs.size()] =
      plat::subclassWindow(edit, fieldNavigationProc);
}

plat::Result fieldNavigationProc(plat::Window w, plat::MessageId m, plat::WParam wp,
                                 plat::LParam lp) {
  const std::uint16_t id = plat::idOf(w);
  const plat::WindowProc previous = previousFieldProcs[id % previousFieldProcs.size()];
  // Navigation keys are consumed on the way down, and the edit control does not see them. All
  // other key presses go on to its own procedure.
  if (m == plat::msg::KeyDown && (wp == plat::vk::Tab || wp == plat::vk::Return ||
                                  wp == plat::vk::Down || wp == plat::vk::Up)) {
    // Up and Shift+Tab go back; Down, Return and plain Tab go forward.
    const bool back =
        wp == plat::vk::Up || (wp == plat::vk::Tab && plat::isKeyDown(plat::vk::Shift));
    std::size_t at = 0;
    while (at < std::size(kFields) && kFields[at].id != id) ++at;
    const std::size_t n = std::size(kFields);
    // The order wraps round at both ends. With five fields, forward from index 4 gives 0, and back
    // from index 0 gives 4. Adding n before subtracting keeps the unsigned value from going below
    // zero.
    const std::size_t next = back ? (at + n - 1) % n : (at + 1) % n;
    plat::setFocus(plat::childById(plat::parentOf(w), kFields[next].id));
    return 0;
  }
  // Tab and Return also produce a Char message after the KeyDown. It is swallowed here, or the
  // edit control would still act on the key.
  if (m == plat::msg::Char && (wp == '\t' || wp == '\r')) return 0;
  return plat::callWindowProc(previous, w, m, wp, lp);
}

void Program::showEnquiry() {
  // The flag keeps the Change notifications of these writes from storing half-filled fields: the
  // texts are read from the engine, and the controls not yet written still show the previous
  // enquiry.
  suppressFieldEvents = true;
  const session::EnquiryFields& f = engine_->fields();
  for (const auto& field : kFields) {
    plat::setWindowText(control(ChildWindow::EnquiryDetails, field.id), fieldText(f, field.field));
  }
  setType(*this, f.type);
  suppressFieldEvents = false;
}

// ---- lists and the view ----------------------------------------------------------------

void Program::addListLine(plat::Window list, std::string_view text, int keep) {
  // A positive keep caps the list: lines go from the top until there is room for one more. With
  // keep 100 and 100 lines, one is removed and the new one makes 100 again. Zero or less means no
  // limit.
  if (keep > 0) {
    while (plat::sendMessage(list, plat::list::GetCount) >= keep) {
      plat::sendMessage(list, plat::list::DeleteString, 0);
    }
  }
  // The list needs a terminated string, which a string_view does not promise.
  const std::string line(text);
  const plat::Result at = plat::sendMessage(list, plat::list::AddString, 0,
                                            reinterpret_cast<plat::LParam>(line.c_str()));
  // Selecting the new line scrolls it into view. A negative index means it could not be added, and
  // the selection is left alone.
  if (at >= 0) plat::sendMessage(list, plat::list::SetCurSel, static_cast<plat::WParam>(at));
  plat::updateWindow(list);
}

void Program::toggleView() {
  const plat::Window results = control(ChildWindow::Dialogue, 113);
  const plat::Window dialogue = control(ChildWindow::Dialogue, 118);
  // Both calls use the flag's old value: the window now showing is hidden first, then the other is
  // shown. The flag turns only after that, and before the repaint below, since the header title is
  // chosen from it.
  plat::showWindow(dialogueShowing_ ? dialogue : results, plat::sw::Hide);
  plat::showWindow(dialogueShowing_ ? results : dialogue, plat::sw::Show);
  dialogueShowing_ = !dialogueShowing_;
  // The focus moves only in Call mode with no session running. The engine pointer is tested first
  // because it may be empty.
  if (!(engine_ && engine_->sessionRunning()) && mode_ == session::ProgramMode::Call) {
    plat::setFocus(dialogueShowing_ ? dialogue : results);
  }
  // Repainted now: the engine may go on reading the line for a while.
  plat::invalidateRect(child(ChildWindow::Dialogue), std::nullopt, true);
  plat::updateWindow(child(ChildWindow::Dialogue));
  plat::updateWindow(dialogueShowing_ ? dialogue : results);
}

// ---- window procedures -------------------------------------------------------------------

plat::Result enquiryWindowProc(plat::Window w, plat::MessageId m, plat::WParam wp,
                               plat::LParam lp) {
  Program* p = Program::current();
  if (!p) return plat::defWindowProc(w, m, wp, lp);
  switch (m) {
    case plat::msg::Paint:
      paintEnquiryWindow(*p, w);
      return 0;
    case plat::msg::EraseBackground:
      return eraseWhite(w, wp);
    case plat::msg::Command:
      onEnquiryCommand(*p, static_cast<std::uint16_t>(wp), plat::hiWord(lp));
      return 0;
    default:
      return plat::defWindowProc(w, m, wp, lp);
  }
}

plat::Result statusWindowProc(plat::Window w, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  Program* p = Program::current();
  if (!p) return plat::defWindowProc(w, m, wp, lp);
  const Layout& l = p->layout();
  // Shared by Paint, which fills it, and Timer, which invalidates only this part, so a tick does
  // not redraw the header bar.
  const plat::Rect costBox{l.x(5), l.lineHeight + 3, l.x(315), 2 * l.headerHeight()};
  switch (m) {
    case plat::msg::Paint: {
      const plat::PaintScope paint = plat::beginPaint(w);
      paintHeaderBar(paint.dc, {l.x(5), 0, l.x(315), l.headerHeight()}, l.x(160), "Call Status");
      plat::gdi::fillRect(paint.dc, costBox, plat::gdi::stockBrush(kWhite));
      plat::gdi::frameRect(paint.dc, costBox, plat::gdi::stockBrush(kBlack));
      // Without a connection the box stays white and empty.
      if (p->engine().state().connected) {
        // The cost is worked out anew on every paint. A tick therefore only has to invalidate the
        // box, and the next Paint shows the new figures.
        const session::CallCost cost = p->engine().UpdateCallCost();
        plat::gdi::setTextColor(paint.dc, kBlack);
        plat::gdi::setBackMode(paint.dc, plat::gdi::BkMode::Opaque);
        plat::gdi::setBackColor(paint.dc, kWhite);
        plat::gdi::textOut(paint.dc, 10, l.lineHeight + 6, cost.line);
        plat::gdi::setTextAlign(paint.dc, plat::gdi::Right);
        plat::gdi::textOut(paint.dc, l.x(305), l.lineHeight + 6, session::RateBandName(cost.band));
        plat::gdi::setTextAlign(paint.dc, plat::gdi::Left);
      }
      plat::endPaint(w, paint);
      return 0;
    }
    case plat::msg::EraseBackground:
      return eraseWhite(w, wp);
    case plat::msg::Timer:
      if (wp == 1 && p->engine().state().connected) {
        p->engine().OnSecondTick();
        // No erase is asked for, because Paint fills the whole box itself and an erase before it
        // would flicker.
        plat::invalidateRect(w, costBox, false);
      }
      return 0;
    case plat::msg::Command:
      if (wp == cmd::StatusConnected) p->host().addStatusLine("* Connected to Phonebase");
      if (wp == cmd::StatusDialling) {
        // Dialling starts a new list of status lines; connecting adds to the one there.
        p->host().clearStatusLines();
        p->host().addStatusLine("* Dialling ");
      }
      return 0;
    default:
      return plat::defWindowProc(w, m, wp, lp);
  }
}

plat::Result dialogueWindowProc(plat::Window w, plat::MessageId m, plat::WParam wp,
                                plat::LParam lp) {
  Program* p = Program::current();
  if (!p) return plat::defWindowProc(w, m, wp, lp);
  switch (m) {
    case plat::msg::Paint: {
      const plat::PaintScope paint = plat::beginPaint(w);
      const Layout& l = p->layout();
      paintHeaderBar(paint.dc, {l.x(5) - 1, 0, l.x(635) + 1, l.headerHeight()}, l.x(320),
                     p->dialogueShowing() ? "Enquiry Dialogue (F5)" : "Enquiry Results (F5)");
      plat::endPaint(w, paint);
      return 0;
    }
    case plat::msg::EraseBackground:
      return eraseWhite(w, wp);
    default:
      return plat::defWindowProc(w, m, wp, lp);
  }
}

}  // namespace kestrune::windows
