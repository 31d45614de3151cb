// Residue perception by template: peptide and nucleic backbones, caps, the
// matching-program interpreter (with a small fixture program), floods,
// ligand templates, single atoms, water, records, names and serials.

#include "chem/formats/residue_perception.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/residue_codes.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/residue.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/residue_seam.h"
#include "support/test_data.h"
#include "system/iterator.h"

using namespace ROVeza;

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;

// Collects pointers to every atom in the molecule's iteration order; the pointers stay usable only
// while the molecule lives and keeps its atoms.
std::vector<ZQAtomBase*> Atoms(const ZQMolBase& mol) {
  std::vector<ZQAtomBase*> atoms;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(&*a);
  return atoms;
}

// The side-chain program's first instructions as a fixture: the glycine,
// alanine and cysteine outcomes and the saved alternative, every other
// continuation -1.
std::vector<ZQResidueInstruction> FixtureInstructions() {
  // All 62 slots start as the default entry, so any index the walk reaches without being set below
  // keeps -1 continuations; the size must be at least 62 because index 61 is used.
  std::vector<ZQResidueInstruction> p(62, ZQResidueInstruction{0, 0, -1, -1});
  p[0] = {1, 0, 1, 0};
  p[1] = {2, 0, 61, 60};
  p[61] = {6, ZQResidueProgramName("GLY"), 1, 0};
  p[60] = {2, 1, 2, -1};
  p[2] = {3, 6, 3, -1};
  p[3] = {1, 0, 4, 0};
  p[4] = {2, 0, 5, 6};
  p[5] = {6, ZQResidueProgramName("ALA"), 2, 0};
  p[6] = {2, 1, 7, -1};
  p[7] = {3, 6, -1, 41};
  p[41] = {3, 16, 42, -1};
  p[42] = {1, 0, 43, 0};
  p[43] = {2, 0, 44, -1};
  p[44] = {6, ZQResidueProgramName("CYS"), 3, 18};
  return p;
}

// The code string built once for the fixture program: 21 characters, the first five from the start
// array and indices 18 to 20 set, with 5 to 17 left zero.
const std::string kFixtureCodes = [] {
  std::string codes(21, '\0');
  const char start[] = {2, 5, 6, 19, 17};
  for (int i = 0; i < 5; ++i) codes[static_cast<size_t>(i)] = start[i];
  codes[18] = 2;
  codes[19] = 5;
  codes[20] = 8;
  return codes;
}();

// One flattened record per atom: the residue fields plus the atom's own name and element, so tests
// can compare plain values.
struct Row {
  std::string residue;
  int number;
  char chain;
  std::string name;
  unsigned element;
  int serial;
  bool het;
};

// One row per atom, hydrogens included, in molecule order; the serial number and HETATM flag come
// from the atom's residue record.
std::vector<Row> Rows(const ZQMolBase& mol) {
  std::vector<Row> rows;
  for (const ZQAtomBase* a : Atoms(mol)) {
    const ZQResidue& r = ZQResidueOfAtom(*a);
    rows.push_back({r.name, r.residueNumber, r.chain, a->GetName(), a->GetAtomicNumber(),
                    r.serialNumber, r.hetAtom});
  }
  return rows;
}

// Heavy atoms as "residue number name" strings in molecule order.
std::vector<std::string> HeavyRows(const ZQMolBase& mol) {
  // Each string joins residue, number, chain and the four-character atom name with single spaces,
  // so residue "ALA", number 1, chain 'A' and name " N  " give "ALA 1 A  N  ", whose doubled space
  // comes from the name itself.
  std::vector<std::string> out;
  for (const Row& r : Rows(mol))
    if (r.element != 1) out.push_back(r.residue + " " + std::to_string(r.number) + " " + r.chain + " " + r.name);
  return out;
}

// Reads the SMILES, then perceives either with the fixture program or with the built-in templates;
// keep is passed through unchanged and defaults to 255.
void Perceive(ZQDefaultMol& mol, const std::string& smiles, bool fixture = false,
              unsigned keep = 255) {
  // A failed assertion here returns only from this helper, so the calling test goes on with
  // whatever the reader left in the molecule.
  ASSERT_TRUE(ZQReadSmilesString(mol, smiles)) << smiles;
  if (fixture) {
    // Built once and shared by every fixture call; the program holds raw pointers into this vector
    // and into kFixtureCodes, both of which outlive every use.
    static const std::vector<ZQResidueInstruction> instructions = FixtureInstructions();
    ZQResidueProgram program{instructions.data(), instructions.size(), kFixtureCodes.data(),
                             kFixtureCodes.size()};
    ZQAssignResiduesWithPrograms(mol, keep, program, ZQBaseProgram());
  } else {
    ZQAssignResiduesByTemplate(mol, keep);
  }
}

