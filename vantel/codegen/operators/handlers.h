// The handlers of the tree operators. Each is given a node, writes the statements that its
// operation needs, and returns the value that takes the node's place. Its operands have been
// evaluated, unless a comment here says otherwise.
#pragma once

#include <span>

#include "vantel/codegen/operators/node.h"

namespace vantel::codegen {

// Calls the right one of those below.
VALUE translate_operation(Emitter& e, TreeOp op, const Node& node);

// Whether a formula is a standard operator on values that are neither rows nor structures, which C
// works out itself.
bool is_plain_formula(const Emitter& e, Mode mode, int param, std::span<const VALUE> operands);

// Whether the formula is the standard UPB or LWB, which reads nothing but a descriptor.
bool is_bound(TreeOp tree, int param);

// access.cpp. Subscripts and trims are still to be evaluated.
VALUE select(Emitter& e, const Node& node);
VALUE simple_index(Emitter& e, const Node& node);
VALUE trim_index(Emitter& e, const Node& node);

// generators.cpp. Bounds are still to be evaluated.
VALUE static_generator(Emitter& e, const Node& node);
VALUE statgrab(Emitter& e, const Node& node);
VALUE dynamic_generator(Emitter& e, const Node& node);

// assignment.cpp
VALUE assign_op(Emitter& e, const Node& node);
VALUE copy_to_flex(Emitter& e, const Node& node);

// straights.cpp
VALUE straighten(Emitter& e, const Node& node);
VALUE straight_index(Emitter& e, const Node& node);

// calls.cpp. Parameters are still to be evaluated.
VALUE call_op(Emitter& e, const Node& node);
VALUE jump(Emitter& e, const Node& node);
VALUE jump_as_procedure(Emitter& e, const Node& node);

// coercions.cpp. What is to be voided is still to be evaluated.
VALUE dereference(Emitter& e, const Node& node);
VALUE void_value(Emitter& e, const Node& node);
VALUE int_to_real(Emitter& e, const Node& node);
VALUE real_to_compl(Emitter& e, const Node& node);
VALUE bits_to_row_bool(Emitter& e, const Node& node);
VALUE nil_to_mode(Emitter& e, const Node& node);
VALUE skip_to_mode(Emitter& e, const Node& node);
VALUE vacuum(Emitter& e, const Node& node);

// rowing.cpp
VALUE scalar_to_row(Emitter& e, const Node& node);
VALUE vector_to_row(Emitter& e, const Node& node);
VALUE add_dimension(Emitter& e, const Node& node);
VALUE istruct_to_vector(Emitter& e, const Node& node);
VALUE istruct_to_row(Emitter& e, const Node& node);
VALUE scalar_to_istruct(Emitter& e, const Node& node);

// uniting.cpp
VALUE unite(Emitter& e, const Node& node);
VALUE unite_union(Emitter& e, const Node& node);
VALUE deunite(Emitter& e, const Node& node);

// monadic.cpp and dyadic.cpp
VALUE monadic_dispatch(Emitter& e, const Node& node);
VALUE dyadic_dispatch(Emitter& e, const Node& node);

}  // namespace vantel::codegen
