// The front end's diagnostics. Two things keep one mistake from becoming a flood: after some errors
// nothing is reported for a few symbols, and every report adds to a weight that falls again as
// symbols are read, so that only errors which come thick end the compilation.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "quarvel/driver/front_end_services.h"

namespace vantel::frontend {

// Where a symbol ends in the source: the number of its line, and its last character there.
struct SourcePlace {
  int line = 0;
  int column = 0;
};

// Thrown to end the parse. Whoever catches it still makes the checks that need the whole module.
struct Abandoned {};

class Reporter {
 public:
  // Gives nothing for a mode that has the fault mode in its text.
  using ModeText = std::function<std::optional<std::string>(Mode)>;

  Reporter(const FrontEndServices& services, ModeText mode_text);

  void set_place_source(std::function<SourcePlace()> place) { place_ = std::move(place); }
  // Where reading has got to, and where a report made now would be placed.
  SourcePlace here() const { return place_(); }
  SourcePlace report_place() const { return symbol_ ? *symbol_ : here(); }

  // The items fill the message's placeholders. A message that would show an empty name or the
  // fault mode follows from an earlier error, and is dropped. A report is placed where reading
  // has got to, which is often the symbol after the mistake, unless it names a symbol's place.
  void report(Message message, Mode first = no_mode, Mode second = no_mode);
  void report(Message message, std::string_view name, Mode first = no_mode, Mode second = no_mode);
  void report(Message message, std::string_view name, int number);
  void report_at(SourcePlace symbol, Message message, std::string_view name = {});
  void report_at(SourcePlace symbol, Message message, Mode first, Mode second = no_mode);
  void report_text(std::string_view text);

  // While it lives, reports that name no place of their own name this one. An unknown place, of
  // line 0, leaves them where they were.
  class Placed {
   public:
    Placed(Reporter& reporter, SourcePlace place)
        : reporter_(reporter),
          outer_(place.line != 0 ? std::exchange(reporter.symbol_, place) : reporter.symbol_) {}
    Placed(const Placed&) = delete;
    ~Placed() { reporter_.symbol_ = outer_; }

   private:
    Reporter& reporter_;
    std::optional<SourcePlace> outer_;
  };

  [[noreturn]] void abandon(Message message);
  [[noreturn]] void abandon();

  void suppress(int symbols = 2) { suppress_count_ = symbols; }
  void suppress_longer() { ++suppress_count_; }
  bool suppressed() const { return suppress_count_ > 0; }

  // A symbol that had been put back does not lower the weight a second time.
  void note_symbol_read(bool was_put_back);

  bool has_errors() const { return has_errors_; }
  // From here on no number of reports abandons the compilation.
  void stop_weighing() { weighing_ = false; }

 private:
  struct Items;

  void report_with_items(Message message, const Items& items);
  std::optional<std::string> item_text(char placeholder, const Items& items) const;

  const FrontEndServices& services_;
  ModeText mode_text_;
  std::function<SourcePlace()> place_;
  std::optional<SourcePlace> symbol_;  // Of the report being made, if it has one that is known.
  int error_weight_ = -1;
  int suppress_count_ = 0;
  bool has_errors_ = false;
  bool weighing_ = true;
};

}  // namespace vantel::frontend