// Three alanines joined by peptide bonds, ending in a free acid, so the last residue alone has an
// OXT.
const char kTriAlanine[] = "N[C@@H](C)C(=O)N[C@@H](C)C(=O)N[C@@H](C)C(=O)O";

TEST(ResiduePerception, CounterNames) {
  const std::pair<unsigned, const char*> cases[] = {
      {1, "1 "},   {9, "9 "},   {10, "10"},  {99, "99"},  {100, "1A"}, {125, "1Z"}, {126, "2A"},
      {333, "9Z"}, {334, "A1"}, {343, "AA"}, {369, "B1"}, {1243, "ZZ"}, {1244, "??"}, {5000, "??"}};
  // The counter is streamed too, so a failing case shows which input broke.
  for (const auto& [i, text] : cases) EXPECT_EQ(ZQResidueCounterName(i), text) << i;
}

TEST(ResiduePerception, TriAlanineWithTheFixtureProgram) {
  ZQDefaultMol mol;
  Perceive(mol, kTriAlanine, true);
  // The exact order checks that heavy atoms are listed N, CA, C, O, CB per residue and that OXT
  // comes after the last residue's atoms.
  EXPECT_EQ(HeavyRows(mol),
            (std::vector<std::string>{"ALA 1 A  N  ", "ALA 1 A  CA ", "ALA 1 A  C  ",
                                      "ALA 1 A  O  ", "ALA 1 A  CB ", "ALA 2 A  N  ",
                                      "ALA 2 A  CA ", "ALA 2 A  C  ", "ALA 2 A  O  ",
                                      "ALA 2 A  CB ", "ALA 3 A  N  ", "ALA 3 A  CA ",
                                      "ALA 3 A  C  ", "ALA 3 A  O  ", "ALA 3 A  CB ",
                                      "ALA 3 A  OXT"}));
  // Serial numbers run 1..n in the (PDB) atom order; hydrogens follow their
  // residue's heavy atoms and carry its record.
  int serial = 0;
  // The serial must increase by one per atom across all atoms, hydrogens included, and every row
  // must carry the ATOM record, chain A and ALA.
  for (const Row& r : Rows(mol)) {
    EXPECT_EQ(r.serial, ++serial);
    EXPECT_FALSE(r.het);
    EXPECT_EQ(r.chain, 'A');
    EXPECT_EQ(r.residue, "ALA");
  }
  // The final count must equal the atom count, so no atom is skipped or numbered twice.
  EXPECT_EQ(serial, static_cast<int>(mol.AtomCount()));
}

TEST(ResiduePerception, FixtureOutcomes) {
  {
    ZQDefaultMol mol;
    // Glycine has no side chain, so its five heavy atoms are all backbone, and the acid oxygen
    // gets OXT.
    Perceive(mol, "NCC(=O)O", true);
    EXPECT_EQ(HeavyRows(mol), (std::vector<std::string>{"GLY 1 A  N  ", "GLY 1 A  CA ",
                                                        "GLY 1 A  C  ", "GLY 1 A  O  ",
                                                        "GLY 1 A  OXT"}));
  }
  {
    ZQDefaultMol mol;
    Perceive(mol, "N[C@@H](CS)C(=O)O", true);
    // The test pins the name that code 8 maps to, so the cysteine sulfur check below depends on
    // that table entry.
    EXPECT_EQ(ZQPDBAtomCodeName(8), std::string(" SG "));
    // Rows go into a set because only membership matters here, not the order of the atoms.
    std::set<std::string> rows;
    for (const std::string& r : HeavyRows(mol)) rows.insert(r);
    EXPECT_TRUE(rows.count("CYS 1 A  SG ")) << ::testing::PrintToString(HeavyRows(mol));
    EXPECT_TRUE(rows.count("CYS 1 A  CB "));
  }
  {
    // Serine: the alternative saved at instruction 4 names CA and CB as
    // alanine; OG, beyond the named CB, is flooded "UNL" with the same
    // residue number and named by element and counter.
    ZQDefaultMol mol;
    Perceive(mol, "N[C@@H](CO)C(=O)O", true);
    std::set<std::string> rows;
    for (const std::string& r : HeavyRows(mol)) rows.insert(r);
    // OG is expected as " O1 " under UNL with residue number 1, the same number as the
    // alanine-named atoms.
    for (const char* expected : {"ALA 1 A  N  ", "ALA 1 A  CA ", "ALA 1 A  CB ", "ALA 1 A  C  ",
                                 "ALA 1 A  OXT", "UNL 1 A  O1 "})
      EXPECT_TRUE(rows.count(expected)) << expected << " in "
                                        << ::testing::PrintToString(HeavyRows(mol));
  }
}

