// Two-component fusion names ("FURO[3,2-B]PYRIDINE", "BENZO[B]THIOPHENE",
// "BENZO[8]ANNULENE", "BENZOCYCLOOCTENE"): the prefix component, built in a
// private work molecule by the caller, is fused onto the peripheral bond of
// the base component that the descriptor names; the joined system is
// numbered from the numbering templates and copied into the target molecule.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "iupac/fusion_periphery.h"
#include "iupac/locants.h"
#include "iupac/parse/attachment_selection.h"
#include "iupac/parse/locant_reader.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/ring_names.h"
#include "system/iterator.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

namespace {

// Base components whose names begin with locants or an italic prefix and so
// follow the descriptor after a hyphen.
constexpr TokenCode kHyphenBases[] = {
    Tok::L1_5_NAPHTHYRIDIN,  Tok::L1_6_NAPHTHYRIDIN,  Tok::L1_7_NAPHTHYRIDIN,  Tok::L1_7_PHENANTHROLIN,
    Tok::L1_8_NAPHTHYRIDIN,  Tok::L1_8_PHENANTHROLIN, Tok::L1_9_PHENANTHROLIN, Tok::L1_10_PHENANTHROLIN,
    Tok::L2_6_NAPHTHYRIDIN,  Tok::L2_7_NAPHTHYRIDIN,  Tok::L2_7_PHENANTHROLIN, Tok::L2_8_PHENANTHROLIN,
    Tok::L2_9_PHENANTHROLIN, Tok::L3_7_PHENANTHROLIN, Tok::L3_8_PHENANTHROLIN, Tok::L4_7_PHENANTHROLIN,
    Tok::AS_INDACEN,         Tok::S_INDACEN,
};

bool IsHyphenBase(TokenCode token) {
  for (TokenCode t : kHyphenBases)
    if (t == token) return true;
  return false;
}

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

// The atom the fragment holds for a locant code, as SelectAttachmentAtom picks it; null when there
// is none.
ZQAtomBase* AtomAt(ParseFragment& fragment, LocantCode code) {
  return SelectAttachmentAtom(code, &fragment, 1, nullptr, 1);
}

bool Bonded(const ZQAtomBase* a, const ZQAtomBase* b) { return a != nullptr && b != nullptr && a->FindBond(b); }

}  // namespace

// Walks the periphery from locant 1 toward locant 2, or toward number 1 with letter 1 when 2 is
// not bonded to 1; side A is order[0] to order[1]. Letter 'C' gives order[2] and order[3], and the
// last side wraps round to order[0]. Fails when atom 1 is missing, the letter is outside A to Z,
// no starting bond exists, the walk fails or the letter lies past the periphery.
bool FindPeripheralBond(ParseFragment& fragment, char letter, ZQAtomBase*& first, ZQAtomBase*& second) {
  ZQAtomBase* const one = AtomAt(fragment, PlainLocant(1));
  if (one == nullptr || letter < 'A' || letter > 'Z') return false;
  ZQAtomBase* next = AtomAt(fragment, PlainLocant(2));
  if (!Bonded(one, next)) next = AtomAt(fragment, MakeLocant(kLocantKindPlain, 1, 1));
  if (!Bonded(one, next)) return false;
  FusionPeriphery periphery;
  std::vector<ZQAtomBase*> order;
  const auto side = static_cast<std::size_t>(letter - 'A');
  if (!periphery.Walk(one, next, order) || side >= order.size()) return false;
  first = order[side];
  second = order[(side + 1) % order.size()];
  return true;
}

