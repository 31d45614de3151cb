#include "iupac/ring_numbering.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/work_array.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/substructure_search.h"
#include "chem/notation/query_expressions.h"
#include "chem/perceive/bond_walk.h"
#include "system/error_handler.h"
#include "iupac/monocycle_names.h"
#include "iupac/name_dictionary.h"
#include "iupac/naming_core_seam.h"
#include "iupac/naming_seams.h"
#include "iupac/fusion_names.h"
#include "iupac/prefixes.h"
#include "iupac/ring_keys/ring_skeleton.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

// The facts of one ring atom that the numbering criteria compare, gathered
// once per ring so that each of the 2n candidates reads arrays only.
struct RingAtomFacts {
  unsigned element = 0;
  int seniority = 0;
  unsigned attachment = 0;
  unsigned connectivity = 0;
  unsigned substituents = 0;
  LocantCode locant = 0;
  bool hydro = false;
  bool marked = false;
};

constexpr std::size_t kStackFacts = RingPath::kStackAtoms;

class MonocycleFacts {
 public:
  MonocycleFacts(NamingContext& context, const RingPath& path)
      : atoms_(path.count), orders_(path.count) {
    const StylePreset& style = *context.style;
    for (unsigned i = 0; i < path.count; ++i) {
      const ZQAtomBase& atom = *path.atoms[i];
      RingAtomFacts& f = atoms_[i];
      f.element = atom.GetAtomicNumber();
      f.seniority = RingAtomSeniority(f.element);
      f.attachment = AttachmentWeight(context, atom);
      f.connectivity = atom.GetConnectivity();
      f.substituents = SubstituentBondCount(atom);
      const AtomRecord& record = context.atoms[atom.GetIdx()];
      f.locant = record.locant;
      f.marked = record.mark != 0;
      f.hydro = IsHydroPosition(style, atom);
      orders_[i] = path.bonds[i]->GetOrder();
    }
  }
  const RingAtomFacts& Atom(unsigned n, int k, unsigned j) const {
    return atoms_[RingPathAtomIndex(n, k, j)];
  }
  unsigned Order(unsigned n, int k, unsigned j) const { return orders_[RingPathBondIndex(n, k, j)]; }
  // Every atom has the same facts, every bond the same order, and at most
  // one substituent is on the ring: then no criterion can tell two
  // numberings apart, whatever their start and direction.
  bool AllAlike(unsigned n) const {
    unsigned substituents = 0;
    for (unsigned i = 0; i < n; ++i) {
      const RingAtomFacts& x = atoms_[i];
      const RingAtomFacts& y = atoms_[0];
      if (x.element != y.element || x.seniority != y.seniority || x.attachment != y.attachment ||
          x.connectivity != y.connectivity || x.substituents != y.substituents || x.locant != y.locant ||
          x.hydro != y.hydro || x.marked != y.marked || orders_[i] != orders_[0])
        return false;
      substituents += x.substituents;
      if (substituents > 1) return false;
    }
    return true;
  }

 private:
  ROVeza::ZQWorkArray<RingAtomFacts, kStackFacts> atoms_;
  ROVeza::ZQWorkArray<unsigned, kStackFacts> orders_;
};

// +1 when a's value is preferred, -1 when b's, 0 when equal, over the first
// position in [from, n) where the two values differ.
template <class Value>
int FirstDifference(unsigned from, unsigned n, Value value) {
  for (unsigned j = from; j < n; ++j) {
    const int c = value(j);
    if (c != 0) return c;
  }
  return 0;
}

int Higher(unsigned x, unsigned y) { return x > y ? 1 : (x < y ? -1 : 0); }
int HigherSigned(int x, int y) { return x > y ? 1 : (x < y ? -1 : 0); }

// Stored locants of the marked atoms of a: the lower wins.
int CompareStoredLocants(const MonocycleFacts& facts, unsigned n, int a, int b) {
  return FirstDifference(0, n, [&](unsigned j) {
    const RingAtomFacts& x = facts.Atom(n, a, j);
    if (!x.marked) return 0;
    const LocantCode y = facts.Atom(n, b, j).locant;
    return x.locant < y ? 1 : (x.locant > y ? -1 : 0);
  });
}

