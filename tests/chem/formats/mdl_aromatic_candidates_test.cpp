/*
 * Checks which atoms and bonds of a query-mode molfile become aromatic candidates, how rings of a
 * given size are found and walked, and that a dense drawing stops the ring search at a step
 * budget. Molfile writes a V2000 table with every atom at the origin from symbols and (from, to,
 * type) triples. ReadQueryMol reads it with the query reader and, by default, clears perception's
 * aromatic marks. MarkText turns the mark vectors, one entry per atom or per bond in index order,
 * into strings of 0 and 1 to compare. The dense test builds its molecule directly and perceives
 * ring membership itself before searching.
 */
#include "chem/formats/mdl_aromatic_candidates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mdl_molfile.h"
#include "chem/formats/mdl_tags.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "system/interface/message_capture.h"
#include "system/iterator.h"

namespace ROVeza {
namespace {

using ZQSystem::ZQIterHolder;

// A molfile of carbons (or the given symbols) with bonds (from, to, MDL type).
struct Bond {
  // a and b are atom numbers from 1 as in the bond block; type goes unchanged into the MDL
  // bond-type column, so 4, 5, 6 and 8 give the query types the rules react to.
  int a, b, type;
};
// The counts line is filled from the two vector sizes, so callers must keep every bond's atom
// numbers within 1..symbols.size(); all coordinates are zero, so nothing tested here may depend on
// geometry.
std::string Molfile(const std::vector<const char*>& symbols, const std::vector<Bond>& bonds) {
  std::string text = "ring\n  test\n\n";
  char line[96];
  std::snprintf(line, sizeof line, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", symbols.size(),
                bonds.size());
  text += line;
  for (const char* s : symbols) {
    std::snprintf(line, sizeof line,
                  "    0.0000    0.0000    0.0000 %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n", s);
    text += line;
  }
  for (const Bond& b : bonds) {
    std::snprintf(line, sizeof line, "%3d%3d%3d  0\n", b.a, b.b, b.type);
    text += line;
  }
  return text + "M  END\n";
}

// Read in query mode; the aromatic marks of perception are cleared unless
// kept, so that the ring rules show on their own.
std::unique_ptr<ZQDefaultMol> ReadQueryMol(const std::string& text, bool keepAromatic = false) {
  zqmolistream in;
  EXPECT_TRUE(in.openstring(text));
  in.SetFormat(ZQFormatMDLMol);
  auto mol = std::make_unique<ZQDefaultMol>();
  EXPECT_TRUE(ZQReadMDLQueryMol(in, *mol));
  // Clearing after the read keeps the shortcut that AromaticMarksComeFirst shows out of the way:
  // with marks kept, perception's result is returned without any ring search.
  if (!keepAromatic) ZQClearAromaticMarks(*mol);
  return mol;
}

// Any nonzero mark prints as 1, so the strings compare presence only, index by index.
std::string MarkText(const std::vector<unsigned char>& marks) {
  std::string text;
  for (unsigned char m : marks) text += m ? '1' : '0';
  return text;
}

// The bonds of a ring of n atoms (1 to n) with the given types.
std::vector<Bond> Ring(const std::vector<int>& types, int first = 1) {
  std::vector<Bond> bonds;
  const int n = static_cast<int>(types.size());
  // Bond i joins atom first+i to the next one, and the last wraps back to first: types
  // {1,2,1,2,1,2} with first 1 give 1-2 single, 2-3 double, and so on up to 6-1 double.
  for (int i = 0; i < n; ++i) bonds.push_back({first + i, first + (i + 1) % n, types[i]});
  return bonds;
}

// Takes the ring list by value and appends the extra bonds after it, so the ring bonds keep the
// low indices that the expected strings assume.
std::vector<Bond> Plus(std::vector<Bond> bonds, const std::vector<Bond>& more) {
  bonds.insert(bonds.end(), more.begin(), more.end());
  return bonds;
}

// atoms and bonds hold the expected MarkText strings, one character per atom and per bond.
struct MarkCase {
  const char* name;
  std::string file;
  const char* atoms;
  const char* bonds;
};

TEST(MDLAromaticCandidates, RingRules) {
  // Seven atoms: six for the ring and a seventh that only the extra bond reaches; pyrrole puts
  // nitrogen at atom 1, and its five-ring leaves atoms 6 and 7 outside.
  const std::vector<const char*> six = {"C", "C", "C", "C", "C", "C", "C"};
  const std::vector<const char*> pyrrole = {"N", "C", "C", "C", "C", "C", "C"};
  // In the pyrrole-like cases the type-5 bond counts with the doubles: {1,5,1,2,1} gives three
  // singles and two doubles and is marked, while {1,2,5,2,1} gives two singles and three doubles
  // and is not; the type-6 bond 2-6 only supplies a query feature outside the ring.
  const std::vector<MarkCase> cases = {
      {"plain drawing: no ring is examined",
       Molfile(six, Plus(Ring({1, 2, 1, 2, 1, 2}), {{1, 7, 1}})), "0000000", "0000000"},
      {"a type-8 bond elsewhere: the alternating six-ring is marked",
       Molfile(six, Plus(Ring({1, 2, 1, 2, 1, 2}), {{1, 7, 8}})), "1111110", "1111110"},
      {"alternating ring whose walk starts on a double bond",
       Molfile(six, Plus(Ring({2, 1, 2, 1, 2, 1}), {{1, 7, 8}})), "1111110", "1111110"},
      {"six type-5 bonds are marked", Molfile(six, Ring({5, 5, 5, 5, 5, 5})), "1111110", "111111"},
      {"six type-1 bonds are not", Molfile(six, Plus(Ring({1, 1, 1, 1, 1, 1}), {{1, 7, 8}})),
       "0000000", "0000000"},
      {"two single bonds in a row break the pattern",
       Molfile(six, Plus(Ring({1, 2, 1, 1, 2, 1}), {{1, 7, 8}})), "0000000", "0000000"},
      {"pyrrole-like ring without a feature of its own",
       Molfile(pyrrole, Plus(Ring({1, 2, 1, 2, 1}), {{2, 6, 6}})), "0000000", "000000"},
      {"a double bond drawn as type 5: ns 3, nd 2, nitrogen",
       Molfile(pyrrole, Plus(Ring({1, 5, 1, 2, 1}), {{2, 6, 6}})), "1111100", "111110"},
      {"a single bond drawn as type 5: ns 2, nd 3",
       Molfile(pyrrole, Plus(Ring({1, 2, 5, 2, 1}), {{2, 6, 6}})), "0000000", "000000"},
      {"all-carbon five-ring with a type-5 bond has no heteroatom",
       Molfile({"C", "C", "C", "C", "C"}, Ring({1, 5, 1, 2, 1})), "00000", "00000"},
      {"five type-4 bonds: marked whatever the atoms",
       Molfile({"C", "C", "C", "C", "C"}, Ring({4, 4, 4, 4, 4})), "11111", "11111"},
      {"naphthalene: both six-rings",
       Molfile({"C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C"}, {{1, 2, 1},
                                                                         {2, 3, 2},
                                                                         {3, 4, 1},
                                                                         {4, 5, 2},
                                                                         {5, 6, 1},
                                                                         {6, 1, 2},
                                                                         {5, 7, 1},
                                                                         {7, 8, 2},
                                                                         {8, 9, 1},
                                                                         {9, 10, 2},
                                                                         {10, 4, 1},
                                                                         {1, 11, 8}}),
       "11111111110", "111111111110"},
  };
  for (const MarkCase& c : cases) {
    auto mol = ReadQueryMol(c.file);
    std::vector<unsigned char> atoms, bonds;
    // The vectors are filled with one entry per atom and per bond of the molecule.
    ZQFindAromaticCandidates(*mol, atoms, bonds);
    EXPECT_EQ(MarkText(atoms), c.atoms) << c.name;
    EXPECT_EQ(MarkText(bonds), c.bonds) << c.name;
  }
}

TEST(MDLAromaticCandidates, AromaticMarksComeFirst) {
  // Benzene drawn with plain bonds and a methyl: only what perception made
  // aromatic, with no ring search.
  auto mol = ReadQueryMol(
      Molfile({"C", "C", "C", "C", "C", "C", "C"}, Plus(Ring({1, 2, 1, 2, 1, 2}), {{1, 7, 1}})),
      true);
  std::vector<unsigned char> atoms, bonds;
  ZQFindAromaticCandidates(*mol, atoms, bonds);
  EXPECT_EQ(MarkText(atoms), "1111110");
  EXPECT_EQ(MarkText(bonds), "1111110");
  // The plain drawing has no query feature, yet its kept aromatic marks are returned, while in
  // RingRules the same drawing with the marks cleared gives all zeros.
  EXPECT_FALSE(ZQHasMDLQueryFeatures(*mol));
}

TEST(MDLAromaticCandidates, RingsOfSizeAndWalk) {
  auto mol =
      ReadQueryMol(Molfile({"C", "C", "C", "C", "C", "C", "C", "C", "C", "C"}, {{1, 2, 1},
                                                                                {2, 3, 1},
                                                                                {3, 4, 1},
                                                                                {4, 5, 1},
                                                                                {5, 6, 1},
                                                                                {6, 1, 1},
                                                                                {5, 7, 1},
                                                                                {7, 8, 1},
                                                                                {8, 9, 1},
                                                                                {9, 10, 1},
                                                                                {10, 4, 1}}));
  // Rings come back as atom sets in ascending index order; the fused pair shares indices 3 and 4,
  // and the ring around both counts as one ring of size 10.
  const auto six = ZQFindRingsOfSize(*mol, 6);
  ASSERT_EQ(six.size(), 2u);
  std::vector<std::vector<unsigned>> indices;
  for (const auto& ring : six) {
    indices.emplace_back();
    for (const ZQAtomBase* a : ring) indices.back().push_back(a->GetIdx());
  }
  EXPECT_EQ(indices, (std::vector<std::vector<unsigned>>{{0, 1, 2, 3, 4, 5}, {3, 4, 6, 7, 8, 9}}));
  EXPECT_EQ(ZQFindRingsOfSize(*mol, 10).size(), 1u);
  // No five-ring exists, so the result is simply empty.
  EXPECT_TRUE(ZQFindRingsOfSize(*mol, 5).empty());

  // The walk starts at the first atom of the set and yields the ring's bonds
  // in ring order, each once.
  ZQRingWalker walk(six[1]);
  std::vector<unsigned> path;
  // LastBond is read before any Step, so the first bond is recorded too; Step returns null after
  // the sixth bond, which ends the loop.
  for (ZQBondBase* b = walk.LastBond(); b != nullptr; b = walk.Step()) path.push_back(b->GetIdx());
  // Atom 3's first bond into the set is 3-4 (bond 3), then 4-6, 6-7, 7-8,
  // 8-9 and 9-3.
  EXPECT_EQ(path, (std::vector<unsigned>{3, 6, 7, 8, 9, 10}));
  // Two atoms of a ring do not close a ring, so a walker over them yields no bond, either from
  // LastBond or from NextBond.
  ZQRingWalker none(ZQRingAtomSet(six[0].begin(), six[0].begin() + 2));
  EXPECT_EQ(none.LastBond(), nullptr);
  EXPECT_EQ(none.NextBond(true), nullptr);
}

TEST(MDLAromaticCandidates, DenseDrawingStopsAtTheStepBudget) {
  // 45 mutually bonded ring atoms (990 bonds, within the V2000 limit) with
  // one query bond type: enumerating every path would take billions of
  // steps.
  ZQDefaultMol mol;
  std::vector<ZQAtomBase*> atoms;
  // 45 carbons, each bonded to every other by the nested loop: 45 * 44 / 2 = 990 single bonds.
  for (int i = 0; i < 45; ++i) atoms.push_back(mol.NewAtom(6u));
  for (size_t i = 0; i < atoms.size(); ++i)
    for (size_t j = i + 1; j < atoms.size(); ++j) mol.NewBond(atoms[i], atoms[j], 1);
  ZQIterHolder<ZQBondBase> first(mol.IterBonds());
  // A single bond carrying query type 8 is enough for the molecule to count as a query drawing, so
  // the ring search runs.
  first->SetData<unsigned int>(ZQMDLQueryBondTypeTag(), 8u);
  // Ring membership is perceived here because the molecule is built directly and not read through
  // the reader.
  ZQPerceiveRingMembership(mol);
  MessageCapture capture;
  const auto start = std::chrono::steady_clock::now();
  std::vector<unsigned char> atomMarks, bondMarks;
  ZQFindAromaticCandidates(mol, atomMarks, bondMarks);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The budget of 1000000 steps is hit first for six-rings and then for five-rings, each with its
  // own warning, and the call still returns.
  EXPECT_EQ(capture.Take(),
            "Warning: ZQFindRingsOfSize() stopped after 1000000 steps for rings of 6 atoms\n"
            "Warning: ZQFindRingsOfSize() stopped after 1000000 steps for rings of 5 atoms\n");
  // The rings found before the stop are still examined: no ring of single
  // bonds is a candidate, and nothing was aromatic.
  EXPECT_EQ(MarkText(bondMarks).find('1'), std::string::npos);
  // The elapsed time is only recorded as a test property; no bound on it is asserted.
  RecordProperty("seconds", std::to_string(seconds));
}

}  // namespace
}  // namespace ROVeza
