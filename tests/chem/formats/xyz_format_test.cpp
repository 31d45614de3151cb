// XYZ records, the molecular formula and weight, and the format 11 and 12
// rows of the dispatch.

#include "chem/formats/xyz_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/formats/mopac_writer.h"
#include "chem/formats/xyz_writer_seam.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/element_table.h"
#include "system/interface/message_capture.h"
#include "system/iterator.h"
#include "support/test_data.h"

using namespace ROVeza;
using vk_test_support::ReadTestData;

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

std::vector<ZQDefaultMol> ReadAll(const std::string& text, unsigned format, int flavor = -1) {
  zqmolistream in;
  EXPECT_TRUE(in.openstring(text));
  EXPECT_TRUE(in.SetFormat(format));
  if (flavor >= 0) in.SetFlavor(format, flavor);
  std::vector<ZQDefaultMol> mols;
  ZQDefaultMol mol;
  while (ZQStreamReadMol(in, mol)) mols.push_back(mol);
  return mols;
}

std::string Formula(const char* smiles) {
  ZQDefaultMol mol;
  EXPECT_TRUE(ZQReadSmilesString(mol, smiles)) << smiles;
  std::string text;
  return ZQMolecularFormulaText(text, mol);
}

TEST(XYZReader, AtomsTitleAndCharges) {
  const std::vector<ZQDefaultMol> mols = ReadAll(
      "3\n  water \nO 0 0 0\nH 0.96 0 0 -0.5\nH -0.24 0.93 0 0.1 0.2\n2\n\n6 1 2 3\n8 4 5 6 7 8 9 10\n", ZQFormatXYZ,
      0x4000);
  ASSERT_EQ(mols.size(), 2u);
  const ZQDefaultMol& water = mols[0];
  EXPECT_STREQ(water.GetTitle(), "water");
  EXPECT_EQ(water.AtomCount(), 3u);
  EXPECT_EQ(water.BondCount(), 0u);
  EXPECT_EQ(water.GetDimension(), 3);
  std::vector<double> charges;
  for (AtomIter a(water.IterAtoms()); !a.AtEnd(); ++a) charges.push_back(a->GetPartialCharge());
  EXPECT_EQ(charges, (std::vector<double>{0.0, -0.5, 0.0}));
  double xyz[3];
  AtomIter second(water.IterAtoms());
  ++second;
  water.GetCoords(&*second, xyz);
  EXPECT_NEAR(xyz[0], 0.96, 1e-6);

  // Numbers as elements; eight fields set the charge.
  AtomIter a(mols[1].IterAtoms());
  EXPECT_EQ(a->GetAtomicNumber(), 6u);
  ++a;
  EXPECT_EQ(a->GetAtomicNumber(), 8u);
  EXPECT_DOUBLE_EQ(a->GetPartialCharge(), 7.0);
}

