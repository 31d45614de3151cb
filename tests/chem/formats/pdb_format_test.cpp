// The PDB reader and writer on small fixtures, and the PDB row of the read
// dispatch.

#include "chem/formats/pdb_format.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/pdb_data.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/residue.h"
#include "format_files_support.h"
#include "platform/stream.h"
#include "support/test_data.h"
#include "system/interface/message_capture.h"
#include "system/iterator.h"

using namespace ROVeza;

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

struct AtomFields {
  int serial = 1;
  const char* name = " C  ";
  char alt = ' ';
  const char* residue = "LIG";
  char chain = 'A';
  int number = 1;
  double x = 0, y = 0, z = 0;
  const char* element = " C";
  bool het = false;
};

// A full 80-column atom line.
std::string AtomLine(const AtomFields& f) {
  char line[128];
  std::snprintf(line, sizeof line, "%-6s%5d %-4s%c%-3s %c%4d    %8.3f%8.3f%8.3f  1.00 20.00          %2s  ",
                f.het ? "HETATM" : "ATOM", f.serial, f.name, f.alt, f.residue, f.chain, f.number, f.x, f.y, f.z,
                f.element);
  return std::string(line) + "\n";
}

std::string Atom(int serial, const char* name, const char* residue = "LIG", int number = 1, double x = 0,
                 const char* element = " C", char alt = ' ') {
  AtomFields f;
  f.serial = serial;
  f.name = name;
  f.residue = residue;
  f.number = number;
  f.x = x;
  f.element = element;
  f.alt = alt;
  return AtomLine(f);
}

std::vector<ZQAtomBase*> Atoms(const ZQMolBase& mol) {
  std::vector<ZQAtomBase*> atoms;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(&*a);
  return atoms;
}

unsigned BondCount(const ZQMolBase& mol) {
  unsigned n = 0;
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) ++n;
  return n;
}

// Every molecule of the text read with ZQReadPDBMol and the flags.
std::vector<ZQDefaultMol*> ReadAll(const std::string& text, unsigned flags, std::vector<bool>* results = nullptr) {
  zqmolistream in;
  EXPECT_TRUE(in.openstring(text));
  in.SetFormat(ZQFormatPDB);
  std::vector<ZQDefaultMol*> mols;
  for (int guard = 0; guard < 100 && !in.GetActiveStream()->AtEnd(); ++guard) {
    auto* mol = new ZQDefaultMol;
    const bool ok = ZQReadPDBMol(in, *mol, flags);
    if (results) results->push_back(ok);
    mols.push_back(mol);
  }
  return mols;
}

struct Mols {
  std::vector<ZQDefaultMol*> list;
  explicit Mols(std::vector<ZQDefaultMol*> l) : list(std::move(l)) {}
  ~Mols() {
    for (ZQDefaultMol* m : list) delete m;
  }
  size_t size() const { return list.size(); }
  ZQDefaultMol& operator[](size_t i) const { return *list[i]; }
};

TEST(PDBReader, ModelsEndMoleculesOrBecomeFragments) {
  const std::string text = "MODEL        1\n" + Atom(1, " C1 ") + "ENDMDL\nMODEL        2\n" + Atom(1, " C1 ") +
                           "ENDMDL\nEND\n";
  std::vector<bool> ok;
  Mols byModel(ReadAll(text, 0x06, &ok));
  ASSERT_GE(byModel.size(), 2u);
  EXPECT_TRUE(ok[0] && ok[1]);
  EXPECT_EQ(ZQResidueOfAtom(*Atoms(byModel[0])[0]).modelNumber, 1);
  EXPECT_EQ(ZQResidueOfAtom(*Atoms(byModel[1])[0]).modelNumber, 2);
  EXPECT_EQ(byModel[0].GetDimension(), 3);

  Mols joined(ReadAll(text, 0x02));
  ASSERT_EQ(joined.size(), 1u);
  const auto atoms = Atoms(joined[0]);
  ASSERT_EQ(atoms.size(), 2u);
  EXPECT_EQ(ZQResidueOfAtom(*atoms[0]).fragmentNumber, 1);
  EXPECT_EQ(ZQResidueOfAtom(*atoms[1]).fragmentNumber, 2);
  EXPECT_EQ(ZQResidueOfAtom(*atoms[1]).modelNumber, 2);
  // A MODEL line shorter than 14 characters gives model 0.
  Mols shortModel(ReadAll("MODEL 1\n" + Atom(1, " C1 ") + "END\n", 0x06));
  EXPECT_EQ(ZQResidueOfAtom(*Atoms(shortModel[0])[0]).modelNumber, 0);
}

// Input that can be read only once, a few bytes at a time (a pipe).
class OnceInput : public ZQPlatform::zqistream {
 public:
  explicit OnceInput(std::string data) : m_data(std::move(data)) { m_endFlag = false; }
  bool Fill() override {
    const size_t n = std::min<size_t>(64, m_data.size() - m_next);
    std::memcpy(m_start, m_data.data() + m_next, n);
    m_next += n;
    return NewWindow(n);
  }

 private:
  std::string m_data;
  size_t m_next = 0;
};

// The CONECT records after the last ENDMDL give the bonds of every model, by
// serial: the only model, the last, and, where the input can be read again,
// each model before it. Input read once leaves the models before the last
// without them, and a warning says so. Models with CONECT records of their
// own keep theirs.
TEST(PDBReader, ConectRecordsAfterTheLastModelServeEveryModel) {
  const std::string atoms = Atom(1, " C1 ") + Atom(2, " C2 ") + Atom(3, " O1 ", "LIG", 1, 0, " O") +
                            Atom(4, " O2 ", "LIG", 1, 0, " O");
  const std::string acetic =
      "CONECT    1    2\nCONECT    2    1    3    3    4\nCONECT    3    2    2\nCONECT    4    "
      "2\n";
  const auto models = [&](int n, const std::string& inside) {
    std::string text;
    for (int m = 1; m <= n; ++m)
      text +=
          "MODEL     " + std::to_string(1000 + m).substr(1) + "\n" + atoms + inside + "ENDMDL\n";
    return text;
  };
  const std::string three = models(3, "");
  const struct {
    std::string text;
    size_t molecules;
  } cases[] = {
      {models(1, "") + acetic + "END\n", 1},
      {three + acetic + "END\n", 3},
      {models(1, "") + acetic, 1},
      {models(2, acetic) + "END\n", 2},
      // Cut inside the last model, or inside the CONECT records after it:
      // no model is read.
      {three.substr(0, three.rfind("ATOM")), 0},
      {three + acetic.substr(0, acetic.find("CONECT    3")), 0},
  };
  for (const auto& c : cases) {
    std::vector<bool> ok;
    Mols mols(ReadAll(c.text, 0x06, &ok));
    size_t read = 0;
    for (size_t i = 0; i < mols.size(); ++i) {
      if (!ok[i]) continue;
      ++read;
      const auto a = Atoms(mols[i]);
      EXPECT_EQ(BondCount(mols[i]), 3u) << c.text;
      ASSERT_NE(a[1]->FindBond(a[2]), nullptr) << c.text;
      EXPECT_EQ(a[1]->FindBond(a[2])->GetOrder(), 2u) << c.text;
    }
    EXPECT_EQ(read, c.molecules) << c.text;
  }

  // Models that number their atoms on: the block names the last model's
  // serials, and the first model is read without it.
  std::string numberedOn = "MODEL        1\n" + atoms + "ENDMDL\nMODEL        2\n";
  for (int i = 0; i < 4; ++i)
    numberedOn += Atom(5 + i, i < 2 ? " C  " : " O  ", "LIG", 1, 0, i < 2 ? " C" : " O");
  numberedOn +=
      "ENDMDL\nCONECT    5    6\nCONECT    6    5    7    7    8\nCONECT    7    6    6\nCONECT    "
      "8    6\nEND\n";
  std::vector<bool> numberedOk;
  Mols numbered(ReadAll(numberedOn, 0x06, &numberedOk));
  ASSERT_GE(numbered.size(), 2u);
  EXPECT_TRUE(numberedOk[0] && numberedOk[1]);
  EXPECT_EQ(BondCount(numbered[0]), 0u);
  EXPECT_EQ(BondCount(numbered[1]), 3u);

  MessageCapture capture;
  zqmolistream once(new OnceInput(models(3, "") + acetic + "END\n"), true);
  once.SetFormat(ZQFormatPDB);
  std::vector<unsigned> bonds;
  for (ZQDefaultMol mol; ZQReadPDBMol(once, mol, 0x06); mol.Clear())
    bonds.push_back(BondCount(mol));
  EXPECT_EQ(bonds, (std::vector<unsigned>{0, 0, 3}));
  EXPECT_NE(capture.Take().find("the 2 models before it were read without them"),
            std::string::npos);
}

