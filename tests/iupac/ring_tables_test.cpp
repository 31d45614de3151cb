#include "iupac/ring_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_copy.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/ring_perception.h"
#include "iupac/locants.h"
#include "iupac/name_dictionary.h"
#include "iupac/naming_context.h"
#include "iupac/naming_presets.h"
#include "iupac/numerical_terms.h"
#include "iupac/ring_keys/ring_skeleton.h"
#include "iupac/ring_system.h"

namespace ZQIUPAC {
namespace {

using iupac_test::Preset;

struct ListedRingName {
  const char* name;
  const char* ending;
  const char* alternativeStem;
  int condition;
  int alternativeCondition;
  int mark;
};

#include "ring_names_listed.inc"

template <std::size_t N>
constexpr unsigned Count(const ListedRingName (&)[N]) {
  return static_cast<unsigned>(N);
}

std::string Text(const char* s) { return s == nullptr ? "(none)" : s; }

// The compiled record equals the listed one field by field; the message
// names the record.
void ExpectSameRecord(const char* table, unsigned index, const RingNameRecord& record,
                      const ListedRingName& listed) {
  const std::string where = std::string(table) + " record " + std::to_string(index) + " \"" +
                            Text(listed.name) + "\" (key " + Text(record.key) + ")";
  EXPECT_STREQ(record.name, listed.name) << where;
  EXPECT_EQ(Text(record.ending), Text(listed.ending)) << where;
  EXPECT_EQ(Text(record.alternativeStem), Text(listed.alternativeStem)) << where;
  EXPECT_EQ(record.condition, listed.condition) << where;
  EXPECT_EQ(record.alternativeCondition, listed.alternativeCondition) << where;
  EXPECT_EQ(record.fusionComponentMark, listed.mark) << where;
}

bool SameRecord(const RingNameRecord& record, const ListedRingName& listed) {
  return std::strcmp(record.name, listed.name) == 0 && Text(record.ending) == Text(listed.ending) &&
         Text(record.alternativeStem) == Text(listed.alternativeStem) &&
         record.condition == listed.condition &&
         record.alternativeCondition == listed.alternativeCondition &&
         record.fusionComponentMark == listed.mark;
}

// The keys ascend in byte order (equal keys adjacent), the table ends with
// its terminator, and neighbouring records of one key have compatible first
// conditions; a pair counts only when the first record carries the
// fusion-component mark or the second does not.
void CheckRingTableOrder(const char* table, const RingNameRecord* records, unsigned count) {
  EXPECT_EQ(records[count].key, nullptr) << table << ": no terminator after " << count;
  for (unsigned i = 1; i < count; ++i) {
    const int c = std::strcmp(records[i - 1].key, records[i].key);
    EXPECT_LE(c, 0) << table << " out of order at \"" << records[i].name
                    << "\": " << records[i - 1].key << " > " << records[i].key;
    if (c != 0) continue;
    if (records[i - 1].fusionComponentMark == 0 && records[i].fusionComponentMark != 0) continue;
    EXPECT_TRUE(StyleConditionsCompatible(records[i - 1].condition, records[i].condition))
        << table << " style issue at key " << records[i].key << ": \"" << records[i - 1].name
        << "\" (" << records[i - 1].condition << ") before \"" << records[i].name << "\" ("
        << records[i].condition << ")";
  }
}

// The key read back with the naming's perception and written with options
// 0x59 (isotopes and stereo included) comes out unchanged.
std::string RewrittenKey(const char* key) {
  ROVeza::ZQDefaultMol mol;
  if (!ROVeza::ZQReadSmilesString(mol, key)) return "(unreadable)";
  ROVeza::ZQPerceiveRingMembership(mol);
  ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 6, false);
  std::string text;
  ROVeza::ZQWriteSmilesString(text, mol, 0x59);
  return text;
}

void CheckKeysRewriteUnchanged(const char* table, const RingNameRecord* records, unsigned count) {
  for (unsigned i = 0; i < count; ++i)
    EXPECT_EQ(RewrittenKey(records[i].key), records[i].key)
        << table << " \"" << records[i].name << "\"";
}

// The monocycle tables are the listed tables, record for record, without
// templates.
TEST(RingTables, MonocycleTablesAreTheListedTables) {
  ASSERT_EQ(SimpleRingNameCount, Count(kListedSimpleRingName));
  for (unsigned i = 0; i < SimpleRingNameCount; ++i) {
    ExpectSameRecord("SimpleRingName", i, SimpleRingName[i], kListedSimpleRingName[i]);
    EXPECT_EQ(SimpleRingName[i].templ, nullptr) << SimpleRingName[i].name;
  }
  ASSERT_EQ(SimpleParentNameCount, Count(kListedSimpleParentName));
  for (unsigned i = 0; i < SimpleParentNameCount; ++i) {
    ExpectSameRecord("SimpleParentName", i, SimpleParentName[i], kListedSimpleParentName[i]);
    EXPECT_EQ(SimpleParentName[i].templ, nullptr) << SimpleParentName[i].name;
  }
}

// Each record of a polycycle table is a listed record, in the listed order,
// with a template; with the counts equal to the listed counts, the tables
// are the listed ones, record for record.
void CheckOrderedSubsequence(const char* table, const RingNameRecord* records, unsigned count,
                             const ListedRingName* listed, unsigned listedCount) {
  unsigned next = 0;
  for (unsigned i = 0; i < count; ++i) {
    EXPECT_NE(records[i].templ, nullptr)
        << table << " \"" << records[i].name << "\" has no template";
    while (next < listedCount && !SameRecord(records[i], listed[next])) ++next;
    ASSERT_LT(next, listedCount) << table << " record " << i << " \"" << records[i].name
                                 << "\" (key " << records[i].key
                                 << ") is not a listed record in the listed order";
    ++next;
  }
}

TEST(RingTables, PolycycleTablesHoldListedRecordsInTheListedOrder) {
  EXPECT_EQ(ComplexRingNameCount, 96u);
  EXPECT_EQ(ComplexParentNameCount, 228u);
  CheckOrderedSubsequence("ComplexRingName", ComplexRingName, ComplexRingNameCount,
                          kListedComplexRingName, Count(kListedComplexRingName));
  CheckOrderedSubsequence("ComplexParentName", ComplexParentName, ComplexParentNameCount,
                          kListedComplexParentName, Count(kListedComplexParentName));
}

TEST(RingTables, KeysAscendWithCompatibleConditionRuns) {
  CheckRingTableOrder("SimpleRingName", SimpleRingName, SimpleRingNameCount);
  CheckRingTableOrder("SimpleParentName", SimpleParentName, SimpleParentNameCount);
  CheckRingTableOrder("ComplexRingName", ComplexRingName, ComplexRingNameCount);
  CheckRingTableOrder("ComplexParentName", ComplexParentName, ComplexParentNameCount);
  EXPECT_EQ(NumberingTable[NumberingTableCount].key, nullptr);
  for (unsigned i = 1; i < NumberingTableCount; ++i)
    EXPECT_LE(std::strcmp(NumberingTable[i - 1].key, NumberingTable[i].key), 0) << i;
}

TEST(RingTables, KeysReadBackAndRewriteUnchanged) {
  CheckKeysRewriteUnchanged("SimpleRingName", SimpleRingName, SimpleRingNameCount);
  CheckKeysRewriteUnchanged("SimpleParentName", SimpleParentName, SimpleParentNameCount);
  CheckKeysRewriteUnchanged("ComplexRingName", ComplexRingName, ComplexRingNameCount);
  CheckKeysRewriteUnchanged("ComplexParentName", ComplexParentName, ComplexParentNameCount);
  for (unsigned i = 0; i < NumberingTableCount; ++i)
    EXPECT_EQ(RewrittenKey(NumberingTable[i].key), NumberingTable[i].key);
}

// Every key of a table, read back, passes the table's summary check.
void CheckKeysMayBeFound(const char* table, const RingNameRecord* records, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    ROVeza::ZQDefaultMol mol;
    ASSERT_TRUE(ROVeza::ZQReadSmilesString(mol, records[i].key)) << table << ": " << records[i].key;
    EXPECT_TRUE(RingLookupMayFind(records, mol)) << table << ": " << records[i].key;
  }
}

