// The entries of the mode table that the front end builds and hands to the code generator. An entry
// says only how its mode is made of others; what either half works out about it is kept beside it.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "quarvel/driver/records/mode.h"

namespace vantel {

struct StandardMode {
  Mode plain;  // The plain length of its family, or the mode itself.
  bool operator==(const StandardMode&) const = default;
};

struct UnionMode {
  std::vector<Mode> members;
  bool operator==(const UnionMode&) const = default;
};

struct ProcWithParametersMode {
  Mode result;
  std::vector<Mode> parameters;
  bool operator==(const ProcWithParametersMode&) const = default;
};

struct StructField {
  Mode mode;
  std::string name;
  bool operator==(const StructField&) const = default;
};

struct StructMode {
  std::vector<StructField> fields;
  bool operator==(const StructMode&) const = default;
};

// STRUCT n m: a fixed number of elements, held in place.
struct IstructMode {
  Mode element;
  int count;
  bool operator==(const IstructMode&) const = default;
};

// A procedure without parameters.
struct ProcMode {
  Mode result;
  bool operator==(const ProcMode&) const = default;
};

struct VectorMode {
  Mode element;
  bool flex;
  bool operator==(const VectorMode&) const = default;
};

// The element of a row of several dimensions is the fixed row of one dimension fewer.
struct RowMode {
  Mode element;
  int dimensions;
  bool flex;
  bool operator==(const RowMode&) const = default;
};

struct StraightMode {
  Mode base;
  bool operator==(const StraightMode&) const = default;
};

// Stands for a mode indication until its MODE declaration ends; never leaves the front end.
struct PlaceholderMode {
  bool operator==(const PlaceholderMode&) const = default;
};

// Left behind where a mode turned out to be another one.
struct ReplacedMode {
  Mode replacement;
  bool operator==(const ReplacedMode&) const = default;
};

using ModeEntry =
    std::variant<StandardMode, UnionMode, ProcWithParametersMode, StructMode, IstructMode, ProcMode,
                 VectorMode, RowMode, StraightMode, PlaceholderMode, ReplacedMode>;

}  // namespace vantel