// Models that number their atoms on, as a viewer saves every state of one
// object: one CONECT block after the last model, each line naming one
// model's serials. Each model takes its own lines: from input read again
// every model has its bonds; from input read once the models before the
// last are read without the block (a warning says so) and none is refused.
// A line that names a serial no model has still refuses the model that
// reads it, and a block cut before a model's lines refuses that model.
TEST(PDBReader, ModelsThatNumberTheirAtomsOnTakeTheirOwnConectLines) {
  const std::string text = vk_test_support::ReadTestData("pdb-own/acrylic-acid-states.pdb");
  // C=C, C-C, C-O, C-O, O-H and three C-H; the atoms in file order.
  const std::vector<unsigned> degrees{3, 3, 3, 1, 2, 1, 1, 1, 1};
  const auto degreesOf = [](const ZQMolBase& mol) {
    std::vector<unsigned> d;
    for (const ZQAtomBase* a : Atoms(mol)) d.push_back(a->GetDegree());
    return d;
  };
  std::vector<bool> ok;
  Mols models(ReadAll(text, 0x06, &ok));
  // The END line after the block reads as no record.
  ASSERT_EQ(models.size(), 4u);
  EXPECT_FALSE(ok[3]);
  for (size_t m = 0; m < 3; ++m) {
    EXPECT_TRUE(ok[m]) << m;
    EXPECT_EQ(degreesOf(models[m]), degrees) << m;
    EXPECT_EQ(ZQResidueOfAtom(*Atoms(models[m])[0]).serialNumber, static_cast<int>(1 + 9 * m));
  }

  MessageCapture capture;
  zqmolistream once(new OnceInput(text), true);
  once.SetFormat(ZQFormatPDB);
  std::vector<unsigned> bonds;
  for (ZQDefaultMol mol; ZQReadPDBMol(once, mol, 0x06); mol.Clear()) bonds.push_back(BondCount(mol));
  EXPECT_EQ(bonds, (std::vector<unsigned>{0, 0, 8}));
  const std::string warnings = capture.Take();
  EXPECT_NE(warnings.find("the 2 models before it were read without them"), std::string::npos) << warnings;
  EXPECT_EQ(warnings.find("not read"), std::string::npos) << warnings;

  const size_t end = text.rfind("END\n");
  const auto cutAt = [&](const char* line) { return text.substr(0, text.find(line)); };
  // The file without END, the model of serials first..first+8 a lone
  // sodium ion without CONECT lines.
  const auto ionAt = [&](int first) {
    const auto start = [](const char* record, int serial) {
      char s[16];
      std::snprintf(s, sizeof s, "%-6s%5d", record, serial);
      return std::string(s);
    };
    std::string t = text.substr(0, end);
    const size_t atoms = t.find(start("HETATM", first));
    t.replace(atoms, t.find("ENDMDL", atoms) - atoms, Atom(first, "NA  ", "NA", 1, 0, "NA"));
    const size_t lines = t.find(start("CONECT", first));
    return t.erase(lines, t.find(start("CONECT", first + 9)) - lines);
  };
  const struct {
    std::string text;
    std::vector<bool> read;
  } damaged[] = {
      // Serial 99 is no model's: the last model, which that line names,
      // is refused; a line whose own serial is none of them refuses every
      // model that takes the block.
      {text.substr(0, end) + "CONECT   27   99\nEND\n", {true, true, false}},
      {text.substr(0, end) + "CONECT   99   27\nEND\n", {false, false, false}},
      // Cut at a line start after the first model's lines, after the
      // first of them (its bonds listed from one atom only), inside a line
      // of the second model's, and inside a line that the data end in
      // before it shows whose it is.
      {cutAt("CONECT   10"), {true, false, false}},
      {cutAt("CONECT    2"), {false, false, false}},
      {cutAt("CONECT   13") + "CONECT   13   1", {true, false, false}},
      {cutAt("CONECT   10") + "CO", {false, false, false}},
      // Whole blocks that the data end with: a lone ion has no lines to
      // lose, and an unfinished line that cannot start a CONECT record
      // cuts none.
      {ionAt(10), {true, true, true}},
      {ionAt(19), {true, true, true}},
      {text.substr(0, end) + "REMARK 99 x", {true, true, true}},
  };
  for (const auto& c : damaged) {
    std::vector<bool> read;
    Mols mols(ReadAll(c.text, 0x06, &read));
    read.resize(3);
    EXPECT_EQ(read, c.read) << c.text.substr(c.text.find("CONECT"));
  }
  capture.Take();
}

TEST(PDBReader, TerSeparatesFragmentsOrEndsTheMolecule) {
  const std::string text = Atom(1, " C1 ") + "TER\n" + Atom(2, " C2 ") + "END\n";
  Mols byDefault(ReadAll(text, 0x06));
  ASSERT_EQ(byDefault.size(), 1u);
  const auto atoms = Atoms(byDefault[0]);
  ASSERT_EQ(atoms.size(), 2u);
  EXPECT_EQ(ZQResidueOfAtom(*atoms[0]).fragmentNumber, 1);
  EXPECT_EQ(ZQResidueOfAtom(*atoms[1]).fragmentNumber, 2);
  Mols byTer(ReadAll(text, 0x07));
  EXPECT_EQ(Atoms(byTer[0]).size(), 1u);
  // "TERM" is no TER record, "ENDX" no END record.
  Mols words(ReadAll(Atom(1, " C1 ") + "TERM\nENDX\n" + Atom(2, " C2 ") + "END\n", 0x07));
  EXPECT_EQ(Atoms(words[0]).size(), 2u);
}

TEST(PDBReader, AlternateLocationsAndFilters) {
  AtomFields dummy;
  dummy.residue = "DUM";
  AtomFields missing;
  missing.x = missing.y = missing.z = 9999;
  const std::string text = Atom(1, " CA ", "LIG", 1, 0, " C", 'A') + Atom(2, " CB ", "LIG", 1, 0, " C", 'B') +
                           Atom(3, " CC ", "LIG", 1, 0, " C", '1') + Atom(4, " Q1 ") + AtomLine(dummy) +
                           AtomLine(missing) + "END\n";
  Mols filtered(ReadAll(text, 0x06));
  std::vector<std::string> names;
  for (const ZQAtomBase* a : Atoms(filtered[0])) names.push_back(a->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{" CA ", " CB ", " CC "}));
  Mols all(ReadAll(text, 0x0e));
  EXPECT_EQ(Atoms(all[0]).size(), 6u);
  // Only filtered lines still count as atom lines: the record is read.
  std::vector<bool> ok;
  Mols none(ReadAll(AtomLine(dummy) + "END\n", 0x06, &ok));
  EXPECT_TRUE(ok[0]);
  EXPECT_TRUE(Atoms(none[0]).empty());

  // The first location of each atom is read, whatever its letter (the x
  // coordinate tells which); a residue of another kind at another location
  // is left out whole.
  const struct {
    std::string lines;
    std::vector<double> x;
  } locations[] = {
      {Atom(1, " C1 ", "LIG", 1, 1, " C", 'A') + Atom(2, " C1 ", "LIG", 1, 2, " C", 'B'), {1}},
      {Atom(1, " C1 ", "LIG", 1, 2, " C", 'B') + Atom(2, " C1 ", "LIG", 1, 1, " C", 'A'), {2}},
      {Atom(1, " C1 ", "LIG", 1, 0) + Atom(2, " O1 ", "LIG", 1, 2, " O", 'B'), {0, 2}},
      {Atom(1, " C1 ", "LIG", 1, 1, " C", 'C') + Atom(2, " O1 ", "LIG", 1, 3, " O", 'D') +
           Atom(3, " C1 ", "LIG", 1, 2, " C", 'D'),
       {1, 3}},
      // The same atom name in the next residue is another atom.
      {Atom(1, " C1 ", "LIG", 1, 1, " C", 'B') + Atom(2, " C1 ", "LIG", 2, 2, " C", 'A'), {1, 2}},
      {Atom(1, " N  ", "ARG", 1, 1, " N", 'A') + Atom(2, " N  ", "LYS", 1, 2, " N", 'B') +
           Atom(3, " NZ ", "LYS", 1, 3, " N", 'B'),
       {1}},
  };
  for (const auto& c : locations) {
    Mols read(ReadAll(c.lines + "END\n", 0x06));
    std::vector<double> x;
    for (ZQAtomBase* a : Atoms(read[0])) {
      float xyz[3];
      read[0].GetCoords(a, xyz);
      x.push_back(xyz[0]);
    }
    EXPECT_EQ(x, c.x) << c.lines;
  }
}

TEST(PDBReader, ConectOrdersAndMetals) {
  const std::string atoms = Atom(1, " C1 ") + Atom(2, " C2 ") + Atom(3, " C3 ");
  Mols doubled(ReadAll(atoms + "CONECT    1    2    2    3\nEND\n", 0x06));
  ZQAtomBase* a1 = Atoms(doubled[0])[0];
  ZQAtomBase* a2 = Atoms(doubled[0])[1];
  ZQAtomBase* a3 = Atoms(doubled[0])[2];
  ASSERT_NE(a1->FindBond(a2), nullptr);
  EXPECT_EQ(a1->FindBond(a2)->GetOrder(), 2u);
  EXPECT_EQ(a1->FindBond(a3)->GetOrder(), 1u);
  Mols again(ReadAll(atoms + "CONECT    1    2    2\nCONECT    2    1    1\nEND\n", 0x06));
  EXPECT_EQ(BondCount(again[0]), 1u);
  EXPECT_EQ(Atoms(again[0])[0]->FindBond(Atoms(again[0])[1])->GetOrder(), 2u);
  // A serial's partners running on over consecutive CONECT records of that
  // serial count on; a record of another serial (or of the other end)
  // starts again, and within one record only a repeat next to its partner
  // counts. Phosphorus takes the five bonds of the second case.
  const std::string phosphorus =
      Atom(1, " P1 ", "LIG", 1, 0.0, " P") + Atom(2, " P2 ", "LIG", 1, 0.0, " P") + Atom(3, " P3 ", "LIG", 1, 0.0, " P");
  const struct {
    const char* conect;
    unsigned order12, order13;
  } runs[] = {
      {"CONECT    1    2    3    3    2\nCONECT    1    2\n", 2, 2},
      {"CONECT    1    3    3    2    2\nCONECT    1    2\n", 3, 2},
      {"CONECT    1    2\nCONECT    1    2\nCONECT    2    1    1\n", 2, 0},
      {"CONECT    1    2    2\nCONECT    3    1\nCONECT    1    2\n", 1, 1},
      {"CONECT    1    2    3    2\n", 1, 1},
  };
  for (const auto& r : runs) {
    Mols run(ReadAll(phosphorus + r.conect + "END\n", 0x06));
    const auto a = Atoms(run[0]);
    ASSERT_NE(a[0]->FindBond(a[1]), nullptr) << r.conect;
    EXPECT_EQ(a[0]->FindBond(a[1])->GetOrder(), r.order12) << r.conect;
    const ZQBondBase* b13 = a[0]->FindBond(a[2]);
    EXPECT_EQ(b13 ? b13->GetOrder() : 0u, r.order13) << r.conect;
  }
  // The own serial as a partner, short lines, a blank field and serial 0
  // (serials the file does not have refuse the record: below).
  Mols odd(ReadAll(atoms + "CONECT    1    1    3\nCONECT    2\nCONECT    3     \nCONECT    0    1\nEND\n", 0x06));
  EXPECT_EQ(BondCount(odd[0]), 1u);
  EXPECT_NE(Atoms(odd[0])[0]->FindBond(Atoms(odd[0])[2]), nullptr);

  // Zinc of one residue and a histidine nitrogen of another: no bond; a
  // metal bond within one residue is made.
  AtomFields zinc;
  zinc.serial = 1;
  zinc.name = "ZN  ";
  zinc.residue = " ZN";
  zinc.number = 301;
  zinc.element = "ZN";
  zinc.het = true;
  AtomFields nitrogen;
  nitrogen.serial = 2;
  nitrogen.name = " NE2";
  nitrogen.residue = "HIS";
  nitrogen.number = 57;
  nitrogen.element = " N";
  AtomFields chloride = zinc;
  chloride.serial = 3;
  chloride.name = "CL  ";
  chloride.element = "CL";
  Mols metal(ReadAll(AtomLine(zinc) + AtomLine(nitrogen) + AtomLine(chloride) + "CONECT    1    2    3\nEND\n", 0x06));
  const auto m = Atoms(metal[0]);
  EXPECT_EQ(m[0]->GetAtomicNumber(), 30u);
  EXPECT_EQ(m[0]->FindBond(m[1]), nullptr);
  EXPECT_NE(m[0]->FindBond(m[2]), nullptr);
}

