/*
 * Builds benzene rings that carry named groups, from a token and a 1-based ring slot k.
 * BuildSubstitutedBenzene makes one ring with BuildBenzeneRing and lets AddGroup attach the
 * token's group at slot k. BuildRingDerivative builds on that, adding a second group on slot 1 or
 * slot k, or hands off to the cymene, menthane, pyridine and Kekulé benzene builders. Several
 * groups take over a ring slot (the methyl, cumene's alpha carbon, the formyl), so later steps
 * that read atoms[0] or atoms[k-1] reach the group carbon. The order of steps in each case depends
 * on that. Both entry points return null when k is outside 1-6 or the token is not in their list.
 */
#include "iupac/parse/builders/benzene_derivatives.h"

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/builders/ring_system_builders.h"
#include "iupac/parse/builders/substituent_prefixes.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;

namespace {

constexpr LocantCode kAlpha = MakeLocant(kLocantKindAlpha, 0);
constexpr LocantCode kAlphaPrime = MakeLocant(kLocantKindAlpha, 0, 0, 1);
constexpr LocantCode kBeta = MakeLocant(kLocantKindBeta, 0);
constexpr LocantCode kBetaPrime = MakeLocant(kLocantKindBeta, 0, 0, 1);
constexpr LocantCode kSulfur = MakeLocant(kLocantKindS, 0);

// The hydroxy group of phenol, a token without a word of its own through
// which the dispatch and the cresol row build phenol.
constexpr TokenCode kHydroxyBenzene = 1789;

// A new atom with its hydrogen count and, when given, its own locant code.
ZQAtomBase* NewAtom(ZQMolBase& mol, unsigned element, unsigned hydrogens = 0, LocantCode code = 0) {
  ZQAtomBase* atom = mol.NewAtom(element);
  if (code != 0) atom->SetIntType(static_cast<int>(code));
  if (hydrogens != 0) atom->SetImplicitHCount(hydrogens);
  return atom;
}

// Gate for BuildSubstitutedBenzene: each listed token has a case in AddGroup.
bool KnownSubstitutedBenzene(TokenCode token) {
  switch (token) {
    case Tok::ANILINE: case Tok::ANISOLE: case Tok::CRESYL: case Tok::TOLU: case Tok::TOLUENE:
    case Tok::TOLUOL: case Tok::TOLYL: case Tok::CUMENE: case Tok::CUMENYL: case Tok::PHENETOLE:
    case Tok::PHENETYL: case kHydroxyBenzene: case Tok::PROPIOPHENONE: case Tok::STYRENE:
    case Tok::THIOANISOLE: case Tok::THIOPHENOL:
      return true;
    default:
      return false;
  }
}

// Gate for BuildRingDerivative. TOLU appears in both lists and builds differently in each.
bool KnownRingDerivative(TokenCode token) {
  switch (token) {
    case Tok::ANIS: case Tok::ANISIDINE: case Tok::ANISIDINO: case Tok::ANISOYL: case Tok::BENZOQUINONE:
    case Tok::CRESOL: case Tok::CYMENE: case Tok::MENTHANE: case Tok::PHENETIDINE: case Tok::PHENETIDINO:
    case Tok::PHENYLENEDIAMINE: case Tok::PICOLINE: case Tok::TERPHENYL: case Tok::THIOCRESOL: case Tok::TOLU:
    case Tok::TOLUIDINE: case Tok::TOLUIDINO: case Tok::TOLUNITRILE: case Tok::TOLUNITRILIUM: case Tok::TOLUOYL:
    case Tok::TOLUYL: case Tok::XYLENE: case Tok::XYLOL:
      return true;
    default:
      return false;
  }
}

// The sulfur of thiophenol and thioanisole on ring slot k, under S and Sk.
ZQAtomBase* JoinSulfur(ZQMolBase& mol, ParseFragment& ring, unsigned k, unsigned hydrogens) {
  // The sulfur gets its own S code and a hydrogen count before the join: 2 for thiophenol, 0 for
  // thioanisole, whose methyl comes afterwards through NewBond.
  ZQAtomBase* s = NewAtom(mol, 16, hydrogens, kSulfur);
  BondAtoms(mol, s, ring.atoms[k - 1], 1);
  // Example: k = 4 records the sulfur under S4 as well as under plain S.
  ring.SetLocant(kSulfur + (static_cast<LocantCode>(k) << 8), s);
  ring.SetLocant(kSulfur, s);
  return s;
}

// The group of a substituted benzene on the ring atom in slot k; the ring
// (six CH, marked bonds, o, m and p) is built.
void AddGroup(ZQMolBase& mol, ParseFragment& ring, TokenCode token, unsigned k) {
  ZQAtomBase* const ck = ring.atoms[k - 1];
  // Added to a bare kind code, this gives that kind numbered k, in the same way JoinSulfur forms
  // Sk.
  const LocantCode at_k = static_cast<LocantCode>(k) << 8;
  switch (token) {
    case Tok::ANILINE: {
      // Three hydrogens are set before BondAtoms, following the same pattern as the methyl's four.
      // The nitrogen is also recorded as nitrogenAtom.
      ZQAtomBase* n = NewAtom(mol, 7, 3);
      BondAtoms(mol, n, ck, 1);
      ring.SetLocant(MakeLocant(kLocantKindN, 0) + at_k, n);
      ring.nitrogenAtom = n;
      break;
    }
    case Tok::ANISOLE: {
      ZQAtomBase* o = NewAtom(mol, 8);
      BondAtoms(mol, o, ck, 1);
      // The methyl joins the oxygen with NewBond after the ring join, and is the fragment's alpha
      // atom.
      ZQAtomBase* c = NewAtom(mol, 6, 3);
      mol.NewBond(c, o, 1);
      ring.SetLocant(kAlpha, c);
      break;
    }
    case Tok::CRESYL: case Tok::TOLU: case Tok::TOLUENE: case Tok::TOLUOL: case Tok::TOLYL: {
      // Four hydrogens before the join: the methyl ends as CH3.
      ZQAtomBase* c = NewAtom(mol, 6, 4, kAlpha);
      BondAtoms(mol, c, ck, 1);
      ring.SetLocant(kAlpha, c);
      // The methyl carbon replaces ring slot k, so a later lookup of that slot, or a second group
      // on it, lands on the methyl.
      ring.atoms[k - 1] = c;
      break;
    }
    case Tok::CUMENE: case Tok::CUMENYL: {
      ZQAtomBase* alpha = NewAtom(mol, 6, 0, kAlpha);
      BondAtoms(mol, alpha, ck, 1);
      // The hydrogen is set after the join, so alpha ends as CH. The two CH3 branches become beta
      // and beta'.
      alpha->SetImplicitHCount(1);
      ring.SetLocant(kAlpha, alpha);
      ZQAtomBase* beta = NewAtom(mol, 6, 3, kBeta);
      mol.NewBond(alpha, beta, 1);
      ring.SetLocant(kBeta, beta);
      ZQAtomBase* beta2 = NewAtom(mol, 6, 3, kBetaPrime);
      mol.NewBond(alpha, beta2, 1);
      ring.SetLocant(kBetaPrime, beta2);
      ring.atoms[k - 1] = alpha;
      break;
    }
    case Tok::PHENETOLE: case Tok::PHENETYL: {
      ZQAtomBase* o = NewAtom(mol, 8);
      BondAtoms(mol, o, ck, 1);
      // Builds O-CH2-CH3 with alpha and beta on the ethyl; the ring slot is kept.
      ZQAtomBase* alpha = NewAtom(mol, 6, 2);
      mol.NewBond(alpha, o, 1);
      ring.SetLocant(kAlpha, alpha);
      ZQAtomBase* beta = NewAtom(mol, 6, 3);
      mol.NewBond(beta, alpha, 1);
      ring.SetLocant(kBeta, beta);
      break;
    }
    case kHydroxyBenzene: {
      // Two hydrogens are set before the join, as in the aniline and methyl cases.
      ZQAtomBase* o = NewAtom(mol, 8, 2);
      BondAtoms(mol, o, ck, 1);
      break;
    }
    case Tok::PROPIOPHENONE: {
      // Builds C(=O)-CH2-CH3; no locants are recorded.
      ZQAtomBase* carbonyl = NewAtom(mol, 6);
      BondAtoms(mol, carbonyl, ck, 1);
      mol.NewBond(NewAtom(mol, 8), carbonyl, 2);
      ZQAtomBase* ch2 = NewAtom(mol, 6, 2);
      mol.NewBond(ch2, carbonyl, 1);
      mol.NewBond(ch2, NewAtom(mol, 6, 3), 1);
      break;
    }
    case Tok::STYRENE: {
      // Builds a vinyl CH=CH2, with alpha on the ring side and beta the terminal CH2.
      ZQAtomBase* alpha = NewAtom(mol, 6, 0, kAlpha);
      BondAtoms(mol, alpha, ck, 1);
      alpha->SetImplicitHCount(1);
      ring.SetLocant(kAlpha, alpha);
      ZQAtomBase* beta = NewAtom(mol, 6, 2, kBeta);
      mol.NewBond(beta, alpha, 2);
      ring.SetLocant(kBeta, beta);
      break;
    }
    case Tok::THIOANISOLE: {
      ZQAtomBase* s = JoinSulfur(mol, ring, k, 0);
      ZQAtomBase* c = NewAtom(mol, 6, 3);
      mol.NewBond(c, s, 1);
      ring.SetLocant(kAlpha, c);
      break;
    }
    case Tok::THIOPHENOL:
      JoinSulfur(mol, ring, k, 2);
      break;
    default:
      break;
  }
}

// A carbon joined to `to` and then given its hydrogens.
ZQAtomBase* JoinCarbon(ZQMolBase& mol, ZQAtomBase* to, unsigned hydrogens) {
  ZQAtomBase* c = NewAtom(mol, 6);
  BondAtoms(mol, c, to, 1);
  // Setting the count after BondAtoms makes it final, whatever the join did to it.
  c->SetImplicitHCount(hydrogens);
  return c;
}

// An amino nitrogen joined to `to`, NH2 after the join.
ZQAtomBase* JoinAmino(ZQMolBase& mol, ZQAtomBase* to) {
  ZQAtomBase* n = NewAtom(mol, 7);
  BondAtoms(mol, n, to, 1);
  n->SetImplicitHCount(2);
  return n;
}

// The acyl carbon C(=O)H on slot 1, which then takes slot 1.
void AddFormylOnFirst(ZQMolBase& mol, ParseFragment& fragment) {
  ZQAtomBase* c = NewAtom(mol, 6);
  BondAtoms(mol, c, fragment.atoms[0], 1);
  ZQAtomBase* o = NewAtom(mol, 8);
  c->SetImplicitHCount(1);
  mol.NewBond(c, o, 2);
  // Slot 1 now names the acyl carbon, so an attachment by slot 1 bonds there.
  fragment.atoms[0] = c;
}

}  // namespace

