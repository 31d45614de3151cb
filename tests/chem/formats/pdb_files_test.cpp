// The PDB reader and writer on the real PDB files of tests/data: every atom
// against the file's own columns, titles, header pairs, ANISOU data, CONECT
// bonds, round trips through the writer, PDB atom order of proteins and PDB
// hydrogen names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/pdb_atom_order.h"
#include "chem/formats/pdb_data.h"
#include "chem/formats/pdb_format.h"
#include "chem/formats/residue_codes.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/residue.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/neighbour_queries.h"
#include "chem/perceive/residue_seam.h"
#include "format_files_support.h"
#include "support/test_data.h"
#include "system/interface/message_capture.h"
#include "system/iterator.h"

using namespace ROVeza;

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

// The data files under other-formats that each loop over kFiles reads; names starting with
// "docked_" get the COMPND title check and one extra COMPND pair on the round trip.
const char* const kFiles[] = {
    "1C9_renamed.pdb",
    "1d4i_BEG.pdb",
    "3m11_AKI.pdb",
    "3w2c_N15.pdb",
    "4i23_1C9.pdb",
    "4i24_1C9.pdb",
    "4uzh_JVE.pdb",
    "5dpv.pdb",
    "5dt0.pdb",
    "6c83.pdb",
    "ACP_crystal_aligned_1.pdb",
    "ACP_crystal_aligned_2.pdb",
    "ACP_renamed.pdb",
    "AKI_renamed.pdb",
    "BEG_test.pdb",
    "G-host.pdb",
    "JVE_renamed.pdb",
    "N15_renamed.pdb",
    "SKE_crystal_aligned_1.pdb",
    "SKE_renamed.pdb",
    "aurka_protein_2c6e.pdb",
    "bcarotin.pdb",
    "crystal_aligned.pdb",
    "docked_2c6e_ACP_pH74_netcharge1.pdb",
    "docked_2c6e_AKI_pH74_netcharge1.pdb",
    "docked_2c6e_JVE_pH74_netcharge1.pdb",
    "docked_2c6e_N15_pH74_netcharge1.pdb",
    "docked_2c6e_SKE_pH74_netcharge1.pdb",
    "docked_3w2p_1C9_pH74_netcharge1.pdb",
    "lig_crystal_aligned.pdb",
};

std::string File(const std::string& name) { return vk_test_support::ReadTestData("other-formats/" + name); }

// Splits at '\n', drops one '\r' before it so CRLF text gives the same lines, and cuts lines to 80
// columns; "AB\r\nC" gives {"AB", "C"}, and a final '\n' adds no empty line because the loop stops
// once start reaches the size.
std::vector<std::string> FileLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(start, nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 80) line.resize(80);
    lines.push_back(line);
    start = nl + 1;
  }
  return lines;
}

// Columns are 1-based and inclusive and are clipped at the line end, so Col("ATOM      1", 7, 11)
// is "    1"; a first column past the end gives "", and first must be at least 1.
std::string Col(const std::string& line, size_t first, size_t last) {
  if (first > line.size()) return std::string();
  return line.substr(first - 1, std::min(last, line.size()) - first + 1);
}

// Columns past the line end read as blank, so short lines give blank alternate location, chain and
// insertion code.
char At(const std::string& line, size_t column) { return column <= line.size() ? line[column - 1] : ' '; }

// Only spaces are stripped; an all-blank string gives "", because find_last_not_of returns npos
// and npos + 1 wraps to 0.
std::string Trim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
  return s;
}

// What an atom line of a file says, read from its columns.
struct FileAtom {
  int serial;
  std::string name, residue;
  char alt, chain, icode;
  int number;
  float xyz[3];
  // These defaults stand for lines too short to reach columns 60 or 66.
  float occupancy = 1.0f, temperature = 0.0f;
  std::string element;  // columns 77-78 without blanks; empty when absent
  bool het;
};

