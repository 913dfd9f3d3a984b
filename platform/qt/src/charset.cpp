/*
 * Converts between the window layer's bytes and Qt's UTF-16 text through the code page tables.
 * Decoding follows the font's charset, while encodeAnsi goes back through Windows-1252 only.
 */
#include "charset.h"

#include <QList>

#include "platform/dos/codepage.h"

namespace plat::qt {

QChar decodeByte(unsigned char byte, gdi::Charset charset) {
  const char32_t c =
      charset == gdi::Charset::Oem ? dos::cp437ToUnicode(byte) : dos::cp1252ToUnicode(byte);
  // Both code pages map into the basic multilingual plane.
  return QChar(static_cast<char16_t>(c));
}

QChar displayChar(unsigned char byte, gdi::Charset charset) {
  if (charset == gdi::Charset::Oem) return QChar(static_cast<char16_t>(dos::cp437Glyph(byte)));
  return decodeByte(byte, charset);
}

QString decodeBytes(std::string_view bytes, gdi::Charset charset) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (unsigned char byte : bytes) text.append(decodeByte(byte, charset));
  return text;
}

std::string encodeAnsi(const QString& text) {
  std::string bytes;
  // Going through UCS-4 joins surrogate pairs, so a character beyond the basic plane becomes one
  // '?' instead of two.
  for (char32_t c : text.toUcs4()) {
    const auto byte = dos::unicodeToCp1252(c);
    bytes.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return bytes;
}

}  // namespace plat::qt
