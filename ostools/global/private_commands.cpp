// Private mode: the hidden commands that switch it, and the diagnostic commands that it unlocks.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "a68library/Asupport/heap.h"
#include "osif/heap.h"
#include "ostools/basics/dates.h"
#include "ostools/basics/hidden_words.h"
#include "ostools/commands/listings.h"
#include "ostools/global/tables.h"
#include "ostools/io/host.h"

namespace ostools {
namespace {

constexpr int overwrite_unit = 10 * 1024;

void private_on(Call& call) { call.session.permissions.private_mode = true; }

// An onlooker cannot tell this from a mistyped word.
void private_on_in_disguise(Call& call) {
  private_on(call);
  call.fail(not_recognised);
}

void private_off(Call& call) {
  call.session.permissions.private_mode = false;
  console_of(call).say({"Private OFF"});
}

void list_commands(Call& call) {
  constexpr ListingStyle styles[] = {{.skip_repeats = true, .with_help = false},
                                     {.skip_repeats = false, .with_help = false},
                                     {.skip_repeats = true, .with_help = true}};
  if (const int choice = call.args.word_choice({"LOW", "MEDIUM", "HIGH"}))
    list_all_commands(call.session, console_of(call).output_channel, styles[choice - 1],
                      call.error);
}

void listing_help(const Session& session, const Command&, oslib::LineChannel& channel) {
  put_items(channel, {"Gives details of all the commands avaliable in ",
                      session.toolkit.details.title, ":", oslib::newline});
  put_line(channel, "LOW       display command names once only.");
  put_line(channel,
           "MEDIUM    display command names in the contexts in which they occur marking those "
           "encountered elsewhere by \"***\"");
  put_text(channel, "HIGH      output help message for each command.");
}

void debug_os(Call& call) {
  console_of(call).say({call.args.set_flag(toolkit_of(call).os_debug, "OSdebug")});
}

void debug_reader(Call& call) {
  console_of(call).say({call.args.set_flag(toolkit_of(call).debug_reader, "Debug_reader")});
}

void debug_heap(Call& call) {
  const int level = call.args.get_number();
  const auto bits = static_cast<std::uint32_t>(level);
  console_of(call).say({"Heap diagnostic setting changed to ", oslib::Bits{bits}});
  osif::set_gc_diagnostics(level);
  int number = 0;
  for (const std::string& name : osif::gc_diagnostic_names())
    if (has_option({bits}, ++number) && !name.empty()) console_of(call).say({name});
}

auto screen_printer(Call& call) {
  return [&call](std::string_view line) { console_of(call).say({line}); };
}

void print_heap(Call& call) { osif::gc_statistics(screen_printer(call)); }
void print_memory(Call& call) { memory_statistics(screen_printer(call)); }

void garbage_collect(Call& call) {
  console_of(call).say({time_stamp(toolkit_of(call).test_mode), "Garbage collecting..."});
  Agc_collect_now();
  console_of(call).say({time_stamp(toolkit_of(call).test_mode), "...finished"});
  print_heap(call);
}

// The amount is the user's to choose, so it is done a unit at a time and can be interrupted.
void overwrite_units(Call& call, void (*overwrite)()) {
  for (int units = call.args.get_number(); units > 0; --units) {
    toolkit_of(call).interrupts.check_user_interrupt(call.error);
    overwrite();
  }
}

void overwrite_stack(Call& call) {
  overwrite_units(call, [] {
    std::vector<char> scratch(overwrite_unit);
    std::fill_n(static_cast<volatile char*>(scratch.data()), scratch.size(), '*');
  });
}

void overwrite_heap(Call& call) {
  overwrite_units(call, [] {
    for (int cell = 0; cell < overwrite_unit; ++cell) Agc_alloc4(1);
  });
}

}  // namespace

CommandRow private_commands(const TestMode& test_mode) {
  constexpr AccessLevel locked = secret_private_access;
  const Syntax on_off = make_optional(Kind::on_off);
  const std::string clock_name = make_clock_name(seconds_now(test_mode));
  const std::string statistics_help = "Gives a summary of the ALGOL68 HEAP memory statistics";
  // clang-format off
  return {
    make_group(outer_group_name(), "", secret_access, {
      {private_off_name(), "", locked, no_parameters, private_off, ""},
      make_group(inner_group_name(), "", secret_access, {
        {clock_name,     "", secret_access, no_parameters, private_on_in_disguise, ""},
        {private_word(), "", secret_access, no_parameters, private_on,             ""},
      }),
    }),
    {listing_command_name(), "",   locked, Kind::word,    list_commands, listing_help},
    {"GARBAGECOLLECT",       "GC", locked, no_parameters, garbage_collect,
     "Calls the ALGOL68 garbage collector"},
    make_group("DEBUG", "D", locked, {
      {"OS",     "",  locked, on_off,       debug_os,
       "Enables monitoring of operating system responses where they are available"},
      {"HEAP",   "H", locked, Kind::number, debug_heap,
       "Sets the diagnostics level for the ALGOL68 garbage collector"},
      {"READER", "R", locked, on_off,       debug_reader,
       "Enables trace of command parameter syntax analysis"},
    }),
    make_group("OVERWRITE", "O", locked, {
      {"STACK", "S", locked, Kind::number, overwrite_stack,
       "Overwrites <int> * 10 K Bytes of the stack"},
      {"HEAP",  "H", locked, Kind::number, overwrite_heap,
       "Generates <int> * 10K 4-byte sized objects of garbage on the HEAP"},
    }),
    print_group({
      {"HEAP",   "",    locked, no_parameters, print_heap,   statistics_help},
      {"MEMORY", "MEM", locked, no_parameters, print_memory, statistics_help},
    }),
  };
  // clang-format on
}

}  // namespace ostools