// An atom line is an element (symbol or atomic number) and three
// coordinates, each number read whole; any other line refuses its record,
// whose remaining lines are still taken, so that the next record is read.
TEST(XYZReader, RecordsWithLinesThatAreNoAtomsAreRefused) {
  MessageCapture capture;
  const char* const bad[] = {"0 0 0 0", "Xx 0 0 0", "* 0 0 0", "C 0 0", "C 0 x 0", "C inf 0 0",
                             "C 0 0 nan", "300 0 0 0", "6x 0 0 0", "random bytes here",
                             // Numbers that a prefix read would take.
                             "C -0.269.3 0 0", "C 0x10 0 0", "C -1x96550 0 0", "C 1.5-0.3 0",
                             "C 0 0 1e", "C 0 0 0 -0.5x", "C 0 0 0 inf",
                             // Numbers out of a coordinate's range.
                             "C 1e400 0 0", "C 0 -1e39 0"};
  for (const char* line : bad) {
    const std::string text = std::string("2\nbad\nO 1 0 0\n") + line + "\n1\nok\nC 0 0 0\n";
    const std::vector<ZQDefaultMol> mols = ReadAll(text.c_str(), ZQFormatXYZ, 0x4000);
    ASSERT_EQ(mols.size(), 1u) << line;
    EXPECT_STREQ(mols[0].GetTitle(), "ok") << line;
    EXPECT_EQ(capture.Take(),
              "Warning: Atom line 2 of XYZ molecule \"bad\" is not an element and three coordinates.\n"
              "Warning: Error reading molecule \"bad\" in XYZ format.\n")
        << line;
  }
  // Whole numbers in every form a writer gives, and text after the numbers.
  for (const char* line : {"C 1.5E+01 -.5 2.", "C\t+1\t2e-3\t3 -0.25", "C 0 0 0 T T T"}) {
    const std::vector<ZQDefaultMol> mols =
        ReadAll(std::string("2\ngood\nO 1 0 0\n") + line + "\n", ZQFormatXYZ, 0x4000);
    ASSERT_EQ(mols.size(), 1u) << line;
    EXPECT_EQ(mols[0].AtomCount(), 2u) << line;
  }
  EXPECT_EQ(capture.Take(), "");
  // A count line that is not a number alone starts no record.
  EXPECT_EQ(ReadAll("2 atoms\nt\nC 0 0 0\nC 1 0 0\n", ZQFormatXYZ, 0x4000).size(), 0u);
  EXPECT_NE(capture.Take().find("Error reading molecule 1 in XYZ format."), std::string::npos);
}

// A count line that does not match the atom lines refuses its record: the
// line after the last atom is a count line, a blank line or the end, and a
// count line among the atoms starts the next record. Either way the next
// whole record is read.
TEST(XYZReader, CountLinesThatDoNotMatchTheAtomsRefuseTheRecord) {
  const std::string ok = "1\nok\nC 0 0 0\n";
  struct Case {
    const char* record;
    const char* warning;
  } cases[] = {
      {"2\nsmall\nC 0 0 0\nC 1.5 0 0\nO 3 0 0\nN 4 0 0\n",
       "XYZ molecule \"small\" has more atom lines than its count line gives (2): \"O 3 0 0\"."},
      {"1\nblank\nC 0 0 0\n\n  \nO 1.4 0 0\n",
       "XYZ molecule \"blank\" has more atom lines than its count line gives (1): \"O 1.4 0 0\"."},
      {"0\nzero\nC 0 0 0\n",
       "XYZ molecule \"zero\" has more atom lines than its count line gives (0): \"C 0 0 0\"."},
      {"3\nlarge\nC 0 0 0\nC 1.5 0 0\n",
       "XYZ molecule \"large\" ends after 2 of the 3 atom lines its count line gives."},
      {"3\nbad\nC 0 0 0\nC x 0 0\n",
       "Atom line 2 of XYZ molecule \"bad\" is not an element and three coordinates."},
  };
  MessageCapture capture;
  for (const Case& c : cases) {
    const std::vector<ZQDefaultMol> mols = ReadAll((c.record + ok + ok).c_str(), ZQFormatXYZ, 0x4000);
    ASSERT_EQ(mols.size(), 2u) << c.record;
    EXPECT_STREQ(mols[0].GetTitle(), "ok");
    EXPECT_STREQ(mols[1].GetTitle(), "ok");
    const std::string title = std::strchr(c.record, '\n') + 1;
    EXPECT_EQ(capture.Take(), std::string("Warning: ") + c.warning + "\nWarning: Error reading molecule \"" +
                                  title.substr(0, title.find('\n')) + "\" in XYZ format.\n");
  }
  // A whole record followed by blank lines and the next record.
  EXPECT_EQ(ReadAll(("1\nfirst\nC 0 0 0\n\n\n" + ok).c_str(), ZQFormatXYZ, 0x4000).size(), 2u);
  EXPECT_EQ(capture.Take(), "");
}

