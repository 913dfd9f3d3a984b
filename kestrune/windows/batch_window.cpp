// The batch window: the list of enquiries, New and Delete, and moving between them.
#include "erase_white.h"
#include "list_fill.h"
#include "platform/win/winapi.h"
#include "program.h"

namespace kestrune::windows {
namespace {

namespace cmd = session::command;
constexpr std::uint16_t kBatchList = 144;

plat::Window batchList(Program& p) { return p.control(ChildWindow::Batch, kBatchList); }

void repaintHeader(Program& p) {
  plat::invalidateRect(p.child(ChildWindow::Batch), std::nullopt, true);
}

// The current record is left: what was typed stays in it.
void leaveCurrent(Program& p) { p.engine().storeFields(); }

// Goes from the batch to the engine's fields, then to the edit controls, then to the list. The
// assignment overwrites the engine's fields, so a caller that wants to keep typed text runs
// leaveCurrent first.
void showCurrent(Program& p) {
  p.engine().fields() = p.batch().load(p.batch().currentIndex());
  p.showEnquiry();
  p.refreshBatchList();
}

void onBatchCommand(Program& p, std::uint16_t id, std::uint16_t note) {
  session::BatchTable& batch = p.batch();
  switch (id) {
    case kBatchList: {
      if (note != plat::list::SelChange) return;
      const plat::Result row = plat::sendMessage(batchList(p), plat::list::GetCurSel);
      // The sign is tested before the cast, because a list without a selection answers with a
      // negative row.
      if (row >= 0 && static_cast<std::size_t>(row) != batch.currentIndex() &&
          static_cast<std::size_t>(row) < batch.count()) {
        leaveCurrent(p);
        batch.setCurrent(static_cast<std::size_t>(row));
        showCurrent(p);
      } else {
        // A click on the current row, or on none, changes no record; the refill puts the selection
        // back on the current one.
        p.refreshBatchList();
      }
      plat::setFocus(p.control(ChildWindow::EnquiryDetails, 16));
      return;
    }
    case cmd::NewEnquiry: {
      if (batch.count() >= session::kBatchLimit) {
        plat::messageBox(p.mainWindow(), "All batch records defined", "Batch Enquiry",
                         plat::mb::Ok);
        return;
      }
      leaveCurrent(p);
      // A new enquiry keeps the type of the one shown before it.
      batch.addRecord(p.engine().fields().type);
      session::EnquiryFields fresh;
      fresh.type = p.engine().fields().type;
      // The blank record with only its type set goes into the batch first, since showCurrent loads
      // the fields from there.
      batch.store(batch.currentIndex(), fresh);
      showCurrent(p);
      plat::enableWindow(p.control(ChildWindow::Batch, cmd::DeleteEnquiry), batch.count() > 1);
      plat::setFocus(p.control(ChildWindow::EnquiryDetails, 16));
      return;
    }
    case cmd::DeleteEnquiry:
      // At least one record stays, so the window has an enquiry to show.
      if (batch.count() < 2) {
        plat::messageBeep(0);
        return;
      }
      batch.deleteCurrent();
      showCurrent(p);
      plat::enableWindow(p.control(ChildWindow::Batch, cmd::DeleteEnquiry), batch.count() > 1);
      return;
    case cmd::NextEnquiry:
    case cmd::PreviousEnquiry:
      leaveCurrent(p);
      // The fields are stored even when there is nowhere to move; only a successful move loads
      // another record.
      if (id == cmd::NextEnquiry ? batch.moveNext() : batch.movePrevious()) showCurrent(p);
      return;
    default:
      return;
  }
}

}  // namespace

// Stores the typed fields first, because the row text is built from the batch record. The row is
// then replaced by a delete and an insert at the same index. Deleting the selected row drops the
// selection, so it is set again.
void Program::rebuildBatchRow() {
  engine_->storeFields();
  const plat::Window list = batchList(*this);
  const auto index = static_cast<plat::WParam>(batch_.currentIndex());
  const std::string row = session::BatchRowText(batch_.record(batch_.currentIndex()));
  plat::sendMessage(list, plat::list::DeleteString, index);
  plat::sendMessage(list, plat::list::InsertString, index,
                    reinterpret_cast<plat::LParam>(row.c_str()));
  plat::sendMessage(list, plat::list::SetCurSel, index);
  plat::updateWindow(list);
}

void Program::refreshBatchList() {
  const plat::Window list = batchList(*this);
  ListFill fill(list);
  for (std::size_t i = 0; i < batch_.count(); ++i)
    fill.add(session::BatchRowText(batch_.record(i)));
  // With atEnd() true, no row is selected.
  if (!batch_.atEnd()) {
    plat::sendMessage(list, plat::list::SetCurSel,
                      static_cast<plat::WParam>(batch_.currentIndex()));
  }
  // The header text comes from the batch and is drawn during Paint, so a changed list needs a
  // repaint too.
  repaintHeader(*this);
}

plat::Result batchWindowProc(plat::Window w, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  Program* p = Program::current();
  if (!p) return plat::defWindowProc(w, m, wp, lp);
  switch (m) {
    case plat::msg::Paint: {
      const plat::PaintScope paint = plat::beginPaint(w);
      const Layout& l = p->layout();
      const plat::Rect list = plat::windowRect(batchList(*p));
      const plat::Point topLeft = plat::screenToClient(w, {list.left, list.top});
      // The bar sits on top of the list and overlaps its first pixel row. With the list at client
      // y 40 and a header height of 20, it runs from 20 to 41.
      const plat::Rect bar{topLeft.x, topLeft.y - l.headerHeight(), topLeft.x + list.width(),
                           topLeft.y + 1};
      paintHeaderBar(paint.dc, bar, l.x(160), p->batch().headerText());
      plat::endPaint(w, paint);
      return 0;
    }
    case plat::msg::EraseBackground:
      return eraseWhite(w, wp);
    case plat::msg::Command:
      // The control id is in wp and the notification code in the high word of lp.
      onBatchCommand(*p, static_cast<std::uint16_t>(wp), plat::hiWord(lp));
      return 0;
    default:
      return plat::defWindowProc(w, m, wp, lp);
  }
}

}  // namespace kestrune::windows