bool PreferredNumbering(NamingContext& context, const RingPath& path, const MonocycleFacts& facts,
                        int a, int b, bool hetero, bool hydro, int mode, unsigned namedDoubleBond) {
  const unsigned n = path.count;
  auto A = [&](unsigned j) -> const RingAtomFacts& { return facts.Atom(n, a, j); };
  auto B = [&](unsigned j) -> const RingAtomFacts& { return facts.Atom(n, b, j); };
  int c = 0;
  if (hetero) {
    if (A(0).element != B(0).element && A(0).seniority != B(0).seniority)
      return A(0).seniority > B(0).seniority;
    c = FirstDifference(1, n, [&](unsigned j) {
      const bool x = A(j).element == 6, y = B(j).element == 6;
      return x == y ? 0 : (x ? -1 : 1);
    });
    if (c != 0) return c > 0;
    c = FirstDifference(1, n, [&](unsigned j) { return HigherSigned(A(j).seniority, B(j).seniority); });
    if (c != 0) return c > 0;
  }
  // A name such as "2-pyrazoline" says where its one double bond lies; of
  // the numberings the heteroatoms allow, only those that put it there
  // describe the ring the name stands for.
  if (namedDoubleBond >= 1 && namedDoubleBond <= n) {
    const bool x = facts.Order(n, a, namedDoubleBond - 1) == 2;
    const bool y = facts.Order(n, b, namedDoubleBond - 1) == 2;
    if (x != y) return x;
  }
  if (mode == kFusionPrefixMode) {
    c = FirstDifference(0, n, [&](unsigned j) {
      return A(j).marked == B(j).marked ? 0 : (A(j).marked ? 1 : -1);
    });
    if (c != 0) return c > 0;
    return CompareStoredLocants(facts, n, a, b) > 0;
  }
  if (mode == kFusionBaseMode) {
    for (unsigned j = n; j-- > 0;) {
      if (A(j).marked != B(j).marked) return !A(j).marked;
    }
    return CompareStoredLocants(facts, n, a, b) > 0;
  }
  if (!context.style->Flag(13) && hydro) {
    c = FirstDifference(0, n, [&](unsigned j) {
      return A(j).hydro == B(j).hydro ? 0 : (A(j).hydro ? 1 : -1);
    });
    if (c != 0) return c > 0;
  }
  c = FirstDifference(0, n, [&](unsigned j) { return Higher(A(j).attachment, B(j).attachment); });
  if (c != 0) return c > 0;
  if (hydro) {
    c = FirstDifference(0, n, [&](unsigned j) { return Higher(A(j).connectivity, B(j).connectivity); });
    if (c != 0) return c > 0;
  }
  if (!hetero) {
    c = FirstDifference(0, n, [&](unsigned j) {
      const bool x = facts.Order(n, a, j) > 1, y = facts.Order(n, b, j) > 1;
      return x == y ? 0 : (x ? 1 : -1);
    });
    if (c != 0) return c > 0;
    c = FirstDifference(0, n, [&](unsigned j) {
      const bool x = facts.Order(n, a, j) == 2, y = facts.Order(n, b, j) == 2;
      return x == y ? 0 : (x ? 1 : -1);
    });
    if (c != 0) return c > 0;
  }
  c = FirstDifference(0, n, [&](unsigned j) { return Higher(A(j).substituents, B(j).substituents); });
  if (c != 0) return c > 0;
  unsigned total = 0;
  for (unsigned j = 0; j < n; ++j) total += A(j).substituents;
  if (total > 1) {
    std::vector<LocantedName> xs, ys;
    SubstituentNamesByLocant(context, path, a, xs);
    SubstituentNamesByLocant(context, path, b, ys);
    std::vector<const std::string*> xn, yn;
    xn.reserve(xs.size());
    yn.reserve(ys.size());
    for (const LocantedName& e : xs) xn.push_back(&e.name);
    for (const LocantedName& e : ys) yn.push_back(&e.name);
    c = CompareNameLists(xn, yn);
    if (c != 0) return c < 0;
  }
  c = FirstDifference(0, n, [&](unsigned j) { return Higher(A(j).connectivity, B(j).connectivity); });
  if (c != 0) return c > 0;
  if (!hetero) return false;
  return facts.Order(n, a, 0) == 2 && facts.Order(n, b, 0) != 2;
}

// The part's atom of a ring-copy atom, through its map number.
ZQAtomBase* PartAtom(const NamingContext& context, const ZQAtomBase* copyAtom) {
  const unsigned idx = copyAtom->GetMapNumber();
  return idx < context.atomPointers.size() ? context.atomPointers[idx] : nullptr;
}

// Whether the atom lies outside the zone of ring.
bool OutsideZone(const NamingContext& context, const ZQAtomBase* ring, const ZQAtomBase* other) {
  const unsigned r = ring->GetIdx(), o = other->GetIdx();
  const int rz = r < context.zones.size() ? context.zones[r] : 0;
  const int oz = o < context.zones.size() ? context.zones[o] : 0;
  return rz != oz;
}

// Names the substituent on the bond from atom to other, atom marked while it
// is named so that the walk stays on the substituent's side.
std::string SubstituentName(NamingContext& context, ZQAtomBase* atom, ZQAtomBase* other) {
  std::uint8_t& mark = context.atoms[atom->GetIdx()].mark;
  const std::uint8_t saved = mark;
  mark = 1;
  GroupName group;
  CacheFunctionalGroup(context, atom, other, group);
  mark = saved;
  return std::move(group.name);
}