TEST(XYZReader, DefaultFlavorPerceivesBondsAndCutRecordsAreReported) {
  const std::vector<ZQDefaultMol> mols =
      ReadAll("3\nwater\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n", ZQFormatXYZ);
  ASSERT_EQ(mols.size(), 1u);
  EXPECT_EQ(mols[0].BondCount(), 2u);

  MessageCapture capture;
  EXPECT_EQ(ReadAll("\xEF\xBB\xBF" "1\nok\nC 0 0 0\n2\ncut\nC 0 0 0\n", ZQFormatXYZ, 0x4000).size(), 1u);
  EXPECT_EQ(capture.Take(),
            "Warning: XYZ molecule \"cut\" ends after 1 of the 2 atom lines its count line gives.\n"
            "Warning: Error reading molecule \"cut\" in XYZ format.\n");
  EXPECT_EQ(ReadAll("1\nok\nC 0 0 0\n\n\n", ZQFormatXYZ, 0x4000).size(), 1u);
  EXPECT_EQ(capture.Take(), "");
}

// "D" and "T" (either case) are hydrogen of mass 2 and 3, bonded like any
// hydrogen; the writer gives them back by those symbols, so that a labelled
// molecule reads back as written.
TEST(XYZReader, DeuteriumAndTritiumAreHydrogenIsotopes) {
  const std::string text = "3\nHDO\nD 0 0 0\nO 0.96 0 0\nH 1.2 0.93 0\n3\nT2O\nt 0 0 0\nO 0.96 0 0\nd 1.2 0.93 0\n";
  const std::vector<ZQDefaultMol> mols = ReadAll(text, ZQFormatXYZ);
  ASSERT_EQ(mols.size(), 2u);
  const auto masses = [](const ZQMolBase& mol) {
    std::vector<unsigned> out;
    for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) out.push_back(a->GetMass());
    return out;
  };
  EXPECT_EQ(masses(mols[0]), (std::vector<unsigned>{2, 0, 0}));
  EXPECT_EQ(masses(mols[1]), (std::vector<unsigned>{3, 0, 2}));
  std::string smiles;
  ASSERT_TRUE(ZQWriteCanonicalIsomericSmiles(smiles, mols[0]));
  EXPECT_EQ(smiles, "[2H]O");

  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  ASSERT_TRUE(out.SetFormat(ZQFormatXYZ));
  for (const ZQDefaultMol& mol : mols) ZQStreamWriteMol(out, static_cast<const ZQMolBase&>(mol));
  const std::string written = out.GetString();
  EXPECT_EQ(written.substr(0, written.find('\n', 8) + 1), "3\nHDO\nD      0.00000    0.00000    0.00000\n");
  const std::vector<ZQDefaultMol> back = ReadAll(written, ZQFormatXYZ);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(masses(back[0]), masses(mols[0]));
  EXPECT_EQ(masses(back[1]), masses(mols[1]));
  // Two-letter symbols that begin with them are other elements.
  const std::vector<ZQDefaultMol> others = ReadAll("2\nx\nDy 0 0 0\nTi 3 0 0\n", ZQFormatXYZ, 0x4000);
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(masses(others[0]), (std::vector<unsigned>{0, 0}));
}

