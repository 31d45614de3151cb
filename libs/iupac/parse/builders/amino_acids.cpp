/*
 * Builds the acyl fragment of an amino acid from either its acid token or its acyl token. Find
 * maps the token to a row of kWords. BuildAminoAcylFragment then makes the backbone N-CA-C(=O),
 * sizes the fragment with SlotCount, and fills slots 0 and 1 with the carbonyl carbon and the
 * alpha carbon. The side-chain switch then writes the remaining slots through the SideChain
 * helper. Ring side chains (histidine, tryptophan and the aryl ones) overwrite slots with ring
 * atoms and set beta themselves; the other cases get beta from slot 2 at the end.
 */
#include "iupac/parse/builders/amino_acids.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/fragment_primitives.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;

// Atomic numbers of the elements the side chains use.
constexpr unsigned kC = 6, kN = 7, kO = 8, kS = 16, kI = 53;

enum class Amino : std::uint8_t {
  Alanine, Arginine, Asparagine, Aspartic, Cysteine, Glutamic, Glutamine, Glycine, Histidine,
  Homocysteine, Homoserine, Isoleucine, Leucine, Lysine, Methionine, Norleucine, Norvaline,
  Ornithine, Phenylalanine, Proline, Sarcosine, Serine, Threonine, Thyronine, Thyroxine,
  Tryptophan, Tyrosine, Valine,
};

// One row per amino acid: the acid word and the acyl word both lead to the same build case.
struct AminoWords {
  TokenCode acid;
  TokenCode acyl;
  Amino which;
};

constexpr AminoWords kWords[] = {
    {Tok::ALANINE, Tok::ALANYL, Amino::Alanine},
    {Tok::ARGININE, Tok::ARGINYL, Amino::Arginine},
    {Tok::ASPARAGINE, Tok::ASPARAGINYL, Amino::Asparagine},
    {Tok::ASPARTIC, Tok::ASPARTYL, Amino::Aspartic},
    {Tok::CYSTEINE, Tok::CYSTEINYL, Amino::Cysteine},
    {Tok::GLUTAMIC, Tok::GLUTAMYL, Amino::Glutamic},
    {Tok::GLUTAMINE, Tok::GLUTAMINYL, Amino::Glutamine},
    {Tok::GLYCINE, Tok::GLYCYL, Amino::Glycine},
    {Tok::HISTIDINE, Tok::HISTIDYL, Amino::Histidine},
    {Tok::HOMOCYSTEINE, Tok::HOMOCYSTEINYL, Amino::Homocysteine},
    {Tok::HOMOSERINE, Tok::HOMOSERYL, Amino::Homoserine},
    {Tok::ISOLEUCINE, Tok::ISOLEUCYL, Amino::Isoleucine},
    {Tok::LEUCINE, Tok::LEUCYL, Amino::Leucine},
    {Tok::LYSINE, Tok::LYSYL, Amino::Lysine},
    {Tok::METHIONINE, Tok::METHIONYL, Amino::Methionine},
    {Tok::NORLEUCINE, Tok::NORLEUCYL, Amino::Norleucine},
    {Tok::NORVALINE, Tok::NORVALYL, Amino::Norvaline},
    {Tok::ORNITHINE, Tok::ORNITHYL, Amino::Ornithine},
    {Tok::PHENYLALANINE, Tok::PHENYLALANYL, Amino::Phenylalanine},
    {Tok::PROLINE, Tok::PROLYL, Amino::Proline},
    {Tok::SARCOSINE, Tok::SARCOSYL, Amino::Sarcosine},
    {Tok::SERINE, Tok::SERYL, Amino::Serine},
    {Tok::THREONINE, Tok::THREONYL, Amino::Threonine},
    {Tok::THYRONINE, Tok::THYRONYL, Amino::Thyronine},
    {Tok::THYROXINE, Tok::THYROXYL, Amino::Thyroxine},
    {Tok::TRYPTOPHAN, Tok::TRYPTOPHYL, Amino::Tryptophan},
    {Tok::TYROSINE, Tok::TYROSYL, Amino::Tyrosine},
    {Tok::VALINE, Tok::VALYL, Amino::Valine},
};

