/*
 * Checks how the MDL query builder turns molfile and RXN query data into expression trees on query
 * atoms and bonds, and what those trees match. Fixtures are written by Molfile from FixAtom and
 * FixBond records plus raw property lines, and Rxn can wrap two of them into one reaction.
 * ReadQuery picks the reaction or the molfile query reader by the text's first four characters and
 * passes an option word whose bits the cases exercise alone and together. Render prints a tree as
 * nested text, and RenderQuery lists each query atom's tree and then each query bond's, so
 * expected vectors follow atom index, then bond index. Later tests run the builder over real SD
 * files, where each record must match itself read as a molecule.
 */
#include "chem/formats/mdl_expression_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mdl_molfile.h"
#include "chem/formats/mdl_tags.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/query_mol.h"
#include "chem/notation/substructure_search.h"
#include "support/test_data.h"
#include "system/interface/message_capture.h"
#include "system/iterator.h"

namespace ROVeza {
namespace {

using ZQSystem::ZQIterHolder;

// One atom line of a fixture: symbol, hydrogen-count field, stereo care,
// reaction component type (2 product), map number, coordinates.
struct FixAtom {
  const char* symbol;
  // 0 leaves the count open, 1 means no hydrogens beyond those drawn, and n above 1 means at least
  // n-1, as the trees h(0) and minh(2) for counts 1 and 3 show.
  int hcount = 0;
  // Stereo care flag; a cis/trans term is built only when both carbons of the double bond carry
  // it.
  int care = 0;
  int rxn = 0;
  // Atom-atom map number; under option 0x8, mapped ends give bond-direction terms even without
  // care.
  int map = 0;
  // Only x and y are settable, since z is always written as 0; the stereo tests depend on these 2D
  // positions.
  double x = 0, y = 0;
};
// One bond line: atoms from 1, MDL bond type, stereo, topology.
struct FixBond {
  int a, b, type;
  // Bond stereo column; the tetrahedral test uses 1 and 6 for the two wedge kinds.
  int stereo = 0;
  // Topology column: 0 for either, 1 for ring, 2 for chain, as the topology cases show.
  int topology = 0;
};

std::string Molfile(const std::vector<FixAtom>& atoms, const std::vector<FixBond>& bonds,
                    const std::vector<std::string>& props = {}, const char* title = "fixture") {
  // The title goes on the first line and "  test" on the second, and the third is left blank.
  std::string text = std::string(title) + "\n  test\n\n";
  char line[128];
  std::snprintf(line, sizeof line, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", atoms.size(),
                bonds.size());
  text += line;
  for (const FixAtom& a : atoms) {
    // After the symbol come three zero columns, then hydrogen count and stereo care, two zero
    // columns, reaction component type, one zero column and the map number.
    std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0  0  0%3d%3d  0  0%3d  0%3d  0  0\n",
                  a.x, a.y, 0.0, a.symbol, a.hcount, a.care, a.rxn, a.map);
    text += line;
  }
  for (const FixBond& b : bonds) {
    // Bond-line columns in order: both atoms, type, stereo, a zero column, topology, and a closing
    // zero column.
    std::snprintf(line, sizeof line, "%3d%3d%3d%3d  0%3d  0\n", b.a, b.b, b.type, b.stereo,
                  b.topology);
    text += line;
  }
  // Property lines are appended unchanged before M  END, so each must already be in property-line
  // form.
  for (const std::string& p : props) text += p + "\n";
  return text + "M  END\n";
}

std::string Rxn(const std::string& reactant, const std::string& product) {
  // A one-reactant, one-product reaction: a blank name, a program line and a blank comment line,
  // then the counts "  1  1", then each molfile after its own $MOL line, reactant first.
  return "$RXN\n\n  test\n\n  1  1\n$MOL\n" + reactant + "$MOL\n" + product;
}

// A ring of n carbons (atoms 1 to n) with the given bond types around it.
std::vector<FixBond> RingBonds(const std::vector<int>& types) {
  std::vector<FixBond> bonds;
  const int n = static_cast<int>(types.size());
  // Atoms wrap around: four types give the bonds 1-2, 2-3, 3-4 and 4-1.
  for (int i = 0; i < n; ++i) bonds.push_back({i + 1, (i + 1) % n + 1, types[i]});
  return bonds;
}

std::string RenderSet(const std::vector<unsigned>& allowed, unsigned bits) {
  std::vector<unsigned> missing;
  // allowed must be sorted ascending, because one index k walks it alongside z; every z below bits
  // that it lacks goes into missing.
  for (unsigned z = 0, k = 0; z < bits; ++z) {
    if (k < allowed.size() && allowed[k] == z)
      ++k;
    else
      missing.push_back(z);
  }
  // When more than half of the bits are allowed, the complement is printed instead: an exclusion
  // list of N and O prints [all-7,8], and an empty set prints [].
  const bool inverse = allowed.size() > bits / 2;
  std::string text = inverse ? "[all-" : "[";
  bool first = true;
  for (unsigned z : inverse ? missing : allowed) {
    text += (first ? "" : ",") + std::to_string(z);
    first = false;
  }
  return text + "]";
}

// The tree as text: kinds by name, held values in parentheses.
std::string Render(const ZQExprBase* e) {
  // A null tree prints as "null", so an absent tree shows in the compared text.
  if (e == nullptr) return "null";
  const auto value = [e](const char* name) {
    int v = 0;
    if (auto* x = dynamic_cast<const ZQElementExpr*>(e))
      v = x->Value();
    else if (auto* x = dynamic_cast<const ZQAromaticExpr*>(e))
      v = x->Value();
    else if (auto* x = dynamic_cast<const ZQHCountExpr*>(e))
      v = x->Value();
    else if (auto* x = dynamic_cast<const ZQMinHCountExpr*>(e))
      v = x->Value();
    else if (auto* x = dynamic_cast<const ZQChargeExpr*>(e))
      v = x->Value();
    else if (auto* x = dynamic_cast<const ZQHvyDegreeExpr*>(e))
      v = x->Value();
    else if (auto* x = dynamic_cast<const ZQImplicitExpr*>(e))
      v = x->Value();
    else if (auto* x = dynamic_cast<const ZQRingExpr*>(e))
      v = x->Value();
    else if (auto* x = dynamic_cast<const ZQRingBondCountExpr*>(e))
      v = x->Value();
    else if (auto* x = dynamic_cast<const ZQStereoExpr*>(e))
      v = x->Value();
    else if (auto* x = dynamic_cast<const ZQBondOrderExpr*>(e))
      v = x->Value();
    else if (auto* x = dynamic_cast<const ZQSaturationExpr*>(e))
      v = x->Saturated();
    // The valued kinds are tried one by one with dynamic_cast and their Value is printed, or
    // Saturated for the saturation test; a kind missing from the chain prints 0.
    return std::string(name) + "(" + std::to_string(v) + ")";
  };
  const auto set = [](const auto* x) {
    std::vector<unsigned> list;
    // Allows is probed for every value from 0 to 255, so every set kind prints the same way
    // whatever it stores inside.
    for (unsigned z = 0; z < 256; ++z)
      if (x->Allows(z)) list.push_back(z);
    return RenderSet(list, ZQMDLElementBits);
  };
  // Binary and not nodes are recognised by class first, and Kind only decides between "and" and
  // "or".
  if (auto* b = dynamic_cast<const ZQBinaryExpr*>(e))
    return std::string(e->Kind() == ZQKindAnd ? "and(" : "or(") + Render(b->Left()) + "," +
           Render(b->Right()) + ")";
  if (auto* n = dynamic_cast<const ZQNotExpr*>(e)) return "not(" + Render(n->Child()) + ")";
  // Heavy degree is tested by class before the switch, so it prints as hvy whatever Kind it
  // reports.
  if (dynamic_cast<const ZQHvyDegreeExpr*>(e)) return value("hvy");
  switch (e->Kind()) {
    case ZQKindConst:
      return "const";
    case ZQKindElement:
      return value("elem");
    case ZQKindAromatic:
      return value("arom");
    case ZQKindHCount:
      return value("h");
    case ZQKindMinHCount:
      return value("minh");
    case ZQKindCharge:
      return value("chg");
    case ZQKindImplicit:
      return value("imp");
    case ZQKindRing:
      return value("ring");
    case ZQKindRingBondCount:
      return value("rbc");
    case ZQKindStereo:
      return value("stereo");
    case ZQKindBondOrder:
      return value("order");
    case ZQKindSaturation:
      return value("sat");
    case ZQKindAllowedElements:
      return "elems" + set(dynamic_cast<const ZQAllowedElementsExpr*>(e));
    case ZQKindTerminalAtom:
      return "term" + set(dynamic_cast<const ZQTerminalAtomExpr*>(e));
    case ZQKindSingleAromBond:
      return "sarom";
    case ZQKindDoubleAromBond:
      return "darom";
    default:
      // Any kind not named prints as its number, so it still shows up in a failed comparison.
      return "kind" + std::to_string(e->Kind());
  }
}

// Every query atom's tree, then every query bond's as "tree order arom".
std::vector<std::string> RenderQuery(const ZQQMolBase& q) {
  std::vector<std::string> lines;
  for (ZQIterHolder<ZQQAtomBase> a(q.IterQAtoms()); !a.AtEnd(); ++a)
    lines.push_back(Render(a->GetExpr()));
  for (ZQIterHolder<ZQQBondBase> b(q.IterQBonds()); !b.AtEnd(); ++b)
    lines.push_back(Render(b->GetExpr()) + " " + std::to_string(b->GetOrder()) +
                    (b->IsAromatic() ? " a" : ""));
  return lines;
}

std::unique_ptr<ZQDefaultQMol> ReadQuery(const std::string& text, unsigned options) {
  zqmolistream in;
  EXPECT_TRUE(in.openstring(text));
  auto q = std::make_unique<ZQDefaultQMol>();
  // A text starting with $RXN goes to the reaction query reader, whose query lists the reactant's
  // atoms before the product's; anything else is read as one molfile.
  if (text.compare(0, 4, "$RXN") == 0) {
    EXPECT_TRUE(ZQReadRXNQuery(in, *q, options));
  } else {
    in.SetFormat(ZQFormatMDLMol);
    EXPECT_TRUE(ZQReadMDLQuery(in, *q, options));
  }
  return q;
}

// A target read as the program reads molecules: through a stream, with the
// perception of the default input flavor.
std::unique_ptr<ZQDefaultMol> Target(const std::string& smiles) {
  zqmolistream in;
  EXPECT_TRUE(in.openstring(smiles + "\n"));
  in.SetFormat(ZQFormatSmiles);
  auto mol = std::make_unique<ZQDefaultMol>();
  // A SMILES that fails to read fails the test with its text, but a molecule is still returned.
  EXPECT_TRUE(ZQStreamReadMol(in, *mol)) << smiles;
  return mol;
}

// Six carbons only; RingBonds supplies the bonds, so the same atoms serve the aromatic, Kekulé,
// type-5 and single-bond rings.
const std::vector<FixAtom> kBenzene = {{"C"}, {"C"}, {"C"}, {"C"}, {"C"}, {"C"}};

// A six-ring of the given bond types with a type-8 bond to a seventh carbon.
std::string RingWithAnyBond(const std::vector<int>& types) {
  std::vector<FixAtom> atoms = kBenzene;
  atoms.push_back({"C"});
  std::vector<FixBond> bonds = RingBonds(types);
  // The type-8 bond 1-7 is the query feature outside the ring that makes the builder examine the
  // ring; as the last bond, it prints as "const 0".
  bonds.push_back({1, 7, 8});
  return Molfile(atoms, bonds);
}

struct TreeCase {
  const char* name;
  std::string file;
  unsigned options;
  std::vector<std::string> expected;
};

// The edge cases of the builder, as the trees each atom and bond gets.
TEST(MDLQueryBuilder, ExpressionTrees) {
  std::vector<FixAtom> toluene = kBenzene;
  toluene.push_back({"C"});
  std::vector<FixBond> kekule = RingBonds({2, 1, 2, 1, 2, 1});
  kekule.push_back({1, 7, 1});
  // Ring atoms get the ring(1) term from ring membership, as the seventh atom, off the ring, shows
  // by getting elem(6) alone.
  const std::string ring6 = "and(elem(6),ring(1))";
  // The substitution case follows the drawing: atom 1 has four heavy neighbours, more than its
  // count 3, and gets no term; atom 2 with two gets hvy(3); atom 6's -1 beside one drawn neighbour
  // gives none; atom 3's -2 gives hvy(1), its drawn count. In the RBC line, -2 on atom 1 becomes
  // rbc(2), its drawn ring bonds, and -1 on the N becomes rbc(0).
  const std::vector<TreeCase> cases = {
      {"type 4 bonds: aromatic test, mark, order 0",
       Molfile(kBenzene, RingBonds({4, 4, 4, 4, 4, 4})),
       0,
       {ring6, ring6, ring6, ring6, ring6, ring6, "arom(1) 0 a", "arom(1) 0 a", "arom(1) 0 a",
        "arom(1) 0 a", "arom(1) 0 a", "arom(1) 0 a"}},
      {"A atom, kept under hydrogen suppression",
       Molfile({{"C"}, {"A"}}, {{1, 2, 1}}),
       0x1,
       {"elem(6)", "not(elem(1))", "order(1) 1"}},
      {"Q atom",
       Molfile({{"C"}, {"Q"}}, {{1, 2, 1}}),
       0,
       {"elem(6)", "not(or(elem(1),elem(6)))", "order(1) 1"}},
      {"atom list",
       Molfile({{"C"}, {"L"}}, {{1, 2, 1}}, {"M  ALS   2  2 F N   O   "}),
       0,
       {"elem(6)", "elems[7,8]", "order(1) 1"}},
      {"exclusion list keeps hydrogen and atomic number 0",
       Molfile({{"C"}, {"L"}}, {{1, 2, 1}}, {"M  ALS   2  2 T N   O   "}),
       0,
       {"elem(6)", "elems[all-7,8]", "order(1) 1"}},
      {"exclusion list left out under hydrogen suppression, counted as optional neighbour",
       Molfile({{"C"}, {"L"}}, {{1, 2, 1}}, {"M  ALS   2  2 T N   O   "}),
       0x1,
       {"and(elem(6),and(or(term[all-7,8],minh(1)),minh(0)))"}},
      {"suppressed hydrogens become a minimum count",
       Molfile({{"C"}, {"H"}, {"H"}, {"O"}}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}}),
       0x1,
       {"and(elem(6),minh(2))", "elem(8)", "order(1) 1"}},
      {"suppressed hydrogens with hydrogen count 1 become an exact count",
       Molfile({{"C", 1}, {"H"}, {"H"}, {"O"}}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}}),
       0x1,
       {"and(elem(6),h(2))", "elem(8)", "order(1) 1"}},
      {"hydrogen count 1 and 3 without suppression",
       Molfile({{"C", 1}, {"C", 3}}, {{1, 2, 1}}),
       0,
       {"and(elem(6),and(h(0),imp(0)))", "and(elem(6),minh(2))", "order(1) 1"}},
      {"substitution counts: 3 at four and two heavy neighbours, -1 at one, -2 as drawn",
       Molfile({{"C"}, {"C"}, {"C"}, {"C"}, {"C"}, {"C"}},
               {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {2, 6, 1}},
               {"M  SUB  4   1   3   2   3   6  -1   3  -2"}),
       0,
       {"elem(6)", "and(elem(6),hvy(3))", "and(elem(6),hvy(1))", "elem(6)", "elem(6)", "elem(6)",
        "order(1) 1", "order(1) 1", "order(1) 1", "order(1) 1", "order(1) 1"}},
      {"ring-bond counts, unsaturation and charge",
       Molfile({{"C"}, {"C"}, {"C"}, {"N"}}, {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {3, 4, 2}},
               {"M  CHG  1   4   1", "M  RBC  3   1  -2   2   3   4  -1", "M  UNS  1   3   1"}),
       0,
       {"and(and(elem(6),rbc(2)),ring(1))", "and(and(elem(6),rbc(3)),ring(1))",
        "and(and(elem(6),sat(0)),ring(1))", "and(and(elem(7),chg(1)),rbc(0))", "order(1) 1",
        "order(1) 1", "order(1) 1", "order(2) 2"}},
      {"six type-5 bonds are aromatic candidates; option 0x8 gives aromatic atoms",
       Molfile(kBenzene, RingBonds({5, 5, 5, 5, 5, 5})),
       0x8,
       {"and(elem(6),arom(1))", "and(elem(6),arom(1))", "and(elem(6),arom(1))",
        "and(elem(6),arom(1))", "and(elem(6),arom(1))", "and(elem(6),arom(1))",
        "or(or(order(1),order(2)),arom(1)) 0 a", "or(or(order(1),order(2)),arom(1)) 0 a",
        "or(or(order(1),order(2)),arom(1)) 0 a", "or(or(order(1),order(2)),arom(1)) 0 a",
        "or(or(order(1),order(2)),arom(1)) 0 a", "or(or(order(1),order(2)),arom(1)) 0 a"}},
      {"alternating six-ring with a query feature elsewhere; option 0x8 gives aromatic atoms",
       RingWithAnyBond({1, 2, 1, 2, 1, 2}),
       0x8,
       {"and(elem(6),arom(1))", "and(elem(6),arom(1))", "and(elem(6),arom(1))",
        "and(elem(6),arom(1))", "and(elem(6),arom(1))", "and(elem(6),arom(1))", "elem(6)",
        "or(order(1),arom(1)) 1 a", "or(order(2),arom(1)) 2 a", "or(order(1),arom(1)) 1 a",
        "or(order(2),arom(1)) 2 a", "or(order(1),arom(1)) 1 a", "or(order(2),arom(1)) 2 a",
        "const 0"}},
      {"six type-1 bonds are no candidates; option 0x2 forbids aromatic bonds",
       RingWithAnyBond({1, 1, 1, 1, 1, 1}),
       0x2,
       {ring6, ring6, ring6, ring6, ring6, ring6, "elem(6)", "and(order(1),arom(0)) 1",
        "and(order(1),arom(0)) 1", "and(order(1),arom(0)) 1", "and(order(1),arom(0)) 1",
        "and(order(1),arom(0)) 1", "and(order(1),arom(0)) 1", "const 0"}},
      {"topology: ring, chain off ring, chain in ring (nothing), undrawn with 0x4",
       Molfile({{"C"}, {"C"}, {"C"}, {"C"}, {"C"}},
               {{1, 2, 1, 0, 1}, {2, 3, 1, 0, 2}, {3, 1, 1}, {1, 4, 1, 0, 2}, {4, 5, 1}}),
       0x4,
       {ring6, ring6, ring6, "elem(6)", "elem(6)", "and(order(1),ring(1)) 1", "order(1) 1",
        "order(1) 1", "and(order(1),ring(0)) 1", "and(order(1),ring(0)) 1"}},
  };
  // Bond strings in the topology case belong to 1-2 (ring), 2-3 (chain drawn inside the ring, no
  // term), 3-1 (undrawn and in the ring, no term), 1-4 (chain) and 4-5 (undrawn and off the ring,
  // ring(0) under 0x4).
  for (const TreeCase& c : cases) {
    auto q = ReadQuery(c.file, c.options);
    EXPECT_EQ(RenderQuery(*q), c.expected) << c.name;
  }
}

