/*
 * Picks the folder for printed output: a non-empty DIALDESK_PRINT_DIR wins, then an existing
 * Documents folder under home, else the current directory.
 */
#include <QDir>
#include <QStandardPaths>
#include <cstdlib>
#include <string>

#include "platform/qt/qt_backend.h"

namespace plat::qt {

std::string printDirectory() {
  if (const char* chosen = std::getenv("DIALDESK_PRINT_DIR"); chosen && *chosen) return chosen;
  const QString documents = QDir::home().filePath(QStringLiteral("Documents"));
  if (QDir(documents).exists()) return documents.toStdString();
  return QDir::currentPath().toStdString();
}

}  // namespace plat::qt