// A prefix test: "HETATM" matches, "ANISOU" and "CONECT" do not.
bool IsAtomLine(const std::string& l) { return l.rfind("ATOM", 0) == 0 || l.rfind("HETATM", 0) == 0; }

// The atom lines that a default read keeps, and the number it skips.
std::vector<FileAtom> FileAtoms(const std::vector<std::string>& lines, unsigned* skipped) {
  std::vector<FileAtom> atoms;
  *skipped = 0;
  for (const std::string& l : lines) {
    if (!IsAtomLine(l)) continue;
    // Only blank, 'A' and '1' are kept; for these files that matches what the read keeps, which
    // the first test checks through the skipped count and the atom count.
    const char alt = At(l, 17);
    if (alt != ' ' && alt != 'A' && alt != '1') {
      ++*skipped;
      continue;
    }
    FileAtom a;
    // IsAtomLine already passed, so a leading 'H' can only be HETATM.
    a.het = l[0] == 'H';
    a.serial = std::atoi(Col(l, 7, 11).c_str());
    a.name = Col(l, 13, 16);
    a.residue = Col(l, 18, 20);
    a.alt = alt;
    a.chain = At(l, 22);
    a.icode = At(l, 27);
    a.number = std::atoi(Col(l, 23, 26).c_str());
    // Three 8-column fields: x from 31-38, y from 39-46, z from 47-54 (i = 2 gives 47 to 54).
    for (int i = 0; i < 3; ++i) a.xyz[i] = static_cast<float>(std::strtod(Col(l, 31 + 8 * i, 38 + 8 * i).c_str(), nullptr));
    // Read only when the line reaches the field's last column; otherwise the member default
    // stands.
    if (l.size() >= 60) a.occupancy = static_cast<float>(std::strtod(Col(l, 55, 60).c_str(), nullptr));
    if (l.size() >= 66) a.temperature = static_cast<float>(std::strtod(Col(l, 61, 67).c_str(), nullptr));
    // Empty when the line ends before column 78 or the columns are blank; the test then skips the
    // element check.
    a.element = l.size() >= 78 ? Trim(Col(l, 77, 78)) : std::string();
    atoms.push_back(a);
  }
  return atoms;
}

// In the molecule's own atom order; the tests pair these with file lines by index, so they need
// the reader to keep file order.
std::vector<ZQAtomBase*> Atoms(const ZQMolBase& mol) {
  std::vector<ZQAtomBase*> atoms;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(&*a);
  return atoms;
}

std::vector<ZQSDDataPair> Pairs(const ZQMolBase& mol) {
  std::vector<ZQSDDataPair> pairs;
  for (ZQSystem::ZQIterHolder<ZQSDDataPair> p(ZQMolPDBPairList(mol)); !p.AtEnd(); ++p) pairs.push_back(*p);
  return pairs;
}

// Bonds as (smaller serial, larger serial) -> order.
std::map<std::pair<int, int>, unsigned> BondsBySerial(const ZQMolBase& mol) {
  std::map<std::pair<int, int>, unsigned> bonds;
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    // Keyed by residue serials, not atom pointers, so two reads, or a read and ConectBonds,
    // compare; min and max make the key independent of bond direction.
    const int s1 = ZQResidueOfAtom(*b->GetBeginAtom()).serialNumber;
    const int s2 = ZQResidueOfAtom(*b->GetEndAtom()).serialNumber;
    bonds[{std::min(s1, s2), std::max(s1, s2)}] = b->GetOrder();
  }
  return bonds;
}

