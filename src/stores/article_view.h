// One article as the program presents it: the 302-byte record together with what
// ArticleStore::article_read looked up for it. The pane, the clipboard text, the export line
// and the edit dialog take this value; it belongs to whoever holds it, and no store keeps a
// copy of the last lookup.
//
// Lookup levels (what article_read fills; everything above the level is left empty):
//   0  the record alone;
//   1  also main_group_record and product_group_record from the product-group store;
//   2  also text_block and long_text from the text store.
//
// Plain data: copy it freely. Reusing one view for many reads keeps the strings' memory.
#pragma once

#include <string>

#include "stores/records.h"

namespace dn {

struct ArticleView {
  ArticleRecord record;

  // Level 1. When the article has a main group, main_group_record holds its 3-character
  // code and product_group_record the 14-byte key (main group and product group); each is
  // replaced by the stored group record when the product-group store has it, which the
  // found flag says. Without a main group both stay all zero.
  GroupRecord main_group_record;
  GroupRecord product_group_record;
  bool main_group_found = false;
  bool product_group_found = false;

  // Level 2, Windows-1252 with CR LF line ends, no NUL inside. text_block is the text block
  // named by the record's long-text key; long_text the article's own long text, assembled
  // (empty when the has-own-text flag is 0 or the text is not stored). The pane shows them
  // together (pane_long_text in browse/long_text_view.h).
  std::string text_block;
  std::string long_text;
};

}  // namespace dn
