// The PartName table against its listed names. The data is kept in three
// files that each hold one stretch of the listed order; a file may still be
// short of its stretch, so the expected sequence is made of the first records
// of each stretch, as many as the file holds.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "iupac/name_dictionary.h"
#include "iupac/style_preset.h"
#include "naming_presets.h"

namespace {

using namespace ZQIUPAC;

const char* const kPartNamesInOrder[] = {
#include "part_names_listed.inc"
};
constexpr unsigned kPartNameTotal = sizeof kPartNamesInOrder / sizeof kPartNamesInOrder[0];

// Names of the list that are plainly wrong and are mended in the table: a
// bromine acid listed under a chlorine name among the bromine acids, and a
// misspelt acid.
struct Renamed {
  unsigned index;  // in the listed order
  const char* listed;
  const char* name;
};
constexpr Renamed kRenamed[] = {{1025, "dithiochloric S-acid", "dithiobromic S-acid"},
                                {1522, "madelic acid", "mandelic acid"}};

// Records whose real structure keys elsewhere than the list puts them: the
// list has dansic acid (5-(dimethylamino)naphthalene-1-sulfonic acid) and
// naphthionic acid (4-aminonaphthalene-1-sulfonic acid), with their anions,
// trading places, each place fitting only the other acid's key. They are in
// the table, only not at their listed place.
constexpr const char* kMoved[] = {"dansic acid", "dansate", "naphthionic acid", "naphthionate"};

bool IsMoved(const std::string& name) {
  for (const char* moved : kMoved)
    if (name == moved) return true;
  return false;
}

// The listed names with the mended ones.
std::vector<std::string> ListedNames() {
  std::vector<std::string> names(kPartNamesInOrder, kPartNamesInOrder + kPartNameTotal);
  for (const Renamed& r : kRenamed) {
    EXPECT_EQ(names[r.index], r.listed);
    names[r.index] = r.name;
  }
  return names;
}

struct Stretch {
  const char* file;
  unsigned first;  // index of the stretch's first name in the listed order
  unsigned end;
};
constexpr Stretch kStretches[] = {
    {"part_names_1.tsv", 0, 569}, {"part_names_2.tsv", 569, 1021}, {"part_names_3.tsv", 1021, 1589}};

// Records of a data file: lines that are neither empty nor comments.
std::vector<std::string> RecordNames(const char* file) {
  std::ifstream in(std::string(VK_SOURCE_DIR) + "/libs/iupac/data/" + file, std::ios::binary);
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    names.push_back(line.substr(0, line.find('\t')));
  }
  return names;
}

TEST(PartNames, ListedNamesAreWhole) {
  ASSERT_EQ(kPartNameTotal, 1589u);
  EXPECT_STREQ(kPartNamesInOrder[0], "hypoboric acid");
  EXPECT_STREQ(kPartNamesInOrder[kPartNameTotal - 1], "3-thenoate");
}

// Each file holds the start of its stretch in the listed order...
TEST(PartNames, DataFilesFollowTheListedOrder) {
  const std::vector<std::string> listed = ListedNames();
  for (const Stretch& s : kStretches) {
    const std::vector<std::string> names = RecordNames(s.file);
    ASSERT_LE(names.size(), s.end - s.first) << s.file;
    for (unsigned i = 0; i < names.size(); ++i)
      ASSERT_EQ(names[i], listed[s.first + i])
          << s.file << " record " << i + 1 << " is not the listed name";
  }
}

// ...and the byte order of the keys puts every record back where it is
// listed: a name out of place means a wrong structure (or a writer fault).
TEST(PartNames, KeysSortIntoTheListedOrder) {
  const std::vector<std::string> listed = ListedNames();
  std::vector<std::string> expected;
  size_t moved = 0;
  for (const Stretch& s : kStretches) {
    const size_t held = RecordNames(s.file).size();
    for (unsigned i = 0; i < held; ++i) {
      if (IsMoved(listed[s.first + i])) ++moved;
      else expected.push_back(listed[s.first + i]);
    }
  }
  ASSERT_EQ(PartNameCount, expected.size() + moved);
  size_t next = 0, movedFound = 0;
  for (unsigned i = 0; i < PartNameCount; ++i) {
    if (IsMoved(PartName[i].name)) {
      ++movedFound;
      continue;
    }
    ASSERT_EQ(PartName[i].name, expected[next++])
        << "PartName record " << i << " (key " << PartName[i].key << ") out of place";
  }
  EXPECT_EQ(movedFound, moved);
}

