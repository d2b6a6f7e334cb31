// An error procedure that keeps what it is told.
#pragma once

#include <string>
#include <utility>

#include "osif/messages.h"

namespace test {

class Log {
 public:
  operator osif::MessageProcedure() {
    return [this](const osif::MessageRef& message, const osif::MsgParams& params) {
      text_ += translate_msg(message, params).text + "\n";
    };
  }

  // A line for each message since the last time.
  std::string take() { return std::exchange(text_, ""); }

 private:
  std::string text_;
};

}  // namespace test
