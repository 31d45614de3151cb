// The SLN writer: atom texts, bonds, ring closures, branches, components and
// the title, the option bits, a long chain, and the format 17 row of the
// dispatch over a screening set, read back by a small SLN reader.

#include "chem/formats/sln_writer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/kekule.h"
#include "chem/perceive/ring_perception.h"
#include "format_files_support.h"
#include "support/test_data.h"
#include "system/interface/message_capture.h"

using namespace ROVeza;
using vk_test_support::AtomsOf;
using vk_test_support::HeavyAtomSmiles;
using vk_test_support::MolFromSmiles;

namespace {

// What the dispatch writes for a molecule: its aromaticity perceived, the
// title appended, a line feed.
std::string DispatchSLN(const ZQMolBase& mol) { return vk_test_support::WriteFormat(mol, ZQFormatSLN); }

// Ring membership is perceived before aromatic atoms and bonds are marked, and the writer gets
// exactly the option bits given, with no title bit added; DispatchSLN adds the title and a line
// feed instead.
std::string SLN(const char* smiles, unsigned options, const char* title = nullptr) {
  ZQDefaultMol mol = MolFromSmiles(smiles);
  if (title) mol.SetTitle(title);
  ZQPerceiveRingMembership(mol);
  ZQMarkAromaticAtomsAndBonds(mol, ZQAromaticModelDefault, true, 0, false);
  std::string text;
  ZQWriteSLNMol(text, mol, options);
  return text;
}

// Each case is written with no option bits. A ring opener carries its id in brackets ("C[1]H"),
// and the closing atom ends with "@1" after the bond symbol. Charges come before the hydrogen
// count ("N[+]H4"). In "C1CC2CCC1C2", the atom that closes ring 1 still has a chain bond to write,
// so its closure appears as a branch "(@1)".
TEST(SLNWriter, AtomsBondsRingsAndComponents) {
  struct Case {
    const char* smiles;
    const char* sln;
  } cases[] = {
      {"CCO", "CH3CH2OH"},
      {"c1ccccc1", "C[1]H:CH:CH:CH:CH:CH:@1"},
      {"[NH4+]", "N[+]H4"},
      {"[S-2]", "S[-2]"},
      {"[Na+].[Cl-]", "Na[+].Cl[-]"},
      {"*", "Any"},
      {"[*H]", "AnyH"},
      {"C=CC#N", "CH2=CHC#N"},
      {"CC(C)(C)O", "CH3C(CH3)(CH3)OH"},
      {"C1CC1", "C[1]H2CH2CH2@1"},
      {"[2H]C", "CH4"},  // isotopic hydrogen folded without the isotope option
      {"[H][H]", "HH"},
      {"C[N+](C)(C)[O-]", "CH3N[+](CH3)(CH3)O[-]"},
      {"C1CC2CCC1C2", "C[1]H2CH2C[2]HCH2CH2CH(@1)CH2@2"},
  };
  // The SMILES is streamed after a failure so a mismatched case names its input.
  for (const Case& c : cases) EXPECT_EQ(SLN(c.smiles, 0), c.sln) << c.smiles;
}

TEST(SLNWriter, OptionBits) {
  // The isotope goes inside the atom's bracket as "I=13". With a charge present, the charge comes
  // first and ";" separates the two attributes.
  EXPECT_EQ(SLN("[13CH4]", ZQSLNIsotopes), "C[I=13]H4");
  EXPECT_EQ(SLN("[13CH3-]", ZQSLNIsotopes), "C[-;I=13]H3");
  // With Kekulé bonds, single ring bonds print with no symbol and double ones as "=". This also
  // applies to the closure "=@1", so the closing bond keeps its order.
  EXPECT_EQ(SLN("c1ccccc1", ZQSLNKekule), "C[1]HCH=CHCH=CHCH=@1");
  // With explicit hydrogens, each hydrogen is an atom. The expected text spells every bond after
  // the carbon as "-", including those inside branches.
  EXPECT_EQ(SLN("[H]C([H])([H])[H]", ZQSLNExplicitHydrogens), "HC(-H)(-H)-H");
  // Canonical order makes the output independent of the input atom order, so two spellings of
  // ethanol give the same text.
  EXPECT_EQ(SLN("OCC", ZQSLNCanonicalOrder), SLN("CCO", ZQSLNCanonicalOrder));
  // The molecule goes straight to the writer with no ring or aromaticity perception. Atom 3 is the
  // oxide oxygen, and its partial charge of -0.75 prints with four decimals after the formal
  // charge.
  ZQDefaultMol mol = MolFromSmiles("C1CC1[O-]");
  AtomsOf(mol)[3]->SetPartialCharge(-0.75);
  std::string text;
  ZQWriteSLNMol(text, mol, ZQSLNPartialCharges);
  EXPECT_EQ(text, "C[1]H2CH2CH(@1)O[-;fcharge=-0.7500]");
}

TEST(SLNWriter, TitleAsNameAttribute) {
  // The title becomes a trailing "<name=...>" only when ZQSLNTitle is set. A title containing a
  // space, ";" or ">" is quoted, and a line feed in it turns into a space.
  EXPECT_EQ(SLN("C", ZQSLNTitle, "methane"), "CH4<name=methane>");
  EXPECT_EQ(SLN("C", ZQSLNTitle, "a b"), "CH4<name=\"a b\">");
  EXPECT_EQ(SLN("C", ZQSLNTitle, "a;b"), "CH4<name=\"a;b\">");
  EXPECT_EQ(SLN("C", ZQSLNTitle, "a>b"), "CH4<name=\"a>b\">");
  EXPECT_EQ(SLN("C", ZQSLNTitle, "two\nlines"), "CH4<name=\"two lines\">");
  EXPECT_EQ(SLN("C", 0, "methane"), "CH4");
  // An empty molecule yields only the name attribute. The prior "old" contents are gone, so the
  // writer replaces the text rather than appending to it.
  ZQDefaultMol empty;
  empty.SetTitle("nothing");
  std::string text = "old";
  ZQWriteSLNMol(text, empty, ZQSLNTitle);
  EXPECT_EQ(text, "<name=nothing>");
  // The dispatch keeps input atom order ("OCC" starts with the oxygen) and ends the record with a
  // line feed.
  EXPECT_EQ(DispatchSLN(MolFromSmiles("OCC")), "OHCH2CH3\n");
}

// SLN carries no configurations: a molecule with some is written without
// them, and a warning names it and what it loses.
TEST(SLNWriter, ConfigurationsAreLostWithAWarning) {
  // Each stereo SMILES is paired with the same graph without configurations, whose SLN must be
  // identical.
  const struct {
    const char* smiles;
    const char* plain;
    const char* lost;  // null: nothing lost
  } cases[] = {
      {"N[C@@H](C)C(=O)O", "NC(C)C(=O)O", "R/S"},
      {"C/C=C/C", "CC=CC", "E/Z"},
      {"C[C@H](O)/C=C\\C", "CC(O)C=CC", "R/S, E/Z"},
      {"C1CC=CC1", "C1CC=CC1", nullptr},
      {"OCC", "OCC", nullptr},
  };
  for (const auto& c : cases) {
    MessageCapture capture;
    EXPECT_EQ(SLN(c.smiles, ZQSLNTitle, "m1"), SLN(c.plain, ZQSLNTitle, "m1")) << c.smiles;
    const std::string said = capture.Take();
    const std::string expected =
        c.lost ? "Warning: Molecule \"m1\": its configurations (" + std::string(c.lost) +
                     ") are not written in Tripos SLN format.\n"
               : std::string();
    // The plain form says nothing, so all that was said is the stereo form's.
    EXPECT_EQ(said, expected) << c.smiles;
  }
  // The name as warnings quote it: cut after 100 characters.
  MessageCapture capture;
  // Option bits are 0 here, so the title is not written. The warning still names the molecule,
  // using only its first 100 characters followed by "...".
  SLN("C/C=C/C", 0, std::string(150, 'n').c_str());
  EXPECT_EQ(capture.Take(), "Warning: Molecule \"" + std::string(100, 'n') +
                                "...\": its configurations (E/Z) are not written in Tripos SLN format.\n");
}

// A straight chain of 100000 carbons is as deep as a graph walk can get. A writer that recursed
// once per atom would risk overflowing the stack here.
TEST(SLNWriter, LongChainWithoutRecursion) {
  constexpr unsigned kAtoms = 100000;
  ZQDefaultMol mol;
  ZQAtomBase* previous = nullptr;
  for (unsigned i = 0; i < kAtoms; ++i) {
    ZQAtomBase* atom = mol.NewAtom(6u);
    // The two chain ends carry three hydrogens each and every inner atom carries two.
    atom->SetImplicitHCount(i == 0 || i + 1 == kAtoms ? 3 : 2);
    if (previous) mol.NewBond(previous, atom, 1);
    previous = atom;
  }
  std::string text;
  ZQWriteSLNMol(text, mol, 0);
  std::string expected = "CH3";
  // Counting from 2 to kAtoms-1 adds kAtoms-2 = 99998 "CH2" units between the two "CH3" ends.
  for (unsigned i = 2; i < kAtoms; ++i) expected += "CH2";
  expected += "CH3";
  EXPECT_EQ(text, expected);
}

// ---------------------------------------------------------------------------
// A small SLN reader: atoms with their bracket attributes and hydrogens,
// bond symbols, branches, "@" closures and "."; it stops at the name.

bool ReadSLN(const std::string& text, ZQMolBase& mol) {
  // Each "(" pushes the atom to return to, and ")" pops it back as the atom the next one bonds to.
  std::vector<ZQAtomBase*> branches;
  // Ring ids read from "[n]" attributes, mapped to their atoms for later "@n" closures.
  std::map<int, ZQAtomBase*> ids;
  ZQAtomBase* previous = nullptr;
  // This is the pending bond symbol, where 0 means a plain single bond. join consumes it and
  // resets it.
  char bond = 0;
  // Set once any ":" bond is read, so Kekulé orders are assigned after the whole text is parsed.
  bool aromatic = false;
  size_t i = 0;
  // The join fails on a missing endpoint or an existing bond, so a closure that repeats a chain
  // bond rejects the text. A ":" bond is made with order 1 and int type 5, leaving its real order
  // to the Kekulé pass.
  const auto join = [&](ZQAtomBase* a, ZQAtomBase* b) {
    if (!a || !b || a->FindBond(b)) return false;
    ZQBondBase* made = mol.NewBond(a, b, bond == '=' ? 2 : bond == '#' ? 3 : 1);
    made->SetIntType(bond == ':' ? 5 : bond == '=' ? 2 : bond == '#' ? 3 : 1);
    aromatic = aromatic || bond == ':';
    bond = 0;
    return true;
  };
  // Reads decimal digits at i and returns 0 when none are present. Callers treat 0 as 1, so "H"
  // means one hydrogen and "+" means +1.
  const auto number = [&]() {
    int n = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) n = 10 * n + (text[i++] - '0');
    return n;
  };
  // Parsing stops at "<", so any name attribute is ignored.
  while (i < text.size() && text[i] != '<') {
    const char ch = text[i];
    if (ch == '(') {
      branches.push_back(previous);
      ++i;
    } else if (ch == ')') {
      if (branches.empty()) return false;
      previous = branches.back();
      branches.pop_back();
      ++i;
    } else if (ch == '.') {
      previous = nullptr;
      ++i;
    } else if (ch == '-' || ch == '=' || ch == '#' || ch == ':') {
      bond = ch;
      ++i;
    } else if (ch == '@') {
      ++i;
      const auto found = ids.find(number());
      if (found == ids.end() || !join(previous, found->second)) return false;
    } else if (std::isupper(static_cast<unsigned char>(ch))) {
      std::string symbol(1, ch);
      ++i;
      if (symbol == "A" && text.compare(i, 2, "ny") == 0) {
        symbol = "Any";
        i += 2;
      } else if (i < text.size() && std::islower(static_cast<unsigned char>(text[i]))) {
        symbol += text[i++];
      }
      ZQAtomBase* atom = mol.NewAtom(symbol == "Any" ? 0u : ZQAtomicNumberFromSymbol(symbol.c_str()));
      // An unknown symbol gives atomic number 0 and fails, except for "Any".
      if (symbol != "Any" && atom->GetAtomicNumber() == 0) return false;
      if (i < text.size() && text[i] == '[') {
        ++i;
        // A leading digit inside the bracket is the ring id. After it, only charge attributes are
        // accepted, and anything else, such as "I=13", fails.
        if (std::isdigit(static_cast<unsigned char>(text[i]))) ids[number()] = atom;
        while (i < text.size() && text[i] != ']') {
          if (text[i] == ':' || text[i] == ';') ++i;
          if (text[i] == '+' || text[i] == '-') {
            const int sign = text[i++] == '+' ? 1 : -1;
            const int n = number();
            // A sign with no digits is a unit charge, while "-2" gives -2.
            atom->SetFormalCharge(sign * (n == 0 ? 1 : n));
          } else {
            return false;
          }
        }
        ++i;
      }
      unsigned h = 0;
      // The hydrogen count follows the bracket, so "N[+]H4" gives four hydrogens.
      if (i < text.size() && text[i] == 'H') {
        ++i;
        const int n = number();
        h = n == 0 ? 1u : static_cast<unsigned>(n);
      }
      atom->SetImplicitHCount(h);
      // The join result is ignored here because a fresh atom cannot already be bonded.
      if (previous) join(previous, atom);
      previous = atom;
    } else {
      return false;
    }
  }
  if (aromatic) ZQAssignKekuleBondOrders(mol);
  // An unclosed "(" leaves the stack non-empty and fails the read.
  return branches.empty();
}