// The name a part gets under a style, or "untouched" when no record applies;
// the class is checked where it matters.
std::string Part(const char* key, const StylePreset& style, int* partClass = nullptr) {
  PartEntry entry;
  entry.key = key;
  entry.name = "untouched";
  entry.partClass = -1;
  LookupPartName(entry, style);
  if (partClass) *partClass = entry.partClass;
  return entry.name;
}

// Runs of one key: the first record whose condition holds wins, the
// unconditional record serves every other style.
TEST(PartNames, TellingRuns) {
  const StylePreset plain;
  EXPECT_EQ(Part("C#C", MakeStylePreset({13})), "ethyne");
  EXPECT_EQ(Part("C#C", MakeStylePreset({4})), "ethyne");
  EXPECT_EQ(Part("C#C", MakeStylePreset({1, 3})), "acetylene");
  EXPECT_EQ(Part("C#C", plain), "acetylene");

  EXPECT_EQ(Part("C(=N)N", MakeStylePreset({3})), "formamidine");
  EXPECT_EQ(Part("C(=N)N", MakeStylePreset({13})), "formamidine");
  EXPECT_EQ(Part("C(=N)N", MakeStylePreset({15})), "imidoformamide");
  EXPECT_EQ(Part("C(=N)N", MakeStylePreset({3, 15})), "formamidine");
  EXPECT_EQ(Part("C(=N)N", MakeStylePreset({1, 4})), "methanimidamide");
  EXPECT_EQ(Part("C(=N)N", plain), "methanimidamide");

  int partClass = 0;
  EXPECT_EQ(Part("C(=O)[O-]", MakeStylePreset({4}), &partClass), "methanoate");
  EXPECT_EQ(partClass, kPartAnion);
  EXPECT_EQ(Part("C(=O)[O-]", plain), "formate");
  EXPECT_EQ(Part("Br", MakeStylePreset({1}), &partClass), "hydrogen bromide");
  EXPECT_EQ(partClass, kPartNeutral);
  EXPECT_EQ(Part("Br", plain), "bromane");

  EXPECT_EQ(Part("[NH4+]", MakeStylePreset({16}), &partClass), "ammonium");
  EXPECT_EQ(partClass, kPartCation);
  EXPECT_EQ(Part("[NH4+]", MakeStylePreset({1, 3}), &partClass), "azanium");
  EXPECT_EQ(partClass, kPartCation);

  EXPECT_EQ(Part("O", MakeStylePreset({1}), &partClass), "water");
  EXPECT_EQ(partClass, kPartNeutral);
  EXPECT_EQ(Part("O", MakeStylePreset({3, 4})), "oxidane");
  EXPECT_EQ(Part("Cl", MakeStylePreset({1})), "hydrogen chloride");
  EXPECT_EQ(Part("Cl", plain), "chlorane");
  EXPECT_EQ(Part("CC(=O)O", MakeStylePreset({4})), "ethanoic acid");
  EXPECT_EQ(Part("CC(=O)O", MakeStylePreset({1, 3})), "acetic acid");
  // Keys whose records all carry a condition: without it the part is named
  // by rules.
  EXPECT_EQ(Part("N", MakeStylePreset({16})), "ammonia");
  EXPECT_EQ(Part("N", MakeStylePreset({1, 3, 4})), "untouched");
  EXPECT_EQ(Part("Cc1ccccc1", plain), "toluene");
  EXPECT_EQ(Part("Cc1ccccc1", MakeStylePreset({4})), "untouched");
  EXPECT_EQ(Part("CC(=O)C", MakeStylePreset({1})), "acetone");
  EXPECT_EQ(Part("CC(=O)C", MakeStylePreset({3, 4})), "untouched");
}