bool Marked(const NamingContext& context, const ZQAtomBase* atom) {
  const unsigned idx = atom->GetIdx();
  return idx < context.atoms.size() && context.atoms[idx].mark != 0;
}

// Reads a template into a molecule whose atoms' isotope masses are labels;
// false when the text does not read.
bool ReadTemplate(ROVeza::ZQMolBase& mol, const char* templ) {
  return templ != nullptr && ROVeza::ZQReadSmilesString(mol, templ, false, false) &&
         mol.AtomCount() != 0;
}

std::vector<const std::string*> NamesOf(const std::vector<LocantedName>& list) {
  std::vector<const std::string*> names;
  names.reserve(list.size());
  for (const LocantedName& e : list) names.push_back(&e.name);
  return names;
}

// The substituents of a candidate numbering: each ring atom with its
// substituent atom and locant, named only when a comparison comes down to
// the names (naming substituents costs far more than listing locants).
struct LazyNames {
  std::vector<std::pair<ZQAtomBase*, ZQAtomBase*>> atoms;  // ring atom, substituent atom
  std::vector<LocantCode> locants;
  std::vector<LocantedName> names;
  bool named = false;

  void Add(ZQAtomBase* part, ZQAtomBase* other, LocantCode locant) {
    atoms.emplace_back(part, other);
    locants.push_back(locant);
  }

  // The names in locant order.
  const std::vector<LocantedName>& Names(NamingContext& context) {
    if (!named) {
      for (std::size_t i = 0; i < atoms.size(); ++i)
        names.push_back({SubstituentName(context, atoms[i].first, atoms[i].second), locants[i]});
      std::stable_sort(names.begin(), names.end(), LocantNameLess);
      named = true;
    }
    return names;
  }
};

int CompareLazyNames(NamingContext& context, LazyNames& x, LazyNames& y) {
  return CompareNameLists(NamesOf(x.Names(context)), NamesOf(y.Names(context)));
}

// One match of a ring-name template as a candidate numbering.
struct TemplateCandidate {
  LocantList attachments;
  LocantList hydro;
  LocantList substituents;
  LazyNames names;
  std::vector<std::pair<unsigned, LocantCode>> locants;  // map number, locant
};

// -1 when x's locants are preferred, 1 when y's, 0 on a full tie: principal
// groups and free valences, hydro positions, substituents, then the
// substituents' names in locant order.
int CompareTemplateCandidates(NamingContext& context, TemplateCandidate& x, TemplateCandidate& y) {
  if (int c = CompareLocantSets(x.attachments, y.attachments)) return c;
  if (int c = CompareLocantSets(x.hydro, y.hydro)) return c;
  if (int c = CompareLocantSets(x.substituents, y.substituents)) return c;
  return CompareLazyNames(context, x.names, y.names);
}

void WriteLocants(NamingContext& context,
                  const std::vector<std::pair<unsigned, LocantCode>>& locants) {
  for (const auto& [index, locant] : locants)
    if (index < context.atoms.size()) context.atoms[index].locant = locant;
}

// Enters what the ring-copy atom target, numbered locant, contributes to a
// candidate's lists: its substituents and principal-group attachments, and
// its hydro position when hydro is set.
void AddPlacement(NamingContext& context, const ZQAtomBase* target, LocantCode locant, bool hydro,
                  TemplateCandidate& candidate) {
  ZQAtomBase* part = PartAtom(context, target);
  if (part == nullptr) return;
  const unsigned s = SubstituentBondCount(*part);
  if (part->GetDegree() > 2 && s > 0) {
    candidate.substituents.insert(candidate.substituents.end(), s, locant);
    candidate.attachments.insert(candidate.attachments.end(), AttachmentWeight(context, *part),
                                 locant);
    ROVeza::ZQForEachBondOfAtom(part, [&](ZQBondBase* bond) {
      ZQAtomBase* other = bond->OtherEnd(part);
      if (!bond->IsInRing() && !Marked(context, other)) candidate.names.Add(part, other, locant);
    });
  }
  if (hydro && IsHydroPosition(*context.style, *part)) candidate.hydro.push_back(locant);
}

// Puts a candidate's lists in ascending locant order.
void SortPlacement(TemplateCandidate& candidate) {
  SortLocants(candidate.attachments);
  if (!candidate.substituents.empty()) SortLocants(candidate.substituents);
  if (!candidate.hydro.empty()) SortLocants(candidate.hydro);
}

// A fusion numbering: each ring-copy atom with its locant.
using FusionPlaces = std::vector<std::pair<const ZQAtomBase*, LocantCode>>;