// Linear search of kWords. Either word of a row matches, and an unknown token gives null.
const AminoWords* Find(TokenCode token) {
  for (const AminoWords& words : kWords) {
    if (words.acid == token || words.acyl == token) return &words;
  }
  return nullptr;
}

constexpr LocantCode kAlpha = MakeLocant(kLocantKindAlpha, 0);
constexpr LocantCode kBeta = MakeLocant(kLocantKindBeta, 0);

// Creates side-chain atoms with their final counts and bonds them directly,
// so no hydrogen count changes.
class SideChain {
 public:
  SideChain(ZQMolBase& mol, ParseFragment& f) : mol_(mol), f_(f) {}

  // Without `to` the atom is left unbonded, so ring atoms can be bonded later in their own
  // pattern.
  ZQAtomBase* Atom(unsigned element, unsigned hydrogens, ZQAtomBase* to = nullptr, unsigned order = 1) {
    ZQAtomBase* atom = mol_.NewAtom(element);
    atom->SetImplicitHCount(hydrogens);
    if (to != nullptr) mol_.NewBond(to, atom, order);
    return atom;
  }
  // A chain of atoms from `from`, each stored in the next slot from `slot`
  // (0-based); returns the last.
  ZQAtomBase* Chain(ZQAtomBase* from, unsigned slot, std::initializer_list<std::pair<unsigned, unsigned>> atoms) {
    // Each new atom bonds to the one before it, starting from `from`. The slot index must stay
    // inside f_.atoms, which SlotCount guarantees for every case that calls this.
    for (const auto& [element, hydrogens] : atoms) {
      from = Atom(element, hydrogens, from);
      f_.atoms[slot++] = from;
    }
    return from;
  }
  // =O and -X (an OH or NH2) on the atom.
  void AcidEnd(ZQAtomBase* at, unsigned element) {
    Atom(kO, 0, at, 2);
    Atom(element, element == kN ? 2 : 1, at);
  }
  // A benzene ring of six new atoms with aromatic bonds and the hydrogen
  // counts given.
  void Benzene(ZQAtomBase* (&ring)[6], const unsigned (&hydrogens)[6]) {
    // Bonds run from ring[i] to ring[i+1], with ring[5] back to ring[0], so ring[3] sits opposite
    // ring[0].
    for (unsigned i = 0; i < 6; ++i) ring[i] = Atom(kC, hydrogens[i]);
    for (unsigned i = 0; i < 6; ++i) NewAromaticBond(mol_, ring[i], ring[(i + 1) % 6]);
  }

 private:
  ZQMolBase& mol_;
  ParseFragment& f_;
};

// Must cover the highest slot each case writes. Example: lysine uses slots 0-1 for the backbone
// and 2-6 for its five chain atoms, 7 in all. Histidine assigns its own five-entry array. The
// trailing 0 is only reached for a value outside the enumeration.
unsigned SlotCount(Amino which) {
  switch (which) {
    case Amino::Glycine: case Amino::Sarcosine: return 2;
    case Amino::Alanine: return 3;
    case Amino::Threonine: case Amino::Valine:
    case Amino::Asparagine: case Amino::Aspartic: case Amino::Cysteine: case Amino::Serine: return 4;
    case Amino::Arginine: case Amino::Glutamic: case Amino::Glutamine: case Amino::Homocysteine:
    case Amino::Homoserine: case Amino::Isoleucine: case Amino::Leucine: case Amino::Norvaline:
    case Amino::Histidine: case Amino::Proline: return 5;
    case Amino::Methionine: case Amino::Norleucine: case Amino::Ornithine: case Amino::Phenylalanine:
    case Amino::Thyronine: case Amino::Thyroxine: case Amino::Tyrosine: return 6;
    case Amino::Lysine: case Amino::Tryptophan: return 7;
  }
  return 0;
}

