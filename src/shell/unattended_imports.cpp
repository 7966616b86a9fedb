/*
 * Maps each command-line mode to its import function; all four write into one ImportState, which
 * goes back to the caller.
 */
#include "shell/unattended_imports.h"

#include "import/article_import.h"
#include "import/discount_import.h"
#include "import/group_import.h"
#include "import/price_import.h"

namespace dn {

ImportState dispatch_unattended_import(Session& session, ImportMode mode, const std::string& path,
                                       Host& host) {
  StoreSet& stores = session.stores();
  ImportState state;
  // There is no default case: a mode value outside the four runs no import and returns the
  // ImportState as default-constructed.
  switch (mode) {
    case ImportMode::product_groups:
      import_product_groups(stores, host, state, path);
      break;
    case ImportMode::discount_groups:
      import_discount_groups(stores, host, state, path);
      break;
    case ImportMode::articles:
      // No dialog: no supplier, no creation of missing articles, new articles without lookup.
      import_articles(stores, host, state, session.prices.data_currency, path,
                      ArticleImportOptions{});
      break;
    case ImportMode::prices:
      import_prices(stores, host, state, session.prices.data_currency, path);
      break;
  }
  return state;
}

}  // namespace dn
