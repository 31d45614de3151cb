#pragma once
// Substructure search: a pattern (SMARTS text, query molecule with
// expressions, or a molecule with expression option words) prepared once
// into search plans, then matched against any number of targets: all
// mappings, mappings with distinct target atom sets, the first mapping, or a
// mapping with the first pattern atom on a given atom.

#include <memory>
#include <utility>
#include <vector>

#include "chem/model/query_mol.h"
#include "chem/notation/deferred_tests.h"
#include "chem/notation/match.h"
#include "system/object_cache.h"

namespace ROVeza {

// Generic-data tags written on query atoms and bonds.
inline constexpr int ZQTagSearchOrder = 49;     // int: position in the search order
inline constexpr int ZQTagComponentGroup = 56;  // unsigned int: SMARTS component group

enum ZQSubSearchStepKind : unsigned { SeedAtom = 1, DetachedBond = 2, ClosingBond = 3, Extension = 4 };

// One step of a plan. The expressions belong to the query atoms and bonds.
struct ZQSubSearchStep {
  unsigned kind = 0;
  int atomA = 0;
  int atomB = 0;
  int bond = 0;
  const ZQExprBase* atomExpr = nullptr;
  const ZQExprBase* bondExpr = nullptr;
  ZQSubSearchStep* next = nullptr;
  const ZQAtomBase* pinnedAtom = nullptr;
  const ZQBondBase* pinnedBond = nullptr;
  // The two expressions resolved as tests of this library (null otherwise).
  const ZQQueryExpr* atomTest = nullptr;
  const ZQQueryExpr* bondTest = nullptr;
  ZQ_POOLED_OBJECT(ZQSubSearchStep)
};

// Whether every atom and bond of the query has an expression.
bool ZQQueryHasExpressions(const ZQQMolBase& query);
// Whether query atom x goes before y in the rarest-first order.
bool ZQCompareQueryAtoms(const ZQAtomBase* x, const ZQAtomBase* y);
// Weight of an element for the search order; lower is rarer.
unsigned ZQElementRarity(unsigned atomicNumber);

class ZQSubSearchCore {
 public:
  ZQSubSearchCore();
  ~ZQSubSearchCore();
  ZQSubSearchCore(const ZQSubSearchCore&) = delete;
  ZQSubSearchCore& operator=(const ZQSubSearchCore&) = delete;

  void Reset();
  bool Prepare();
  static bool OrderQuery(ZQQMolBase& query, bool rarest);
  static ZQSubSearchStep* BuildPlan(const ZQQMolBase& query);
  // The matching operations; MatchAll returns null for a target without
  // atoms.
  ZQSystem::ZQIterBase<ZQMatchBase>* MatchAll(const ZQMolBase& target, bool unique) const;
  bool MatchOnce(const ZQMolBase& target) const;
  bool MatchAnchored(const ZQAtomBase* target) const;
  void CopyFrom(const ZQSubSearchCore& other);

  bool IsValid() const { return m_searchPlan != nullptr && m_query.AtomCount() != 0; }
  unsigned m_limit = 1024;
  ZQDefaultQMol m_query;
  ZQSubSearchStep* m_searchPlan = nullptr;
  ZQSubSearchStep* m_anchoredPlan = nullptr;
  ZQComponentGroups m_groups;
  std::vector<ZQAtomBase*> m_stereoAtoms;
  std::vector<ZQAtomBase*> m_terminalAtoms;
  std::vector<ZQBondBase*> m_stereoBonds;

 private:
  struct Context;
  bool Run(Context& c, const std::vector<ZQSubSearchStep*>& steps, std::size_t start) const;
  bool Complete(Context& c) const;
  static void DeletePlan(ZQSubSearchStep*& plan);

  // The plans as arrays, and the query atoms and bonds in order.
  std::vector<ZQSubSearchStep*> m_searchSteps;
  std::vector<ZQSubSearchStep*> m_anchoredSteps;
  std::vector<ZQAtomBase*> m_atoms;
  std::vector<ZQBondBase*> m_bonds;
};

class ZQSubSearch {
 public:
  ZQSubSearch();
  explicit ZQSubSearch(const char* smarts, unsigned options = 0);
  ZQSubSearch(const ZQMolBase& mol, unsigned atomOptions, unsigned bondOptions);
  explicit ZQSubSearch(const ZQQMolBase& query);
  ZQSubSearch(const ZQSubSearch& other);
  ZQSubSearch& operator=(const ZQSubSearch& other);
  ~ZQSubSearch();

  bool Setup(const char* smarts, unsigned options = 0);
  bool Setup(const ZQQMolBase& query);
  bool Setup(const ZQMolBase& mol, unsigned atomOptions, unsigned bondOptions);

  bool IsValid() const { return m_core->IsValid(); }
  // A new iterator over the matches, owned by the caller; null for a target
  // without atoms.
  ZQSystem::ZQIterBase<ZQMatchBase>* Match(const ZQMolBase& target, bool unique = false) const;
  bool SingleMatch(const ZQMolBase& target) const;
  bool AtomMatch(const ZQAtomBase* target) const;

  const ZQQMolBase& QueryMolecule() const { return m_core->m_query; }
  unsigned MatchLimit() const { return m_core->m_limit; }
  bool SetMatchLimit(unsigned limit) {
    m_core->m_limit = limit;
    return true;
  }
  bool PinAtom(const ZQMatchPair<ZQAtomBase>& pair);
  bool PinBond(const ZQMatchPair<ZQBondBase>& pair);
  void ClearPins();

  // The plan used by Match and SingleMatch (head step), for inspection.
  const ZQSubSearchStep* SearchPlan() const { return m_core->m_searchPlan; }
  const ZQSubSearchStep* AnchoredPlan() const { return m_core->m_anchoredPlan; }

 private:
  bool SetupMolecule(const ZQMolBase& mol, unsigned atomOptions, unsigned bondOptions);
  std::unique_ptr<ZQSubSearchCore> m_core;
};

}  // namespace ROVeza
