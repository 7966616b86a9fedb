/*
 * Converts between Windows-1252 and QString by way of UTF-8, passing lengths explicitly so that
 * embedded NUL bytes are converted too.
 */
#include "gui/ansi_text.h"

#include "platform/codepage.h"

namespace dn::gui {

QString from_ansi(std::string_view ansi) {
  const std::string utf8 = ansi_to_utf8(ansi);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string to_ansi(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return utf8_to_ansi(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace dn::gui