// Trees that depend on reaction parts, stereo and the option 0x8 passes.
TEST(MDLQueryBuilder, ProductsStereoAndComponents) {
  const std::string benzene = Molfile(kBenzene, RingBonds({1, 2, 1, 2, 1, 2}));
  const std::string ring6 = "and(elem(6),ring(1))";
  // The fluorines lie on opposite sides of the C=C (y 1.2 and -1.2), so the drawing is trans; both
  // carbons carry stereo care, and the atoms are mapped 1 to 4.
  const std::vector<FixAtom> transFF = {{"F", 0, 0, 0, 1, -0.7, 1.2},
                                        {"C", 0, 1, 0, 2, 0, 0},
                                        {"C", 0, 1, 0, 3, 1.4, 0},
                                        {"F", 0, 0, 0, 4, 2.1, -1.2}};
  std::vector<FixAtom> careless = transFF;
  // Same geometry with care cleared on both carbons, so only option 0x8 together with the map
  // numbers can add stereo terms.
  careless[1].care = careless[2].care = 0;
  const std::vector<FixBond> ffBonds = {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}};
  // In the product the Kekulé ring bonds become single- and double-aromatic tests that keep their
  // drawn orders, while in the reactant they become order-or-aromatic tests; the stereo cases
  // differ only in care flags and option 0x8.
  const std::vector<TreeCase> cases = {
      {"product bonds that may be aromatic: single and double aromatic tests",
       Rxn(Molfile({{"C"}}, {}), benzene),
       0,
       {"elem(6)", ring6, ring6, ring6, ring6, ring6, ring6, "sarom 1 a", "darom 2 a", "sarom 1 a",
        "darom 2 a", "sarom 1 a", "darom 2 a"}},
      {"reactant aromatic ring: order or aromatic",
       Rxn(benzene, Molfile({{"C"}}, {})),
       0,
       {ring6, ring6, ring6, ring6, ring6, ring6, "elem(6)", "or(order(1),arom(1)) 1 a",
        "or(order(2),arom(1)) 2 a", "or(order(1),arom(1)) 1 a", "or(order(2),arom(1)) 2 a",
        "or(order(1),arom(1)) 1 a", "or(order(2),arom(1)) 2 a"}},
      {"product hydrogens with option 0x8",
       Rxn(Molfile({{"C"}}, {}), Molfile({{"C", 2}, {"O", 1}}, {{1, 2, 1}})),
       0x8,
       {"elem(6)", "and(and(elem(6),minh(1)),imp(1))", "and(and(elem(8),and(h(0),imp(0))),imp(0))",
        "order(1) 1"}},
      {"stereo care on both ends: cis/trans test",
       Molfile(transFF, ffBonds),
       0,
       {"elem(9)", "elem(6)", "elem(6)", "elem(9)", "order(1) 1", "and(order(2),stereo(4)) 2",
        "order(1) 1"}},
      {"stereo care missing: nothing",
       Molfile(careless, ffBonds),
       0,
       {"elem(9)", "elem(6)", "elem(6)", "elem(9)", "order(1) 1", "order(2) 2", "order(1) 1"}},
      {"option 0x8 and mapped ends: bond directions only",
       Molfile(careless, ffBonds),
       0x8,
       {"elem(9)", "elem(6)", "elem(6)", "elem(9)", "and(order(1),stereo(2)) 1", "order(2) 2",
        "and(order(1),stereo(2)) 1"}},
      {"option 0x8 with care: directions and cis/trans",
       Molfile(transFF, ffBonds),
       0x8,
       {"elem(9)", "elem(6)", "elem(6)", "elem(9)", "and(order(1),stereo(2)) 1",
        "and(order(2),stereo(4)) 2", "and(order(1),stereo(2)) 1"}},
  };
  for (const TreeCase& c : cases) {
    auto q = ReadQuery(c.file, c.options);
    EXPECT_EQ(RenderQuery(*q), c.expected) << c.name;
  }

  // Component groups under tag 56, numbered by connected component.
  auto q = ReadQuery(Molfile({{"C"}, {"O"}, {"N"}}, {{1, 2, 1}}), 0x8);
  std::vector<unsigned> groups;
  for (ZQIterHolder<ZQAtomBase> a(q->IterAtoms()); !a.AtEnd(); ++a)
    groups.push_back(*a->GetData<unsigned int>(ZQTagComponentGroup));
  // C-O is one connected component, numbered 1, and the lone N is component 2.
  EXPECT_EQ(groups, (std::vector<unsigned>{1, 1, 2}));
  // Without option 0x8 the query carries no component-group data at all.
  EXPECT_FALSE(ReadQuery(Molfile({{"C"}, {"O"}}, {{1, 2, 1}}), 0)->HasData(ZQTagComponentGroup));
}

