// Message boxes: a dialog the layer builds itself with the text, an icon and the buttons
// the style names. A missing caption shows "Error".
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "control_common.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/host.h"
#include "platform/win/message_box.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace plat {
namespace detail {

namespace {

constexpr std::string_view IconClass = "#MsgBoxIcon";

struct Choice {
  std::uint16_t id;
  const char* text;
};
std::vector<Choice> buttonsFor(std::uint16_t style) {
  switch (style & mb::TypeMask) {
    case mb::OkCancel:
      return {{id::Ok, "OK"}, {id::Cancel, "Cancel"}};
    case mb::AbortRetryIgnore:
      return {{id::Abort, "&Abort"}, {id::Retry, "&Retry"}, {id::Ignore, "&Ignore"}};
    case mb::YesNoCancel:
      return {{id::Yes, "&Yes"}, {id::No, "&No"}, {id::Cancel, "Cancel"}};
    case mb::YesNo:
      return {{id::Yes, "&Yes"}, {id::No, "&No"}};
    case mb::RetryCancel:
      return {{id::Retry, "&Retry"}, {id::Cancel, "Cancel"}};
    default:
      return {{id::Ok, "OK"}};
  }
}

// The icon: a round 32-pixel sign drawn by the layer. Stop is a red disc with a white
// bar, the others carry a bold letter: "!" on yellow, "?" and "i" in blue on white.
constexpr int IconPixels = 32;

void fillDisc(Dc dc, Point centre, int radius, Rgb fill, Rgb outline) {
  const Gdi inside = gdi::stockBrush(fill), edge = gdi::stockBrush(outline);
  const auto halfWidth = [](int r, int dy) {
    int x = 0;
    while ((x + 1) * (x + 1) + dy * dy <= r * r) ++x;
    return x;
  };
  for (int dy = -radius; dy <= radius; ++dy) {
    const int outer = halfWidth(radius, dy);
    gdi::fillRect(
        dc, Rect{centre.x - outer, centre.y + dy, centre.x + outer + 1, centre.y + dy + 1}, edge);
    if (std::abs(dy) >= radius - 1) continue;
    const int inner = halfWidth(radius - 2, dy);
    gdi::fillRect(
        dc, Rect{centre.x - inner, centre.y + dy, centre.x + inner + 1, centre.y + dy + 1}, inside);
  }
}

Result iconProc(Window w, MessageId m, WParam wp, LParam lp) {
  if (m != msg::Paint) return m == msg::HitTest ? hit::Transparent : defWindowProc(w, m, wp, lp);
  PaintScope ps = beginPaint(w);
  const Rect r = clientRect(w);
  const std::string kind = windowText(w);
  const int radius = std::min({r.width(), r.height(), IconPixels}) / 2 - 1;
  const Point centre{r.left + r.width() / 2, r.top + r.height() / 2};
  if (kind == "X") {
    fillDisc(ps.dc, centre, radius, Rgb{255, 0, 0}, colour::Black);
    const int bar = std::max(2, radius / 4);
    gdi::fillRect(
        ps.dc, Rect{centre.x - radius + 5, centre.y - bar, centre.x + radius - 4, centre.y + bar},
        gdi::stockBrush(colour::Light));
  } else {
    fillDisc(ps.dc, centre, radius, kind == "!" ? Rgb{255, 255, 0} : colour::Light, colour::Black);
    const Gdi font = gdi::createFont(
        gdi::FontDesc{"helv", -(radius * 3 / 2), 700, false, false, gdi::Charset::Ansi});
    const Gdi previous = gdi::selectObject(ps.dc, font);
    gdi::setBackMode(ps.dc, gdi::BkMode::Transparent);
    gdi::setTextColor(ps.dc, kind == "!" ? colour::Black : Rgb{0, 0, 255});
    gdi::drawText(
        ps.dc, kind,
        Rect{centre.x - radius, centre.y - radius, centre.x + radius + 1, centre.y + radius + 1},
        gdi::DtCenter | gdi::DtVCenter | gdi::DtSingleLine | gdi::DtNoPrefix);
    gdi::selectObject(ps.dc, previous);
    gdi::deleteObject(font);
  }
  endPaint(w, ps);
  return 0;
}

// The lines of the text as the box shows them: CR LF, a lone LF and a lone CR each end one.
std::vector<std::string_view> paragraphsOf(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) break;
    out.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  out.push_back(text.substr(start));
  return out;
}

struct BoxParams {
  std::uint16_t style;
  std::uint16_t defaultId;
};

Result boxProc(Window dlg, MessageId m, WParam wp, LParam lp) {
  switch (m) {
    case msg::InitDialog: {
      const auto* p = reinterpret_cast<const BoxParams*>(lp);
      if (p) {
        setDefaultButton(dlg, p->defaultId);
        setProp(dlg, PropKey{std::string("#MsgBoxStyle")}, p->style);
        setFocus(dialogItem(dlg, p->defaultId));
      }
      return 0;
    }
    case msg::Command: {
      const std::uint16_t which = static_cast<std::uint16_t>(wp);
      const auto style =
          static_cast<std::uint16_t>(getProp(dlg, PropKey{std::string("#MsgBoxStyle")}));
      const auto choices = buttonsFor(style);
      const bool has = std::any_of(choices.begin(), choices.end(),
                                   [&](const Choice& c) { return c.id == which; });
      if (has) {
        endDialog(dlg, which);
      } else if (which == id::Cancel && (style & mb::TypeMask) == mb::Ok) {
        endDialog(dlg, id::Ok);  // Esc closes a box that has only OK
      }
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace

}  // namespace detail

using namespace detail;

int messageBox(Window owner, std::string_view text, std::optional<std::string_view> caption,
               std::uint16_t style) {
  if (!running()) return 0;
  const std::string title(caption ? *caption : DefaultMessageBoxCaption);
  if (host::hooks().messageBox) {
    if (auto answer = host::hooks().messageBox(owner, text, title, style)) return *answer;
  }
  if (!classExists(IconClass))
    registerClass(WindowClass{.name = std::string(IconClass), .proc = iconProc});
  // Size the box from the text, in dialog units of the system font: as wide as its widest
  // line (within limits) and as high as its lines come to once wrapped, within the screen.
  const auto [bx, by] = dialogBaseUnits();
  const auto request =
      gdi::fontDesc(gdi::stockFont(gdi::StockFont::System)).value_or(gdi::FontDesc{});
  const Rect screen = state().backend->screen();
  const std::vector<std::string_view> paragraphs = paragraphsOf(text);
  int widest = 0;
  for (const std::string_view line : paragraphs)
    widest = std::max(widest, state().backend->textWidth(request, line));
  const auto choices = buttonsFor(style);
  const bool icon = (style & mb::IconMask) != 0;
  // The icon is 32 pixels square whatever the dialog units come to.
  const int iconW = (IconPixels * 4 + bx - 1) / bx, iconH = (IconPixels * 8 + by - 1) / by;
  const int textX = icon ? 8 + iconW + 6 : 8;
  const int textW = std::min(std::max(widest * 4 / bx + 4, 60), 280);
  const int wrapPixels = textW * bx / 4;
  int lines = 0;
  for (const std::string_view line : paragraphs)
    lines += static_cast<int>(controls::wrapLines(line, wrapPixels, [&](unsigned char c) {
                                return state().backend->charWidth(request, c);
                              }).size());
  // Caption, frame and the button row take about 60 dialog units of the screen.
  const int screenLines = std::max(1, (screen.height() * 8 / by - 60) / 8);
  const int textH = std::min(lines, screenLines) * 8 + 4;
  const int buttonsW = static_cast<int>(choices.size()) * 44 - 4;
  const int width = std::max(textX + textW + 8, buttonsW + 16);
  const int bodyH = std::max(textH, icon ? iconH + 4 : 0);
  DialogTemplate t;
  t.caption = title;
  t.style = ws::Popup | ws::Caption | ws::SysMenu | ds::ModalFrame;
  t.cx = width;
  t.cy = bodyH + 34;
  t.x = (screen.width() * 4 / bx - width) / 2;
  t.y = std::max(0, (screen.height() * 8 / by - t.cy) / 3);
  if (icon) {
    const std::uint16_t kind = style & mb::IconMask;
    const char* letter = kind == mb::IconHand          ? "X"
                         : kind == mb::IconQuestion    ? "?"
                         : kind == mb::IconExclamation ? "!"
                                                       : "i";
    t.items.push_back(
        DialogItem{std::string(IconClass), letter, msgbox::IconId, 0, 8, 6, iconW, iconH});
  }
  t.items.push_back(DialogItem{"STATIC", std::string(text), msgbox::TextId, ss::Left | ss::NoPrefix,
                               textX, 8, textW, textH});
  std::uint16_t defaultIndex = (style & mb::DefButton3) == mb::DefButton3 ? 2
                               : (style & mb::DefButton2)                 ? 1
                                                                          : 0;
  defaultIndex =
      std::min<std::uint16_t>(defaultIndex, static_cast<std::uint16_t>(choices.size() - 1));
  int x = (width - buttonsW) / 2;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const std::uint32_t kind = i == defaultIndex ? bs::DefPushButton : bs::PushButton;
    t.items.push_back(DialogItem{"BUTTON", choices[i].text, choices[i].id,
                                 kind | ws::TabStop | (i == 0 ? ws::Group : 0u), x, bodyH + 14, 40,
                                 14});
    x += 44;
  }
  const Window realOwner = owner ? topLevelOf(owner) : Window{};
  BoxParams params{style, choices[defaultIndex].id};
  // A system-modal box blocks every window of the program, owner or not, while it runs.
  std::vector<Window> blocked;
  const Window focusBefore = focus();
  if ((style & mb::ModalMask) == mb::SystemModal) {
    for (const Window top : topLevelWindows())
      if (isEnabled(top)) {
        enableWindow(top, false);
        blocked.push_back(top);
      }
  }
  const Result r = dialogBoxFromTemplate(t, realOwner, boxProc, reinterpret_cast<LParam>(&params),
                                         ResId{std::string("MessageBox")});
  for (const Window top : blocked)
    if (isWindow(top)) enableWindow(top, true);
  // The focus could not go back while its window was disabled.
  if (!blocked.empty() && !focus() && isWindow(focusBefore)) setFocus(focusBefore);
  return r < 0 ? 0 : static_cast<int>(r);
}

}  // namespace plat