// The CONECT bonds of a file between atoms that were read: a repeated
// partner raises the order (up to 4), a bond met again in a later record
// starts again from 1.
std::map<std::pair<int, int>, unsigned> ConectBonds(const std::vector<std::string>& lines,
                                                    const std::set<int>& serials) {
  std::map<std::pair<int, int>, unsigned> bonds;
  // The bonds that earlier records of the run of one serial listed, and
  // those of the current record (G-host repeats a record for a double bond).
  int runSerial = 0;
  // earlier holds the bonds of previous records with the same serial, current those of this
  // record; a repeat counts as a raised order against either.
  std::set<std::pair<int, int>> earlier, current;
  for (const std::string& l : lines) {
    // Any other line ends the run, so a later record of the same serial starts fresh.
    if (l.rfind("CONE", 0) != 0) {
      runSerial = 0;
      continue;
    }
    // A line shorter than 16 columns has no complete partner field.
    if (l.size() < 16) continue;
    const int own = std::atoi(Col(l, 7, 11).c_str());
    // A new serial forgets the run; the same serial again carries the last record's bonds into
    // earlier.
    if (own != runSerial) earlier.clear();
    else earlier.insert(current.begin(), current.end());
    current.clear();
    runSerial = own;
    // Records of serials that were not read are skipped whole, but still set runSerial.
    if (!serials.count(own)) continue;
    int previous = 0;
    // Partner fields at columns 12, 17, 22, 27, 32 and 37, each read only when the line reaches
    // its last column.
    for (size_t c = 12; c <= 37 && l.size() >= c + 4; c += 5) {
      const int s = std::atoi(Col(l, c, c + 4).c_str());
      // A blank or zero field ends the record.
      if (s == 0) break;
      // A self partner or an unread one breaks adjacency, so "1 2 9 2" gives (1,2) order 1.
      if (s == own || !serials.count(s)) {
        previous = 0;
        continue;
      }
      const std::pair<int, int> key{std::min(own, s), std::max(own, s)};
      // Worked example: "CONECT 1 2", "CONECT 1 2", "CONECT 2 1 1" gives (1,2) = 2 in the second
      // record (found in earlier), then 1 again for serial 2, then 2 from the adjacent repeat.
      if (s == previous || (!current.count(key) && earlier.count(key)))
        bonds[key] = std::min(bonds[key] + 1, 4u);
      else
        bonds[key] = 1;
      current.insert(key);
      previous = s;
    }
  }
  return bonds;
}

// The caller owns the returned molecule; further records are read into a scratch molecule only to
// count them, and any bad record fails the test.
ZQDefaultMol* ReadOne(const std::string& text, int flavor, unsigned* count = nullptr) {
  zqmolistream in;
  EXPECT_TRUE(in.openstring(text));
  in.SetFormat(ZQFormatPDB);
  EXPECT_TRUE(in.SetFlavor(ZQFormatPDB, flavor));
  auto* mol = new ZQDefaultMol;
  EXPECT_TRUE(ZQStreamReadMol(in, *mol));
  ZQDefaultMol extra;
  unsigned n = 1;
  while (ZQStreamReadMol(in, extra)) ++n;
  if (count) *count = n;
  EXPECT_EQ(in.GetBadRecordCount(), 0u);
  return mol;
}

// Taking the string ends the output, which the held-record writer test shows writes out the
// molecule the writer holds.
std::string Write(ZQMolBase& mol, unsigned flags) {
  zqmolostream out;
  EXPECT_TRUE(out.openstring());
  ZQWritePDBMol(out, mol, flags);
  return out.GetString();
}

// Each tag is padded to six characters so it compares equal to a line's first six characters.
constexpr const char* kHeaderNames[] = {
    "AUTHOR", "CAVEAT", "COMPND", "CRYST1", "DBREF ", "EXPDTA", "FORMUL", "HEADER", "HELIX ",
    "HET   ", "HETNAM", "HETSYM", "JRNL  ", "KEYWDS", "MODRES", "MTRIX1", "MTRIX2", "MTRIX3",
    "OBSLTE", "ORIGX1", "ORIGX2", "ORIGX3", "REMARK", "REVDAT", "SCALE1", "SCALE2", "SCALE3",
    "SEQRES", "SEQADV", "SHEET ", "SITE  ", "SOURCE", "SPRSDE", "SSBOND", "TITLE ", "TURN  ",
};