TEST(MDLQueryBuilder, MoleculeWithoutQueryData) {
  // Read as a plain molecule: no query tags at all.
  std::vector<FixAtom> atoms = kBenzene;
  atoms.push_back({"C"});
  std::vector<FixBond> bonds = RingBonds({2, 1, 2, 1, 2, 1});
  bonds.push_back({1, 7, 1});
  zqmolistream in;
  ASSERT_TRUE(in.openstring(Molfile(atoms, bonds)));
  in.SetFormat(ZQFormatMDLMol);
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadMDLMol(in, mol));
  ZQDefaultQMol q;
  // The builder also accepts a plain molecule: the Kekulé ring bonds get order-or-aromatic tests,
  // the seventh atom and bond 1-7 get plain terms, and the title is carried over.
  EXPECT_TRUE(ZQBuildMDLQueryExpressions(q, mol, 0));
  const std::string ring6 = "and(elem(6),ring(1))";
  EXPECT_EQ(RenderQuery(q),
            (std::vector<std::string>{
                ring6, ring6, ring6, ring6, ring6, ring6, "elem(6)", "or(order(2),arom(1)) 2 a",
                "or(order(1),arom(1)) 1 a", "or(order(2),arom(1)) 2 a", "or(order(1),arom(1)) 1 a",
                "or(order(2),arom(1)) 2 a", "or(order(1),arom(1)) 1 a", "order(1) 1"}));
  EXPECT_STREQ(q.GetTitle(), "fixture");
  const ZQSubSearch search(q);
  EXPECT_TRUE(search.SingleMatch(*Target("Cc1ccccc1")));
  EXPECT_TRUE(search.SingleMatch(*Target("Cc1ccccc1CC")));
  // Methylcyclohexane fails because its ring has no double or aromatic bond to meet the three
  // order(2) terms.
  EXPECT_FALSE(search.SingleMatch(*Target("CC1CCCCC1")));
}

