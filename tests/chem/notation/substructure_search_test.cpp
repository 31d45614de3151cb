/*
 * Tests of the substructure search, which compiles SMARTS text or a query molecule into a
 * ZQSubSearch and yields matches through an owned iterator of ZQMatchBase. The first tests cover
 * the step plans, counts with and without the unique flag, the match limit and its warning,
 * invalid queries, atom pins, copies, component grouping, stereo and recursive expressions. The
 * last test compares, for each molecule of a data file, the count from each search with a count
 * from a separate walk over the graph. Those walks count ordered embeddings, so a symmetric
 * fragment is counted once per mapping, as the search reports it when unique is not asked.
 */
#include "chem/notation/substructure_search.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/property_tags.h"
#include "chem/notation/implied_values.h"
#include "query_test_support.h"
#include "system/interface/message_capture.h"
#include "support/test_data.h"

namespace {

using namespace ROVeza;
using querytest::ReadPerceived;
using ZQSystem::ZQIterHolder;

// Reads and perceives through the shared helper; a failed read is only reported, and the partly
// filled molecule is still returned.
ZQDefaultMol Mol(const char* smiles) {
  ZQDefaultMol mol;
  EXPECT_TRUE(ReadPerceived(mol, smiles)) << smiles;
  return mol;
}

// Match returns null for some targets, such as an empty molecule, so a null iterator counts as
// zero matches; otherwise the iterator is stepped until it is no longer valid.
unsigned Count(const ZQSubSearch& search, const ZQMolBase& target, bool unique = false) {
  std::unique_ptr<ZQSystem::ZQIterBase<ZQMatchBase>> it(search.Match(target, unique));
  unsigned n = 0;
  if (it)
    for (; it->IsValid(); ++*it) ++n;
  return n;
}

// Renders each step as "kind:atomA,atomB " and follows next until null; a null plan gives an empty
// string, and a two-step plan gives text such as "1:1,0 4:1,0 ".
std::string Plan(const ZQSubSearchStep* s) {
  std::string text;
  for (; s != nullptr; s = s->next)
    text += std::to_string(s->kind) + ":" + std::to_string(s->atomA) + "," + std::to_string(s->atomB) + " ";
  return text;
}

TEST(SubSearch, EthanolAndPlanOrder) {
  ZQDefaultMol ethanol = Mol("CCO");
  ZQSubSearch search("C-O");
  ASSERT_TRUE(search.IsValid());
  EXPECT_EQ(Plan(search.SearchPlan()), "1:1,0 4:1,0 ");  // seed O, then C
  std::unique_ptr<ZQSystem::ZQIterBase<ZQMatchBase>> it(search.Match(ethanol, false));
  ASSERT_TRUE(it && it->IsValid());
  const ZQMatchBase& m = **it;
  ASSERT_EQ(m.AtomPairCount(), 2u);
  std::vector<unsigned> targets;
  for (ZQIterHolder<ZQAtomBase> t(ZQMatchTargetAtoms(m)); !t.AtEnd(); ++t) targets.push_back(t->GetAtomicNumber());
  // Target atoms come in query atom order, so the one match of C-O in ethanol lists carbon then
  // oxygen; ethanol has one C-O bond, so the next step ends the iteration.
  EXPECT_EQ(targets, (std::vector<unsigned>{6, 8}));
  ++*it;
  EXPECT_FALSE(it->IsValid());
  // Matches copied survive their iterator.
  std::unique_ptr<ZQSystem::ZQIterBase<ZQMatchBase>> again(search.Match(ethanol, false));
  // Both the copied match and the copied iterator are taken before the source iterator is
  // destroyed, and the checks below read them only after that.
  std::unique_ptr<ZQMatchBase> kept(ZQCopyMatch(**again));
  std::unique_ptr<ZQSystem::ZQIterBase<ZQMatchBase>> copies(again->CreateCopy());
  again.reset();
  EXPECT_EQ(kept->BondPairCount(), 1u);
  EXPECT_TRUE(copies->IsValid());
  EXPECT_EQ((**copies).AtomPairCount(), 2u);
}

TEST(SubSearch, WorkedPlanExample) {
  ZQSubSearch search("CC(N)O");
  // Search plan: seed N, N to C2, C2 to O, C2 to C1.
  EXPECT_EQ(Plan(search.SearchPlan()), "1:2,0 4:2,1 4:1,3 4:1,0 ");
  // Anchored plan: from C1, then N before O under C2.
  EXPECT_EQ(Plan(search.AnchoredPlan()), "1:0,0 4:0,1 4:1,2 4:1,3 ");
  // The anchored numbers are left on the query.
  std::vector<int> numbers;
  for (ZQIterHolder<ZQAtomBase> a(search.QueryMolecule().IterAtoms()); !a.AtEnd(); ++a)
    numbers.push_back(*a->GetData<int>(ZQTagSearchOrder));
  EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3}));
}

