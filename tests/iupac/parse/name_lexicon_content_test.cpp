// Content checks of the whole-name lexicon: every structure entered is read,
// looked up, compared with its synonyms, its base entry, its enantiomer, its
// formula, the naming's own dictionary and real molecules. The checks are
// driven by the data file's note column, so an entry without SMILES is
// skipped and every structure added later is checked as it lands.
//
// Note items (separated by "; "):
//   "synonym of NAME"     same substance as entry NAME (one canonical SMILES)
//   "base NAME"           derived name; NAME's largest component is a
//                         substructure of this entry
//   "base-exception: R"   the base relation does not hold, for reason R
//   "enantiomer of NAME"  single enantiomer of the racemate entry NAME
//   "ion"                 the name denotes an ion (net charge allowed)
//   "long: R"             the structure needs more than 221 bytes, reason R
//   "no single structure: R"  empty SMILES on purpose, reason R

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/notation/substructure_search.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/ring_perception.h"
#include "iupac/name_dictionary.h"
#include "iupac/name_structure.h"
#include "iupac/parse/name_lexer.h"
#include "iupac/parse/name_lexicon.h"
#include "iupac/parse/name_parser.h"
#include "iupac/style_preset.h"
#include "support/test_data.h"
#include "system/error_handler.h"
#include "system/iterator.h"

namespace {

using ZQIUPAC::NameLexicon;
using ZQIUPAC::NameLexiconCount;
using AtomIter = ZQSystem::ZQIterHolder<ROVeza::ZQAtomBase>;

struct Row {
  std::string name;
  std::string smiles;
  std::vector<std::string> items;  // the note's items
  std::size_t index = 0;           // position in the compiled table
};

// The data file's rows with their notes, checked against the compiled table.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> out;
    std::ifstream in(VK_NAME_LEXICON_TSV);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      Row row;
      const std::size_t tab1 = line.find('\t');
      const std::size_t tab2 = line.find('\t', tab1 + 1);
      row.name = line.substr(0, tab1);
      row.smiles = line.substr(tab1 + 1, tab2 - tab1 - 1);
      const std::string note = line.substr(tab2 + 1);
      for (std::size_t start = 0; start < note.size();) {
        std::size_t end = note.find("; ", start);
        if (end == std::string::npos) end = note.size();
        row.items.push_back(note.substr(start, end - start));
        start = end + 2;
      }
      row.index = out.size();
      out.push_back(row);
    }
    return out;
  }();
  return rows;
}

const Row* FindRow(const std::string& name) {
  for (const Row& row : Rows())
    if (row.name == name) return &row;
  return nullptr;
}

// The values of the note items that start with `prefix`.
std::vector<std::string> ItemValues(const Row& row, const std::string& prefix) {
  std::vector<std::string> values;
  for (const std::string& item : row.items)
    if (item.rfind(prefix, 0) == 0) values.push_back(item.substr(prefix.size()));
  return values;
}

bool HasItem(const Row& row, const std::string& prefix) { return !ItemValues(row, prefix).empty(); }

bool HasExactItem(const Row& row, const std::string& item) {
  return std::find(row.items.begin(), row.items.end(), item) != row.items.end();
}

// Reads the SMILES in the lookup's mode; false on a failed read or any
// warning or error on the way.
bool ReadQuietly(ROVeza::ZQMolBase& mol, const std::string& smiles) {
  ZQSystem::ZQErrorHandler& handler = ZQSystem::ZQGlobalErrorHandler;
  const unsigned saved = handler.GetLevel();
  handler.SetLevel(ZQSystem::ZQErrorLevel::Halt);
  const unsigned before = handler.GetCount(ZQSystem::ZQErrorLevel::Warning) + handler.GetCount(ZQSystem::ZQErrorLevel::Error);
  const bool read = ROVeza::ZQReadSmilesString(mol, smiles, false, false);
  const unsigned after = handler.GetCount(ZQSystem::ZQErrorLevel::Warning) + handler.GetCount(ZQSystem::ZQErrorLevel::Error);
  handler.SetLevel(saved);
  return read && before == after && mol.AtomCount() > 0;
}