TEST(ResiduePerception, EmptyProgramsLeaveUnknownResidues) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, kTriAlanine));
  // Both programs are empty, so no residue is recognised and each is left as UNK.
  ZQAssignResiduesWithPrograms(mol, 255, ZQResidueProgram{}, ZQResidueProgram{});
  std::vector<std::string> rows = HeavyRows(mol);
  for (int i = 1; i <= 3; ++i) {
    const std::string p = "UNK " + std::to_string(i) + " A ";
    // Backbone atoms still get their names, but the side-chain carbon is counter-named " C1 "
    // rather than " CB ", in each of residues 1 to 3.
    for (const char* n : {" N  ", " CA ", " C  ", " O  ", " C1 "})
      EXPECT_NE(std::find(rows.begin(), rows.end(), p + n), rows.end()) << p + n;
  }
  // Only the third residue ends in the free acid, so OXT is checked there alone.
  EXPECT_NE(std::find(rows.begin(), rows.end(), "UNK 3 A  OXT"), rows.end());
}

TEST(ResiduePerception, Caps) {
  struct Case {
    const char* smiles;
    std::vector<std::string> cap;
  };
  // Each cap is numbered -1, one before the first amino acid, which must still be ALA 1.
  const Case cases[] = {
      {"CC(=O)N[C@@H](C)C(=O)O", {"ACE -1 A  C  ", "ACE -1 A  O  ", "ACE -1 A  CH3"}},
      {"O=CN[C@@H](C)C(=O)O", {"FOR -1 A  C  ", "FOR -1 A  O  "}},
  };
  // Only membership is checked, so extra atoms or a different order don't fail the case.
  for (const Case& c : cases) {
    ZQDefaultMol mol;
    Perceive(mol, c.smiles);
    std::vector<std::string> rows = HeavyRows(mol);
    for (const std::string& r : c.cap)
      EXPECT_NE(std::find(rows.begin(), rows.end(), r), rows.end())
          << c.smiles << ": " << r << " in " << ::testing::PrintToString(rows);
    // The cap must not take the place of the residue: the alanine N stays in ALA 1.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "ALA 1 A  N  "), rows.end()) << c.smiles;
  }
}

TEST(ResiduePerception, SecondPassChainStarts) {
  // An N-terminal proline and an N-methylated N terminus, each followed by
  // alanine: the chain starts at the N in the second pass.
  for (const auto& [smiles, first] : {std::pair<const char*, std::string>{
                                           "N1CCC[C@H]1C(=O)N[C@@H](C)C(=O)O", "PRO"},
                                       {"CN[C@@H](C)C(=O)N[C@@H](C)C(=O)O", "ALA"}}) {
    ZQDefaultMol mol;
    Perceive(mol, smiles);
    std::vector<std::string> rows = HeavyRows(mol);
    for (const std::string& r : {first + " 1 A  N  ", first + " 1 A  CA ", std::string("ALA 2 A  N  "),
                                 std::string("ALA 2 A  OXT")})
      EXPECT_NE(std::find(rows.begin(), rows.end(), r), rows.end())
          << smiles << ": " << r << " in " << ::testing::PrintToString(rows);
  }
}

