/*
 * Tests the compiled name lexicon, the search and lookup over it, and the generator that builds
 * its table. The table tests compare every entry with a listed-names text included at compile
 * time. They also check byte order and a few known structures, and run the self-check on intact
 * and damaged copies with stdout captured. The search and lookup tests drive a NameLexer over
 * names and check where its cursor stops and what lands in the molecule. The generator fixture
 * copies the source TSV into a temporary directory, edits single lines, runs the generator as a
 * subprocess and checks its exit status and stderr.
 */
#include "iupac/parse/name_lexicon.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "iupac/name_table_check.h"
#include "iupac/parse/name_lexer.h"
#include "system/iterator.h"

namespace {

using ZQIUPAC::NameLexer;
using ZQIUPAC::NameLexicon;
using ZQIUPAC::NameLexiconCount;
using ZQIUPAC::NameLexiconEntry;

// The included file supplies the literal's text, so the declaration only ends at the semicolon two
// lines below.
const char kListed[] =
#include "lexicon_names_listed.inc"
    ;

// The listed names in order; each group's stated size is checked.
std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  std::istringstream lines(kListed);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    // A group line must start with "*Beginning with", hold " (" and "): " and end in '.'; any
    // other non-empty line is reported and skipped.
    const std::size_t open = line.find(" (");
    const std::size_t colon = line.find("): ");
    if (line.rfind("*Beginning with", 0) != 0 || open == std::string::npos || colon == std::string::npos ||
        line.back() != '.') {
      ADD_FAILURE() << "unexpected line " << line;
      continue;
    }
    // For a line "*Beginning with X (3): A; B; C." the count is the text between " (" and "): ",
    // here 3, and the list drops the "): " and the final '.', leaving "A; B; C".
    const std::size_t stated = std::stoul(line.substr(open + 2, colon - open - 2));
    const std::string list = line.substr(colon + 3, line.size() - colon - 4);
    std::size_t count = 0;
    // count counts the "; " separators, so a list of k names ends with count k-1, which is why
    // count + 1 is compared with the stated size.
    for (std::size_t start = 0;; ++count) {
      const std::size_t end = list.find("; ", start);
      // When no separator is left, npos as the length takes the rest of the list as the last name.
      names.push_back(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 2;
    }
    EXPECT_EQ(count + 1, stated) << line.substr(0, colon);
  }
  return names;
}

// Bytes consumed, as the distance from the start of the lexer's text to its cursor.
std::size_t Offset(const NameLexer& lexer) { return static_cast<std::size_t>(lexer.GetCursor() - lexer.GetText()); }

// Canonical SMILES after the perception the writer expects.
std::string Canonical(ROVeza::ZQMolBase& mol) {
  ROVeza::ZQPerceiveRingMembership(mol);
  // Both sides of every comparison pass through the same perception, so a Kekulé structure and an
  // aromatic SMILES of the same molecule give equal text.
  ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 0, false);
  std::string text;
  EXPECT_TRUE(ROVeza::ZQWriteCanonicalIsomericSmiles(text, mol));
  return text;
}

std::string CanonicalOf(const char* smiles) {
  ROVeza::ZQGraphMol mol;
  EXPECT_TRUE(ROVeza::ZQReadSmilesString(*mol, smiles));
  return Canonical(*mol);
}

