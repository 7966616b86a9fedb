// Text between the stores and the screen: the stores hold Windows-1252, Qt holds Unicode.
//
// Threads: pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace dn::gui {

// Windows-1252 bytes as Unicode (umlauts, sharp s and the euro sign stay themselves; the
// five bytes the code page leaves undefined become "?").
QString from_ansi(std::string_view ansi);

// Unicode as Windows-1252; a character the code page lacks becomes "?".
std::string to_ansi(const QString& text);

}  // namespace dn::gui
