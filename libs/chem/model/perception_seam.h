#pragma once
// What the molecule model shares with structure perception. Perception
// (libs/chem/perceive) sets the bits of the molecule flags word
// (property_tags.h) and stores the marks and codes below through the atom
// and bond setters; the model itself never calls perception. Code that
// needs a derived property tests its flag bit and perceives again when the
// bit is clear.

namespace ROVeza {

// Hybridization codes stored by perception with ZQAtomBase::SetHybridization.
enum ZQHybridization : unsigned {
  ZQHybridizationNone = 0,
  ZQHybridizationSP = 1,
  ZQHybridizationSP2 = 2,
  ZQHybridizationSP3 = 3,
};

}  // namespace ROVeza
