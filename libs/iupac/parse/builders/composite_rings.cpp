/*
 * Builds parents made of two joined pieces: the flavylium ions and the two-benzene assemblies.
 * Each builder keeps ring A as the result and joins ring B to it with BondAtoms, which lowers the
 * hydrogens of both ends. It then moves B's slot array into A's primed slots, and PrimeRing writes
 * the codes 1' to 6' into the atoms themselves.
 */
#include "iupac/parse/builders/composite_rings.h"

#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/ring_system_builders.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;

namespace {

// Mapped to B's slots 1, 2 and 3, which PrimeRing numbers 2', 3' and 4'.
constexpr LocantCode kOrthoPrime = MakeLocant(kLocantKindOrtho, 0, 0, 1);
constexpr LocantCode kMetaPrime = MakeLocant(kLocantKindMeta, 0, 0, 1);
constexpr LocantCode kParaPrime = MakeLocant(kLocantKindPara, 0, 0, 1);
constexpr LocantCode kAlpha = MakeLocant(kLocantKindAlpha, 0);
constexpr LocantCode kBeta = MakeLocant(kLocantKindBeta, 0);
// The key of the parser's attachment policy 8, not a locant of a name.
constexpr LocantCode kAttachmentKey8 = 8;

// Gives the six atoms of a benzene ring the locant codes 1' to 6'.
void PrimeRing(const std::vector<ZQAtomBase*>& ring) {
  // k = 1 gives ring[0] the code 1'; the vector needs at least six entries.
  for (unsigned k = 1; k <= 6; ++k) ring[k - 1]->SetIntType(static_cast<int>(MakeLocant(kLocantKindPlain, k, 0, 1)));
}

// Moves the slot array of `second` into the primed slots of `first` and
// drops `second` with its locant map.
void HandOverAsPrimed(ParseFragment& first, std::unique_ptr<ParseFragment> second) {
  first.primedAtoms = std::move(second->atoms);
  // A moved-from vector is valid but not known to be empty; clearing it leaves second an empty
  // fragment until it is destroyed at the end of this call.
  second->atoms.clear();
  second->atomCount = 0;
}

ZQAtomBase* NewAtomWith(ZQMolBase& mol, unsigned element, LocantCode code) {
  ZQAtomBase* atom = mol.NewAtom(element);
  if (code != 0) atom->SetIntType(static_cast<int>(code));
  return atom;
}

}  // namespace

// The handover must come before PrimeRing, which numbers primedAtoms.
std::unique_ptr<ParseFragment> BuildFlavylium(ZQMolBase& mol, unsigned element) {
  std::unique_ptr<ParseFragment> chromenylium = BuildNaphthalene(mol, 0);
  std::unique_ptr<ParseFragment> phenyl = BuildBenzeneRing(mol, 0);
  ZQAtomBase* x1 = chromenylium->atoms[0];
  x1->SetAtomicNumber(element);
  x1->SetImplicitHCount(0);
  x1->SetFormalCharge(1);
  BondAtoms(mol, chromenylium->atoms[1], phenyl->atoms[0], 1);
  HandOverAsPrimed(*chromenylium, std::move(phenyl));
  PrimeRing(chromenylium->primedAtoms);
  return chromenylium;
}

std::unique_ptr<ParseFragment> BuildBenzeneAssembly(ZQMolBase& mol, TokenCode token) {
  if (token != Tok::BIPHENYL && token != Tok::BENZIDINE && token != Tok::BENZOPHENONE && token != Tok::STILBENE &&
      token != Tok::TOLAN)
    return nullptr;
  std::unique_ptr<ParseFragment> a = BuildBenzeneRing(mol, 0);

  // Ring A only supplies atoms here: its fragment object is released and ring B is returned.
  if (token == Tok::TOLAN) {
    ZQAtomBase* first = mol.NewAtom(6);
    BondAtoms(mol, first, a->atoms[0], 1);
    a.reset();
    std::unique_ptr<ParseFragment> b = BuildBenzeneRing(mol, 0);
    ZQAtomBase* second = mol.NewAtom(6);
    BondAtoms(mol, second, b->atoms[0], 1);
    // NewBond, not BondAtoms, so the hydrogens of the alkyne carbons are not adjusted for the
    // triple bond.
    mol.NewBond(first, second, 3);
    b->SetLocant(kAlpha, second);
    return b;
  }

  std::unique_ptr<ParseFragment> b;
  switch (token) {
    case Tok::BIPHENYL: {
      b = BuildBenzeneRing(mol, 0);
      PrimeRing(b->atoms);
      BondAtoms(mol, a->atoms[0], b->atoms[0], 1);
      break;
    }
    // The hydrogens are set after BondAtoms so the join cannot lower them; the two nitrogens are
    // mapped as N4 and, with the prime flag, N4'.
    case Tok::BENZIDINE: {
      ZQAtomBase* amino = mol.NewAtom(7);
      BondAtoms(mol, amino, a->atoms[3], 1);
      amino->SetImplicitHCount(2);
      a->SetLocant(MakeLocant(kLocantKindN, 4), amino);
      a->nitrogenAtom = amino;
      b = BuildBenzeneRing(mol, 0);
      PrimeRing(b->atoms);
      BondAtoms(mol, a->atoms[0], b->atoms[0], 1);
      ZQAtomBase* amino2 = mol.NewAtom(7);
      BondAtoms(mol, amino2, b->atoms[3], 1);
      amino2->SetImplicitHCount(2);
      a->SetLocant(MakeLocant(kLocantKindN, 4, 0, 1), amino2);
      a->nitrogenAtom2 = amino2;
      break;
    }
    case Tok::BENZOPHENONE: {
      ZQAtomBase* carbonyl = mol.NewAtom(6);
      BondAtoms(mol, carbonyl, a->atoms[0], 1);
      ZQAtomBase* oxygen = mol.NewAtom(8);
      mol.NewBond(oxygen, carbonyl, 2);
      b = BuildBenzeneRing(mol, 0);
      PrimeRing(b->atoms);
      BondAtoms(mol, carbonyl, b->atoms[0], 1);
      break;
    }
    // The hydrogens of alpha and beta are set after their single bonds, and the double bond made
    // through NewBond leaves them at 1.
    default: {  // STILBENE
      b = BuildBenzeneRing(mol, 0);
      PrimeRing(b->atoms);
      ZQAtomBase* alpha = NewAtomWith(mol, 6, kAlpha);
      BondAtoms(mol, alpha, a->atoms[0], 1);
      ZQAtomBase* beta = NewAtomWith(mol, 6, kBeta);
      BondAtoms(mol, beta, b->atoms[0], 1);
      beta->SetImplicitHCount(1);
      alpha->SetImplicitHCount(1);
      mol.NewBond(alpha, beta, 2);
      a->SetLocant(kAlpha, alpha);
      a->SetLocant(kBeta, beta);
      break;
    }
  }
  // Only biphenyl and stilbene get o', m' and p' entries; tolan has already returned.
  if (token != Tok::BENZIDINE && token != Tok::BENZOPHENONE) {
    a->SetLocant(kOrthoPrime, b->atoms[1]);
    a->SetLocant(kMetaPrime, b->atoms[2]);
    a->SetLocant(kParaPrime, b->atoms[3]);
  }
  // Key 8 maps to the same atom as alpha.
  if (token == Tok::STILBENE) a->SetLocant(kAttachmentKey8, a->FindAtom(kAlpha));
  // Done last, since the steps above still read b->atoms.
  HandOverAsPrimed(*a, std::move(b));
  return a;
}

}  // namespace ZQIUPAC