std::string Write(ROVeza::ZQMolBase& mol, unsigned options) {
  ROVeza::ZQPerceiveRingMembership(mol);
  ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 0, false);
  std::string text;
  if (!ROVeza::ZQWriteSmilesString(text, mol, options)) text.clear();
  return text;
}

constexpr unsigned kIsomeric = 0x59;   // canonical, isotopes, stereo
constexpr unsigned kStereoFree = 0x41;  // canonical, isotopes

std::string CanonicalOf(const std::string& smiles, unsigned options = kIsomeric) {
  ROVeza::ZQGraphMol mol;
  if (!ROVeza::ZQReadSmilesString(*mol, smiles, false, false)) return "";
  return Write(*mol, options);
}

// Whether the compiled lookup reaches entry `index` for its own name.
bool Reachable(std::size_t index) {
  ZQIUPAC::NameLexer lexer(NameLexicon[index].name);
  return ZQIUPAC::SearchNameLexicon(lexer, NameLexicon, NameLexiconCount) == static_cast<long>(index);
}

// The molecular formula: Hill order with carbon, else byte order.
std::string Formula(const ROVeza::ZQMolBase& mol) {
  std::map<std::string, unsigned> counts;
  unsigned hydrogens = 0;
  for (AtomIter atom(mol.IterAtoms()); atom; ++atom) {
    hydrogens += atom->GetImplicitHCount();
    if (atom->GetAtomicNumber() == 1)
      ++hydrogens;
    else
      ++counts[ROVeza::ZQElementSymbolByNumber(atom->GetAtomicNumber())];
  }
  if (hydrogens > 0) counts["H"] += hydrogens;
  std::string text;
  auto append = [&text](const std::string& symbol, unsigned count) {
    text += symbol;
    if (count > 1) text += std::to_string(count);
  };
  const bool carbon = counts.count("C") != 0;
  if (carbon) {
    append("C", counts["C"]);
    if (counts.count("H") != 0) append("H", counts["H"]);
  }
  for (const auto& [symbol, count] : counts)
    if (!carbon || (symbol != "C" && symbol != "H")) append(symbol, count);
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string WithoutTetrahedralMarks(std::string smiles) {
  smiles.erase(std::remove(smiles.begin(), smiles.end(), '@'), smiles.end());
  return smiles;
}

TEST(NameLexiconContent, DataFileMatchesCompiledTable) {
  ASSERT_EQ(Rows().size(), NameLexiconCount);
  for (const Row& row : Rows()) {
    EXPECT_EQ(row.name, NameLexicon[row.index].name);
    EXPECT_EQ(row.smiles, NameLexicon[row.index].smiles) << row.name;
    if (row.smiles.empty()) {
      // Every empty entry says why.
      EXPECT_TRUE(HasItem(row, "no single structure: ") || HasItem(row, "substance not established: "))
          << row.name << ": empty SMILES without a reason";
    } else {
      EXPECT_FALSE(HasItem(row, "substance not established: ")) << row.name;
      EXPECT_FALSE(HasItem(row, "no single structure: ")) << row.name;
    }
  }
}

// Check 1: every structure reads cleanly, and the lookup with the parser's
// post-processing gives the same structure.
TEST(NameLexiconContent, StructuresReadAndSurviveTheLookup) {
  ROVeza::ZQGraphMol probe;
  const bool driverBuilt = ZQIUPAC::ParseNameToStructure(*probe, "WATER");
  for (const Row& row : Rows()) {
    if (row.smiles.empty()) continue;
    ROVeza::ZQGraphMol alone;
    if (!ReadQuietly(*alone, row.smiles)) {
      ADD_FAILURE() << row.name << ": SMILES " << row.smiles << " does not read cleanly";
      continue;
    }
    const std::string expected = Write(*alone, kIsomeric);
    if (!Reachable(row.index)) continue;
    ROVeza::ZQGraphMol parsed;
    bool result;
    if (driverBuilt) {
      result = ZQIUPAC::ParseNameToStructure(*parsed, row.name.c_str());
    } else {
      ZQIUPAC::NameParser parser(*parsed, row.name.c_str());
      ZQIUPAC::NameLexer lexer(row.name.c_str());
      const bool hit = ZQIUPAC::LookupNameLexicon(lexer, *parsed);
      result = ZQIUPAC::FinishParsedStructure(parser, hit);
    }
    EXPECT_TRUE(result) << row.name;
    EXPECT_EQ(Write(*parsed, kIsomeric), expected) << row.name << ": the lookup changes " << row.smiles;
  }
}

// No placeholder atoms, no blanks, and a listed reason for a long SMILES.
TEST(NameLexiconContent, NoPlaceholdersBlanksOrUnlistedLongSmiles) {
  std::size_t longest = 0;
  std::string longestName;
  for (const Row& row : Rows()) {
    if (row.smiles.empty()) continue;
    EXPECT_EQ(row.smiles.find(' '), std::string::npos) << row.name;
    EXPECT_EQ(row.smiles.find('*'), std::string::npos) << row.name << ": placeholder atom";
    ROVeza::ZQGraphMol mol;
    if (!ROVeza::ZQReadSmilesString(*mol, row.smiles, false, false)) continue;  // reported above
    for (AtomIter atom(mol->IterAtoms()); atom; ++atom)
      EXPECT_NE(atom->GetAtomicNumber(), 0u) << row.name << ": atom of atomic number 0";
    if (row.smiles.size() > 221)
      EXPECT_TRUE(HasItem(row, "long: ")) << row.name << ": " << row.smiles.size() << " bytes without a reason";
    else
      EXPECT_FALSE(HasItem(row, "long: ")) << row.name << ": listed as long but is not";
    if (row.smiles.size() > longest) {
      longest = row.smiles.size();
      longestName = row.name;
    }
  }
  std::printf("longest lexicon SMILES: %s, %zu bytes\n", longestName.c_str(), longest);
}

// Check 3: neutral unless the name denotes an ion.
TEST(NameLexiconContent, NetChargeZeroUnlessAnIon) {
  for (const Row& row : Rows()) {
    if (row.smiles.empty()) continue;
    ROVeza::ZQGraphMol mol;
    if (!ROVeza::ZQReadSmilesString(*mol, row.smiles, false, false)) continue;
    int charge = 0;
    for (AtomIter atom(mol->IterAtoms()); atom; ++atom) charge += atom->GetFormalCharge();
    if (HasExactItem(row, "ion"))
      EXPECT_NE(charge, 0) << row.name << ": listed as an ion but neutral";
    else
      EXPECT_EQ(charge, 0) << row.name << ": net charge without being listed as an ion";
  }
}

// Check 4: synonyms give one canonical isomeric SMILES; a synonym names an
// entry, and a group is never half entered.
TEST(NameLexiconContent, SynonymsAgree) {
  for (const Row& row : Rows()) {
    for (const std::string& other : ItemValues(row, "synonym of ")) {
      const Row* target = FindRow(other);
      ASSERT_NE(target, nullptr) << row.name << ": synonym of unknown entry " << other;
      if (row.smiles.empty() || target->smiles.empty()) continue;
      EXPECT_EQ(CanonicalOf(row.smiles), CanonicalOf(target->smiles))
          << row.name << " (" << row.smiles << ") and its synonym " << other << " (" << target->smiles << ")";
    }
  }
}

// The largest component of a SMILES, by atom count.
std::string LargestComponent(const std::string& smiles) {
  std::string best;
  unsigned most = 0;
  std::istringstream parts(smiles);
  std::string part;
  while (std::getline(parts, part, '.')) {
    const unsigned count = ROVeza::ZQSmilesAtomCount(part);
    if (count > most) {
      most = count;
      best = part;
    }
  }
  return best;
}

// Check 5: a derived name contains its base structure.
TEST(NameLexiconContent, DerivedNamesContainTheirBase) {
  for (const Row& row : Rows()) {
    for (const std::string& base : ItemValues(row, "base ")) {
      const Row* target = FindRow(base);
      ASSERT_NE(target, nullptr) << row.name << ": base of unknown entry " << base;
      if (row.smiles.empty() || target->smiles.empty() || HasItem(row, "base-exception: ")) continue;
      // The base's stereo-free canonical form serves as the query.
      const std::string query = CanonicalOf(LargestComponent(CanonicalOf(target->smiles, kStereoFree)), kStereoFree);
      ROVeza::ZQSubSearch search(query.c_str());
      ASSERT_TRUE(search.IsValid()) << base << ": query " << query;
      ROVeza::ZQGraphMol mol;
      ASSERT_TRUE(ROVeza::ZQReadSmilesString(*mol, row.smiles, false, false)) << row.name;
      ROVeza::ZQPerceiveRingMembership(*mol);
      ROVeza::ZQMarkAromaticAtomsAndBonds(*mol, ROVeza::ZQAromaticModelDefault, true, 0, false);
      EXPECT_TRUE(search.SingleMatch(*mol)) << row.name << " (" << row.smiles << ") lacks its base " << base << " ("
                                           << query << ")";
    }
  }
}

// Check 6: an enantiomer and its racemate differ only in tetrahedral marks,
// which only the enantiomer carries.
TEST(NameLexiconContent, EnantiomersMatchTheirRacemates) {
  for (const Row& row : Rows()) {
    for (const std::string& other : ItemValues(row, "enantiomer of ")) {
      const Row* racemate = FindRow(other);
      ASSERT_NE(racemate, nullptr) << row.name << ": enantiomer of unknown entry " << other;
      if (row.smiles.empty() || racemate->smiles.empty()) continue;
      EXPECT_NE(row.smiles.find('@'), std::string::npos) << row.name << ": single enantiomer without marks";
      EXPECT_EQ(racemate->smiles.find('@'), std::string::npos) << other << ": racemate with marks";
      EXPECT_EQ(CanonicalOf(row.smiles, kStereoFree), CanonicalOf(racemate->smiles, kStereoFree))
          << row.name << " and " << other;
    }
  }
}

// Check 7: names that fix their composition, with the formula they fix.
TEST(NameLexiconContent, FormulasOfNamesThatFixThem) {
  const std::map<std::string, std::string> formulas = {
#include "name_lexicon_formulas.inc"
  };
  for (const auto& [name, formula] : formulas) {
    const Row* row = FindRow(name);
    ASSERT_NE(row, nullptr) << name;
    if (row->smiles.empty()) continue;
    ROVeza::ZQGraphMol mol;
    ASSERT_TRUE(ROVeza::ZQReadSmilesString(*mol, row->smiles, false, false)) << name;
    EXPECT_EQ(Formula(*mol), formula) << name << " (" << row->smiles << ")";
  }
}

// Check 8: names shared with the naming's dictionary denote the same
// species. Each settled difference is listed with its reason.
TEST(NameLexiconContent, AgreesWithTheNamingDictionary) {
  const std::map<std::string, std::string> settled = {
#include "name_lexicon_dictionary_differences.inc"
  };
  std::map<std::string, std::vector<std::string>> keys;
  for (unsigned i = 0; i < ZQIUPAC::PartNameCount; ++i)
    keys[Lower(ZQIUPAC::PartName[i].name)].push_back(ZQIUPAC::PartName[i].key);
  ZQIUPAC::StylePreset plain;
  ZQIUPAC::StylePreset stereo;
  stereo.SetFlag(6, true);
  auto keyOf = [](const std::string& smiles, const ZQIUPAC::StylePreset& style) {
    ROVeza::ZQGraphMol mol;
    if (!ROVeza::ZQReadSmilesString(*mol, smiles, false, false)) return std::string();
    ROVeza::ZQPerceiveRingMembership(*mol);
    ROVeza::ZQMarkAromaticAtomsAndBonds(*mol, ROVeza::ZQAromaticModelDefault, true, 6, false);
    std::string key;
    ZQIUPAC::WriteNamingKey(key, *mol, style);
    return key;
  };
  std::size_t shared = 0;
  std::size_t sharedLater = 0;  // L to Z and the lower-case prefixes
  for (const Row& row : Rows()) {
    const auto found = keys.find(Lower(row.name));
    if (found == keys.end()) continue;
    const char first = row.name[0];
    if ((first >= '0' && first <= '9') || (first >= 'A' && first <= 'K'))
      ++shared;
    else
      ++sharedLater;
    if (row.smiles.empty()) continue;
    const std::string plainKey = keyOf(row.smiles, plain);
    const std::string stereoKey = keyOf(WithoutTetrahedralMarks(row.smiles), stereo);
    bool agrees = false;
    for (const std::string& record : found->second) {
      const bool marked = record.find('/') != std::string::npos || record.find('\\') != std::string::npos;
      if (record == plainKey || (marked && record == stereoKey)) agrees = true;
      // A record with E/Z marks must agree including them.
      if (marked && record == plainKey && stereoKey != record) agrees = false;
    }
    if (settled.count(row.name) != 0) {
      EXPECT_FALSE(agrees) << row.name << ": listed as a settled difference but agrees";
      continue;
    }
    std::string records;
    for (const std::string& record : found->second) records += " " + record;
    EXPECT_TRUE(agrees) << row.name << ": key " << plainKey << " differs from the dictionary's" << records;
  }
  EXPECT_EQ(shared, 166u);       // names from the digits to K
  EXPECT_EQ(sharedLater, 127u);  // 123 from L to Z, four with a lower-case prefix
}

// Check 9: the benzodiazepines of the ligand file.
TEST(NameLexiconContent, AgreesWithRealLigands) {
  const std::string text = vk_test_support::ReadTestData("rdkit-ligands.smi");
  std::istringstream lines(text);
  std::string line;
  std::size_t compared = 0;
  std::size_t comparedLater = 0;
  while (std::getline(lines, line)) {
    const std::size_t tab = line.find_first_of("\t ");
    if (tab == std::string::npos) continue;
    const std::string title = line.substr(tab + 1);
    if (title.rfind("bzr:", 0) != 0) continue;
    std::string name = title.substr(4);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const Row* row = FindRow(name);
    if (row == nullptr) continue;
    if (name[0] >= 'A' && name[0] <= 'K')
      ++compared;
    else
      ++comparedLater;
    if (row->smiles.empty()) continue;
    EXPECT_EQ(CanonicalOf(row->smiles, kStereoFree), CanonicalOf(line.substr(0, tab), kStereoFree)) << name;
  }
  EXPECT_EQ(compared, 13u);      // names from A to K
  EXPECT_EQ(comparedLater, 10u);  // LORAZEPAM to TRIAZOLAM
}

// The position-prefix spellings of one substance ("O-", "ORTHO-", "ORTHO",
// "o-" and the meta and para forms) give one structure, and the ortho, meta
// and para members of a family differ.
TEST(NameLexiconContent, PositionPrefixFamiliesGiveOneStructure) {
  struct Family {
    const char* base;
    const char* letters;
  };
  const Family families[] = {{"PHENYLENEDIAMINE", "omp"}, {"XYLOHYDROQUINONE", "omp"}, {"LACTOPHENETIDE", "p"},
                             {"CRESOLPHTHALEIN", "o"},    {"ORSELLINIC ACID", "o"},    {"PHENANTHROLINE", "o"}};
  const std::map<char, std::vector<std::string>> spellings = {{'o', {"O-", "ORTHO-", "ORTHO", "o-"}},
                                                              {'m', {"M-", "META-", "META", "m-"}},
                                                              {'p', {"P-", "PARA-", "PARA", "p-"}}};
  for (const Family& family : families) {
    std::set<std::string> members;  // one canonical SMILES per position letter
    for (const char* letter = family.letters; *letter != '\0'; ++letter) {
      std::string structure;
      for (const std::string& prefix : spellings.at(*letter)) {
        const std::string name = prefix + family.base;
        const Row* row = FindRow(name);
        ASSERT_NE(row, nullptr) << name;
        if (row->smiles.empty()) continue;
        const std::string canonical = CanonicalOf(row->smiles);
        if (structure.empty()) structure = canonical;
        EXPECT_EQ(canonical, structure) << name << " (" << row->smiles << ")";
      }
      if (!structure.empty()) {
        EXPECT_TRUE(members.insert(structure).second) << *letter << "-" << family.base;
      }
    }
  }
  // The para form of xylohydroquinone is 2,5-dimethylbenzene-1,4-diol.
  const std::string telling = CanonicalOf("Cc1cc(c(cc1O)C)O");
  for (const char* name : {"P-XYLOHYDROQUINONE", "PARA-XYLOHYDROQUINONE", "PARAXYLOHYDROQUINONE", "p-XYLOHYDROQUINONE"}) {
    const Row* row = FindRow(name);
    ASSERT_NE(row, nullptr) << name;
    if (!row->smiles.empty()) {
      EXPECT_EQ(CanonicalOf(row->smiles), telling) << name;
    }
  }
}

// Names of one substance that the notes need not link directly: vitamin
// names, their substances' own entries, spellings and abbreviations.
TEST(NameLexiconContent, NamedSynonymGroupsGiveOneStructure) {
  const std::vector<std::vector<std::string>> groups = {
      {"VITAMIN A", "RETINOL"},
      {"VITAMIN B1", "THIAMIN", "THIAMINE"},
      {"VITAMIN B6", "PYRIDOXINE"},
      {"VITAMIN B7", "VITAMIN H", "BIOTIN"},
      {"VITAMIN B9", "VITAMIN M", "FOLIC ACID"},
      {"VITAMIN C", "ASCORBIC ACID"},
      {"VITAMIN D2", "ERGOCALCIFEROL"},
      {"VITAMIN D3", "CHOLECALCIFEROL"},
      {"LITHIUM ALUMINIUM HYDRIDE", "LITHIUM ALUMINUM HYDRIDE", "LAH"},
      {"NITROUS OXIDE", "NITROUS-OXIDE"},
      {"PACLITAXEL", "TAXOL"},
      {"PROPYL SULFIDE", "PROPYL SULPHIDE", "PROPYLSULFIDE", "PROPYLSULPHIDE"},
      {"VALPROATE PIVOXIL", "VALPROATE-PIVOXIL"},
      {"ZYPREXA", "ZYPREXA ZYDIS"},
  };
  for (const std::vector<std::string>& group : groups) {
    std::string structure;
    std::string first;
    for (const std::string& name : group) {
      const Row* row = FindRow(name);
      ASSERT_NE(row, nullptr) << name;
      if (row->smiles.empty()) continue;
      const std::string canonical = CanonicalOf(row->smiles);
      if (structure.empty()) {
        structure = canonical;
        first = name;
      }
      EXPECT_EQ(canonical, structure) << name << " and " << first;
    }
  }
}

// Old and traditional names of single substances, and names that fix a
// composition of several.
TEST(NameLexiconContent, TraditionalNamesDenoteTheirSubstances) {
  const std::map<std::string, std::string> substances = {
      {"OIL OF VITRIOL", "OS(=O)(=O)O"},
      {"QUEEN SUBSTANCE", "CC(=O)CCCCC/C=C/C(=O)O"},  // (2E)-9-oxodec-2-enoic acid
      {"R-11", "FC(Cl)(Cl)Cl"},
      {"SEC-OCTYL BROMIDE", "CCCCCCC(C)Br"},
      {"WATER", "O"},
  };
  for (const auto& [name, smiles] : substances) {
    const Row* row = FindRow(name);
    ASSERT_NE(row, nullptr) << name;
    if (!row->smiles.empty()) {
      EXPECT_EQ(CanonicalOf(row->smiles), CanonicalOf(smiles)) << name;
    }
  }
  // Vitamin D1 is the 1:1 compound of ergocalciferol and lumisterol.
  const Row* d1 = FindRow("VITAMIN D1");
  const Row* d2 = FindRow("ERGOCALCIFEROL");
  ASSERT_NE(d1, nullptr);
  ASSERT_NE(d2, nullptr);
  if (!d1->smiles.empty()) {
    EXPECT_EQ(std::count(d1->smiles.begin(), d1->smiles.end(), '.'), 1) << d1->smiles;
    if (!d2->smiles.empty()) {
      const std::string ergocalciferol = CanonicalOf(d2->smiles);
      std::istringstream parts(d1->smiles);
      std::string part;
      bool found = false;
      while (std::getline(parts, part, '.')) found = found || CanonicalOf(part) == ergocalciferol;
      EXPECT_TRUE(found) << d1->smiles;
    }
  }
  // Vitamin D names either of its two forms, or records that it is not one.
  if (const Row* d = FindRow("VITAMIN D"); d != nullptr) {
    if (d->smiles.empty()) {
      EXPECT_TRUE(HasItem(*d, "no single structure: ") || HasItem(*d, "substance not established: "));
    } else {
      std::set<std::string> forms;
      for (const char* name : {"VITAMIN D2", "VITAMIN D3"})
        if (const Row* form = FindRow(name); form != nullptr && !form->smiles.empty())
          forms.insert(CanonicalOf(form->smiles));
      if (forms.size() == 2) {
        EXPECT_EQ(forms.count(CanonicalOf(d->smiles)), 1u) << d->smiles;
      }
    }
  }
}

// The cations and anions that the names denote carry the "ion" item; trade
// names that merely end in "-IUM" are neutral products.
TEST(NameLexiconContent, NamedIonsAreMarked) {
  for (const char* name : {"PROTON", "PROTIDE", "TRITON", "TRITIDE", "NITROXYL ANION", "OXYPHENONIUM", "OXAPROPANIUM",
                           "PENTAMETHONIUM", "OBIDOXIME", "PRALIDOXIME", "THIAMIN", "THIAMINE", "VITAMIN B1"}) {
    const Row* row = FindRow(name);
    ASSERT_NE(row, nullptr) << name;
    if (!row->smiles.empty()) {
      EXPECT_TRUE(HasExactItem(*row, "ion")) << name;
    }
  }
  for (const char* name : {"NEXIUM", "RELANIUM", "LEVIUM", "PENTAMETHONIUM BROMIDE", "OBIDOXIME CHLORIDE"}) {
    const Row* row = FindRow(name);
    ASSERT_NE(row, nullptr) << name;
    if (!row->smiles.empty()) {
      EXPECT_FALSE(HasExactItem(*row, "ion")) << name;
    }
  }
}

// Salt, ester, oxide and oxime names record the entry they derive from.
TEST(NameLexiconContent, DerivedNamesRecordTheirBase) {
  const std::map<std::string, std::string> bases = {
      {"OBIDOXIME CHLORIDE", "OBIDOXIME"},      {"PARGYLINE HYDROCHLORIDE", "PARGYLINE"},
      {"PENTAMETHONIUM BROMIDE", "PENTAMETHONIUM"}, {"PINACOLONE OXIME", "PINACOLONE"},
      {"PRAVASTATIN SODIUM", "PRAVASTATIN"},    {"PYRIDOXAL 5-PHOSPHATE", "PYRIDOXAL"},
      {"SCOPOLAMINE N-OXIDE", "SCOPOLAMINE"},   {"VINBARBITAL SODIUM", "VINBARBITAL"},
  };
  for (const auto& [name, base] : bases) {
    const Row* row = FindRow(name);
    ASSERT_NE(row, nullptr) << name;
    if (!row->smiles.empty()) {
      EXPECT_TRUE(HasExactItem(*row, "base " + base)) << name;
    }
  }
}

}  // namespace
