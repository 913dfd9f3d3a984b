#pragma once
// Byte strings of the window layer as Qt strings and back. One byte is always one
// character (CP437 for OEM fonts, Windows-1252 for ANSI fonts), so positions match.
#include <QChar>
#include <QString>
#include <string>
#include <string_view>

#include "platform/win/gdi.h"

namespace plat::qt {

QChar decodeByte(unsigned char byte, gdi::Charset charset);
// The character a font shows for a byte: as decodeByte, except that OEM fonts show the
// control bytes as symbols (smileys, arrows, the house at 0x7F), as a DOS text screen does.
QChar displayChar(unsigned char byte, gdi::Charset charset);
QString decodeBytes(std::string_view bytes, gdi::Charset charset);
// Characters without a Windows-1252 byte become '?'.
std::string encodeAnsi(const QString& text);

}  // namespace plat::qt
