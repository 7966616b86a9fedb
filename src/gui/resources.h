// The compiled-in resources (help page, pictures) of the static GUI library.
#pragma once

#include <QIcon>

namespace dn::gui {

// Makes the resources available; call before the first use of a ":/" path. Repeated calls
// are harmless.
void load_resources();

// The program's icon (resources/icons/), for its windows.
QIcon program_icon();

}  // namespace dn::gui
