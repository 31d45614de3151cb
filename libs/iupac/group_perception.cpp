#include "iupac/group_perception.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/neighbour_queries.h"
#include "iupac/group_tables.h"
#include "iupac/naming_context.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

constexpr int kDummyPrefixCode = 323;
constexpr int kChargedOtherCode = 321;
constexpr int kNeutralOtherCode = 322;

// Elements whose atoms get 321 or 322 when no entry of their list matches;
// the other elements with a list get 0.
bool FallsBackToOtherCode(unsigned z) {
  switch (z) {
    case 1: case 5: case 13: case 14: case 31: case 32: case 33: case 49: case 50: case 51:
    case 81: case 82: case 83:
      return true;
    default:
      return false;
  }
}

// What the first-pass entries of one atom test, the bond walks done once
// and only when an entry needs them.
class AtomFacts {
 public:
  explicit AtomFacts(const ZQAtomBase* atom) : m_atom(atom) {}

  bool Holds(Pass1Condition condition) {
    switch (condition) {
      case Pass1Condition::kNone: return true;
      case Pass1Condition::kOneDoubleBond: return DoubleBonds() == 1;
      case Pass1Condition::kTwoDoubleBonds: return DoubleBonds() == 2;
      case Pass1Condition::kThreeDoubleBonds: return DoubleBonds() == 3;
      case Pass1Condition::kTripleBond: return ROVeza::ZQHasTripleBond(m_atom);
      case Pass1Condition::kDoubleNbrCarbon: return IsCarbon(ROVeza::ZQNbrViaFirstDoubleBond(m_atom));
      case Pass1Condition::kDoubleNbrNotCarbon:
        return !IsCarbon(ROVeza::ZQNbrViaFirstDoubleBond(m_atom));
      case Pass1Condition::kFirstNbrCarbon: return IsCarbon(ROVeza::ZQFirstNbr(m_atom));
      case Pass1Condition::kFirstNbrNotCarbon: return !IsCarbon(ROVeza::ZQFirstNbr(m_atom));
    }
    return false;
  }

 private:
  static bool IsCarbon(const ZQAtomBase* atom) {
    return atom != nullptr && atom->GetAtomicNumber() == 6;
  }
  int DoubleBonds() {
    if (m_doubleBonds < 0) m_doubleBonds = ROVeza::ZQCountDoubleBonds(m_atom);
    return m_doubleBonds;
  }

  const ZQAtomBase* m_atom;
  int m_doubleBonds = -1;
};

int Pass1Code(const ZQAtomBase* atom, const NamingContext& context) {
  if (atom->IsInRing()) return 0;
  const unsigned z = atom->GetAtomicNumber();
  if (z == 0) {
    // A dummy atom is an attachment point ("prefix") unless it carried a
    // map number when naming began.
    const unsigned map = atom->GetMapNumber();
    if (map >= context.atoms.size()) return 0;
    return context.atoms[map].savedMapNumber == 0 ? kDummyPrefixCode : 0;
  }
  const int charge = atom->GetFormalCharge();
  const unsigned bonds = atom->GetDegree();
  const unsigned valence = atom->GetValence();
  const unsigned hydrogens = atom->GetImplicitHCount();
  const std::span<const Pass1Entry> entries = group_tables::Pass1EntriesOf(z);
  AtomFacts facts(atom);
  for (const Pass1Entry& e : entries) {
    if (e.charge != charge || bonds < e.minBonds || bonds > e.maxBonds || valence != e.valence)
      continue;
    if (e.hydrogenMask != 0xffff && (hydrogens >= 16 || !(e.hydrogenMask & (1u << hydrogens))))
      continue;
    if (facts.Holds(e.condition)) return e.code;
  }
  if (entries.empty() || FallsBackToOtherCode(z))
    return charge != 0 ? kChargedOtherCode : kNeutralOtherCode;
  return 0;
}

// The code of a record in word 4, 5 or 6.
std::int32_t WordOf(const AtomRecord& record, int word) {
  switch (word) {
    case 4: return record.pass1Code;
    case 5: return record.pass2Code;
    default: return record.pass3Code;
  }
}