TEST(RingTables, LookupsOfKeysOfNoListedSummaryAreSkipped) {
  CheckKeysMayBeFound("SimpleRingName", SimpleRingName, SimpleRingNameCount);
  CheckKeysMayBeFound("SimpleParentName", SimpleParentName, SimpleParentNameCount);
  CheckKeysMayBeFound("ComplexRingName", ComplexRingName, ComplexRingNameCount);
  CheckKeysMayBeFound("ComplexParentName", ComplexParentName, ComplexParentNameCount);
  // Thirty silicon atoms in a ring: no key of any table has their summary,
  // unless the traces, which print every key looked up, are on.
  ROVeza::ZQDefaultMol ring;
  std::string silicons = "[SiH2]1";
  for (int i = 0; i < 28; ++i) silicons += "[SiH2]";
  ASSERT_TRUE(ROVeza::ZQReadSmilesString(ring, silicons + "[SiH2]1"));
  for (const RingNameRecord* table : {SimpleRingName, SimpleParentName, ComplexRingName, ComplexParentName})
    EXPECT_FALSE(RingLookupMayFind(table, ring));
  const std::uint8_t saved = ZQIUPACDebugLevel;
  ZQIUPACDebugLevel = 1;
  EXPECT_TRUE(RingLookupMayFind(SimpleRingName, ring));
  ZQIUPACDebugLevel = saved;
}

// The key of the first record of that name with that table.
std::string KeyOf(const RingNameRecord* table, const char* name) {
  for (const RingNameRecord* r = table; r->key != nullptr; ++r)
    if (std::strcmp(r->name, name) == 0) return r->key;
  return "(absent)";
}

TEST(RingTables, TellingKeysAreWrittenAsPrinted) {
  EXPECT_EQ(KeyOf(SimpleRingName, "piperidin"), "C1CCNCC1");
  EXPECT_EQ(KeyOf(SimpleRingName, "isoxazolidin"), "C1CNOC1");
  EXPECT_EQ(KeyOf(SimpleRingName, "-1,2-oxazolidin"), "C1CNOC1");
  EXPECT_EQ(KeyOf(SimpleRingName, "benzene"), "c1ccccc1");
  EXPECT_EQ(KeyOf(SimpleParentName, "furan"), "C1CCOC1");
  EXPECT_EQ(KeyOf(SimpleParentName, "-[1,2]dioxin"), "C1CCOOC1");
  EXPECT_EQ(KeyOf(ComplexParentName, "naphthalen"), "C1CCC2CCCCC2C1");
  EXPECT_EQ(KeyOf(ComplexParentName, "+benzofuran"), "C1CCC2C(C1)CCO2");
  EXPECT_EQ(KeyOf(ComplexParentName, "-1,5-naphthyridin"), "C1CC2C(CCCN2)NC1");
  EXPECT_EQ(KeyOf(ComplexRingName, "ferrocen"), "C12C3[Fe]1456789(C2C4C53)C1C6C7C8C91");
  EXPECT_EQ(KeyOf(ComplexRingName, "indan"), "c1ccc2c(c1)CCC2");
  // The numbering keys are written as listed; the table's content is
  // checked in numbering_table_test.cpp.
  ASSERT_NE(LookupNumberingTemplate("*1***2****2*1"), nullptr);
  EXPECT_EQ(RewrittenKey("*1***2****2*1"), "*1***2****2*1");
  EXPECT_EQ(RewrittenKey("*1***2*(*1)***3*2****3"), "*1***2*(*1)***3*2****3");
}

// Every numbering template is its key's skeleton with the labels 1..n, each
// once.
TEST(RingTables, NumberingTemplatesLabelEverySkeletonAtomOnce) {
  for (unsigned i = 0; i < NumberingTableCount; ++i) {
    const NumberingRecord& record = NumberingTable[i];
    ROVeza::ZQDefaultMol key;
    ROVeza::ZQDefaultMol templ;
    ASSERT_TRUE(ROVeza::ZQReadSmilesString(key, record.key)) << record.key;
    ASSERT_TRUE(ROVeza::ZQReadSmilesString(templ, record.templ)) << record.templ;
    ASSERT_EQ(templ.AtomCount(), key.AtomCount()) << record.key;
    EXPECT_EQ(templ.BondCount(), key.BondCount()) << record.key;
    std::vector<int> seen(templ.AtomCount() + 1, 0);
    ROVeza::ZQForEachAtomOfMol(templ, [&](ROVeza::ZQAtomBase* atom) {
      const unsigned label = atom->GetMass();
      ASSERT_GE(label, 1u) << record.templ;
      ASSERT_LE(label, templ.AtomCount()) << record.templ;
      EXPECT_EQ(seen[label]++, 0) << "label " << label << " twice in " << record.templ;
    });
    ROVeza::ZQPerceiveRingMembership(templ);
    EXPECT_EQ(BareRingKey(templ), record.key);
  }
}

// ---- The generator ----

// Runs the generator on a small ring-name file; the exit status, with the
// generated text in generated_.
class RingTableGenerator : public testing::Test {
 protected:
  int Run(const std::string& body) {
    // Tests run as parallel processes: each gets files of its own.
    const std::string stem = testing::TempDir() + "ring_names_" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                             std::to_string(getpid());
    const std::string data = stem + ".tsv";
    const std::string output = stem + ".inc";
    std::ofstream(data, std::ios::binary) << body;
    const std::string command =
        std::string(VK_NAME_DICTIONARY_GEN) + " --rings " + data + " " + output + " 2>/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream in(output, std::ios::binary);
    generated_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(output.c_str());
    std::remove(data.c_str());
    return status;
  }
  std::string generated_;
};

