#include "ostools/io/io_messages.h"

namespace ostools {
namespace {

using enum IoMessage;

constexpr osif::MessageClass fatal = osif::class_fatal;
constexpr osif::MessageClass error = osif::class_error;
constexpr osif::MessageClass notice = osif::class_out_warning;
constexpr osif::MessageClass verbose = osif::class_verbose_warning;

constexpr osif::MessageDefinition define(IoMessage number, osif::MessageClass msg_class,
                                         std::string_view text) {
  return {static_cast<int>(number), msg_class, text};
}

// clang-format off
constexpr osif::MessageDefinition definitions[] = {
  define(log_write_failed,      error,   R"(* Error writing to log file - closing file "*")"),
  define(output_write_failed,   error,   R"(* Error writing to output file - closing file "*")"),
  define(input_closed,          notice,  R"(Input file "*" closed )"),
  define(file_line_too_long,    error,   R"(Line of text read from file "*" is too long)"),
  define(too_many_ends_of_file, fatal,   "Too many END-OF-FILEs encountered on input line"),
  define(end_of_file,           error,   "END-OF-FILE found on input line"),
  define(input_line_too_long,   error,   "Input line too long"),
  define(suspended_by_error,    notice,  "From *"),
  define(error_in_batch,        fatal,   "Input error in non-interactive working"),
  define(nothing_to_clear,      error,   "No input files open"),
  define(reading_from,          notice,  R"(Reading from "*")"),
  define(nothing_to_remove,     error,   "No input files open"),
  define(time,                  notice,  "*"),
  define(message,               notice,  "*"),
  define(comment,               verbose, "*"),
  define(nothing_to_resume,     error,   "No input file to resume"),
  define(not_suspended,         error,   "Input file not suspended"),
  define(only_from_file,        error,   "This command may only be given from an input file"),
  define(suspended_by_online,   notice,  "Input file suspended due to ONLINE command"),
  define(already_logging,       error,
         R"(You are already using a log file, use "dontlog" first)"),
  define(log_started,           notice,  R"(* log file  "*"  started on  *)"),
  define(log_closed,            notice,  R"(Log file  "*"  closed)"),
  define(not_logging,           error,   "Not using a log file"),
  define(already_writing,       error,
         R"(You are already writing a file, use "dontoutput" first)"),
  define(output_started,        notice,  R"(COM  * output file  "*"  started on  *  MOC)"),
  define(output_closed,         notice,  R"(Output file  "*"  closed)"),
  define(not_writing,           error,   "Not using an output file"),
  define(page_too_short,        error,   "Screen page length too short"),
  define(page_length,           notice,  "Screen page length is * lines"),
  define(width_too_narrow,      error,   "Output width too narrow"),
  define(width_too_wide,        error,   "Output  width too wide"),
  define(width,                 notice,  "Output  width is now * characters"),
  define(file_width_too_narrow, error,   "$$$Output file width too narrow"),
  define(file_width_too_wide,   error,   "$$$Output file width too wide"),
  define(file_width,            notice,  "$$$Output file width is now * characters"),
};
// clang-format on

constexpr osif::MessageGroup ioprocs{"ioprocs", std::size(definitions), definitions};

}  // namespace

osif::MessageRef ioprocs_msg(IoMessage number) {
  return osif::make_message(static_cast<int>(number), ioprocs);
}

bool in_ioprocs_group(const osif::MessageRef& reference) {
  return osif::msg_in_group(reference, ioprocs);
}

}  // namespace ostools