TEST(PDBReader, Elements) {
  const struct {
    const char* name;
    const char* residue;
    const char* element;
    unsigned z;
    unsigned mass;
  } cases[] = {
      {" CA ", " CA", "CA", 6, 0},  {"CA  ", " CA", "CA", 20, 0}, {" CA ", "ALA", "  ", 6, 0},
      {" HD1", "HIS", "  ", 1, 0},  {"HG  ", "HG ", "  ", 80, 0}, {" D  ", "HOH", " D", 1, 2},
      {"ND1 ", "HIS", "  ", 7, 0},  {"ND  ", "LIG", "  ", 60, 0}, {" N1 ", "LIG", "CL", 17, 0},
      {" C1 ", "LIG", " X", 0, 0},  {" C1 ", "LIG", "C ", 6, 0},  {" UNK", "LIG", "  ", 0, 0},
      {"1HB ", "ALA", "  ", 1, 0},  {"FE  ", "HEM", "FE", 26, 0}, {" FE ", "HEM", "  ", 26, 0},
      {"CL1 ", "LIG", "  ", 17, 0}, {" Cl ", "LIG", "  ", 17, 0}, {"DA  ", "LIG", "  ", 1, 2},
      {" C  ", "LIG", " CL", 6, 0}, {"SE  ", "MSE", "SE", 34, 0}, {"C1  ", "NAD", "  ", 6, 0},
      {" NC2", "NAD", "  ", 6, 0},  {"CL  ", "176", "  ", 17, 0}, {"HO1'", "LIG", "  ", 1, 0},
      // A name moved to column 13 in a residue whose element columns are
      // distrusted: columns that give its first letter decide.
      {"NE  ", "ARG", " N", 7, 0},  {"NE  ", "ARG", "  ", 10, 0}, {"OE1 ", "GLU", " O", 8, 0},
      {"CA  ", " CA", " C", 6, 0},
  };
  for (const auto& c : cases) {
    AtomFields f;
    f.name = c.name;
    f.residue = c.residue;
    f.element = c.element;
    std::string line = AtomLine(f);
    // Columns 77-78 hold the element; a shifted symbol reaches column 79.
    if (std::string(c.element).size() == 3) line = line.substr(0, 76) + c.element + "\n";
    Mols mols(ReadAll(line + "END\n", 0x06));
    const auto atoms = Atoms(mols[0]);
    ASSERT_EQ(atoms.size(), 1u) << c.name;
    EXPECT_EQ(atoms[0]->GetAtomicNumber(), c.z) << '"' << c.name << "\" in \"" << c.residue << '"';
    EXPECT_EQ(atoms[0]->GetMass(), c.mass) << c.name;
  }
}

// A residue "UNK" whose atoms are no amino acid's (it lacks N, CA or C) or
// that a CONECT record names is a ligand, in ATOM or HETATM lines: its
// element columns decide ("HG" mercury, not the hydrogen HG), and it is
// read as the unknown ligand "UNL", whose atom " N  " no later step takes
// for a backbone nitrogen. One with a backbone and without CONECT records
// is read as an amino acid, its element columns distrusted.
TEST(PDBReader, UnkResiduesThatAreNoAminoAcidAreLigands) {
  const auto line = [](int serial, const char* name, int number, double x, const char* element,
                       bool het) {
    AtomFields f;
    f.serial = serial;
    f.name = name;
    f.residue = "UNK";
    f.number = number;
    f.x = x;
    f.element = element;
    f.het = het;
    return AtomLine(f);
  };
  const auto mercury = [&](bool het) {
    return line(1, "HG  ", 1, 0, "HG", het) + line(2, "CL1 ", 1, 2.3, "CL", het) +
           line(3, "CL2 ", 1, -2.3, "CL", het);
  };
  const std::string backbone = line(11, " N  ", 5, 10, " N", false) +
                               line(12, " CA ", 5, 11.5, " C", false) +
                               line(13, " C  ", 5, 13, " C", false);
  const struct {
    std::string text;
    std::vector<unsigned> z;
    unsigned bonds;
    std::string residues;  // the first atom's and the last atom's
  } cases[] = {
      {mercury(true) + "CONECT    1    2    3\nCONECT    2    1\nCONECT    3    1\n",
       {80, 17, 17},
       2,
       "UNLUNL"},
      {mercury(false), {80, 17, 17}, 0, "UNLUNL"},
      {backbone + line(14, "HG  ", 5, 14, "HG", false), {7, 6, 6, 1}, 0, "UNKUNK"},
      {backbone + line(14, "HG  ", 5, 14, "HG", false) + "CONECT   12   14\n",
       {7, 6, 6, 80},
       1,
       "UNLUNL"},
      {backbone + line(14, "HG  ", 5, 14, "HG", false) + line(15, "HG  ", 6, 20, "HG", false),
       {7, 6, 6, 1, 80},
       0,
       "UNKUNL"},
  };
  for (const auto& c : cases) {
    Mols mols(ReadAll(c.text + "END\n", 0x06));
    const auto atoms = Atoms(mols[0]);
    std::vector<unsigned> z;
    for (const ZQAtomBase* a : atoms) z.push_back(a->GetAtomicNumber());
    EXPECT_EQ(z, c.z) << c.text;
    EXPECT_EQ(BondCount(mols[0]), c.bonds) << c.text;
    EXPECT_EQ(ZQResidueOfAtom(*atoms.front()).name + ZQResidueOfAtom(*atoms.back()).name,
              c.residues)
        << c.text;
  }
}

TEST(PDBReader, ColumnsAndTabs) {
  const std::string full = Atom(7, " N1 ", "LIG", 3, -1.25);
  // 66 characters: the temperature factor from columns 61-66.
  Mols shortLine(ReadAll(full.substr(0, 66) + "\n" + Atom(8, " N2 ", "LIG", 3, -1.25).substr(0, 59) + "\nEND\n", 0x06));
  const auto atoms = Atoms(shortLine[0]);
  ASSERT_EQ(atoms.size(), 2u);
  EXPECT_FLOAT_EQ(ZQResidueOfAtom(*atoms[0]).temperatureFactor, 20.0f);
  EXPECT_FLOAT_EQ(ZQResidueOfAtom(*atoms[0]).occupancy, 1.0f);
  EXPECT_FLOAT_EQ(ZQResidueOfAtom(*atoms[1]).occupancy, 1.0f);
  EXPECT_FLOAT_EQ(ZQResidueOfAtom(*atoms[1]).temperatureFactor, 0.0f);
  // Occupancy and temperature factor as radius and partial charge.
  Mols asRadius(ReadAll(full + "END\n", 0x66));
  ZQAtomBase* a = Atoms(asRadius[0])[0];
  EXPECT_DOUBLE_EQ(a->GetRadius(), 1.0);
  EXPECT_DOUBLE_EQ(a->GetPartialCharge(), 20.0);
  EXPECT_FLOAT_EQ(ZQResidueOfAtom(*a).temperatureFactor, 0.0f);

  // "ATOM", a tab and the rest from column 9 read as the line itself.
  ASSERT_EQ(full.compare(4, 4, "    "), 0);
  Mols tabbed(ReadAll("ATOM\t" + full.substr(8) + "END\n", 0x06));
  ZQAtomBase* t = Atoms(tabbed[0])[0];
  EXPECT_EQ(ZQResidueOfAtom(*t).serialNumber, 7);
  EXPECT_EQ(ZQResidueOfAtom(*t).residueNumber, 3);
  EXPECT_STREQ(t->GetName(), " N1 ");
  float xyz[3];
  tabbed[0].GetCoords(t, xyz);
  EXPECT_FLOAT_EQ(xyz[0], -1.25f);
}

TEST(PDBReader, TitleAndHeaderPairs) {
  const std::string header =
      "HEADER    TRANSFERASE                             01-JAN-00   1ABC              \n"
      "COMPND    MOL_ID: 1;                                                            \n"
      "COMPND   2 MOLECULE: AURORA KINASE A;                                           \n"
      "COMPND   3 MOLECULE: OTHER;                                                     \n"
      "REMARK   2                                                                      \n"
      "CRYST1   81.070   81.070  171.780  90.00  90.00 120.00 P 61 2 2     12          \n";
  Mols kept(ReadAll(header + Atom(1, " C1 ") + "END\n", 0x16));
  EXPECT_STREQ(kept[0].GetTitle(), "AURORA KINASE A");
  std::vector<ZQSDDataPair> pairs;
  for (ZQSystem::ZQIterHolder<ZQSDDataPair> p(ZQMolPDBPairList(kept[0])); !p.AtEnd(); ++p) pairs.push_back(*p);
  ASSERT_EQ(pairs.size(), 6u);
  EXPECT_EQ(pairs[0], ZQSDDataPair("HEADER", "    TRANSFERASE                             01-JAN-00   1ABC"));
  EXPECT_EQ(pairs[4], ZQSDDataPair("REMARK", "   2"));
  Mols cryst(ReadAll(header + Atom(1, " C1 ") + "END\n", 0x06));
  pairs.clear();
  for (ZQSystem::ZQIterHolder<ZQSDDataPair> p(ZQMolPDBPairList(cryst[0])); !p.AtEnd(); ++p) pairs.push_back(*p);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first, "CRYST1");
  // The old COMPND form: the last line with text wins.
  Mols old(ReadAll("COMPND    FIRST\nCOMPND    SECOND NAME  \nCOMPND     \n" + Atom(1, " C1 ") + "END\n", 0x06));
  EXPECT_STREQ(old[0].GetTitle(), "SECOND NAME");
  // No atom lines: false, the title and pairs stay.
  std::vector<bool> ok;
  Mols empty(ReadAll("COMPND    NOTHING\nCRYST1    1\n", 0x06, &ok));
  EXPECT_FALSE(ok[0]);
  EXPECT_STREQ(empty[0].GetTitle(), "NOTHING");
  EXPECT_TRUE(ZQMolHasPDBPair(empty[0], "CRYST1"));
}

TEST(PDBReader, AnisouAppliedToMatchingAtoms) {
  const std::string anisou1 = "ANISOU    1  C1  LIG A   1      100    200    300    -40     50     60       C\n";
  const std::string anisou2 = "ANISOU    2  C2  XXX A   1      100    200    300    -40     50     60       C\n";
  const std::string anisou9 = "ANISOU    9  C2  LIG A   1      100    200    300    -40     50     60       C\n";
  const std::string text = Atom(1, " C1 ") + anisou1 + Atom(2, " C2 ") + anisou2 + anisou9 + "END\n";
  Mols kept(ReadAll(text, 0x16));
  int values[6] = {};
  const auto atoms = Atoms(kept[0]);
  ASSERT_TRUE(ZQGetAtomAnisou(*atoms[0], values));
  EXPECT_EQ(std::vector<int>(values, values + 6), (std::vector<int>{100, 200, 300, -40, 50, 60}));
  EXPECT_FALSE(ZQGetAtomAnisou(*atoms[1], values));
  Mols dropped(ReadAll(text, 0x06));
  EXPECT_FALSE(ZQGetAtomAnisou(*Atoms(dropped[0])[0], values));
}