// The expected pair list: with all, every line whose tag is listed, otherwise only CRYST1; the
// value is columns 7-72 with trailing blanks cut and leading blanks kept.
std::vector<ZQSDDataPair> FileHeaderPairs(const std::vector<std::string>& lines, bool all) {
  std::vector<ZQSDDataPair> pairs;
  for (const std::string& l : lines) {
    if (l.size() < 6) continue;
    const std::string tag = l.substr(0, 6);
    const bool kept = all ? std::count(std::begin(kHeaderNames), std::end(kHeaderNames), tag) != 0 : tag == "CRYST1";
    if (!kept) continue;
    std::string value = Col(l, 7, 72);
    value.erase(value.find_last_not_of(' ') + 1);
    pairs.emplace_back(tag, value);
  }
  return pairs;
}


TEST(PDBFiles, AtomsTitlesHeadersAndBonds) {
  // Per file, the number of alternate-location lines that FileAtoms skips; every other file must
  // skip none.
  const std::map<std::string, unsigned> skippedAlternates = {
      {"5dpv.pdb", 22}, {"crystal_aligned.pdb", 22}, {"5dt0.pdb", 11}};
  for (const char* name : kFiles) {
    SCOPED_TRACE(name);
    const std::string text = File(name);
    const std::vector<std::string> lines = FileLines(text);
    unsigned skipped = 0;
    const std::vector<FileAtom> expected = FileAtoms(lines, &skipped);
    const auto it = skippedAlternates.find(name);
    EXPECT_EQ(skipped, it == skippedAlternates.end() ? 0u : it->second);
    const bool docked = std::string(name).rfind("docked_", 0) == 0;
    // 0x4016 has bit 0x10 set and 0x4f86 does not, which decides between all header pairs and
    // CRYST1 alone; only 0x4016 is compared with CONECT bonds, since the default flavor bonds by
    // distance.
    for (const int flavor : {0x4f86, 0x4016}) {
      unsigned count = 0;
      std::unique_ptr<ZQDefaultMol> mol(ReadOne(text, flavor, &count));
      // Each data file holds exactly one record.
      EXPECT_EQ(count, 1u);
      const auto atoms = Atoms(*mol);
      ASSERT_EQ(atoms.size(), expected.size());
      std::set<int> serials;
      for (size_t i = 0; i < atoms.size(); ++i) {
        const FileAtom& e = expected[i];
        const ZQResidue& r = ZQResidueOfAtom(*atoms[i]);
        serials.insert(e.serial);
        // ASSERT rather than EXPECT, so one misaligned atom stops the loop before it reports every
        // following atom.
        ASSERT_EQ(r.serialNumber, e.serial);
        EXPECT_EQ(atoms[i]->GetName(), e.name);
        EXPECT_EQ(r.name, e.residue);
        EXPECT_EQ(r.residueNumber, e.number);
        EXPECT_EQ(r.chain, e.chain);
        EXPECT_EQ(r.insertionCode, e.icode);
        EXPECT_EQ(r.alternateLocation, e.alt);
        EXPECT_EQ(r.hetAtom, e.het);
        EXPECT_EQ(r.modelNumber, 0);  // the docked files' "MODEL 1" is too short
        EXPECT_FLOAT_EQ(r.occupancy, e.occupancy);
        EXPECT_FLOAT_EQ(r.temperatureFactor, e.temperature);
        float xyz[3];
        mol->GetCoords(atoms[i], xyz);
        // Exact comparison: the expected values are the file's digits parsed with strtod and
        // narrowed to float.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(xyz[k], e.xyz[k]);
        if (!e.element.empty()) {
          // No atom of these files meets a rule that overrides the columns.
          EXPECT_EQ(atoms[i]->GetAtomicNumber(), ZQAtomicNumberFromSymbol(e.element.c_str())) << e.serial << " \"" << e.name << "\" " << e.residue;
        }
      }
      // Only CRYST1 is kept without 0x10, every header record with it.
      EXPECT_EQ(Pairs(*mol), FileHeaderPairs(lines, flavor & 0x10));
      if (flavor == 0x4016) { EXPECT_EQ(BondsBySerial(*mol), ConectBonds(lines, serials)); }
      // The proteins' MOLECULE form (its ";" removed), G-host's old form;
      // the other files have no COMPND line.
      const std::string n = name;
      const char* title = n == "5dpv.pdb" || n == "5dt0.pdb" || n == "6c83.pdb" ? "AURORA KINASE A"
                          : n == "G-host.pdb"                                  ? "Title"
                                                                               : "";
      if (!docked) { EXPECT_STREQ(mol->GetTitle(), title); }
      // The docked files take their title from a COMPND line after REMARKs.
      if (docked) {
        const auto compnd = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
          return l.rfind("COMPND", 0) == 0;
        });
        ASSERT_NE(compnd, lines.end());
        // The title is columns 11-72 of the first COMPND line, with blanks trimmed.
        EXPECT_STREQ(mol->GetTitle(), Trim(Col(*compnd, 11, 72)).c_str());
      }
    }
  }
}

