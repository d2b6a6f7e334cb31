// The global commands for command files, the log and the output file, and the look of the screen.

#include "ostools/basics/dates.h"
#include "ostools/global/tables.h"

namespace ostools {
namespace {

constexpr std::string_view input_extension = ".iri";
constexpr std::string_view log_extension = ".irg";
constexpr std::string_view output_extension = ".iro";

void input(Call& call) {
  toolkit_of(call).input.push_input_file(call.args.get_filename(input_extension).whole, call.error);
}

void offline(Call& call) { toolkit_of(call).input.resume_input_file(call.error); }
void online(Call& call) { toolkit_of(call).input.online_break(call.error); }
void remove_file(Call& call) { toolkit_of(call).input.remove_input_file(call.error); }
void clear_inputs(Call& call) { toolkit_of(call).input.clear_inputs(call.error); }

void log(Call& call) {
  console_of(call).start_log(call.args.get_filename(log_extension).whole, call.error);
}

void output(Call& call) {
  console_of(call).start_output(call.args.get_filename(output_extension).whole, call.error);
}

void dont_log(Call& call) { console_of(call).stop_log(call.error); }
void dont_output(Call& call) { console_of(call).stop_output(call.error); }

void show_input(Call& call) { console_of(call).show_input = true; }
void dont_show_input(Call& call) { console_of(call).show_input = false; }
void show_output(Call& call) { console_of(call).show_output = true; }
void dont_show_output(Call& call) { console_of(call).show_output = false; }

void page(Call& call) { console_of(call).set_page_length(number_or_zero(call), call.error); }
void dont_page(Call& call) { console_of(call).stop_paging(); }
void set_width(Call& call) { console_of(call).set_output_width(number_or_zero(call), call.error); }

void width_help(const Session& session, const Command&, oslib::LineChannel& channel) {
  put_items(channel, {"Sets the maximum length of lines written to the screen or to the log or "
                      "output files - with no parameter, the width is reset to its default ",
                      "value.  (Current width is ", session.toolkit.console.output_width(), ")",
                      oslib::newline});
}

void output_message(Call& call) {
  if (call.args.is_text()) call.error(ioprocs_msg(IoMessage::message), {call.args.get_text()});
}

void output_comment(Call& call) {
  if (call.args.is_text()) call.error(ioprocs_msg(IoMessage::comment), {call.args.get_text()});
}

void print_time(Call& call) {
  call.error(ioprocs_msg(IoMessage::time), {time_stamp(toolkit_of(call).test_mode)});
}

void set_diagnostic_level(Call& call) {
  osif::message_level = call.args.get_number();
  console_of(call).say({"Diagnostic level now set to ", osif::message_level});
}

}  // namespace

CommandRow input_output_commands() {
  const Syntax optional_number = make_optional(Kind::number);
  const Syntax optional_text = make_optional(Kind::text);
  // clang-format off
  return {
    {"INPUT",      "IN",  public_access, Kind::filename,  input,
     "Adds the specified file to the input-file stack and starts reading from it."},
    {"OFFLINE",    "OFF", public_access, no_parameters,   offline,
     "Resumes reading from the file at the top of the input-file stack."},
    {"ONLINE",     "ON",  public_access, no_parameters,   online,
     "Specifies a break-point in an input-file at which control is to return online."},
    {"REMOVEFILE", "RF",  public_access, no_parameters,   remove_file,
     "Closes and removes a file from the top of the input-file stack."},
    {"LOG",        "",    public_access, Kind::filename,  log,
     "Opens a log-file and starts recording all input and output in it."},
    {"OUTPUT",     "OUT", public_access, Kind::filename,  output,
     "Directs output to the specified file."},
    {"PAGE",       "",    public_access, optional_number, page,
     "Sets paged mode (and page length) for screen output."},
    {"MESSAGE",    "ME",  public_access, optional_text,   output_message,
     "Outputs a message."},
    {"COMMENT",    "CO",  public_access, optional_text,   output_comment,
     "Has no functional effect.  Allows comments to be included in an input file."},
    make_group("CLEAR", "C", public_access, {
      {"INPUTS", "", public_access, no_parameters, clear_inputs,
       "Closes and removes all files from the input-file stack."},
    }),
    dont_group({
      {"LOG",    "LOG",  public_access, no_parameters, dont_log,
       "Stops recording a log-file and closes it."},
      {"OUTPUT", "OUT",  public_access, no_parameters, dont_output,
       "Closes the current output file and resumes sending output to the terminal."},
      {"PAGE",   "PAGE", public_access, no_parameters, dont_page,
       "Switches off paged mode for screen output."},
      dont_show_group({
        {"INPUT",  "IN",  public_access, no_parameters, dont_show_input,
         "Switches off screen-echoing of offline input."},
        {"OUTPUT", "OUT", public_access, no_parameters, dont_show_output,
         "Switches off screen-echoing of file-directed output."},
      }),
    }),
    print_group({
      {"TIME", "TIME", public_access, no_parameters, print_time,
       "Displays time-of-day and CPU-time used."},
    }),
    set_group({
      {"WIDTH",           "W",  public_access, optional_number, set_width, width_help},
      {"DIAGNOSTICLEVEL", "DL", hidden_access, Kind::number,    set_diagnostic_level,
       "Sets the diagnostic level to <int>.  This flag is used to control the amount of diagnostic "
       "information sent to the screen or output file.  The default value is \"0\" - no diagnostic "
       "information.  \"1\" will monitor general operations rather more detail where available."},
    }),
    show_group({
      {"INPUT",  "IN",  public_access, no_parameters, show_input,
       "Switches on screen-echoing of offline input."},
      {"OUTPUT", "OUT", public_access, no_parameters, show_output,
       "Switches on the screen-echoing of file-directed output."},
    }),
  };
  // clang-format on
}

}  // namespace ostools
