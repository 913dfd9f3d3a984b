#pragma once
// A drawn window frame around an image, in the early-1990s style: a grey sizing border
// with corner marks for main windows, a fixed frame in the caption colour for dialogs,
// a dark blue caption with the title in white, the control-menu box, and minimise and
// maximise boxes for main windows. Used for screenshots only; on screen the window
// manager draws the real frame.
#include <QImage>
#include <QPoint>
#include <QString>

namespace plat::qt {

QImage framedImage(const QImage& inside, const QString& title, bool mainWindow);
// Where the inside starts in a framed image: the border, and the caption below it.
QPoint framedInsideOrigin();

}  // namespace plat::qt