// The read dispatch: flavor 0x4000 gives no bonds from coordinates, yet
// rings and aromaticity are perceived; the default flavor bonds by
// distance.
TEST(PDBDispatch, PerceptionByFlavor) {
  std::string text;
  const double r = 1.39;
  for (int i = 0; i < 6; ++i) {
    AtomFields f;
    f.serial = i + 1;
    char name[5];
    std::snprintf(name, sizeof name, " C%d ", i + 1);
    f.name = name;
    f.x = r * std::cos(i * 3.14159265358979 / 3);
    f.y = r * std::sin(i * 3.14159265358979 / 3);
    text += AtomLine(f);
  }
  // A Kekule ring from CONECT records.
  const std::string ring = "CONECT    1    2    2    6\nCONECT    2    3\nCONECT    3    4    4\n"
                           "CONECT    4    5\nCONECT    5    6    6\n";
  for (const int flavor : {0x4000, 0x4f86}) {
    zqmolistream in;
    ASSERT_TRUE(in.openstring(text + (flavor == 0x4000 ? ring : "") + "END\n"));
    in.SetFormat(ZQFormatPDB);
    ASSERT_TRUE(in.SetFlavor(ZQFormatPDB, flavor));
    ZQDefaultMol mol;
    ASSERT_TRUE(ZQStreamReadMol(in, mol));
    EXPECT_EQ(BondCount(mol), 6u) << flavor;
    for (const ZQAtomBase* a : Atoms(mol)) {
      EXPECT_TRUE(a->IsInRing()) << flavor;
      EXPECT_TRUE(a->IsAromatic()) << flavor;
    }
  }
  zqmolistream in;
  ASSERT_TRUE(in.openstring(text + "END\n"));
  in.SetFormat(ZQFormatPDB);
  ASSERT_TRUE(in.SetFlavor(ZQFormatPDB, 0x4000));
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(BondCount(mol), 0u);
}

// The read loop: a byte order mark and CRLF line ends change nothing, a
// record without atoms is reported, and what follows the last molecule of
// a file (CONECT, MASTER, END, blank lines) is no record.
TEST(PDBDispatch, ReadLoopContract) {
  const std::string body = "COMPND    ONE\n" + Atom(1, " C1 ") + "END\n";
  std::string crlf;
  for (char c : "\xEF\xBB\xBF" + body) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  for (const std::string& text : {body, crlf}) {
    MessageCapture capture;
    zqmolistream in;
    ASSERT_TRUE(in.openstring(text + "CONECT    1    2\nMASTER        0\nEND\n\n  \n"));
    in.SetFormat(ZQFormatPDB);
    ZQDefaultMol mol;
    ASSERT_TRUE(ZQStreamReadMol(in, mol));
    EXPECT_STREQ(mol.GetTitle(), "ONE");
    EXPECT_STREQ(Atoms(mol)[0]->GetName(), " C1 ");
    EXPECT_FALSE(ZQStreamReadMol(in, mol));
    EXPECT_EQ(capture.Take(), "");
    EXPECT_EQ(in.GetBadRecordCount(), 0u);
  }
  MessageCapture capture;
  zqmolistream in;
  ASSERT_TRUE(in.openstring(body + "COMPND    TWO\nREMARK  no atoms\n"));
  in.SetFormat(ZQFormatPDB);
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_FALSE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(capture.Take(), "Warning: Error reading molecule \"TWO\" in PDB format.\n");
  EXPECT_EQ(in.GetBadRecordCount(), 1u);
}

}  // namespace

namespace {

std::string Written(ZQMolBase& mol, unsigned flags) {
  zqmolostream out;
  EXPECT_TRUE(out.openstring());
  ZQWritePDBMol(out, mol, flags);
  return out.GetString();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  return lines;
}

ZQAtomBase* RecordAtom(ZQMolBase& mol, unsigned z, int serial, const char* name, int fragment = 1, int model = 0,
                       bool het = false) {
  ZQAtomBase* a = mol.NewAtom(z);
  a->SetName(name);
  ZQResidue r;
  r.name = het ? "LIG" : "ALA";
  r.serialNumber = serial;
  r.fragmentNumber = fragment;
  r.modelNumber = model;
  r.chain = fragment == 1 ? 'A' : 'B';
  r.hetAtom = het;
  ZQStoreAtomResidue(*a, r);
  // Each atom a step further along x: the molecule has coordinates.
  const double xyz[3] = {1.5 * mol.AtomCount(), -2.25, 3};
  mol.SetCoords(a, xyz);
  return a;
}

TEST(PDBWriter, ReadAndWrittenWithTheDefaultFlags) {
  AtomFields n;
  n.serial = 10;
  n.name = " N  ";
  n.residue = "ALA";
  n.alt = 'A';
  n.element = " N";
  AtomFields c = n;
  c.serial = 11;
  c.name = " CA ";
  c.element = " C";
  c.x = 1.5;
  AtomFields lig;
  lig.x = 3;
  lig.serial = 20;
  lig.name = " C1 ";
  lig.het = true;
  lig.number = 5;
  std::string text = AtomLine(n) + AtomLine(c) + AtomLine(lig);
  text.replace(text.find("ALA A   1 ") + 9, 1, "B");  // insertion code of the first atom
  Mols mols(ReadAll(text + "CONECT   10   11\nCONECT   11   20\nEND\n", 0x06));
  const std::vector<std::string> lines = Lines(Written(mols[0], 0x144));
  const std::vector<std::string> expected = {
      "ATOM     10  N  AALA A   1B      0.000   0.000   0.000  1.00 20.00           N",
      "ATOM     11  CA AALA A   1       1.500   0.000   0.000  1.00 20.00           C",
      "HETATM   20  C1  LIG A   5       3.000   0.000   0.000  1.00 20.00           C",
      "TER      21      LIG A   5 ",
      "CONECT   11   20",
      "CONECT   20   11",
      "END",
  };
  EXPECT_EQ(lines, expected);
}

TEST(PDBWriter, BondsFromBothEndsWithOrders) {
  ZQDefaultMol mol;
  mol.SetDimension(2);
  ZQAtomBase* a = RecordAtom(mol, 6, 1, " C1 ");
  ZQAtomBase* b = RecordAtom(mol, 6, 2, " C2 ");
  ZQAtomBase* c = RecordAtom(mol, 8, 3, " O3 ");
  mol.NewBond(a, b, 1);
  mol.NewBond(a, c, 2);
  const std::vector<std::string> lines = Lines(Written(mol, 0x147));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{"CONECT    1    2    3    3", "CONECT    2    1", "CONECT    3    1    1", "END"}));
  EXPECT_EQ(lines[0].substr(76), " C");
  // Without 0x004 only from the smaller serial; 0x002 alone lists only the
  // double bond.
  const std::vector<std::string> multiple = Lines(Written(mol, 0x002));
  EXPECT_EQ(multiple[multiple.size() - 2], "CONECT    1    3    3");
}

TEST(PDBWriter, FragmentsModelsAndTer) {
  ZQDefaultMol chains;
  RecordAtom(chains, 6, 7, " C1 ", 1);
  RecordAtom(chains, 6, 8, " C2 ", 2);
  const std::vector<std::string> two = Lines(Written(chains, 0));
  ASSERT_EQ(two.size(), 5u);
  EXPECT_EQ(two[1], "TER       8      ALA A   1 ");
  EXPECT_EQ(two[4], "END");

  ZQDefaultMol models;
  RecordAtom(models, 6, 1, " C1 ", 1, 1);
  RecordAtom(models, 6, 1, " C1 ", 2, 2);
  std::vector<std::string> kinds;
  for (const std::string& line : Lines(Written(models, 0x20))) kinds.push_back(line.substr(0, 6));
  EXPECT_EQ(kinds, (std::vector<std::string>{"MODEL ", "ATOM  ", "TER   ", "ENDMDL", "MODEL ", "ATOM  ", "TER   ",
                                             "ENDMDL", "TER"}));
  EXPECT_EQ(Lines(Written(models, 0))[0], "MODEL        1");
}

TEST(PDBWriter, ColumnsChargesAndOverflow) {
  ZQDefaultMol mol;
  ZQAtomBase* a = RecordAtom(mol, 26, 1, "FE  ", 1, 0, true);
  a->SetFormalCharge(2);
  const double far[3] = {12345.678, -1234.5678, 0.5};
  mol.SetCoords(a, far);
  const int anisou[6] = {1, -2, 3, 4, 5, 6};
  ZQSetAtomAnisou(*a, anisou);
  ZQAtomBase* b = RecordAtom(mol, 8, 2, " O  ", 1, 0, true);
  b->SetFormalCharge(-1);
  b->SetPartialCharge(-0.5);
  b->SetRadius(1.52);
  ZQAtomBase* hub = RecordAtom(mol, 6, 3, " C  ", 1, 0, true);
  for (int i = 0; i < 5; ++i) mol.NewBond(hub, RecordAtom(mol, 1, 10 + i, " H  ", 1, 0, true), 1);
  const std::vector<std::string> lines = Lines(Written(mol, 0x081));
  EXPECT_EQ(lines[0], "HETATM    1 FE   LIG A   1    9999.999-999.999   0.500  1.00  0.00          FE2+");
  EXPECT_EQ(lines[1], "ANISOU    1 FE   LIG A   1        1     -2      3      4      5      6      FE2+");
  EXPECT_EQ(lines[2].substr(76), " O1-");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("CONECT    3", 0) == 0; }),
            2);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "CONECT    3   10   11   12   13"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "CONECT    3   14"), lines.end());
  // Radius and partial charge columns.
  const std::vector<std::string> columns = Lines(Written(mol, 0x18));
  EXPECT_EQ(columns[2].substr(54), "  1.52 -0.500");
}

TEST(PDBWriter, AtomsWithoutRecords) {
  ZQDefaultMol mol;
  mol.SetTitle("plain");
  ZQAtomBase* c = mol.NewAtom(6u);
  mol.NewAtom(17u)->SetName("CHLORINE-1");
  mol.NewBond(c, mol.NewAtom(0u), 1);
  const double big[3] = {12345.678, 0, 0};
  mol.SetCoords(c, big);
  const std::vector<std::string> lines = Lines(Written(mol, 0x144));
  const std::vector<std::string> expected = {
      "COMPND    plain",
      "ATOM      1  C   UNL     1    12345.678   0.000   0.000  0.00  0.00           C",
      "ATOM      2 CHLO UNL     1       0.000   0.000   0.000  0.00  0.00          CL",
      "ATOM      3  UNK UNL     1       0.000   0.000   0.000  0.00  0.00           X",
      "END",
  };
  EXPECT_EQ(lines, expected);
}