// The placement lists of a fusion numbering, compared as a template match's
// when the fusion criteria tie (a symmetric system).
TemplateCandidate FusionPlacement(NamingContext& context, const FusionPlaces& places) {
  TemplateCandidate candidate;
  for (const auto& [atom, locant] : places) AddPlacement(context, atom, locant, true, candidate);
  SortPlacement(candidate);
  return candidate;
}

}  // namespace

bool CompareRingNumberings(NamingContext& context, const RingPath& path, int a, int b,
                           bool hetero, bool hydro, int mode, unsigned namedDoubleBond) {
  const MonocycleFacts facts(context, path);
  return PreferredNumbering(context, path, facts, a, b, hetero, hydro, mode, namedDoubleBond);
}

void NumberMonocycle(RingPath& path, NamingContext& context, bool hetero, bool hydro, int mode,
                     unsigned namedDoubleBond) {
  const unsigned n = path.count;
  if (n == 0) return;
  int best = 0;
  {
    const MonocycleFacts facts(context, path);
    auto better = [&](int a, int b) {
      return PreferredNumbering(context, path, facts, a, b, hetero, hydro, mode, namedDoubleBond);
    };
    // A ring whose atoms and bonds are all alike keeps the numbering it
    // has: every candidate compares equal to it, so the search below would
    // only spend time in proportion to the square of the ring size.
    const bool alike = facts.AllAlike(n);
    best = alike ? 0 : (better(-1, 0) ? -1 : 0);
    for (unsigned i = 1; i < n && !alike; ++i) {
      const int forward = static_cast<int>(i);
      if (better(forward, best)) best = forward;
      const int backward = -static_cast<int>(i + 1);
      if (better(backward, best)) best = backward;
    }
  }
  RotateRingPath(path, best);
  path.uniform = IsUniformRing(path) ? 1 : 0;
  if (path.uniform != 0) return;
  for (unsigned j = 0; j < n; ++j) context.atoms[path.atoms[j]->GetIdx()].locant = PlainLocant(j + 1);
}

void SubstituentNamesByLocant(NamingContext& context, const RingPath& path, int k,
                              std::vector<LocantedName>& out) {
  out.clear();
  const unsigned n = path.count;
  for (unsigned j = 0; j < n; ++j) {
    ZQAtomBase* atom = path.atoms[RingPathAtomIndex(n, k, j)];
    std::vector<ZQAtomBase*> others;
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      ZQAtomBase* other = bond->OtherEnd(atom);
      if (OutsideZone(context, atom, other) && !Marked(context, other)) others.push_back(other);
    });
    for (ZQAtomBase* other : others)
      out.push_back({SubstituentName(context, atom, other), PlainLocant(j + 1)});
  }
  std::stable_sort(out.begin(), out.end(), LocantNameLess);
}

LocantCode TemplateLabelToLocant(unsigned label) {
  return MakeLocant(kLocantKindPlain, label % 100, (label % 1000) / 100, label >= 1000 ? 1 : 0);
}