// The aryl side chains: C-beta on ring C1 (phenylalanine, tyrosine) or the
// inner ring of the thyronines; the ring takes the slots.
void ArylSideChain(ZQMolBase& mol, ParseFragment& f, SideChain& side, ZQAtomBase* ca, Amino which) {
  // Thyroxine leaves ring[2] and ring[4] without hydrogens for its iodines. Every aryl case except
  // phenylalanine leaves ring[3] bare for an oxygen.
  const bool thyroxine = which == Amino::Thyroxine;
  const bool para_oxygen = which != Amino::Phenylalanine;
  ZQAtomBase* ring[6];
  side.Benzene(ring, {0, 1, thyroxine ? 0u : 1u, para_oxygen ? 0u : 1u, thyroxine ? 0u : 1u, 1});
  // The six ring atoms overwrite slots 0-5, including the backbone entries; c1 stays reachable
  // through linkAtom.
  for (unsigned i = 0; i < 6; ++i) f.atoms[i] = ring[i];
  // Beta joins CA to ring[0], which was created with no hydrogen so that it can take this bond.
  ZQAtomBase* beta = side.Atom(kC, 2, ca);
  mol.NewBond(beta, ring[0], 1);
  f.SetLocant(kBeta, beta);
  // Tyrosine's OH on the para atom is recorded under O.
  if (which == Amino::Tyrosine) f.SetLocant(MakeLocant(kLocantKindO, 0), side.Atom(kO, 1, ring[3]));
  if (which != Amino::Thyronine && !thyroxine) return;
  // Thyronines: ring[3] carries an ether oxygen to outer[0]. outer[0] to outer[4] get primed plain
  // locants 1' to 5', and the OH on outer[3] takes the O key.
  ZQAtomBase* ether = side.Atom(kO, 0, ring[3]);
  ZQAtomBase* outer[6];
  side.Benzene(outer, {0, 1, thyroxine ? 0u : 1u, 0, thyroxine ? 0u : 1u, 1});
  mol.NewBond(ether, outer[0], 1);
  for (unsigned i = 0; i < 5; ++i) f.SetLocant(MakeLocant(kLocantKindPlain, i + 1, 0, 1), outer[i]);
  f.SetLocant(MakeLocant(kLocantKindO, 0), side.Atom(kO, 1, outer[3]));
  // Thyroxine puts one iodine on each of the four bare positions, two per ring.
  if (thyroxine) {
    for (ZQAtomBase* at : {ring[2], ring[4], outer[2], outer[4]}) side.Atom(kI, 0, at);
  }
}

}  // namespace

bool IsAminoAcidToken(TokenCode token) { return Find(token) != nullptr; }

bool IsAminoAcidAcidWord(TokenCode token) {
  const AminoWords* words = Find(token);
  return words != nullptr && words->acid == token;
}

