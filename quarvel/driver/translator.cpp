/*
 * Reads the options, runs one translation and turns its outcome, whether a summary or an exception
 * derived from std::exception, into reports and an exit status.
 */
#include "quarvel/driver/translator.h"

#include <cstdlib>
#include <exception>
#include <optional>

#include "quarvel/driver/options/command_line.h"
#include "quarvel/driver/translation.h"

namespace vantel {

int run_translator(const std::vector<std::string>& arguments, const Halves& halves,
                   const RunStreams& console) {
  SourcePosition position;
  // Declared outside the try block, because the handlers and the exit status still use it once a
  // throw has unwound the translation.
  Diagnostics diagnostics(console, position);
  try {
    ConfigInfo config{.arguments = arguments};
    const std::optional<Options> options = read_options(config, console, diagnostics);
    // Reading that gives no options and throws nothing counts as success.
    if (!options) return EXIT_SUCCESS;

    position.file = options->source_file;
    Translation(*options, config, console, position, diagnostics).run(halves);
    diagnostics.print_diagnostics_summary();
  } catch (const FatalError& error) {
    diagnostics.report(error);
  } catch (const FailedAssertion& failure) {
    diagnostics.report(failure);
  } catch (const std::exception& failure) {
    diagnostics.report(FailedAssertion{failure.what()});
  }
  return diagnostics.failed() ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace vantel