namespace {

// One step of a search plan, resolved for matching numbering templates, and
// the query atoms placed at earlier steps that the step's new atom must be
// bonded to (checks[begin, end)).
struct TemplateStep {
  unsigned kind = 0;
  int atomA = 0;
  int atomB = 0;
  const ROVeza::ZQExprBase* atomExpr = nullptr;
  const ROVeza::ZQQueryExpr* atomTest = nullptr;
  const ROVeza::ZQExprBase* bondExpr = nullptr;
  const ROVeza::ZQQueryExpr* bondTest = nullptr;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Whether the search's query carries a test the early checks do not
// reproduce (stereo, terminal atoms, cis/trans bonds); such a query, and a
// search with pinned atoms or bonds, is matched by the search itself.
bool HasDeferredTests(const ROVeza::ZQQMolBase& query) {
  for (ZQSystem::ZQIterHolder<ROVeza::ZQQAtomBase> a(query.IterQAtoms()); !a.AtEnd(); ++a)
    if (ROVeza::ZQExprHasStereo(a->GetExpr()) || ROVeza::ZQExprHasTerminalAtom(a->GetExpr()))
      return true;
  for (ZQSystem::ZQIterHolder<ROVeza::ZQQBondBase> b(query.IterQBonds()); !b.AtEnd(); ++b)
    if (ROVeza::ZQExprHasCisTrans(b->GetExpr())) return true;
  return false;
}

// The search's own enumeration, for queries with deferred tests.
unsigned MatchBySearch(const ROVeza::ZQSubSearch& search, const ROVeza::ZQMolBase& ring,
                       const std::vector<const ZQAtomBase*>& queryAtoms,
                       const TemplateMatchVisitor& visit) {
  std::unique_ptr<ZQSystem::ZQIterBase<ROVeza::ZQMatchBase>> matches(search.Match(ring, false));
  if (!matches) return 0;
  const ROVeza::ZQQMolBase& query = search.QueryMolecule();
  std::vector<ZQAtomBase*> byIdx(query.AtomIdxLimit(), nullptr);
  std::vector<ZQAtomBase*> images(queryAtoms.size(), nullptr);
  unsigned count = 0;
  bool visiting = true;
  for (; matches->IsValid(); ++*matches) {
    ++count;
    if (!visiting) continue;
    ZQSystem::ZQIterHolder<ROVeza::ZQMatchPair<ZQAtomBase>> pair((**matches).AtomPairs());
    for (; !pair.AtEnd(); ++pair) byIdx[pair->first->GetIdx()] = pair->second;
    for (std::size_t i = 0; i < queryAtoms.size(); ++i) images[i] = byIdx[queryAtoms[i]->GetIdx()];
    visiting = visit(queryAtoms.data(), images.data(), static_cast<unsigned>(images.size()));
  }
  return count;
}

}  // namespace

unsigned MatchNumberingTemplate(const ROVeza::ZQSubSearch& search, const ROVeza::ZQMolBase& ring,
                                const TemplateMatchVisitor& visit) {
  if (!search.IsValid() || ring.AtomCount() == 0) return 0;
  const ROVeza::ZQQMolBase& query = search.QueryMolecule();
  std::vector<const ZQAtomBase*> queryAtoms;
  queryAtoms.reserve(query.AtomCount());
  ROVeza::ZQForEachAtomOfMol(query, [&](ZQAtomBase* atom) { queryAtoms.push_back(atom); });
  bool pinned = false;
  for (const ROVeza::ZQSubSearchStep* s = search.SearchPlan(); s != nullptr; s = s->next)
    pinned = pinned || s->pinnedAtom != nullptr || s->pinnedBond != nullptr;
  if (pinned || HasDeferredTests(query)) return MatchBySearch(search, ring, queryAtoms, visit);

  // The plan's steps, each atom step with the query atoms placed before it
  // that are bonded to its atom.
  const unsigned queryLimit = query.AtomIdxLimit();
  std::vector<const ZQAtomBase*> queryByIdx(queryLimit, nullptr);
  for (const ZQAtomBase* atom : queryAtoms) queryByIdx[atom->GetIdx()] = atom;
  std::vector<unsigned char> placed(queryLimit, 0);
  std::vector<int> checks;
  std::vector<TemplateStep> steps;
  for (const ROVeza::ZQSubSearchStep* s = search.SearchPlan(); s != nullptr; s = s->next) {
    TemplateStep step;
    step.kind = s->kind;
    step.atomA = s->atomA;
    step.atomB = s->atomB;
    step.atomExpr = s->atomExpr;
    step.atomTest = s->atomTest;
    step.bondExpr = s->bondExpr;
    step.bondTest = s->bondTest;
    step.begin = checks.size();
    int added = -1;
    if (s->kind == ROVeza::SeedAtom) added = s->atomA;
    if (s->kind == ROVeza::Extension) added = s->atomB;
    if (added >= 0 && static_cast<unsigned>(added) < queryLimit && queryByIdx[added] != nullptr) {
      ROVeza::ZQForEachBondOfAtom(const_cast<ZQAtomBase*>(queryByIdx[added]), [&](ZQBondBase* bond) {
        const int other = static_cast<int>(bond->OtherEnd(queryByIdx[added])->GetIdx());
        if (placed[other] != 0 && !(s->kind == ROVeza::Extension && other == s->atomA))
          checks.push_back(other);
      });
      placed[added] = 1;
    }
    step.end = checks.size();
    steps.push_back(step);
  }

  // The ring's atoms in the order the search seeds them, and each atom's
  // bonds in the order it extends through them.
  std::vector<ZQAtomBase*> targetAtoms;
  targetAtoms.reserve(ring.AtomCount());
  ROVeza::ZQForEachAtomOfMol(ring, [&](ZQAtomBase* atom) { targetAtoms.push_back(atom); });
  const unsigned targetLimit = ring.AtomIdxLimit();
  // firstBond[i] .. firstBond[i + 1] are the bonds of the atom of index i.
  std::vector<std::size_t> firstBond(targetLimit + 1, 0);
  for (ZQAtomBase* atom : targetAtoms)
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase*) { ++firstBond[atom->GetIdx() + 1]; });
  for (unsigned i = 0; i < targetLimit; ++i) firstBond[i + 1] += firstBond[i];
  std::vector<std::pair<ZQAtomBase*, ZQBondBase*>> bonds(firstBond[targetLimit]);
  {
    std::vector<std::size_t> next(firstBond.begin(), firstBond.end() - 1);
    for (ZQAtomBase* atom : targetAtoms)
      ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
        bonds[next[atom->GetIdx()]++] = {bond->OtherEnd(atom), bond};
      });
  }

  std::vector<ZQAtomBase*> image(queryLimit, nullptr);
  std::vector<unsigned char> used(targetLimit, 0);
  std::vector<std::size_t> cursor(steps.size() + 1, 0);
  std::vector<ZQAtomBase*> images(queryAtoms.size(), nullptr);
  const unsigned limit = search.MatchLimit();
  unsigned count = 0;
  bool visiting = true;

  auto bondedToPlaced = [&](const TemplateStep& step, const ZQAtomBase* atom) {
    for (std::size_t k = step.begin; k < step.end; ++k)
      if (atom->FindBond(image[checks[k]]) == nullptr) return false;
    return true;
  };
  // Places the next candidate of step d; false when none is left.
  auto advance = [&](std::size_t d) -> bool {
    const TemplateStep& step = steps[d];
    std::size_t& at = cursor[d];
    switch (step.kind) {
      case ROVeza::SeedAtom:
        while (at < targetAtoms.size()) {
          ZQAtomBase* t = targetAtoms[at++];
          if (used[t->GetIdx()] != 0) continue;
          if (ROVeza::ZQEvalResolved(step.atomTest, step.atomExpr, t) == ROVeza::ZQTriFalse) continue;
          if (!bondedToPlaced(step, t)) continue;
          image[step.atomA] = t;
          used[t->GetIdx()] = 1;
          return true;
        }
        return false;
      case ROVeza::Extension: {
        const ZQAtomBase* near = image[step.atomA];
        if (near == nullptr) return false;
        const std::size_t first = firstBond[near->GetIdx()];
        const std::size_t last = firstBond[near->GetIdx() + 1];
        while (first + at < last) {
          const auto& [y, tb] = bonds[first + at++];
          if (used[y->GetIdx()] != 0) continue;
          if (ROVeza::ZQEvalResolved(step.atomTest, step.atomExpr, y) == ROVeza::ZQTriFalse) continue;
          if (ROVeza::ZQEvalResolved(step.bondTest, step.bondExpr, tb) == ROVeza::ZQTriFalse) continue;
          if (!bondedToPlaced(step, y)) continue;
          image[step.atomB] = y;
          used[y->GetIdx()] = 1;
          return true;
        }
        return false;
      }
      case ROVeza::ClosingBond: {
        if (at++ != 0) return false;
        const ZQAtomBase* a = image[step.atomA];
        const ZQAtomBase* b = image[step.atomB];
        if (a == nullptr || b == nullptr) return false;
        const ZQBondBase* tb = a->FindBond(b);
        return tb != nullptr &&
               ROVeza::ZQEvalResolved(step.bondTest, step.bondExpr, tb) != ROVeza::ZQTriFalse;
      }
      default:
        return false;
    }
  };
  auto unassign = [&](std::size_t d) {
    const TemplateStep& step = steps[d];
    const int atom = step.kind == ROVeza::SeedAtom    ? step.atomA
                     : step.kind == ROVeza::Extension ? step.atomB
                                                      : -1;
    if (atom < 0 || image[atom] == nullptr) return;
    used[image[atom]->GetIdx()] = 0;
    image[atom] = nullptr;
  };

  // Depth-first over the steps on explicit cursors, in the search's order.
  const std::size_t n = steps.size();
  std::size_t d = 0;
  cursor[0] = 0;
  while (limit == 0 || count < limit) {
    if (d == n) {
      ++count;
      if (visiting) {
        for (std::size_t i = 0; i < queryAtoms.size(); ++i)
          images[i] = image[queryAtoms[i]->GetIdx()];
        visiting = visit(queryAtoms.data(), images.data(), static_cast<unsigned>(images.size()));
      }
    } else if (advance(d)) {
      cursor[++d] = 0;
      continue;
    }
    // Back to the previous step with candidates left.
    if (d == 0) break;
    --d;
    unassign(d);
  }
  if (limit == 1024 && count == 1024)
    ZQSystem::ZQGlobalErrorHandler.Warning(
        "%s", "default number of matches limit reached in substructure search");
  return count;
}

