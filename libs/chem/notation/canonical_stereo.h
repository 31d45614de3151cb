#pragma once
// Stereo-aware canonical tie-breaking. When the canonical ranks leave stereo
// ambiguous (a stereo centre with two neighbours in one class, a stereo
// double bond with two equal substituents on an end, or two stereo double
// bonds joining the same two classes), splitting symmetric atoms arbitrarily
// would make the written stereo marks depend on the input order. In its
// place the atom sequences that the symmetric choices allow are searched per
// component and the best one under a fixed comparison of classes and stereo
// becomes the final order. The operation itself is
// ZQSmilesWriteContext::BreakStereoTies (canonical_ranking.h).

#include <cstdint>

namespace ROVeza {

// Placements allowed per component for the choice of start atoms and for
// groups of 4 or 5 equivalent neighbours.
inline constexpr std::uint32_t ZQStereoTryLimit = 200000;

}  // namespace ROVeza
