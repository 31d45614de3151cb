/*
 * Tests the SMILES reader by reading text into default molecules and rendering them compactly for
 * comparison with table cases: each atom as atomic number, implicit H count and aromatic flag, and
 * each bond as a type digit. Failures are checked against the exact warning text the reader
 * prints, including the caret line. Stereo tests look up atoms by index and ask for the
 * configuration against chosen reference neighbours. Further tests cover titles, reaction parts,
 * strict mode, numeric limits, very large rings, the Kekulé step budget, a derived molecule type,
 * and every line of shared SMILES collections against a pinned failure report.
 */
#include "chem/notation/smiles_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "system/interface/message_capture.h"

namespace {

using namespace ROVeza;

// Linear search by index that returns null when no atom has that index; the tests pass indices
// they expect to exist.
ZQAtomBase* AtomAt(const ZQMolBase& mol, unsigned idx) {
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetIdx() == idx) return a.Target();
  return nullptr;
}

ZQBondBase* BondAt(const ZQMolBase& mol, unsigned idx) {
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    if (b->GetIdx() == idx) return b.Target();
  return nullptr;
}

// Atoms as "Z:H" words (implicit counts), for compact comparisons.
std::string Atoms(const ZQMolBase& mol) {
  std::string text;
  // Benzene gives "6:1a " six times; every atom adds a trailing space, so non-empty output always
  // ends with one.
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    text += std::to_string(a->GetAtomicNumber()) + ":" + std::to_string(a->GetImplicitHCount()) +
            (a->IsAromatic() ? "a " : " ");
  return text;
}

// One character per bond in iteration order, taken from the bond's integer type; benzene read with
// default settings gives "555555".
std::string Codes(const ZQMolBase& mol) {
  std::string text;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    text += static_cast<char>('0' + b->GetIntType());
  return text;
}

struct Read {
  bool ok;
  std::string messages;
};

Read ReadCapture(ZQMolBase& mol, const std::string& smiles, bool keep = false,
                 bool strict = false) {
  // The capture lives only for this read, so Take returns exactly what the read printed; keep and
  // strict are passed straight to the reader.
  MessageCapture capture;
  const bool ok = ZQReadSmilesString(mol, smiles, keep, strict);
  return {ok, capture.Take()};
}

TEST(SmilesReader, MethaneAndBenzene) {
  ZQDefaultMol methane;
  ASSERT_TRUE(ZQReadSmilesString(methane, "C"));
  EXPECT_EQ(Atoms(methane), "6:4 ");

  ZQDefaultMol benzene;
  ASSERT_TRUE(ZQReadSmilesString(benzene, "c1ccccc1"));
  EXPECT_EQ(Atoms(benzene), "6:1a 6:1a 6:1a 6:1a 6:1a 6:1a ");
  EXPECT_EQ(Codes(benzene), "555555");
  std::string orders;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(benzene.IterBonds()); !b.AtEnd(); ++b) {
    orders += static_cast<char>('0' + b->GetOrder());
    EXPECT_TRUE(b->IsAromatic());
  }
  // The bonds keep type 5 and their aromatic flag, yet their orders alternate 2 and 1, so a
  // default read assigns Kekulé orders.
  EXPECT_EQ(orders, "212121");
  ZQDefaultMol kept;
  // With keep set to true, the bond order stays 5 instead of a Kekulé order.
  ASSERT_TRUE(ZQReadSmilesString(kept, "c1ccccc1", true));
  EXPECT_EQ(BondAt(kept, 3)->GetOrder(), 5u);
}

