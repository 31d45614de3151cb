/*
 * Turns a molecule read in query mode into query atoms and bonds, each with a match expression
 * built as a chain of And terms. ZQBuildMDLQueryExpressions first computes each atom's
 * allowed-element set and the aromatic-candidate marks, because both expression builders read
 * them. It then builds one query atom per kept atom and one query bond per bond whose two ends
 * were kept; both are looked up by the molecule's atom and bond indices. Double-bond stereo
 * follows, and needs all query bonds in place. With the aromatic-atom option come atom stereo,
 * implicit hydrogens of reaction part 3 and component labels. Ring membership of the finished
 * query is perceived last.
 */
#include "chem/formats/mdl_expression_builder.h"

#include <cstddef>
#include <memory>

#include "chem/formats/mdl_aromatic_candidates.h"
#include "chem/formats/mdl_molfile.h"
#include "chem/formats/mdl_tags.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/sd_file.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/model/query_mol.h"
#include "chem/notation/substructure_search.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/ring_perception.h"
#include "system/base_data.h"
#include "system/error_handler.h"
#include "system/iterator.h"

namespace ROVeza {

using ZQSystem::ZQIterHolder;

namespace {

// E becomes And(E, term).
void Add(ZQExprBase*& expr, ZQExprBase* term) { expr = new ZQAndExpr(expr, term); }

// Reads the atom's int value under the tag. The pointer is dereferenced unchecked, so the atom
// must carry that tag.
int IntTag(const ZQAtomBase* atom, int tag) { return *atom->GetData<int>(tag); }

// The stored query atom type: 1 is read as a list atom, 2 as "A" and 3 as "Q" here and in
// ZQBuildAllowedElementSets; any other value means a plain element.
unsigned AtomType(const ZQAtomBase* atom) {
  return *atom->GetData<unsigned int>(ZQMDLQueryAtomTypeTag());
}

// Indices past the end of the marks count as unmarked, so atoms or bonds beyond the mark vectors
// are never candidates.
bool Marked(const std::vector<unsigned char>& marks, unsigned idx) {
  return idx < marks.size() && marks[idx] != 0;
}

// Atoms past the end of the sets share one empty set, so MayBeHydrogen is false for them and they
// are never left out as hydrogens.
const ZQMDLElementSet& SetOf(const std::vector<ZQMDLElementSet>& sets, const ZQAtomBase* atom) {
  static const ZQMDLElementSet kEmpty;
  const unsigned idx = atom->GetIdx();
  return idx < sets.size() ? sets[idx] : kEmpty;
}

// Bit 1 is atomic number 1. Hydrogen and lists that include hydrogen test true; "A" and "Q" clear
// this bit.
bool MayBeHydrogen(const std::vector<ZQMDLElementSet>& sets, const ZQAtomBase* atom) {
  return SetOf(sets, atom).test(1);
}

// The atom-list text of a list atom into the set: the entry count, the
// exclusion flag as the second character after it, then symbols in fields
// of four from the fourth character after it. Only the stored characters are read,
// whatever the count says.
void ReadAtomList(const char* text, std::size_t length, ZQMDLElementSet& set) {
  // The readable text stops at the first NUL or at length, whichever comes first.
  std::size_t end = 0;
  while (end < length && text[end] != '\0') ++end;
  std::size_t pos = 0;
  while (pos < end && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  long count = 0;
  bool negative = false;
  // A leading '-' makes the count zero later, so a negative count reads no symbols, though the
  // exclusion flag is still honoured.
  if (pos < end && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  while (pos < end && text[pos] >= '0' && text[pos] <= '9') {
    // Digits after the count reaches a million are consumed but no longer added, which keeps the
    // long from overflowing.
    if (count < 1000000) count = count * 10 + (text[pos] - '0');
    ++pos;
  }
  // The token ends at a blank, a tab or the end.
  while (pos < end && text[pos] != ' ' && text[pos] != '\t') ++pos;
  if (negative) count = 0;
  // Example: in "3 T C   N   O", the count token "3" ends at the blank at 1, so 'T' at 2 sets
  // exclude and the symbol fields start at 4.
  const bool exclude = pos + 1 < end && text[pos + 1] == 'T';
  std::size_t field = pos + 3;
  for (long i = 0; i < count && field < end; ++i, field += 4) {
    char symbol[5] = {0, 0, 0, 0, 0};
    for (std::size_t k = 0; k < 4 && field + k < end; ++k) symbol[k] = text[field + k];
    const unsigned z = ZQAtomicNumberFromSymbol(symbol);
    // Atomic numbers beyond the set's width are dropped.
    if (z < ZQMDLElementBits) set.set(z);
  }
  // Flipping sets every bit that is not listed, atomic number 0 included.
  if (exclude) set.flip();
}

// The stored atom-list characters, or null when the atom has none (a value
// of another type is reported and counts as none).
const ZQSystem::ZQBaseDataTPtr<char*>* AtomListData(const ZQAtomBase* atom) {
  // Only the first entry under the atom-set tag is looked at.
  ZQIterHolder<ZQSystem::ZQBaseData> entry(atom->GetDataIter(ZQMDLQueryAtomSetTag()));
  if (entry.AtEnd()) return nullptr;
  if (!ZQSystem::ZQBaseImpl::IsType<char*>(*entry.Target())) return nullptr;
  return dynamic_cast<const ZQSystem::ZQBaseDataTPtr<char*>*>(entry.Target());
}

// Builds the element part of the expression. A list becomes its allowed elements, "A" becomes not
// hydrogen, and "Q" becomes neither hydrogen nor carbon. An atom of number 0 with a map number
// matches any atom; an unmapped one still asks for element 0.
ZQExprBase* BaseTerm(const ZQAtomBase* atom, const ZQMDLElementSet& allowed) {
  switch (AtomType(atom)) {
    case 1:
      return new ZQAllowedElementsExpr(ZQMDLElementList(allowed));
    case 2:
      return new ZQNotExpr(new ZQElementExpr(1));
    case 3:
      return new ZQNotExpr(new ZQOrExpr(new ZQElementExpr(1), new ZQElementExpr(6)));
    default:
      break;
  }
  if (atom->GetAtomicNumber() == 0 && atom->GetMapNumber() != 0) return new ZQConstExpr;
  return new ZQElementExpr(static_cast<int>(atom->GetAtomicNumber()));
}

ZQExprBase* AtomExpression(const ZQAtomBase* atom, bool candidate, unsigned options,
                           const std::vector<ZQMDLElementSet>& sets) {
  ZQExprBase* e = BaseTerm(atom, SetOf(sets, atom));
  const int charge = IntTag(atom, ZQMDLQueryAtomChargeTag());
  if (charge != 0) Add(e, new ZQChargeExpr(charge));
  // The hydrogen terms may wrap e, so the result replaces it.
  e = ZQAddMDLHydrogenTerms(atom, e, (options & ZQMDLQuerySuppressH) != 0, sets);

  // A value of -1 asks for no ring bonds, and -2 asks for the count as drawn. Example: an atom
  // with two ring bonds in mol gets RingBondCount(2). Values 2 to 4 are taken as they are; 0, 1
  // and anything above 4 add nothing.
  const int ringBonds = IntTag(atom, ZQMDLQueryAtomNrRingBondsTag());
  if (ringBonds == -1) {
    Add(e, new ZQRingBondCountExpr(0));
  } else if (ringBonds == -2) {
    const ZQBondIsInRing inRing;
    int count = 0;
    for (ZQIterHolder<ZQBondBase> b(atom->IterBonds()); !b.AtEnd(); ++b)
      if (inRing(*b.Target())) ++count;
    Add(e, new ZQRingBondCountExpr(count));
  } else if (ringBonds >= 2 && ringBonds <= 4) {
    Add(e, new ZQRingBondCountExpr(ringBonds));
  }

  // A value of -1 asks for heavy degree 0 only when the drawn atom has no heavy neighbour, and -2
  // asks for the drawn heavy degree. For 1 to 6 the term is added only when the drawn degree does
  // not exceed it. Example: a value of 3 with 2 heavy neighbours gives HvyDegree(3); with 4
  // neighbours it gives nothing.
  const int substitutions = IntTag(atom, ZQMDLQueryAtomNrSubstitutionsTag());
  const int heavy = static_cast<int>(atom->GetHvyDegree());
  if (substitutions == -1) {
    if (heavy == 0) Add(e, new ZQHvyDegreeExpr(0));
  } else if (substitutions == -2) {
    Add(e, new ZQHvyDegreeExpr(heavy));
  } else if (substitutions >= 1 && substitutions <= 6) {
    if (heavy <= substitutions) Add(e, new ZQHvyDegreeExpr(substitutions));
  }

  if (IntTag(atom, ZQMDLQueryAtomUnsaturatedTag()) == 1) Add(e, new ZQSaturationExpr(false));

  // Chain atoms get no ring term at all. Ring atoms get Aromatic(1) only with the aromatic-atom
  // option and when the atom is aromatic or a candidate; otherwise they get Ring(1).
  if (atom->IsInRing()) {
    if ((options & ZQMDLQueryAromaticAtoms) != 0 && (atom->IsAromatic() || candidate))
      Add(e, new ZQAromaticExpr(1));
    else
      Add(e, new ZQRingExpr(1));
  }
  return e;
}

// The bond's expression, its query order (0 unchanged) and aromatic byte.
ZQExprBase* BondExpression(const ZQBondBase* bond, bool candidate, unsigned options,
                           unsigned& order, bool& aromatic) {
  const unsigned t = ZQMDLQueryBondType(bond);
  // The reaction part of the begin atom alone decides this flag.
  const bool product = bond->GetBeginAtom()->GetReactionPart() == 3;
  ZQExprBase* e = nullptr;
  order = 0;
  aromatic = false;
  switch (t) {
    case 1:
    case 2:
      // Single and double bonds on candidate bonds of reaction part 3 become their
      // aromatic-or-order expressions. order is still set to t, so the query bond keeps the drawn
      // order.
      if (candidate && product) {
        e = t == 1 ? static_cast<ZQExprBase*>(new ZQSingleAromBondExpr) : new ZQDoubleAromBondExpr;
        aromatic = true;
      } else {
        e = new ZQBondOrderExpr(static_cast<int>(t));
      }
      order = t;
      break;
    case 3:
      e = new ZQBondOrderExpr(3);
      order = 3;
      break;
    case 4:
      e = new ZQAromaticExpr(1);
      aromatic = true;
      break;
    // Types 5 and 8 leave order 0, so the query bond keeps the order it was created with.
    case 5:
      e = new ZQOrExpr(new ZQBondOrderExpr(1), new ZQBondOrderExpr(2));
      break;
    case 6:
      e = new ZQOrExpr(new ZQBondOrderExpr(1), new ZQAromaticExpr(1));
      aromatic = true;
      break;
    case 7:
      e = new ZQOrExpr(new ZQBondOrderExpr(2), new ZQAromaticExpr(1));
      aromatic = true;
      break;
    case 8:
      e = new ZQConstExpr;
      break;
    // Unknown types warn and match single bonds, but order stays 0 and aromatic stays false.
    default:
      ZQSystem::ZQGlobalErrorHandler.Warning(
          "ZQBuildMDLQueryExpressions() invalid query bond type %d", static_cast<int>(t));
      e = new ZQBondOrderExpr(1);
      break;
  }
  // A candidate bond that is not already aromatic also accepts aromatic. With the not-aromatic
  // option, a non-candidate of any type outside 4, 6, 7 and 8 must match a non-aromatic bond.
  if (candidate && !aromatic) {
    e = new ZQOrExpr(e, new ZQAromaticExpr(1));
    aromatic = true;
  } else if ((options & ZQMDLQueryNotAromatic) != 0 &&
             !ZQQueryBondTypeIn(bond, ZQMDLAromaticCapable) && !candidate) {
    Add(e, new ZQAromaticExpr(0));
  }
  // Topology 1 asks for a ring bond. Topology 2 asks for a chain bond only when the drawn bond is
  // itself out of a ring. Topology 0 keeps a drawn chain bond a chain bond only with the
  // chain-bond option.
  const int topology = *bond->GetData<int>(ZQMDLQueryBondTopologyTag());
  if (topology == 1) {
    Add(e, new ZQRingExpr(1));
  } else if (topology == 2) {
    if (!bond->IsInRing()) Add(e, new ZQRingExpr(0));
  } else if (topology == 0) {
    if ((options & ZQMDLQueryChainBonds) != 0 && !bond->IsInRing()) Add(e, new ZQRingExpr(0));
  }
  return e;
}

// Replaces the stored expression of a query atom or bond by
// And(copy of it, term).
void AndStored(ZQQBase& item, ZQExprBase* term) {
  // A missing expression counts as a constant term, so the result is just the new term and'ed with
  // it.
  const ZQExprBase* old = item.GetExpr();
  const ZQAndExpr joined(old != nullptr ? old->CreateCopy() : new ZQConstExpr, term);
  item.SetExpr(joined);
}

// Maps the molecule's bond between a and b to its query bond by bond index. The result is null
// when the atoms are not bonded or no query bond was built.
ZQQBondBase* QueryBondBetween(const ZQAtomBase* a, const ZQAtomBase* b,
                              const std::vector<ZQQBondBase*>& qbonds) {
  const ZQBondBase* bond = a->FindBond(b);
  if (bond == nullptr || bond->GetIdx() >= qbonds.size()) return nullptr;
  return qbonds[bond->GetIdx()];
}

// Cis/trans terms of double bonds drawn with stereo; with the aromatic-atom
// option, direction terms on the single bonds around mapped double bonds.
void AddDoubleBondStereo(const ZQMolBase& mol, unsigned options,
                         const std::vector<ZQQAtomBase*>& qatoms,
                         const std::vector<ZQQBondBase*>& qbonds) {
  const int typeTag = ZQMDLQueryBondTypeTag();
  const int careTag = ZQMDLQueryAtomStereoCareTag();
  const bool directions = (options & ZQMDLQueryAromaticAtoms) != 0;
  for (ZQIterHolder<ZQBondBase> it(mol.IterBonds()); !it.AtEnd(); ++it) {
    const ZQBondBase* bond = it.Target();
    // Only bonds stored with query type 2 and some stereo specified are looked at.
    if (!bond->HasData(typeTag) || *bond->GetData<unsigned int>(typeTag) != 2) continue;
    if (!bond->HasStereoSpecified(ZQTagAnyStereo)) continue;
    const ZQAtomBase* begin = bond->GetBeginAtom();
    const ZQAtomBase* end = bond->GetEndAtom();
    // Stereo care needs the flag on both ends. Without care, the bond is worth visiting only for
    // the direction terms.
    const bool care = IntTag(begin, careTag) == 1 && IntTag(end, careTag) == 1;
    if (!care && !directions) continue;
    ZQQBondBase* q = bond->GetIdx() < qbonds.size() ? qbonds[bond->GetIdx()] : nullptr;
    ZQQAtomBase* qa = begin->GetIdx() < qatoms.size() ? qatoms[begin->GetIdx()] : nullptr;
    ZQQAtomBase* qb = end->GetIdx() < qatoms.size() ? qatoms[end->GetIdx()] : nullptr;
    if (q == nullptr || qa == nullptr || qb == nullptr) continue;
    ZQAtomBase* refA = ZQStereoReference(qa, qb);
    ZQAtomBase* refB = ZQStereoReference(qb, qa);
    if (refA == nullptr || refB == nullptr) continue;
    const auto* sourceA = dynamic_cast<const ZQQAtomBase*>(refA);
    const auto* sourceB = dynamic_cast<const ZQQAtomBase*>(refB);
    if (sourceA == nullptr || sourceB == nullptr || sourceA->GetSourceAtom() == nullptr ||
        sourceB->GetSourceAtom() == nullptr)
      continue;
    const ZQAtomBase* srcA = sourceA->GetSourceAtom();
    const ZQAtomBase* srcB = sourceB->GetSourceAtom();
    // The value is read against the source atoms of the two stereo references, and 0 skips the
    // bond. A value of 3 is taken as cis below.
    const unsigned v = bond->GetStereo(
        {const_cast<ZQAtomBase*>(srcA), const_cast<ZQAtomBase*>(srcB)}, ZQTagBondStereo);
    if (v == 0) continue;
    if (care) AndStored(*q, new ZQStereoExpr(static_cast<int>(v)));
    // Direction terms go only on double bonds whose two ends are both mapped.
    if (!directions || begin->GetMapNumber() == 0 || end->GetMapNumber() == 0) continue;
    ZQQBondBase* bA = QueryBondBetween(srcA, begin, qbonds);
    ZQQBondBase* bB = QueryBondBetween(srcB, end, qbonds);
    if (bA == nullptr || bB == nullptr) continue;
    const bool cis = v == 3;
    const ZQAtomBase* bAEnd = bA->GetEndAtom();
    const ZQAtomBase* bBBegin = bB->GetBeginAtom();
    // The terms are decided on the bonds as they stand before any is added.
    std::vector<std::pair<ZQQBondBase*, int>> terms;
    terms.emplace_back(bA, bAEnd == q->GetBeginAtom() ? 2 : 1);
    for (ZQIterHolder<ZQQBondBase> e(qa->IterQBonds()); !e.AtEnd(); ++e)
      if (e.Target() != bA && e.Target() != q)
        terms.emplace_back(e.Target(), e->GetBeginAtom() == bAEnd ? 1 : 2);
    const bool bBLeaves = bBBegin == q->GetEndAtom();
    // Example: for a bond that is not cis, where bB begins at q's end atom, bB gets 2. Each other
    // bond of qb that ends at bB's begin atom gets 1.
    terms.emplace_back(bB, cis ? (bBLeaves ? 1 : 2) : (bBLeaves ? 2 : 1));
    for (ZQIterHolder<ZQQBondBase> e(qb->IterQBonds()); !e.AtEnd(); ++e) {
      if (e.Target() == bB || e.Target() == q) continue;
      const bool into = e->GetEndAtom() == bBBegin;
      terms.emplace_back(e.Target(), cis ? (into ? 2 : 1) : (into ? 1 : 2));
    }
    // Every value collected is 1 or 2, so each call adds its term.
    for (const auto& [b, value] : terms) ZQAndBondStereoTerm(b, value);
  }
}

}  // namespace

// Sets are indexed by atom index and cleared per atom. A list atom without list data, or whose
// data is not characters, keeps an empty set and can match no element.
void ZQBuildAllowedElementSets(const ZQMolBase& mol, std::vector<ZQMDLElementSet>& sets) {
  sets.assign(mol.AtomIdxLimit(), ZQMDLElementSet());
  for (ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const unsigned idx = a->GetIdx();
    if (idx >= sets.size()) sets.resize(static_cast<std::size_t>(idx) + 1);
    ZQMDLElementSet& set = sets[idx];
    set.reset();
    switch (AtomType(a.Target())) {
      case 1:
        if (a->HasData(ZQMDLQueryAtomSetTag()))
          if (const auto* list = AtomListData(a.Target()))
            if (list->GetArray() != nullptr) ReadAtomList(list->GetArray(), list->Size(), set);
        break;
      case 2:
        set.set();
        set.reset(1);
        break;
      case 3:
        set.set();
        set.reset(1);
        set.reset(6);
        break;
      default:
        // Plain atoms with an atomic number beyond the set's width get an empty set.
        if (a->GetAtomicNumber() < ZQMDLElementBits) set.set(a->GetAtomicNumber());
        break;
    }
  }
}

// x counts hydrogens that are certain. Without suppress, these are the explicit ones. With
// suppress, they are neighbours that can only be hydrogen. y counts one-bond neighbours whose set
// mixes hydrogen with other elements; each of these adds an optional term, either a terminal
// listed atom or at least one hydrogen. Other mixed neighbours are ignored.
ZQExprBase* ZQAddMDLHydrogenTerms(const ZQAtomBase* atom, ZQExprBase* expr, bool suppress,
                                  const std::vector<ZQMDLElementSet>& sets) {
  const int h = IntTag(atom, ZQMDLQueryAtomHCountTag());
  int x = 0, y = 0;
  ZQExprBase* optional = nullptr;
  if (!suppress) {
    x = static_cast<int>(atom->GetExplicitHCount());
  } else {
    for (ZQIterHolder<ZQBondBase> b(atom->IterBonds()); !b.AtEnd(); ++b) {
      const ZQAtomBase* n = b->OtherEnd(atom);
      const ZQMDLElementSet& s = SetOf(sets, n);
      if (!s.test(1)) continue;
      if (s.count() == 1) {
        ++x;
      } else if (n->GetHvyDegree() == 1) {
        ++y;
        ZQExprBase* term =
            new ZQOrExpr(new ZQTerminalAtomExpr(ZQMDLElementList(s)), new ZQMinHCountExpr(1));
        optional = optional != nullptr ? new ZQAndExpr(optional, term) : term;
      }
    }
  }
  // With no query count and nothing counted, expr comes back untouched.
  if (h == 0 && x == 0 && y == 0) return expr;
  ZQExprBase* count = nullptr;
  // Example with suppress: h=0 and x=2 gives MinHCount(2); h=1 gives exactly x; h=3 and x=1 gives
  // MinHCount(3). A negative h adds no count.
  if (suppress) {
    if (h == 0)
      count = new ZQMinHCountExpr(x);
    else if (h == 1)
      count = new ZQHCountExpr(x);
    else if (h > 1)
      count = new ZQMinHCountExpr(h - 1 + x);
  } else {
    // Without suppress, h=0 adds no count even when x is positive. h=1 asks for exactly x
    // hydrogens and no implicit ones.
    if (h == 1)
      count = new ZQAndExpr(new ZQHCountExpr(x), new ZQImplicitExpr(0));
    else if (h > 1)
      count = new ZQMinHCountExpr(h - 1 + x);
  }
  ZQExprBase* term = optional;
  if (count != nullptr) term = term != nullptr ? new ZQAndExpr(term, count) : count;
  if (term != nullptr) Add(expr, term);
  return expr;
}

bool ZQAndBondStereoTerm(ZQQBondBase* bond, int value) {
  // A null bond or any value other than 1 or 2 returns false and leaves the expression unchanged.
  if (bond == nullptr || (value != 1 && value != 2)) return false;
  AndStored(*bond, new ZQStereoExpr(value));
  return true;
}

bool ZQBuildMDLQueryExpressions(ZQQMolBase& query, const ZQMolBase& mol, unsigned options) {
  query.SetTitle(mol.GetTitle());
  std::vector<ZQMDLElementSet> sets;
  // Sets and candidate marks must exist before any expression is built, since both builders read
  // them.
  ZQBuildAllowedElementSets(mol, sets);
  std::vector<unsigned char> atomMarks, bondMarks;
  ZQFindAromaticCandidates(mol, atomMarks, bondMarks);
  const bool suppress = (options & ZQMDLQuerySuppressH) != 0;

  std::vector<ZQQAtomBase*> qatoms(mol.AtomIdxLimit(), nullptr);
  for (ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const ZQAtomBase* atom = a.Target();
    // With suppress, atoms that may be hydrogen get no query atom. Their qatoms entry stays null,
    // so their bonds are skipped below.
    if (suppress && MayBeHydrogen(sets, atom)) continue;
    auto* qa = dynamic_cast<ZQQAtomBase*>(query.NewAtom(*atom));
    if (qa == nullptr) continue;
    // The built expression is held until SetExpr has returned and is deleted after each iteration.
    std::unique_ptr<ZQExprBase> e(
        AtomExpression(atom, Marked(atomMarks, atom->GetIdx()), options, sets));
    qa->SetMapNumber(atom->GetMapNumber());
    qa->SetExpr(e.get());
    if (atom->GetIdx() >= qatoms.size())
      qatoms.resize(static_cast<std::size_t>(atom->GetIdx()) + 1, nullptr);
    qatoms[atom->GetIdx()] = qa;
  }

  std::vector<ZQQBondBase*> qbonds(mol.BondIdxLimit(), nullptr);
  for (ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b) {
    const ZQBondBase* bond = b.Target();
    const unsigned beginIdx = bond->GetBeginIdx(), endIdx = bond->GetEndIdx();
    ZQQAtomBase* qa = beginIdx < qatoms.size() ? qatoms[beginIdx] : nullptr;
    ZQQAtomBase* qb = endIdx < qatoms.size() ? qatoms[endIdx] : nullptr;
    if (qa == nullptr || qb == nullptr) continue;
    // The bond is created with order 0 and given the query order only when the expression set one.
    auto* qbond = dynamic_cast<ZQQBondBase*>(query.NewBond(qa, qb, 0));
    if (qbond == nullptr) continue;
    unsigned order = 0;
    bool aromatic = false;
    std::unique_ptr<ZQExprBase> e(
        BondExpression(bond, Marked(bondMarks, bond->GetIdx()), options, order, aromatic));
    if (order != 0) qbond->SetOrder(order);
    qbond->SetAromatic(aromatic);
    qbond->SetExpr(e.get());
    if (bond->GetIdx() >= qbonds.size())
      qbonds.resize(static_cast<std::size_t>(bond->GetIdx()) + 1, nullptr);
    qbonds[bond->GetIdx()] = qbond;
  }

  // This runs after every query bond exists, because direction terms are put on the neighbouring
  // bonds.
  AddDoubleBondStereo(mol, options, qatoms, qbonds);

  if ((options & ZQMDLQueryAromaticAtoms) != 0) {
    for (ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
      const ZQAtomBase* atom = a.Target();
      ZQQAtomBase* qa = atom->GetIdx() < qatoms.size() ? qatoms[atom->GetIdx()] : nullptr;
      if (qa == nullptr || !atom->HasStereoSpecified(ZQTagAtomStereo)) continue;
      // The value is taken relative to the neighbours the query atom has:
      // hydrogens left out of the query are not among them, and the search
      // reads the value against the query atom's own neighbours.
      std::vector<ZQAtomBase*> neighbours;
      for (ZQIterHolder<ZQAtomBase> n(atom->IterNbrs()); !n.AtEnd(); ++n)
        if (n->GetIdx() < qatoms.size() && qatoms[n->GetIdx()] != nullptr)
          neighbours.push_back(n.Target());
      // Even a value of 0 is and'ed in as Stereo(0).
      const unsigned v = atom->GetStereo(neighbours, ZQTagAtomStereo);
      AndStored(*qa, new ZQStereoExpr(static_cast<int>(v)));
    }
    const int hTag = ZQMDLQueryAtomHCountTag();
    for (ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
      const ZQAtomBase* atom = a.Target();
      ZQQAtomBase* qa = atom->GetIdx() < qatoms.size() ? qatoms[atom->GetIdx()] : nullptr;
      // Only atoms of reaction part 3 that carry a query hydrogen count or explicit hydrogens get
      // an implicit-hydrogen term.
      if (qa == nullptr || atom->GetReactionPart() != 3) continue;
      const int h = IntTag(atom, hTag);
      const int x = static_cast<int>(atom->GetExplicitHCount());
      if (h == 0 && x == 0) continue;
      // Example: h=3 and x=1 gives 3; h=1 gives x; a negative h gives 0.
      const int v = h < 0 ? 0 : h <= 1 ? x : x + h - 1;
      AndStored(*qa, new ZQImplicitExpr(v));
    }
    // One slot more than the atom index limit; each query atom stores its component label under
    // the component group tag.
    std::vector<int> labels(static_cast<std::size_t>(query.AtomIdxLimit()) + 1, 0);
    ZQLabelConnectedComponents(query, labels.data());
    for (ZQIterHolder<ZQAtomBase> a(query.IterAtoms()); !a.AtEnd(); ++a)
      a->SetData<unsigned int>(ZQTagComponentGroup, static_cast<unsigned>(labels[a->GetIdx()]));
  }

  // Ring membership of the query is perceived only once all atoms and bonds exist.
  ZQPerceiveRingMembership(query);
  return true;
}

bool ZQReadMDLQuery(zqmolistream& in, ZQQMolBase& query, unsigned options) {
  // The scratch molecule is freed when the function returns; false means only that the read
  // failed.
  const std::unique_ptr<ZQMolBase> mol(new ZQDefaultMol);
  if (!ZQReadMDLQueryMol(in, *mol)) return false;
  return ZQBuildMDLQueryExpressions(query, *mol, options);
}

bool ZQReadRXNQuery(zqmolistream& in, ZQQMolBase& query, unsigned options) {
  const std::unique_ptr<ZQMolBase> mol(new ZQDefaultMol);
  if (!ZQReadRXNFile(in, *mol, "", true)) return false;
  // Aromaticity is marked on the scratch RXN molecule before building, so the aromatic and
  // candidate terms see it.
  ZQMarkAromaticAtomsAndBonds(*mol, ZQAromaticModelDefault, true, 0, false);
  return ZQBuildMDLQueryExpressions(query, *mol, options);
}

}  // namespace ROVeza