TEST(MDLQueryBuilder, InvalidBondTypeAndShortAtomList) {
  MessageCapture capture;
  auto q = ReadQuery(Molfile({{"C"}, {"C"}}, {{1, 2, 9}}), 0);
  // Type 9 gives one warning, and the bond keeps the order(1) test with GetOrder 0, so it matches
  // a single bond but not a double one.
  EXPECT_EQ(capture.Take(), "Warning: ZQBuildMDLQueryExpressions() invalid query bond type 9\n");
  EXPECT_EQ(RenderQuery(*q), (std::vector<std::string>{"elem(6)", "elem(6)", "order(1) 0"}));
  EXPECT_TRUE(ZQSubSearch(*q).SingleMatch(*Target("CC")));
  EXPECT_FALSE(ZQSubSearch(*q).SingleMatch(*Target("C=C")));

  // A list line that claims 90 entries but holds two: only the stored
  // entries are read.
  q = ReadQuery(Molfile({{"C"}, {"L"}}, {{1, 2, 1}}, {"M  ALS   2 90 F N   O"}), 0);
  // Index 1 is the L atom, the second query atom.
  EXPECT_EQ(RenderQuery(*q)[1], "elems[7,8]");
  // A list atom without list data matches nothing.
  q = ReadQuery(Molfile({{"C"}, {"L"}}, {{1, 2, 1}}), 0);
  EXPECT_EQ(RenderQuery(*q)[1], "elems[]");
  EXPECT_FALSE(ZQSubSearch(*q).SingleMatch(*Target("CN")));
  EXPECT_EQ(capture.Take(), "");
}