// ANISOU data of the two files that carry them reach every atom read.
TEST(PDBFiles, AnisouData) {
  for (const char* name : {"5dt0.pdb", "6c83.pdb"}) {
    SCOPED_TRACE(name);
    const std::string text = File(name);
    const std::vector<std::string> lines = FileLines(text);
    std::map<int, std::vector<int>> expected;
    std::set<int> read;
    // Collects the kept atom serials and, per kept ANISOU line, six values from 7-column fields
    // starting at column 29 (the sixth is columns 64-70).
    for (const std::string& l : lines) {
      const char alt = At(l, 17);
      const bool keptAlt = alt == ' ' || alt == 'A' || alt == '1';
      if (IsAtomLine(l) && keptAlt) read.insert(std::atoi(Col(l, 7, 11).c_str()));
      if (l.rfind("ANISOU", 0) != 0 || !keptAlt) continue;
      std::vector<int>& v = expected[std::atoi(Col(l, 7, 11).c_str())];
      for (int i = 0; i < 6; ++i) v.push_back(std::atoi(Col(l, 29 + 7 * i, 35 + 7 * i).c_str()));
    }
    std::unique_ptr<ZQDefaultMol> mol(ReadOne(text, 0x4016));
    size_t withData = 0;
    for (const ZQAtomBase* a : Atoms(*mol)) {
      int values[6];
      const int serial = ZQResidueOfAtom(*a).serialNumber;
      const auto it = expected.find(serial);
      // An atom without ANISOU data must have no expected entry, and one with data must match it.
      if (!ZQGetAtomAnisou(*a, values)) {
        EXPECT_EQ(it, expected.end()) << serial;
        continue;
      }
      ++withData;
      ASSERT_NE(it, expected.end()) << serial;
      EXPECT_EQ(std::vector<int>(values, values + 6), it->second) << serial;
    }
    // Together with the per-atom checks, every kept ANISOU line reached an atom; the lower bound
    // stops an empty file from passing.
    EXPECT_EQ(withData, expected.size());
    EXPECT_GT(withData, 1000u);
  }
}