TEST(XYZWriter, Lines) {
  ZQDefaultMol mol;
  mol.SetTitle("two\ratoms");
  ZQAtomBase* c = mol.NewAtom(6);
  const double at[3] = {1.5, -2.25, 1000.125};
  mol.SetCoords(c, at);
  mol.NewAtom(0u);
  mol.NewAtom(112);
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  ZQWriteXYZMol(out, mol, true, true);
  EXPECT_EQ(out.GetString(),
            "3\ntwo atoms\n"
            "C      1.50000   -2.25000 1000.12500\n"
            "X      0.00000    0.00000    0.00000\n"
            "112    0.00000    0.00000    0.00000\n");
  c->SetPartialCharge(-0.25);
  zqmolostream numbers;
  ASSERT_TRUE(numbers.openstring());
  ZQWriteXYZMol(numbers, mol, true, false);
  EXPECT_EQ(numbers.GetString(),
            "3\ntwo atoms\n"
            "6      1.50000   -2.25000 1000.12500 -0.250\n"
            "0      0.00000    0.00000    0.00000  0.000\n"
            "112    0.00000    0.00000    0.00000  0.000\n");

  // The dispatch row and the constant-molecule form (no copy), and the
  // writer the binary entries reach through their seam.
  zqmolostream dispatch;
  ASSERT_TRUE(dispatch.openstring());
  ASSERT_TRUE(dispatch.SetFormat(ZQFormatXYZ));
  EXPECT_EQ(ZQStreamWriteMol(dispatch, static_cast<const ZQMolBase&>(mol)), ZQWriteSuccess);
  EXPECT_EQ(dispatch.GetString(),
            "3\ntwo atoms\n"
            "C      1.50000   -2.25000 1000.12500 -0.250\n"
            "X      0.00000    0.00000    0.00000  0.000\n"
            "112    0.00000    0.00000    0.00000  0.000\n");
  EXPECT_EQ(ZQGetXYZWriter(), &ZQWriteXYZMol);
}

// Formats that carry nothing but coordinates (XYZ, MOPAC) refuse a
// molecule of two or more atoms all at the origin, as read from SMILES:
// reported by title, nothing written, and the next molecule is written. A
// lone atom at the origin, or a molecule with one atom elsewhere, is fine.
TEST(XYZWriter, MoleculesWithoutCoordinatesAreReportedAndPassedOver) {
  ZQDefaultMol flat;
  ASSERT_TRUE(ZQReadSmilesString(flat, "CCO"));
  flat.SetTitle("ethanol");
  ZQDefaultMol untitled;
  ASSERT_TRUE(ZQReadSmilesString(untitled, "CN"));
  ZQDefaultMol lone;
  ASSERT_TRUE(ZQReadSmilesString(lone, "[Na+]"));
  lone.SetTitle("sodium");
  ZQDefaultMol placed = flat;
  placed.SetTitle("placed");
  const double away[3] = {0, 0, 1.43};
  ZQAtomBase* last = nullptr;
  for (AtomIter a(placed.IterAtoms()); !a.AtEnd(); ++a) last = &*a;
  placed.SetCoords(last, away);
  for (unsigned format : {ZQFormatXYZ, ZQFormatMOPAC}) {
    const std::string name = ZQFormatName(format);
    SCOPED_TRACE(name);
    MessageCapture capture;
    zqmolostream out;
    ASSERT_TRUE(out.openstring());
    ASSERT_TRUE(out.SetFormat(format));
    for (ZQMolBase* mol : std::initializer_list<ZQMolBase*>{&flat, &lone, &untitled, &placed})
      EXPECT_EQ(ZQStreamWriteMol(out, *mol), ZQWriteSuccess);
    EXPECT_EQ(ZQStreamWriteMol(out, static_cast<const ZQMolBase&>(flat)), ZQWriteSuccess);
    const std::string text = out.GetString();
    EXPECT_EQ(capture.Take(), "Warning: Molecule \"ethanol\" has no coordinates and is not written in " + name +
                                  " format.\nWarning: Molecule \"\" has no coordinates and is not written in " +
                                  name + " format.\nWarning: Molecule \"ethanol\" has no coordinates and is not "
                                  "written in " + name + " format.\n");
    EXPECT_EQ(text.find("ethanol"), std::string::npos);
    EXPECT_NE(text.find("sodium"), std::string::npos);
    EXPECT_NE(text.find("placed"), std::string::npos);
    EXPECT_FALSE(out.WriteFailed());
  }
  // The writer itself and the seam of the binary entries say no as well.
  MessageCapture capture;
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  EXPECT_FALSE(ZQWriteXYZMol(out, flat, true, true));
  EXPECT_FALSE(ZQCallXYZWriter(out, flat, true, true));
  EXPECT_FALSE(ZQWriteMOPACMol(out, flat, 1));
  EXPECT_TRUE(ZQWriteXYZMol(out, placed, true, true));
  EXPECT_EQ(out.GetString().rfind("3\nplaced\n", 0), 0u);
  const std::string warning = "Warning: Molecule \"ethanol\" has no coordinates and is not written in ";
  EXPECT_EQ(capture.Take(), warning + "XYZ format.\n" + warning + "XYZ format.\n" + warning + "MOPAC format.\n");
}