void NumberRingFromTemplate(NamingContext& context, const ROVeza::ZQMolBase& ring,
                            const char* templ, bool exact) {
  ROVeza::ZQDefaultMol pattern;
  if (!ReadTemplate(pattern, templ)) return;
  unsigned options = ROVeza::ZQAtomOptAtomicNumber | ROVeza::ZQAtomOptExplicitDegree;
  if (exact) options |= ROVeza::ZQAtomOptAromaticity;
  ROVeza::ZQSubSearch search(pattern, options, 0);
  if (!search.IsValid()) return;

  TemplateCandidate best;
  bool first = true;
  MatchNumberingTemplate(search, ring, [&](const ZQAtomBase* const* query,
                                           ZQAtomBase* const* targets, unsigned count) {
    TemplateCandidate candidate;
    for (unsigned i = 0; i < count; ++i) {
      const ZQAtomBase* target = targets[i];
      const LocantCode locant = TemplateLabelToLocant(query[i]->GetMass());
      candidate.locants.emplace_back(target->GetMapNumber(), locant);
      AddPlacement(context, target, locant, !exact, candidate);
    }
    SortPlacement(candidate);

    if (first) {
      best = std::move(candidate);
      WriteLocants(context, best.locants);
      first = false;
      return !best.hydro.empty() || !best.substituents.empty();
    }
    if (CompareTemplateCandidates(context, candidate, best) < 0) {
      best = std::move(candidate);
      WriteLocants(context, best.locants);
    }
    return true;
  });
}

