// The manager's side of the dialogue: lines on the toolkit's screen channel, and questions.
#pragma once

#include <string>
#include <string_view>

#include "ostools/toolkit.h"

namespace kv {

// What an empty reply means, and what is assumed when nobody can be asked.
enum class Default { yes, no, none };

struct Dialogue {
  oslib::LineChannel& screen() const { return toolkit.console.screen_channel; }

  template <typename... Item>
  void put(const Item&... items) const {
    oslib::put_items(screen(), {items...});
  }

  // The same, and ends the line.
  template <typename... Item>
  void say(const Item&... items) const {
    toolkit.console.say({items...});
  }

  bool fits(std::size_t length) const {
    return static_cast<oslib::Columns>(length) <= room_left(screen());
  }

  bool query_allowed() const { return query_prompting && toolkit.console.is_interactive(); }

  // A question without a default is fatal if it cannot be asked, or the input has ended.
  bool query(const std::string& question, Default default_answer) const;

  // Asks before a command acts on every module, and abandons the command if the answer is no.
  void confirm_go_ahead(const std::string& question) const;

  // Empty at the end of the input.
  std::string read_reply(std::string_view prompt) const;

  ostools::Toolkit& toolkit;
  bool query_prompting = true;
};

// Leaves what stands between double quotes alone.
std::string lower_case(std::string text);

// Whether neither is empty and the shorter begins the longer.
bool prefix_match(std::string_view a, std::string_view b);

}  // namespace kv
