// The host of the command-line options: messages go to a stream (standard error) as lines
// of German text; nobody can be asked, so questions are answered Yes (the command line
// already says what to do); there is no progress display and no ESC.
#pragma once

#include <ostream>

#include "platform/host.h"

namespace dn {

class StreamHost final : public Host {
 public:
  explicit StreamHost(std::ostream& err) : err_(err) {}
  bool interactive() const override { return false; }
  void show_message(const std::string&, const std::string& text, Icon) override {
    err_ << text << '\n';
  }
  bool ask_yes_no(const std::string&, const std::string&, Icon, bool) override { return true; }
  void show_counter(Counter, long) override {}
  void show_file_name(const std::string&) override {}
  void beep() override {}

 protected:
  bool on_progress(int) override { return false; }

 private:
  std::ostream& err_;
};

}  // namespace dn