namespace {

// The lists by which explicit numberings compete, in comparison order.
struct LowestLocantsCandidate {
  LocantList hetero;
  LocantList heteroBySeniority;
  LocantList attachments;
  LocantList multipleBonds;
  LocantList substituents;
  LazyNames names;
};

int CompareLocantLists(const LowestLocantsCandidate& x, const LowestLocantsCandidate& y) {
  if (int c = CompareLocantSets(x.hetero, y.hetero)) return c;
  if (int c = CompareLocantSets(x.heteroBySeniority, y.heteroBySeniority)) return c;
  if (int c = CompareLocantSets(x.attachments, y.attachments)) return c;
  if (int c = CompareLocantSets(x.multipleBonds, y.multipleBonds)) return c;
  return CompareLocantSets(x.substituents, y.substituents);
}

}  // namespace

void NumberByLowestLocants(NamingContext& context, const ROVeza::ZQMolBase& ring,
                           const std::vector<ExplicitNumbering>& candidates) {
  if (candidates.empty()) return;
  const std::size_t limit = context.atoms.size();
  std::vector<LocantCode> locantOf(limit, 0);
  LowestLocantsCandidate best;
  std::size_t bestIndex = 0;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const ExplicitNumbering& numbering = candidates[k];
    for (const auto& [index, locant] : numbering)
      if (index < limit) locantOf[index] = locant;
    LowestLocantsCandidate candidate;
    // Heteroatoms by seniority, then locant: the most senior element's
    // locants are compared first.
    std::vector<std::pair<int, LocantCode>> senior;
    for (const auto& [index, locant] : numbering) {
      ZQAtomBase* part = index < context.atomPointers.size() ? context.atomPointers[index] : nullptr;
      if (part == nullptr) continue;
      const unsigned element = part->GetAtomicNumber();
      if (element != 6) {
        candidate.hetero.push_back(locant);
        senior.emplace_back(HeteroatomSeniorityIndex(element), locant);
      }
      candidate.attachments.insert(candidate.attachments.end(), AttachmentWeight(context, *part),
                                   locant);
      std::vector<ZQAtomBase*> others;
      ROVeza::ZQForEachBondOfAtom(part, [&](ZQBondBase* bond) {
        ZQAtomBase* other = bond->OtherEnd(part);
        if (!bond->IsInRing() && !Marked(context, other)) others.push_back(other);
      });
      candidate.substituents.insert(candidate.substituents.end(), others.size(), locant);
      for (ZQAtomBase* other : others) candidate.names.Add(part, other, locant);
    }
    std::sort(senior.begin(), senior.end());
    for (const auto& entry : senior) candidate.heteroBySeniority.push_back(entry.second);
    std::vector<std::pair<LocantCode, LocantCode>> multiple;
    ROVeza::ZQForEachBondOfMol(ring, [&](ZQBondBase* bond) {
      if (bond->GetOrder() < 2) return;
      const unsigned a = bond->GetBeginAtom()->GetMapNumber();
      const unsigned b = bond->GetEndAtom()->GetMapNumber();
      const LocantCode x = a < limit ? locantOf[a] : 0, y = b < limit ? locantOf[b] : 0;
      multiple.emplace_back(std::min(x, y), std::max(x, y));
    });
    std::sort(multiple.begin(), multiple.end());
    for (const auto& [low, high] : multiple) {
      candidate.multipleBonds.push_back(low);
      candidate.multipleBonds.push_back(high);
    }
    SortLocants(candidate.hetero);
    SortLocants(candidate.attachments);
    SortLocants(candidate.substituents);
    int c = k == 0 ? -1 : CompareLocantLists(candidate, best);
    if (c == 0) c = CompareLazyNames(context, candidate.names, best.names);
    if (c < 0) {
      best = std::move(candidate);
      bestIndex = k;
    }
  }
  WriteLocants(context, candidates[bestIndex]);
}

