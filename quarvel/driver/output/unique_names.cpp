/*
 * Draws seven-letter names from a counter that starts at a seed. `set_name_seed` has to run before
 * the first name is drawn: it takes the seed from the seed file, from an earlier C file or from
 * the options, and falls back to seven A's. Drawing then steps the counter past reserved names,
 * and `write_back_seed` stores where it stopped if the seed came from the seed file. The lock on a
 * named seed file is held from the first of these calls to the last.
 */
#include "quarvel/driver/output/unique_names.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "osif/errors.h"
#include "osif/replace.h"
#include "osif/text.h"
#include "quarvel/driver/input/files.h"

namespace vantel {
namespace {

constexpr std::string_view header_start = "/* UNAME:";
constexpr std::string_view header_end = " */";
constexpr std::size_t header_length = header_start.size() + unique_name_length + header_end.size();

}  // namespace

bool is_unique_name(std::string_view text) {
  return text.size() == unique_name_length &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string_view name_seed_origin_text(SeedOrigin origin) {
  switch (origin) {
    case SeedOrigin::c_file: return " (from previously generated C) ";
    case SeedOrigin::seed_file: return " (from seed file) ";
    case SeedOrigin::option: return " ( from -uname option )";
    case SeedOrigin::fallback: return " (other name seeds not available) ";
  }
  fail_assertion("invalid name seed origin");
}

void UniqueNames::set_name_seed() {
  // Translations that share the seed file wait for one another from here until the seed is
  // written back.
  if (options_.seed_origin == SeedOrigin::seed_file && !options_.seed_file.empty())
    seed_lock_ = osif::FileLock(osif::lock_for_file(options_.seed_file));
  const std::optional<std::string> seed = read_seed();
  if (seed && is_unique_name(*seed)) {
    config_.name_seed_origin = options_.seed_origin;
    counter_ = *seed;
  } else {
    if (seed) diagnostics_.warning_message(Message::invalid_seed_character);
    diagnostics_.warning_message(Message::using_default_seed);
    // Also keeps `write_back_seed` from replacing a seed file that gave no usable seed.
    config_.name_seed_origin = SeedOrigin::fallback;
    counter_.assign(unique_name_length, 'A');
  }
  config_.name_seed = counter_;
}

// The counter moves before it is read, so with the seed AAAAAAA the first name is BAAAAAA. The
// value written back is therefore the last one reached here, and the next translation steps past
// it in the same way.
std::string UniqueNames::next_unique_name() {
  do advance();
  while (reserved_.contains(counter_));
  return counter_;
}

std::string UniqueNames::uname_header() const {
  return std::string(header_start).append(config_.name_seed).append(header_end);
}

// The lock moves into a local, so it outlasts the replacement of the file and is given up on every
// return.
bool UniqueNames::write_back_seed() {
  // Given up on the way out, also when the seed file was named but could not be read.
  const osif::FileLock held = std::move(seed_lock_);
  if (config_.name_seed_origin != SeedOrigin::seed_file) return true;
  std::string failure;
  const auto record = [&failure](const osif::MessageRef& message, const osif::MsgParams& params) {
    failure = osif::translate_msg(message, params).text;
  };
  if (osif::replace_file(options_.seed_file, counter_, record, {.durable = true}) == osif::io_done)
    return true;
  diagnostics_.error_message(Message::cannot_write_seed, {failure});
  return false;
}

std::optional<std::string> UniqueNames::read_seed() {
  if (options_.seed_origin == SeedOrigin::seed_file) return read_seed_from_file();
  if (options_.seed_origin == SeedOrigin::c_file) return read_seed_from_c_file();
  return options_.seed_letters;
}

// A seed file that is named but not there is made, with the first seed, when the seed is written
// back: that way the modules that share it still get different names.
std::optional<std::string> UniqueNames::read_seed_from_file() {
  const std::string& name = options_.seed_file;
  if (name.empty()) {
    diagnostics_.warning_message(Message::cannot_read_seed, {"no seed file is named"});
    return std::nullopt;
  }
  const osif::OsFile file = open_input(name);
  if (!file) {
    std::error_code unknown;
    // Only a name that is not there counts as absent. A file that exists but cannot be opened
    // gives no seed, and so leads to the fallback.
    const bool absent =
        std::filesystem::status(name, unknown).type() == std::filesystem::file_type::not_found;
    diagnostics_.warning_message(Message::cannot_read_seed,
                                 {osif::in_quotes(name) + (absent ? ", which is made now" : "")});
    if (absent) return std::string(unique_name_length, 'A');
    return std::nullopt;
  }
  // Only the length is checked here; `set_name_seed` tests the letters.
  const std::optional<std::string> seed = read_text(file, unique_name_length);
  if (seed && seed->size() == unique_name_length) return seed;
  diagnostics_.warning_message(Message::invalid_seed_file);
  return std::nullopt;
}

std::optional<std::string> UniqueNames::read_seed_from_c_file() {
  const osif::OsFile file = open_along_path(options_.c_path, options_.base_name() + ".c");
  const std::optional<std::string> header = file ? read_text(file, header_length) : std::nullopt;
  if (header && header->size() == header_length && header->starts_with(header_start))
    return header->substr(header_start.size(), unique_name_length);
  diagnostics_.warning_message(file ? Message::unrecognised_c_header
                                    : Message::cannot_read_c_file_seed);
  return std::nullopt;
}

// Carries to the right: BAAAAAA becomes CAAAAAA, and ZAAAAAA becomes ABAAAAA. Only ZZZZZZZ carries
// out of every letter, which leaves AAAAAAA and gives the warning.
void UniqueNames::advance() {
  ASSERT("unique name drawn before the seed is set", !counter_.empty());
  for (char& letter : counter_) {
    if (++letter <= 'Z') return;
    letter = 'A';
  }
  diagnostics_.warning_message(Message::unique_name_wraparound);
}

}  // namespace vantel
