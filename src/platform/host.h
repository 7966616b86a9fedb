// What an operation tells the user, and what it learns back: message boxes, yes/no
// questions, the progress bar with ESC, the counters and file-name line of an import dialog.
// The GUI implements it with dialogs; the unattended run and the command line pass a
// NullHost (no message, no question, no counter); tests pass a RecordingHost
// (tests/support/recording_host.h). All texts are UTF-8.
//
// Threads: one operation at a time, on the thread that owns the host.
#pragma once

#include <cstdint>
#include <string>

namespace dn {

enum class Icon { none, information, warning, error, question };

// The counters an import dialog shows (named after the dialog's control).
enum class Counter {
  articles,  // "Artikel:" of the article import (2148)
  texts,     // "Texte:" of the article import (2151)
  records,   // "Anzahl Datensätze:" of the group and discount imports (2152)
  updated,   // "Anzahl Datensätze:" of the price import (2154)
};

class Host {
 public:
  virtual ~Host() = default;

  // False for the unattended run: no dialog exists, nobody can be asked.
  virtual bool interactive() const = 0;
  virtual void show_message(const std::string& caption, const std::string& text, Icon icon) = 0;
  // True when the user answers Yes. default_no makes No the default button.
  virtual bool ask_yes_no(const std::string& caption, const std::string& text, Icon icon,
                          bool default_no) = 0;
  virtual void show_counter(Counter counter, long value) = 0;
  virtual void show_file_name(const std::string& path) = 0;
  virtual void beep() = 0;

  // The progress step of every long operation: draws `percent` and reports ESC (true).
  // Only a changed percentage is drawn and looks at the keyboard, so a run whose
  // percentage only rises costs at most 101 redraws. The last value shown is kept across
  // operations, as the display does.
  bool progress_poll(int percent) {
    if (percent == progress_shown_) return false;
    progress_shown_ = percent;
    return on_progress(percent);
  }

 protected:
  // Draw the percentage, then take one pending key: true when it was ESC.
  virtual bool on_progress(int percent) = 0;

 private:
  int progress_shown_ = 0;
};

// The percentage of a walk over `count` items after item `index` (0-based): span × (index
// + 1) / count in integer arithmetic, without overflow.
inline int walk_percent(std::int64_t index, std::int64_t count, int span = 100) {
  return count > 0 ? static_cast<int>(span * (index + 1) / count) : span;
}

// The host of the unattended run and the command line: shows nothing, asks nobody.
// Questions are answered with Yes (the operation goes ahead as the command asked).
class NullHost final : public Host {
 public:
  bool interactive() const override { return false; }
  void show_message(const std::string&, const std::string&, Icon) override {}
  bool ask_yes_no(const std::string&, const std::string&, Icon, bool) override { return true; }
  void show_counter(Counter, long) override {}
  void show_file_name(const std::string&) override {}
  void beep() override {}

 protected:
  bool on_progress(int) override { return false; }
};

}  // namespace dn