TEST_F(RingTableGenerator, ComputesTheKeysAndSortsEachTable) {
  ASSERT_EQ(Run("# comment\n\n"
                "SimpleParentName\tpyridin\te\tpyrid\t0\t+1\t1\tc1ccncc1\t\n"
                "SimpleParentName\t-[1,3]oxazol\te\t\t-4\t0\t1\tc1cocn1\t\n"
                "SimpleParentName\tpyrrol\te\t\t0\t0\t1\tc1cc[nH]c1\t\n"
                "SimpleRingName\tpyrylium\t\t\t0\t0\t0\tc1cc[o+]cc1\t\n"
                "SimpleRingName\tpiperidin\te\t\t0\t0\t0\tC1CC[NH2+]CC1\t\n"
                "NumberingTable\t*1**2*1**2\t0\t[4*]1[5*][6*]2[3*]1[2*][1*]2\n"),
            0);
  // Parent keys are saturated skeletons, ring keys the prepared ring (the
  // piperidinium ring is looked up as piperidine); each table in key order.
  const char* const expected[] = {
      "const RingNameRecord SimpleRingName[] = {\n"
      "    {\"C1CCNCC1\", \"piperidin\", \"e\", nullptr, 0, 0, 0, nullptr},\n"
      "    {\"c1cc[o+]cc1\", \"pyrylium\", nullptr, nullptr, 0, 0, 0, nullptr},\n"
      "    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr}};\n"
      "const unsigned SimpleRingNameCount = 2;\n",
      "const RingNameRecord SimpleParentName[] = {\n"
      "    {\"C1CCNC1\", \"pyrrol\", \"e\", nullptr, 0, 0, 1, nullptr},\n"
      "    {\"C1CCNCC1\", \"pyridin\", \"e\", \"pyrid\", 0, 1, 1, nullptr},\n"
      "    {\"C1COCN1\", \"-[1,3]oxazol\", \"e\", nullptr, -4, 0, 1, nullptr},\n",
      "const unsigned ComplexRingNameCount = 0;\n",
      "    {\"*1**2*1**2\", 0, \"[4*]1[5*][6*]2[3*]1[2*][1*]2\"},\n",
  };
  for (const char* text : expected)
    EXPECT_NE(generated_.find(text), std::string::npos) << text << generated_;
}

TEST_F(RingTableGenerator, RefusesBadRecords) {
  const char* const bad[] = {
      // the template's skeleton is another key
      "NumberingTable\t*1***2****2*1\t1\t[4*]1[5*][6*]2[3*]1[2*][1*]2\n",
      "NumberingTable\t*1**2*1**2\t2\t[4*]1[5*][6*]2[3*]1[2*][1*]2\n",   // flag
      "NumberingTable\t*1**2*1**2\t0\t[4*]1[5*][6*]2[3*]1[2*][1*\n",     // template
      "NumberingTable\t*1**2*1**2\t0\n",                                 // fields
      "SimpleRingName\tbenzene\t\tphen\t0\t0\t0\tc1ccccc1\n",            // fields
      "SimpleRingName\tbenzene\t\tphen\t0\t0\t0\tc1ccccc1\tC1CCCCC1\n",  // template
      "ComplexRingName\tindan\te\t\t+1\t0\t0\tc1ccc2c(c1)CCC2\t\n",      // no template
      "SimpleRingName\tbenzene\t\t\t+20\t0\t0\tc1ccccc1\t\n",            // condition
      "SimpleRingName\tbenzene\t\t\t0\tx\t0\tc1ccccc1\t\n",              // condition
      "SimpleRingName\tbenzene\t\t\t0\t0\t2\tc1ccccc1\t\n",              // mark
      "SimpleRingName\t-\te\t\t0\t0\t0\tc1ccccc1\t\n",                   // empty stem
      "SimpleRingName\tx\te\t\t0\t0\t0\tc1cccc\t\n",                     // SMILES
      "SimpleRingName\tx\te\t\t0\t0\t0\tC1C[C@H](F)CCC1\t\n",            // stereo
      "RingName\tx\te\t\t0\t0\t0\tC1CCCCC1\t\n",                         // table
  };
  for (const char* record : bad) EXPECT_NE(Run(record), 0) << record;
}

// ---- LookupRingTableName ----

NameFragment Untouched() {
  NameFragment fragment;
  fragment.stem = "stem";
  fragment.ending = "end";
  fragment.alternativeStem = "alt";
  return fragment;
}

struct LookupCase {
  const char* what;
  const RingNameRecord* table;
  const char* key;
  StylePreset style;
  bool fusion;
  const char* stem;  // null: not found
  const char* ending;
  const char* alternativeStem;
  int simpleMultiplier, bare, locantFirst;
};

TEST(RingTables, LookupTakesTheFirstRecordWhoseConditionHolds) {
  const LookupCase cases[] = {
      {"piperidine under flag 2", SimpleRingName, "C1CCNCC1", MakeStylePreset({2}), false,
       "piperidin", "e", "", 1, 1, 0},
      {"piperidine under flags 1 and 2", SimpleRingName, "C1CCNCC1", MakeStylePreset({1, 2}), false,
       "piperidin", "e", "", 1, 1, 0},
      {"piperidine under flag 1", SimpleRingName, "C1CCNCC1", MakeStylePreset({1}), false,
       "piperidin", "e", "piperid", 1, 1, 0},
      {"piperidine, no flags", SimpleRingName, "C1CCNCC1", MakeStylePreset({}), false, "piperidin",
       "e", "", 1, 1, 0},
      {"isoxazolidine under flag 1", SimpleRingName, "C1CNOC1", MakeStylePreset({1}), false,
       "isoxazolidin", "e", "", 1, 1, 0},
      {"isoxazolidine under flag 13", SimpleRingName, "C1CNOC1", MakeStylePreset({13}), false,
       "isoxazolidin", "e", "", 1, 1, 0},
      {"isoxazolidine under flag 2", SimpleRingName, "C1CNOC1", MakeStylePreset({2}), false,
       "isoxazolidin", "e", "", 1, 1, 0},
      {"isoxazolidine otherwise", SimpleRingName, "C1CNOC1", MakeStylePreset({3, 15}), false,
       "1,2-oxazolidin", "e", "", 1, 1, 1},
      {"benzene", SimpleRingName, "c1ccccc1", MakeStylePreset({}), false, "benzene", "", "phen", 1,
       1, 0},
      {"furan under flag 15", SimpleParentName, "C1CCOC1", MakeStylePreset({15}), false, "furan",
       "", "fur", 1, 1, 0},
      {"furan under flag 1", SimpleParentName, "C1CCOC1", MakeStylePreset({1}), false, "furan", "",
       "fur", 1, 1, 0},
      {"furan without flags 1 and 15", SimpleParentName, "C1CCOC1", MakeStylePreset({2}), false,
       "furan", "", "", 1, 1, 0},
      {"1,2-dioxine under flag 3", SimpleParentName, "C1CCOOC1", MakeStylePreset({3}), false,
       "o-dioxin", "", "", 1, 1, 1},
      {"1,2-dioxine", SimpleParentName, "C1CCOOC1", MakeStylePreset({}), false, "1,2-dioxin", "e",
       "", 1, 1, 1},
      {"1,2-dioxine as a fusion component", SimpleParentName, "C1CCOOC1", MakeStylePreset({3}),
       true, "[1,2]dioxin", "e", "", 1, 1, 1},
      {"a '+' mark clears bytes 3 to 5", ComplexParentName, "C1CCC2C(C1)CCO2",
       MakeStylePreset({13}), false, "benzofuran", "", "", 0, 0, 0},
      {"a '-' mark sets bytes 3 to 5", ComplexParentName, "C1CCC2C(C1)CCO2", MakeStylePreset({}),
       false, "1-benzofuran", "", "", 1, 1, 1},
      {"indan under flag 1", ComplexRingName, "c1ccc2c(c1)CCC2", MakeStylePreset({1, 11}), false,
       "indan", "e", "", 1, 1, 0},
      {"indan under flag 11 alone", ComplexRingName, "c1ccc2c(c1)CCC2", MakeStylePreset({11}),
       false, "indan", "", "", 1, 1, 0},
      {"indan with no record holding", ComplexRingName, "c1ccc2c(c1)CCC2", MakeStylePreset({2}),
       false, nullptr, nullptr, nullptr, 0, 0, 0},
      {"ferrocene is no fusion component", ComplexRingName, "C12C3[Fe]1456789(C2C4C53)C1C6C7C8C91",
       MakeStylePreset({}), true, nullptr, nullptr, nullptr, 0, 0, 0},
      {"unknown key", SimpleRingName, "C1CCCCC1", MakeStylePreset({1}), false, nullptr, nullptr,
       nullptr, 0, 0, 0},
      {"a key of the other table", SimpleRingName, "C1CCOC1N", MakeStylePreset({1}), false, nullptr,
       nullptr, nullptr, 0, 0, 0},
  };
  for (const LookupCase& c : cases) {
    NameFragment fragment = Untouched();
    fragment.simpleMultiplier = 7;
    fragment.bare = 7;
    fragment.locantFirst = 7;
    fragment.allPositionsEquivalent = 5;
    const RingNameRecord* record = LookupRingTableName(c.table, fragment, c.key, c.style, c.fusion);
    if (c.stem == nullptr) {
      EXPECT_EQ(record, nullptr) << c.what;
      EXPECT_EQ(fragment.stem, "stem") << c.what;
      EXPECT_EQ(fragment.ending, "end") << c.what;
      EXPECT_EQ(fragment.alternativeStem, "alt") << c.what;
      EXPECT_EQ(fragment.simpleMultiplier, 7) << c.what;
      continue;
    }
    ASSERT_NE(record, nullptr) << c.what;
    EXPECT_STREQ(record->key, c.key) << c.what;
    EXPECT_EQ(fragment.stem, c.stem) << c.what;
    EXPECT_EQ(fragment.ending, c.ending) << c.what;
    EXPECT_EQ(fragment.alternativeStem, c.alternativeStem) << c.what;
    EXPECT_EQ(fragment.simpleMultiplier, c.simpleMultiplier) << c.what;
    EXPECT_EQ(fragment.bare, c.bare) << c.what;
    EXPECT_EQ(fragment.locantFirst, c.locantFirst) << c.what;
    EXPECT_EQ(fragment.allPositionsEquivalent, 5) << c.what;  // not the lookup's
  }
}