// Every bond of q except the one to p is remade on a1, and every bond of p except the one to q is
// remade on a2, each as an aromatic bond of order 1. Neighbours are collected before any bond is
// made, so the iteration is not disturbed. Deleting q and p leaves the a1-a2 bond in place of q-p.
void FuseAtomPairs(ROVeza::ZQMolBase& mol, ZQAtomBase* q, ZQAtomBase* p, ZQAtomBase* a1, ZQAtomBase* a2) {
  auto move = [&mol](ZQAtomBase* from, ZQAtomBase* other, ZQAtomBase* to) {
    std::vector<ZQAtomBase*> neighbours;
    for (AtomIter n(from->IterNbrs()); n; ++n)
      if (&*n != other) neighbours.push_back(&*n);
    for (ZQAtomBase* n : neighbours) {
      ZQBondBase* bond = mol.NewBond(to, n, 1);
      if (bond != nullptr) bond->SetAromatic(true);
    }
  };
  move(q, p, a1);
  move(p, q, a2);
  a1->SetImplicitHCount(0);
  a2->SetImplicitHCount(0);
  mol.DeleteAtom(q);
  mol.DeleteAtom(p);
}

std::unique_ptr<ParseFragment> CopyNumberedRingSystem(ROVeza::ZQMolBase& target, const ROVeza::ZQMolBase& work) {
  // Every atom must carry a usable number before anything is copied: an atom
  // without one would have no place in the fragment.
  unsigned atomCount = 0;
  unsigned highest = 0;
  for (AtomIter s(work.IterAtoms()); s; ++s) {
    const unsigned m = s->GetMass();
    // The mass holds the numbering: below 100 it is a plain number, otherwise number m % 100 with
    // letter m / 100, so 104 is number 4 with letter 1. A zero number, which includes mass 0, or a
    // letter above 15 refuses the system.
    if (m % 100 == 0 || m / 100 > 15) return nullptr;
    if (m < 100 && m > highest) highest = m;
    ++atomCount;
  }
  // A plain number above the atom count would fall outside the slots the fragment is created with.
  for (AtomIter s(work.IterAtoms()); s; ++s)
    if (s->GetMass() < 100 && s->GetMass() > atomCount) return nullptr;

  auto fragment = std::make_unique<ParseFragment>(atomCount);
  std::vector<ZQAtomBase*> copies(work.AtomIdxLimit(), nullptr);
  for (AtomIter s(work.IterAtoms()); s; ++s) {
    ZQAtomBase* atom = target.NewAtom(s->GetAtomicNumber());
    copies[s->GetIdx()] = atom;
    atom->SetImplicitHCount(s->GetImplicitHCount());
    if (s->IsAromatic()) atom->SetAromatic(true);
    const unsigned m = s->GetMass();
    // Plain numbers go to slot m - 1; lettered atoms go only to the locant map.
    if (m < 100) {
      atom->SetIntType(static_cast<int>(PlainLocant(m)));
      fragment->atoms[m - 1] = atom;
    } else {
      const LocantCode code = MakeLocant(kLocantKindPlain, m % 100, m / 100);
      atom->SetIntType(static_cast<int>(code));
      fragment->SetLocant(code, atom);
    }
  }
  for (BondIter b(work.IterBonds()); b; ++b) {
    ZQBondBase* bond =
        target.NewBond(copies[b->GetBeginAtom()->GetIdx()], copies[b->GetEndAtom()->GetIdx()], b->GetOrder());
    if (bond != nullptr && b->IsAromatic()) bond->SetAromatic(true);
  }
  // The slots shrink to the highest plain number, so 10 atoms numbered 1 to 8 plus two lettered
  // ones leave 8 slots.
  fragment->atoms.resize(highest);
  fragment->atomCount = highest;
  return fragment;
}