// The screening set in ten parts, each a test of its own, so that every
// test stays short under the sanitizers.
class SLNScreeningSet : public ::testing::TestWithParam<unsigned> {};

// Part k takes the file lines whose index mod 10 is k, so 10000 lines give 1000 per part. Each
// SMILES, taken up to the first tab, is written by the dispatch and stripped of its line feed. It
// is then read back and compared as heavy-atom SMILES, which ignores hydrogens.
TEST_P(SLNScreeningSet, ReadsBackToTheSameGraphs) {
  constexpr unsigned kParts = 10;
  std::ifstream in(vk_test_support::TestDataPath("wehi10k.smi"));
  ASSERT_TRUE(in) << "wehi10k.smi";
  unsigned molecules = 0, lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    if (lineNumber++ % kParts != GetParam()) continue;
    const std::string smiles = line.substr(0, line.find('\t'));
    ZQDefaultMol mol;
    ASSERT_TRUE(ZQReadSmilesString(mol, smiles)) << smiles;
    const std::string sln = DispatchSLN(mol);
    ASSERT_FALSE(sln.empty()) << smiles;
    ASSERT_EQ(sln.back(), '\n');
    ZQDefaultMol back;
    ASSERT_TRUE(ReadSLN(sln.substr(0, sln.size() - 1), back)) << smiles << " " << sln;
    EXPECT_EQ(HeavyAtomSmiles(back), HeavyAtomSmiles(mol)) << smiles << " " << sln;
    ++molecules;
  }
  EXPECT_EQ(molecules, 1000u);
}

// Parameters 0 to 9 match kParts, so together the parts cover every line once.
INSTANTIATE_TEST_SUITE_P(Parts, SLNScreeningSet, ::testing::Range(0u, 10u));

}  // namespace