TEST(MDLQueryBuilder, AllowedElementSetsAndClones) {
  zqmolistream in;
  ASSERT_TRUE(in.openstring(Molfile({{"C"}, {"A"}, {"Q"}, {"L"}, {"L"}, {"Cl"}},
                                    {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}},
                                    {"M  ALS   4  3 F Br  I   Xx  ", "M  ALS   5  2 T N   O   "})));
  in.SetFormat(ZQFormatMDLMol);
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadMDLQueryMol(in, mol));
  std::vector<ZQMDLElementSet> sets;
  // One set per atom in index order: a plain atom allows its own element, A everything but
  // hydrogen, Q everything but hydrogen and carbon, a list its members, and an exclusion list
  // everything but its members.
  ZQBuildAllowedElementSets(mol, sets);
  ASSERT_EQ(sets.size(), 6u);
  EXPECT_EQ(RenderSet(ZQMDLElementList(sets[0]), ZQMDLElementBits), "[6]");
  EXPECT_EQ(RenderSet(ZQMDLElementList(sets[1]), ZQMDLElementBits), "[all-1]");
  EXPECT_EQ(RenderSet(ZQMDLElementList(sets[2]), ZQMDLElementBits), "[all-1,6]");
  // An unknown symbol stands for atomic number 0.
  EXPECT_EQ(RenderSet(ZQMDLElementList(sets[3]), ZQMDLElementBits), "[0,35,53]");
  EXPECT_EQ(RenderSet(ZQMDLElementList(sets[4]), ZQMDLElementBits), "[all-7,8]");
  EXPECT_EQ(RenderSet(ZQMDLElementList(sets[5]), ZQMDLElementBits), "[17]");

  // Clones keep their sets; atom-only tests answer false on bonds and the
  // aromatic bond tests false on atoms.
  const ZQAllowedElementsExpr allowed({0, 35, 111, 112, 200});
  std::unique_ptr<ZQExprBase> copy(allowed.CreateCopy());
  // The copy prints [0,35,111]: its Allows rejects 112 and 200 although the constructor was given
  // them.
  EXPECT_EQ(Render(copy.get()), "elems[0,35,111]");
  auto target = Target("CC=O");
  ZQIterHolder<ZQAtomBase> atom(target->IterAtoms());
  ZQIterHolder<ZQBondBase> bond(target->IterBonds());
  const ZQMinHCountExpr minH(3);
  const ZQSaturationExpr saturated(true), unsaturated(false);
  const ZQSingleAromBondExpr single;
  const ZQDoubleAromBondExpr dbl;
  // The first atom of CC=O is the methyl carbon, with three hydrogens and only single bonds, so
  // minh(3) and saturated hold while minh(4) and unsaturated do not.
  EXPECT_EQ(minH.IsEquivalent(atom.Target()), ZQTriTrue);
  EXPECT_EQ(ZQMinHCountExpr(4).IsEquivalent(atom.Target()), ZQTriFalse);
  EXPECT_EQ(saturated.IsEquivalent(atom.Target()), ZQTriTrue);
  EXPECT_EQ(unsaturated.IsEquivalent(atom.Target()), ZQTriFalse);
  EXPECT_EQ(minH.IsEquivalent(bond.Target()), ZQTriFalse);
  EXPECT_EQ(saturated.IsEquivalent(bond.Target()), ZQTriFalse);
  EXPECT_EQ(allowed.IsEquivalent(bond.Target()), ZQTriFalse);
  EXPECT_EQ(single.IsEquivalent(atom.Target()), ZQTriFalse);
  EXPECT_EQ(dbl.IsEquivalent(atom.Target()), ZQTriFalse);
  EXPECT_EQ(single.IsEquivalent(bond.Target()), ZQTriFalse);
  auto benzene = Target("c1ccccc1");
  ZQIterHolder<ZQBondBase> aromatic(benzene->IterBonds());
  // Benzene's first bond is aromatic, and the single- and double-aromatic tests both answer true
  // for that same bond.
  EXPECT_EQ(single.IsEquivalent(aromatic.Target()), ZQTriTrue);
  EXPECT_EQ(dbl.IsEquivalent(aromatic.Target()), ZQTriTrue);
  for (const ZQExprBase* e :
       std::initializer_list<const ZQExprBase*>{&minH, &saturated, &single, &dbl}) {
    // Each copy must render like its original, so held values such as minh(3) and sat(1) survive
    // CreateCopy.
    std::unique_ptr<ZQExprBase> c(e->CreateCopy());
    EXPECT_EQ(Render(c.get()), Render(e));
  }
}