// Texts from other formats or the API cannot shift columns or break lines.
TEST(PDBWriter, LongNamesAndLineBreaksStayInTheirFields) {
  ZQDefaultMol mol;
  mol.SetTitle("two\nlines\r");
  ZQMolAppendPDBPair(mol, "REMARK", "a\nb");
  ZQAtomBase* a = mol.NewAtom(6u);
  a->SetName("C\n1");
  ZQResidue r;
  r.name = "LONGNAME";
  r.serialNumber = 1;
  ZQStoreAtomResidue(*a, r);
  const std::vector<std::string> lines = Lines(Written(mol, 0x40));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "COMPND    two lines ");
  EXPECT_EQ(lines[1], "REMARKa b");
  EXPECT_EQ(lines[2], "ATOM      1 C 1  LON     1       0.000   0.000   0.000  1.00  0.00           C");
  EXPECT_EQ(lines[3], "TER       2      LON     1 ");
}

// A molecule read with flags 0x16 and written with 0x147 reads back equal,
// and writing the re-read molecule gives the same text.
TEST(PDBWriter, RoundTripOfASmallFile) {
  const std::string text = "HEADER    TEST\nCOMPND    MOL\nREMARK   1 X\n" + Atom(1, " C1 ", "LIG", 1, 1.5) +
                           "ANISOU    1  C1  LIG A   1      100    200    300    -40     50     60       C\n" +
                           Atom(2, " O1 ", "LIG", 1, 2.5, " O") + "CONECT    1    2    2\nEND\n";
  Mols first(ReadAll(text, 0x16));
  const std::string written = Written(first[0], 0x147);
  Mols second(ReadAll(written, 0x16));
  EXPECT_EQ(Written(second[0], 0x147), written);
  EXPECT_EQ(Atoms(second[0])[0]->FindBond(Atoms(second[0])[1])->GetOrder(), 2u);
}

// Several molecules on one stream: each in a MODEL block numbered from 1,
// one closing line at the end; a molecule alone is written as before.
TEST(PDBWriter, SeveralMoleculesBecomeModelBlocks) {
  ZQDefaultMol a, b;
  RecordAtom(a, 6, 1, " C1 ");
  RecordAtom(b, 8, 5, " O1 ", 1, 0, true);
  const std::string aAlone = Written(a, 0), bAlone = Written(b, 0);
  ASSERT_EQ(aAlone.substr(aAlone.size() - 4), "END\n");
  const std::string aBody = aAlone.substr(0, aAlone.size() - 4), bBody = bAlone.substr(0, bAlone.size() - 4);
  const auto write = [](std::vector<ZQMolBase*> mols, unsigned flags) {
    zqmolostream out;
    EXPECT_TRUE(out.openstring());
    for (ZQMolBase* mol : mols) ZQWritePDBMol(out, *mol, flags);
    return out.GetString();
  };
  EXPECT_EQ(write({&a}, 0), aAlone);
  EXPECT_EQ(write({&a, &b}, 0),
            "MODEL        1\n" + aBody + "ENDMDL\nMODEL        2\n" + bBody + "ENDMDL\nEND\n");
  EXPECT_EQ(write({&a, &b, &a}, 0), "MODEL        1\n" + aBody + "ENDMDL\nMODEL        2\n" + bBody +
                                        "ENDMDL\nMODEL        3\n" + aBody + "ENDMDL\nEND\n");
  // With the closing TER flag the file ends with TER, once.
  const std::string ter = write({&a, &b}, ZQPDBWriteTerAtEnd);
  EXPECT_EQ(ter.substr(ter.size() - 11), "ENDMDL\nTER\n");
  EXPECT_EQ(Lines(ter).size(), Lines(write({&a, &b}, 0)).size());

  // Molecules that carry model numbers of their own (one per model of a
  // multi-model file): their own MODEL lines give way to the blocks, which
  // do not nest, and the file reads back as the same molecules.
  ZQDefaultMol m1, m2;
  RecordAtom(m1, 6, 1, " C1 ", 1, 1);
  RecordAtom(m2, 6, 1, " C1 ", 1, 2);
  EXPECT_EQ(Lines(Written(m1, 0))[0], "MODEL        1");
  const std::string models = write({&m1, &m2}, 0);
  std::vector<std::string> kinds;
  for (const std::string& line : Lines(models)) kinds.push_back(line.substr(0, 6));
  EXPECT_EQ(kinds, (std::vector<std::string>{"MODEL ", "ATOM  ", "TER   ", "ENDMDL", "MODEL ", "ATOM  ", "TER   ",
                                             "ENDMDL", "END"}));
  Mols back(ReadAll(models, 0x06));
  ASSERT_GE(back.size(), 2u);
  EXPECT_EQ(ZQResidueOfAtom(*Atoms(back[0])[0]).modelNumber, 1);
  EXPECT_EQ(ZQResidueOfAtom(*Atoms(back[1])[0]).modelNumber, 2);
  EXPECT_EQ(write({&back[0], &back[1]}, 0), models);
}

// The first molecule is held until the next one or the end of the output:
// closing the stream, destroying it, changing its format or taking its
// string writes it out, and a molecule of another format after it ends the
// PDB output.
TEST(PDBWriter, TheHeldRecordIsWrittenWhenTheOutputEnds) {
  ZQDefaultMol a;
  RecordAtom(a, 6, 1, " C1 ");
  const std::string alone = Written(a, 0);
  const std::string path = ::testing::TempDir() + "pdb_held_" + std::to_string(::getpid()) + ".pdb";
  const auto fileText = [&] {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char buffer[4096];
      for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
      std::fclose(f);
    }
    return text;
  };
  {
    zqmolostream out(path);
    ZQWritePDBMol(out, a, 0);
    out.close();
    EXPECT_EQ(fileText(), alone);
  }
  {
    zqmolostream out(path);
    ZQWritePDBMol(out, a, 0);
    ZQWritePDBMol(out, a, 0);
  }
  EXPECT_EQ(Lines(fileText()).back(), "END");
  EXPECT_EQ(Lines(fileText())[0], "MODEL        1");
  {
    zqmolostream out(path);
    ZQWritePDBMol(out, a, 0);
    ASSERT_TRUE(out.SetFormat(ZQFormatSmiles));
    EXPECT_EQ(fileText(), alone);
  }
  std::remove(path.c_str());
}

}  // namespace

namespace {

// A file of MODEL blocks written by another toolkit: one molecule per block,
// each with its title, its atoms and its CONECT bonds; written back, the
// molecules keep their blocks.
TEST(PDBDispatch, ModelBlocksOfAnotherToolkitAreMolecules) {
  unsigned bad = 0;
  const std::vector<ZQDefaultMol> mols =
      vk_test_support::ReadFormat(vk_test_support::ReadTestData("multi/two-models.pdb"), ZQFormatPDB, &bad);
  ASSERT_EQ(mols.size(), 2u);
  EXPECT_EQ(bad, 0u);
  EXPECT_STREQ(mols[0].GetTitle(), "ethanol");
  EXPECT_STREQ(mols[1].GetTitle(), "methylamine");
  EXPECT_EQ(mols[0].AtomCount(), 9u);
  EXPECT_EQ(mols[0].BondCount(), 8u);
  EXPECT_EQ(mols[1].AtomCount(), 7u);
  EXPECT_EQ(mols[1].BondCount(), 6u);

  const std::string written = vk_test_support::WriteFormat(mols, ZQFormatPDB);
  const std::vector<std::string> lines = Lines(written);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ENDMDL"), 2);
  EXPECT_EQ(lines.back(), "END");
  const std::vector<ZQDefaultMol> back = vk_test_support::ReadFormat(written, ZQFormatPDB);
  ASSERT_EQ(back.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_STREQ(back[i].GetTitle(), mols[i].GetTitle());
    EXPECT_EQ(back[i].AtomCount(), mols[i].AtomCount());
    EXPECT_EQ(back[i].BondCount(), mols[i].BondCount());
  }
}

// A flat alpha carbon with a short bond to a terminal CB, read with the
// default flavor: geometry alone makes that bond double, but in an amino
// acid the backbone step keeps N and CA tetrahedral.
TEST(PDBDispatch, ProteinBackboneStaysSingleBonded) {
  auto read = [](const char* residue) {
    const struct {
      const char* name;
      double x, y;
      const char* element;
    } atoms[] = {
        {" N  ", 1.46, 0.0, " N"},
        {" CA ", 0.0, 0.0, " C"},
        {" C  ", -0.76, 1.316, " C"},
        {" CB ", -0.665, -1.152, " C"},
    };
    std::string text;
    int serial = 1;
    for (const auto& a : atoms) {
      AtomFields f;
      f.serial = serial++;
      f.name = a.name;
      f.residue = residue;
      f.x = a.x;
      f.y = a.y;
      f.element = a.element;
      text += AtomLine(f);
    }
    zqmolistream in;
    EXPECT_TRUE(in.openstring(text + "END\n"));
    in.SetFormat(ZQFormatPDB);
    auto* mol = new ZQDefaultMol;
    EXPECT_TRUE(ZQStreamReadMol(in, *mol));
    std::vector<unsigned> orders;
    for (BondIter b(mol->IterBonds()); !b.AtEnd(); ++b) orders.push_back(b->GetOrder());
    delete mol;
    return orders;
  };
  const std::vector<unsigned> ala = read("ALA");
  const std::vector<unsigned> other = read("XXX");
  EXPECT_EQ(ala, (std::vector<unsigned>{1, 1, 1}));
  EXPECT_EQ(std::count(other.begin(), other.end(), 2u), 1);
}

}  // namespace

namespace {

// The bonds of a molecule as sorted (element, element, order) triples: what
// a file must give back whatever order it writes the atoms in.
std::vector<std::tuple<unsigned, unsigned, unsigned>> BondTriples(const ZQMolBase& mol) {
  std::vector<std::tuple<unsigned, unsigned, unsigned>> triples;
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    unsigned p = b->GetBeginAtom()->GetAtomicNumber(), q = b->GetEndAtom()->GetAtomicNumber();
    if (p > q) std::swap(p, q);
    triples.emplace_back(p, q, b->GetOrder());
  }
  std::sort(triples.begin(), triples.end());
  return triples;
}