TEST(SubSearch, CountsUniqueAndLimits) {
  ZQDefaultMol ethane = Mol("CC");
  ZQDefaultMol benzene = Mol("c1ccccc1");
  ZQSubSearch cc("C-C");
  // Without unique, each mapping counts: C-C on ethane matches in both directions, and benzene
  // gives 6 rotations times 2 directions, which is 12; unique keeps one match per set of target
  // atoms.
  EXPECT_EQ(Count(cc, ethane), 2u);
  EXPECT_EQ(Count(cc, ethane, true), 1u);
  ZQSubSearch ring("c1ccccc1");
  EXPECT_EQ(Count(ring, benzene), 12u);
  EXPECT_EQ(Count(ring, benzene, true), 1u);
  ZQSubSearch anyRing("*1*****1");
  EXPECT_EQ(Count(anyRing, benzene), 12u);
  // Limit 2: the first two in discovery order.
  std::vector<std::vector<ZQAtomBase*>> all;
  {
    // Collected in its own scope so that the unlimited iterator is gone before the limit is
    // changed.
    std::unique_ptr<ZQSystem::ZQIterBase<ZQMatchBase>> it(ring.Match(benzene));
    for (; it->IsValid(); ++*it) {
      all.emplace_back();
      for (ZQIterHolder<ZQAtomBase> t(ZQMatchTargetAtoms(**it)); !t.AtEnd(); ++t) all.back().push_back(t.Target());
    }
  }
  // With a limit of 2 the search must yield the first two entries of the unlimited list, in the
  // same order.
  ring.SetMatchLimit(2);
  std::unique_ptr<ZQSystem::ZQIterBase<ZQMatchBase>> two(ring.Match(benzene));
  unsigned n = 0;
  for (; two->IsValid(); ++*two, ++n) {
    std::vector<ZQAtomBase*> atoms;
    for (ZQIterHolder<ZQAtomBase> t(ZQMatchTargetAtoms(**two)); !t.AtEnd(); ++t) atoms.push_back(t.Target());
    EXPECT_EQ(atoms, all[n]);
  }
  EXPECT_EQ(n, 2u);
  // Setup puts the limit back to the default of 1024, and with a limit of 0 all 12 benzene matches
  // come back, so zero does not cap the count.
  ring.Setup("c1ccccc1");
  EXPECT_EQ(ring.MatchLimit(), 1024u);
  ring.SetMatchLimit(0);
  EXPECT_EQ(Count(ring, benzene), 12u);
}

TEST(SubSearch, DefaultLimitWarning) {
  MessageCapture capture;
  ZQSubSearch carbon("[#6]");
  // A single-atom query on an n-carbon chain gives exactly n matches: 1024 reaches the default
  // limit and warns once, 1023 stays silent, and a limit set by the caller caps at 1000 without a
  // warning.
  ZQDefaultMol chain1024 = Mol(std::string(1024, 'C').c_str());
  ZQDefaultMol chain1023 = Mol(std::string(1023, 'C').c_str());
  EXPECT_EQ(Count(carbon, chain1024), 1024u);
  EXPECT_EQ(capture.Take(), "Warning: default number of matches limit reached in substructure search\n");
  EXPECT_EQ(Count(carbon, chain1023), 1023u);
  EXPECT_EQ(capture.Take(), "");
  carbon.SetMatchLimit(1000);
  EXPECT_EQ(Count(carbon, chain1024), 1000u);
  EXPECT_EQ(capture.Take(), "");
}