// Runs a check over a copied table and returns what it printed; the flush makes sure buffered
// output reaches the capture before it is read.
std::string Capture(void (*check)(const NameLexiconEntry*, std::size_t), const std::vector<NameLexiconEntry>& table) {
  testing::internal::CaptureStdout();
  check(table.data(), table.size());
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// Linear scan by exact name; nullptr when no entry matches.
const NameLexiconEntry* Find(const char* name) {
  for (std::size_t i = 0; i < NameLexiconCount; ++i)
    if (std::strcmp(NameLexicon[i].name, name) == 0) return &NameLexicon[i];
  return nullptr;
}

// ---- the table ----

TEST(NameLexiconTable, NamesAsListed) {
  const std::vector<std::string> listed = ListedNames();
  // Pinned to the same count the self-check prints.
  ASSERT_EQ(NameLexiconCount, 3436u);
  ASSERT_EQ(listed.size(), NameLexiconCount);
  std::size_t blanks = 0;
  std::size_t longest = 0;
  for (std::size_t i = 0; i < NameLexiconCount; ++i) {
    const std::string name = NameLexicon[i].name;
    EXPECT_EQ(name, listed[i]) << i;
    if (i > 0) {
      // Strictly increasing by strcmp, so the table is in byte order with no duplicate names.
      EXPECT_LT(std::strcmp(NameLexicon[i - 1].name, NameLexicon[i].name), 0) << name;
    }
    if (name.find(' ') != std::string::npos) ++blanks;
    longest = std::max(longest, name.size());
    // The ten names with a lower-case position prefix come last.
    const bool lowerPrefix = name[0] >= 'a' && name[0] <= 'z';
    // Lower-case bytes sort after every upper-case one, so exactly the last ten entries may have a
    // lower-case first byte; the check runs both ways.
    EXPECT_EQ(lowerPrefix, i >= NameLexiconCount - 10) << name;
  }
  EXPECT_EQ(blanks, 518u);
  EXPECT_EQ(longest, 35u);
  EXPECT_STREQ(NameLexicon[0].name, "1-PENTOL");
}

TEST(NameLexiconTable, TellingRowsAndReadableSmiles) {
  const std::map<std::string, std::string> telling = {
      {"2,3-LUTIDINE", "Cc1cccnc1C"},       {"2,3-XYLIC ACID", "Cc1cccc(c1C)C(=O)O"},
      {"AMMONIA", "N"},                     {"WATER", "O"},
      {"p-XYLOHYDROQUINONE", "Cc1cc(c(cc1O)C)O"},
      {"9-CROWN-3", "C1COCCOCCO1"},         {"12-CROWN-4", "C1COCCOCCOCCO1"},
      {"15-CROWN-5", "C1COCCOCCOCCOCCO1"},  {"18-CROWN-6", "C1COCCOCCOCCOCCOCCO1"},
      {"21-CROWN-7", "C1COCCOCCOCCOCCOCCOCCO1"},
      {"9-THIACROWN-3", "C1CSCCSCCS1"},     {"12-THIACROWN-4", "C1CSCCSCCSCCS1"},
      {"15-THIACROWN-5", "C1CSCCSCCSCCSCCS1"}, {"18-THIACROWN-6", "C1CSCCSCCSCCSCCSCCS1"},
      {"21-THIACROWN-7", "C1CSCCSCCSCCSCCSCCSCCS1"}};
  for (const auto& [name, smiles] : telling) {
    const NameLexiconEntry* entry = Find(name.c_str());
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->smiles, smiles);
  }
  // The last entry is the lower-case p- name, with the same SMILES as its upper-case twin above.
  EXPECT_STREQ(NameLexicon[NameLexiconCount - 1].smiles, "Cc1cc(c(cc1O)C)O");
  // Every structure entered reads with the project's reader.
  for (std::size_t i = 0; i < NameLexiconCount; ++i) {
    // Entries with an empty SMILES carry no structure and are skipped.
    if (NameLexicon[i].smiles[0] == '\0') continue;
    ROVeza::ZQGraphMol mol;
    EXPECT_TRUE(ROVeza::ZQReadSmilesString(*mol, NameLexicon[i].smiles)) << NameLexicon[i].name;
    EXPECT_GT(mol->AtomCount(), 0u) << NameLexicon[i].name;
  }
}

TEST(NameLexiconTable, SelfCheck) {
  testing::internal::CaptureStdout();
  ZQIUPAC::SelfCheckNameLexicon();
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "3436 Dictionary entries\n");

  // Damaged copies.
  std::vector<NameLexiconEntry> table(NameLexicon, NameLexicon + 4);
  // Swapping entries 1 and 2 breaks the order, and the self-check names the out-of-order pair.
  std::swap(table[1], table[2]);
  EXPECT_EQ(Capture(ZQIUPAC::SelfCheckNameLexicon, table),
            "4 Dictionary entries\nDictionary: 12-THIACROWN-4 >= 12-CROWN-4\n");
  table.assign(NameLexicon, NameLexicon + 3);
  // A lower-case byte past the first position is invalid.
  table[1].name = "12-CROWn-4";
  table[2].smiles = "C1CSCC SCCSCCS1";
  table.push_back({"mo-PHENOL", ""});  // only the first byte may be m, o or p
  // "o-CRESOL" is valid and adds no message, so five entries give three faults.
  table.push_back({"o-CRESOL", ""});
  EXPECT_EQ(Capture(ZQIUPAC::SelfCheckNameLexicon, table),
            "5 Dictionary entries\nInvalid Dictionary Character: 12-CROWn-4\n"
            "Invalid Dictionary SMILES: 12-THIACROWN-4\nInvalid Dictionary Character: mo-PHENOL\n");
}