TEST(SmilesReader, FailuresWithMessages) {
  const struct {
    const char* smiles;
    bool strict;
    const char* messages;
  } cases[] = {
      {"c1ccccc", false,
       "Warning: Problem parsing SMILES:\nWarning: Unclosed ring.\nWarning: c1ccccc\n"
       "Warning:       ^\n\n"},
      {"CC(", false,
       "Warning: Problem parsing SMILES:\nWarning: Unclosed branch.\nWarning: CC(\n"
       "Warning:   ^\n\n"},
      {"CC=", false,
       "Warning: Problem parsing SMILES:\nWarning: Bond without end atom.\nWarning: CC=\n"
       "Warning:   ^\n\n"},
      {"CC>C", false,
       "Warning: Problem parsing SMILES:\nWarning: Incorrect reaction role.\nWarning: CC>C\n"
       "Warning:    ^\n\n"},
      {"", true,
       "Warning: Problem parsing SMILES:\nWarning: Strict mode without previous atom.\n"
       "Warning: \nWarning: ^\n\n"},
      {"C%1C", false, "Warning: Problem parsing SMILES:\nWarning: C%1C\nWarning:  ^\n\n"},
      {"C11", false, "Warning: Problem parsing SMILES:\nWarning: C11\nWarning:   ^\n\n"},
      {"C12CC12", false, "Warning: Problem parsing SMILES:\nWarning: C12CC12\nWarning:       ^\n\n"},
      {"C=1CCCCC#1", false,
       "Warning: Problem parsing SMILES:\nWarning: C=1CCCCC#1\nWarning:          ^\n\n"},
      {"[CH3:7+]", false, "Warning: Problem parsing SMILES:\nWarning: [CH3:7+]\nWarning:       ^\n\n"},
      {"[#300]", false, "Warning: Problem parsing SMILES:\nWarning: [#300]\nWarning:     ^\n\n"},
      {"[R2]", true, "Warning: Problem parsing SMILES:\nWarning: [R2]\nWarning:  ^\n\n"},
      {"HOH", true, "Warning: Problem parsing SMILES:\nWarning: HOH\nWarning: ^\n\n"},
      {"CL", true, "Warning: Problem parsing SMILES:\nWarning: CL\nWarning:  ^\n\n"},
      {"C)", false, "Warning: Problem parsing SMILES:\nWarning: C)\nWarning:  ^\n\n"},
      {"C>C>C>C", false, "Warning: Problem parsing SMILES:\nWarning: C>C>C>C\nWarning:      ^\n\n"},
      {"c1cccc1", false, "Warning: Unable to Kekulize SMILES:\nWarning: c1cccc1\n\n"},
  };
  // The caret sits under the failing column: for "CC(" that is column 2, so the line is "Warning:
  // " plus two spaces and "^". Each report ends with an empty line, and the Kekulé failure has no
  // caret line.
  for (const auto& c : cases) {
    ZQDefaultMol mol;
    const Read r = ReadCapture(mol, c.smiles, false, c.strict);
    EXPECT_FALSE(r.ok) << c.smiles;
    EXPECT_EQ(r.messages, c.messages) << c.smiles;
  }
}

TEST(SmilesReader, UnclosedRingKeepsStub) {
  ZQDefaultMol mol;
  // The result is ignored; this read fails but leaves its partial molecule behind.
  ReadCapture(mol, "c1ccccc");
  ASSERT_EQ(mol.AtomCount(), 7u);
  // The open ring digit leaves an extra atom 6 with atomic number 0 and mass 1, and bond 0, opened
  // by that digit, ends on it.
  EXPECT_EQ(AtomAt(mol, 6)->GetAtomicNumber(), 0u);
  EXPECT_EQ(AtomAt(mol, 6)->GetMass(), 1u);
  EXPECT_EQ(BondAt(mol, 0)->GetEndAtom(), AtomAt(mol, 6));
}

