/*
 * Turns one imperative into one line of text for the listing. print_imperative visits the variant
 * with a temporary Lister, whose overload for the imperative's type joins the fields and passes
 * them to headed, which lines up the brackets. Codes and flags are put into words by the mnemonic
 * functions, while the texts of modes and the C names are asked of the generator. Nothing is
 * printed here and no state is kept between calls.
 */
#include "quarvel/driver/tracing/listing.h"

#include "osif/text.h"
#include "quarvel/driver/code_generator_procedures.h"
#include "quarvel/driver/tracing/mnemonics.h"

namespace vantel {
namespace {

using osif::in_quotes;
using std::to_string;

// resize pads a short head to 26 columns, so that the brackets of successive lines stand under one
// another: "oper" gets 22 spaces. A head longer than 26 would be cut off there.
std::string headed(std::string head, const std::string& fields) {
  constexpr std::size_t head_width = 26;
  head.resize(head_width, ' ');
  return head + "(" + fields + ")";
}

// Brings the "=" itself, so callers write just "mode" or "result mode" before it.
std::string mode_prefix(ClauseMode mode) {
  return mode.of_surrounding_clause ? " (of surrounding clause too)=" : "=";
}

// alias plays a part only when the label is being declared, so declaring is tested first, and then
// the two special values of alias before it is taken as a label number.
std::string label_text(const Labdec& label) {
  const std::string number = to_string(label.label);
  if (!label.declaring) return " | actual label setting of labno=" + number;
  if (label.alias == Labdec::own_label) return " | at start serial clause; labno=" + number;
  if (label.alias == Labdec::outer_label)
    return "at start user written routine; GOTO external label | labno=" + number;
  // With alias 7 and label 12 this reads "labno 7 is redefined as 12".
  return " | labno " + to_string(label.alias) + " is redefined as " + number;
}

// std::visit compiles only if each alternative of ReadImperative finds an overload here, so a new
// kind of imperative needs one too. The Lister holds the generator by reference and must not
// outlive it.
class Lister {
 public:
  explicit Lister(const CodeGeneratorProcedures& generator) : generator_(generator) {}

  std::string operator()(const LoadSpecial& load) const {
    return headed("load:nse", mnemonic(load.value));
  }

  std::string operator()(const LoadDeclared& load) const {
    return headed("load:int", declaration_field(load.declaration_number));
  }

  std::string operator()(const LoadBool& load) const {
    return headed("load:bool", load.value ? "TRUE" : "FALSE");
  }

  std::string operator()(const LoadChar& load) const { return headed("load:char", load.c_text); }

  std::string operator()(const LoadLabel& load) const {
    return headed("load:labno", to_string(load.label));
  }

  std::string operator()(const LoadNumber& load) const {
    return headed("load:number", "mode" + mode_field(load.mode) + " | number=" + load.text);
  }

  std::string operator()(const LoadAlien& load) const {
    return headed("load:alienx",
                  "mode" + mode_field(load.mode) + " | string =" + in_quotes(load.text));
  }

  std::string operator()(const LoadString& load) const {
    return headed("load:string denotation",
                  "mode" + mode_field(load.mode) + " | denotation=" + in_quotes(load.text));
  }

  std::string operator()(const LoadCode& load) const {
    return headed("load:code", " mode=" + to_string(load.mode.number()) +
                                   " | parameters=" + to_string(load.parameters) + " )");
  }

  // The mode's text is made here and passed on, because operation_description has no generator to
  // ask.
  std::string operator()(const ApplyOperation& operation) const {
    return headed("oper", "fn=" + operation_description(operation, mode_field(operation.mode)));
  }

  std::string operator()(const Transiddec& declaration) const {
    return headed("transiddec", mnemonic(declaration.type) +
                                    " | name=" + in_quotes(declaration.name) + " | mode" +
                                    mode_field(declaration.mode) +
                                    " | decno=" + to_string(declaration.declaration_number));
  }