struct MatchCase {
  const char* name;
  std::string file;
  unsigned options;
  std::vector<std::pair<const char*, bool>> targets;
};

// What each rule lets a query match.
TEST(MDLQueryBuilder, Matches) {
  // Hydrogen count 1 on a carbon drawn with one neighbour requires a carbon with no hydrogen, so
  // only the centre of CC(C)(C)C fits; count 3 requires at least two hydrogens, which the CH of
  // CC(C)O lacks.
  const std::vector<MatchCase> cases = {
      {"A atom",
       Molfile({{"C"}, {"A"}}, {{1, 2, 1}}),
       0,
       {{"CO", true}, {"CC", true}, {"C", false}}},
      {"Q atom",
       Molfile({{"C"}, {"Q"}}, {{1, 2, 1}}),
       0,
       {{"CN", true}, {"CC", false}, {"CCl", true}}},
      {"atom list",
       Molfile({{"C"}, {"L"}}, {{1, 2, 1}}, {"M  ALS   2  2 F N   O   "}),
       0,
       {{"CN", true}, {"CO", true}, {"CS", false}, {"CC", false}}},
      {"exclusion list",
       Molfile({{"C"}, {"L"}}, {{1, 2, 1}}, {"M  ALS   2  2 T N   O   "}),
       0,
       {{"CC", true}, {"CS", true}, {"CN", false}, {"CO", false}}},
      {"exclusion list as optional terminal neighbour",
       Molfile({{"C"}, {"L"}}, {{1, 2, 1}}, {"M  ALS   2  2 T N   O   "}),
       0x1,
       {{"C", true}, {"NC(N)(N)Cl", true}, {"NC(N)(N)N", false}}},
      {"no hydrogens beyond those drawn",
       Molfile({{"C", 1}, {"C"}}, {{1, 2, 1}}),
       0,
       {{"CC(C)(C)C", true}, {"CC(C)C", false}, {"CC", false}}},
      {"at least two hydrogens",
       Molfile({{"C", 3}, {"O"}}, {{1, 2, 1}}),
       0,
       {{"CO", true}, {"CCO", true}, {"CC(C)O", false}}},
      {"suppressed hydrogens",
       Molfile({{"C"}, {"H"}, {"H"}, {"O"}}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}}),
       0x1,
       {{"CO", true}, {"CCO", true}, {"CC(C)O", false}}},
      {"suppressed hydrogens with hydrogen count 1",
       Molfile({{"C", 1}, {"H"}, {"H"}, {"O"}}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}}),
       0x1,
       {{"CCO", true}, {"CO", false}, {"CC(C)O", false}}},
      {"substitution count -1 on a drawn heavy neighbour adds nothing",
       Molfile({{"C"}, {"O"}}, {{1, 2, 1}}, {"M  SUB  1   1  -1"}),
       0,
       {{"CO", true}, {"CCO", true}}},
      {"charge",
       Molfile({{"C"}, {"N"}}, {{1, 2, 1}}, {"M  CHG  1   2   1"}),
       0,
       {{"C[NH3+]", true}, {"CN", false}}},
      {"substitution count",
       Molfile({{"C"}, {"C"}}, {{1, 2, 1}}, {"M  SUB  1   1   3"}),
       0,
       {{"CC(C)C", true}, {"CCC", false}, {"CC(C)(C)C", false}}},
      {"no heavy neighbours",
       Molfile({{"O"}}, {}, {"M  SUB  1   1  -1"}),
       0,
       {{"O", true}, {"CO", false}}},
      {"ring-bond count",
       Molfile({{"C"}, {"C"}}, {{1, 2, 1}}, {"M  RBC  1   1   2"}),
       0,
       {{"CC1CCCCC1", true}, {"CCC", false}}},
      {"unsaturated",
       Molfile({{"C"}, {"C"}}, {{1, 2, 1}}, {"M  UNS  1   1   1"}),
       0,
       {{"CC=C", true}, {"CC#N", true}, {"CCC", false}}},
      {"ring topology",
       Molfile({{"C"}, {"C"}}, {{1, 2, 1, 0, 1}}),
       0,
       {{"C1CC1", true}, {"CC", false}}},
      {"chain topology",
       Molfile({{"C"}, {"C"}}, {{1, 2, 1, 0, 2}}),
       0,
       {{"CC", true}, {"C1CC1", false}}},
      {"single or double ring",
       Molfile(kBenzene, RingBonds({5, 5, 5, 5, 5, 5})),
       0,
       {{"c1ccccc1", true}, {"C1CCCCC1", true}, {"C1=CCCCC1", true}, {"C1CCCC1", false}}},
      {"single bonds, not aromatic (0x2)",
       RingWithAnyBond({1, 1, 1, 1, 1, 1}),
       0x2,
       {{"CC1CCCCC1", true}, {"Cc1ccccc1", false}}},
      {"aromatic bonds",
       Molfile(kBenzene, RingBonds({4, 4, 4, 4, 4, 4})),
       0,
       {{"c1ccccc1", true}, {"Cc1ccccc1", true}, {"c1ccncc1", false}, {"C1CCCCC1", false}}},
      {"product drawn in Kekule form matches aromatic rings only",
       Rxn(Molfile({{"C"}}, {}), Molfile(kBenzene, RingBonds({1, 2, 1, 2, 1, 2}))),
       0,
       {{"C.c1ccccc1", true}, {"C.C1CCCCC1", false}}},
      {"trans with stereo care",
       Molfile({{"F", 0, 0, 0, 0, -0.7, 1.2},
                {"C", 0, 1, 0, 0, 0, 0},
                {"C", 0, 1, 0, 0, 1.4, 0},
                {"F", 0, 0, 0, 0, 2.1, -1.2}},
               {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}}),
       0,
       {{"F/C=C/F", true}, {"F/C=C\\F", false}}},
  };
  for (const MatchCase& c : cases) {
    auto q = ReadQuery(c.file, c.options);
    const ZQSubSearch search(*q);
    // IsValid is asserted first, so a tree the searcher cannot use stops the test at its own case.
    ASSERT_TRUE(search.IsValid()) << c.name;
    for (const auto& [smiles, expected] : c.targets)
      EXPECT_EQ(search.SingleMatch(*Target(smiles)), expected) << c.name << ": " << smiles;
  }
}

