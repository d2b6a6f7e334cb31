/*
 * Decides when the heap collects rather than grows, and lets the environment at startup and
 * Agc_param later on tune the numbers behind that decision. The policy number in heap.parameters
 * picks a pair of functions from a table: one is asked whether to collect, the other runs after a
 * collection. Both ways of setting that number pass it through valid_policy, so it stays a valid
 * index.
 */
#include "a68library/heap/policy.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "a68library/Asupport/heap.h"
#include "a68library/heap/state.h"

namespace a68 {
namespace {

constexpr long increment_scale = 256;
constexpr A68_INT refusal = -1;

A68_INT saturate(long n) {
  return n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : static_cast<A68_INT>(n);
}

// `min_next_collect` starts at 0, so until something raises it, only `min_heapsize` holds a
// collection back.
bool threshold_reached() {
  return heap.counters.bytes_grabbed >= heap.parameters.min_heapsize &&
         heap.counters.bytes_allocated >= heap.parameters.min_next_collect;
}

// With a negative increment the growth is a share of what is live. At the default of -256,
// 3,000,000 live bytes put the next threshold at 6,000,000; at -128 it would be 4,500,000.
void raise_threshold() {
  const long live = heap.counters.bytes_allocated;
  const long increment = heap.parameters.min_collect;
  const long growth = increment >= 0 ? increment : -increment * live / increment_scale;
  heap.parameters.min_next_collect = saturate(live + growth);
}

// clang-format off
constexpr Policy Agc_policy[] = {
    {threshold_reached,    raise_threshold},
    {[] { return false; }, [] {}},
    {[] { return true; },  [] {}},
};

constexpr struct {
  const char* keyword;
  A68_INT Parameters::*field;
} keywords[] = {
    {"MAX HEAP SIZE",        &Parameters::max_heapsize},
    {"MIN HEAP SIZE",        &Parameters::min_heapsize},
    {"MIN SEGMENT SIZE",     &Parameters::min_segsize},
    {"HEAP INCREMENT",       &Parameters::min_collect},
    {"POLICY",               &Parameters::policy},
    {"COLLECTION THRESHOLD", &Parameters::min_next_collect},
};
// clang-format on

A68_INT valid_policy(A68_INT number) {
  return number >= 0 && number < std::ssize(Agc_policy) ? number : 0;
}

// The parameter that the command names after the verb, if it has that verb.
A68_INT* parameter_for(const char* verb, const char* command) {
  const size_t length = std::strlen(verb);
  if (std::strncmp(command, verb, length) != 0) return nullptr;
  for (const auto& entry : keywords) {
    // The rest of the command must equal a keyword exactly, so each verb passed in ends with its
    // space.
    if (std::strcmp(command + length, entry.keyword) == 0) return &(heap.parameters.*entry.field);
  }
  return nullptr;
}

A68_INT number_in_environment(const char* name, A68_INT unset) {
  const char* text = std::getenv(name);
  // Text that does not begin with a number reads as 0, not as `unset`.
  return text ? saturate(std::strtol(text, nullptr, 10)) : unset;
}

}  // namespace

const Policy& current_policy() { return Agc_policy[heap.parameters.policy]; }

}  // namespace a68

void Agc_startup(void*) {
  using namespace a68;
  heap.debug_level = number_in_environment("A68_GC_DEBUG", -1);
  heap.parameters.policy = valid_policy(number_in_environment("A68_GC_POLICY", 0));
}

A68_INT Agc_param(const char* command, A68_INT value) {
  using namespace a68;
  if (const A68_INT* parameter = parameter_for("GET ", command)) return *parameter;
  A68_INT* parameter = parameter_for("SET ", command);
  if (!parameter) return refusal;
  *parameter = parameter == &heap.parameters.policy ? valid_policy(value) : value;
  return value;
}
