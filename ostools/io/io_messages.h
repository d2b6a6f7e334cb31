// The "ioprocs" group: what the console and the stack of input files have to say.
#pragma once

#include "osif/messages.h"

namespace ostools {

enum class IoMessage {
  log_write_failed = 1,
  output_write_failed = 2,
  input_closed = 3,
  file_line_too_long = 4,
  too_many_ends_of_file = 5,
  end_of_file = 6,
  input_line_too_long = 7,
  suspended_by_error = 8,
  error_in_batch = 9,
  nothing_to_clear = 10,
  reading_from = 11,
  nothing_to_remove = 12,
  time = 13,
  message = 14,
  comment = 15,
  nothing_to_resume = 16,
  not_suspended = 17,
  only_from_file = 18,
  suspended_by_online = 19,
  already_logging = 20,
  log_started = 21,
  log_closed = 22,
  not_logging = 23,
  already_writing = 24,
  output_started = 25,
  output_closed = 26,
  not_writing = 27,
  page_too_short = 28,
  page_length = 29,
  width_too_narrow = 30,
  width_too_wide = 31,
  width = 32,
  file_width_too_narrow = 33,
  file_width_too_wide = 34,
  file_width = 35,
};

osif::MessageRef ioprocs_msg(IoMessage number);
bool in_ioprocs_group(const osif::MessageRef& message);

}  // namespace ostools
