// The fourth parent builder: the retained organic parents whose words run
// from S to Z ("SAFROLE" to "WEINREB AMIDE") and the amino acids with their
// acyl groups, the chalcogen parents and the element parents.
//
// A case either builds its fragment from scratch (atoms with their final
// hydrogens and charges, bonds made directly) or starts from another
// builder's fragment: it changes base atoms in place, joins its own atoms
// with BondAtoms (which takes the hydrogens the bond needs from both ends)
// and only then gives each added atom its final hydrogen count and charge,
// so that a charged oxygen is not neutralised by its own join. A token
// without a case builds nothing.

#include <cstdint>
#include <memory>
#include <utility>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/amino_acids.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/chalcogen_parents.h"
#include "iupac/parse/builders/element_parents.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/builders/ring_system_builders.h"
#include "iupac/parse/builders/substituent_prefixes.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using Fragment = std::unique_ptr<ParseFragment>;

constexpr unsigned kC = 6, kN = 7, kO = 8, kF = 9, kS = 16;

constexpr LocantCode kAlpha = MakeLocant(kLocantKindAlpha, 0);
constexpr LocantCode kBeta = MakeLocant(kLocantKindBeta, 0);
constexpr LocantCode kLocantO = MakeLocant(kLocantKindO, 0);
constexpr LocantCode kLocantN = MakeLocant(kLocantKindN, 0);
// The map key under which the attachment policy 8 finds its atom.
constexpr LocantCode kAttachKey8 = 8;

LocantCode Primed(LocantCode code, unsigned primes) { return code + primes; }
LocantCode NLocant(unsigned n) { return MakeLocant(kLocantKindN, n); }

// A new atom with its final hydrogens and charge (for cases built from
// scratch, whose bonds change no count).
ZQAtomBase* Make(ZQMolBase& mol, unsigned element, unsigned hydrogens = 0, int charge = 0,
                 LocantCode code = 0) {
  ZQAtomBase* atom = mol.NewAtom(element);
  if (code != 0) atom->SetIntType(static_cast<int>(code));
  atom->SetImplicitHCount(hydrogens);
  if (charge != 0) atom->SetFormalCharge(charge);
  return atom;
}

// A new atom joined to `to` through BondAtoms (the new atom as begin atom);
// its final count is set by Finish once all its bonds are made.
ZQAtomBase* Join(ZQMolBase& mol, ZQAtomBase* to, unsigned element, unsigned order = 1,
                 LocantCode code = 0) {
  ZQAtomBase* atom = mol.NewAtom(element);
  if (code != 0) atom->SetIntType(static_cast<int>(code));
  atom->SetImplicitHCount(4);
  BondAtoms(mol, atom, to, order);
  return atom;
}

void Finish(ZQAtomBase* atom, unsigned hydrogens, int charge = 0) {
  atom->SetImplicitHCount(hydrogens);
  atom->SetFormalCharge(charge);
}

// Sets a base atom's element, hydrogens (and charge) in place.
void Change(ZQAtomBase* atom, unsigned element, unsigned hydrogens, int charge = 0) {
  atom->SetAtomicNumber(element);
  atom->SetImplicitHCount(hydrogens);
  atom->SetFormalCharge(charge);
}

// O-CH3 on the ring atom; returns the methyl carbon.
ZQAtomBase* Methoxy(ZQMolBase& mol, ZQAtomBase* at) {
  ZQAtomBase* o = Join(mol, at, kO);
  ZQAtomBase* c = Join(mol, o, kC);
  Finish(o, 0);
  Finish(c, 3);
  return c;
}

ZQAtomBase* Hydroxy(ZQMolBase& mol, ZQAtomBase* at) {
  ZQAtomBase* o = Join(mol, at, kO);
  Finish(o, 1);
  return o;
}

ZQAtomBase* Oxo(ZQMolBase& mol, ZQAtomBase* at) {
  ZQAtomBase* o = Join(mol, at, kO, 2);
  Finish(o, 0);
  return o;
}

ZQAtomBase* Methyl(ZQMolBase& mol, ZQAtomBase* at, LocantCode code = 0) {
  ZQAtomBase* c = Join(mol, at, kC, 1, code);
  Finish(c, 3);
  return c;
}

