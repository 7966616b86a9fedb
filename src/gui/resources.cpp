#include "gui/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function in the global namespace; resources of a static library
// are only linked in when something calls it.
static void init_datanorm_resources() {
  Q_INIT_RESOURCE(datanorm);
}

namespace dn::gui {

void load_resources() {
  init_datanorm_resources();
}

QIcon program_icon() {
  load_resources();
  return QIcon(QStringLiteral(":/icons/datanorm-256.png"));
}

}  // namespace dn::gui