// Molecules with depth: some atom off the z = 0 plane.
bool Has3D(const ZQMolBase& mol) {
  double xyz[3];
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    mol.GetCoords(&*a, xyz);
    if (xyz[2] != 0.0) return true;
  }
  return false;
}

TEST(XYZRoundTrip, SDFileCoordinatesAndConnectivity) {
  for (const char* file : {"sdf/rdkit-data/egfr.sdf", "sdf/rdkit-data/cdk2.sdf", "sdf/rdkit-data/bzr.sdf"}) {
    const std::vector<ZQDefaultMol> mols = ReadAll(ReadTestData(file), ZQFormatSDF);
    ASSERT_FALSE(mols.empty()) << file;
    zqmolostream out;
    ASSERT_TRUE(out.openstring());
    ASSERT_TRUE(out.SetFormat(ZQFormatXYZ));
    size_t written = 0;
    for (const ZQDefaultMol& mol : mols) {
      if (!Has3D(mol)) continue;
      ZQStreamWriteMol(out, static_cast<const ZQMolBase&>(mol));
      ++written;
    }
    const std::string text = out.GetString();
    const std::vector<ZQDefaultMol> plain = ReadAll(text, ZQFormatXYZ, 0x4000);
    EXPECT_EQ(written, mols.size()) << file;
    ASSERT_EQ(plain.size(), written) << file;
    const std::vector<ZQDefaultMol> perceived = ReadAll(text, ZQFormatXYZ);
    ASSERT_EQ(perceived.size(), written) << file;
    size_t k = 0, differing = 0;
    for (const ZQDefaultMol& mol : mols) {
      if (!Has3D(mol)) continue;
      const ZQDefaultMol& back = plain[k];
      EXPECT_STREQ(back.GetTitle(), mol.GetTitle()) << file;
      EXPECT_EQ(back.BondCount(), 0u);
      ASSERT_EQ(back.AtomCount(), mol.AtomCount()) << file << " " << mol.GetTitle();
      AtomIter b(back.IterAtoms());
      std::vector<const ZQAtomBase*> order;
      for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a, ++b) {
        EXPECT_EQ(b->GetAtomicNumber(), a->GetAtomicNumber());
        double x[3], y[3];
        mol.GetCoords(&*a, x);
        back.GetCoords(&*b, y);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], y[i], 0.5e-5 + 1e-6);
        order.push_back(&*a);
      }
      // Heavy-atom bonds found from coordinates against the file's bonds.
      const auto heavyBonds = [](const ZQMolBase& m) {
        std::map<const ZQAtomBase*, unsigned> pos;
        unsigned n = 0;
        for (AtomIter a(m.IterAtoms()); !a.AtEnd(); ++a) pos[&*a] = n++;
        std::set<std::pair<unsigned, unsigned>> bonds;
        for (BondIter x(m.IterBonds()); !x.AtEnd(); ++x) {
          if (x->GetBeginAtom()->IsElementH() || x->GetEndAtom()->IsElementH()) continue;
          const unsigned p = pos[x->GetBeginAtom()], q = pos[x->GetEndAtom()];
          bonds.insert({std::min(p, q), std::max(p, q)});
        }
        return bonds;
      };
      if (heavyBonds(perceived[k]) != heavyBonds(mol)) ++differing;
      ++k;
    }
    // The connectivity from coordinates reproduces the file's bonds.
    EXPECT_EQ(differing, 0u) << file << " of " << written;
  }
}

