// Tying built parts to locants: reading a locant list into the queue,
// building one fragment per multiplier as attachment records at the queued
// locants, carrying a group's element locants over into the fragment it
// belongs to, and the Greek locants of a chain.

#include <algorithm>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/chain_word.h"
#include "iupac/parse/locant_reader.h"
#include "iupac/parse/name_parser.h"
#include "system/error_handler.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;

namespace {

// The element kind sits in the top byte (0x03 nitrogen, 0x04 oxygen), and the low bits count
// primes.
constexpr LocantCode kN = 0x03000000;
constexpr LocantCode kN1 = 0x03000001;   // N'
constexpr LocantCode kN2 = 0x03000002;   // N''
constexpr LocantCode kN3 = 0x03000003;   // N'''
constexpr LocantCode kO = 0x04000000;

// The code goes into the atom's int type and, when a target is given, into the target's locant
// map; a null atom does nothing.
void EnterWithOwnCode(ParseFragment* target, ZQAtomBase* atom, LocantCode code) {
  if (atom == nullptr) return;
  atom->SetIntType(static_cast<int>(code));
  if (target != nullptr) target->SetLocant(code, atom);
}

}  // namespace

// Each comma-separated locant is pushed onto the queue; any unreadable locant fails the whole
// list.
bool NameParser::ParseLocantList() {
  LocantCode locant = ParseLocant(lexer, false);
  if (locant == 0) return lexer.ShowPosition();
  PushLocant(locant);
  while (lexer.PeekToken() == Tok::COMMA) {
    lexer.NextToken();
    locant = ParseLocant(lexer, false);
    if (locant == 0) return lexer.ShowPosition();
    PushLocant(locant);
  }
  return true;
}

bool NameParser::AttachFragmentPerMultiplier(TokenCode token, std::int32_t kind) {
  const std::uint32_t copies = scope->multiplier;
  std::vector<LocantCode> sites;  // the queued locants taken, sorted
  std::vector<LocantCode> numbering;
  // Locants are taken from the front of the queue only when there is one per copy; otherwise none
  // are taken and every record uses the first-with-hydrogens policy.
  if (scope->locants.count >= copies) {
    for (std::uint32_t j = 0; j < copies; ++j) {
      sites.push_back(scope->locants.first->code);
      PopFirstLocant();
    }
    // After sorting, equal locants get one more prime each. For example, sites 2,2,3 give the
    // numberings 2, 2' and 3.
    std::sort(sites.begin(), sites.end());
    unsigned repeats = 0;
    for (std::uint32_t j = 0; j < copies; ++j) {
      repeats = (j > 0 && sites[j] == sites[j - 1]) ? repeats + 1 : 0;
      // The repeat count goes into the four prime bits; more than 15 primes
      // would carry into the letter and name another locant.
      if (LocantPrimesOf(sites[j]) + repeats > 15) return lexer.ShowPosition();
      numbering.push_back(sites[j] + repeats);
    }
  }
  // The overall budget is checked once for all copies, then again before each one is built.
  if (!CheckAtomBudget(copies)) return false;
  for (std::uint32_t j = 0; j < copies; ++j) {
    if (!CheckAtomBudget(0)) return false;
    std::unique_ptr<ParseFragment> built = BuildParentFragment(*molecule, token);
    if (built == nullptr) return lexer.ShowPosition();
    // Copy j carries its own numbering, or 0 when no locants were taken.
    TransferElementLocants(sites.empty() ? 0 : numbering[j], *built, fragment.get(), j);
    ZQAtomBase* atom = built->atoms.empty() ? nullptr : built->atoms[0];
    // A built fragment with no atoms is reported, and an atom of element 0 is made so that the
    // record still has an atom.
    if (atom == nullptr) {
      ZQSystem::ZQGlobalErrorHandler.Warning("Fatal internal error!");
      atom = molecule->NewAtom(0);
    }
    const std::uint32_t site = sites.empty() ? kPolicyFirstWithHydrogens : sites[j];
    // Each record is pushed onto the front of the pending list, so the list runs in reverse
    // building order.
    scope->pending = new AttachmentRecord{scope->pending, atom, site, kind};
    // Link atoms go to the enclosing fragment only when a single copy is built.
    if (scope->multiplier == 1 && built->linkAtom != nullptr && fragment != nullptr) {
      fragment->linkAtom = built->linkAtom;
      if (built->linkAtom2 != nullptr) fragment->linkAtom2 = built->linkAtom2;
    }
  }
  scope->multiplier = 1;
  return true;
}