// Read with 0x16, written with 0x147 and read again: the same atoms,
// records, bonds, header pairs and ANISOU data; writing again gives the
// same text.
TEST(PDBFiles, RoundTripThroughTheWriter) {
  for (const char* name : kFiles) {
    SCOPED_TRACE(name);
    std::unique_ptr<ZQDefaultMol> first(ReadOne(File(name), 0x4016));
    const std::string written = Write(*first, 0x147);
    std::unique_ptr<ZQDefaultMol> second(ReadOne(written, 0x4016));
    const auto a = Atoms(*first), b = Atoms(*second);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      const ZQResidue& ra = ZQResidueOfAtom(*a[i]);
      const ZQResidue& rb = ZQResidueOfAtom(*b[i]);
      EXPECT_TRUE(ZQResiduesMatch(ra, rb));
      EXPECT_EQ(ra.serialNumber, rb.serialNumber);
      EXPECT_EQ(ra.alternateLocation, rb.alternateLocation);
      EXPECT_EQ(ra.hetAtom, rb.hetAtom);
      EXPECT_EQ(ra.occupancy, rb.occupancy);
      EXPECT_EQ(ra.temperatureFactor, rb.temperatureFactor);
      EXPECT_STREQ(a[i]->GetName(), b[i]->GetName());
      EXPECT_EQ(a[i]->GetAtomicNumber(), b[i]->GetAtomicNumber());
      float xa[3], xb[3];
      first->GetCoords(a[i], xa);
      second->GetCoords(b[i], xb);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(xa[k], xb[k]);
      // Zero-filled, so atoms without data compare equal.
      int va[6] = {}, vb[6] = {};
      EXPECT_EQ(ZQGetAtomAnisou(*a[i], va), ZQGetAtomAnisou(*b[i], vb));
      EXPECT_TRUE(std::equal(va, va + 6, vb));
    }
    EXPECT_EQ(BondsBySerial(*first), BondsBySerial(*second));
    std::vector<ZQSDDataPair> pairs = Pairs(*first);
    // For docked files the second read gains one COMPND pair, whose value keeps the four blanks of
    // columns 7-10 in front of the title.
    if (std::string(name).rfind("docked_", 0) == 0)
      pairs.insert(pairs.begin(), ZQSDDataPair("COMPND", std::string("    ") + first->GetTitle()));
    EXPECT_EQ(Pairs(*second), pairs);
    // The writer's output must be a fixed point: writing the re-read molecule gives the same text.
    EXPECT_EQ(Write(*second, 0x147), written);
  }
}