TEST(MolecularFormula, Texts) {
  const std::map<std::string, std::string> cases = {
      {"CCO", "C2H6O"},   {"CC(=O)[O-]", "C2H3O2-"}, {"[O-]S(=O)(=O)[O-]", "O4S-2"}, {"[H+]", "H+"},
      {"O", "H2O"},       {"N", "H3N"},              {"*C", "CH3X"},                 {"[W].*.[Xe]", "WXXe"},
      {"[NH4+]", "H4N+"}, {"[Mg+2]", "Mg+2"},        {"ClCCl", "CH2Cl2"},            {"[2H]C", "CH4"},
  };
  for (const auto& [smiles, formula] : cases) EXPECT_EQ(Formula(smiles.c_str()), formula) << smiles;

  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "CCO"));
  EXPECT_NEAR(ZQMolecularWeight(mol, false), 46.069, 0.01);
  mol.Clear();
  ASSERT_TRUE(ZQReadSmilesString(mol, "[2H]O[2H]"));
  EXPECT_NEAR(ZQMolecularWeight(mol, true), 2 * 2.014102 + 15.9994, 0.01);
  EXPECT_NEAR(ZQMolecularWeight(mol, false), 2 * 1.00794 + 15.9994, 0.01);

  // Format 11: the formula and, with flavor bit 0x1, a blank and the title.
  mol.SetTitle("heavy water");
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  ASSERT_TRUE(out.SetFormat(ZQFormatMolFormula));
  ZQStreamWriteMol(out, mol);
  out.SetFlavor(ZQFormatMolFormula, 0);
  ZQStreamWriteMol(out, mol);
  EXPECT_EQ(out.GetString(), "H2O heavy water\nH2O\n");

  char text[] = "  a title  ";
  EXPECT_STREQ(ZQTrimTitleBlanks(text), "a title");
}

// Every molecule of the SMILES files: the formula of the writer equals one
// counted here by element, in Hill or alphabetical order.
TEST(MolecularFormula, RealMolecules) {
  for (const char* file : {"nci5k.smi", "wehi10k.smi", "rdkit-ligands.smi", "rdkit-misc.smi", "misc-sdf.smi"}) {
    const std::string data = ReadTestData(file);
    size_t at = 0, count = 0;
    ZQDefaultMol mol;
    while (at < data.size()) {
      const size_t end = data.find('\n', at);
      std::string line = data.substr(at, end - at);
      at = end == std::string::npos ? data.size() : end + 1;
      line = line.substr(0, line.find_first_of(" \t\r"));
      mol.Clear();
      if (line.empty() || !ZQReadSmilesString(mol, line.c_str())) continue;
      std::map<std::string, unsigned> counts;
      int charge = 0;
      for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
        const char* symbol = ZQElementSymbolByNumber(a->GetAtomicNumber());
        ++counts[*symbol ? symbol : "X"];
        if (a->GetImplicitHCount()) counts["H"] += a->GetImplicitHCount();
        charge += a->GetFormalCharge();
      }
      std::string expected;
      const auto add = [&](const std::string& symbol) {
        const unsigned n = counts[symbol];
        if (n) expected += symbol + (n > 1 ? std::to_string(n) : "");
      };
      const bool hill = counts.count("C") && counts["C"];
      if (hill) {
        add("C");
        add("H");
      }
      for (const auto& [symbol, n] : counts)
        if (!hill || (symbol != "C" && symbol != "H")) add(symbol);
      if (charge > 0) expected += "+" + (charge > 1 ? std::to_string(charge) : "");
      if (charge < 0) expected += "-" + (charge < -1 ? std::to_string(-charge) : "");
      std::string formula;
      EXPECT_EQ(ZQMolecularFormulaText(formula, mol), expected) << line;
      ++count;
    }
    EXPECT_GT(count, 0u) << file;
  }
}

}  // namespace
