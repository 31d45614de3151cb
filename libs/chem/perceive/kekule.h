#pragma once
// Kekulé bond orders: every bond gets its order from its integer type (the
// readers' bond code), and bonds of type 5 (aromatic) get 1 or 2 so that
// every atom that needs a double bond by its target valence gets exactly one.

#include <cstdint>

namespace ROVeza {

class ZQBondBase;
class ZQMolBase;

// True when the molecule has no aromatic bond or a complete assignment was
// found; false otherwise (the orders written are then the partial
// assignment). A search that exceeds its step budget counts as finding no
// assignment.
bool ZQAssignKekuleBondOrders(ZQMolBase& mol);

// The valence an atom on an aromatic bond is filled to, by element, formal
// charge and current valence; 0 when the element takes no double bond. An
// atom below it needs one double bond among its aromatic bonds.
unsigned ZQKekuleTargetValence(unsigned atomicNumber, int charge, unsigned valence);

// The component search over caller-prepared arrays: the decision list (one
// bond per bond index, null where nothing is decided), atom states (-1/1
// satisfied, 0 needs a double bond, larger values decided), bond states
// (0 undecided, 1 fixed, larger decided) and order bytes. Searches each
// connected set of undecided bonds on its own; true when all succeed.
// Changes only the arrays.
bool ZQKekuleSearchComponents(ZQBondBase* const* decisions, std::int32_t* atomStates,
                              unsigned atomIdxLimit, std::int32_t* bondStates,
                              unsigned bondIdxLimit, unsigned char* orders);

}  // namespace ROVeza