// Counts of neighbour codes for the atom being refined. The counts are
// cleared lazily: only the positions counted for the previous atom are
// reset before the next atom's neighbours are counted.
class NeighbourTally {
 public:
  // Counts the neighbours of the atom by their code in the given word and
  // notes the codes across its first double and first triple bond.
  GroupNeighbourView Tally(const ZQAtomBase* atom, const std::vector<AtomRecord>& records,
                           int word) {
    for (std::int32_t code : m_last) m_counts[code] = 0;
    for (std::int32_t code : m_extra) m_counts[code] = 0;
    m_extra.clear();
    GroupNeighbourView view;
    view.counts = m_counts;
    unsigned k = 0;
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      const ZQAtomBase* nbr = bond->OtherEnd(atom);
      const unsigned slot = k++;
      if (nbr == nullptr || nbr->GetIdx() >= records.size()) return;
      const std::int32_t code = WordOf(records[nbr->GetIdx()], word);
      const unsigned order = bond->GetOrder();
      if (order == 2) {
        if (view.doublePartnerCode < 0) view.doublePartnerCode = code;
        if (nbr->GetAtomicNumber() == 6) view.doubleBondToCarbon = true;
      } else if (order == 3 && view.triplePartnerCode < 0) {
        view.triplePartnerCode = code;
      }
      if (code <= 0 || code >= kGroupCodeLimit) return;
      if (slot < m_last.size())
        m_last[slot] = code;
      else
        m_extra.push_back(code);  // more bonds than any entry code stands for
      ++m_counts[code];
    });
    return view;
  }

 private:
  std::array<std::uint8_t, kGroupCodeLimit> m_counts{};
  std::array<std::int32_t, 4> m_last{};
  std::vector<std::int32_t> m_extra;
};

bool InRanges(int code, std::span<const std::uint16_t> ranges) {
  for (std::size_t i = 0; i + 1 < ranges.size(); i += 2)
    if (code >= ranges[i] && code <= ranges[i + 1]) return true;
  return false;
}

bool RuleHolds(const GroupRule& rule, const GroupNeighbourView& view) {
  const std::span<const std::uint16_t> operands =
      group_tables::RuleOperands().subspan(rule.firstOperand, rule.operandCount);
  switch (rule.kind) {
    case RuleTestKind::kCountSum: {
      unsigned sum = 0;
      for (std::uint16_t code : operands) sum += view.counts[code];
      return sum == rule.target;
    }
    case RuleTestKind::kDoublePartner:
      return InRanges(view.doublePartnerCode, operands);
    case RuleTestKind::kTriplePartner:
      return InRanges(view.triplePartnerCode, operands);
    case RuleTestKind::kDoubleBondToCarbon:
      return view.doubleBondToCarbon;
  }
  return false;
}

}  // namespace

int RefineGroupCode(int pass, int code, const GroupNeighbourView& view) {
  int list = group_tables::RuleListOf(pass, code);
  if (list < 0 || view.counts.size() < static_cast<std::size_t>(kGroupCodeLimit)) return code;
  const std::span<const GroupRuleList> lists = group_tables::RuleLists();
  const std::span<const GroupRule> rules = group_tables::Rules();
  // A bracketed list that is entered decides finally, so the walk never
  // returns to an outer list.
  for (;;) {
    const GroupRuleList& current = lists[list];
    int next = -1;
    for (unsigned i = 0; i < current.ruleCount; ++i) {
      const GroupRule& rule = rules[current.firstRule + i];
      if (!RuleHolds(rule, view)) continue;
      if (rule.result >= 0) return rule.result;
      next = rule.subList;
      break;
    }
    if (next < 0) return current.elseCode >= 0 ? current.elseCode : code;
    list = next;
  }
}

bool HasDoubleBondToCarbon(const ZQAtomBase* atom) {
  bool found = false;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    if (found || bond->GetOrder() != 2) return;
    const ZQAtomBase* other = bond->OtherEnd(atom);
    found = other != nullptr && other->GetAtomicNumber() == 6;
  });
  return found;
}

void PerceiveCharacteristicGroups(NamingContext& context) {
  std::vector<AtomRecord>& records = context.atoms;
  const ROVeza::ZQMolBase& mol = *context.mol;

  ROVeza::ZQForEachAtomOfMol(mol, [&](ZQAtomBase* atom) {
    if (atom->GetIdx() >= records.size()) return;
    AtomRecord& record = records[atom->GetIdx()];
    record.pass1Code = record.finalCode = Pass1Code(atom, context);
  });

  NeighbourTally tally;
  // Pass p reads word p + 2 and writes word p + 3 (pass 4: word 3).
  for (int pass = 2; pass <= 4; ++pass) {
    const int word = pass + 2;
    ROVeza::ZQForEachAtomOfMol(mol, [&](ZQAtomBase* atom) {
      if (atom->GetIdx() >= records.size()) return;
      AtomRecord& record = records[atom->GetIdx()];
      std::int32_t code = WordOf(record, word);
      if (group_tables::RuleListOf(pass, code) >= 0)
        code = RefineGroupCode(pass, code, tally.Tally(atom, records, word));
      if (pass == 2)
        record.pass2Code = code;
      else if (pass == 3)
        record.pass3Code = code;
      else
        record.finalCode = code;
    });
  }
}

}  // namespace ZQIUPAC