// The prefix of the token bonded from its attachment atom to `at`.
void Prefix(ZQMolBase& mol, ZQAtomBase* at, TokenCode token) {
  BondAtoms(mol, BuildSubstituentPrefix(mol, token), at, 1);
}

// Gives a benzene ring's atoms the locants 1 to 6 with `primes` primes.
void PrimeRing(ParseFragment& ring, unsigned primes) {
  for (unsigned i = 0; i < 6; ++i) ring.atoms[i]->SetIntType(static_cast<int>(Primed(PlainLocant(i + 1), primes)));
}

// Enters a ring's o, m and p atoms with `primes` primes in the fragment.
void EnterOmp(ParseFragment& into, const ParseFragment& ring, unsigned primes) {
  for (unsigned kind : {kLocantKindOrtho, kLocantKindMeta, kLocantKindPara}) {
    into.SetLocant(Primed(MakeLocant(kind, 0), primes), ring.FindAtom(MakeLocant(kind, 0)));
  }
}

// 1,3-benzodioxole on the indane numbering.
Fragment Benzodioxole(ZQMolBase& mol) {
  Fragment f = BuildNamedRingSystem(mol, Tok::INDAN, 0);
  Change(f->atoms[0], kO, 0);
  Change(f->atoms[2], kO, 0);
  return f;
}

// S(=O)2 joined to `at`; returns the sulfur, its hydrogens still to set.
ZQAtomBase* SulfonylOn(ZQMolBase& mol, ZQAtomBase* at) {
  ZQAtomBase* s = Join(mol, at, kS);
  Oxo(mol, s);
  Oxo(mol, s);
  return s;
}

Fragment Tosyl(ZQMolBase& mol) {
  Fragment f = BuildBenzeneRing(mol, 0);
  ZQAtomBase* s = SulfonylOn(mol, f->atoms[0]);
  Finish(s, 1);
  f->atoms[0] = s;
  ZQAtomBase* c = Methyl(mol, f->atoms[3], kAlpha);
  f->SetLocant(kAlpha, c);
  return f;
}

Fragment Triflyl(ZQMolBase& mol) {
  auto f = std::make_unique<ParseFragment>(1);
  ZQAtomBase* s = Make(mol, kS, 1);
  f->atoms[0] = s;
  mol.NewBond(s, Make(mol, kO), 2);
  mol.NewBond(s, Make(mol, kO), 2);
  ZQAtomBase* c = Make(mol, kC);
  mol.NewBond(s, c, 1);
  for (int i = 0; i < 3; ++i) mol.NewBond(c, Make(mol, kF), 1);
  return f;
}

// "TOSYLATE", "TOSYLIC", "TRIFLATE", "TRIFLIC": the sulfonyl parent with an
// oxygen on the sulfur in slot 1 and special slot 3.
Fragment SulfonicOf(ZQMolBase& mol, TokenCode base, bool anion) {
  Fragment f = BuildParentFragment(mol, base);
  if (f == nullptr) return nullptr;
  ZQAtomBase* o = Join(mol, f->atoms[0], kO);
  Finish(o, anion ? 0 : 1, anion ? -1 : 0);
  f->atoms[0] = o;
  f->linkAtom = o;
  return f;
}

// Benzene with CH3 on C1 (slot 1), a methoxy on C3 whose carbon takes slot 3
// and, on C4, a hydroxy oxygen (vanillyl) or a second methoxy (veratryl)
// that takes slot 4.
Fragment MethylBenzyl(ZQMolBase& mol, bool veratryl, bool aldehyde) {
  Fragment f = BuildBenzeneRing(mol, 0);
  ZQAtomBase* ring1 = f->atoms[0];
  f->atoms[2] = Methoxy(mol, f->atoms[2]);
  f->atoms[3] = veratryl ? Methoxy(mol, f->atoms[3]) : Hydroxy(mol, f->atoms[3]);
  ZQAtomBase* c = Join(mol, ring1, kC);
  if (aldehyde) {
    Oxo(mol, c);
    Finish(c, 1);
  } else {
    Finish(c, 3);
  }
  f->atoms[0] = c;
  return f;
}

