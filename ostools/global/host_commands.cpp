// The global commands that run the host's programs and list its files.

#include <array>
#include <functional>
#include <limits>

#include "osif/process.h"
#include "osif/text.h"
#include "ostools/global/tables.h"
#include "ostools/io/host.h"

namespace ostools {
namespace {

constexpr std::string_view text_extension = ".irt";

// The program's output stands between two headings, of which the second names the level again.
int run_os_command(Call& call, const std::string& command) {
  Console& console = console_of(call);
  const std::string& level = call.session.level().title;
  console.put_heading(command.empty() ? std::string(os_name) + " sub-process" : command);
  newline(console.screen_channel);
  const int status = osif::execute_command(
      command, [&](const osif::MessageRef& message, const osif::MsgParams& params) {
        if (msg_to_stderr(message)) console.put_heading(level);
        call.error(message, params);
      });
  console.put_heading(level);
  return status;
}

void obey(Call& call) { run_os_command(call, text_or_empty(call)); }

void edit_file(const std::string& extension, Call& call) {
  const Variables& variables = toolkit_of(call).variables;
  if (variables.variable_undefined(edit_variable))
    return call.fail("command " + osif::in_quotes(edit_variable) + " is not defined");
  const std::string file = call.args.get_filename(extension).whole;
  run_os_command(call, variables.get_variable(edit_variable) + ' ' + file);
}

// A listing stops where the file ended when it began. The file may be the log, which otherwise
// would grow by each line listed until the disk was full.
std::int64_t listing_limit(const osif::OsFile& file) {
  const auto details = osif::get_file_details(file, osif::ignore_msg);
  const bool has_size = details && S_ISREG(details->st_mode) && details->st_size > 0;
  return has_size ? details->st_size : std::numeric_limits<std::int64_t>::max();
}

void list_file(Call& call, const osif::OsFile& file) {
  constexpr std::size_t piece_size = 4096;
  Toolkit& toolkit = toolkit_of(call);
  oslib::LineChannel& screen = toolkit.console.screen_channel;
  const std::int64_t limit = listing_limit(file);
  put_items(screen,
            {"File  \"", toolkit.test_mode.test_file_name(file), "\":", oslib::newlines(2)});

  std::array<char, piece_size> piece;
  for (std::int64_t position = 0; position < limit;) {
    toolkit.interrupts.check_user_interrupt(call.error);
    int count = 0;
    const osif::IoStatus status = osif::read_line(file, piece, count, call.error);
    if (status == osif::io_end_of_file) break;
    if (status == osif::io_error) return call.fail("Read failed - closing file");
    put_text(screen, std::string_view(piece.data(), count));
    if (status == osif::io_done) newline(screen);
    osif::get_file_position(file, position, osif::ignore_msg);
  }
  toolkit.console.end_partial_lines();
}

osif::OsFile open_text_file(Call& call) {
  return osif::open_file(call.args.get_filename(text_extension).whole, osif::read_access,
                         call.error);
}

void type(Call& call) {
  if (const osif::OsFile file = open_text_file(call)) list_file(call, file);
}

// Switches paging off at the end of its scope, unless it was on at the start.
class TemporaryPaging {
 public:
  explicit TemporaryPaging(Console& console) : console_(console), was_on_(console.is_paging()) {}
  ~TemporaryPaging() {
    if (!was_on_) console_.stop_paging();
  }

 private:
  Console& console_;
  bool was_on_;
};

void more(Call& call) {
  const osif::OsFile file = open_text_file(call);
  if (!file) return;
  const TemporaryPaging paging(console_of(call));
  console_of(call).set_page_length(number_or_zero(call), call.error);
  list_file(call, file);
}

}  // namespace

CommandRow host_commands(const std::string& title, const GlobalSettings& settings) {
  const Syntax optional_text = make_optional(Kind::text);
  const Syntax file_and_length = make_sequence({Kind::filename, make_optional(Kind::number)});
  const Action edit = std::bind_front(edit_file, settings.edit_extension);
  const std::string os(os_name);
  // clang-format off
  return {
    {"OBEY",  "!",  public_access, optional_text,   obey,
     "Suspends " + title + " and executes the specified " + os + " operating system command, or "
     "launches a sub-process in which a sequence of " + os + " commands may be given.  The "
     "current " + title + " session resumes on completion."},
    {"SPAWN", "$",  hidden_access, optional_text,   obey,
     "See the \"obey\" command"},
    {"EDIT",  "ED", public_access, Kind::filename,  edit,
     "Invokes the operating system editor defined by the " + title + " variable \"edit\" on the "
     "file name parameter."},
    {"TYPE",  "TY", public_access, Kind::filename,  type,
     "Outputs <filename> to the screen and to log file if open.  Use \"more\" is output is "
     "required a page at a time."},
    {"MORE",  "",   public_access, file_and_length, more,
     "Outputs <filename> to the screen a page at a time and to the log file if open.  The <number> "
     "parameter may be used to specify the page size."},
  };
  // clang-format on
}

}  // namespace ostools