TEST(SubSearch, EmptyAndInvalid) {
  ZQDefaultMol empty;
  ZQDefaultMol ethane = Mol("CC");
  ZQSubSearch search("CC");
  // An empty target gives no iterator at all, not an iterator that is invalid from the start.
  EXPECT_EQ(search.Match(empty, false), nullptr);
  EXPECT_FALSE(search.SingleMatch(empty));
  ZQSubSearch none;
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(Count(none, ethane), 0u);
  EXPECT_FALSE(none.SingleMatch(ethane));
  MessageCapture capture;
  ZQSubSearch bad("C(");
  EXPECT_FALSE(bad.IsValid());
  // A SMARTS that fails to parse leaves an empty query, and AtomMatch then fails for every atom.
  EXPECT_EQ(bad.QueryMolecule().AtomCount(), 0u);
  EXPECT_FALSE(bad.AtomMatch(ethane.IterAtoms()->Target()));
  // A query molecule built from bare atoms carries no match expressions, so the search refuses it;
  // the captured text holds both warnings in the order raised.
  ZQDefaultQMol bare;
  bare.NewAtom(6u);
  ZQSubSearch missing(bare);
  EXPECT_FALSE(missing.IsValid());
  EXPECT_EQ(capture.Take(),
            "Warning: Unable to parse SMARTS\nWarning: C(\nWarning:   ^\n"
            "Warning: Attempt to initialize search object with query molecule which is missing expressions\n");
}

