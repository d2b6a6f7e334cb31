/*
 * Runs one translation in two passes over a stored stream of imperatives. In the first, the front
 * end calls back into put_imperative, which stores each imperative and acts at once on those that
 * concern modes, modules and kept declarations. In the second, the code generator pulls the
 * imperatives back through next_imperative and fills C streams sorted by kind and nesting level.
 * Only if both passes end without an error are the streams linked, assembled and passed on to be
 * written.
 */
#include "quarvel/driver/translation.h"

#include "osif/text.h"
#include "quarvel/driver/input/source_reader.h"
#include "quarvel/driver/output/c_strings.h"
#include "quarvel/driver/output_files.h"
#include "quarvel/driver/records/match.h"
#include "quarvel/driver/tracing/listing.h"

namespace vantel {
namespace {

// Composition shares the final return with values outside the enumeration, so each value has a
// message. Without a default, compilers can warn about a new enumerator that is not handled.
Message refusal(Unsupported construct) {
  switch (construct) {
    case Unsupported::format: return Message::format_not_supported;
    case Unsupported::hole: return Message::holes_not_supported;
    case Unsupported::closure: return Message::closures_not_supported;
    case Unsupported::context: return Message::context_must_be_void;
    case Unsupported::composition: break;
  }
  return Message::composition_not_supported;
}

// Folds once only: a text of 300 characters gives a line of 120 and then one of 35 spaces and the
// other 180.
void print_folded(std::string_view text, const RunStreams& console) {
  constexpr std::size_t width = 120, indent = 35;
  console.put_line(text.substr(0, width));
  if (text.size() >= width) console.put_line(std::string(indent, ' ').append(text.substr(width)));
}

}  // namespace

// tracer_ refers to generator_ before run has filled it, which works because run assigns to that
// same object. reader_ and services_ hold lambdas that capture `this`, so a copied or moved
// Translation would still call back into the old one.
Translation::Translation(const Options& options, ConfigInfo& config, const RunStreams& console,
                         SourcePosition& position, Diagnostics& diagnostics)
    : options_(options),
      console_(console),
      position_(position),
      diagnostics_(diagnostics),
      writer_(imperative_streams_, position, diagnostics),
      reader_(imperative_streams_, [this](int line) { enter_line(line); }),
      c_streams_(options, position),
      names_(options, config, diagnostics),
      finder_(options, config, console, diagnostics),
      module_(options, config, diagnostics, names_, finder_, c_streams_),
      used_modules_(options, diagnostics, c_streams_),
      tracer_(options, console, position, generator_),
      services_{.options = options,
                .config = config,
                .position = position,
                .console = console,
                .tracer = tracer_,
                .diagnostics = diagnostics,
                .streams = c_streams_,
                .names = names_,
                .module = module_,
                .used_modules = used_modules_,
                .next_imperative = [this] { return next_imperative(); }} {}

// After an error nothing is written, not even the seed: the C file and the module information that
// the last good translation left still belong together, and are what the users were made from.
void Translation::run(const Halves& halves) {
  // Must come before analyse, which passes the mode table to the generator while the front end is
  // still running.
  generator_ = halves.make_code_generator(services_);
  analyse(halves);
  if (diagnostics_.failed()) return;
  generate();
  if (diagnostics_.failed()) return;

  std::optional<std::string> c_text;
  // With `check`, both passes still run and report their errors, but c_text stays empty.
  if (!options_.check) c_text = c_file_text();
  write_output_files(options_, module_.modinfo(), c_text, names_);
}

// The callbacks refer to the local `source` and to this object, so they are valid only while
// run_front_end is running.
void Translation::analyse(const Halves& halves) {
  SourceReader source(options_, position_, diagnostics_);
  halves.run_front_end({
      .read_source_line = [&source] { return source.read_source_line(); },
      .put_imperative = [this](const Imperative& imperative,
                               int stream) { put_imperative(imperative, stream); },
      .report_error_text = [this](std::string_view text, int column,
                                  int line) { diagnostics_.report_error_text(text, column, line); },
      .give_module_details =
          [this](std::string_view name, SoughtName kind, bool composition) {
            if (composition) fatal_message(Message::composition_not_supported);
            return finder_.give_module_details(std::string(name), kind);
          },
      .char_table = CharTable(options_.chars),
      .length_naming = options_.interface.length_naming,
      .optbool = options_.optbool,
  });
  source.read_source_line();  // The line after FINISH may not be too long either.
}

// After an error generate will not run, so later imperatives are neither stored nor acted on.
// Until then each one is stored first, whatever its type; the last, generic handler accepts the
// types that need nothing more during this pass.
void Translation::put_imperative(const Imperative& imperative, int stream) {
  if (diagnostics_.failed()) return;
  writer_.put_imperative(imperative, stream);
  match(
      imperative,
      [this](const ModeEntries& modes) {
        names_.set_name_seed();
        generator_.initialise_mode_table(modes.entries);
      },
      [this](const ModuleHeading& heading) { module_.check_module_context(heading); },
      [this](const ModuleSpec& spec) { module_.enter_spec(spec); },
      [this](const UsedModule& used) { used_modules_.announce(used.details); },
      [this](const Import& import) { used_modules_.add_imported_decl(import); },
      [this](const KeptDeclarations& kept) { kept_declarations_ = kept.declaration_numbers; },
      [this](const Unsupported& construct) { diagnostics_.error_message(refusal(construct)); },
      [](const auto&) {});
}

void Translation::generate() {
  // The front end has left the count at the end of the source. The second pass begins again at the
  // top, and enter_line moves the count on, so that messages from the code generator refer to the
  // right line.
  position_.line_count = 1;
  if (options_.stream) imperative_streams_.print_sizes(console_);
  imperative_streams_.select(0);
  generator_.run_code_generator(kept_declarations_);
}

// The code and its fields are read in two steps, so that the listing can show the code before
// decoding begins. It is then visible even if decoding does not finish.
ReadImperative Translation::next_imperative() {
  const Code code = reader_.read_code_byte();
  if (!options_.stream) return reader_.decode(code);

  constexpr int left_aligned_width = -3;
  console_.put_line("[" + osif::int_text_width(static_cast<int>(code), left_aligned_width) +
                    "]    ");
  ReadImperative imperative = reader_.decode(code);
  print_folded(print_imperative(imperative, generator_), console_);
  return imperative;
}

// Called by reader_ as the second pass reaches a line; the mark for the line goes into the code
// stream of the level that is current at that moment.
void Translation::enter_line(int line) {
  position_.line_count = line;
  constexpr int lines_between_reports = 100;
  if (const int hundred = line / lines_between_reports;
      hundred > reported_hundred_ && options_.trace_level("shell") != 0) {
    reported_hundred_ = hundred;
    console_.put_line("At line " + std::to_string(line) + "...");
  }

  const int stream = code_stream(generator_.current_level());
  if (options_.line_directives)
    c_streams_.put(stream, newline);
  else
    c_streams_.put_line(stream, " /* line ", line, ": */");
  if (options_.stream) console_.put_line(std::to_string(line) + ":");
}

// Must follow generate, which supplies the external declarations and the deepest level. Text may
// enter the streams in another order than that of the C file, because the links decide the final
// order.
std::string Translation::c_file_text() {
  c_streams_.put_line(head_stream, names_.uname_header());
  c_streams_.put_line(head_stream, "#include \"Asupport.h\"");
  used_modules_.write_imports(generator_.external_c_dec);
  // code_stream(0) is the last stream in the chain, so this comment, put there after the generated
  // code, closes the C file.
  c_streams_.put_line(code_stream(0), "/* end of translation of ",
                      c_comment_text(options_.source_file), " */");
  link_streams();
  return c_streams_.assemble();
}

// Declarations go from the outermost level inwards, and then functions from the innermost outwards,
// so that C sees everything before its use.
void Translation::link_streams() {
  const int deepest = generator_.deepest_level();
  std::vector<int> order = {head_stream, typedef_stream, import_stream};
  for (int level = 0; level <= deepest; ++level) order.push_back(declarations_stream(level));
  order.push_back(prototype_stream);
  for (int level = deepest; level >= 0; --level) order.push_back(code_stream(level));

  // Starts at 1 because each switch leads from a stream to its successor; the last stream gets
  // none.
  for (std::size_t i = 1; i < order.size(); ++i) c_streams_.put_switch(order[i - 1], order[i]);
}

}  // namespace vantel