TEST(NameLexiconTable, NamingTablesCheckEndsWithLexiconCheck) {
  // The lexicon check is installed in the naming library when the parse
  // library is linked.
  const ZQIUPAC::NameLexiconCheck installed = ZQIUPAC::SetNameLexiconCheck(nullptr);
  ZQIUPAC::SetNameLexiconCheck(installed);
  ASSERT_NE(installed, nullptr);
  testing::internal::CaptureStdout();
  installed();
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "3436 Dictionary entries\n");
}

// ---- the search ----

TEST(NameLexiconSearch, EveryNameReachesItsEntryButEighteen) {
  // The m- and p- names are normalised to upper case; thirteen names with a
  // blank are met through a shorter entry first, and the search stops there
  // with the cursor on the blank.
  const std::map<std::string, std::string> shadowed = {
      {"BROMPERIDOL DECANOATE", "BROMPERIDOL"},
      {"CHLOROPREDNISONE ACETATE", "CHLOROPREDNISONE"},
      {"ETOFYLLINE NICOTINATE", "ETOFYLLINE"},
      {"FLUDARABINE 5'-MONOPHOSPHATE", "FLUDARABINE"},
      {"FLUDARABINE PHOSPHATE", "FLUDARABINE"},
      {"FLUTICASONE PROPIONATE", "FLUTICASONE"},
      {"HALOPERIDOL DECANOATE", "HALOPERIDOL"},
      {"HYDRALAZINE HYDROCHLORIDE", "HYDRALAZINE"},
      {"INDIGO CARMINE", "INDIGO"},
      {"PENTAMETHONIUM BROMIDE", "PENTAMETHONIUM"},
      {"PRAVASTATIN SODIUM", "PRAVASTATIN"},
      {"PYRIDOXAL 5-PHOSPHATE", "PYRIDOXAL"},
      {"SCOPOLAMINE N-OXIDE", "SCOPOLAMINE"}};
  std::size_t exceptions = 0;
  for (std::size_t i = 0; i < NameLexiconCount; ++i) {
    const std::string name = NameLexicon[i].name;
    NameLexer lexer(name.c_str());
    // The index of the entry reached, or a negative value on a miss.
    const long hit = ZQIUPAC::SearchNameLexicon(lexer, NameLexicon, NameLexiconCount);
    ASSERT_GE(hit, 0) << name;
    // An entry that reaches itself must have consumed its whole name.
    if (static_cast<std::size_t>(hit) == i) {
      EXPECT_EQ(Offset(lexer), name.size());
      continue;
    }
    ++exceptions;
    const std::string reached = NameLexicon[hit].name;
    if (name[0] == 'm' || name[0] == 'p') {
      // For "p-..." the expected entry is "P-...", since 'p' - 'a' + 'A' is 'P'.
      EXPECT_EQ(reached, char(name[0] - 'a' + 'A') + name.substr(1));
    } else {
      const auto found = shadowed.find(name);
      ASSERT_NE(found, shadowed.end()) << name << " reaches " << reached;
      EXPECT_EQ(reached, found->second);
      // A shadowed name stops exactly after the shorter entry's text.
      EXPECT_EQ(Offset(lexer), reached.size());
      EXPECT_EQ(lexer.GetCursor()[0], ' ');
    }
  }
  // Thirteen shadowed names leave five m- or p- names; every other name reaches its own entry.
  EXPECT_EQ(exceptions, 18u);

  // "p-xylohydroquinone" reaches the upper-case entry, never the last one.
  NameLexer lexer("p-xylohydroquinone");
  const long hit = ZQIUPAC::SearchNameLexicon(lexer, NameLexicon, NameLexiconCount);
  ASSERT_GE(hit, 0);
  EXPECT_STREQ(NameLexicon[hit].name, "P-XYLOHYDROQUINONE");
}

