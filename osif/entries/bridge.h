// Between the values of translated programs and those of C++.
//
// The collector does not see memory from malloc, so nothing here leaves a heap pointer there. And a
// program's procedure may leave by a jump, so it is called only when no C++ object is left to be
// destroyed.
#pragma once

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "osif/messages.h"
#include "osif/osif.h"

namespace osif::bridge {

inline std::span<char> chars_of(A68_VC string) {
  return {reinterpret_cast<char*>(string.data), static_cast<std::size_t>(std::max(string.upb, 0))};
}

inline std::string_view view_of(A68_VC string) {
  return {chars_of(string).data(), chars_of(string).size()};
}

inline std::string string_of(A68_VC string) { return std::string(view_of(string)); }

// Converts each element of a one-dimensional row.
template <typename Row, typename Convert>
auto vector_of(const Row& row, Convert convert) {
  std::vector<decltype(convert(*row.data))> elements;
  for (A68_LINT i = 0; i < A_extent(row.dim[0]); ++i)
    elements.push_back(convert(row.data[i * row.dim[0].stride]));
  return elements;
}

// A copy in the collected heap.
template <typename T>
T* on_heap(const T& value) {
  return new (Agc_1alloc(sizeof(T))) T(value);
}

// A string in the heap, with a NUL behind it.
A68_VC to_a68(std::string_view text);
A_STRINGROW to_a68(const std::vector<std::string>& texts);

// Stores a result whose type has another name in the caller.
template <typename T>
void deliver(const T& value, void* result) {
  std::memcpy(result, &value, sizeof value);
}

// A procedure of the program, as one of the library's. Whoever stores one must also keep the
// procedure value where the collector sees it.
struct Forward {
  void operator()(const MessageRef& message, const MsgParams& params) const;

  A_MSGPROC procedure;
};

// A message in the form that the program's procedures take.
struct Report {
  A_MSGREF message;
  A_STRINGROW params;
  Report* next;
};
Report* make_report(const MessageRef& message, const MsgParams& params);
void pass_on(const Report* reports, A_MSGPROC procedure);

// Runs `operation` with an error procedure that only takes notes, and then passes them to `error`.
template <typename Operation>
auto reporting(A_MSGPROC error, const Operation& operation) {
  Report* first = nullptr;
  Report** last = &first;
  const auto note = [&last](const MessageRef& message, const MsgParams& params) {
    *last = make_report(message, params);
    last = &(*last)->next;
  };
  if constexpr (std::is_void_v<decltype(operation(note))>) {
    operation(note);
    pass_on(first, error);
  } else {
    const auto result = operation(note);
    pass_on(first, error);
    return result;
  }
}

}  // namespace osif::bridge