TEST(RingTables, LookupReturnsTheRecordWithItsTemplate) {
  NameFragment fragment;
  const RingNameRecord* record =
      LookupRingTableName(ComplexParentName, fragment, "C1CCC2CCCCC2C1", Preset("default"), true);
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->templ, "[7C]1[6C][5C][104C]2[4C][3C][2C][1C][108C]2[8C]1");
  EXPECT_EQ(fragment.alternativeStem, "naphth");  // default has flag 1
}

TEST(RingTables, LookupTracesTheKeyAndEveryRecordOfIt) {
  const std::uint8_t saved = ZQIUPACDebugLevel;
  ZQIUPACDebugLevel = 1;
  NameFragment fragment;
  testing::internal::CaptureStdout();
  LookupRingTableName(SimpleParentName, fragment, "C1CCOOC1", MakeStylePreset({}), true);
  LookupRingTableName(SimpleParentName, fragment, "C1CCCC1", MakeStylePreset({}), false);
  const std::string out = testing::internal::GetCapturedStdout();
  ZQIUPACDebugLevel = saved;
  EXPECT_EQ(out,
            "Ring System: C1CCOOC1\n"
            "Ring Name: -o-dioxin\n"
            "Ring Name: -1,2-dioxine\n"
            "Ring Name: -[1,2]dioxine\n"
            "Ring System: C1CCCC1\n");
}

// ---- LookupNumberingTemplate ----

TEST(RingTables, NumberingLookupFindsTheFirstRecordOfAKey) {
  // Every record's key leads to the first record of its run.
  for (unsigned i = 0; i < NumberingTableCount; ++i) {
    const NumberingRecord* first = LookupNumberingTemplate(NumberingTable[i].key);
    ASSERT_NE(first, nullptr) << NumberingTable[i].key;
    EXPECT_STREQ(first->key, NumberingTable[i].key);
    EXPECT_LE(first, &NumberingTable[i]);
    EXPECT_TRUE(first == NumberingTable || std::strcmp(first[-1].key, first->key) != 0)
        << NumberingTable[i].key;
  }
  // Absent keys below, between and above the compiled records: the search
  // stays within them.
  EXPECT_EQ(LookupNumberingTemplate(""), nullptr);
  EXPECT_EQ(LookupNumberingTemplate("*1***2*****2**1*"), nullptr);
  EXPECT_EQ(LookupNumberingTemplate("*1****2"), nullptr);
  EXPECT_EQ(LookupNumberingTemplate("~"), nullptr);
}

// ---- Element orders ----

TEST(RingSystem, ElementOrders) {
  EXPECT_EQ(ReplacementSeniority(88), 1);   // Ra
  EXPECT_EQ(ReplacementSeniority(103), 7);  // Lr
  EXPECT_EQ(ReplacementSeniority(57), 36);  // La
  EXPECT_EQ(ReplacementSeniority(26), 53);  // Fe
  EXPECT_EQ(ReplacementSeniority(80), 63);  // Hg
  EXPECT_EQ(ReplacementSeniority(5), 70);   // B
  EXPECT_EQ(ReplacementSeniority(6), 75);   // C
  EXPECT_EQ(ReplacementSeniority(7), 80);   // N
  EXPECT_EQ(ReplacementSeniority(8), 85);   // O
  EXPECT_EQ(ReplacementSeniority(9), 90);   // F
  EXPECT_EQ(ReplacementSeniority(1), 0);
  EXPECT_EQ(ReplacementSeniority(11), 0);  // Na
  EXPECT_EQ(ReplacementSeniority(2), 0);   // He
  EXPECT_EQ(ReplacementSeniority(500), 0);
  EXPECT_EQ(RingAtomSeniority(6), 0);
  EXPECT_EQ(RingAtomSeniority(11), 1);  // outside the sequence, still above carbon
  EXPECT_EQ(RingAtomSeniority(8), 86);
  EXPECT_EQ(HeteroatomSeniorityIndex(9), 0);
  EXPECT_EQ(HeteroatomSeniorityIndex(8), 4);
  EXPECT_EQ(HeteroatomSeniorityIndex(7), 8);
  EXPECT_EQ(HeteroatomSeniorityIndex(81), 21);
  EXPECT_EQ(HeteroatomSeniorityIndex(6), 22);
  EXPECT_EQ(HeteroatomCountIndex(14), 13);
  EXPECT_EQ(HeteroatomCountIndex(6), -1);
  EXPECT_EQ(HeteroatomCountIndex(200), -1);
  EXPECT_EQ(FusionHeteroatomRank(7), 1);
  EXPECT_EQ(FusionHeteroatomRank(8), 6);
  EXPECT_EQ(FusionHeteroatomRank(81), 22);
  EXPECT_EQ(FusionHeteroatomRank(6), 23);
  EXPECT_EQ(FusionHeteroatomRank(26), 0);
}

