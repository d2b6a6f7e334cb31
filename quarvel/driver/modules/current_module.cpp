/*
 * Compares the module being translated with its previous version and decides which unique names it
 * may keep. The heading and the spec are entered first; then compare_with_previous_version takes
 * names over or makes new ones. write_modinfo checks the finished keep list, which can still undo
 * that, and formats the result. details_ gathers what is written, while the previous_ members
 * remember the old names and entries to compare with.
 */
#include "quarvel/driver/modules/current_module.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "quarvel/driver/modules/module_finder.h"
#include "quarvel/driver/modules/spec_outline.h"

namespace vantel {
namespace {

template <class List>
bool begins_with(const List& list, const List& start) {
  // The size is compared first, since std::equal reads as many elements of `list` as `start` has.
  return list.size() >= start.size() && std::equal(start.begin(), start.end(), list.begin());
}

}  // namespace

void CurrentModule::check_module_context(const ModuleHeading& heading) {
  if (heading.name.substr(0, options_.file_name_length) != options_.base_name())
    diagnostics_.warning_message(Message::module_name_mismatch);
  ASSERT("maxlevel > 0 (not context void)", heading.local.level == 0 && heading.prelude.level == 0);
  ASSERT("holes not allowed", std::abs(heading.type) <= 1);
  details_.heading = heading;
  details_.specs.resize(std::abs(heading.type));
}

// With no more than one spec, both the numbers 0 and 1 mean the first.
void CurrentModule::enter_spec(const ModuleSpec& spec) {
  // With no specs even the number 0 fails, as it counts as 1, so front() has an element.
  ASSERT("no <= UPB specs", std::max(spec.number, 1) <= std::ssize(details_.specs));
  details_.specs.front() = spec;
}

void CurrentModule::compare_with_previous_version(const InterfaceOptions& interface) {
  details_.interface = interface;
  finder_.trace()(trace_of::steps, "Previous version:");
  const ModuleDetails previous = finder_.give_module_details(name(), SoughtName::module);
  previous_version_found_ = previous.heading.type != ModuleHeading::missing;
  if (!previous_version_found_) {
    finder_.trace()(trace_of::steps, "no previous version found");
    details_.unique_name = names_.next_unique_name();
    for (ModuleSpec& spec : details_.specs) renew(spec);
    return;
  }

  // Both results are stored before the && so that a difference in one does not skip the other,
  // with its warnings and the taking over of the spec. compare_options stands first there and so
  // runs too.
  const bool same_keeplists = compare_keep_lists(previous);
  const bool same_contexts = compare_contexts(previous);
  previous_version_compatible_ = compare_options(previous) && same_contexts && same_keeplists;
  previous_uname_ = previous.unique_name;
  details_.unique_name =
      previous_version_compatible_ ? previous.unique_name : names_.next_unique_name();
  names_.reserve(details_.unique_name);
}

void CurrentModule::put_uname(int stream) {
  // The place is kept so that renew_names_taken_over can change the name there later.
  uname_in_c_ = streams_.put_revisable(stream, unique_name());
}

std::optional<std::int64_t> CurrentModule::spec_change_time() const {
  if (details_.specs.empty()) return std::nullopt;
  return details_.specs.front().change_time;
}

// The list is filled only by take_over, so it stays empty, and the answer null, when the spec was
// renewed instead.
const KeptCForm* CurrentModule::previous_kept_entry(std::size_t index) const {
  return index < previous_keep_list_.size() ? &previous_keep_list_[index] : nullptr;
}

void CurrentModule::write_modinfo(std::vector<KeptCForm> keep_list) {
  ASSERT("MODULES: only one spec allowed", details_.specs.size() == 1);
  ModuleSpec& spec = details_.specs.front();
  spec.kept = std::move(keep_list);

  // Entries may be added at the end, but those of the previous version must stand unchanged at the
  // start. If no entries were taken over, any list passes.
  if (!begins_with(spec.kept, previous_keep_list_)) {
    previous_version_compatible_ = false;
    spec.change_time = config_.translation_time;
  }
  if (previous_version_compatible_) {
    diagnostics_.comment_message(Message::compatible_with_previous);
  } else if (previous_version_found_) {
    diagnostics_.warning_message(Message::incompatible_with_previous);
    // Must come before format_modinfo, which writes the names as they then stand in details_.
    renew_names_taken_over(spec);
  }

  finder_.trace()(trace_of::steps, "Writing spec...");
  print_decoded_spec(spec.encoded, finder_.trace());
  modinfo_ = format_modinfo(details_);
}

bool CurrentModule::compare_keep_lists(const ModuleDetails& previous) {
  return details_.specs.empty() ||
         compare_spec(details_.specs.front(), find_spec(previous, details_.specs.front().name));
}

// With the keep_list option the old bytes need only begin the new ones: 1 2 3 is matched by 1 2 3
// 4. Otherwise both must be equal. A spec that matches but has another number is taken over, yet
// counts as a difference.
bool CurrentModule::compare_spec(ModuleSpec& spec, const ModuleSpec* previous) {
  if (!previous) {
    diagnostics_.error_message(Message::not_in_previous, {padded_name(spec.name)});
  } else if (options_.keep_list ? begins_with(spec.encoded, previous->encoded)
                                : spec.encoded == previous->encoded) {
    take_over(spec, *previous);
    if (spec.number != previous->number)
      diagnostics_.warning_message(Message::keep_list_order_changed);
    return spec.number == previous->number;
  } else {
    diagnostics_.warning_message(Message::differs_from_previous, {spec.name, "keeplist"});
  }
  renew(spec);
  return false;
}

// Goes on after a difference instead of stopping at the first, so that a module with several gets
// a warning for each.
bool CurrentModule::compare_contexts(const ModuleDetails& previous) {
  bool same = true;
  const auto differs = [&](Message message) {
    diagnostics_.warning_message(message);
    same = false;
  };

  if (previous.local_unique_name != details_.local_unique_name)
    differs(Message::previous_local_context_differs);
  if (previous.prelude_unique_name != details_.prelude_unique_name)
    differs(Message::previous_prelude_context_differs);
  if (previous.heading.type == details_.heading.type) return same;

  // The types differ here, so if this is a DECS module the previous one was not.
  if (is_decs())
    differs(Message::previous_not_decs);
  else if (previous.heading.type == ModuleHeading::decs)
    differs(Message::previous_is_decs);
  else
    differs(Message::previous_holes_differ);
  return false;
}

// The users of the previous version were made to reach its C as its options said, and those of an
// older one as their own options said, which nobody knows. Where the spec has nothing whose C they
// change, they do not matter.
bool CurrentModule::compare_options(const ModuleDetails& previous) {
  const SpecDependence dependence =
      details_.specs.empty() ? SpecDependence() : dependence_of(details_.specs.front().encoded);
  if (dependence.holds_for(previous.interface, details_.interface)) return true;
  diagnostics_.warning_message(Message::previous_options_differ);
  return false;
}

void CurrentModule::take_over(ModuleSpec& spec, const ModuleSpec& previous) {
  spec.unique_name = previous_spec_uname_ = previous.unique_name;
  spec.change_time = previous.change_time;
  previous_keep_list_ = previous.kept;

  names_.reserve(spec.unique_name);
  for (const KeptCForm& entry : previous_keep_list_) names_.reserve(entry.unique_name);
}

// The names of the kept entries stay, for the C has used them: it is the initialiser's name that
// every user calls.
void CurrentModule::renew_names_taken_over(ModuleSpec& spec) {
  // Equal names mean that the spec's name was taken over; one that renew made is new already and
  // stays.
  if (spec.unique_name == previous_spec_uname_) spec.unique_name = names_.next_unique_name();
  if (details_.unique_name != previous_uname_) return;
  details_.unique_name = names_.next_unique_name();
  // Set only if put_uname has already put the old name into C.
  if (uname_in_c_) streams_.revise(*uname_in_c_, details_.unique_name);
}

void CurrentModule::renew(ModuleSpec& spec) {
  spec.unique_name = names_.next_unique_name();
  spec.change_time = config_.translation_time;
}

}  // namespace vantel