// Small molecules from a 3D SD file (heavy atoms, crystal-ligand style)
// written to PDB and read back keep every bond and every bond order: they
// are written as HETATM records with every bond in CONECT records, double
// bonds as repeated partners, and the reader keeps the orders such a file
// gives, and with them its charges: they come back as the same structures
// (an N-oxide stays one, acids and amines stay neutral). A glycine-like
// ring fragment (a benzodiazepine's N-CH2-C(=O)) is no standard residue
// there.
TEST(PDBWriter, SmallMoleculesReadBackAsWritten) {
  const std::vector<ZQDefaultMol> mols =
      vk_test_support::ReadFormat(vk_test_support::ReadTestData("sdf/rdkit-data/bzr.sdf"), ZQFormatSDF);
  ASSERT_EQ(mols.size(), 163u);
  unsigned same = 0, structures = 0;
  for (const ZQDefaultMol& mol : mols) {
    const std::string text = vk_test_support::WriteFormat(mol, ZQFormatPDB);
    EXPECT_EQ(text.find("\nATOM  "), std::string::npos) << mol.GetTitle();
    std::vector<ZQDefaultMol> back = vk_test_support::ReadFormat(text, ZQFormatPDB);
    ASSERT_EQ(back.size(), 1u) << mol.GetTitle();
    EXPECT_EQ(back[0].AtomCount(), mol.AtomCount()) << mol.GetTitle();
    same += BondTriples(back[0]) == BondTriples(mol);
    ZQDefaultMol original;
    original.CopyFrom(mol);
    const std::string smiles = vk_test_support::HeavyAtomSmiles(original);
    const std::string read = vk_test_support::HeavyAtomSmiles(back[0]);
    EXPECT_EQ(read, smiles) << mol.GetTitle();
    structures += read == smiles;
  }
  EXPECT_EQ(same, 163u);
  EXPECT_EQ(structures, 163u);
  // The carboxylic acid whose N-CH2-C(=O)OH matches glycine.
  const ZQDefaultMol& acid = mols[6];
  const std::string text = vk_test_support::WriteFormat(acid, ZQFormatPDB);
  EXPECT_EQ(text.find("GLY"), std::string::npos);
  size_t conect = 0;
  for (size_t at = text.find("CONECT"); at != std::string::npos; at = text.find("CONECT", at + 1)) ++conect;
  EXPECT_GE(conect, acid.AtomCount());
}

// A molecule without coordinates (from SMILES) is not written to PDB: its
// atoms at one point would read back as loose atoms or as bonds guessed
// from nothing. The refusal names the molecule.
TEST(PDBWriter, MoleculeWithoutCoordinatesIsRefused) {
  ZQDefaultMol mol = vk_test_support::MolFromSmiles("CC(O)CC");
  mol.SetTitle("butanol");
  MessageCapture capture;
  EXPECT_EQ(vk_test_support::WriteFormat(mol, ZQFormatPDB), "");
  EXPECT_EQ(capture.Take(), "Warning: Molecule \"butanol\" has no coordinates and is not written in PDB format.\n");
}


// A PDB file that names a small molecule's fragment as a standard residue
// (ATOM records without CONECT records for the residue's inner bonds) still
// reads with those bonds: CONECT records of atoms of standard residues do
// not stand for all their bonds, so such atoms bond by distance.
TEST(PDBDispatch, StandardResidueAtomsWithConectRecordsBondByDistance) {
  const std::vector<ZQDefaultMol> sd =
      vk_test_support::ReadFormat(vk_test_support::ReadTestData("sdf/rdkit-data/bzr.sdf"), ZQFormatSDF);
  ASSERT_GE(sd.size(), 7u);
  const std::vector<ZQDefaultMol> pdb =
      vk_test_support::ReadFormat(vk_test_support::ReadTestData("pdb-own/glycine-fragment-atoms.pdb"), ZQFormatPDB);
  ASSERT_EQ(pdb.size(), 1u);
  EXPECT_EQ(pdb[0].AtomCount(), sd[6].AtomCount());
  EXPECT_EQ(pdb[0].BondCount(), sd[6].BondCount());
  unsigned ringAtoms = 0;
  for (const ZQAtomBase* a : Atoms(pdb[0])) ringAtoms += a->IsInRing();
  EXPECT_EQ(ringAtoms, 17u);  // benzene, diazepine and phenyl rings
}

// A file whose CONECT records list every bond with its order (repeated
// partners) is read with those orders: the geometry of unrelaxed embedded
// coordinates (a cyclohexane drawn with near-trigonal angles) adds no
// double bond on top of them.
TEST(PDBDispatch, OrdersGivenForEveryBondAreKept) {
  const std::vector<ZQDefaultMol> mols =
      vk_test_support::ReadFormat(vk_test_support::ReadTestData("pdb-own/spiro-nitrile-orders.pdb"), ZQFormatPDB);
  ASSERT_EQ(mols.size(), 1u);
  unsigned orders[4] = {0, 0, 0, 0};
  for (BondIter b(mols[0].IterBonds()); !b.AtEnd(); ++b) ++orders[std::min(b->GetOrder(), 3u)];
  EXPECT_EQ(orders[2], 4u);  // three in the benzene ring, the ketone
  EXPECT_EQ(orders[3], 1u);  // the nitrile
  EXPECT_EQ(orders[1], mols[0].BondCount() - 5);
}

// Where the CONECT records give every bond with its order, the charges of
// columns 79-80 decide and an atom without one is neutral: with every
// hydrogen given (none on a carbon) the thiophosphate stays an anion. Where
// the orders come from the geometry, charges stated beside them need not
// fit them and the charge model decides: an "O1-" on the oxygen that the
// geometry makes the C=O is not kept on it.
TEST(PDBDispatch, ChargesGoWithTheOrdersThatTheFileGives) {
  std::vector<ZQDefaultMol> anion =
      vk_test_support::ReadFormat(vk_test_support::ReadTestData("pdb-own/thiophosphate-hydrogens.pdb"), ZQFormatPDB);
  ASSERT_EQ(anion.size(), 1u);
  int total = 0;
  for (const ZQAtomBase* a : Atoms(anion[0])) {
    total += a->GetFormalCharge();
    if (a->GetAtomicNumber() == 16) {
      EXPECT_EQ(a->GetFormalCharge(), -1);
      EXPECT_EQ(a->GetImplicitHCount(), 0u);
    }
  }
  EXPECT_EQ(total, -1);
  ZQDefaultMol written = vk_test_support::MolFromSmiles("O=P(O)(O)OP(=O)(O)[S-]");
  EXPECT_EQ(vk_test_support::HeavyAtomSmiles(anion[0]), vk_test_support::HeavyAtomSmiles(written));

  // Acetic acid's heavy atoms: C=O 1.21, C-O 1.36, no CONECT records.
  std::string text;
  const struct {
    const char* name;
    double x, y;
    const char* tail;
  } atoms[] = {{" C1 ", 0, 0, " C  "}, {" C2 ", 1.52, 0, " C  "}, {" O1 ", 2.125, 1.048, " O1-"},
               {" O2 ", 2.2, -1.178, " O  "}};
  int serial = 0;
  for (const auto& a : atoms) {
    char line[96];
    std::snprintf(line, sizeof line, "HETATM%5d %-4s LIG A   1    %8.3f%8.3f%8.3f  1.00  0.00          %s\n", ++serial,
                  a.name, a.x, a.y, 0.0, a.tail);
    text += line;
  }
  const std::vector<ZQDefaultMol> acid = vk_test_support::ReadFormat(text + "END\n", ZQFormatPDB);
  ASSERT_EQ(acid.size(), 1u);
  const std::vector<ZQAtomBase*> read = Atoms(acid[0]);
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[1]->FindBond(read[2])->GetOrder(), 2u);
  EXPECT_EQ(read[2]->GetFormalCharge(), 0);
  EXPECT_EQ(read[3]->GetFormalCharge(), -1);  // the acetate of the heavy-atom charge model

  // The same atoms with every bond and order in CONECT records: with the
  // element columns the file states its charges (none: acetic acid);
  // without them it leaves them open to the charge model (acetate), as it
  // does where its charges leave an atom beyond its valences (the "O1-" on
  // the C=O oxygen).
  const std::string conect = "CONECT    1    2\nCONECT    2    1    3    3    4\nCONECT    3    2    2\nCONECT    4    2\n";
  std::string neutral = text;
  neutral.replace(neutral.find(" O1-"), 4, " O  ");
  std::string shortLines;
  for (size_t start = 0, nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    shortLines += text.substr(start, 66) + "\n";
  const struct {
    const std::string& atomLines;
    bool acid;
  } cases[] = {{neutral, true}, {text, false}, {shortLines, false}};
  for (const auto& c : cases) {
    std::vector<ZQDefaultMol> given = vk_test_support::ReadFormat(c.atomLines + conect + "END\n", ZQFormatPDB);
    ASSERT_EQ(given.size(), 1u);
    const std::vector<ZQAtomBase*> atoms = Atoms(given[0]);
    EXPECT_EQ(atoms[2]->GetFormalCharge(), 0) << c.atomLines;
    EXPECT_EQ(atoms[3]->GetFormalCharge(), c.acid ? 0 : -1) << c.atomLines;
    EXPECT_EQ(atoms[3]->GetImplicitHCount(), c.acid ? 1u : 0u) << c.atomLines;
  }

  // Orders and element columns given but columns 79-80 blank: neutral, the
  // nitro nitrogen and the betaine's ammonium nitrogen would be radicals,
  // so these are not the file's charges and the charge model decides.
  std::vector<ZQDefaultMol> blank =
      vk_test_support::ReadFormat(vk_test_support::ReadTestData("pdb-own/charge-columns-blank.pdb"), ZQFormatPDB);
  ASSERT_EQ(blank.size(), 2u);
  const char* expected[] = {"O=[N+]([O-])c1ccccc1", "C[N+](C)(C)CC(=O)[O-]"};
  for (size_t i = 0; i < 2; ++i) {
    ZQDefaultMol mol = vk_test_support::MolFromSmiles(expected[i]);
    EXPECT_EQ(vk_test_support::HeavyAtomSmiles(blank[i]), vk_test_support::HeavyAtomSmiles(mol)) << expected[i];
  }
}

// A salt as another toolkit writes it: every bond in CONECT records, the
// charges in columns 79-80, the counter-ion in the same residue without a
// CONECT record and within bonding distance of the other ion. The ion
// stays unbonded, and the charges given stand.
TEST(PDBDispatch, IonWithoutConectRecordsOfAListedResidueIsUnbonded) {
  std::vector<ZQDefaultMol> mols =
      vk_test_support::ReadFormat(vk_test_support::ReadTestData("rdkit-3d/salts.pdb"), ZQFormatPDB);
  ASSERT_EQ(mols.size(), 2u);
  const char* expected[] = {"CC(=O)[O-].[Na+]", "C[NH3+].[Cl-]"};
  for (size_t i = 0; i < 2; ++i) {
    ZQDefaultMol salt = vk_test_support::MolFromSmiles(expected[i]);
    EXPECT_EQ(vk_test_support::HeavyAtomSmiles(mols[i]), vk_test_support::HeavyAtomSmiles(salt)) << expected[i];
    for (const ZQAtomBase* a : Atoms(mols[i])) {
      if (a->GetAtomicNumber() == 11 || a->GetAtomicNumber() == 17) {
        EXPECT_EQ(a->GetDegree(), 0u) << expected[i];
      }
    }
  }
}

