// The compiled-in resources (help page, pictures) of the static GUI library.
#pragma once

namespace dn::gui {

// Makes the resources available; call before the first use of a ":/" path. Repeated calls
// are harmless.
void load_resources();

}  // namespace dn::gui