TEST(SmilesReader, Successes) {
  const struct {
    const char* smiles;
    const char* atoms;
    const char* codes;
  } cases[] = {
      {"C1CC1C1CC1", "6:2 6:2 6:1 6:1 6:2 6:2 ", "1111111"},
      {"C%12CC%12", "6:2 6:2 6:2 ", "111"},
      {"C1CCCCC=1", "6:1 6:2 6:2 6:2 6:2 6:1 ", "211111"},
      {"[C+H3]", "6:3 ", ""},
      {"[OH-]", "8:1 ", ""},
      {"ClCCBr", "17:0 6:2 6:2 35:0 ", "111"},
      {"CL", "17:1 ", ""},
      {"BR", "35:1 ", ""},
      {"HOH", "1:0 8:0 1:0 ", "11"},
      {"[se]1cccc1", "34:0a 6:1a 6:1a 6:1a 6:1a ", "55555"},
      {"[na+]", "11:0 ", ""},
      {"[Sc]", "21:0 ", ""},
      {"[#6]", "6:0 ", ""},
      {"C&1.N&1", "6:3 7:2 ", "1"},
      {"C{Z}C", "6:3 6:3 ", "1"},
      {"c1cc[nH]c1", "6:1a 6:1a 6:1a 7:1a 6:1a ", "55555"},
      {"[2H]C", "1:0 6:3 ", "1"},
      {"DC", "1:0 6:3 ", "1"},
      {"C(C)(C)(C)C", "6:0 6:3 6:3 6:3 6:3 ", "1111"},
      {"C.(C)", "6:4 6:4 ", ""},
      {"OC(=O)c1ccccc1", "8:1 6:0 8:0 6:0a 6:1a 6:1a 6:1a 6:1a 6:1a ", "121555555"},
      {"CS(=O)(=O)C", "6:3 16:0 8:0 8:0 6:3 ", "1221"},
      {"C\\\\C=C/C", "6:3 6:1 6:1 6:3 ", "121"},
  };
  // Among these, "C&1.N&1" bonds across the dot and so gives one bond, "CL" and "BR" read as
  // halogens with one implicit H, and "HOH" makes the hydrogens real atoms.
  for (const auto& c : cases) {
    ZQDefaultMol mol;
    // Default settings, with neither keep nor strict.
    const Read r = ReadCapture(mol, c.smiles);
    EXPECT_TRUE(r.ok) << c.smiles << "\n" << r.messages;
    EXPECT_EQ(Atoms(mol), c.atoms) << c.smiles;
    EXPECT_EQ(Codes(mol), c.codes) << c.smiles;
  }
}

TEST(SmilesReader, BracketAtomProperties) {
  ZQDefaultMol mol;
  // The bracket supplies mass 13, element C, three H, charge +1 and map number 7, each checked
  // below.
  ASSERT_TRUE(ZQReadSmilesString(mol, "[13CH3+:7]"));
  const ZQAtomBase* a = AtomAt(mol, 0);
  EXPECT_EQ(a->GetMass(), 13u);
  EXPECT_EQ(a->GetImplicitHCount(), 3u);
  EXPECT_EQ(a->GetFormalCharge(), 1);
  EXPECT_EQ(a->GetMapNumber(), 7u);

  ZQDefaultMol iron;
  // Repeated signs add up, so "++" is +2 and "---" is -3, the same as the counted form "+3".
  ASSERT_TRUE(ZQReadSmilesString(iron, "[Fe++].[O---].[N+3]"));
  EXPECT_EQ(AtomAt(iron, 0)->GetFormalCharge(), 2);
  EXPECT_EQ(AtomAt(iron, 1)->GetFormalCharge(), -3);
  EXPECT_EQ(AtomAt(iron, 2)->GetFormalCharge(), 3);

  ZQDefaultMol named;
  // An unknown bracket name gives atomic number 0 and keeps the name; "[R2]" here ends with map
  // number 2.
  ASSERT_TRUE(ZQReadSmilesString(named, "[Xyz][R2]"));
  EXPECT_EQ(AtomAt(named, 0)->GetAtomicNumber(), 0u);
  EXPECT_STREQ(AtomAt(named, 0)->GetName(), "Xyz");
  EXPECT_EQ(AtomAt(named, 1)->GetMapNumber(), 2u);

  ZQDefaultMol stub;
  // "C&1" with no partner adds a stub atom that has atomic number 0 and carries map number 1.
  ASSERT_TRUE(ZQReadSmilesString(stub, "C&1"));
  ASSERT_EQ(stub.AtomCount(), 2u);
  EXPECT_EQ(AtomAt(stub, 1)->GetAtomicNumber(), 0u);
  EXPECT_EQ(AtomAt(stub, 1)->GetMapNumber(), 1u);
}

TEST(SmilesReader, NumbersOutOfRangeFail) {
  // Each of these holds a number or chirality mark the reader rejects.
  for (const char* smiles : {"[C@H999999999]", "[CH256]", "[C+32768]", "[99999999999C]",
                             "[C:99999999999]", "[C@TH3]", "[C@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@]"}) {
    ZQDefaultMol mol;
    const Read r = ReadCapture(mol, smiles);
    EXPECT_FALSE(r.ok) << smiles;
    // A failed read leaves at most the one atom it was reading.
    EXPECT_LE(mol.AtomCount(), 1u) << smiles;
  }
  ZQDefaultMol strict;
  // Strict mode rejects an explicit "H0"; relaxed mode accepts it.
  EXPECT_FALSE(ReadCapture(strict, "[CH0]", false, true).ok);
  ZQDefaultMol relaxed;
  EXPECT_TRUE(ReadCapture(relaxed, "[CH0]", false, false).ok);
}