std::unique_ptr<ParseFragment> BuildSubstitutedBenzene(ZQMolBase& mol, TokenCode token, unsigned k) {
  // k is a slot index: a position off the ring builds nothing.
  if (k < 1 || k > 6 || !KnownSubstitutedBenzene(token)) return nullptr;
  std::unique_ptr<ParseFragment> ring = BuildBenzeneRing(mol, 0);
  AddGroup(mol, *ring, token, k);
  return ring;
}

std::unique_ptr<ParseFragment> BuildRingDerivative(ZQMolBase& mol, TokenCode token, unsigned k) {
  if (k < 1 || k > 6 || !KnownRingDerivative(token)) return nullptr;
  std::unique_ptr<ParseFragment> f;
  switch (token) {
    case Tok::ANIS:
      f = BuildSubstitutedBenzene(mol, Tok::ANISOLE, k);
      // Methoxy goes at k, then a CH3 on slot 1, and that CH3 takes over slot 1.
      f->atoms[0] = JoinCarbon(mol, f->atoms[0], 3);
      break;
    case Tok::ANISIDINE: case Tok::ANISIDINO:
      f = BuildSubstitutedBenzene(mol, Tok::ANISOLE, k);
      // Methoxy goes at k, then NH2 on slot 1 as nitrogenAtom.
      f->nitrogenAtom = JoinAmino(mol, f->atoms[0]);
      break;
    case Tok::ANISOYL:
      f = BuildSubstitutedBenzene(mol, Tok::ANISOLE, k);
      AddFormylOnFirst(mol, *f);
      break;
    case Tok::BENZOQUINONE:
      f = BuildBenzeneRing(mol, 0);
      // Two double-bonded oxygens, one on slot 1 and one on slot k.
      BondAtoms(mol, NewAtom(mol, 8), f->atoms[0], 2);
      BondAtoms(mol, NewAtom(mol, 8), f->atoms[k - 1], 2);
      break;
    case Tok::CRESOL:
      // Hydroxy goes on slot 1 first, then a methyl at slot k recorded under alpha; slot k stays
      // the ring carbon.
      f = BuildSubstitutedBenzene(mol, kHydroxyBenzene, 1);
      f->SetLocant(kAlpha, JoinCarbon(mol, f->atoms[k - 1], 3));
      break;
    case Tok::CYMENE:
      // The cymene and menthane builders take a 0-based index, hence k - 1.
      return BuildCymene(mol, k - 1);
    case Tok::MENTHANE:
      return BuildMenthane(mol, k - 1);
    case Tok::PHENETIDINE: case Tok::PHENETIDINO:
      f = BuildSubstitutedBenzene(mol, Tok::PHENETOLE, k);
      f->nitrogenAtom = JoinAmino(mol, f->atoms[0]);
      break;
    case Tok::PHENYLENEDIAMINE:
      f = BuildBenzeneRing(mol, 0);
      f->nitrogenAtom = JoinAmino(mol, f->atoms[0]);
      f->nitrogenAtom2 = JoinAmino(mol, f->atoms[k - 1]);
      break;
    case Tok::PICOLINE:
      // Pyridine comes from the ring-system dispatch; without it, nothing.
      f = BuildNamedRingSystem(mol, Tok::PYRIDIN, 0);
      if (f == nullptr) return nullptr;
      // The pyridine fragment's own slot count bounds k here. A null slot is skipped, leaving the
      // pyridine without its methyl.
      if (k <= f->atoms.size() && f->atoms[k - 1] != nullptr) JoinCarbon(mol, f->atoms[k - 1], 3);
      break;
    case Tok::TERPHENYL:
      f = BuildBenzeneRing(mol, 0);
      // Two further benzenes from BuildKekuleBenzene, one joined to slot 1 and one to slot k.
      BondAtoms(mol, BuildKekuleBenzene(mol), f->atoms[0], 1);
      BondAtoms(mol, BuildKekuleBenzene(mol), f->atoms[k - 1], 1);
      break;
    case Tok::THIOCRESOL:
      f = BuildSubstitutedBenzene(mol, Tok::THIOPHENOL, 1);
      // SH goes on slot 1, then a methyl at slot k recorded under alpha.
      f->SetLocant(kAlpha, JoinCarbon(mol, f->atoms[k - 1], 3));
      break;
    case Tok::TOLU:
      f = BuildSubstitutedBenzene(mol, Tok::TOLUENE, k);
      // The methyl at k takes slot k; the second carbon then joins slot 1 and takes slot 1.
      f->atoms[0] = JoinCarbon(mol, f->atoms[0], 3);
      break;
    case Tok::TOLUIDINE: case Tok::TOLUIDINO:
      f = BuildSubstitutedBenzene(mol, Tok::ANILINE, 1);
      // Aniline's NH2 goes on slot 1, and a methyl at slot k leaves the slot unchanged.
      JoinCarbon(mol, f->atoms[k - 1], 3);
      break;
    case Tok::TOLUNITRILE:
      f = BuildSubstitutedBenzene(mol, Tok::TOLUENE, k);
      // A cyano group from the prefix builder joins slot 1 after the methyl at k has taken slot k.
      BondAtoms(mol, BuildSubstituentPrefix(mol, Tok::CYANO), f->atoms[0], 1);
      break;
    case Tok::TOLUNITRILIUM: {
      f = BuildSubstitutedBenzene(mol, Tok::TOLUENE, k);
      ZQAtomBase* c = NewAtom(mol, 6);
      BondAtoms(mol, c, f->atoms[0], 1);
      // Builds C≡N+H on slot 1: the nitrogen has one hydrogen and charge +1, and is recorded as
      // nitrogenAtom.
      ZQAtomBase* n = NewAtom(mol, 7, 1);
      n->SetFormalCharge(1);
      mol.NewBond(c, n, 3);
      f->nitrogenAtom = n;
      break;
    }
    case Tok::TOLUOYL: case Tok::TOLUYL:
      f = BuildSubstitutedBenzene(mol, Tok::TOLUENE, k);
      AddFormylOnFirst(mol, *f);
      break;
    case Tok::XYLENE: case Tok::XYLOL: {
      // The first methyl goes on slot 1 under alpha and takes slot 1. The second, at k, is alpha';
      // it gets CH3 after the join and takes slot k.
      f = BuildSubstitutedBenzene(mol, Tok::TOLUENE, 1);
      ZQAtomBase* c = NewAtom(mol, 6);
      BondAtoms(mol, c, f->atoms[k - 1], 1);
      f->SetLocant(kAlphaPrime, c);
      c->SetImplicitHCount(3);
      f->atoms[k - 1] = c;
      break;
    }
    default:
      break;
  }
  return f;
}

}  // namespace ZQIUPAC