// The records of an SD or mol file, each with its own "$$$$" line.
std::vector<std::string> SplitRecords(const std::string& text) {
  std::vector<std::string> records;
  std::string record;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(pos, end - pos);
    record += line;
    // A line starting with $$$$ ends a record and stays inside it.
    if (line.compare(0, 4, "$$$$") == 0) {
      records.push_back(record);
      record.clear();
    }
    pos = end;
  }
  // A trailing part without $$$$ is kept only if it holds more than whitespace, so a lone mol file
  // gives one record, and a final newline after the last $$$$ gives none.
  if (record.find_first_not_of(" \t\r\n") != std::string::npos) records.push_back(record);
  return records;
}

std::unique_ptr<ZQDefaultMol> ReadTarget(const std::string& text) {
  zqmolistream in;
  EXPECT_TRUE(in.openstring(text));
  in.SetFormat(ZQFormatSDF);
  auto mol = std::make_unique<ZQDefaultMol>();
  // Null means the SD reader gave no molecule; EveryRecord counts such a record as unread.
  if (!ZQStreamReadMol(in, *mol)) return nullptr;
  return mol;
}

// Tetrahedral terms (option 0x8) of a centre drawn with an explicit
// hydrogen as its first neighbour: the query matches the drawing itself and
// not its mirror image, also when the hydrogen is left out of the query
// (option 0x1), where the value must be taken without it.
TEST(MDLQueryBuilder, TetrahedralTerms) {
  const auto drawing = [](int stereo) {
    // Atom 1 is the centre, and the hydrogen is atom 5 with its bond listed first, so it is the
    // first neighbour; stereo 1 or 6 on that bond gives the drawing and its mirror image.
    return Molfile({{"C"},
                    {"F", 0, 0, 0, 0, 0, 1.5},
                    {"Cl", 0, 0, 0, 0, 1.3, -0.75},
                    {"Br", 0, 0, 0, 0, -1.3, -0.75},
                    {"H", 0, 0, 0, 0, 0.2, -0.5}},
                   {{1, 5, 1, stereo}, {1, 2, 1}, {1, 3, 1}, {1, 4, 1}});
  };
  const auto target = ReadTarget(drawing(1));
  const auto mirror = ReadTarget(drawing(6));
  ASSERT_TRUE(target != nullptr && mirror != nullptr);
  // 0x9 is option 0x8 with 0x1 added, so the hydrogen is left out of the query.
  for (unsigned options : {0x8u, 0x9u}) {
    auto q = ReadQuery(drawing(1), options);
    // The first query atom, the centre, must carry a stereo term, or the match results would show
    // nothing about it.
    EXPECT_NE(Render(ZQIterHolder<ZQQAtomBase>(q->IterQAtoms())->GetExpr()).find("stereo("),
              std::string::npos);
    const ZQSubSearch search(*q);
    EXPECT_TRUE(search.SingleMatch(*target)) << options;
    EXPECT_FALSE(search.SingleMatch(*mirror)) << options;
  }
}

// A molecule contains itself: every record of the real files, read as a
// query under each option word, matches the same record read as a molecule
// through a stream (which perceives it as the query reader does).
class MDLQuerySelfMatch : public testing::TestWithParam<const char*> {};

TEST_P(MDLQuerySelfMatch, EveryRecord) {
  const std::string file = GetParam();
  MessageCapture quiet;
  unsigned records = 0, unread = 0;
  const std::vector<std::string> texts = SplitRecords(vk_test_support::ReadTestData(file));
  for (size_t i = 0; i < texts.size(); ++i) {
    auto target = ReadTarget(texts[i]);
    if (target == nullptr) {
      // A record no reader takes (a V3000 table) is no query either.
      ++unread;
      zqmolistream in;
      ASSERT_TRUE(in.openstring(texts[i]));
      ZQDefaultQMol q;
      EXPECT_FALSE(ZQReadMDLQuery(in, q, 0)) << file << " record " << i + 1;
      continue;
    }
    ++records;
    // Options 0, 0x1 and 0xf cover the builder without options, hydrogen suppression alone, and
    // all four option bits at once.
    for (unsigned options : {0u, 0x1u, 0xfu}) {
      zqmolistream in;
      ASSERT_TRUE(in.openstring(texts[i]));
      in.SetFormat(ZQFormatSDF);
      ZQDefaultQMol q;
      ASSERT_TRUE(ZQReadMDLQuery(in, q, options)) << file << " record " << i + 1;
      const ZQSubSearch search(q);
      EXPECT_TRUE(search.SingleMatch(*target))
          << file << " record " << i + 1 << " (" << q.GetTitle() << ") options " << options;
    }
  }
  // Only the V3000 file is expected to hold an unread record, and exactly one.
  EXPECT_EQ(unread, file == "sdf/chemtool/v3000.mol" ? 1u : 0u);
  // Read and unread records together must account for every split record.
  EXPECT_EQ(records + unread, texts.size());
}