TEST(SmilesReader, AtomStereo) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "[C@H](F)(Cl)Br"));
  ASSERT_EQ(mol.AtomCount(), 5u);
  ZQAtomBase* c = AtomAt(mol, 0);
  // The bracket H becomes a real atom at index 1, so the carbon's implicit count is 0.
  ZQAtomBase* h = AtomAt(mol, 1);
  EXPECT_EQ(h->GetAtomicNumber(), 1u);
  EXPECT_EQ(c->GetImplicitHCount(), 0u);
  // The expected value holds for the neighbour order H, F, Cl, Br, which is the order written.
  EXPECT_EQ(c->GetStereo({h, AtomAt(mol, 2), AtomAt(mol, 3), AtomAt(mol, 4)}, ZQTagAtomStereo), 3u);

  ZQDefaultMol other;
  ASSERT_TRUE(ZQReadSmilesString(other, "[C@@](F)(Cl)(Br)I"));
  EXPECT_EQ(AtomAt(other, 0)->GetStereo({AtomAt(other, 1), AtomAt(other, 2), AtomAt(other, 3),
                                         AtomAt(other, 4)},
                                        ZQTagAtomStereo),
            2u);
  // Neither of these reads leaves any stereo on the centre atom.
  for (const char* none : {"[C@SP1](F)(Cl)(Br)I", "[C@](F)F"}) {
    ZQDefaultMol m;
    ASSERT_TRUE(ZQReadSmilesString(m, none));
    EXPECT_FALSE(AtomAt(m, 0)->HasStereoSpecified(ZQTagAnyStereo)) << none;
  }
  // Ring closures take their place in the neighbour order where written.
  ZQDefaultMol ring;
  ASSERT_TRUE(ZQReadSmilesString(ring, "F[C@]1(Cl)CCC1"));
  ZQAtomBase* centre = AtomAt(ring, 1);
  // Atoms are F 0, C 1, Cl 2, then ring carbons 3, 4 and 5, with 5 closing the ring; atom 5 comes
  // second because the digit is written before "(Cl)".
  EXPECT_EQ(centre->GetStereo({AtomAt(ring, 0), AtomAt(ring, 5), AtomAt(ring, 2), AtomAt(ring, 3)},
                              ZQTagAtomStereo),
            3u);
}

TEST(SmilesReader, BondStereo) {
  const struct {
    const char* smiles;
    unsigned value;  // for the references (atom 0, last atom)
    bool consistent;
  } cases[] = {{"F/C=C/F", 4, true},
               {"F/C=C\\F", 3, true},
               {"F/C(/Cl)=C/F", 4, true},
               {"F/C(\\Cl)=C/F", 0, false},
               {"F\\C=C1.F/1", 4, true}};
  for (const auto& c : cases) {
    ZQDefaultMol mol;
    const Read r = ReadCapture(mol, c.smiles);
    EXPECT_TRUE(r.ok) << c.smiles;
    // An inconsistent case still reads successfully, and its warning has no caret line.
    if (!c.consistent) {
      EXPECT_EQ(r.messages,
                std::string("Warning: Problem parsing SMILES:\nWarning: Inconsistent cis/trans "
                            "bond stereo.\nWarning: ") +
                    c.smiles + "\n");
      continue;
    }
    EXPECT_EQ(r.messages, "") << c.smiles;
    ZQBondBase* db = nullptr;
    for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
      if (b->GetIntType() == 2) db = b.Target();
    ASSERT_NE(db, nullptr);
    // The last index is the limit minus one, so the reference pair is the first and last atom
    // written; for "F\\C=C1.F/1" these are the two F atoms.
    const unsigned last = mol.AtomIdxLimit() - 1;
    EXPECT_EQ(db->GetStereo({AtomAt(mol, 0), AtomAt(mol, last)}, ZQTagBondStereo), c.value)
        << c.smiles;
  }
}