// A metal's charge cannot come from the geometry: the charge columns 79-80
// give it stays where the file gives no bond orders (a zincate whose bonds
// are all single, lone iron(3+) and copper(2+) ions).
TEST(PDBDispatch, ChargesOfMetalsStay) {
  const auto line = [](int serial, const char* name, double x, double y, const char* tail) {
    char text[96];
    std::snprintf(text, sizeof text,
                  "HETATM%5d %-4s LIG A   1    %8.3f%8.3f%8.3f  1.00  0.00          %s\n", serial,
                  name, x, y, 0.0, tail);
    return std::string(text);
  };
  const struct {
    std::string text;
    int charge;
  } cases[] = {
      {line(1, "ZN1 ", 0, 0, "ZN1-") + line(2, "O1  ", 1.9, 0, " O  ") +
           line(3, "O2  ", -0.95, 1.65, " O  ") + line(4, "O3  ", -0.95, -1.65, " O  ") +
           "CONECT    1    2    3    4\nCONECT    2    1\nCONECT    3    1\nCONECT    4    1\n",
       -1},
      {line(1, "FE1 ", 0, 0, "FE3+"), 3},
      {line(1, "CU1 ", 0, 0, "CU2+"), 2},
  };
  for (const auto& c : cases) {
    const std::vector<ZQDefaultMol> mols =
        vk_test_support::ReadFormat(c.text + "END\n", ZQFormatPDB);
    ASSERT_EQ(mols.size(), 1u) << c.text;
    EXPECT_EQ(Atoms(mols[0])[0]->GetFormalCharge(), c.charge) << c.text;
  }
}

// A record with a damaged line is refused with a warning that names it and
// quotes the line, and the next record is still read: coordinates that are
// not numbers (also a line too short for them), out of range or cut short,
// element columns of letters that name no element, an atom line given
// twice, a CONECT record naming a serial number that no atom line gives
// (also a damaged number), a CONECT serial moved out of its columns or cut,
// a bond whose two atoms' CONECT records give it two orders (a CONECT line
// given twice). Digits in the element columns (line numbers of old files),
// the unknown element " X", a two-letter symbol shifted one column right, a
// coordinate with an exponent, a serial of an atom line the reader skips
// (alternate location B) and one serial for two atoms at two places (five
// columns run out) are no damage.
TEST(PDBDispatch, DamagedLinesRefuseTheirRecord) {
  const std::string c1 = Atom(1, " C1 ", "LIG", 1, 0.0);
  const std::string o1 = Atom(2, " O1 ", "LIG", 1, 1.25, " O");
  const std::string skipped = Atom(3, " O2 ", "LIG", 1, -1.25, " O", 'B');
  const std::string conect = "CONECT    1    2    3\n";
  const auto with = [](std::string line, size_t column, const std::string& text) {
    line.replace(column - 1, text.size(), text);
    return line;
  };
  const std::string good = "COMPND    next\n" + Atom(1, " C1 ", "LIG", 1, 0.0) + "END\n";
  const struct {
    std::string atomLine, conectLine;
    const char* warning;  // empty: read
  } cases[] = {
      {o1, conect, ""},
      {with(o1, 31, "  garbage garbage garbage"), conect,
       "has an atom coordinate that is not a number"},
      {with(o1, 39, "  12 345"), conect, "has an atom coordinate that is not a number"},
      {o1.substr(0, 38) + "\n", conect, "has an atom coordinate that is not a number"},
      {with(o1, 31, "1.250e00"), conect, ""},
      {with(o1, 77, "Xx"), conect, "has an atom of unknown element \"Xx\""},
      {with(o1, 77, " Qq"), conect, "has an atom of unknown element \"Qq\""},
      {with(o1, 77, "Q "), conect, "has an atom of unknown element \"Q\""},
      {with(o1, 77, "12"), conect, ""},
      {with(o1, 77, " X"), conect, ""},
      {with(o1, 77, " ZN"), conect, ""},
      {with(o1, 79, "2-"), conect, ""},
      {with(o1, 79, "9+"), conect,
       "has an atom charge \"9+\" that no atom of its element can hold"},
      {with(o1, 79, "9-"), conect,
       "has an atom charge \"9-\" that no atom of its element can hold"},
      {with(o1, 77, " H2+"), conect,
       "has an atom charge \"2+\" that no atom of its element can hold"},
      {o1, "CONECT    1    2    9\n", "names atom serial number \"9\", which it does not have"},
      {o1, "CONECT    1    2   3x\n", "names atom serial number \"3x\", which it does not have"},
      {o1, "CONECT    7    2\n", "names atom serial number \"7\", which it does not have"},
      {with(o1, 31, "   1e400"), conect, "has an atom coordinate out of range"},
      {with(o1, 47, "  -1e39 "), conect, "has an atom coordinate out of range"},
      {o1.substr(0, 52) + "\n", conect, "has an atom line cut inside its coordinates"},
      {o1 + o1, conect, "gives atom serial number \"2\" twice at one place"},
      {o1 + with(o1, 31, "   2.500"), conect, ""},
      // Lines padded with blanks, as some writers pad them to 70 columns.
      {o1, "CONECT    1     2    3" + std::string(48, ' ') + "\n", "has a CONECT serial number cut or out of its columns"},
      {o1, "CONECT     1    2    3" + std::string(48, ' ') + "\n", "has a CONECT serial number cut or out of its columns"},
      {o1, "CONECT    1   2     3\n", "has a CONECT serial number cut or out of its columns"},
      {o1, "CONECT    1    2   3\n", "has a CONECT serial number cut or out of its columns"},
      {o1, conect + "CONECT   1\n", "has a CONECT serial number cut or out of its columns"},
      {o1, "CONECT    1    2\nCONECT    2    1\n", ""},
      {o1, "CONECT    1    2\nCONECT    1    2\nCONECT    2    1\n",
       "gives one bond the orders 2 and 1 from its two atoms"},
  };
  for (const auto& c : cases) {
    const std::string bad = "COMPND    first\n" + c1 + c.atomLine + skipped + c.conectLine + "END\n";
    MessageCapture capture;
    unsigned refused = 0;
    const std::vector<ZQDefaultMol> mols = vk_test_support::ReadFormat(bad + good, ZQFormatPDB, &refused);
    const std::string warnings = capture.Take();
    if (!c.warning[0]) {
      EXPECT_EQ(mols.size(), 2u) << c.atomLine << c.conectLine;
      EXPECT_EQ(warnings, "") << c.atomLine << c.conectLine;
      continue;
    }
    EXPECT_EQ(mols.size(), 1u) << c.warning;
    if (mols.size() != 1) continue;
    EXPECT_STREQ(mols[0].GetTitle(), "next");
    EXPECT_EQ(refused, 1u);
    // The warning quotes the damaged line (the last of its kind), without
    // its line end.
    const bool unknownSerial = c.warning[0] == 'n';
    const bool conectFault = unknownSerial || std::string(c.warning).find(" bond ") != std::string::npos ||
                             std::string(c.warning).find("CONECT") != std::string::npos;
    const std::string& lines = conectFault ? c.conectLine : c.atomLine;
    const std::string line = lines.substr(lines.rfind('\n', lines.size() - 2) + 1);
    EXPECT_EQ(warnings, "Warning: Molecule \"first\" in PDB format " + std::string(c.warning) + " (line \"" +
                            line.substr(0, line.size() - 1) + (unknownSerial ? "\"), and" : "\") and") +
                            " is not read.\nWarning: Error reading molecule \"first\" in PDB format.\n");
  }
}

// A record that the end of the data cut short is refused, named in the
// warning: its last line cut inside its columns, its MODEL block never
// closed, or, in a file without END whose CONECT records list bonds from
// both atoms, a bond listed from one atom only. A file that ends without
// END is whole when its last line is: it ends with a line end, is a closing
// line or has all 80 columns.
TEST(PDBDispatch, RecordsCutShortAreRefused) {
  const std::vector<ZQDefaultMol> sd =
      vk_test_support::ReadFormat(vk_test_support::ReadTestData("sdf/rdkit-data/bzr.sdf"), ZQFormatSDF);
  ASSERT_GE(sd.size(), 2u);
  const std::string one = vk_test_support::WriteFormat(sd[0], ZQFormatPDB);
  const std::vector<ZQDefaultMol> firstTwo(sd.begin(), sd.begin() + 2);
  const std::string two = vk_test_support::WriteFormat(firstTwo, ZQFormatPDB);
  const size_t conect = one.find("CONECT");
  const size_t secondModel = two.find("MODEL        2");
  ASSERT_NE(conect, std::string::npos);
  ASSERT_NE(secondModel, std::string::npos);
  const size_t thirdConect = one.find('\n', one.find('\n', one.find('\n', conect) + 1) + 1) + 1;
  const size_t lastAtomEnd = one.rfind('\n', one.find("\nTER") + 1);
  std::string peer;
  for (int i = 1; i <= 3; ++i) peer += Atom(i, " C  ", "LIG", 1, 1.5 * i);
  // Another writer's way: one CONECT line per bond, a multiple bond listed
  // from one atom only, no END.
  const std::string onceListed =
      peer + "CONECT    1    2\nCONECT    2    1\nCONECT    2    3    3\n";
  const char* lastLine = "its last line is cut short";
  const char* model = "its MODEL block has no ENDMDL";
  const char* oneEnd = "its CONECT records list a bond from one atom only and the others from both";
  const struct {
    const char* what;
    std::string text;
    size_t read, refused;
    const char* why;
  } cases[] = {
      {"whole", one, 1, 0, ""},
      {"cut inside an atom line", one.substr(0, lastAtomEnd - 20), 0, 1, lastLine},
      {"cut inside a CONECT line", one.substr(0, thirdConect - 3), 0, 1, lastLine},
      {"cut between CONECT lines", one.substr(0, thirdConect), 0, 1, oneEnd},
      {"cut inside END", one.substr(0, one.size() - 2), 0, 1, lastLine},
      {"without END", one.substr(0, one.size() - 4), 1, 0, ""},
      {"END without a line end", one.substr(0, one.size() - 1), 1, 0, ""},
      {"second model cut at a line start", two.substr(0, two.find("HETATM", secondModel + 40)), 1,
       1, model},
      {"second model cut after its CONECT lines", two.substr(0, two.find("ENDMDL", secondModel)), 1,
       1, model},
      {"cut after the first model", two.substr(0, secondModel), 1, 0, ""},
      {"peer atom lines without END", peer, 1, 0, ""},
      {"peer 80-column atom line without a line end", peer.substr(0, peer.size() - 1), 1, 0, ""},
      {"peer atom line cut inside", peer.substr(0, peer.size() - 30), 0, 1, lastLine},
      {"multiple bond listed once", onceListed, 1, 0, ""},
      {"single bond listed once", onceListed + "CONECT    3    1\n", 0, 1, oneEnd},
  };
  for (const auto& c : cases) {
    MessageCapture capture;
    unsigned refused = 0;
    const std::vector<ZQDefaultMol> mols =
        vk_test_support::ReadFormat(c.text, ZQFormatPDB, &refused);
    EXPECT_EQ(mols.size(), c.read) << c.what;
    EXPECT_EQ(refused, c.refused) << c.what;
    const std::string warnings = capture.Take();
    if (c.refused == 0) {
      EXPECT_EQ(warnings, "") << c.what;
      continue;
    }
    // The warning names the record and says why it is refused.
    const std::string label = c.text.find("COMPND") != std::string::npos
                                  ? '"' + std::string(sd[c.read].GetTitle()) + '"'
                                  : std::to_string(c.read + 1);
    EXPECT_EQ(warnings, "Warning: Molecule " + label + " in PDB format ends before the data do: " +
                            c.why + "; it is not read.\nWarning: Error reading molecule " + label +
                            " in PDB format.\n")
        << c.what;
  }
  const std::vector<ZQDefaultMol> jmol = vk_test_support::ReadFormat(onceListed, ZQFormatPDB);
  ASSERT_EQ(jmol.size(), 1u);
  const auto a = Atoms(jmol[0]);
  EXPECT_EQ(a[1]->FindBond(a[2])->GetOrder(), 2u);
}

