#include "shell/unattended_imports.h"

namespace dn {

std::int16_t dispatch_unattended_import(Session& session, ImportMode mode, const std::string& path,
                                        Host& host) {
  (void)session;
  (void)path;
  (void)host;
  switch (mode) {
    case ImportMode::product_groups:   // product-group file import
    case ImportMode::discount_groups:  // discount-group file import
    case ImportMode::articles:         // article file import
    case ImportMode::prices:           // price file import
      return 0;
  }
  return 0;
}

}  // namespace dn
