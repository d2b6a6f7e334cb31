// Named texts that commands read and the user sets. Each has a procedure that hears of every
// setting, so that a switch can act at once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "osif/messages.h"
#include "oslib/line_channel.h"

namespace ostools {

enum class VariableKind { environment, text, on_off };

// The values of a switch, and what a name that no variable has gives.
constexpr std::string_view on_value = "ON";
constexpr std::string_view off_value = "OFF";
constexpr std::string_view unknown_value = "notknown";

struct VariableDefinition;
using OnChange =
    std::function<void(const VariableDefinition&, bool unchanged, const osif::MessageProcedure&)>;

struct VariableDefinition {
  std::string name;
  std::string initial_text;  // The first value, or the environment variable that holds it.
  std::string value;
  VariableKind kind;
  OnChange on_change;
};

void report_variable(const VariableDefinition& variable, bool unchanged,
                     const osif::MessageProcedure& report);
void no_change_action(const VariableDefinition& variable, bool unchanged,
                      const osif::MessageProcedure& report);

class Variables {
 public:
  // Hides an earlier variable of the name. `on_change` is called, but only its errors are heard.
  void define_variable(std::string name, std::string text, VariableKind kind, OnChange on_change);

  std::string get_variable(std::string_view name) const;
  bool variable_undefined(std::string_view name) const;

  // The empty text turns a switch over.
  void set_variable(const std::string& name, std::string_view text,
                    const osif::MessageProcedure& error);

  // The empty name prints them all, the newest first.
  void print_variable(oslib::LineChannel& channel, std::string_view name,
                      const osif::MessageProcedure& error) const;

 private:
  std::vector<VariableDefinition> variables_;  // The newest first.
};

}  // namespace ostools