TEST(RingSystem, ReplacementPrefixStems) {
  const StylePreset plain = MakeStylePreset({});
  const StylePreset flag3 = MakeStylePreset({3});
  EXPECT_EQ(ReplacementPrefixStem(13, plain), "alum");
  EXPECT_EQ(ReplacementPrefixStem(13, flag3), "alum");
  EXPECT_EQ(ReplacementPrefixStem(49, plain), "indig");
  EXPECT_EQ(ReplacementPrefixStem(51, flag3), "antimon");
  EXPECT_EQ(ReplacementPrefixStem(51, plain), ElementNameStem(51));
  EXPECT_NE(ElementNameStem(51), "antimon");
  EXPECT_EQ(ReplacementPrefixStem(8, plain), ElementNameStem(8));
}

// ---- Transforms and keys ----

std::unique_ptr<ROVeza::ZQDefaultMol> Read(const std::string& smiles) {
  auto mol = std::make_unique<ROVeza::ZQDefaultMol>();
  EXPECT_TRUE(ROVeza::ZQReadSmilesString(*mol, smiles)) << smiles;
  return mol;
}

// The ring system read and prepared as the naming prepares its copy.
std::string PreparedKey(const std::string& smiles) {
  auto mol = Read(smiles);
  PrepareRingSystemCopy(*mol);
  return RingKey(*mol);
}

TEST(RingSkeleton, IonsOfGainedOrLostHydrogenAreNeutralised) {
  struct Case {
    const char* smiles;
    const char* key;
  } const cases[] = {
      {"c1cc[nH+]cc1", "c1ccncc1"},        // pyridinium: v 4, one H
      {"C1=CC=[O+]C=C1", "c1cc[o+]cc1"},   // pyrylium: no H, keeps its charge
      {"[CH-]1C=CC=C1", "C1C=CC=C1"},      // cyclopentadienide: v 3
      {"C1CC[N-]C1", "C1CCNC1"},           // amide: v 2
      {"C1CC[NH2+]CC1", "C1CCNCC1"},       // piperidinium
      {"C1CC[SH+]CC1", "C1CCSCC1"},        // sulfonium with H
      {"C1CC[B-]CC1", "[B-]1CCCCC1"},      // boron: no rule
      {"[CH+]1C=CC=C1", "C1=C[CH+]C=C1"},  // a carbocation has no rule
  };
  for (const Case& c : cases) {
    auto mol = Read(c.smiles);
    NeutraliseRingIons(*mol);
    ROVeza::ZQPerceiveRingMembership(*mol);
    ROVeza::ZQMarkAromaticAtomsAndBonds(*mol, ROVeza::ZQAromaticModelDefault, true, 6, false);
    std::string key;
    ROVeza::ZQWriteSmilesString(key, *mol, 0x40);
    EXPECT_EQ(key, c.key) << c.smiles;
  }
}

TEST(RingSkeleton, KeysOfTheNamingMatchTheCompiledKeys) {
  // Any drawing of a ring system prepared as the naming prepares it gives
  // the compiled key.
  EXPECT_EQ(PreparedKey("C1=CC=CC=C1"), "c1ccccc1");
  EXPECT_EQ(PreparedKey("[nH+]1ccccc1"), "c1ccncc1");
  EXPECT_EQ(PreparedKey("O1CCNCC1"), KeyOf(SimpleRingName, "morpholin"));
  auto furan = Read("o1cccc1");
  PrepareRingSystemCopy(*furan);
  EXPECT_EQ(SaturatedRingKey(*furan), "C1CCOC1");
  EXPECT_EQ(RingKey(*furan), "c1ccoc1");  // the copy itself is unchanged
  auto pyridinium = Read("c1cc[nH+]cc1");
  PrepareRingSystemCopy(*pyridinium);
  EXPECT_EQ(SaturatedRingKey(*pyridinium), "C1CCNCC1");
  auto boron = Read("B1C=CC=C1");
  PrepareRingSystemCopy(*boron);
  EXPECT_EQ(SaturatedRingKey(*boron), "B1CCCC1");
}

// Ring keys are remembered by the cycle of a monocycle's atoms and bonds,
// or by the atoms and bonds of any other ring system: every drawing of one
// ring, met again in any order and direction, gets the key the writer gives
// it, and rings alike in all but their charges, hydrogens, isotopes, stereo
// marks or bonds keep keys of their own.
TEST(RingSkeleton, RememberedRingKeysAreTheWrittenKeys) {
  const char* const rings[] = {
      "c1ccncc1",        "n1ccccc1",      "c1cc[nH+]cc1",      "C1=CC=CC=C1",     "C1CCNCC1",
      "N1CCCCC1",        "C1CC=CCC1",     "C1=CCCCC1",         "[13CH]1=CC=CC=C1", "c1cc[se]c1",
      "O1CCOCC1",        "C1COCCO1",      "C1CC[C@H]2CCCC2C1", "[CH-]1C=CC=C1",    "C1=CN=CC=N1",
      "c1cnccn1",        "C1CCCCCCCCCCC1", "[SiH2]1CC[SiH2]CC1", "B1C=CC=C1",       "C1=CC=NC=C1",
      "c1ccc2[nH]ccc2c1", "C1=CC2=CC=CNC2=C1", "C1CC2CCC1C2",     "c1ccc2ccccc2c1",  "C1CCC2CCCCC2C1",
  };
  for (const char* smiles : rings) {
    for (int pass = 0; pass < 2; ++pass) {
      auto ring = Read(smiles);
      PrepareRingSystemCopy(*ring);
      std::string written;
      ROVeza::ZQWriteSmilesString(written, *ring, kRingKeyOptions);
      EXPECT_EQ(RingKey(*ring), written) << smiles << " pass " << pass;
      ROVeza::ZQGraphMol saturated(*ring);
      SaturateRingSkeleton(*saturated);
      ROVeza::ZQWriteSmilesString(written, *saturated, kRingKeyOptions);
      EXPECT_EQ(SaturatedRingKey(*ring), written) << smiles << " pass " << pass;
    }
  }
}

TEST(RingSkeleton, SaturatedSkeletonHasOnlySingleBondsAndStandardHydrogens) {
  auto mol = Read("[13CH]1=CC=[N+](C)C=C1");
  ROVeza::ZQPerceiveRingMembership(*mol);
  ROVeza::ZQMarkAromaticAtomsAndBonds(*mol, ROVeza::ZQAromaticModelDefault, true, 6, false);
  SaturateRingSkeleton(*mol);
  std::string key;
  ROVeza::ZQWriteSmilesString(key, *mol, 0x59);
  EXPECT_EQ(key, "CN1CCCCC1");
  auto silicon = Read("[SiH2]1CC[SiH2]CC1");
  SaturateRingSkeleton(*silicon);
  ROVeza::ZQWriteSmilesString(key, *silicon, 0x40);
  EXPECT_EQ(key, "C1C[Si]CC[Si]1");  // other elements get no hydrogens
}

TEST(RingSkeleton, BareSkeletonKeys) {
  struct Case {
    const char* smiles;
    const char* key;
  } const cases[] = {
      {"c1ccc2ccccc2c1", "*1***2*****2*1"},                  // naphthalene
      {"C1=Cc2ccccc2C1", "*1***2****2*1"},                   // indene
      {"c1ccc2cccc2cc1", "*1***2****2**1"},                  // azulene
      {"c1ccc2c(c1)ccc1ccccc12", "*1***2*(*1)***3*2****3"},  // phenanthrene
      {"[13CH3:5][N+]1=CC=CC=C1", "**1*****1"},
  };
  for (const Case& c : cases) {
    auto mol = Read(c.smiles);
    ROVeza::ZQPerceiveRingMembership(*mol);
    EXPECT_EQ(BareRingKey(*mol), c.key) << c.smiles;
  }
}