TEST(ResiduePerception, ChainLettersWrap) {
  // 27 free glycines separated by dots, one more molecule than there are letters from A to Z.
  std::string smiles = "NCC(=O)O";
  for (int i = 1; i < 27; ++i) smiles += ".NCC(=O)O";
  ZQDefaultMol mol;
  Perceive(mol, smiles);
  std::set<char> chains;
  std::map<char, int> perChain;
  // Each glycine has one CA, so counting CAs per chain counts residues per chain letter.
  for (const Row& r : Rows(mol))
    if (r.name == " CA ") ++perChain[r.chain];
  // 26 letters with two glycines on A and one on Z mean the 27th chain wraps back to A after Z.
  EXPECT_EQ(perChain.size(), 26u);
  EXPECT_EQ(perChain['A'], 2);
  EXPECT_EQ(perChain['Z'], 1);
}

TEST(ResiduePerception, DnaBackbone) {
  // A dinucleotide (deoxyadenosine 3'-phosphate-linked to thymidine) with
  // a 5'-hydroxyl and a 3'-hydroxyl.
  ZQDefaultMol mol;
  Perceive(mol,
           "OC[C@H]1O[C@H](C[C@@H]1OP(=O)(O)OC[C@H]1O[C@H](C[C@@H]1O)N1C=C(C)C(=O)NC1=O)"
           "n1cnc2c(N)ncnc12");
  std::map<std::string, std::set<int>> namesByResidue;
  std::set<char> chains;
  for (const Row& r : Rows(mol)) {
    // The name code sorts atoms into groups; only names whose code falls in the listed range or
    // equals 62 are collected.
    const unsigned code = ZQPDBAtomCode(r.name.c_str());
    if ((code >= 50 && code <= 59) || code == 62) {
      namesByResidue[r.name].insert(r.number);
      chains.insert(r.chain);
      // Named bases: " DA" is a HETATM residue, "  T" (a standard
      // nucleotide name) is not where its atoms were named by the walk.
      EXPECT_EQ(r.het, r.residue != "  T") << r.residue << r.name;
    }
  }
  // Both nucleotides must fall in one chain, A.
  EXPECT_EQ(chains, std::set<char>{'A'});
  // Each sugar atom name must appear in residues 1 and 2 and in no other residue.
  for (const char* n : {" O5'", " C5'", " C4'", " O4'", " C3'", " O3'", " C2'", " C1'"})
    EXPECT_EQ(namesByResidue[n], (std::set<int>{1, 2})) << n;
  // The linking phosphate belongs to residue 2 only, since the 5'-hydroxyl end of residue 1
  // carries none.
  EXPECT_EQ(namesByResidue[" P  "], std::set<int>{2});
  EXPECT_EQ(namesByResidue[" O1P"], std::set<int>{2});
  EXPECT_EQ(namesByResidue[" O2P"], std::set<int>{2});
}

TEST(ResiduePerception, SingleAtomsWaterAndIons) {
  // Each single-atom molecule gets its own residue name, some of them with a hydrogen count such
  // as CH4, and others a symbol plus counter such as " Y1".
  const std::pair<const char*, const char*> cases[] = {
      {"[Cl-]", " CL"}, {"O", "HOH"},  {"[H]", "  H"},  {"[K+]", "  K"}, {"C", "CH4"},
      {"N", "NH4"},     {"P", "PH4"},  {"[As]", "ARS"}, {"[Y]", " Y1"},  {"[I-]", "IOD"},
      {"[U]", " U1"},   {"[Fe+2]", " FE"}};
  for (const auto& [smiles, residue] : cases) {
    ZQDefaultMol mol;
    Perceive(mol, smiles);
    bool seen = false;
    for (const Row& r : Rows(mol)) {
      // Hydrogens are skipped except in the [H] case, where the only atom is a hydrogen and so
      // must be checked itself.
      if (r.element == 1 && std::string(smiles) != "[H]") continue;
      EXPECT_EQ(r.residue, residue) << smiles;
      EXPECT_EQ(r.number, 1) << smiles;
      // Small molecules get a blank chain, are HETATM records and are numbered 1.
      EXPECT_EQ(r.chain, ' ');
      EXPECT_TRUE(r.het);
      seen = true;
    }
    // Fails the case if the loop checked no atom at all.
    EXPECT_TRUE(seen) << smiles;
  }
}