void TransferElementLocants(LocantCode locant, ParseFragment& source, ParseFragment* target, unsigned copy) {
  // A plain locant with no primes renames the source's element locants with its number and letter.
  // For example, locant 3 turns the nitrogen into the N kind with number 3. A primed locant
  // renames only a lone nitrogen, keeping its primes.
  if (locant != 0 && LocantKindOf(locant) == kLocantKindPlain) {
    if (LocantPrimesOf(locant) == 0) {
      const LocantCode m = locant & 0x00fffff0u;  // number and letter
      EnterWithOwnCode(target, source.nitrogenAtom, kN + m);
      EnterWithOwnCode(target, source.nitrogenAtom2, kN1 + m);
      for (LocantCode code : {kN2, kO, kO + 1, LocantCode{0x06000000}, LocantCode{0x08000000},
                              LocantCode{0x0a000000}}) {
        if (source.HasLocant(code)) EnterWithOwnCode(target, source.FindAtom(code), code + m);
      }
    } else if (source.nitrogenAtom != nullptr && source.nitrogenAtom2 == nullptr && target != nullptr) {
      target->SetLocant(kN | (locant & 0x00ffffffu), source.nitrogenAtom);
    }
  }
  if (target == nullptr) return;

  // Unnumbered nitrogen locants are spread by copy index. A two-nitrogen source fills N/N' for
  // copy 0 and N''/N''' for copy 1. A one-nitrogen source gives copies 0-3 N, N', N'' and N'''.
  // Later copies get none.
  if (!source.HasLocant(kN2)) {
    if (source.nitrogenAtom2 != nullptr) {
      if (copy == 0) {
        target->nitrogenAtom = source.nitrogenAtom;
        target->nitrogenAtom2 = source.nitrogenAtom2;
      } else if (copy == 1) {
        target->SetLocant(kN2, source.nitrogenAtom);
        target->SetLocant(kN3, source.nitrogenAtom2);
      }
    } else if (source.nitrogenAtom != nullptr) {
      if (copy == 0) target->nitrogenAtom = source.nitrogenAtom;
      if (copy == 1) target->nitrogenAtom2 = source.nitrogenAtom;
      if (copy == 2) target->SetLocant(kN2, source.nitrogenAtom);
      if (copy == 3) target->SetLocant(kN3, source.nitrogenAtom);
    }
  } else if (copy == 0) {
    target->nitrogenAtom = source.nitrogenAtom;
    target->nitrogenAtom2 = source.nitrogenAtom2;
    target->SetLocant(kN2, source.FindAtom(kN2));
  }

  // Copy 0 keeps the O and other element codes as they are, copy 1 gets them with one prime, and
  // later copies get none.
  for (LocantCode code : {kO, LocantCode{0x06000000}, LocantCode{0x08000000}, LocantCode{0x0a000000}}) {
    if (!source.HasLocant(code) || copy > 1) continue;
    target->SetLocant(code + copy, source.FindAtom(code));
  }

  if (copy == 0 && source.linkAtom != nullptr) target->linkAtom = source.linkAtom;
  // Primed atoms move only into a target that has none; the source is left empty.
  if (source.PrimedCount() > 0 && target->PrimedCount() == 0) {
    target->primedAtoms.swap(source.primedAtoms);
    source.primedAtoms.clear();
  }
}

// Greek locants start from the second atom: alpha is atoms[1], up to five letters. With 4 slots
// and exclude_last, n = 3, so alpha is atoms[1] and beta is atoms[2].
void SetChainGreekLocants(ParseFragment& fragment, bool exclude_last) {
  std::uint32_t n = fragment.SlotCount();
  if (exclude_last && n != 0) --n;
  for (unsigned g = 0; g < 5; ++g) {
    if (n < g + 2) break;
    fragment.SetLocant(MakeLocant(kLocantKindAlpha + g, 0), fragment.atoms[g + 1]);
  }
}

void SetBondOrderAdjustingHydrogens(ROVeza::ZQBondBase* bond, unsigned order) {
  // Order k takes k-1 hydrogens from each end, never below zero, and order 0 takes none. A double
  // bond removes one from each end. Lowering an order adds no hydrogens back.
  const unsigned lost = order > 0 ? order - 1 : 0;
  for (ZQAtomBase* end : {bond->GetBeginAtom(), bond->GetEndAtom()}) {
    const unsigned h = end->GetImplicitHCount();
    if (h > 0) end->SetImplicitHCount(h > lost ? h - lost : 0);
  }
  bond->SetOrder(order);
}

}  // namespace ZQIUPAC