// ---- A part and its ring copy, as ring naming makes them ----

struct RingFixture {
  std::unique_ptr<ROVeza::ZQDefaultMol> mol;
  std::unique_ptr<StylePreset> style;
  std::unique_ptr<NamingContext> context;
  std::vector<unsigned> mask;
  std::unique_ptr<ROVeza::ZQGraphMol> copy;

  ROVeza::ZQAtomBase& Atom(unsigned idx) const { return *context->atomPointers.at(idx); }
};

// The part read from SMILES with rings and aromaticity perceived and the
// context bound; the copy holds the ring atoms marked with bit 1 (all ring
// atoms unless given) with cut bonds turned into hydrogens, prepared.
RingFixture MakeRing(const std::string& smiles, const StylePreset& style = StylePreset{},
                     std::vector<unsigned> mask = {}) {
  RingFixture f;
  f.mol = Read(smiles);
  ROVeza::ZQPerceiveRingMembership(*f.mol);
  ROVeza::ZQMarkAromaticAtomsAndBonds(*f.mol, ROVeza::ZQAromaticModelDefault, true, 6, false);
  f.style = std::make_unique<StylePreset>(style);
  f.context = std::make_unique<NamingContext>(*f.mol, *f.style);
  f.context->BindAtoms();
  f.mask = mask;
  if (f.mask.empty()) {
    f.mask.assign(f.mol->AtomIdxLimit(), 0);
    ROVeza::ZQForEachAtomOfMol(*f.mol, [&f](ROVeza::ZQAtomBase* atom) {
      if (atom->IsInRing()) f.mask[atom->GetIdx()] = 1;
    });
  }
  f.copy = std::make_unique<ROVeza::ZQGraphMol>(ROVeza::ZQMolTypeDefault);
  const BitPred pred(f.mask.data(), static_cast<int>(f.mask.size()), 1);
  ROVeza::ZQSubsetMol(**f.copy, *f.mol, pred, true, false);
  PrepareRingSystemCopy(**f.copy);
  return f;
}

// A walked monocycle of the fixture.
std::unique_ptr<RingPath> Walk(const RingFixture& f) {
  auto path = std::make_unique<RingPath>((*f.copy)->AtomCount());
  TraceRingPath(**f.copy, *f.context, *path);
  return path;
}

TEST(RingSystem, TheCopyOfASubstitutedRingFindsTheRingKey) {
  EXPECT_EQ(RingKey(**MakeRing("Clc1ccc(CC)cc1").copy), "c1ccccc1");
  EXPECT_EQ(RingKey(**MakeRing("OC(=O)C1CCNCC1").copy), "C1CCNCC1");
  // The cut methyl becomes a hydrogen of the ring nitrogen, whose charge
  // then only stands for that hydrogen: the copy is looked up as pyridine.
  EXPECT_EQ(RingKey(**MakeRing("C[n+]1ccccc1").copy), "c1ccncc1");
  EXPECT_EQ(RingKey(**MakeRing("Cc1cccc[o+]1").copy), "c1cc[o+]cc1");
}

TEST(RingSystem, BitPredCopiesOneComponent) {
  // Biphenyl: bit 1 marks the first ring, bit 2 the second; atom 6 is in
  // neither.
  const std::string smiles = "c1ccccc1-c1ccccc1";
  std::vector<unsigned> mask = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};
  RingFixture f = MakeRing(smiles, StylePreset{}, mask);
  EXPECT_EQ((*f.copy)->AtomCount(), 6u);
  EXPECT_EQ(RingKey(**f.copy), "c1ccccc1");
  const BitPred second(mask.data(), static_cast<int>(mask.size()), 2);
  std::unique_ptr<BitPred> copy(second.CreateCopy());
  mask[0] = 3;  // the mask is shared, not copied
  EXPECT_TRUE((*copy)(f.Atom(0)));
  EXPECT_TRUE((*copy)(f.Atom(7)));
  EXPECT_FALSE((*copy)(f.Atom(1)));
  const BitPred shorter(mask.data(), 4, 2);
  EXPECT_FALSE(shorter(f.Atom(7)));  // beyond the mask
}

TEST(RingSystem, TraceWalksTheRingThroughThePartsAtoms) {
  RingFixture f = MakeRing("CC1CCOCC1");
  auto path = Walk(f);
  ASSERT_EQ(path->count, 6u);
  std::string elements;
  for (unsigned i = 0; i < path->count; ++i) {
    ASSERT_NE(path->atoms[i], nullptr);
    EXPECT_EQ(path->atoms[i]->OwnerMol(), f.mol.get()) << "atom " << i << " is the part's";
    EXPECT_EQ(path->bonds[i]->OwnerMol(), &**f.copy) << "bond " << i << " is the copy's";
    elements += path->atoms[i]->GetAtomicNumber() == 8 ? 'O' : 'C';
    // Bond i joins atoms i and i + 1 (their map numbers are the part's indexes).
    const ROVeza::ZQBondBase& bond = *path->bonds[i];
    const unsigned a = bond.GetBeginAtom()->GetMapNumber();
    const unsigned b = bond.GetEndAtom()->GetMapNumber();
    const unsigned x = path->atoms[i]->GetIdx();
    const unsigned y = path->atoms[(i + 1) % path->count]->GetIdx();
    EXPECT_TRUE((a == x && b == y) || (a == y && b == x)) << "bond " << i;
  }
  EXPECT_EQ(elements, "CCCOCC");
  EXPECT_EQ(path->atoms[0], &f.Atom(1));
  // The chain bond of atom 1 counts as a substituent on the part's atom,
  // though the copy does not show it.
  EXPECT_EQ(SubstituentBondCount(*path->atoms[0]), 1u);
}

TEST(RingSystem, RotationsFollowTheCandidateFormulas) {
  // n = 5: forward from 2 gives 2 3 4 0 1; backward k = -1 starts at atom 4
  // and runs 4 3 2 1 0 with bonds 3 2 1 0 4.
  const unsigned n = 5;
  const unsigned forward[] = {2, 3, 4, 0, 1};
  const unsigned backward[] = {4, 3, 2, 1, 0};
  const unsigned backwardBonds[] = {3, 2, 1, 0, 4};
  const unsigned backward3[] = {2, 1, 0, 4, 3};  // k = -3 starts at atom 2
  for (unsigned j = 0; j < n; ++j) {
    EXPECT_EQ(RingPathAtomIndex(n, 2, j), forward[j]);
    EXPECT_EQ(RingPathBondIndex(n, 2, j), forward[j]);
    EXPECT_EQ(RingPathAtomIndex(n, -1, j), backward[j]);
    EXPECT_EQ(RingPathBondIndex(n, -1, j), backwardBonds[j]);
    EXPECT_EQ(RingPathAtomIndex(n, -3, j), backward3[j]);
  }
  RingFixture f = MakeRing("C1CCOCN1");
  auto path = Walk(f);
  const unsigned m = path->count;
  ASSERT_EQ(m, 6u);
  std::vector<ROVeza::ZQAtomBase*> atoms(path->atoms.data(), path->atoms.data() + m);
  std::vector<ROVeza::ZQBondBase*> bonds(path->bonds.data(), path->bonds.data() + m);
  RotateRingPath(*path, -2);
  for (unsigned j = 0; j < m; ++j) {
    EXPECT_EQ(path->atoms[j], atoms[RingPathAtomIndex(m, -2, j)]);
    EXPECT_EQ(path->bonds[j], bonds[RingPathBondIndex(m, -2, j)]);
  }
  // Rotated, bond j still joins positions j and j + 1.
  for (unsigned j = 0; j < m; ++j) {
    const unsigned a = path->bonds[j]->GetBeginAtom()->GetMapNumber();
    const unsigned b = path->bonds[j]->GetEndAtom()->GetMapNumber();
    const unsigned x = path->atoms[j]->GetIdx();
    const unsigned y = path->atoms[(j + 1) % m]->GetIdx();
    EXPECT_TRUE((a == x && b == y) || (a == y && b == x)) << j;
  }
}