TEST(NameLexiconLookup, Hits) {
  ROVeza::ZQGraphMol water;
  NameLexer lexer("water");
  ASSERT_TRUE(ZQIUPAC::LookupNameLexicon(lexer, *water));
  EXPECT_EQ(Offset(lexer), 5u);
  ASSERT_EQ(water->AtomCount(), 1u);
  // The only atom, taken from the start of the atom iterator.
  ROVeza::ZQAtomBase* oxygen = ZQSystem::ZQIterHolder<ROVeza::ZQAtomBase>(water->IterAtoms()).operator->();
  EXPECT_EQ(oxygen->GetAtomicNumber(), 8u);
  EXPECT_EQ(oxygen->GetImplicitHCount(), 2u);

  // A following word stops the match at the blank; ';' ends a component.
  for (const char* text : {"WATER SALT", "WATER;AMMONIA"}) {
    ROVeza::ZQGraphMol mol;
    NameLexer next(text);
    EXPECT_TRUE(ZQIUPAC::LookupNameLexicon(next, *mol)) << text;
    EXPECT_EQ(Offset(next), 5u) << text;
    EXPECT_EQ(mol->AtomCount(), 1u);
  }

  // The structure is appended after what the molecule holds, in Kekulé form
  // without aromatic marks.
  struct Case {
    const char* name;
    const char* smiles;
  };
  const Case cases[] = {{"2,3-lutidine", "Cc1cccnc1C"},
                        {"2,3-xylic acid", "Cc1cccc(c1C)C(=O)O"},
                        {"ammonia", "N"},
                        {"12-crown-4", "C1COCCOCCOCCO1"}};
  for (const Case& c : cases) {
    ROVeza::ZQGraphMol mol;
    // A sodium atom is placed first, so the expected SMILES gains a "[Na]." component, showing the
    // lookup adds to the molecule rather than replacing it.
    mol->NewAtom(11);
    NameLexer text(c.name);
    ASSERT_TRUE(ZQIUPAC::LookupNameLexicon(text, *mol)) << c.name;
    // The whole name is consumed, including the blank inside "2,3-xylic acid".
    EXPECT_EQ(text.GetCursor()[0], '\0');
    bool marked = false;
    for (ZQSystem::ZQIterHolder<ROVeza::ZQBondBase> bond(mol->IterBonds()); bond; ++bond)
      marked = marked || bond->IsAromatic();
    EXPECT_FALSE(marked) << c.name;
    EXPECT_EQ(Canonical(*mol), CanonicalOf(("[Na]." + std::string(c.smiles)).c_str())) << c.name;
  }
}

TEST(NameLexiconLookup, MissesLeaveCursorAndMolecule) {
  // Each misses: a longer word, empty text, a leading bracket, a prefix of an entry, and names
  // absent from the table.
  for (const char* text : {"WATERX", "", "(WATER)", "WATE", "ZZZZ", "AIR"}) {
    ROVeza::ZQGraphMol mol;
    NameLexer lexer(text);
    EXPECT_FALSE(ZQIUPAC::LookupNameLexicon(lexer, *mol)) << text;
    EXPECT_EQ(Offset(lexer), 0u) << text;
    EXPECT_EQ(mol->AtomCount(), 0u) << text;
  }
}

TEST(NameLexiconLookup, EntriesWithoutReadableStructureAreNoHit) {
  const std::vector<NameLexiconEntry> table = {
      {"AMMONIA", "N"}, {"BROKEN", "C1CC(("}, {"EMPTY", ""}, {"WATER", "O"}};
  for (const char* text : {"BROKEN", "EMPTY SALT"}) {
    ROVeza::ZQGraphMol mol;
    mol->NewAtom(6);
    NameLexer lexer(text);
    // The search still finds an entry; only the lookup refuses it, because its SMILES is
    // unreadable or empty.
    EXPECT_GE(ZQIUPAC::SearchNameLexicon(lexer, table.data(), table.size()), 0) << text;
    // The search moved the cursor, so it is rewound before the lookup.
    lexer.SetCursor(lexer.GetText());
    EXPECT_FALSE(ZQIUPAC::LookupNameLexicon(lexer, *mol, table.data(), table.size())) << text;
    EXPECT_EQ(Offset(lexer), 0u) << text;
    // The carbon placed before the lookup is all the molecule holds afterwards.
    EXPECT_EQ(mol->AtomCount(), 1u) << text;
    EXPECT_EQ(mol->BondCount(), 0u) << text;
  }
  ROVeza::ZQGraphMol mol;
  NameLexer lexer("WATER");
  // The same table still gives a hit for an entry with a readable structure.
  EXPECT_TRUE(ZQIUPAC::LookupNameLexicon(lexer, *mol, table.data(), table.size()));
  EXPECT_EQ(mol->AtomCount(), 1u);
}

