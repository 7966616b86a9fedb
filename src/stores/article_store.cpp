/*
 * Wraps a KeyedStore laid out for articles and adds the article steps. Finds use the record's
 * number with byte 15 forced to NUL. Reads fill the caller's record and current_entry_, and level
 * 1 and 2 reads then ask the attached group and text stores. Finds and reads keep their first
 * failure in last_error_ until clear_error; writes return their Status and refresh current_entry_
 * from the index.
 */
#include "stores/article_store.h"

#include <cstring>

#include "stores/group_store.h"
#include "stores/key_order.h"
#include "stores/text_store.h"

namespace dn {

ArticleStore::ArticleStore(Env& env, std::string data_dir)
    : store_(env, std::move(data_dir),
             StoreLayout{kArticleIndex, kArticleData, kArticleEntrySize, kArticleKeySize, false,
                         IndexWrites::at_flush, true}) {}

bool ArticleStore::article_find(const ArticleRecord& key, std::int32_t* position) {
  char k[kArticleKeySize];
  std::memcpy(k, key.bytes.data(), kArticleKeySize);
  // Byte 15 is forced to NUL so the key compared ends there, whatever the record buffer holds in
  // that byte.
  k[15] = 0;
  Status s;
  bool found = store_.find(k, position, &s);
  keep_first(last_error_, s);
  return found;
}

bool ArticleStore::article_read(ArticleRecord* out, std::int32_t position) {
  Status s;
  if (!store_.read_entry_record(position, out->bytes.data(), kArticleRecordSize, current_entry_,
                                &s)) {
    keep_first(last_error_, s);
    return false;
  }
  return true;
}

Status ArticleStore::article_read_status(ArticleRecord* out, std::int32_t position) {
  if (article_read(out, position)) return {};
  // A false read that left last_error_ ok is reported as damaged. The stored error is taken and
  // cleared so the next failure is kept afresh.
  Status s = last_error_;
  last_error_ = {};
  if (s.ok()) s = Status::error(ErrorKind::damaged, store_.data_path(), 0, "entry without record");
  return s;
}

bool ArticleStore::article_read(ArticleView* out, std::int32_t position, int level) {
  if (!article_read(&out->record, position)) return false;
  // The record counts as read even when a lookup fails; that failure only goes to last_error_.
  keep_first(last_error_, look_up(out, level));
  return true;
}

Status ArticleStore::look_up(ArticleView* view, int level) {
  view->main_group_record.clear();
  view->product_group_record.clear();
  view->main_group_found = view->product_group_found = false;
  view->text_block.clear();
  view->long_text.clear();
  // The stores keep the first failure of their finds and reads: what this lookup ran into.
  Status failed;
  if (level >= 1) {
    if (groups_ != nullptr) groups_->clear_error();
    look_up_groups(view);
    if (groups_ != nullptr) keep_first(failed, groups_->last_error());
  }
  if (level >= 2 && texts_ != nullptr) {
    texts_->clear_error();
    look_up_texts(view);
    keep_first(failed, texts_->last_error());
  }
  return failed;
}

void ArticleStore::look_up_groups(ArticleView* view) {
  const ArticleRecord& rec = view->record;
  // Byte 57 begins the main-group code; a zero there means no main group, and both group records
  // stay zeroed.
  if (rec.bytes[57] == 0) return;
  GroupRecord& main_group = view->main_group_record;
  GroupRecord& product_group = view->product_group_record;
  std::memcpy(main_group.bytes.data(), rec.bytes.data() + 57, 3);
  std::memcpy(product_group.bytes.data(), rec.bytes.data() + 57, kGroupKeySize);
  product_group.bytes[13] = 0;
  if (groups_ == nullptr) return;
  std::int32_t pos = 0;
  if (groups_->group_find(main_group, &pos))
    view->main_group_found = groups_->group_read(&main_group, pos);
  // A zero in byte 60, the byte after the 3-byte main-group code, means there is no product group,
  // so only the main group is looked up.
  if (rec.bytes[60] != 0 && groups_->group_find(product_group, &pos))
    view->product_group_found = groups_->group_read(&product_group, pos);
}

void ArticleStore::look_up_texts(ArticleView* view) {
  if (texts_ == nullptr) return;
  const ArticleRecord& rec = view->record;
  TextKey key;
  TextKey stored;
  std::int32_t pos = 0;
  // The own long text is assembled only when it was found and read and is non-empty; any failing
  // step leaves long_text empty, as look_up cleared it.
  if (rec.has_own_text() != 0) {
    key.set(kOwnTextMarker, field_text(rec.bytes.data(), 15));
    std::string own;  // the text as stored, a chain of segments
    if (texts_->text_find(key, &pos) && texts_->text_read(&stored, pos, &own) && !own.empty())
      texts_->assemble_long_text(own, &view->long_text);
  }
  const std::string_view long_text_key = rec.text(article_field::long_text_key);
  // An empty long-text key means no text block is looked up, and text_block stays empty.
  if (!long_text_key.empty()) {
    key.set(kTextBlockMarker, long_text_key);
    if (texts_->text_find(key, &pos)) texts_->text_read(&stored, pos, &view->text_block);
  }
}

Status ArticleStore::article_write(const ArticleRecord& record, std::int32_t* position,
                                   bool insert) {
  if (record.bytes[15] != 0) {
    // The number field ends in a NUL on disk whatever the buffer holds.
    ArticleRecord ended = record;
    ended.bytes[15] = 0;
    return article_write(ended, position, insert);
  }
  if (insert) {
    // The record's bytes serve as both key and data; the new entry is copied into current_entry_
    // only when the insert succeeded.
    Status s = store_.insert(record.bytes.data(), record.bytes.data(), kArticleRecordSize, nullptr,
                             0, position);
    if (s.ok()) std::memcpy(current_entry_, store_.entry(*position), kArticleEntrySize);
    return s;
  }
  // The index is refreshed first, so the position is checked against the current index.
  Status s = store_.refresh();
  if (!s.ok()) return s;
  if (*position < 0 || *position > store_.last()) {
    return Status::error(ErrorKind::bad_input, store_.index_path(), 0, "no entry at this position");
  }
  std::memcpy(current_entry_, store_.entry(*position), kArticleEntrySize);
  // Equal keys (letters in any case) rewrite the record at the offset held in entry bytes 16..19.
  // For example, "ab1" written over an entry for "AB1" stays in place.
  if (compare_keys(current_entry_, record.bytes.data(), kArticleKeySize) == 0) {
    return store_.write_data(load_i32(current_entry_ + 16), record.bytes.data(),
                             kArticleRecordSize);
  }
  // A changed key: the record is appended and its entry moves, in one index write.
  s = store_.insert(record.bytes.data(), record.bytes.data(), kArticleRecordSize, nullptr, 0,
                    position, *position);
  if (s.ok()) std::memcpy(current_entry_, store_.entry(*position), kArticleEntrySize);
  return s;
}

Status ArticleStore::article_remove(std::int32_t position) {
  return store_.remove(position);
}

}  // namespace dn