// Keys with double-bond stereo are looked up only under style flag 6 (the
// naming writes them then); the same constitution without stereo has its own
// record.
TEST(PartNames, StereoKeysStandApartFromTheirConstitution) {
  const StylePreset stereo = MakeStylePreset({6});
  EXPECT_EQ(Part("C(=C/C(=O)O)\\C(=O)O", stereo), "fumaric acid");
  EXPECT_EQ(Part("C(=C\\C(=O)O)\\C(=O)O", stereo), "maleic acid");
  int partClass = 0;
  EXPECT_EQ(Part("C(=C\\C(=O)[O-])\\C(=O)[O-]", stereo, &partClass), "maleate");
  EXPECT_EQ(partClass, kPartAnion);
  EXPECT_EQ(Part("C(=CC(=O)O)C(=O)O", StylePreset()), "but-2-enedioic acid");
}

// Net charge of a key: the sum of the charges written in its bracket atoms
// ("[O-]", "[N+2]", "[S-2]", "[N++]").
int KeyCharge(const char* key) {
  int charge = 0;
  for (const char* p = key; *p; ++p) {
    if (*p != '[') continue;
    const char* close = std::strchr(p, ']');
    if (!close) break;
    for (const char* q = p + 1; q < close; ++q) {
      if (*q != '+' && *q != '-') continue;
      const int sign = *q == '+' ? 1 : -1;
      int n = 0;
      if (q + 1 < close && q[1] >= '0' && q[1] <= '9') {
        for (++q; q < close && *q >= '0' && *q <= '9'; ++q) n = n * 10 + (*q - '0');
        --q;
      } else {
        for (; q < close && *q == (sign > 0 ? '+' : '-'); ++q) ++n;
        --q;
      }
      charge += sign * n;
    }
    p = close;
  }
  return charge;
}

// The size of the table, its keys with several records and how its records
// divide among conditions and classes. The class of every record follows the
// charge of its part, because the class decides how the parts of a salt are
// joined and multiplied; so the table holds more anions and cations than the
// class totals once stated for it (1402 neutral, 160 anion, 27 cation), which
// it does not meet by design: the class counts below are those of the charges.
// Likewise eight records once limited to the traditional style (the
// homonuclear diatomics "molecular hydrogen" to "molecular iodine" and
// "nitric oxide") hold for every style, since nothing else names those
// molecules: 778 unconditional records and 592 under style flag 3 in place of
// 770 and 600.
TEST(PartNames, StatedCounts) {
  ASSERT_EQ(PartNameCount, 1589u);
  std::map<int, unsigned> conditions, classes;
  unsigned sharedKeys = 0;
  for (unsigned i = 0; i < PartNameCount; ++i) {
    const PartNameRecord& r = PartName[i];
    ++conditions[r.condition];
    ++classes[r.partClass];
    const int charge = KeyCharge(r.key);
    const int wantClass = charge > 0 ? kPartCation : charge < 0 ? kPartAnion : kPartNeutral;
    EXPECT_EQ(r.partClass, wantClass) << "\"" << r.name << "\" " << r.key << " has charge " << charge;
    if (i > 0 && std::strcmp(PartName[i - 1].key, r.key) == 0 &&
        (i == 1 || std::strcmp(PartName[i - 2].key, r.key) != 0))
      ++sharedKeys;
  }
  EXPECT_EQ(sharedKeys, 262u) << "keys with several records";
  const std::map<int, unsigned> wantConditions = {{0, 778}, {3, 592}, {1, 99}, {15, 26}, {13, 25},
                                                  {-4, 20}, {4, 19},  {16, 14}, {2, 10}, {11, 6}};
  EXPECT_EQ(conditions, wantConditions);
  const std::map<int, unsigned> wantClasses = {
      {kPartCation, 37}, {kPartNeutral, 1281}, {kPartAnion, 271}};
  EXPECT_EQ(classes, wantClasses);
}

