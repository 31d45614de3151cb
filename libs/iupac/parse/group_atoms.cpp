/*
 * Builds a benzene ring in the molecule and hangs it on an atom as a fragment's primed ring,
 * filling only the fragment's empty slots and missing ortho, meta and para codes.
 */
#include "iupac/parse/group_atoms.h"

#include <algorithm>
#include <memory>

#include "chem/model/atom_base.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/parse_fragment.h"

namespace ZQIUPAC {

void AttachPrimedPhenyl(ROVeza::ZQMolBase& mol, ParseFragment& fragment, ROVeza::ZQAtomBase* on) {
  std::unique_ptr<ParseFragment> ring = BuildBenzeneRing(mol, 0);
  for (unsigned k = 0; k < 6; ++k)
    ring->atoms[k]->SetIntType(static_cast<int>(MakeLocant(kLocantKindPlain, k + 1, 0, 1)));
  BondAtoms(mol, on, ring->atoms[0], 1);
  const unsigned kinds[3] = {kLocantKindOrtho, kLocantKindMeta, kLocantKindPara};
  for (unsigned i = 0; i < 3; ++i) {
    const LocantCode code = MakeLocant(kinds[i], 0);
    if (!fragment.HasLocant(code)) fragment.SetLocant(code, ring->atoms[i + 1]);
  }
  fragment.primedAtoms = ring->atoms;
  if (fragment.atoms.size() < 6) {
    fragment.atoms.resize(6, nullptr);
    fragment.atomCount = std::max<std::uint32_t>(fragment.atomCount, 6);
  }
  // Slot 0 is left as it is; slots 1 to 5 take ring atoms 2' to 6' only where they are empty.
  for (unsigned k = 1; k < 6; ++k)
    if (fragment.atoms[k] == nullptr) fragment.atoms[k] = ring->atoms[k];
}

}  // namespace ZQIUPAC
