#include "gui/file_dialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include "shell/file_choice.h"

namespace dn::gui {

namespace {

QString from_utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString filter_text(const FileFilter& filter) {
  return from_utf8(filter.name) + " (" + from_utf8(filter.pattern) + ")";
}

// The patterns of the filter a filter text names ("Preise (DATPREIS.0*)" gives
// "DATPREIS.0*").
QStringList patterns_of(const QString& filter) {
  const qsizetype open = filter.lastIndexOf('(');
  const qsizetype close = filter.lastIndexOf(')');
  if (open < 0 || close < open) return {filter};
  return filter.mid(open + 1, close - open - 1).split(' ', Qt::SkipEmptyParts);
}

// Shows the files whose names match the chosen filter by the rule of shell/file_choice.h,
// whatever case they are in, and every directory.
class PatternFilter : public QSortFilterProxyModel {
 public:
  explicit PatternFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

  void set_patterns(const QStringList& patterns) {
    patterns_.clear();
    for (const QString& p : patterns) patterns_.push_back(p.toStdString());
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    if (files == nullptr || files->isDir(index)) return true;
    const std::string name = files->fileName(index).toStdString();
    for (const std::string& p : patterns_) {
      if (matches_file_pattern(p, name)) return true;
    }
    return false;
  }

 private:
  std::vector<std::string> patterns_;
};

}  // namespace

FileRequest import_file_request(int command, const QString& data_dir) {
  FileRequest r;
  r.title = from_utf8(kImportChoiceTitle);
  for (const FileFilter& f : import_filters()) r.filters << filter_text(f);
  r.selected_filter = import_filter_of(command).value_or(0);
  r.directory = data_dir;
  return r;
}

FileRequest export_file_request() {
  FileRequest r;
  r.save = true;
  r.title = from_utf8(kExportChoiceTitle);
  r.filters << filter_text(kExportFilter);
  r.default_suffix = from_utf8(kExportDefaultExtension);
  return r;
}

QString choose_file(QWidget* owner, const FileRequest& request) {
  QFileDialog dialog(owner, request.title, request.directory);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!request.default_suffix.isEmpty()) dialog.setDefaultSuffix(request.default_suffix);
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  // Qt's own name filters would compare with case; every file goes to the proxy instead,
  // which applies the chosen filter's patterns without case.
  auto* proxy = new PatternFilter(&dialog);
  dialog.setProxyModel(proxy);
  dialog.setNameFilters(request.filters);
  const QString selected = request.filters.value(request.selected_filter);
  dialog.selectNameFilter(selected);
  proxy->set_patterns(patterns_of(selected));
  QObject::connect(&dialog, &QFileDialog::filterSelected, proxy,
                   [proxy](const QString& filter) { proxy->set_patterns(patterns_of(filter)); });
  // Room for the columns of the detail view (name, size, type, date) without cutting them.
  dialog.resize(dialog.sizeHint().expandedTo(QSize(780, 460)));
  if (auto* details = dialog.findChild<QTreeView*>("treeView")) {
    details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.first();
}

}  // namespace dn::gui
