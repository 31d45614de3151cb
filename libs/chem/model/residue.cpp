#include "chem/model/residue.h"

#include "chem/model/property_tags.h"

namespace ROVeza {

const ZQResidue& ZQResidueOfAtom(const ZQSystem::ZQBase& atom) {
  return *atom.GetData<ZQResidue>(ZQTagResidue);
}

}  // namespace ROVeza