// A CONECT line given twice in a file that lists each bond from one atom
// only raises the orders of every bond it lists: where that leaves an atom
// beyond the highest valence of its element, the orders are taken from the
// geometry, as for a file without orders, with a warning.
TEST(PDBDispatch, OrdersBeyondValenceComeFromTheGeometry) {
  const std::string atoms =
      "HETATM    1  C1  UNL     1      -1.365   0.107  -0.542  1.00  0.00           C  \n"
      "HETATM    2  C2  UNL     1      -0.598  -0.282   0.483  1.00  0.00           C  \n"
      "HETATM    3  C3  UNL     1       0.833  -0.141   0.406  1.00  0.00           C  \n"
      "HETATM    4  O1  UNL     1       1.538  -0.510   1.375  1.00  0.00           O  \n"
      "HETATM    5  O2  UNL     1       1.518   0.380  -0.677  1.00  0.00           O  \n";
  const std::string carboxyl = "CONECT    3    4    4    5\n";
  const std::string orders = "CONECT    1    2    2\nCONECT    2    3\n" + carboxyl;
  std::vector<ZQDefaultMol> given = vk_test_support::ReadFormat(atoms + orders + "END\n", ZQFormatPDB);
  std::vector<ZQDefaultMol> geometry = vk_test_support::ReadFormat(
      atoms + "CONECT    1    2\nCONECT    2    3\nCONECT    3    4    5\nEND\n", ZQFormatPDB);
  MessageCapture capture;
  std::vector<ZQDefaultMol> doubled = vk_test_support::ReadFormat(atoms + orders + carboxyl + "END\n", ZQFormatPDB);
  ASSERT_EQ(given.size(), 1u);
  ASSERT_EQ(geometry.size(), 1u);
  ASSERT_EQ(doubled.size(), 1u);
  ZQDefaultMol acid = vk_test_support::MolFromSmiles("C=CC(=O)O");
  EXPECT_EQ(vk_test_support::HeavyAtomSmiles(given[0]), vk_test_support::HeavyAtomSmiles(acid));
  EXPECT_EQ(vk_test_support::HeavyAtomSmiles(doubled[0]), vk_test_support::HeavyAtomSmiles(geometry[0]));
  EXPECT_EQ(capture.Take(),
            "Warning: Molecule 1 in PDB format gives atom serial number 3 bonds beyond its valence; the bond orders "
            "are taken from the geometry.\n");
}

// Heavy-atom files whose CONECT records give no orders (residue UNK, from an
// embedding with its hydrogens removed): a ring carbonyl at 1.25 A beside
// another is an ortho-quinone, not a catechol, and a linear carbon between
// two trigonal carbons at 1.31 A is an allene centre with two double bonds.
TEST(PDBDispatch, QuinoneAndAlleneOrdersFromTheGeometry) {
  const struct {
    const char* pdb;
    const char* smiles;
  } cases[] = {
      {"HETATM    1  C   UNK     0       2.261   0.889  -0.376  0.00  0.00           C  \n"
       "HETATM    2  C   UNK     0       2.690  -0.474  -0.139  0.00  0.00           C  \n"
       "HETATM    3  C   UNK     0       2.062  -1.417   0.502  0.00  0.00           C  \n"
       "HETATM    4  C   UNK     0       2.554  -2.779   0.705  0.00  0.00           C  \n"
       "HETATM    5  O   UNK     0       1.920  -3.655   1.327  0.00  0.00           O  \n"
       "HETATM    6  C   UNK     0       3.862  -3.122   0.147  0.00  0.00           C  \n"
       "HETATM    7  O   UNK     0       4.374  -4.265   0.267  0.00  0.00           O  \n"
       "HETATM    8  C   UNK     0       4.535  -2.031  -0.567  0.00  0.00           C  \n"
       "HETATM    9  C   UNK     0       4.013  -0.830  -0.701  0.00  0.00           C  \n"
       "CONECT    1    2\nCONECT    2    1    3    9\nCONECT    3    2    4\n"
       "CONECT    4    3    5    6\nCONECT    5    4\nCONECT    6    4    7    8\n"
       "CONECT    7    6\nCONECT    8    6    9\nCONECT    9    8    2\nEND\n",
       "CC1=CC(=O)C(=O)C=C1"},
      {"HETATM    1  C   UNK     0       1.315  -0.114   0.075  0.00  0.00           C  \n"
       "HETATM    2  C   UNK     0       0.290   0.813  -0.268  0.00  0.00           C  \n"
       "HETATM    3  C   UNK     0       0.167   1.762  -1.356  0.00  0.00           C  \n"
       "HETATM    4  C   UNK     0      -0.751   0.831   0.537  0.00  0.00           C  \n"
       "HETATM    5  C   UNK     0      -1.775   0.822   1.347  0.00  0.00           C  \n"
       "HETATM    6  C   UNK     0      -1.692   1.715   2.455  0.00  0.00           C  \n"
       "HETATM    7  O   UNK     0      -0.518   2.451   2.477  0.00  0.00           O  \n"
       "CONECT    1    2\nCONECT    2    1    3    4\nCONECT    3    2\nCONECT    4    2    5\n"
       "CONECT    5    4    6\nCONECT    6    5    7\nCONECT    7    6\nEND\n",
       "CC(C)=C=CCO"},
  };
  for (const auto& c : cases) {
    std::vector<ZQDefaultMol> mols = vk_test_support::ReadFormat(c.pdb, ZQFormatPDB);
    ASSERT_EQ(mols.size(), 1u) << c.smiles;
    ZQDefaultMol want = vk_test_support::MolFromSmiles(c.smiles);
    EXPECT_EQ(vk_test_support::HeavyAtomSmiles(mols[0]), vk_test_support::HeavyAtomSmiles(want))
        << c.smiles;
  }
}

// A file of several molecules that lost the END (or ENDMDL) of one of them:
// the molecule ends where the next MODEL starts, or where the atom serial
// numbers start again after lines of another kind, with a warning quoting
// that line; the next molecule is read with its own title. Serial numbers
// that start again after TER, or a hydrogen given the serial of its heavy
// atom right after it, end nothing.
TEST(PDBDispatch, MoleculesWithoutTheirClosingLineEndAtTheNext) {
  const std::string ethanol =
      "COMPND    ethanol\n" + Atom(1, " C1 ", "UNL", 1, 0.0) + Atom(2, " C2 ", "UNL", 1, 1.5) +
      Atom(3, " O1 ", "UNL", 1, 3.0, " O") + "CONECT    1    2\nCONECT    2    3\n";
  const std::string methanolAtom = Atom(1, " C1 ", "UNL", 1, 5.0);
  const std::string methanol =
      "COMPND    methanol\n" + methanolAtom + Atom(2, " O1 ", "UNL", 1, 6.4, " O") + "CONECT    1    2\n";
  const std::string master = "MASTER        0    0    0    0    0    0    0    0    3    0    3    0\n";
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> titles;
    std::string endLine;  // quoted in the warning; empty: none
  } cases[] = {
      {"END missing", ethanol + methanol + "END\n", {"ethanol", "methanol"}, methanolAtom},
      {"ENDMDL missing", "MODEL        1\n" + ethanol + master + "MODEL        2\n" + methanol + master + "ENDMDL\nEND\n",
       {"ethanol", "methanol"}, "MODEL        2\n"},
      {"every closing line", ethanol + "END\n" + methanol + "END\n", {"ethanol", "methanol"}, ""},
      {"serials again after TER", ethanol + "TER\n" + methanol + "END\n", {"methanol"}, ""},
      {"hydrogen with its atom's serial", ethanol.substr(0, ethanol.find("CONECT")) +
                                              Atom(1, " H1 ", "UNL", 1, -1.0, " H") + "END\n",
       {"ethanol"}, ""},
  };
  for (const auto& c : cases) {
    MessageCapture capture;
    unsigned refused = 0;
    const std::vector<ZQDefaultMol> mols = vk_test_support::ReadFormat(c.text, ZQFormatPDB, &refused);
    EXPECT_EQ(refused, 0u) << c.what;
    ASSERT_EQ(mols.size(), c.titles.size()) << c.what;
    for (size_t i = 0; i < mols.size(); ++i) EXPECT_STREQ(mols[i].GetTitle(), c.titles[i].c_str()) << c.what;
    if (c.titles.size() == 2) {
      EXPECT_EQ(mols[0].AtomCount(), 3u) << c.what;
      EXPECT_EQ(mols[1].AtomCount(), 2u) << c.what;
    }
    const std::string warning =
        c.endLine.empty() ? ""
                          : "Warning: Molecule \"ethanol\" in PDB format ends without " +
                                std::string(c.endLine[0] == 'M' ? "ENDMDL where the next MODEL starts"
                                                                : "END where the atom serial numbers start again") +
                                " (line \"" + c.endLine.substr(0, c.endLine.size() - 1) + "\").\n";
    EXPECT_EQ(capture.Take(), warning) << c.what;
  }
}

}  // namespace
