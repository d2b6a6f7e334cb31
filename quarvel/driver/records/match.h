// Case analysis of a variant: match(value, [](const A&) {...}, [](const B&) {...}).
#pragma once

#include <utility>
#include <variant>

namespace vantel {

template <class... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};

template <class Variant, class... Cases>
decltype(auto) match(Variant&& value, Cases... cases) {
  return std::visit(Overloaded<Cases...>{std::move(cases)...}, std::forward<Variant>(value));
}

}  // namespace vantel
