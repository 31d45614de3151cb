// The fused-skeleton numbering table: the listed keys with their record
// counts and fusion flags, the shape of every template on its own skeleton,
// one distinct numbering per record, and the numberings the records give to
// carbocycles and to fused heterocycles.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/bond_walk.h"
#include "chem/notation/substructure_search.h"
#include "iupac/locants.h"
#include "iupac/ring_numbering.h"
#include "iupac/ring_tables.h"
#include "ring_support.h"

namespace ZQIUPAC {
namespace {

struct ListedNumberingKey {
  const char* key;
  unsigned records;
  int fusion;
};

#include "numbering_keys_listed.inc"

constexpr unsigned kListedKeyCount = sizeof(kListedNumberingKeys) / sizeof(kListedNumberingKeys[0]);

// The runs of equal keys of the compiled table: key -> (records, flags seen).
struct KeyRun {
  unsigned records = 0;
  std::set<int> flags;
  unsigned first = 0;
};

std::map<std::string, KeyRun> CompiledRuns() {
  std::map<std::string, KeyRun> runs;
  for (unsigned i = 0; i < NumberingTableCount; ++i) {
    KeyRun& run = runs[NumberingTable[i].key];
    if (run.records == 0) run.first = i;
    ++run.records;
    run.flags.insert(NumberingTable[i].fusion);
  }
  return runs;
}

// Orientations added to the listed ones: the 6-7-6 skeleton's only listed
// orientation cannot give a heteroatom of the two-atom side of the middle
// ring its lowest locant (5), so dibenzo[b,e]oxepine, its thia and aza
// analogues and their drugs were numbered as other compounds.
const std::map<std::string, unsigned> kAddedOrientations = {{"*1***2**3*****3***2*1", 1}};

TEST(NumberingTable, KeysRecordCountsAndFlagsAsListed) {
  EXPECT_EQ(NumberingTableCount, 261u);
  EXPECT_EQ(NumberingTable[NumberingTableCount].key, nullptr);
  const std::map<std::string, KeyRun> runs = CompiledRuns();
  EXPECT_EQ(runs.size(), 151u);
  ASSERT_EQ(kListedKeyCount, 151u);
  std::set<std::string> listed;
  for (const ListedNumberingKey& entry : kListedNumberingKeys) {
    listed.insert(entry.key);
    const auto it = runs.find(entry.key);
    if (it == runs.end()) {
      ADD_FAILURE() << "no numbering record for key " << entry.key;
      continue;
    }
    const auto added = kAddedOrientations.find(entry.key);
    EXPECT_EQ(it->second.records,
              entry.records + (added == kAddedOrientations.end() ? 0 : added->second))
        << "records of key " << entry.key;
    EXPECT_EQ(it->second.flags, std::set<int>{entry.fusion}) << "fusion flag of key " << entry.key;
    // The lookup finds the first record of the run, whatever its place.
    EXPECT_EQ(LookupNumberingTemplate(entry.key), &NumberingTable[it->second.first])
        << "lookup of key " << entry.key;
  }
  for (const auto& [key, run] : runs)
    EXPECT_EQ(listed.count(key), 1u) << "numbering key not listed: " << key;

  // The shape of the table: how many keys have one, two or four
  // orientations, and the fused bicycles left to von Baeyer names.
  std::map<unsigned, unsigned> keysByRecords;
  unsigned flagZeroKeys = 0, flagZeroRecords = 0;
  for (const auto& [key, run] : runs) {
    ++keysByRecords[run.records];
    if (run.flags.count(0) != 0) {
      ++flagZeroKeys;
      flagZeroRecords += run.records;
    }
  }
  EXPECT_EQ(keysByRecords, (std::map<unsigned, unsigned>{{1, 71}, {2, 65}, {4, 15}}));
  EXPECT_EQ(flagZeroKeys, 13u);
  EXPECT_EQ(flagZeroRecords, 24u);
}

// Every match of a record's template on its key's skeleton, matched as the
// numbering does it (degree only), each as the labels of the skeleton atoms
// in atom order. `limited` is set when the search stopped at its limit.
std::set<std::vector<unsigned>> LabelingsOnSkeleton(const NumberingRecord& record,
                                                    const ROVeza::ZQMolBase& skeleton,
                                                    bool& limited) {
  std::set<std::vector<unsigned>> labelings;
  ROVeza::ZQDefaultMol pattern;
  if (!ROVeza::ZQReadSmilesString(pattern, record.templ, false, false)) return labelings;
  ROVeza::ZQSubSearch search(pattern, ROVeza::ZQAtomOptExplicitDegree, 0);
  if (!search.IsValid()) return labelings;
  std::unique_ptr<ZQSystem::ZQIterBase<ROVeza::ZQMatchBase>> matches(
      search.Match(skeleton, false));
  unsigned count = 0;
  for (; matches && matches->IsValid(); ++*matches) {
    ++count;
    std::vector<unsigned> labels(skeleton.AtomCount(), 0);
    ZQSystem::ZQIterHolder<ROVeza::ZQMatchPair<ROVeza::ZQAtomBase>> pair(
        (**matches).AtomPairs());
    for (; !pair.AtEnd(); ++pair) labels[pair->second->GetIdx()] = pair->first->GetMass();
    labelings.insert(labels);
  }
  limited = count >= search.MatchLimit();
  return labelings;
}

// The bonds of a molecule as an adjacency matrix by atom index.
std::vector<std::vector<bool>> Adjacency(const ROVeza::ZQMolBase& mol) {
  std::vector<std::vector<bool>> bonded(mol.AtomCount(), std::vector<bool>(mol.AtomCount(), false));
  ROVeza::ZQForEachBondOfMol(mol, [&](ROVeza::ZQBondBase* bond) {
    bonded[bond->GetBeginIdx()][bond->GetEndIdx()] = true;
    bonded[bond->GetEndIdx()][bond->GetBeginIdx()] = true;
  });
  return bonded;
}

unsigned Degree(const std::vector<std::vector<bool>>& bonded, unsigned atom) {
  unsigned degree = 0;
  for (bool b : bonded[atom]) degree += b ? 1 : 0;
  return degree;
}

// Each template fits its own skeleton: it matches with fewer matches than
// the search limit; the labels walk the periphery (each label bonded to the
// next, the last peripheral one back to 1, which follows a fusion atom) and
// the interior atoms come after it. No two records of a key give the same
// numbering up to the skeleton's symmetry: the matches of one template are
// exactly the symmetric images of its numbering.
TEST(NumberingTable, TemplatesFitTheirSkeletonsAndDiffer) {
  const std::map<std::string, KeyRun> runs = CompiledRuns();
  for (const auto& [key, run] : runs) {
    ROVeza::ZQDefaultMol skeleton;
    ASSERT_TRUE(ROVeza::ZQReadSmilesString(skeleton, key.c_str())) << key;
    const unsigned n = skeleton.AtomCount();
    const std::vector<std::vector<bool>> bonded = Adjacency(skeleton);
    std::vector<std::set<std::vector<unsigned>>> perRecord;
    for (unsigned r = run.first; r < run.first + run.records; ++r) {
      const NumberingRecord& record = NumberingTable[r];
      bool limited = false;
      perRecord.push_back(LabelingsOnSkeleton(record, skeleton, limited));
      const std::set<std::vector<unsigned>>& labelings = perRecord.back();
      if (labelings.empty()) {
        ADD_FAILURE() << "template " << record.templ << " does not match its key " << key;
        continue;
      }
      EXPECT_FALSE(limited) << "template " << record.templ << " of key " << key
                            << " reaches the match limit";
      // One labelling in atom order, inverted to atoms by label.
      const std::vector<unsigned>& labels = *labelings.begin();
      std::vector<unsigned> atomOf(n + 1, 0);
      for (unsigned a = 0; a < n; ++a) atomOf[labels[a]] = a;
      // The periphery: the longest walk of consecutive labels from 1 that
      // closes back to 1; interior atoms may continue the walk.
      unsigned walk = 1;
      while (walk < n && bonded[atomOf[walk]][atomOf[walk + 1]]) ++walk;
      unsigned periphery = walk;
      while (periphery > 2 && !bonded[atomOf[periphery]][atomOf[1]]) --periphery;
      EXPECT_GT(periphery, 2u) << "the periphery of " << record.templ << " (key " << key
                               << ") does not close";
      EXPECT_EQ(Degree(bonded, atomOf[1]), 2u)
          << "1 is a fusion atom in " << record.templ << " (key " << key << ")";
      EXPECT_GT(Degree(bonded, atomOf[periphery]), 2u)
          << "1 does not follow a fusion atom in " << record.templ << " (key " << key << ")";
      for (unsigned label = periphery + 1; label <= n; ++label)
        EXPECT_GT(Degree(bonded, atomOf[label]), 2u)
            << "interior label " << label << " on a non-fusion atom in " << record.templ;
    }
    for (unsigned i = 0; i < perRecord.size(); ++i)
      for (unsigned j = i + 1; j < perRecord.size(); ++j)
        for (const std::vector<unsigned>& labels : perRecord[i])
          if (perRecord[j].count(labels) != 0) {
            ADD_FAILURE() << "records " << i + 1 << " and " << j + 1 << " of key " << key
                          << " give the same numbering";
            break;
          }
  }
}

// The telling records keep their templates: the indene skeleton's two
// orientations (3a/7a and 4a/7a) in their order, the three- and
// four-membered bicycle with flag 0, and phenanthrene's single template.
TEST(NumberingTable, TellingRecordsUnchanged) {
  const NumberingRecord* indene = LookupNumberingTemplate("*1***2****2*1");
  ASSERT_NE(indene, nullptr);
  EXPECT_STREQ(indene[0].templ, "[7*]1[6*][5*][4*]2[3*][2*][1*][9*]2[8*]1");
  EXPECT_STREQ(indene[1].templ, "[2*]1[3*][4*][5*]2[6*][7*][8*][9*]2[1*]1");
  EXPECT_EQ(indene[0].fusion, 1);
  const NumberingRecord* small = LookupNumberingTemplate("*1**2*1**2");
  ASSERT_NE(small, nullptr);
  EXPECT_STREQ(small->templ, "[4*]1[5*][6*]2[3*]1[2*][1*]2");
  EXPECT_EQ(small->fusion, 0);
  const NumberingRecord* phenanthrene = LookupNumberingTemplate("*1***2*(*1)***3*2****3");
  ASSERT_NE(phenanthrene, nullptr);
  EXPECT_STREQ(phenanthrene->templ,
               "[10*]1[11*][12*][13*]2[8*]([9*]1)[7*][6*][5*]3[4*][3*][2*][1*][14*]32");
  EXPECT_STRNE(phenanthrene[1].key, phenanthrene->key);
}

}  // namespace
}  // namespace ZQIUPAC