TEST(ResiduePerception, GlycerolAndCounters) {
  ZQDefaultMol mol;
  // Three fragments, glycerol, chloride and water, each a residue numbered in fragment order.
  Perceive(mol, "OCC(O)CO.[Cl-].O");
  std::vector<std::string> rows = HeavyRows(mol);
  // Sorted, so the expectation doesn't depend on atom order; the empty chain shows as two spaces
  // in each string.
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{" CL 2   CL  ", "GOL 1    C1 ", "GOL 1    C2 ",
                                            "GOL 1    C3 ", "GOL 1    O1 ", "GOL 1    O2 ",
                                            "GOL 1    O3 ", "HOH 3    O  "}));
  // Chemistry: O2 sits on C2, the middle carbon; O1 on C1 and O3 on C3.
  for (const ZQAtomBase* a : Atoms(mol)) {
    const std::string name = a->GetName();
    // Only four-character oxygen names inside GOL are checked; for " O2 " the character at index 2
    // gives the carbon " C2 ".
    if (name.size() != 4 || name[1] != 'O' || ZQResidueOfAtom(*a).name != "GOL") continue;
    const std::string carbon = std::string(" C") + name[2] + " ";
    bool bonded = false;
    // The oxygen passes if any neighbour carries the matching carbon name.
    for (ZQSystem::ZQIterHolder<ZQAtomBase> n(a->IterNbrs()); !n.AtEnd(); ++n)
      bonded = bonded || carbon == n->GetName();
    EXPECT_TRUE(bonded) << name;
  }
  std::map<std::string, int> numbers;
  // Later rows overwrite earlier ones, which works because all heavy atoms of a residue share one
  // number.
  for (const Row& r : Rows(mol))
    if (r.element != 1) numbers[r.residue] = r.number;
  EXPECT_EQ(numbers["GOL"], 1);
  EXPECT_EQ(numbers[" CL"], 2);
  EXPECT_EQ(numbers["HOH"], 3);
}

TEST(ResiduePerception, LargeLigandGetsCounterNames) {
  // A 70-carbon chain: no template is compared; "UNL" with names C1..C9,
  // C10..C70.
  ZQDefaultMol mol;
  // 70 carbons in a line; the test expects them all in one UNL residue numbered 1.
  Perceive(mol, std::string(70, 'C'));
  std::set<std::string> names;
  for (const Row& r : Rows(mol)) {
    if (r.element != 6) continue;
    EXPECT_EQ(r.residue, "UNL");
    EXPECT_EQ(r.number, 1);
    names.insert(r.name);
  }
  EXPECT_TRUE(names.count(" C1 "));
  EXPECT_TRUE(names.count(" C9 "));
  EXPECT_TRUE(names.count(" C10"));
  EXPECT_TRUE(names.count(" C70"));
  // Seventy distinct names for seventy carbons shows that no counter name repeats.
  EXPECT_EQ(names.size(), 70u);
  // Hydrogens take their heavy atom's counter characters.
  for (const Row& r : Rows(mol))
    if (r.element == 1) {
      // Only the second character is checked; the characters after it depend on the heavy atom's
      // counter.
      EXPECT_EQ(r.name.substr(1, 1), "H") << r.name;
    }
}

