// The value tracer: shows each tree of values before and after the code generator evaluates it, in
// as much detail as the trace level asks for.
#pragma once

#include <string>
#include <vector>

#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/records/imperative.h"
#include "quarvel/driver/records/options.h"

namespace vantel {

struct CodeGeneratorProcedures;

enum class TraceItem {
  nested_evaluations = 1 << 0,
  declarations = 1 << 1,
  extended_declarations = 1 << 2,
  trees = 1 << 3,
  results = 1 << 4,
};
template <>
inline constexpr bool is_flag<TraceItem> = true;

FlagSet<TraceItem> trace_mask(int trace_level);

// A value as the code generator describes it.
struct TracedValue {
  std::string text;
  std::vector<TracedValue> operands;
};

enum class TracePhase { before_evaluation, after_evaluation };

class Tracer {
 public:
  Tracer(const Options& options, const RunStreams& console, const SourcePosition& position,
         const CodeGeneratorProcedures& generator)
      : options_(options), console_(console), position_(position), generator_(generator) {}

  bool is_on() const { return options_.trace > 0; }
  bool traces(TraceItem item) const { return trace_mask(options_.trace).has(item); }

  // `imperative` is the one being translated.
  void trace_value_tree(const ReadImperative& imperative, const TracedValue& value,
                        TracePhase phase) const;

 private:
  bool trace_declaration(const ReadImperative& imperative) const;
  void print_value_tree(const std::string& heading, const TracedValue& value) const;
  void print_node(std::size_t indent, int number, const TracedValue& value) const;

  const Options& options_;
  const RunStreams& console_;
  const SourcePosition& position_;
  const CodeGeneratorProcedures& generator_;
};

}  // namespace vantel
