/*
 * Fills names, modes and numbers into the text of a message and hands it to the services with a
 * place. Every form of report goes through report_with_items to report_text, which also adds to a
 * weight of errors. Reading symbols wears that weight down; when errors come too thickly, an
 * exception abandons the work.
 */
#include "quarvel/frontend/reporting/reporter.h"

#include <utility>

#include "osif/text.h"

namespace vantel::frontend {
namespace {

constexpr int weight_of_report = 12;
// With no symbols read in between, 15 reports weigh 180 and pass; the sixteenth makes 192 and is
// one too many.
constexpr int tolerable_weight = 180;

}  // namespace

struct Reporter::Items {
  std::string_view name;
  Mode first;
  Mode second;
  int number;
};

Reporter::Reporter(const FrontEndServices& services, ModeText mode_text)
    : services_(services), mode_text_(std::move(mode_text)), place_([] { return SourcePlace(); }) {}

void Reporter::report(Message message, Mode first, Mode second) {
  report_with_items(message, {{}, first, second, 0});
}

void Reporter::report(Message message, std::string_view name, Mode first, Mode second) {
  report_with_items(message, {name, first, second, 0});
}

void Reporter::report(Message message, std::string_view name, int number) {
  report_with_items(message, {name, no_mode, no_mode, number});
}

void Reporter::report_at(SourcePlace symbol, Message message, std::string_view name) {
  const Placed placed(*this, symbol);
  report_with_items(message, {name, no_mode, no_mode, 0});
}

void Reporter::report_at(SourcePlace symbol, Message message, Mode first, Mode second) {
  const Placed placed(*this, symbol);
  report_with_items(message, {{}, first, second, 0});
}

void Reporter::abandon(Message message) {
  suppress_count_ = 0;
  report(message);
  abandon();
}

void Reporter::abandon() {
  suppress_count_ = 0;
  throw Abandoned{};
}

// A symbol that was put back takes nothing off the weight when it is read again, but it does use
// up suppression.
void Reporter::note_symbol_read(bool was_put_back) {
  if (error_weight_ > 0 && !was_put_back) --error_weight_;
  if (suppress_count_ > 0) --suppress_count_;
}

void Reporter::report_with_items(Message message, const Items& items) {
  if (suppressed()) return;
  const std::string pattern = message_text(message);
  std::string text;
  // A '.' makes the next character a placeholder, so a pattern can hold no plain full stop. With
  // the name "ab", "x .4" becomes "x ab".
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '.') {
      text += pattern[i];
    } else if (const std::optional<std::string> item = item_text(pattern[++i], items)) {
      text += *item;
    } else {
      // Without the name it asks for, the whole message is dropped and adds no weight.
      return;
    }
  }
  report_text(text);
}

std::optional<std::string> Reporter::item_text(char placeholder, const Items& items) const {
  const bool shows_name = placeholder == '3' || placeholder == '4';
  if (shows_name && items.name.empty()) return std::nullopt;
  switch (placeholder) {
    case '1': return mode_text_(items.first);
    case '2': return mode_text_(items.second);
    case '3': return osif::upper_case(items.name);
    case '4': return std::string(items.name);
    default: return std::to_string(items.number);  // Any other digit stands for the number.
  }
}

void Reporter::report_text(std::string_view text) {
  if (symbol_)
    services_.report_error_text(text, symbol_->column, symbol_->line);
  else
    services_.report_error_text(text, place_().column, 0);
  has_errors_ = true;
  error_weight_ += weight_of_report;
  if (weighing_ && error_weight_ > tolerable_weight) {
    // Weighing stops first because abandon makes a report of its own, which comes back here with
    // the weight still too high.
    stop_weighing();
    abandon(Message::too_many_errors);
  }
}

}  // namespace vantel::frontend