// Shuffled proteins sorted into PDB order: the heavy atoms of every
// standard residue in file order, the standard residues of each chain in
// file order.
TEST(PDBFiles, ShuffledProteinsSortIntoFileOrder) {
  // A fixed seed makes every shuffle repeat from run to run.
  std::mt19937 random(34);
  for (const char* name : {"5dpv.pdb", "5dt0.pdb", "6c83.pdb"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<ZQDefaultMol> mol(ReadOne(File(name), 0x4016));
    // Heavy atoms of residue codes 1 to 20, the residues the test comment calls standard.
    auto standard = [](const ZQAtomBase* a) {
      const unsigned code = ZQResidueCodeOfAtom(a);
      return code >= 1 && code <= 20 && a->GetAtomicNumber() != 1;
    };
    std::vector<int> fileOrder;
    for (const ZQAtomBase* a : Atoms(*mol))
      if (standard(a)) fileOrder.push_back(ZQResidueOfAtom(*a).serialNumber);
    ASSERT_GT(fileOrder.size(), 1000u);
    for (int round = 0; round < 3; ++round) {
      std::vector<ZQAtomBase*> shuffled = Atoms(*mol);
      std::shuffle(shuffled.begin(), shuffled.end(), random);
      // Each round shuffles the order the previous sort left, then sorts again.
      ASSERT_TRUE(mol->OrderAtoms(shuffled));
      ASSERT_TRUE(ZQSortAtomsPDBOrder(*mol));
      std::vector<int> sorted;
      for (const ZQAtomBase* a : Atoms(*mol))
        if (standard(a)) sorted.push_back(ZQResidueOfAtom(*a).serialNumber);
      EXPECT_EQ(sorted, fileOrder);
    }
  }
}

// After a default read (bonds from coordinates), every hydrogen whose first
// neighbour is a heavy atom is named after it and takes its residue.
TEST(PDBFiles, HydrogenNamesOfAProtein) {
  std::unique_ptr<ZQDefaultMol> mol(ReadOne(File("aurka_protein_2c6e.pdb"), 0x4f86));
  // For each heavy atom, the number of hydrogens whose first neighbour it is; this decides between
  // numbered and unnumbered names.
  std::map<const ZQAtomBase*, unsigned> count;
  for (const ZQAtomBase* a : Atoms(*mol)) {
    if (a->GetAtomicNumber() != 1) continue;
    const ZQAtomBase* heavy = ZQFirstNbr(a);
    if (heavy && heavy->GetAtomicNumber() != 1) ++count[heavy];
  }
  ASSERT_GT(count.size(), 1000u);
  ZQNameAllPDBHydrogens(*mol);
  size_t named = 0;
  for (const auto& [heavy, n] : count) {
    const std::string h = heavy->GetName();
    // The name tail comes from name columns 3-4, so " CB " gives "B ", and names shorter than 4
    // give two blanks.
    std::string tail = h.size() < 4 ? "  " : h.substr(2, 2);
    if (h == " C  ") tail = ZQResidueCodeOfAtom(heavy) == ZQResidueCodeFOR ? "1 " : "' ";
    // With more than one hydrogen they are numbered in neighbour order: " CB " with two gives "1HB
    // " and "2HB ", with one " HB ".
    char counter = '1';
    for (AtomIter nb(heavy->IterNbrs()); !nb.AtEnd(); ++nb) {
      if (nb->GetAtomicNumber() != 1) continue;
      const std::string expected = std::string(1, n > 1 ? counter++ : ' ') + "H" + tail;
      EXPECT_EQ(nb->GetName(), expected) << h;
      EXPECT_TRUE(ZQResiduesMatch(ZQResidueOfAtom(*nb), ZQResidueOfAtom(*heavy)));
      ++named;
    }
  }
  EXPECT_GT(named, 2000u);
}

// Every record of the real files, also with CRLF line ends and gzip
// compressed, gives a molecule or is reported.
TEST(PDBFiles, CrlfAndGzipCopies) {
  for (const char* name : kFiles) {
    SCOPED_TRACE(name);
    const std::string text = File(name);
    std::string crlf;
    // A '\r' goes before every '\n', giving the CRLF copy.
    for (char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    // The stream is opened with true, and the test comment calls its output gzip-compressed; the
    // raw text is written to it as it stands.
    zqmolostream gz;
    ASSERT_TRUE(gz.openstring(true));
    *gz.GetActiveStream() << text;
    const std::string packed = gz.GetString();
    // The plain read is the reference for both copies.
    std::unique_ptr<ZQDefaultMol> plain(ReadOne(text, 0x4016));
    for (int variant = 0; variant < 2; ++variant) {
      MessageCapture capture;
      zqmolistream in;
      ASSERT_TRUE(variant == 0 ? in.openstring(crlf) : in.openstring(packed.data(), packed.size()));
      in.SetFormat(ZQFormatPDB);
      if (variant == 1) { ASSERT_TRUE(in.SetGzip(true)); }
      in.SetFlavor(ZQFormatPDB, 0x4016);
      ZQDefaultMol mol;
      ASSERT_TRUE(ZQStreamReadMol(in, mol));
      EXPECT_EQ(Atoms(mol).size(), Atoms(*plain).size());
      EXPECT_EQ(BondsBySerial(mol), BondsBySerial(*plain));
      EXPECT_STREQ(mol.GetTitle(), plain->GetTitle());
      // One record only, no messages, and the record counter stands at 1.
      EXPECT_FALSE(ZQStreamReadMol(in, mol));
      EXPECT_EQ(capture.Take(), "");
      EXPECT_EQ(in.GetRecordNumber(), 1u);
    }
  }
}

}  // namespace

namespace {

using vk_test_support::ReadFormat;
using vk_test_support::WriteFormat;

// The search restarts one character after each match, so overlapping matches also count.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// A protein of thousands of atoms and bonds does not fit the three-digit
// fields of a V2000 table: its SD record is a V3000 one, written whole and
// without a warning.
TEST(PDBFiles, ProteinWrittenToSDAsAV3000Record) {
  MessageCapture capture;
  const std::vector<ZQDefaultMol> mols = ReadFormat(File("6c83.pdb"), ZQFormatPDB);
  ASSERT_EQ(mols.size(), 1u);
  const ZQDefaultMol& protein = mols[0];
  ASSERT_GT(protein.AtomCount(), 999u);
  // Read messages are dropped, so only the writer's messages are checked.
  capture.Take();
  const std::string sd = WriteFormat(mols, ZQFormatSDF);
  EXPECT_EQ(capture.Take(), "");
  const std::vector<std::string> lines = FileLines(sd);
  ASSERT_GT(lines.size(), 6u);
  // The V2000 counts line carries the V3000 tag; its count fields are zero.
  EXPECT_EQ(lines[3], "  0  0  0     0  0            999 V3000");
  const std::string atoms = std::to_string(protein.AtomCount());
  const std::string bonds = std::to_string(protein.BondCount());
  EXPECT_EQ(lines[5].rfind("M  V30 COUNTS " + atoms + " " + bonds + " ", 0), 0u) << lines[5];
  // Every atom and bond has its line, numbered up to the counts.
  const auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line); };
  const auto atomBlock = at("M  V30 BEGIN ATOM"), bondBlock = at("M  V30 BEGIN BOND");
  ASSERT_NE(atomBlock, lines.end());
  ASSERT_NE(bondBlock, lines.end());
  // The lines strictly between BEGIN and END: one per atom, one per bond.
  EXPECT_EQ(at("M  V30 END ATOM") - atomBlock - 1, static_cast<long>(protein.AtomCount()));
  EXPECT_EQ(at("M  V30 END BOND") - bondBlock - 1, static_cast<long>(protein.BondCount()));
  // The last bond line carries the bond count as its index, so the bonds are numbered from 1 with
  // none skipped.
  EXPECT_EQ(at("M  V30 END BOND")[-1].rfind("M  V30 " + bonds + " ", 0), 0u);
  EXPECT_EQ(lines.end()[-2], "M  END");
  EXPECT_EQ(lines.back(), "$$$$");
}