// ---- the generator ----

class NameLexiconGenerator : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vk_name_lexicon_gen_XXXXXX";
    // mkdtemp fills in the X's in place, so the array then holds the created directory's path.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    Load();
  }
  void Load() {
    lines_.clear();
    // Reads the table source each time, so a caller reloading gets unedited lines.
    std::ifstream in(VK_SOURCE_DIR "/libs/iupac/parse/data/lexicon.tsv", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) lines_.push_back(line);
    // The file must have more lines than the 3436 entries.
    ASSERT_GT(lines_.size(), 3436u);
  }
  void TearDown() override {
    // Removes each file a run may have created, then the directory, which rmdir only removes when
    // empty.
    for (const char* name : {"/lexicon.tsv", "/lexicon.inc", "/stderr.txt"}) std::remove((dir_ + name).c_str());
    rmdir(dir_.c_str());
  }
  std::size_t LineOf(const std::string& name) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
      if (lines_[i].rfind(name + "\t", 0) == 0) return i;
    ADD_FAILURE() << "no line for " << name;
    return 0;
  }
  int Run() {
    {
      // The inner block closes the stream, so the file is complete before the generator reads it.
      std::ofstream out(dir_ + "/lexicon.tsv", std::ios::binary);
      for (const std::string& line : lines_) out << line << '\n';
    }
    // The generator's stderr goes to a file, which is read back into stderr_ after the run.
    const std::string command = std::string(VK_NAME_LEXICON_GEN) + " " + dir_ + "/lexicon.tsv " + dir_ +
                                "/lexicon.inc 2>" + dir_ + "/stderr.txt";
    const int status = std::system(command.c_str());
    std::ifstream in(dir_ + "/stderr.txt", std::ios::binary);
    stderr_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return status;
  }
  // Messages cite the file and a 1-based line; index 0 gives "lexicon.tsv:1: ".
  std::string At(std::size_t index) const { return "lexicon.tsv:" + std::to_string(index + 1) + ": "; }

  std::string dir_;
  std::vector<std::string> lines_;
  std::string stderr_;
};

TEST_F(NameLexiconGenerator, AcceptsTheTableAndQuotes) {
  // The new SMILES ends in a backslash and a double quote, both of which must be escaped in the
  // generated C text.
  lines_[LineOf("ZYRTEC")] = "ZYRTEC\tC/C=C\\\"\t";
  EXPECT_EQ(Run(), 0) << stderr_;
  std::ifstream in(dir_ + "/lexicon.inc", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("{\"12-CROWN-4\", \"C1COCCOCCOCCO1\"},\n"), std::string::npos);
  EXPECT_NE(text.find("{\"ZYRTEC\", \"C/C=C\\\\\\\"\"},\n"), std::string::npos);
}

TEST_F(NameLexiconGenerator, RefusesFaults) {
  struct Case {
    const char* name;      // the line to change
    std::string line;      // its new text
    const char* message;
  };
  // Each case replaces one line; the "AMD" and "AMB" lines sit where AMELTOLIDE was, so the line
  // above decides the order messages.
  const Case cases[] = {
      {"AMMONIA", "AMMONIA\tN H\t", "blank in SMILES"},
      {"AMMONIA", "AMMONI\xc3\x80\tN\t", "name byte of 128 or above"},
      {"AMELTOLIDE", "AMD\t\t", "name equal to the one before: AMD"},
      {"AMELTOLIDE", "AMB\t\t", "name out of byte order: AMB"},
      {"AMMONIA", "AMMONIA\tN", "expected name, SMILES and note columns"},
      {"AMMONIA", "\tN\t", "empty name"},
  };
  for (const Case& c : cases) {
    // Reloading gives each case a table with only its own fault.
    Load();
    const std::size_t line = LineOf(c.name);
    lines_[line] = c.line;
    EXPECT_NE(Run(), 0) << c.message;
    // The message must be prefixed with the location of the edited line.
    EXPECT_NE(stderr_.find(At(line) + c.message), std::string::npos) << stderr_;
  }
}

}  // namespace