// Each kind of name answers to the styles of its kind: traditional-only
// trivial names, retained names of the default and traditional styles, names
// for every style but the systematic one, the autonom "... acid anion" forms,
// CAS and acdname forms and the iupac79 "n-" alkanes; the last record of a
// run serves every other style, or none when the run has no unconditional
// record.
TEST(PartNames, KindsOfNameFollowTheirStyles) {
  using iupac_test::Preset;
  struct Case {
    const char* key;
    const char* style;
    const char* name;
  };
  const Case cases[] = {
      {"CCC", "iupac79", "n-propane"},
      {"CCC", "traditional", "untouched"},
      {"CC(=O)[O-]", "autonom", "acetic acid anion"},
      {"CC(=O)[O-]", "systematic", "ethanoate"},
      {"CC(=O)[O-]", "default", "acetate"},
      {"C(=S)[O-]", "traditional", "thioformate"},
      {"C(=S)[O-]", "autonom", "thioformic acid anion"},
      {"C(=S)[O-]", "acdname", "thioformate"},
      {"C(=S)[O-]", "iupac", "methanethioate"},
      {"C(=O)(C(=O)O)O", "cas", "ethanedioic acid"},
      {"C(=O)(C(=O)O)O", "iupac", "oxalic acid"},
      {"C(=O)(C(=O)O)O", "systematic", "untouched"},
      {"C(=O)(Cl)Cl", "traditional", "phosgene"},
      {"C(=O)(Cl)Cl", "casindex", "carbonic dichloride"},
      {"C(=O)(Cl)Cl", "systematic", "carbonyl dichloride"},
      {"N=O", "default", "nitrosyl hydride"},
      {"N=O", "autonom", "nitroxyl"},
      {"c1ccc2c(c1)cc[nH]2", "iupac93", "indole"},
      {"c1ccc2c(c1)cc[nH]2", "systematic", "untouched"},
      {"c1ccc(cc1)C(=O)c2ccccc2", "cas", "benzophenone"},
      {"c1ccc(cc1)C(=O)c2ccccc2", "systematic", "untouched"},
      {"c1ccc(cc1)c2ccccc2", "acdname", "biphenyl"},
      {"c1ccc(cc1)c2ccccc2", "iupac", "1,1'-biphenyl"},
      {"c1ccc(c(c1)C(=O)O)O", "default", "salicylic acid"},
      {"c1ccc(c(c1)C(=O)O)O", "iupac", "untouched"},
      {"Cn1cnc2c1c(=O)n(c(=O)n2C)C", "traditional", "caffeine"},
      {"Cn1cnc2c1c(=O)n(c(=O)n2C)C", "default", "untouched"},
      // Homonuclear diatomics and nitric oxide have no name by rules, so
      // their names serve every style.
      {"ClCl", "traditional", "molecular chlorine"},
      {"ClCl", "iupac", "molecular chlorine"},
      {"[HH]", "default", "molecular hydrogen"},
      {"N#N", "cas", "molecular nitrogen"},
      {"[N]=O", "iupac", "nitric oxide"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Part(c.key, Preset(c.style)), c.name) << c.key << " under " << c.style;
}

// Onium ions: the traditional form under style flag 16 stands right before
// the systematic cation name that serves every other style; ammonia is the
// one neutral part named only under that flag.
TEST(PartNames, OniumFormsPrecedeTheirSystematicCation) {
  unsigned onium = 0;
  for (unsigned i = 0; i < PartNameCount; ++i) {
    const PartNameRecord& r = PartName[i];
    if (r.condition != 16) continue;
    if (std::strcmp(r.key, "N") == 0) {
      EXPECT_EQ(r.partClass, kPartNeutral);
      continue;
    }
    ++onium;
    EXPECT_EQ(r.partClass, kPartCation) << r.name;
    ASSERT_LT(i + 1, PartNameCount);
    const PartNameRecord& next = PartName[i + 1];
    EXPECT_STREQ(next.key, r.key) << r.name;
    EXPECT_EQ(next.condition, 0) << r.name;
    EXPECT_EQ(next.partClass, kPartCation) << r.name;
  }
  EXPECT_EQ(onium, 13u);
}

}  // namespace