  // bits_text and lifetime_text bring their own " | ", and bits_text is empty when no flag is set,
  // so no separator is left dangling.
  std::string operator()(const Routine& routine) const {
    return headed("routine", "name=" + in_quotes(routine.name) + bits_text(routine.flags) +
                                 " | mode" + mode_field(routine.mode) +
                                 lifetime_text(routine.lifetime) +
                                 " | rdenno=" + to_string(routine.declaration_number));
  }

  std::string operator()(const Warn& warn) const { return headed("warn", mnemonic(warn.what)); }

  std::string operator()(const Labdec& label) const {
    return headed("labdec", "name=" + in_quotes(label.name) + label_text(label));
  }

  // The mask lets no flag but `declares` through, so the bits are either "dec" or absent.
  std::string operator()(const Uchoice& choice) const {
    return headed("uchoice", "mode" + mode_field(choice.mode) +
                                 bits_text(choice.flags & ClauseFlag::declares) +
                                 " | param=" + to_string(choice.member));
  }

  std::string operator()(const Starter& starter) const {
    // param holds the number of the result mode together with its mark for the surrounding clause.
    // For a loop the mark is still shown, but "undefined" stands in place of the mode and the
    // generator is not asked for a text.
    const bool is_loop = starter.kind == StarterKind::for_ || starter.kind == StarterKind::forall;
    const ClauseMode result = ClauseMode::from_number(starter.param);
    return headed("starter",
                  mnemonic(starter.kind) + bits_text(starter.flags) + " | mode" +
                      mode_field(starter.mode) + " | result mode" +
                      (is_loop ? mode_prefix(result) + "undefined" : mode_field(result)));
  }

  std::string operator()(const Separator& separator) const {
    // These flags are dropped for separators only; starters and terminators show theirs
    // unfiltered.
    constexpr ClauseFlags hidden =
        ClauseFlag::made_by_translator | ClauseFlag::holds_rows | ClauseFlag::generator_routine;
    // A semi gives its mode and param no meaning, so their values are not printed.
    const std::string operands =
        separator.kind == SeparatorKind::semi
            ? " | mode & param are undefined"
            : " | mode" + mode_field(separator.mode) + " | param=" + to_string(separator.param);
    return headed("separator",
                  mnemonic(separator.kind) + operands + bits_text(separator.flags.without(hidden)));
  }

  std::string operator()(const Terminator& terminator) const {
    return headed("terminator", mnemonic(terminator.kind) + bits_text(terminator.flags));
  }

  std::string operator()(const ExternModule& module) const {
    return headed("composer:extern module",
                  "moduleno=" + to_string(module.number) + " | name=" + in_quotes(module.name) +
                      " | uname=" + in_quotes(module.unique_name) +
                      " | lname=" + in_quotes(module.local_unique_name) +
                      " | gname=" + in_quotes(module.prelude_unique_name));
  }

 private:
  // Mode 5 gives "=5=" followed by the generator's text for it.
  std::string mode_field(ClauseMode mode) const {
    return mode_prefix(mode) + to_string(mode.mode.number()) + "=" +
           generator_.mode_to_text(mode.mode);
  }

  std::string declaration_field(DeclarationNumber declaration_number) const {
    // The generator is asked for a name only from alien_declaration upwards. A lower number is
    // shown with an empty name in quotes.
    const bool is_biop_value = declaration_number < alien_declaration;
    return to_string(declaration_number) + "=" +
           in_quotes(is_biop_value ? "" : generator_.declaration_name(declaration_number));
  }

  // The imperative streams let no lifetime through that is longer than the module's.
  std::string lifetime_text(DeclarationNumber lifetime) const {
    // module_lifetime stands for the module and not for a declaration, so it is caught before
    // declaration_field would look up a name.
    if (lifetime == Routine::module_lifetime)
      return " | only external id is declared in CONTEXT VOID module";
    return " | decno of external id with smallest lifetime=" + declaration_field(lifetime);
  }

  const CodeGeneratorProcedures& generator_;
};

}  // namespace

std::string print_imperative(const ReadImperative& imperative,
                             const CodeGeneratorProcedures& generator) {
  return std::visit(Lister(generator), imperative);
}

}  // namespace vantel
