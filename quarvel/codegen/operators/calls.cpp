// Calls and jumps. A routine that is called where it is known is called as the C function it is,
// with its environment as a last argument if it has one; any other procedure is a value, which may
// or may not have an environment to pass, and each call tests which. Where the call may run again,
// in a loop, and the value cannot change while its function runs, the function keeps a copy in the
// form whose function always takes an environment (A_CALLABLE), and calls that with no test. A
// held loop that calls such a form is written twice, the first copy for a plain C function (see
// plain_or_not in codegen/clauses/proven_loops.cpp).

#include <span>

#include "quarvel/codegen/operators/evaluation.h"
#include "quarvel/codegen/operators/handlers.h"

namespace vantel::codegen {
namespace {

struct Callee {
  std::string text;
  bool direct;              // The text names a C function.
  std::string environment;  // What a direct call passes last, if anything.
  bool callable = false;    // The text is a procedure value whose function takes nonlocals.
};

// The function through which a callable form reaches a plain C function of the procedure's mode,
// which it is given as its nonlocals. Each mode has one in each module that needs it.
std::string plain_caller(CEmitter& e, Mode procedure) {
  const std::string name = CTypes::typedef_tag(procedure) + "_plain";
  if (!e.plain_callers.insert(procedure.index()).second) return name;
  std::vector<std::string> parameters = e.types.parameter_types(procedure);
  std::vector<std::string> arguments;
  for (std::string& parameter : parameters) {
    arguments.push_back("A_" + std::to_string(arguments.size() + 1));
    parameter += arguments.back();
  }
  const Mode result = e.modes.result_mode(procedure);
  const bool returns = result != void_mode && !e.types.returns_through_pointer(result);
  parameters.emplace_back("void *A_function");
  const std::string call = concat("A_PLAIN_FUNCTION(", e.types.c_plain_type(procedure),
                                  ",A_function)(", join(arguments, ", "), ')');
  e.driver.streams.put_line(prototype_stream, newline, "A_STATIC ",
                            e.types.function_result_type(procedure), ' ', name, '(',
                            join(parameters, ", "), ')');
  e.driver.streams.put_line(prototype_stream, "{ ", returns ? "return " : "", call, "; }");
  return name;
}

// The callable form of the procedure, which the current function keeps where the procedure cannot
// change; empty for any other.
std::string callable_procedure(CEmitter& e, const Value& procedure) {
  const std::string variable = e.settled_procedure(procedure);
  if (variable.empty()) return "";
  const auto [copy, added] = e.levels.callable_copies().try_emplace(variable);
  if (added) {
    copy->second.copy = e.driver.names.next_unique_name();
    copy->second.plain = plain_caller(e, procedure.mode);
    copy->second.form = concat("A_CALLABLE(", variable, ',', copy->second.plain, ')');
    e.levels.block_head(concat(e.types.c_value_type(procedure.mode), ' ', copy->second.copy, " = ",
                               copy->second.form, ';'));
    e.levels.note_local(copy->second.copy);
  }
  return copy->second.copy;
}

// The closure of a routine always has an environment.
Callee callee_of(CEmitter& e, Value& procedure) {
  if (const auto* value = procedure.as<RoutineValue>()) {
    const RoutineInfo& routine = e.symbols.routine(value->declaration_number);
    if (routine.global) return {routine.c_name, true};
    return {routine.fn_name, true, concat('(', e.cfragment(procedure), ").nonlocals")};
  }
  if (const auto* id = procedure.as<IdentifierValue>();
      id && e.symbols.id_info(id->declaration_number).c_function)
    return {e.symbols.declaration_name(id->declaration_number), true};
  ASSERT("OPERATORS: call op: invalid object of call",
         procedure.is_identifier_or_temporary() || procedure.is<Fragment>());
  if (e.levels.repetitions() > 0)
    if (std::string callable = callable_procedure(e, procedure); !callable.empty())
      return {std::move(callable), false, "", true};
  return {e.make_temporary(procedure, "CALL"), false};
}

// The parameters are evaluated from the last to the first, and the C must not undo that, for it
// leaves open the order of a call's arguments. So a parameter with an effect is worked out by a
// statement of its own, as is a value that is read before a later effect could change it. Constants
// and loads that nothing can change stay in the call.
std::string parameter_text(CEmitter& e, const Node& node) {
  std::span<Value> parameters(node.operands.begin(), node.operands.end() - 1);
  // Whether a parameter to the left, evaluated later, may have an effect.
  std::vector<bool> effect_follows(parameters.size());
  for (std::size_t k = 1; k < parameters.size(); ++k)
    effect_follows[k] = effect_follows[k - 1] || may_have_effects(parameters[k - 1]);

  const auto others_are_fixed = [&](std::size_t k) {
    for (std::size_t other = 0; other < parameters.size(); ++other)
      if (other != k && !e.is_fixed(parameters[other])) return false;
    return true;
  };
  for (std::size_t k = parameters.size(); k-- > 0;) {
    Value& parameter = parameters[k];
    evaluate(e, parameter);
    // The text of a fixed value is taken once, below: that of a routine makes a procedure value.
    if (!e.is_fixed(parameter) &&
        (effect_follows[k] || (has_effects(parameter) && !others_are_fixed(k))))
      e.hold(parameter, "parameter");
  }
  std::vector<std::string> texts;
  for (const Value& parameter : parameters) texts.push_back(e.cfragment(parameter));
  return join(texts, ", ");
}

std::string direct_call(const Callee& callee, const std::string& arguments) {
  if (callee.environment.empty()) return concat(callee.text, '(', arguments, ')');
  return concat(callee.text, '(', arguments, arguments.empty() ? "" : ", ", callee.environment,
                ')');
}

std::string indirect_call(const Callee& callee, const std::string& arguments) {
  const std::string& procedure = callee.text;
  const std::string with_nonlocals =
      concat('(', arguments, arguments.empty() ? "(" : ",(", procedure, ").nonlocals)");
  if (callee.callable) return concat("A_CALL_CALLABLE(", procedure, ',', with_nonlocals, ')');
  return concat("A_CALLPROC(", procedure, ",(", arguments, "),", with_nonlocals, ')');
}

Value call_with_result_pointer(CEmitter& e, Mode mode, const Callee& callee,
                               std::string arguments) {
  Temporary result = e.declare_temporary(mode, "avoid structure result");
  arguments += concat(arguments.empty() ? " &" : ", &", result.name);
  if (!callee.direct)
    e.levels.code(indirect_call(callee, arguments) + ';');
  else if (callee.environment.empty())
    e.levels.code(concat(callee.text, "( ", arguments, " );"));
  else
    e.levels.code(direct_call(callee, arguments) + ';');
  return {mode, ValueFlag::primary, std::move(result)};
}

}  // namespace

Value call_op(CEmitter& e, const Node& node) {
  const Callee callee = callee_of(e, node.operands.back());
  std::string arguments = parameter_text(e, node);
  if (e.types.returns_through_pointer(node.mode))
    return call_with_result_pointer(e, node.mode, callee, std::move(arguments));

  Value result =
      fragment(node.mode, ValueFlag::side_effects | ValueFlag::primary,
               callee.direct ? direct_call(callee, arguments) : indirect_call(callee, arguments));
  if (!node.voided && !node.mode.is_ref() && e.modes.is_structured_value(node.mode) &&
      !e.modes.is_any_proc(node.mode))
    e.make_temporary(result, "Function returning struct/union/array");
  return result;
}

Value jump(CEmitter& e, const Node& node) {
  const auto* label = node.operand().as<Label>();
  ASSERT("OPERATORS - gotom: op isnt labno", label != nullptr);
  const std::string target = e.cfragment(node.operand());
  std::string text = e.symbols.label(label->number).level == e.levels.current()
                         ? "goto " + target
                         : call_text("siglongjmp", {target + ".label", "1"});
  if (node.mode == void_mode) return node.expression(std::move(text));

  // What follows a jump is never reached, but must have the right type.
  e.write_statement(text);
  return node.expression(concat("(*(", e.types.c_value_type(node.mode), "*)A68_NIL)"));
}

Value jump_as_procedure(CEmitter& e, const Node& node) {
  e.driver.diagnostics.error_message(Message::goto_in_proc_context);
  return node.expression(concat("/* goto to proc:", e.cfragment(node.operand()), "*/"));
}

}  // namespace vantel::codegen