int NameParser::ParseFusionName(ROVeza::ZQMolBase& work, ParseFragment& prefix) {
  if (state == 2 || scope->multiplier != 1) return 0;
  ZQAtomBase* q = nullptr;
  ZQAtomBase* p = nullptr;
  char letter = 0;
  auto firstBond = [&] {
    q = AtomAt(prefix, PlainLocant(1));
    p = AtomAt(prefix, PlainLocant(2));
    letter = 'A';
  };

  const TokenCode opening = lexer.PeekToken();
  // After "CYCLO" the prefix is fused by its bond 1-2 on side A.
  if (opening == Tok::CYCLO) {
    firstBond();
  } else if (opening == Tok::OPEN_BRACKET || opening == Tok::OPEN_PARENTHESIS) {
    const TokenCode closer = opening == Tok::OPEN_BRACKET ? Tok::CLOSE_BRACKET : Tok::CLOSE_PARENTHESIS;
    const char* const c0 = lexer.GetCursor();
    lexer.NextToken();
    bool baseBracket = false;
    // A number closed at once and followed by "ANNULEN" is the base's own bracket
    // ("BENZO[8]ANNULENE"). In that case the cursor goes back before the bracket for the base
    // parse, and the prefix fuses by 1-2 on side A. Otherwise the cursor goes back to the number
    // so it is read as a locant.
    if (lexer.PeekToken() == Tok::NUMBER) {
      const char* const c1 = lexer.GetCursor();
      lexer.NextToken();
      if (lexer.PeekToken() == closer) {
        lexer.NextToken();
        baseBracket = lexer.PeekToken() == Tok::ANNULEN;
      }
      lexer.SetCursor(baseBracket ? c0 : c1);
    }
    if (baseBracket) {
      firstBond();
    } else {
      const char* at = lexer.GetCursor();
      // A bare letter ("BENZO[B]") keeps the prefix bond 1-2 and names the base side.
      if (IsUpperLetter(*at)) {
        firstBond();
        letter = *at;
        lexer.SetCursor(at + 1);
      } else {
        // The "3,2-B" form: the prefix atom at the first locant goes onto the first atom of side
        // B, and the one at the second locant onto its second atom. Both locants must name
        // distinct atoms.
        const LocantCode l1 = ParseLocant(lexer, false);
        if (l1 == 0 || (q = AtomAt(prefix, l1)) == nullptr) return 0;
        if (lexer.NextToken() != Tok::COMMA) return 0;
        const LocantCode l2 = ParseLocant(lexer, false);
        if (l2 == 0 || (p = AtomAt(prefix, l2)) == nullptr || p == q) return 0;
        if (lexer.NextToken() != Tok::HYPHEN) return 0;
        at = lexer.GetCursor();
        if (!IsUpperLetter(*at)) return 0;
        letter = *at;
        lexer.SetCursor(at + 1);
      }
      if (lexer.NextToken() != closer) return 0;
    }
  } else {
    return 0;
  }
  if (q == nullptr || p == nullptr) return 0;

  if (lexer.PeekToken() == Tok::HYPHEN) {
    lexer.NextToken();
    if (!IsHyphenBase(lexer.PeekToken())) return 0;
  }
  const int k = ParseRingSystemName(work, false, nullptr);
  ZQAtomBase* a1 = nullptr;
  ZQAtomBase* a2 = nullptr;
  // Only base results 2 and 4 go on, and each base atom must have the element of the prefix atom
  // that replaces it. On success the base fragment is replaced by the numbered copy in the target
  // molecule. On any failure the base fragment is dropped and 0 returned, with the cursor left
  // where parsing stopped.
  if ((k == 2 || k == 4) && assemblyFragment != nullptr && FindPeripheralBond(*assemblyFragment, letter, a1, a2) &&
      a1->GetAtomicNumber() == q->GetAtomicNumber() && a2->GetAtomicNumber() == p->GetAtomicNumber()) {
    FuseAtomPairs(work, q, p, a1, a2);
    if (ApplyNumberingTemplate(work)) {
      assemblyFragment.reset();
      assemblyFragment = CopyNumberedRingSystem(*molecule, work);
      if (assemblyFragment != nullptr) return k;
    }
  }
  assemblyFragment.reset();
  return 0;
}

}  // namespace ZQIUPAC