int CompareLocantCriteria(const FusionNumberingCandidate& a, const FusionNumberingCandidate& b) {
  if (int c = CompareLocantSets(a.heteroLocants, b.heteroLocants)) return c;
  if (int c = CompareLocantSets(a.heteroSeniority, b.heteroSeniority)) return c;
  if (int c = CompareLocantSets(a.fusionCarbons, b.fusionCarbons)) return c;
  if (int c = CompareLocantSets(a.fusionHeteroatoms, b.fusionHeteroatoms)) return c;
  return CompareLocantSets(a.interior, b.interior);
}

void ApplyNumberingTemplates(NamingContext& context, const ROVeza::ZQMolBase& ring,
                             const NumberingRecord* first) {
  if (first == nullptr || first->key == nullptr) return;
  const unsigned n = ring.AtomCount();
  FusionNumberingCandidate best;
  bool taken = false;
  std::vector<std::pair<unsigned, LocantCode>> locants;
  // The orientation's atoms with their locants; the best one's placement
  // lists are made only when an orientation ties with it.
  FusionPlaces places, bestPlaces;
  TemplateCandidate bestPlacement;
  bool bestPlaced = false;
  ROVeza::ZQWorkArray<const ZQAtomBase*, RingPath::kStackAtoms> byLabel(n + 1, nullptr);
  for (const NumberingRecord* record = first;
       record->key != nullptr && std::string(record->key) == first->key; ++record) {
    ROVeza::ZQDefaultMol pattern;
    if (!ReadTemplate(pattern, record->templ)) continue;
    ROVeza::ZQSubSearch search(pattern, ROVeza::ZQAtomOptExplicitDegree, 0);
    if (!search.IsValid()) continue;
    MatchNumberingTemplate(search, ring, [&](const ZQAtomBase* const* query,
                                             ZQAtomBase* const* targets, unsigned count) {
      byLabel.Fill(nullptr);
      for (unsigned i = 0; i < count; ++i) {
        const unsigned label = query[i]->GetMass();
        if (label >= 1 && label <= n) byLabel[label] = targets[i];
      }
      FusionNumberingCandidate candidate;
      locants.clear();
      places.clear();
      unsigned number = 0, letter = 0;
      for (unsigned place = 1; place <= n; ++place) {
        const ZQAtomBase* atom = byLabel[place];
        if (atom == nullptr) continue;
        const unsigned element = atom->GetAtomicNumber();
        const unsigned degree = atom->GetDegree();
        if (degree == 2 || element != 6) {
          ++number;
          letter = 0;
        } else {
          ++letter;
        }
        const LocantCode locant = MakeLocant(kLocantKindPlain, number, letter);
        locants.emplace_back(atom->GetMapNumber(), locant);
        places.emplace_back(atom, locant);
        if (element != 6) {
          candidate.heteroLocants.push_back(locant);
          candidate.heteroSeniority.push_back(
              static_cast<LocantCode>(HeteroatomSeniorityIndex(element)));
          if (degree == 2) {
            candidate.interior.push_back(1);
          } else {
            candidate.interior.push_back(0);
            candidate.fusionHeteroatoms.push_back(locant);
          }
        } else if (degree != 2) {
          candidate.fusionCarbons.push_back(locant);
        }
      }
      int c = taken ? CompareLocantCriteria(candidate, best) : -1;
      TemplateCandidate placement;
      const bool placed = c == 0;
      if (placed) {
        if (!bestPlaced) {
          bestPlacement = FusionPlacement(context, bestPlaces);
          bestPlaced = true;
        }
        placement = FusionPlacement(context, places);
        c = CompareTemplateCandidates(context, placement, bestPlacement);
      }
      if (c < 0) {
        best = std::move(candidate);
        bestPlaces = places;
        bestPlacement = std::move(placement);
        bestPlaced = placed;
        WriteLocants(context, locants);
        taken = true;
      }
      return true;
    });
  }
}

bool NumberByNumberingTable(const ROVeza::ZQMolBase& ring, NamingContext& context,
                            NameFragment& fragment) {
  const std::string key = BareRingKey(ring);
  const NumberingRecord* record = LookupNumberingTemplate(key.c_str());
  if (ZQIUPACDebugLevel >= 1)
    std::printf("%s Template: %s\n", record != nullptr ? "Found" : "Missing", key.c_str());
  if (record == nullptr || record->fusion == 0) return false;
  ROVeza::ZQMolBase& mutableRing = const_cast<ROVeza::ZQMolBase&>(ring);
  if (!NameOrthoFusedPair(context, fragment, mutableRing) &&
      !NameTricyclicFusion(context, fragment, mutableRing))
    return false;
  ApplyNumberingTemplates(context, ring, record);
  HydroPrefixes(context, fragment, ring);
  RingIonSuffix(ring, context, fragment, true);
  return true;
}

}  // namespace ZQIUPAC