TEST(SmilesReader, OddCumulatedChainStereo) {
  // Marks on the bonds at the two ends of an odd cumulated chain give its
  // configuration, stored on the chain's middle bond for the marked atoms.
  const struct {
    const char* smiles;
    unsigned ref1, ref2, middle;  // atom, atom, bond indices
    unsigned value;
  } cases[] = {{"Br/C=C=C=C/Cl", 0, 5, 2, ZQBondStereoTrans},
               {"Br/C=C=C=C\\Cl", 0, 5, 2, ZQBondStereoCis},
               {"Br\\C=C=C=C\\Cl", 0, 5, 2, ZQBondStereoTrans},
               {"C(/Br)=C=C=C/Cl", 1, 5, 2, ZQBondStereoCis},
               {"Br\\C=C=C=C1.Cl/1", 0, 5, 2, ZQBondStereoTrans},
               {"Cl/C=C=C=C=C=C/Br", 0, 7, 3, ZQBondStereoTrans},
               {"Cl/C=C=C=C=C=C\\Br", 0, 7, 3, ZQBondStereoCis}};
  for (const auto& c : cases) {
    ZQDefaultMol mol;
    const Read r = ReadCapture(mol, c.smiles);
    EXPECT_TRUE(r.ok) << c.smiles;
    EXPECT_EQ(r.messages, "") << c.smiles;
    // For "Br/C=C=C=C/Cl" the atoms are 0–5 and the bonds 0–4, so the middle bond is 2 and the
    // references are Br and Cl.
    EXPECT_EQ(BondAt(mol, c.middle)->GetStereo({AtomAt(mol, c.ref1), AtomAt(mol, c.ref2)}, ZQTagBondStereo),
              c.value)
        << c.smiles;
    // Read the other way round, the same.
    EXPECT_EQ(BondAt(mol, c.middle)->GetStereo({AtomAt(mol, c.ref2), AtomAt(mol, c.ref1)}, ZQTagBondStereo),
              c.value)
        << c.smiles;
    // Only the middle bond carries stereo; every other bond, including the marked outer ones, has
    // none.
    for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
      EXPECT_EQ(b->HasStereoSpecified(ZQTagBondStereo), b->GetIdx() == c.middle) << c.smiles;
  }
  // An allene (an even chain) and the outer bonds of a chain take nothing
  // from such marks.
  for (const char* smiles : {"C/C=C=C/C", "C/C=C=C=C=C/C"}) {
    ZQDefaultMol mol;
    const Read r = ReadCapture(mol, smiles);
    EXPECT_TRUE(r.ok) << smiles;
    for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
      EXPECT_FALSE(b->HasStereoSpecified(ZQTagBondStereo)) << smiles;
  }
}

TEST(SmilesReader, TitlesReactionsAndModes) {
  ZQDefaultMol ethanol;
  // The title starts after the first space or tab.
  ASSERT_TRUE(ZQReadSmilesString(ethanol, "OCC ethanol"));
  EXPECT_STREQ(ethanol.GetTitle(), "ethanol");
  ZQDefaultMol tabbed;
  ASSERT_TRUE(ZQReadSmilesString(tabbed, "CC\tsome title"));
  EXPECT_STREQ(tabbed.GetTitle(), "some title");

  ZQDefaultMol empty;
  // Empty input reads without error here, while strict mode fails on it.
  EXPECT_TRUE(ZQReadSmilesString(empty, ""));
  EXPECT_EQ(empty.AtomCount(), 0u);

  ZQDefaultMol reaction;
  ASSERT_TRUE(ZQReadSmilesString(reaction, "CC>>CC"));
  EXPECT_TRUE(reaction.IsReaction());
  std::string parts;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(reaction.IterAtoms()); !a.AtEnd(); ++a)
    parts += static_cast<char>('0' + a->GetReactionPart());
  // Reactant atoms are part 1 and product atoms part 3; the agent O in "C>O>N" is part 2.
  EXPECT_EQ(parts, "1133");
  ZQDefaultMol agent;
  ASSERT_TRUE(ZQReadSmilesString(agent, "C>O>N"));
  EXPECT_EQ(AtomAt(agent, 1)->GetReactionPart(), 2u);

  // The molecule is never cleared: a second read adds to it.
  ZQDefaultMol both;
  ASSERT_TRUE(ZQReadSmilesString(both, "[NH4+]"));
  ASSERT_TRUE(ZQReadSmilesString(both, "C"));
  EXPECT_EQ(Atoms(both), "7:4 6:4 ");
}

