#include "iupac/parse/builders/ring_dispatch.h"

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/benzene_derivatives.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/composite_rings.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/ring_system_builders.h"

namespace ZQIUPAC {

namespace {

// The atom numbered k (slot k - 1); the rows name only numbers their
// builder has.
ROVeza::ZQAtomBase* Numbered(ParseFragment& fragment, unsigned k) { return fragment.atoms[k - 1]; }

// The element of an edited atom, changed only where the builder made
// another one; locant code, hydrogens, charge and bonds stay.
void SetElement(ROVeza::ZQAtomBase& atom, unsigned element) {
  if (atom.GetAtomicNumber() != element) atom.SetAtomicNumber(element);
}

// An atom a composite row adds: no hydrogens, and the locant code when one
// is given.
ROVeza::ZQAtomBase* NewRowAtom(ROVeza::ZQMolBase& mol, unsigned element, LocantCode code) {
  ROVeza::ZQAtomBase* atom = mol.NewAtom(element);
  if (code != 0) atom->SetIntType(static_cast<int>(code));
  return atom;
}

#include "iupac/parse/ring_dispatch_rows.inc"

}  // namespace

std::uint32_t NormaliseRingPosition(std::uint32_t position) {
  if ((position & 0xFF0000FFu) == kLocantUnspecified) return (position >> 8) & 0xFFFFu;
  return position;
}

std::unique_ptr<ParseFragment> BuildNamedRingSystem(ROVeza::ZQMolBase& mol, TokenCode token, std::uint32_t position) {
  return DispatchRow(mol, token, NormaliseRingPosition(position));
}

}  // namespace ZQIUPAC