// The 21 ligand templates, each from a SMILES of its structure: the
// skeleton's canonical text must equal the key, so every heavy atom gets the
// template's residue name and a distinct name of its element.
TEST(ResiduePerception, LigandTemplatesMatchTheirStructures) {
  const std::pair<const char*, const char*> cases[] = {
      {"ALF", "F[Al-](F)(F)F"},
      {"AF3", "F[Al](F)F"},
      {"GOL", "OCC(O)CO"},
      {"EDO", "OCCO"},
      {"BME", "OCCS"},
      {"FMT", "OC=O"},
      {"NAD",
       "NC(=O)c1ccc[n+](c1)[C@@H]1O[C@H](COP(=O)([O-])OP(=O)(O)OC[C@H]2O[C@H]([C@H](O)[C@@H]2O)"
       "n2cnc3c(N)ncnc23)[C@@H](O)[C@H]1O"},
      {"ATP",
       "Nc1ncnc2n(cnc12)[C@@H]1O[C@H](COP(=O)(O)OP(=O)(O)OP(=O)(O)O)[C@@H](O)[C@H]1O"},
      {"ADP", "Nc1ncnc2n(cnc12)[C@@H]1O[C@H](COP(=O)(O)OP(=O)(O)O)[C@@H](O)[C@H]1O"},
      {"CAC", "C[As](C)(=O)[O-]"},
      {"FAD",
       "Cc1cc2nc3c(=O)[nH]c(=O)nc-3n(C[C@H](O)[C@H](O)[C@H](O)COP(=O)(O)OP(=O)(O)OC[C@H]3O[C@H]"
       "([C@H](O)[C@@H]3O)n3cnc4c(N)ncnc43)c2cc1C"},
      {"EOH", "CCO"},
      {"DMS", "CS(C)=O"},
      {"HEM",
       "CC1C(CCC(O)O)C2N3C1CC1N4C(CC5N6C(CC7N(C(C2)C(CCC(O)O)C7C)[Fe]346)C(C=C)C5C)C(C=C)C1C"},
      // The residue form, without the anomeric hydroxyl.
      {"NAG", "CC(=O)N[C@@H]1CO[C@H](CO)[C@@H](O)[C@@H]1O"},
      {" SX", "[O-][S-]"},
      {"SO4", "[O-]S(=O)(=O)[O-]"},
      {"SO2", "O=S=O"},
      {"PEO", "OO"},
      {"PO4", "[O-]P(=O)([O-])[O-]"},
      {"PO2", "O=[P-]=O"},
  };
  // Each structure is perceived alone with the built-in templates and default keep flags.
  for (const auto& [residue, smiles] : cases) {
    ZQDefaultMol mol;
    Perceive(mol, smiles);
    std::set<std::string> names;
    unsigned heavy = 0;
    for (const ZQAtomBase* a : Atoms(mol)) {
      if (a->GetAtomicNumber() == 1) continue;
      ++heavy;
      const std::string name = a->GetName();
      EXPECT_EQ(ZQResidueOfAtom(*a).name, residue) << residue << " " << name;
      // The element of the name: two-letter symbols fill the first two
      // characters, one-letter symbols the second (a leading letter is a
      // part label, as in "AC2 ").
      std::string symbol = ZQElementSymbolByNumber(a->GetAtomicNumber());
      // The symbol is upper-cased to match the case of the atom name.
      for (char& c : symbol) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // For iron, "FE  " gives substr(0, 2) == "FE"; for carbon, " C1 " gives substr(1, 1) == "C".
      const std::string field = symbol.size() == 2 ? name.substr(0, 2) : name.substr(1, 1);
      EXPECT_EQ(field, symbol) << residue << " '" << name << "'";
      names.insert(name);
    }
    // One name per heavy atom, so the template must not give two atoms the same name.
    EXPECT_EQ(names.size(), heavy) << residue;
  }
}

// Gathers the heavy neighbours of every atom with the given name; if several atoms share it, their
// neighbours are merged into one set.
std::set<std::string> NeighbourNames(const ZQMolBase& mol, const char* name) {
  std::set<std::string> out;
  for (const ZQAtomBase* a : Atoms(mol)) {
    if (name != std::string(a->GetName())) continue;
    for (ZQSystem::ZQIterHolder<ZQAtomBase> n(a->IterNbrs()); !n.AtEnd(); ++n)
      if (n->GetAtomicNumber() != 1) out.insert(n->GetName());
  }
  return out;
}

TEST(ResiduePerception, AsymmetricTemplatesNameTheRightAtoms) {
  {
    ZQDefaultMol mol;
    // ATP: the terminal phosphorus, the anomeric carbon and the amino-bearing ring carbon each
    // have neighbours that only one way of mapping the template gives.
    Perceive(mol, "Nc1ncnc2n(cnc12)[C@@H]1O[C@H](COP(=O)(O)OP(=O)(O)OP(=O)(O)O)[C@@H](O)[C@H]1O");
    // PG must carry three terminal oxygens and the bridging O3B, not an oxygen of another
    // phosphate.
    EXPECT_EQ(NeighbourNames(mol, " PG "),
              (std::set<std::string>{" O1G", " O2G", " O3G", " O3B"}));
    EXPECT_EQ(NeighbourNames(mol, " C1*"), (std::set<std::string>{" N9 ", " O4*", " C2*"}));
    EXPECT_EQ(NeighbourNames(mol, " C6 "), (std::set<std::string>{" N6 ", " N1 ", " C5 "}));
  }
  {
    ZQDefaultMol mol;
    Perceive(mol,
             "CC1C(CCC(O)O)C2N3C1CC1N4C(CC5N6C(CC7N(C(C2)C(CCC(O)O)C7C)[Fe]346)C(C=C)C5C)C(C=C)C1C");
    // Heme: the iron binds the four ring nitrogens, and the methine and substituent carbons must
    // be placed at the right positions around the ring.
    EXPECT_EQ(NeighbourNames(mol, "FE  "),
              (std::set<std::string>{" N A", " N B", " N C", " N D"}));
    EXPECT_EQ(NeighbourNames(mol, " CHA"), (std::set<std::string>{" C1A", " C4D"}));
    EXPECT_EQ(NeighbourNames(mol, " C3A"), (std::set<std::string>{" C2A", " C4A", " CMA"}));
  }
}