// Three benzene rings on one CH (triphenylmethane); the first ring's slot 1
// holds the central carbon.
Fragment Triphenylmethyl(ZQMolBase& mol, bool numbered) {
  Fragment f = BuildBenzeneRing(mol, 0);
  Fragment second = BuildBenzeneRing(mol, 0);
  Fragment third = BuildBenzeneRing(mol, 0);
  ZQAtomBase* c = mol.NewAtom(kC);
  if (numbered) c->SetIntType(static_cast<int>(kAlpha));
  c->SetImplicitHCount(4);
  BondAtoms(mol, c, f->atoms[0], 1);
  BondAtoms(mol, c, second->atoms[0], 1);
  BondAtoms(mol, c, third->atoms[0], 1);
  Finish(c, 1);
  f->atoms[0] = c;
  f->SetLocant(kAlpha, c);
  if (numbered) {
    PrimeRing(*second, 1);
    PrimeRing(*third, 2);
    EnterOmp(*f, *second, 1);
    EnterOmp(*f, *third, 2);
    for (unsigned i = 0; i < 6; ++i) f->SetLocant(Primed(PlainLocant(i + 1), 2), third->atoms[i]);
    f->primedAtoms = std::move(second->atoms);
  }
  return f;
}

Fragment Semidine(ZQMolBase& mol) {
  Fragment f = BuildBenzeneRing(mol, 0);
  ZQAtomBase* n4 = Join(mol, f->atoms[3], kN);
  Finish(n4, 2);
  f->SetLocant(NLocant(4), n4);
  f->nitrogenAtom2 = n4;
  ZQAtomBase* n1 = Join(mol, f->atoms[0], kN);
  f->SetLocant(NLocant(1), n1);
  f->nitrogenAtom = n1;
  Fragment second = BuildBenzeneRing(mol, 0);
  PrimeRing(*second, 1);
  BondAtoms(mol, n1, second->atoms[0], 1);
  Finish(n1, 1);
  f->primedAtoms = std::move(second->atoms);
  return f;
}

// The oxygen that closes the oxirane of the alpha and beta carbons; both
// are entered under their Greek letters.
void CloseOxirane(ZQMolBase& mol, ParseFragment& f, ZQAtomBase* alpha, ZQAtomBase* beta, unsigned beta_h) {
  ZQAtomBase* o = mol.NewAtom(kO);
  BondAtoms(mol, o, beta, 1);
  BondAtoms(mol, o, alpha, 1);
  Finish(alpha, 1);
  Finish(beta, beta_h);
  Finish(o, 0);
  f.SetLocant(kAlpha, alpha);
  f.SetLocant(kBeta, beta);
}

Fragment StilbeneOxide(ZQMolBase& mol) {
  Fragment f = BuildBenzeneRing(mol, 0);
  Fragment second = BuildBenzeneRing(mol, 0);
  PrimeRing(*second, 1);
  EnterOmp(*f, *second, 1);
  ZQAtomBase* a = Join(mol, f->atoms[0], kC, 1, kAlpha);
  ZQAtomBase* b = Join(mol, second->atoms[0], kC, 1, kBeta);
  BondAtoms(mol, b, a, 1);
  CloseOxirane(mol, *f, a, b, 1);
  f->primedAtoms = std::move(second->atoms);
  return f;
}

Fragment Chromenone(ZQMolBase& mol) {
  Fragment f = BuildChromene(mol, 2);
  f->linkAtom = Oxo(mol, f->atoms[1]);
  return f;
}

