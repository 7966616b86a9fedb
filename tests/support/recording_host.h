// A Host for tests: records every message, counter and file name; answers questions from
// a script (Yes when the script is empty); presses ESC at a chosen progress call.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/host.h"

namespace dn::test {

class RecordingHost final : public Host {
 public:
  struct Message {
    std::string caption;
    std::string text;
    Icon icon;
  };

  bool interactive() const override { return is_interactive; }
  void show_message(const std::string& caption, const std::string& text, Icon icon) override {
    messages.push_back({caption, text, icon});
  }
  bool ask_yes_no(const std::string& caption, const std::string& text, Icon icon,
                  bool default_no) override {
    questions.push_back({caption, text, icon});
    last_default_no = default_no;
    if (answers.empty()) return true;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void show_counter(Counter counter, long value) override { counters.push_back({counter, value}); }
  void show_file_name(const std::string& path) override { file_names.push_back(path); }
  void beep() override { ++beeps; }

  bool is_interactive = true;  // false: behave like the host of an unattended run
  std::vector<Message> messages;
  std::vector<Message> questions;
  std::deque<bool> answers;  // scripted answers to ask_yes_no
  bool last_default_no = false;
  std::vector<std::pair<Counter, long>> counters;
  std::vector<std::string> file_names;
  std::vector<int> progress;  // every percentage drawn
  int beeps = 0;
  int escape_at_call = -1;  // ESC at this (0-based) call of on_progress; -1: never

 protected:
  bool on_progress(int percent) override {
    progress.push_back(percent);
    return static_cast<int>(progress.size()) - 1 == escape_at_call;
  }
};

}  // namespace dn::test