TEST(ResiduePerception, KeepFlags) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "OCCO"));
  // A full residue record with a non-default value in every field, so each field can be seen to be
  // either kept or reset.
  ZQResidue old;
  old.name = "XYZ";
  old.residueNumber = 42;
  old.chain = 'Q';
  old.serialNumber = 7;
  old.alternateLocation = 'B';
  old.insertionCode = 'C';
  old.occupancy = 0.5f;
  old.temperatureFactor = 9.0f;
  old.modelNumber = 3;
  old.fragmentNumber = 2;
  std::vector<ZQAtomBase*> atoms = Atoms(mol);
  // Only the first atom gets the stored record and a custom name; the name is set after the record
  // is stored.
  ZQStoreAtomResidue(*atoms[0], old);
  atoms[0]->SetName("KEEP");
  // keep 255: residue name, number, chain, alternate location, insertion code and atom name
  // survive, while occupancy, temperature factor, model and fragment return to 1, 0, 0 and 0.
  ZQAssignResiduesByTemplate(mol, 255);
  const ZQResidue& r = ZQResidueOfAtom(*atoms[0]);
  EXPECT_EQ(r.name, "XYZ");
  EXPECT_EQ(r.residueNumber, 42);
  EXPECT_EQ(r.chain, 'Q');
  EXPECT_EQ(r.alternateLocation, 'B');
  EXPECT_EQ(r.insertionCode, 'C');
  EXPECT_EQ(r.occupancy, 1.0f);
  EXPECT_EQ(r.temperatureFactor, 0.0f);
  EXPECT_EQ(r.modelNumber, 0);
  EXPECT_EQ(r.fragmentNumber, 0);
  EXPECT_EQ(std::string(atoms[0]->GetName()), "KEEP");
  // The other atoms are named by the template.
  EXPECT_EQ(ZQResidueOfAtom(*atoms[1]).name, "EDO");

  ZQDefaultMol plain;
  ASSERT_TRUE(ZQReadSmilesString(plain, "OCCO"));
  atoms = Atoms(plain);
  ZQStoreAtomResidue(*atoms[0], old);
  atoms[0]->SetName("KEEP");
  // keep 0 overwrites everything, so the stored record and the custom name are both replaced by
  // the template's.
  ZQAssignResiduesByTemplate(plain, 0);
  EXPECT_EQ(ZQResidueOfAtom(*atoms[0]).name, "EDO");
  EXPECT_NE(std::string(atoms[0]->GetName()), "KEEP");
}

TEST(ResiduePerception, LongChainsUseNoDeepRecursion) {
  std::string peptide = "N";
  // 10000 alanines: each step adds CA, methyl, carbonyl and the next N, and the last step closes
  // with the acid instead.
  for (int i = 0; i < 10000; ++i) peptide += i + 1 < 10000 ? "C(C)C(=O)N" : "C(C)C(=O)O";
  ZQDefaultMol mol;
  Perceive(mol, peptide);
  int last = 0;
  for (const Row& r : Rows(mol))
    if (r.name == " CA ") last = std::max(last, r.number);
  EXPECT_EQ(last, 10000);

  ZQDefaultMol chain;
  // 100000 carbons in a line, which a walk that recurses once per atom would not get through.
  Perceive(chain, std::string(100000, 'C'));
  // Every atom, hydrogens included, must be placed in UNL.
  for (const Row& r : Rows(chain)) EXPECT_EQ(r.residue, "UNL");
}

}  // namespace