TEST(SmilesReader, LongTextReportsWithoutText) {
  // A line of 3001 characters makes the report drop both the text line and the caret line, keeping
  // only the two headers.
  const std::string smiles = std::string(3000, 'C') + "(";
  ZQDefaultMol mol;
  const Read r = ReadCapture(mol, smiles);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.messages, "Warning: Problem parsing SMILES:\nWarning: Unclosed branch.\n");
}

TEST(SmilesReader, AtomCount) {
  const struct {
    const char* smiles;
    unsigned count;
  } cases[] = {{"CCO", 3}, {"ClCBr", 3}, {"c1ccccc1", 6}, {"[NH4+].[Cl-]", 2},
               {"CC title", 2}, {"C?", 0}, {"[Cj]", 0}, {"", 0}, {"[C", 0}};
  // Only atoms before the title count; unreadable text such as "C?", "[Cj]" or "[C" counts 0, as
  // does empty text.
  for (const auto& c : cases) EXPECT_EQ(ZQSmilesAtomCount(c.smiles), c.count) << c.smiles;
}

TEST(SmilesReader, HundredThousandAtomRings) {
  // 4n + 2 atoms, so that the large aromatic ring is aromatic.
  const unsigned n = 100002;
  ZQDefaultMol aliphatic;
  // "C1", then n−1 more carbons and the closing digit, give n atoms in a single ring; 100002 is
  // 4·25000 + 2.
  ASSERT_TRUE(ZQReadSmilesString(aliphatic, "C1" + std::string(n - 1, 'C') + "1"));
  EXPECT_EQ(aliphatic.AtomCount(), n);
  ZQDefaultMol aromatic;
  ASSERT_TRUE(ZQReadSmilesString(aromatic, "c1" + std::string(n - 1, 'c') + "1"));
  ZQMarkAromaticAtomsAndBonds(aromatic, ZQAromaticModelDefault, true, 0, false);
  // Atom 500 is simply an atom well inside the ring.
  EXPECT_TRUE(AtomAt(aromatic, 500)->IsAromatic());
}

// Every SMILES of the shared collections reads without a crash or leak; the
// lines the reader rejects by its own rules are pinned with their messages.
TEST(SmilesReader, RealMolecules) {
  // Each file name is resolved against the test data directory set at build time.
  const char* files[] = {"misc-sdf.smi", "nci5k.smi", "rdkit-ligands.smi", "rdkit-misc.smi",
                         "rdkit-unreadable.smi", "wehi10k.smi"};
  std::map<std::string, std::string> failures;
  unsigned lines = 0;
  for (const char* name : files) {
    std::ifstream in(std::string(VK_TEST_DATA_DIR) + "/" + name);
    ASSERT_TRUE(in) << name;
    std::string line;
    while (std::getline(in, line)) {
      // Lines with Windows line endings lose the trailing carriage return, so it is not read as
      // part of the SMILES or the title.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      ++lines;
      ZQDefaultMol mol;
      const Read r = ReadCapture(mol, line);
      // Perception runs on every line, failed partial reads included, so it must cope with those
      // molecules as well.
      ZQPerceiveRingMembership(mol);
      ZQMarkAromaticAtomsAndBonds(mol, ZQAromaticModelDefault, true, 0, false);
      // Keys include the file name, so the same line in two files stays separate; the map sorts
      // the keys, which keeps the report order stable.
      if (!r.ok) failures[std::string(name) + ": " + line] = r.messages;
      else EXPECT_EQ(r.messages, "") << line;
    }
  }
  // Stops missing or truncated data files from letting the test pass with few lines.
  EXPECT_GT(lines, 19000u);
  std::string report;
  for (const auto& [line, messages] : failures) report += line + "\n" + messages;
  std::ifstream pinned(std::string(VK_SOURCE_DIR) + "/tests/chem/notation/data/smiles_failures.txt");
  // A missing pinned file reads as empty text.
  const std::string expected((std::istreambuf_iterator<char>(pinned)),
                             std::istreambuf_iterator<char>());
  // Setting the variable rewrites the pinned file from this run. The comparison below still uses
  // the text read before the write, so the run that rewrites the file can itself fail.
  if (std::getenv("VK_WRITE_SMILES_FAILURES") != nullptr) {
    std::ofstream out(std::string(VK_SOURCE_DIR) + "/tests/chem/notation/data/smiles_failures.txt");
    out << report;
  }
  EXPECT_EQ(report, expected);
}

}  // namespace

