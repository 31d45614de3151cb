// Test doubles of the naming core's substituent cache and element names,
// with the naming core's interface. They are weak, so the naming core's own
// definitions take their place wherever those are linked.

#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/perceive/bond_walk.h"
#include "iupac/naming_core_seam.h"

namespace ZQIUPAC {

// Names a carbon substituent by its carbon count ("methyl" .. "hexyl"), any
// other first atom "BLAH"; walks neither through parent nor through marked
// atoms. Every name but "propyl" is never enclosed.
__attribute__((weak)) void CacheFunctionalGroup(NamingContext& context, ROVeza::ZQAtomBase* parent,
                                                ROVeza::ZQAtomBase* first, GroupName& out) {
  static const char* const kAlkyls[] = {"methyl", "ethyl", "propyl", "butyl", "pentyl", "hexyl"};
  out = GroupName{};
  out.simpleMultiplier = 1;
  out.parentheses = 1;
  if (first->GetAtomicNumber() != 6) {
    out.name = "BLAH";
    out.key = "*BLAH";
    return;
  }
  std::vector<bool> seen(context.atoms.size(), false);
  seen[parent->GetIdx()] = true;
  std::vector<ROVeza::ZQAtomBase*> stack{first};
  seen[first->GetIdx()] = true;
  unsigned carbons = 0;
  bool other = false;
  while (!stack.empty()) {
    ROVeza::ZQAtomBase* atom = stack.back();
    stack.pop_back();
    if (atom->GetAtomicNumber() == 6)
      ++carbons;
    else
      other = true;
    ROVeza::ZQForEachBondOfAtom(atom, [&](ROVeza::ZQBondBase* bond) {
      ROVeza::ZQAtomBase* nbr =
          bond->GetBeginAtom() == atom ? bond->GetEndAtom() : bond->GetBeginAtom();
      const unsigned idx = nbr->GetIdx();
      if (seen[idx] || context.atoms[idx].mark != 0) return;
      seen[idx] = true;
      stack.push_back(nbr);
    });
  }
  out.name = (!other && carbons <= 6) ? kAlkyls[carbons - 1] : "BLAH";
  out.noEnclosure = out.name == "propyl" ? 0 : 1;
  out.key = "*" + out.name;
}

__attribute__((weak)) std::string ElementName(const ROVeza::ZQAtomBase* atom) {
  switch (atom->GetAtomicNumber()) {
    case 11: return "sodium";
    case 20: return "calcium";
    case 26: return "iron";
    case 29: return "copper";
    case 30: return "zinc";
    default: return "BLAH";
  }
}

}  // namespace ZQIUPAC
