// The file choices of the main window: the open-file dialog of the imports ("DATANORM
// Tessaro einlesen", the four filters of shell/file_choice.h with the command's one
// preselected, starting in data_dir, only existing files) and the save dialog of the export
// ("Auswahl als TAB-getrennte Zeilen speichern", "Tabelle (*.TXT)", the extension TXT added
// to a name typed without one, an existing file replaced without asking).
//
// Qt's own dialog is used, not the desktop's, so that the filters match file names without
// regard to case (deliveries come as datanorm.001 as often as DATANORM.001) and tests can
// drive it.
//
// Threads: the GUI thread.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class QWidget;

namespace dn::gui {

struct FileRequest {
  bool save = false;  // false: open an existing file
  QString title;
  QStringList filters;  // "Artikeldaten (DATANORM*.0*)", ...
  int selected_filter = 0;
  QString directory;  // empty: the working directory
  QString default_suffix;
};

// What the main window asks: the path chosen, or empty when the user cancelled.
using FileChooser = std::function<QString(QWidget* owner, const FileRequest& request)>;

FileRequest import_file_request(int command, const QString& data_dir);
FileRequest export_file_request();

// Shows the dialog modally, owned by `owner`.
QString choose_file(QWidget* owner, const FileRequest& request);

}  // namespace dn::gui
