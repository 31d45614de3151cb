#pragma once
// Value classes of the molecule model (SD tag sets, residue records) are
// stored on and read from a data object by tag number, like the built-in
// value types of generic data. Their specialisations of
// ZQSystem::ZQGenericValueTraits derive from this.

namespace ROVeza {

struct ZQByTagValueTraits {
  static constexpr bool kSetByTag = true;
  static constexpr bool kSetByName = false;
  static constexpr bool kGetByTag = true;
  static constexpr bool kGetByName = false;
  static constexpr bool kAdd = false;
  static constexpr bool kArrayElement = false;
};

}  // namespace ROVeza