TEST(RingSystem, LargeRingsWalkOnTheHeap) {
  // A 5,000-atom cycloalkane built through the model API.
  const unsigned n = 5000;
  RingFixture f;
  f.mol = std::make_unique<ROVeza::ZQDefaultMol>();
  std::vector<ROVeza::ZQAtomBase*> atoms;
  for (unsigned i = 0; i < n; ++i) {
    atoms.push_back(f.mol->NewAtom(6));
    atoms.back()->SetImplicitHCount(2);
  }
  for (unsigned i = 0; i < n; ++i) f.mol->NewBond(atoms[i], atoms[(i + 1) % n], 1);
  ROVeza::ZQPerceiveRingMembership(*f.mol);
  f.style = std::make_unique<StylePreset>();
  f.context = std::make_unique<NamingContext>(*f.mol, *f.style);
  f.context->BindAtoms();
  f.copy = std::make_unique<ROVeza::ZQGraphMol>(*f.mol);
  PrepareRingSystemCopy(**f.copy);
  auto path = Walk(f);
  EXPECT_TRUE(path->atoms.OnHeap());
  for (unsigned i = 0; i < n; ++i) ASSERT_NE(path->bonds[i], nullptr) << i;
  EXPECT_TRUE(AllBondsSingle(*path));
  EXPECT_TRUE(IsUniformRing(*path));
  EXPECT_FALSE(IsHantzschWidmanRing(*f.style, *path));
  RotateRingPath(*path, -4321);
  EXPECT_EQ(path->atoms[0], atoms[n - 4321]);
  EXPECT_TRUE(IsUniformRing(*path));
}

// ---- Predicates ----

struct AtomCase {
  const char* smiles;
  unsigned atom;
  bool expected;
};

TEST(RingSystem, StandardBonding) {
  const AtomCase cases[] = {
      {"C1CCCCC1", 0, true},      {"C1CC[NH2+]CC1", 3, true}, {"C1CC[N+]CC1", 3, false},
      {"C1CC[BH]CC1", 3, true},   {"C1CC[BH-]CC1", 3, false}, {"C1CCS(=O)(=O)CC1", 3, true},
      {"C1CCS(=O)CC1", 3, true},  {"C1CC[SH2]CC1", 3, false}, {"C1CC[SH+]CC1", 3, true},
      {"C1=CS(=O)C=C1", 2, true}, {"C1CC[Hg]CC1", 3, true},   {"C1CC[Fe]CC1", 3, false},
      {"C1CC[SiH2]CC1", 3, true}, {"C1CC[SeH+]CC1", 3, true}, {"C1CC[Cl]CC1", 3, false},
      {"FC1CCCC1", 0, true},      {"[He]", 0, false},         {"C1C[Po]CC1", 2, false},
      {"c1ccccc1", 0, true},      {"[CH2+]1CCCC1", 0, false}, {"[CH+]1CCCC1", 0, false},
  };
  for (const AtomCase& c : cases) {
    RingFixture f = MakeRing(c.smiles);
    EXPECT_EQ(HasStandardBonding(f.Atom(c.atom)), c.expected) << c.smiles << " atom " << c.atom;
  }
}

TEST(RingSystem, ReplaceableRingAtomsDependOnTheStyle) {
  const StylePreset plain = MakeStylePreset({});
  const StylePreset flag1 = MakeStylePreset({1});
  const StylePreset flag3 = MakeStylePreset({3});
  RingFixture al = MakeRing("C1CC[AlH]CC1");
  EXPECT_TRUE(IsReplaceableRingAtom(al.Atom(3), plain));
  EXPECT_FALSE(IsReplaceableRingAtom(al.Atom(3), flag3));
  RingFixture hg = MakeRing("C1CC[Hg]CC1");
  EXPECT_FALSE(IsReplaceableRingAtom(hg.Atom(3), plain));
  EXPECT_TRUE(IsReplaceableRingAtom(hg.Atom(3), flag1));
  RingFixture fe = MakeRing("C1CC[Fe]CC1");
  EXPECT_FALSE(IsReplaceableRingAtom(fe.Atom(3), flag1));
  // Not standard, but two ring bonds and no charge: passes.
  RingFixture n5 = MakeRing("C1CC[NH3]CC1");
  EXPECT_FALSE(HasStandardBonding(n5.Atom(3)));
  EXPECT_TRUE(IsReplaceableRingAtom(n5.Atom(3), plain));
  RingFixture nq = MakeRing("C1CC[NH3+]CC1");
  EXPECT_FALSE(IsReplaceableRingAtom(nq.Atom(3), plain));
  // A carbon needs standard bonding.
  RingFixture cation = MakeRing("[CH2+]1CCOCC1");
  EXPECT_FALSE(IsReplaceableRingAtom(cation.Atom(0), plain));
}

TEST(RingSystem, HantzschWidmanRings) {
  const StylePreset style = MakeStylePreset({});
  struct Case {
    const char* smiles;
    bool expected;
  } const cases[] = {
      {"C1COCO1", true},        {"C1=COC=CO1", true}, {"O1C=CC=CC1", true},
      {"C1=CC=CC=C1", true},     // the callers ask only for rings with heteroatoms
      {"C1CCCCOCCCC1", true},    // 10 atoms
      {"C1CCCCOCCCCC1", false},  // 11 atoms
      {"C1CCC#CCCO1", false},    // triple bond
      {"C1=CCCCC=1", false},     // the last and the first bonds both double
      {"C1=C=CCCO1", false},     // two consecutive double bonds
      {"C1CC[Fe]CC1", false},
  };
  for (const Case& c : cases) {
    RingFixture f = MakeRing(c.smiles);
    auto path = Walk(f);
    EXPECT_EQ(IsHantzschWidmanRing(style, *path), c.expected) << c.smiles;
  }
}