namespace {

using namespace ROVeza;

// The whole-list Kekulé search on this line is exponential; its step budget
// turns it into the reader's Kekulé failure.
TEST(SmilesReader, KekuleBudgetFailsTheRead) {
  std::string smiles;
  // Forty benzene rings plus a five-atom aromatic ring with no Kekulé form make a line of 367
  // characters.
  for (int i = 0; i < 40; ++i) smiles += "c1ccccc1.";
  smiles += "c1cccc1";
  ZQDefaultMol mol;
  MessageCapture capture;
  EXPECT_FALSE(ZQReadSmilesString(mol, smiles));
  // The message shows the first 100 characters of the line.
  EXPECT_EQ(capture.Take(), "Warning: Unable to Kekulize SMILES:\nWarning: " + smiles.substr(0, 100) + "...\n\n");
}

// A molecule kind other than the default one is read and perceived through
// the molecule interfaces with the same results.
class OtherMol final : public ZQDefaultMol {
 public:
  // Reports OtherMol's own type id instead of the inherited one, so reading and perception run on
  // a kind other than the default.
  int TypeId() const override { return ZQSystem::ZQTypeIdOf<OtherMol>(); }
};

TEST(SmilesReader, OtherMoleculeKind) {
  // The inputs are a fused aromatic with "[nH]", a bridged bicyclic, a ring with two C=O, and a
  // two-component salt.
  for (const char* smiles : {"c1ccc2[nH]ccc2c1", "C1CC2CCC1C2", "O=C1C=CC(=O)C=C1", "CC(=O)O.[Na+]"}) {
    ZQDefaultMol plain;
    OtherMol other;
    ASSERT_TRUE(ZQReadSmilesString(plain, smiles));
    ASSERT_TRUE(ZQReadSmilesString(other, smiles));
    ZQMarkAromaticAtomsAndBonds(plain, ZQAromaticModelDefault, true, 0, false);
    ZQMarkAromaticAtomsAndBonds(other, ZQAromaticModelDefault, true, 0, false);
    EXPECT_EQ(Atoms(plain), Atoms(other)) << smiles;
    std::string a, b;
    // Each bond becomes its order plus "r" when in a ring and "a" when aromatic; equal strings
    // mean both kinds came out the same.
    for (ZQSystem::ZQIterHolder<ZQBondBase> it(plain.IterBonds()); !it.AtEnd(); ++it)
      a += std::to_string(it->GetOrder()) + (it->IsInRing() ? "r" : "") + (it->IsAromatic() ? "a" : "");
    for (ZQSystem::ZQIterHolder<ZQBondBase> it(other.IterBonds()); !it.AtEnd(); ++it)
      b += std::to_string(it->GetOrder()) + (it->IsInRing() ? "r" : "") + (it->IsAromatic() ? "a" : "");
    EXPECT_EQ(a, b) << smiles;
  }
}

}  // namespace

namespace {

using namespace ROVeza;

// Direction marks on many neighbours of a double bond cost one pass over
// the pairs, not one stereo store per pair.
TEST(SmilesReader, ManyMarkedNeighbours) {
  std::string smiles = "C";
  // Two thousand marked F atoms sit on each end of the double bond, about 16000 characters in all.
  // The read succeeds with the inconsistency warning, and the line is too long to be echoed.
  for (int i = 0; i < 2000; ++i) smiles += "(/F)";
  smiles += "=C";
  for (int i = 0; i < 2000; ++i) smiles += "(/F)";
  ZQDefaultMol mol;
  MessageCapture capture;
  EXPECT_TRUE(ZQReadSmilesString(mol, smiles));
  EXPECT_EQ(capture.Take(),
            "Warning: Problem parsing SMILES:\nWarning: Inconsistent cis/trans bond stereo.\n");
}

}  // namespace
