/*
 * Starts the window layer on a Qt backend and reports a failure on stderr.
 */
#include "platform/qt/program.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>

#include "platform/qt/qt_backend.h"
#include "platform/win/host.h"

namespace plat::qt {

bool startLayer(std::string_view program, const StartOptions& options) {
  // Qt reads this variable when the application object is created, so it is set before
  // host::start. A value already there wins.
  if (options.offscreen && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  host::Config config;
  config.backend = makeQtBackend(options.printDirectory);
  if (host::start(std::move(config))) return true;
  std::fprintf(stderr, "%.*s: the window layer did not start\n", static_cast<int>(program.size()),
               program.data());
  return false;
}

}  // namespace plat::qt