TEST(SubSearch, AtomMatchPinsAndCopies) {
  ZQDefaultMol mol = Mol("CCO");
  std::vector<ZQAtomBase*> atoms;
  for (ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(a.Target());
  ZQSubSearch co("CO");
  // In CCO the end carbon does not match "CO" and the middle carbon, bonded to the oxygen, does.
  EXPECT_FALSE(co.AtomMatch(atoms[0]));
  EXPECT_TRUE(co.AtomMatch(atoms[1]));
  ZQSubSearch unknown("[@]");
  for (ZQAtomBase* a : atoms) EXPECT_TRUE(unknown.AtomMatch(a));

  ZQSubSearch cc("[#6]~*");
  // Ordered matches of "[#6]~*" in CCO: C0-C1, C1-C0 and C1-O, so 3.
  EXPECT_EQ(Count(cc, mol), 3u);
  const ZQAtomBase* first = cc.QueryMolecule().IterAtoms()->Target();
  ZQAtomBase* foreign = atoms[0];
  // A pin whose first atom is not a query atom is rejected; pinning the first query atom to the
  // middle carbon leaves only C1-C0 and C1-O, so 2.
  EXPECT_FALSE(cc.PinAtom({foreign, atoms[1]}));
  EXPECT_TRUE(cc.PinAtom({const_cast<ZQAtomBase*>(first), atoms[1]}));
  EXPECT_EQ(Count(cc, mol), 2u);
  EXPECT_TRUE(cc.AtomMatch(atoms[0]));  // pins do not apply
  // The copy and the assigned object both count 3, so pins do not come along with copying or
  // assignment.
  ZQSubSearch copy(cc);
  EXPECT_EQ(Count(copy, mol), 3u);
  ZQSubSearch assigned;
  assigned = cc;
  EXPECT_EQ(Count(assigned, mol), 3u);
  cc.ClearPins();
  EXPECT_EQ(Count(cc, mol), 3u);
}

TEST(SubSearch, GroupsStereoAndRecursion) {
  // A top-level group "(C).(C)" needs its parts in different target components, and "(C.C)" needs
  // them in one; each case counts 2 because both orderings match.
  ZQSubSearch apart("(C).(C)");
  EXPECT_EQ(Count(apart, Mol("CC")), 0u);
  EXPECT_EQ(Count(apart, Mol("C.C")), 2u);
  ZQSubSearch together("(C.C)");
  EXPECT_EQ(Count(together, Mol("C.C")), 0u);
  EXPECT_EQ(Count(together, Mol("CC")), 2u);

  ZQSubSearch chiral("F[C@H](Cl)Br");
  EXPECT_TRUE(chiral.SingleMatch(Mol("F[C@H](Cl)Br")));
  EXPECT_FALSE(chiral.SingleMatch(Mol("F[C@@H](Cl)Br")));
  EXPECT_FALSE(chiral.SingleMatch(Mol("FC(Cl)Br")));
  ZQSubSearch leading("[C@H](F)(Cl)Br");
  EXPECT_TRUE(leading.SingleMatch(Mol("[C@H](F)(Cl)Br")));
  EXPECT_FALSE(leading.SingleMatch(Mol("[C@@H](F)(Cl)Br")));

  ZQSubSearch trans("F/C=C/F");
  EXPECT_TRUE(trans.SingleMatch(Mol("F/C=C/F")));
  EXPECT_FALSE(trans.SingleMatch(Mol("F/C=C\\F")));
  EXPECT_FALSE(trans.SingleMatch(Mol("FC=CF")));
  // "/?" allows trans or unspecified, so a cis bond still fails.
  ZQSubSearch transOrNone("F/?C=C/F");
  EXPECT_FALSE(transOrNone.SingleMatch(Mol("F/C=C\\F")));
  // A cis double bond in a small ring, decided from the ring path.
  ZQSubSearch ringCis("C/C=C\\C");
  EXPECT_TRUE(ringCis.SingleMatch(Mol("C1CC=CCC1")));

  // The recursive expression keeps only a carbon that carries both =O and an OH, so the ester,
  // which has no OH, gives none.
  ZQSubSearch acidCarbon("[C;$(C(=O)[OH])]");
  EXPECT_EQ(Count(acidCarbon, Mol("CC(=O)O")), 1u);
  EXPECT_EQ(Count(acidCarbon, Mol("CC(=O)OC")), 0u);
}

TEST(SubSearch, SelfSearchOfLargeMolecule) {
  // Plans tens of thousands of steps long run without deep recursion.
  ZQDefaultMol chain = Mol(std::string(20000, 'C').c_str());
  // A self-search of a 20000-atom chain has exactly two mappings, the identity and the reversal;
  // the limit is raised so that the default cannot cut the count.
  ZQSubSearch self(chain, ZQAtomOptAutomorph, ZQBondOptAutomorph);
  ASSERT_TRUE(self.IsValid());
  self.SetMatchLimit(1000000);
  EXPECT_TRUE(self.SingleMatch(chain));
  EXPECT_EQ(Count(self, chain), 2u);
  ZQDefaultMol ring = Mol("C1CCCCC1");
  ZQSubSearch automorph(ring, ZQAtomOptAutomorph, ZQBondOptAutomorph);
  std::unique_ptr<ZQSystem::ZQIterBase<ZQMatchBase>> it(automorph.Match(ring, false));
  unsigned identities = 0;
  unsigned n = 0;
  for (; it->IsValid(); ++*it, ++n) {
    bool identity = true;
    for (ZQIterHolder<ZQMatchPair<ZQAtomBase>> p((**it).AtomPairs()); !p.AtEnd(); ++p)
      identity = identity && p->first->GetIdx() == p->second->GetIdx();
    identities += identity ? 1 : 0;
  }
  // Cyclohexane has 12 automorphisms, 6 rotations times 2 reflections, and only one of them keeps
  // every atom in place.
  EXPECT_EQ(n, 12u);
  EXPECT_EQ(identities, 1u);
}

// ---- real molecules against counts derived by walking the graph ----

bool DefaultEdge(const ZQBondBase* b) { return b->GetOrder() == 1 || b->IsAromatic(); }
// DefaultEdge accepts single or aromatic bonds, the bond SMARTS assumes when none is written
// between two atoms; Aliph stands for an upper-case SMARTS element symbol, that element and not
// aromatic.
bool DoubleNotAromatic(const ZQBondBase* b) { return b->GetOrder() == 2 && !b->IsAromatic(); }
bool Aliph(const ZQAtomBase* a, unsigned z) { return a->GetAtomicNumber() == z && !a->IsAromatic(); }

std::vector<ZQAtomBase*> AtomsOf(const ZQMolBase& mol) {
  std::vector<ZQAtomBase*> out;
  for (ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) out.push_back(a.Target());
  return out;
}
// Each entry pairs a neighbour, found through OtherEnd, with the bond that leads to it.
std::vector<std::pair<ZQAtomBase*, ZQBondBase*>> Nbrs(const ZQAtomBase* a) {
  std::vector<std::pair<ZQAtomBase*, ZQBondBase*>> out;
  for (ZQIterHolder<ZQBondBase> b(a->IterBonds()); !b.AtEnd(); ++b) out.emplace_back(b->OtherEnd(a), b.Target());
  return out;
}

// Center atom with two distinct neighbours (first by rule 1, second by rule
// 2): ordered triples.
unsigned CenterTriples(const ZQMolBase& mol, const std::function<bool(const ZQAtomBase*)>& center,
                       const std::function<bool(const ZQAtomBase*, const ZQBondBase*)>& first,
                       const std::function<bool(const ZQAtomBase*, const ZQBondBase*)>& second) {
  // Counts ordered pairs of two different neighbours of each accepted centre; a carboxyl carbon
  // with one =O and one OH adds exactly 1.
  unsigned n = 0;
  for (ZQAtomBase* c : AtomsOf(mol)) {
    if (!center(c)) continue;
    const auto nbrs = Nbrs(c);
    for (const auto& [x, bx] : nbrs)
      for (const auto& [y, by] : nbrs)
        if (x != y && first(x, bx) && second(y, by)) ++n;
  }
  return n;
}

// One count per accepted centre and accepted neighbour bond, matching a two-atom query anchored at
// the centre.
unsigned Pairs(const ZQMolBase& mol, const std::function<bool(const ZQAtomBase*)>& center,
               const std::function<bool(const ZQAtomBase*, const ZQBondBase*)>& other) {
  unsigned n = 0;
  for (ZQAtomBase* c : AtomsOf(mol)) {
    if (!center(c)) continue;
    for (const auto& [x, bx] : Nbrs(c)) n += other(x, bx) ? 1 : 0;
  }
  return n;
}

// Ordered 6-cycles (closed simple paths) over accepted atoms and bonds.
unsigned SixCycles(const ZQMolBase& mol, const std::function<bool(const ZQAtomBase*)>& atomOk) {
  unsigned n = 0;
  std::vector<const ZQAtomBase*> path;
  std::function<void(const ZQAtomBase*)> walk = [&](const ZQAtomBase* a) {
    for (const auto& [x, b] : Nbrs(a)) {
      if (!DefaultEdge(b) || !atomOk(x)) continue;
      if (path.size() == 6) break;
      if (path.size() == 5) {
        if (x == path[0]) continue;
        bool used = std::find(path.begin(), path.end(), x) != path.end();
        if (used) continue;
        const ZQBondBase* back = x->FindBond(path[0]);
        if (back != nullptr && DefaultEdge(back)) ++n;
        continue;
      }
      if (std::find(path.begin(), path.end(), x) != path.end()) continue;
      path.push_back(x);
      walk(x);
      path.pop_back();
    }
  };
  for (ZQAtomBase* a : AtomsOf(mol)) {
    if (!atomOk(a)) continue;
    path.assign(1, a);
    walk(a);
  }
  return n;
}

// Each case holds a name for failure messages, the SMARTS under test and an independent counter
// for the expected number.
struct RealCase {
  const char* name;
  const char* smarts;
  std::function<unsigned(const ZQMolBase&)> count;
};

TEST(SubSearch, RealMoleculeCounts) {
  const std::string path = vk_test_support::TestDataPath("wehi10k.smi");
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << "cannot read " << path;
  const std::vector<RealCase> cases = {
      {"carboxylic acid", "[CX3](=O)[OX2H1]",
       [](const ZQMolBase& m) {
         return CenterTriples(
             m, [](const ZQAtomBase* c) { return Aliph(c, 6) && c->GetConnectivity() == 3; },
             [](const ZQAtomBase* o, const ZQBondBase* b) { return Aliph(o, 8) && DoubleNotAromatic(b); },
             [](const ZQAtomBase* o, const ZQBondBase* b) {
               return Aliph(o, 8) && o->GetConnectivity() == 2 && o->GetHCount() == 1 && DefaultEdge(b);
             });
       }},
      {"primary amine", "[NX3;H2][#6]",
       [](const ZQMolBase& m) {
         return Pairs(
             m, [](const ZQAtomBase* a) { return Aliph(a, 7) && a->GetConnectivity() == 3 && a->GetHCount() == 2; },
             [](const ZQAtomBase* x, const ZQBondBase* b) { return x->GetAtomicNumber() == 6 && DefaultEdge(b); });
       }},
      {"aromatic six-ring", "c1ccccc1",
       [](const ZQMolBase& m) {
         return SixCycles(m, [](const ZQAtomBase* a) { return a->GetAtomicNumber() == 6 && a->IsAromatic(); });
       }},
      {"ring of six", "*1*****1", [](const ZQMolBase& m) { return SixCycles(m, [](const ZQAtomBase*) { return true; }); }},
      {"halogen on aromatic carbon", "c[F,Cl,Br,I]",
       [](const ZQMolBase& m) {
         return Pairs(
             m, [](const ZQAtomBase* a) { return a->GetAtomicNumber() == 6 && a->IsAromatic(); },
             [](const ZQAtomBase* x, const ZQBondBase* b) {
               const unsigned z = x->GetAtomicNumber();
               return (z == 9 || z == 17 || z == 35 || z == 53) && DefaultEdge(b);
             });
       }},
      {"amide", "[CX3](=O)[NX3]",
       [](const ZQMolBase& m) {
         return CenterTriples(
             m, [](const ZQAtomBase* c) { return Aliph(c, 6) && c->GetConnectivity() == 3; },
             [](const ZQAtomBase* o, const ZQBondBase* b) { return Aliph(o, 8) && DoubleNotAromatic(b); },
             [](const ZQAtomBase* n, const ZQBondBase* b) {
               return Aliph(n, 7) && n->GetConnectivity() == 3 && DefaultEdge(b);
             });
       }},
      {"nitro", "[N+](=O)[O-]",
       [](const ZQMolBase& m) {
         return CenterTriples(
             m, [](const ZQAtomBase* c) { return Aliph(c, 7) && c->GetFormalCharge() == 1; },
             [](const ZQAtomBase* o, const ZQBondBase* b) { return Aliph(o, 8) && DoubleNotAromatic(b); },
             [](const ZQAtomBase* o, const ZQBondBase* b) {
               return Aliph(o, 8) && o->GetFormalCharge() == -1 && DefaultEdge(b);
             });
       }},
      {"recursive carbonyl carbon", "[C;$(C=O)]",
       [](const ZQMolBase& m) {
         unsigned n = 0;
         for (ZQAtomBase* c : AtomsOf(m)) {
           if (!Aliph(c, 6)) continue;
           bool carbonyl = false;
           for (const auto& [o, b] : Nbrs(c)) carbonyl = carbonyl || (Aliph(o, 8) && DoubleNotAromatic(b));
           n += carbonyl ? 1 : 0;
         }
         return n;
       }},
      {"ring bonds and sizes", "[R2;r6]",
       [](const ZQMolBase& m) {
         unsigned n = 0;
         for (ZQAtomBase* a : AtomsOf(m)) {
           unsigned ringBonds = 0;
           for (const auto& [x, b] : Nbrs(a)) ringBonds += b->IsInRing() ? 1 : 0;
           // The expected count asks for exactly two ring bonds on the atom and a smallest ring of
           // six through it.
           n += (ringBonds == 2 && ZQMinRingThroughAtom(a) == 6) ? 1 : 0;
         }
         return n;
       }},
  };
  std::vector<std::unique_ptr<ZQSubSearch>> searches;
  for (const RealCase& c : cases) {
    searches.push_back(std::make_unique<ZQSubSearch>(c.smarts));
    ASSERT_TRUE(searches.back()->IsValid()) << c.smarts;
  }
  std::vector<unsigned> totals(cases.size(), 0);
  std::string line;
  unsigned molecules = 0;
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  ZQDefaultMol mol;
  while (std::getline(in, line)) {
    // Only the text before the first space, tab or carriage return is taken as SMILES; empty or
    // unreadable lines are skipped and not counted.
    const std::size_t cut = line.find_first_of(" \t\r");
    const std::string smiles = line.substr(0, cut);
    if (smiles.empty() || !ReadPerceived(mol, smiles)) continue;
    ++molecules;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      // The expected number is capped at 1024 because the default match limit stops the search
      // there.
      const unsigned expected = std::min(1024u, cases[i].count(mol));
      const unsigned found = Count(*searches[i], mol);
      totals[i] += found;
      // ASSERT stops the test at the first molecule where the search and the walk disagree.
      ASSERT_EQ(found, expected) << cases[i].name << " in " << smiles;
    }
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(2);
  // Each case must find something somewhere in the file, so no case passes just by counting zero
  // everywhere.
  EXPECT_GT(molecules, 9000u);
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_GT(totals[i], 0u) << cases[i].name;
}

}  // namespace