TEST(RingSystem, UniformRings) {
  struct Case {
    const char* smiles;
    bool expected;
  } const cases[] = {
      {"c1ccccc1", true},        {"Clc1ccccc1", true},  // one substituent: no locant needed
      {"Clc1ccc(Cl)cc1", false}, {"C1CCCCC1", true},
      {"OC1CCCCC1", true},       {"C1=CCCCC1", true},  // the double bond is bond 0
      {"C1=CC=CC=CC=C1", true},                        // alternating, even ring
      {"C1=CCC=CC1", false},     {"C1CCOCC1", false},  // two elements
      {"C1CC=CCC1", true},  // the double bond rotated to bond 0      {"CC1=CCCCC1", false},  //
                            // substituent and double bond: locants needed
  };
  for (const Case& c : cases) {
    RingFixture f = MakeRing(c.smiles);
    auto path = Walk(f);
    // Put a substituted atom first (the numbering chooses such a rotation),
    // then a rotation that puts the double bond at 0.
    bool uniform = false;
    for (int k = -static_cast<int>(path->count); k < static_cast<int>(path->count); ++k) {
      RingPath rotated(path->count);
      for (unsigned j = 0; j < path->count; ++j) {
        rotated.atoms[j] = path->atoms[j];
        rotated.bonds[j] = path->bonds[j];
      }
      RotateRingPath(rotated, k);
      uniform = uniform || IsUniformRing(rotated);
    }
    EXPECT_EQ(uniform, c.expected) << c.smiles;
  }
  // In a given rotation, the substituted atom must stand first.
  RingFixture f = MakeRing("Clc1ccccc1");
  auto path = Walk(f);
  ASSERT_EQ(path->atoms[0], &f.Atom(1));
  EXPECT_TRUE(IsUniformRing(*path));
  RotateRingPath(*path, 1);
  EXPECT_FALSE(IsUniformRing(*path));
}

TEST(RingSystem, BondCountsAndAttachmentWeights) {
  RingFixture f = MakeRing("CC1=CC=C2C=CC=CC2=C1");  // 2-methylnaphthalene
  EXPECT_EQ(RingBondCount(f.Atom(1)), 2u);
  EXPECT_EQ(RingBondOrderSum(f.Atom(1)), 3u);
  EXPECT_EQ(SubstituentBondCount(f.Atom(1)), 1u);  // methyl
  EXPECT_EQ(SubstituentBondCount(f.Atom(4)), 1u);  // fusion atom
  EXPECT_EQ(SubstituentBondCount(f.Atom(5)), 0u);
  RingFixture spiro = MakeRing("C1CCC2(CC1)CCCC2");
  EXPECT_EQ(SubstituentBondCount(spiro.Atom(3)), 2u);
  EXPECT_TRUE(AllBondsSingle(*Walk(MakeRing("C1CCCCC1"))));
  EXPECT_FALSE(AllBondsSingle(*Walk(MakeRing("C1CCC=CC1"))));

  // Atom 1 marked with locant 1 weighs 2, with another locant 1; an unmarked
  // ring atom counts its chain bonds to marked atoms.
  RingFixture g = MakeRing("CC1CCC(CC)CC1");
  g.context->atoms[1].mark = 1;
  g.context->atoms[1].locant = PlainLocant(1);
  EXPECT_EQ(AttachmentWeight(*g.context, g.Atom(1)), 2u);
  g.context->atoms[1].locant = PlainLocant(2);
  EXPECT_EQ(AttachmentWeight(*g.context, g.Atom(1)), 1u);
  EXPECT_EQ(AttachmentWeight(*g.context, g.Atom(4)), 0u);
  g.context->atoms[5].mark = 1;
  g.context->atoms[2].mark = 1;  // a ring neighbour does not count
  EXPECT_EQ(AttachmentWeight(*g.context, g.Atom(4)), 1u);
}

TEST(RingSystem, RingDoubleBondsAndHydroPositions) {
  RingFixture f = MakeRing("O=C1C=CCOC1");
  EXPECT_FALSE(CanTakeRingDoubleBond(f.Atom(1)));  // C=O outside the ring
  EXPECT_TRUE(CanTakeRingDoubleBond(f.Atom(2)));
  EXPECT_FALSE(CanTakeRingDoubleBond(f.Atom(5)));  // O
  RingFixture n = MakeRing("C1CC[NH]CC1");
  EXPECT_TRUE(CanTakeRingDoubleBond(n.Atom(3)));

  const StylePreset plain = MakeStylePreset({});
  const StylePreset s13 = MakeStylePreset({13});
  const StylePreset s15 = MakeStylePreset({15});
  // 2H-pyran: C2 (saturated, next to C3 that can take a double bond) is a
  // hydro position; the ring oxygen and the sp2 carbons are not.
  RingFixture pyran = MakeRing("C1C=CC=CO1");
  EXPECT_TRUE(IsHydroPosition(plain, pyran.Atom(0)));
  EXPECT_FALSE(IsHydroPosition(plain, pyran.Atom(1)));
  EXPECT_FALSE(IsHydroPosition(plain, pyran.Atom(5)));
  // A CH2 whose ring neighbours are both oxygens cannot be one.
  RingFixture dioxole = MakeRing("C1OC=CO1");
  EXPECT_FALSE(IsHydroPosition(plain, dioxole.Atom(0)));
  // NH of piperidine: a candidate next to carbon.
  EXPECT_TRUE(IsHydroPosition(plain, n.Atom(3)));
  // Quaternary ring carbon: only under style 15 with three ring bonds.
  RingFixture fused = MakeRing("C1CCC2(C)CCCCC2C1");
  EXPECT_FALSE(IsHydroPosition(plain, fused.Atom(3)));
  RingFixture bridge = MakeRing("C1CC2(CC1)CCCC2");
  EXPECT_FALSE(IsHydroPosition(s15, bridge.Atom(2)));  // four ring bonds
  RingFixture tri = MakeRing("CC12CCCCC1CCC2");
  EXPECT_TRUE(IsHydroPosition(s15, tri.Atom(1)));
  EXPECT_FALSE(IsHydroPosition(plain, tri.Atom(1)));
  // Fusion nitrogen (three ring bonds) versus a substituted ring nitrogen.
  RingFixture indolizidine = MakeRing("C1CCN2CCCC2C1");
  EXPECT_FALSE(IsHydroPosition(plain, indolizidine.Atom(3)));
  EXPECT_FALSE(IsHydroPosition(s13, indolizidine.Atom(3)));
  EXPECT_FALSE(IsHydroPosition(s15, indolizidine.Atom(3)));
  RingFixture methyl = MakeRing("CN1CCCCC1");
  EXPECT_FALSE(IsHydroPosition(plain, methyl.Atom(1)));
  EXPECT_TRUE(IsHydroPosition(s13, methyl.Atom(1)));
  EXPECT_TRUE(IsHydroPosition(s15, methyl.Atom(1)));
  // Charged nitrogen with hydrogen; a quaternary one only under 13 or 15.
  RingFixture ammonium = MakeRing("C1CC[NH2+]CC1");
  EXPECT_TRUE(IsHydroPosition(plain, ammonium.Atom(3)));
  RingFixture quaternary = MakeRing("C[N+]1(C)CCCCC1");
  EXPECT_FALSE(IsHydroPosition(plain, quaternary.Atom(1)));
  EXPECT_TRUE(IsHydroPosition(s13, quaternary.Atom(1)));
  // Charged carbon: a candidate unless it has three bonds.
  RingFixture anion = MakeRing("[CH-]1C=CC=C1");
  EXPECT_TRUE(IsHydroPosition(plain, anion.Atom(0)));
  RingFixture phosphorus = MakeRing("C1CC[PH]CC1");
  EXPECT_TRUE(IsHydroPosition(plain, phosphorus.Atom(3)));
  RingFixture sulfur = MakeRing("C1CCSCC1");
  EXPECT_FALSE(IsHydroPosition(s15, sulfur.Atom(3)));
}

}  // namespace
}  // namespace ZQIUPAC