INSTANTIATE_TEST_SUITE_P(
    RealFiles, MDLQuerySelfMatch,
    testing::Values("sdf/chemtool/14263232.mol", "sdf/chemtool/amine.mol",
                    "sdf/chemtool/sample.sdf", "sdf/chemtool/v3000.mol",
                    "sdf/r-cran-rcdk/alanine.sdf", "sdf/r-cran-rcdk/dhfr00008.sdf",
                    "sdf/r-cran-rcdk/formulatest.mol", "sdf/r-cran-rcdk/kegg.sdf",
                    "sdf/rdkit-data/CHEMBL2321810_scaffold.mol", "sdf/rdkit-data/bzr.sdf",
                    "sdf/rdkit-data/bzr_q1.mol", "sdf/rdkit-data/cdk2.sdf",
                    "sdf/rdkit-data/egfr.sdf", "sdf/rdkit-data/first_200.props.sdf"));

// The queries and polymers that the molecule reader refuses are read by the
// query reader, each record whole, and a query matches more than one
// molecule: the query bonds their alternatives, an atom list its elements.
TEST(MDLQueryBuilder, RecordsRefusedAsMoleculesReadAsQueries) {
  const std::vector<std::string> texts =
      SplitRecords(vk_test_support::ReadTestData("sdf/queries/queries-and-polymers.sdf"));
  ASSERT_EQ(texts.size(), 8u);
  // Atom counts expected for each record, in file order; matching them shows every record was read
  // whole.
  const std::vector<unsigned> atoms = {5, 4, 6, 3, 3, 3, 4, 3};
  std::vector<std::unique_ptr<ZQDefaultQMol>> queries;
  for (size_t i = 0; i < texts.size(); ++i) {
    MessageCapture capture;
    queries.push_back(ReadQuery(texts[i], 0));
    EXPECT_EQ(queries.back()->AtomCount(), atoms[i]) << i;
    EXPECT_EQ(capture.Take(), "") << i;
  }
  const struct {
    size_t record;
    std::vector<const char*> matched;
  } cases[] = {{1, {"CC=CO", "Cc1ccccc1O"}}, {2, {"C1CCCCC1", "c1ccccc1"}}, {3, {"CCF", "CCCl"}}};
  for (const auto& c : cases)
    for (const char* smiles : c.matched)
      EXPECT_TRUE(ZQSubSearch(*queries[c.record]).SingleMatch(*Target(smiles))) << c.record << " " << smiles;
}

// The R-group atoms of a scaffold match anything, here methyl groups.
TEST(MDLQueryBuilder, ScaffoldRGroupsMatchMethyls) {
  const std::string text =
      vk_test_support::ReadTestData("sdf/rdkit-data/CHEMBL2321810_scaffold.mol");
  std::string methyl;
  // The target is built from the scaffold text itself: M  RGP lines are dropped and the first " R#
  // " on each line becomes a carbon, so each R-group site turns into a methyl.
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(pos, end - pos);
    pos = end;
    if (line.compare(0, 6, "M  RGP") == 0) continue;
    const size_t r = line.find(" R# ");
    if (r != std::string::npos) line.replace(r, 4, " C  ");
    methyl += line;
  }
  auto target = ReadTarget(methyl);
  ASSERT_NE(target, nullptr);
  for (unsigned options : {0u, 0x1u, 0xfu}) {
    zqmolistream in;
    ASSERT_TRUE(in.openstring(text));
    ZQDefaultQMol q;
    ASSERT_TRUE(ZQReadMDLQuery(in, q, options));
    unsigned constants = 0;
    for (ZQIterHolder<ZQQAtomBase> a(q.IterQAtoms()); !a.AtEnd(); ++a)
      if (a->GetExpr()->Kind() == ZQKindConst ||
          Render(a->GetExpr()).compare(0, 10, "and(const,") == 0)
        ++constants;
    EXPECT_EQ(constants, 3u) << options;
    EXPECT_TRUE(ZQSubSearch(q).SingleMatch(*target)) << options;
  }
}

// The query of one benzodiazepine (adinazolam) against the whole set.
TEST(MDLQueryBuilder, BenzodiazepineQueryOverTheSet) {
  zqmolistream in;
  ASSERT_TRUE(in.openstring(vk_test_support::ReadTestData("sdf/rdkit-data/bzr_q1.mol")));
  ZQDefaultQMol q;
  ASSERT_TRUE(ZQReadMDLQuery(in, q, 0));
  const ZQSubSearch search(q);
  zqmolistream set;
  ASSERT_TRUE(set.openstring(vk_test_support::ReadTestData("sdf/rdkit-data/bzr.sdf")));
  set.SetFormat(ZQFormatSDF);
  ZQDefaultMol mol;
  unsigned matched = 0, read = 0;
  std::vector<std::string> titles;
  while (ZQStreamReadMol(set, mol)) {
    ++read;
    if (search.SingleMatch(mol)) {
      ++matched;
      titles.push_back(mol.GetTitle());
    }
  }
  // The set must give 163 readable records.
  EXPECT_EQ(read, 163u);
  std::string list;
  for (const std::string& t : titles) list += t + " ";
  // The match count and titles are only recorded; the sole assertion is that the first match is
  // the query's own molecule.
  RecordProperty("matched", std::to_string(matched));
  RecordProperty("titles", list);
  // The drawing is the set's first record.
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(titles.front(), "Adinazolam");
}

}  // namespace
}  // namespace ROVeza