namespace {

// Protein files read with the default flavor (bonds from coordinates), their
// residue data cleared and perceived again: the backbone of every residue
// with a complete backbone gets the file's names, each unbroken backbone is
// one chain numbered from 1, and crystal water is "HOH".
TEST(ResiduePerception, ProteinFilesGetTheirBackboneNames) {
  // Each file is read, its original names and residues are recorded, its residue data is cleared,
  // and it is perceived again with keep 0.
  for (const char* file : {"other-formats/5dpv.pdb", "other-formats/5dt0.pdb", "other-formats/6c83.pdb"}) {
    zqmolistream in(vk_test_support::TestDataPath(file));
    ASSERT_TRUE(in.IsValid()) << file;
    ZQDefaultMol mol;
    ASSERT_TRUE(ZQStreamReadMol(in, mol)) << file;
    struct Was {
      std::string name, residue;
      int number;
      char chain, insertion;
    };
    // A snapshot keyed by atom pointer, taken before clearing, since clearing and perceiving
    // overwrite the names and residue data.
    std::map<const ZQAtomBase*, Was> was;
    // Counts the backbone names per chain, residue number and insertion code, so residues with
    // missing or extra backbone atoms can be left out below.
    std::map<std::tuple<char, int, char>, int> backboneCount;
    for (const ZQAtomBase* a : Atoms(mol)) {
      const ZQResidue& r = ZQResidueOfAtom(*a);
      was[a] = {a->GetName(), r.name, r.residueNumber, r.chain, r.insertionCode};
      const std::string n = a->GetName();
      if (n == " N  " || n == " CA " || n == " C  " || n == " O  ")
        ++backboneCount[{r.chain, r.residueNumber, r.insertionCode}];
    }
    ZQClearResidueData(mol);
    ZQAssignResiduesByTemplate(mol, 0);
    unsigned checked = 0, waters = 0;
    std::vector<std::string> missed;
    std::map<char, std::set<int>> numbers;
    for (const ZQAtomBase* a : Atoms(mol)) {
      const Was& w = was[a];
      const ZQResidue& r = ZQResidueOfAtom(*a);
      // Atoms that were water in the file must come out as HOH again; the waters count shows that
      // a file had some.
      if (w.residue == "HOH") {
        EXPECT_EQ(r.name, "HOH") << file;
        ++waters;
        continue;
      }
      const bool backbone = w.name == " N  " || w.name == " CA " || w.name == " C  " || w.name == " O  ";
      // Only backbone atoms of residues with a one-letter code are compared, so ligands and other
      // residues that are not amino acids are skipped.
      if (!backbone || ZQResidueOneLetterCode(ZQResidueNameCode(w.residue)) == 0) continue;
      // A count other than four means an incomplete or repeated backbone, which the test doesn't
      // expect to be named.
      if (backboneCount[{w.chain, w.number, w.insertion}] != 4) continue;
      // A mismatch is recorded rather than failed at once, since a few are allowed below.
      if (std::string(a->GetName()) != w.name) {
        missed.push_back(w.residue + std::to_string(w.number) + w.chain + w.name);
        continue;
      }
      ++checked;
      // Residue numbers are taken from CA atoms per perceived chain to check the numbering.
      if (w.name == " CA ") numbers[r.chain].insert(r.residueNumber);
    }
    EXPECT_GT(checked, 400u) << file;
    // 6c83 is not required to have waters; the other two files must.
    if (std::string(file) != "other-formats/6c83.pdb") {
      EXPECT_GT(waters, 0u) << file;
    }
    // In 6c83 chain D the backbone classes of residues 85-87 fall in the
    // refinement (a damaged residue further on takes them with it), and
    // its walk turns from CA 85 into the serine side chain.
    EXPECT_LE(missed.size(), 10u) << file << ::testing::PrintToString(missed);
    // The lowest number must be 1 and the highest must equal the count of distinct numbers, so
    // each chain is numbered 1 to n without gaps; numbers 1, 2 and 4 would give a highest of 4 but
    // a count of 3 and fail.
    for (const auto& [chain, set] : numbers) {
      EXPECT_EQ(*set.begin(), 1) << file << " chain " << chain;
      EXPECT_EQ(*set.rbegin(), static_cast<int>(set.size())) << file << " chain " << chain;
    }
  }
}

}  // namespace