Fragment Build(ZQMolBase& mol, TokenCode token) {
  switch (token) {
    case Tok::SAFROLE: {
      Fragment f = Benzodioxole(mol);
      Prefix(mol, f->atoms[4], Tok::ALLYL);
      return f;
    }
    case Tok::SESAMOL: {
      Fragment f = Benzodioxole(mol);
      Hydroxy(mol, f->atoms[4]);
      return f;
    }
    case Tok::SALICYL: {
      Fragment f = BuildBenzeneRing(mol, 0);
      ZQAtomBase* o = Hydroxy(mol, f->atoms[1]);
      f->SetLocant(kLocantO, o);
      f->atoms[1] = o;
      f->atoms[0] = Methyl(mol, f->atoms[0]);
      return f;
    }
    case Tok::SAPOTALENE: {
      Fragment f = BuildNamedRingSystem(mol, Tok::NAPHTHALEN, 0);
      for (unsigned k : {1u, 2u, 7u}) Methyl(mol, f->atoms[k - 1]);
      return f;
    }
    case Tok::SCOPARONE: {
      Fragment f = Chromenone(mol);
      Methoxy(mol, f->atoms[5]);
      Methoxy(mol, f->atoms[6]);
      return f;
    }
    case Tok::SCOPOLETIN: {
      Fragment f = Chromenone(mol);
      Methoxy(mol, f->atoms[5]);
      Hydroxy(mol, f->atoms[6]);
      return f;
    }
    case Tok::SKIMMETIN:
    case Tok::UMBELLIFERONE: {
      Fragment f = Chromenone(mol);
      Hydroxy(mol, f->atoms[6]);
      return f;
    }
    case Tok::SEMIDINE: return Semidine(mol);
    case Tok::SKATOLE: {
      Fragment f = BuildIndole(mol, 1);
      Methyl(mol, f->atoms[2]);
      return f;
    }
    case Tok::TRYPTAMINE: {
      Fragment f = BuildIndole(mol, 1);
      ZQAtomBase* c1 = Join(mol, f->atoms[2], kC);
      ZQAtomBase* c2 = Join(mol, c1, kC);
      ZQAtomBase* n = Join(mol, c2, kN);
      Finish(c1, 2);
      Finish(c2, 2);
      Finish(n, 2);
      f->nitrogenAtom = n;
      return f;
    }
    case Tok::STEARYL: return BuildCarbonChain(mol, 18, false);
    case Tok::STILBENE_OXIDE: return StilbeneOxide(mol);
    case Tok::STYRENE_OXIDE: {
      Fragment f = BuildBenzeneRing(mol, 0);
      ZQAtomBase* a = Join(mol, f->atoms[0], kC, 1, kAlpha);
      ZQAtomBase* b = Join(mol, a, kC, 1, kBeta);
      CloseOxirane(mol, *f, a, b, 2);
      return f;
    }
    case Tok::STYRYL: {
      Fragment f = BuildBenzeneRing(mol, 0);
      ZQAtomBase* b = Join(mol, f->atoms[0], kC, 1, kBeta);
      ZQAtomBase* a = Join(mol, b, kC, 2, kAlpha);
      Finish(b, 1);
      Finish(a, 2);
      f->atoms[0] = a;
      f->SetLocant(kBeta, b);
      f->SetLocant(kAttachKey8, a);
      f->SetLocant(kAlpha, a);
      return f;
    }
    case Tok::SULFANILIC: {
      Fragment f = BuildBenzeneRing(mol, 0);
      ZQAtomBase* s = SulfonylOn(mol, f->atoms[0]);
      Finish(s, 0);
      f->linkAtom = Hydroxy(mol, s);
      ZQAtomBase* n = Join(mol, f->atoms[3], kN);
      Finish(n, 2);
      f->nitrogenAtom = n;
      return f;
    }
    case Tok::SULFOLANE: {
      Fragment f = BuildCycloalkane(mol, 5);
      ZQAtomBase* s = f->atoms[0];
      Change(s, kS, 0);
      for (int i = 0; i < 2; ++i) mol.NewBond(s, Make(mol, kO), 2);
      return f;
    }
    case Tok::TARTRATE: {
      Fragment f = BuildCarbonChain(mol, 4, false);
      for (unsigned k : {0u, 3u}) {
        ZQAtomBase* c = f->atoms[k];
        Oxo(mol, c);
        ZQAtomBase* o = Join(mol, c, kO);
        Finish(o, 0, -1);
        Finish(c, 0);
        f->atoms[k] = o;
      }
      Hydroxy(mol, f->atoms[1]);
      Hydroxy(mol, f->atoms[2]);
      return f;
    }
    case Tok::TAURINE: {
      Fragment f = BuildCarbonChain(mol, 2, false);
      Prefix(mol, f->atoms[0], Tok::SULFO);
      ZQAtomBase* n = Join(mol, f->atoms[1], kN);
      Finish(n, 2);
      f->nitrogenAtom = n;
      return f;
    }
    case Tok::TETRONIC: {
      Fragment f = BuildCycloalkane(mol, 5);
      Change(f->atoms[0], kO, 0);
      f->atoms[1]->SetImplicitHCount(0);
      f->atoms[2]->SetImplicitHCount(1);
      f->atoms[3]->SetImplicitHCount(0);
      if (auto* bond = f->atoms[2]->FindBond(f->atoms[3])) bond->SetOrder(2);
      Oxo(mol, f->atoms[1]);
      f->linkAtom = Hydroxy(mol, f->atoms[3]);
      return f;
    }
    case Tok::THURFYL: {
      Fragment f = BuildCycloalkane(mol, 5);
      Change(f->atoms[0], kO, 0);
      ZQAtomBase* c = Methyl(mol, f->atoms[1]);
      f->atoms[0] = c;
      f->SetLocant(kAlpha, c);
      return f;
    }
    case Tok::THYMOL: {
      Fragment f = BuildCymene(mol, 3);
      Hydroxy(mol, f->atoms[2]);
      return f;
    }
    case Tok::TOSYL: return Tosyl(mol);
    case Tok::TOSYLATE: return SulfonicOf(mol, Tok::TOSYL, true);
    case Tok::TOSYLIC: return SulfonicOf(mol, Tok::TOSYL, false);
    case Tok::TRIFLYL: return Triflyl(mol);
    case Tok::TRIFLATE: return SulfonicOf(mol, Tok::TRIFLYL, true);
    case Tok::TRIFLIC: return SulfonicOf(mol, Tok::TRIFLYL, false);
    case Tok::TRIGONELLINE: {
      Fragment f = BuildNamedRingSystem(mol, Tok::PYRIDIN, 0);
      ZQAtomBase* n1 = f->atoms[0];
      Methyl(mol, n1);
      n1->SetFormalCharge(1);
      ZQAtomBase* c = Join(mol, f->atoms[2], kC);
      Oxo(mol, c);
      ZQAtomBase* o = Join(mol, c, kO);
      Finish(c, 0);
      Finish(o, 0, -1);
      f->nitrogenAtom = n1;
      return f;
    }
    case Tok::TRIKETONE: {
      Fragment f = BuildCarbonChain(mol, 3, false);
      for (ZQAtomBase* c : f->atoms) Oxo(mol, c);
      return f;
    }
    case Tok::TRIMELLITIC:
    case Tok::TRIMESIC: {
      Fragment f = BuildBenzeneRing(mol, 0);
      const bool mellitic = token == Tok::TRIMELLITIC;
      for (unsigned k : {1u, mellitic ? 2u : 3u, mellitic ? 4u : 5u}) Prefix(mol, f->atoms[k - 1], Tok::CARBOXY);
      return f;
    }
    case Tok::TRISULFIDE: {
      auto f = std::make_unique<ParseFragment>(3);
      f->atoms = {Make(mol, kS, 1), Make(mol, kS), Make(mol, kS, 1)};
      mol.NewBond(f->atoms[0], f->atoms[1], 1);
      mol.NewBond(f->atoms[1], f->atoms[2], 1);
      return f;
    }
    case Tok::TRITANE: return Triphenylmethyl(mol, false);
    case Tok::TRITYL: return Triphenylmethyl(mol, true);
    case Tok::TRIURET: {
      auto f = std::make_unique<ParseFragment>(7);
      const unsigned hydrogens[7] = {2, 0, 1, 0, 1, 0, 2};
      for (unsigned i = 0; i < 7; ++i) f->atoms[i] = Make(mol, i % 2 == 0 ? kN : kC, hydrogens[i]);
      for (unsigned i = 1; i < 7; ++i) mol.NewBond(f->atoms[i - 1], f->atoms[i], 1);
      for (unsigned i = 1; i < 7; i += 2) mol.NewBond(f->atoms[i], Make(mol, kO), 2);
      return f;
    }
    case Tok::TROPALONE:  // also "TROPOLONE"
    case Tok::TROPONE: {
      Fragment f = BuildAromaticCarbocycle(mol, 7);
      Oxo(mol, f->atoms[0]);
      if (token != Tok::TROPONE) Hydroxy(mol, f->atoms[1]);
      return f;
    }
    case Tok::URAZOLE: {
      Fragment f = BuildCycloalkane(mol, 5);
      for (unsigned k : {1u, 2u, 4u}) {
        Change(f->atoms[k - 1], kN, 1);
        f->SetLocant(NLocant(k), f->atoms[k - 1]);
      }
      for (unsigned k : {3u, 5u}) {
        f->atoms[k - 1]->SetImplicitHCount(0);
        mol.NewBond(f->atoms[k - 1], Make(mol, kO), 2);
      }
      return f;
    }
    case Tok::URETHAN: {  // also "URETHANE"
      auto f = std::make_unique<ParseFragment>(2);
      f->atoms = {Make(mol, kC, 2, 0, PlainLocant(1)), Make(mol, kC, 3, 0, PlainLocant(2))};
      mol.NewBond(f->atoms[0], f->atoms[1], 1);
      ZQAtomBase* o = Make(mol, kO);
      mol.NewBond(o, f->atoms[0], 1);
      ZQAtomBase* c = Make(mol, kC);
      mol.NewBond(c, o, 1);
      mol.NewBond(c, Make(mol, kO), 2);
      ZQAtomBase* n = Make(mol, kN, 2, 0, kLocantN);
      mol.NewBond(n, c, 1);
      f->nitrogenAtom = n;
      return f;
    }
    case Tok::URIC: {
      // Xanthine already carries its oxygens on C2 and C6; uric acid adds
      // the third on C8 and the hydrogen on N9.
      Fragment f = BuildNamedRingSystem(mol, Tok::XANTHIN, 7);
      if (f == nullptr || f->atoms.size() < 9) return f;
      Oxo(mol, f->atoms[7]);
      f->atoms[8]->SetImplicitHCount(1);
      return f;
    }
    case Tok::ISOURONIUM:
    case Tok::URONIUM: {
      auto f = std::make_unique<ParseFragment>(3);
      f->atoms = {Make(mol, kN, 2), Make(mol, kO, 1, 1), Make(mol, kN, 2)};
      ZQAtomBase* c = Make(mol, kC);
      mol.NewBond(c, f->atoms[1], 2);
      mol.NewBond(c, f->atoms[0], 1);
      mol.NewBond(c, f->atoms[2], 1);
      f->SetLocant(kLocantO, f->atoms[1]);
      f->nitrogenAtom = f->atoms[0];
      f->nitrogenAtom2 = f->atoms[2];
      return f;
    }
    case Tok::VANILLAL:
    case Tok::VANILLYL: return MethylBenzyl(mol, false, false);
    case Tok::VANILLIN: return MethylBenzyl(mol, false, true);
    case Tok::VERATRAL:
    case Tok::VERATRYL: return MethylBenzyl(mol, true, false);
    case Tok::VERATROLE: {
      Fragment f = BuildBenzeneRing(mol, 0);
      Methoxy(mol, f->atoms[0]);
      Methoxy(mol, f->atoms[1]);
      return f;
    }
    case Tok::VIOLANTHRONE: {
      Fragment f = BuildNamedRingSystem(mol, Tok::VIOLANTHREN, 0);
      if (f == nullptr || f->atoms.size() < 10) return f;
      Oxo(mol, f->atoms[4]);
      Oxo(mol, f->atoms[9]);
      return f;
    }
    case Tok::WEINREB_AMIDE: {
      auto f = std::make_unique<ParseFragment>(1);
      ZQAtomBase* c = Make(mol, kC, 1);
      f->atoms[0] = c;
      mol.NewBond(c, Make(mol, kO), 2);
      ZQAtomBase* n = Make(mol, kN);
      mol.NewBond(c, n, 1);
      mol.NewBond(n, Make(mol, kC, 3), 1);
      ZQAtomBase* o = Make(mol, kO);
      mol.NewBond(n, o, 1);
      mol.NewBond(o, Make(mol, kC, 3), 1);
      return f;
    }
    default: break;
  }
  if (Fragment chalcogen = BuildChalcogenParent(mol, token)) return chalcogen;
  if (Fragment element = BuildElementParent(mol, token)) return element;
  if (!IsAminoAcidToken(token)) return nullptr;
  Fragment f = BuildAminoAcylFragment(mol, token);
  if (IsAminoAcidAcidWord(token)) {
    // The acid word completes the carboxyl of the acyl form.
    ZQAtomBase* o = Join(mol, f->linkAtom, kO);
    Finish(o, 1);
  }
  return f;
}

}  // namespace

std::unique_ptr<ParseFragment> BuildParentSToZ(ROVeza::ZQMolBase& mol, TokenCode token) {
  return Build(mol, token);
}

}  // namespace ZQIUPAC