std::unique_ptr<ParseFragment> BuildAminoAcylFragment(ZQMolBase& mol, TokenCode token) {
  const AminoWords* words = Find(token);
  if (words == nullptr) return nullptr;
  const Amino which = words->which;

  // The backbone, the same for every amino acid.
  ZQAtomBase* n = mol.NewAtom(kN);
  // The nitrogen carries the N locant code as its own int type.
  n->SetIntType(static_cast<int>(MakeLocant(kLocantKindN, 0)));
  // The amino nitrogen keeps two hydrogens and the alpha carbon one. c1, bonded to CA and =O, is
  // left with one open valence for the acyl link.
  n->SetImplicitHCount(2);
  ZQAtomBase* ca = mol.NewAtom(kC);
  ca->SetImplicitHCount(1);
  ZQAtomBase* c1 = mol.NewAtom(kC);
  ZQAtomBase* o = mol.NewAtom(kO);
  mol.NewBond(n, ca, 1);
  mol.NewBond(ca, c1, 1);
  mol.NewBond(c1, o, 2);

  auto f = std::make_unique<ParseFragment>(SlotCount(which));
  SideChain side(mol, *f);
  f->atoms[0] = c1;
  f->atoms[1] = ca;
  // Cleared only for glycine and sarcosine, whose alpha carbon has no side chain.
  bool has_beta = true;
  switch (which) {
    case Amino::Alanine: side.Chain(ca, 2, {{kC, 3}}); break;
    case Amino::Arginine: {
      ZQAtomBase* c5 = side.Chain(ca, 2, {{kC, 2}, {kC, 2}, {kC, 2}});
      ZQAtomBase* guanidino = side.Atom(kC, 0, side.Atom(kN, 1, c5));
      side.Atom(kN, 1, guanidino, 2);
      side.Atom(kN, 2, guanidino);
      break;
    }
    case Amino::Asparagine: side.AcidEnd(side.Chain(ca, 2, {{kC, 2}, {kC, 0}}), kN); break;
    case Amino::Aspartic: side.AcidEnd(side.Chain(ca, 2, {{kC, 2}, {kC, 0}}), kO); break;
    case Amino::Cysteine: f->SetLocant(MakeLocant(kLocantKindS, 0), side.Chain(ca, 2, {{kC, 2}, {kS, 1}})); break;
    case Amino::Glutamic: side.AcidEnd(side.Chain(ca, 2, {{kC, 2}, {kC, 2}, {kC, 0}}), kO); break;
    case Amino::Glutamine: side.AcidEnd(side.Chain(ca, 2, {{kC, 2}, {kC, 2}, {kC, 0}}), kN); break;
    case Amino::Glycine:
    case Amino::Sarcosine:
      // The sarcosine case is this glycine with a methyl on the nitrogen, which drops to one
      // hydrogen.
      ca->SetImplicitHCount(2);
      has_beta = false;
      if (which == Amino::Sarcosine) {
        n->SetImplicitHCount(1);
        side.Atom(kC, 3, n);
      }
      break;
    // The imidazole atoms are created unbonded so the bond pattern can be set explicitly: N1-H,
    // C2=N3, C4=C5, with beta on C4. These five ring atoms replace the whole slot array.
    case Amino::Histidine: {
      ZQAtomBase* n1 = side.Atom(kN, 1);
      ZQAtomBase* c2 = side.Atom(kC, 1);
      ZQAtomBase* n3 = side.Atom(kN, 0);
      ZQAtomBase* c4 = side.Atom(kC, 0);
      ZQAtomBase* c5 = side.Atom(kC, 1);
      f->atoms = {n1, c2, n3, c4, c5};
      mol.NewBond(c4, n3, 1);
      mol.NewBond(n3, c2, 2);
      mol.NewBond(c2, n1, 1);
      mol.NewBond(c4, c5, 2);
      mol.NewBond(c5, n1, 1);
      ZQAtomBase* beta = side.Atom(kC, 2, ca);
      mol.NewBond(beta, c4, 1);
      f->SetLocant(kBeta, beta);
      break;
    }
    case Amino::Homocysteine: side.Chain(ca, 2, {{kC, 2}, {kC, 2}, {kS, 1}}); break;
    case Amino::Homoserine: side.Chain(ca, 2, {{kC, 2}, {kC, 2}, {kO, 1}}); break;
    case Amino::Isoleucine:
      side.Chain(ca, 2, {{kC, 1}, {kC, 2}, {kC, 3}});
      // Isoleucine's branch methyl sits on slot 2 (beta), and leucine's on slot 3 (its CH).
      // Valine's methyl and threonine's OH also go on slot 2.
      side.Atom(kC, 3, f->atoms[2]);
      break;
    case Amino::Leucine:
      side.Chain(ca, 2, {{kC, 2}, {kC, 1}, {kC, 3}});
      side.Atom(kC, 3, f->atoms[3]);
      break;
    case Amino::Lysine: side.Chain(ca, 2, {{kC, 2}, {kC, 2}, {kC, 2}, {kC, 2}, {kN, 2}}); break;
    case Amino::Methionine: side.Chain(ca, 2, {{kC, 2}, {kC, 2}, {kS, 0}, {kC, 3}}); break;
    case Amino::Norleucine: side.Chain(ca, 2, {{kC, 2}, {kC, 2}, {kC, 2}, {kC, 3}}); break;
    case Amino::Norvaline: side.Chain(ca, 2, {{kC, 2}, {kC, 2}, {kC, 3}}); break;
    case Amino::Ornithine: side.Chain(ca, 2, {{kC, 2}, {kC, 2}, {kC, 2}, {kN, 2}}); break;
    case Amino::Phenylalanine:
    case Amino::Thyronine:
    case Amino::Thyroxine:
    case Amino::Tyrosine: ArylSideChain(mol, *f, side, ca, which); break;
    case Amino::Proline: {
      n->SetImplicitHCount(1);
      // Proline puts N in slot 0 in place of c1 and closes the ring from the third chain carbon
      // back to N. Slots 2-4 carry plain locants 3-5 on the atoms themselves.
      f->atoms[0] = n;
      ZQAtomBase* c5 = side.Chain(ca, 2, {{kC, 2}, {kC, 2}, {kC, 2}});
      for (unsigned k = 3; k <= 5; ++k) f->atoms[k - 1]->SetIntType(static_cast<int>(PlainLocant(k)));
      mol.NewBond(c5, n, 1);
      f->SetLocant(kBeta, f->atoms[2]);
      break;
    }
    case Amino::Serine: side.Chain(ca, 2, {{kC, 2}, {kO, 1}}); break;
    case Amino::Threonine:
      side.Chain(ca, 2, {{kC, 1}, {kC, 3}});
      side.Atom(kO, 1, f->atoms[2]);
      break;
    case Amino::Tryptophan: {
      ZQAtomBase* ring[9];  // 1 to 7, then 3a and 7a
      // N1-H and C2-H, C3 bare for beta, C4 to C7 each CH, and 3a and 7a bare.
      const unsigned hydrogens[9] = {1, 1, 0, 1, 1, 1, 1, 0, 0};
      for (unsigned i = 0; i < 9; ++i) ring[i] = side.Atom(i == 0 ? kN : kC, hydrogens[i]);
      for (unsigned i = 0; i < 7; ++i) f->atoms[i] = ring[i];
      ZQAtomBase* const c3a = ring[7];
      ZQAtomBase* const c7a = ring[8];
      // The bonds trace the five-membered ring 1-2-3-3a-7a-1 and the six-membered ring
      // 3a-4-5-6-7-7a, which share the 3a-7a bond.
      const std::pair<ZQAtomBase*, ZQAtomBase*> bonds[] = {
          {ring[0], ring[1]}, {ring[1], ring[2]}, {ring[2], c3a},   {c3a, ring[3]}, {ring[3], ring[4]},
          {ring[4], ring[5]}, {ring[5], ring[6]}, {ring[6], c7a},   {c7a, ring[0]}, {c3a, c7a}};
      for (const auto& [a, b] : bonds) NewAromaticBond(mol, a, b);
      // 3a and 7a have no slot; they are reached through plain locants 3 and 7 with letter 1.
      f->SetLocant(MakeLocant(kLocantKindPlain, 3, 1), c3a);
      f->SetLocant(MakeLocant(kLocantKindPlain, 7, 1), c7a);
      ZQAtomBase* beta = side.Atom(kC, 2, ca);
      mol.NewBond(beta, ring[2], 1);
      f->SetLocant(kBeta, beta);
      break;
    }
    case Amino::Valine:
      side.Chain(ca, 2, {{kC, 1}, {kC, 3}});
      side.Atom(kC, 3, f->atoms[2]);
      break;
  }

  // With preferredAtom set, the first-with-hydrogens policy tries the amino nitrogen before any
  // slot. linkAtom is the acyl carbon.
  f->nitrogenAtom = n;
  f->preferredAtom = n;
  f->linkAtom = c1;
  // Alpha is set to CA unless already set. Beta defaults to slot 2, the first side-chain atom in
  // the straight-chain cases, unless a ring case already set it.
  if (!f->HasLocant(kAlpha)) f->SetLocant(kAlpha, ca);
  if (has_beta && !f->HasLocant(kBeta)) f->SetLocant(kBeta, f->atoms[2]);
  return f;
}

}  // namespace ZQIUPAC