// Two proteins in one PDB output: each in a MODEL block of its own, one END
// for the file, and read back molecule by molecule with every atom.
TEST(PDBFiles, SeveralProteinsInOneFileAreModels) {
  std::vector<ZQDefaultMol> mols;
  for (const char* name : {"5dpv.pdb", "6c83.pdb"}) {
    const std::vector<ZQDefaultMol> one = ReadFormat(File(name), ZQFormatPDB);
    ASSERT_EQ(one.size(), 1u) << name;
    mols.push_back(one[0]);
  }
  const std::string pdb = WriteFormat(mols, ZQFormatPDB);
  const std::vector<std::string> lines = FileLines(pdb);
  ASSERT_GT(lines.size(), 4u);
  // The file opens with the first MODEL line and closes with ENDMDL then END, with no END in
  // between.
  EXPECT_EQ(lines.front(), "MODEL        1");
  EXPECT_EQ(lines.back(), "END");
  EXPECT_EQ(lines.end()[-2], "ENDMDL");
  EXPECT_EQ(Count(pdb, "\nMODEL        2\n"), 1u);
  EXPECT_EQ(Count(pdb, "ENDMDL\n"), 2u);
  EXPECT_EQ(Count(pdb, "\nEND\n"), 1u);
  const std::vector<ZQDefaultMol> back = ReadFormat(pdb, ZQFormatPDB);
  ASSERT_EQ(back.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back[i].AtomCount(), mols[i].AtomCount()) << i;
    EXPECT_STREQ(back[i].GetTitle(), mols[i].GetTitle()) << i;
  }
}
