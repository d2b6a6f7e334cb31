#include "quarvel/frontend/front_end.h"

#include "quarvel/frontend/interface/used_modules.h"
#include "quarvel/frontend/parser/range/range_parser.h"
#include "quarvel/frontend/state/module_streams.h"

namespace vantel::frontend {
namespace {

constexpr int lines_read_after_abandoning = 10;

void parse_module(Parser& p) {
  p.c.out.set_stream(imports_stream);
  try {
    parse_range(p);
  } catch (const Finished&) {
  }
  p.c.out.put(StreamControl::next, heading_stream);
  if (!p.c.reporter.has_errors()) return;
  p.c.reporter.stop_weighing();
  p.c.reporter.abandon();
}

// A label that is set reaches the outermost range only from the outer level of a DECS module. One
// that is not is reported at the first jump to it.
void report_labels(Compilation& c, std::vector<Labdec>& labels) {
  for (; !labels.empty(); labels.pop_back()) {
    const Labdec& label = labels.back();
    const auto jump = c.first_jumps.find(label.label);
    if (label.alias == Labdec::own_label)
      c.reporter.report_at(c.label_settings[label.label], Message::decs_outer_label, label.name);
    else if (jump != c.first_jumps.end())
      c.reporter.report_at(jump->second, Message::label_not_declared, label.name);
    else
      c.reporter.report(Message::label_not_declared, label.name);
  }
}

// Each class of numbers must end below the next.
void check_limits(Compilation& c) {
  if (c.identifiers_exhausted)
    c.reporter.report_at(*c.identifiers_exhausted, Message::too_many_identifiers);
  if (c.routines_exhausted) c.reporter.report_at(*c.routines_exhausted, Message::too_many_routines);
  if (c.library_exhausted)
    c.reporter.report_at(*c.library_exhausted, Message::too_many_library_identifiers);
}

// False if the step was abandoned.
template <class Step>
bool attempt(Parser& p, Step step) {
  try {
    step();
    return true;
  } catch (const Abandoned&) {
    p.reader.line().pass_over(lines_read_after_abandoning);
    return false;
  }
}

}  // namespace

void run_front_end(const FrontEndServices& services) {
  Compilation c(services);
  Parser p(c);
  attempt(p, [&] { parse_module(p); });

  std::vector<Labdec> labels = c.scopes.outermost().labels.oldest_first();
  const auto check_module = [&] {
    report_labels(c, labels);
    p.holes.report_unfilled(c.reporter);
    check_limits(c);
    report_undeclared_identifiers(c);
  };
  // Too many errors abandon only once, so the checks get through at the second attempt.
  if (!attempt(p, check_module)) check_module();
}

}  // namespace vantel::frontend
