// The handlers of the tree operators. Each is given a node, writes the statements that its
// operation needs, and returns the value that takes the node's place. Its operands have been
// evaluated, unless a comment here says otherwise.
#pragma once

#include "quarvel/codegen/operators/node.h"

namespace vantel::codegen {

// Calls the right one of those below.
Value translate_operation(CEmitter& e, TreeOp op, const Node& node);

// access.cpp. Subscripts and trims are still to be evaluated.
Value select(CEmitter& e, const Node& node);
Value simple_index(CEmitter& e, const Node& node);
Value trim_index(CEmitter& e, const Node& node);

// generators.cpp. Bounds are still to be evaluated.
Value static_generator(CEmitter& e, const Node& node);
Value generator_of_value(CEmitter& e, const Node& node);
Value dynamic_generator(CEmitter& e, const Node& node);

// assignment.cpp
Value assign_op(CEmitter& e, const Node& node);
Value copy_to_flex(CEmitter& e, const Node& node);

// straights.cpp
Value straighten(CEmitter& e, const Node& node);
Value straight_index(CEmitter& e, const Node& node);

// calls.cpp. Parameters are still to be evaluated.
Value call_op(CEmitter& e, const Node& node);
Value jump(CEmitter& e, const Node& node);
Value jump_as_procedure(CEmitter& e, const Node& node);

// coercions.cpp. What is to be voided is still to be evaluated.
Value dereference(CEmitter& e, const Node& node);
Value void_value(CEmitter& e, const Node& node);
Value int_to_real(CEmitter& e, const Node& node);
Value real_to_compl(CEmitter& e, const Node& node);
Value bits_to_row_bool(CEmitter& e, const Node& node);
Value nil_to_mode(CEmitter& e, const Node& node);
Value skip_to_mode(CEmitter& e, const Node& node);
Value vacuum(CEmitter& e, const Node& node);

// rowing.cpp
Value scalar_to_row(CEmitter& e, const Node& node);
Value vector_to_row(CEmitter& e, const Node& node);
Value add_dimension(CEmitter& e, const Node& node);
Value istruct_to_vector(CEmitter& e, const Node& node);
Value istruct_to_row(CEmitter& e, const Node& node);
Value scalar_to_istruct(CEmitter& e, const Node& node);

// uniting.cpp
Value unite(CEmitter& e, const Node& node);
Value unite_union(CEmitter& e, const Node& node);
Value deunite(CEmitter& e, const Node& node);

// monadic.cpp and dyadic.cpp
Value monadic_dispatch(CEmitter& e, const Node& node);
Value dyadic_dispatch(CEmitter& e, const Node& node);

}  // namespace vantel::codegen
