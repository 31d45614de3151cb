// Polycyclic ring names: the dispatch between the routes, spiro names
// (simple, polyspiro with its bounded search, unions of two named
// components), von Baeyer bicycles and their unsaturation endings.

#include "iupac/polycycle_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/bond_walk.h"
#include "iupac/fusion_names.h"
#include "iupac/locants.h"
#include "iupac/monocycle_names.h"
#include "iupac/name_dictionary.h"
#include "iupac/name_structure.h"
#include "iupac/naming_seams.h"
#include "iupac/ring_keys/ring_skeleton.h"
#include "iupac/ring_numbering.h"
#include "iupac/ring_tables.h"
#include "naming_presets.h"
#include "ring_support.h"
#include "system/error_handler.h"

namespace {

using iupac_test::NameOf;
using ZQIUPAC::LocantCode;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::PlainLocant;

struct NameCase {
  const char* smiles;
  const char* preset;
  const char* name;
};

TEST(PolycycleNames, SpiroAndVonBaeyerNames) {
  const NameCase cases[] = {
      {"C1CCC2(CC1)CCCC2", "default", "spiro[4.5]decane"},
      {"C1CCC2(CC1)CCCCC2", "default", "spiro[5.5]undecane"},
      // The replacement prefix always carries its locant. Of the numberings
      // a spiro bicycle allows (the direction round each ring, and which
      // ring comes first when both have one size), the lowest locants win:
      // the heteroatoms together, then by seniority (O before S before N),
      // then principal groups and substituents, whatever the input order.
      {"C1CCC2(CC1)CCOC2", "default", "2-oxaspiro[4.5]decane"},
      {"C1CCC2(CC1)COCC2", "default", "2-oxaspiro[4.5]decane"},
      {"C1CSC2(N1)CCCCC2", "iupac", "1-thia-4-azaspiro[4.5]decane"},
      {"N1CCSC12CCCCC2", "iupac", "1-thia-4-azaspiro[4.5]decane"},
      {"C1CCC2(CC1)OCCN2", "iupac", "1-oxa-4-azaspiro[4.5]decane"},
      {"O=C1CSC2(CCNCC2)N1", "iupac", "1-thia-4,8-diazaspiro[4.5]decan-3-one"},
      {"C1CCCC12NCCS2", "iupac", "1-thia-4-azaspiro[4.4]nonane"},
      {"CC1CCC2(C1)CCCCC2", "iupac", "2-methylspiro[4.5]decane"},
      {"C1CCC2(C1)CC(C)CCC2", "iupac", "7-methylspiro[4.5]decane"},
      {"OC1CCC2(CC1)CCCC2=O", "iupac", "8-hydroxyspiro[4.5]decan-1-one"},
      {"C1CC2CCC1C2", "iupac", "bicyclo[2.2.1]heptane"},
      {"C1CC2CCC1CC2", "iupac", "bicyclo[2.2.2]octane"},
      {"C1CC2CCC(C1)C2", "iupac", "bicyclo[3.2.1]octane"},
      {"C1CN2CCC1CC2", "iupac", "1-azabicyclo[2.2.2]octane"},
      {"C1CC2CCC12", "default", "bicyclo[2.2.0]hexane"},
      {"C1CCC2(C1)CCC1(CCCC1)CC2", "default", "dispiro[4.2.4^{8}.2^{5}]tetradecane"},
      // Of the numberings with the lowest descriptor, the lowest locants.
      {"C1COC2(C1)CCC1(CCOC1)CC2", "iupac", "1,10-dioxadispiro[4.2.4^{8}.2^{5}]tetradecane"},
      {"CC1CCC2(C1)CCC1(CCCC1)CC2", "iupac", "2-methyldispiro[4.2.4^{8}.2^{5}]tetradecane"},
      {"O=C1CCC2(C1)CCC1(CCCC1)CC2", "iupac", "dispiro[4.2.4^{8}.2^{5}]tetradecan-2-one"},
      // Two spiro atoms side by side: the segment between them is empty.
      {"C1CCC2(CC1)CCCCC21CCCCC1", "default", "dispiro[5.0.5^{7}.4^{6}]hexadecane"},
      // Unions of named components, through the indan record.
      {"C1CCC2(C1)CCc1ccccc21", "default", "spiro[cyclopentane-1,1'-indane]"},
      {"C1Cc2ccccc2C11CCc2ccccc12", "default", "1,1'-spirobi[indane]"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(NameOf(c.smiles, c.preset), c.name) << c.smiles;
}

TEST(PolycycleNames, LambdaRingAtomsLeaveTheListedSkeletons) {
  // A sulfur of four bonds, with a ring double bond or at a spiro union, is
  // not named by a listed skeleton ("2-benzothiophene", "1,2-benzothiazole"),
  // which would give it two: the von Baeyer name carries its lambda locant.
  const NameCase cases[] = {
      {"CS1=Cc2ccccc2C1", "default", "8-methyl-8$l^{4}-thiabicyclo[4.3.0]nona-1,3,5,7-tetraene"},
      {"CC(=O)N1Cc2ccccc2S12OC(=O)c1ccccc12", "default",
       "8-acetylspiro[7$l^{4}-thia-8-azabicyclo[4.3.0]nona-1,3,5-triene-7,7'-8-oxa-7$l^{4}-"
       "thiabicyclo[4.3.0]nona-1,3,5-triene]-9'-one"},
      {"C1SCc2ccccc21", "default", "1,3-dihydro-2-benzothiophene"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(NameOf(c.smiles, c.preset), c.name) << c.smiles;
}

TEST(PolycycleNames, SpiroOxygenCarriesItsLocant) {
  // A one-heteroatom spiro bicycle: the oxygen next to the spiro atom is 1,
  // and is named with its locant all the same.
  EXPECT_EQ(NameOf("C1CCC2(CC1)CCCO2", "default"), "1-oxaspiro[4.5]decane");
}

TEST(PolycycleNames, TrispiroSuperscriptsFollowTheStyle) {
  // Three segments or more: superscripts without style flag 1; under flag 1
  // they need two spiro atoms, which a trispiro union has.
  const std::string smiles = "C1CCC2(C1)CCC1(CC2)CCC2(CC1)CCCC2";
  const std::string plain = NameOf(smiles, "default");
  EXPECT_EQ(plain.rfind("trispiro[", 0), 0u) << plain;
  EXPECT_NE(plain.find("^{"), std::string::npos) << plain;
  const std::string iupac = NameOf(smiles, "iupac");
  EXPECT_NE(iupac.find("^{"), std::string::npos) << iupac;
}

TEST(PolycycleNames, BondLocantList) {
  using Pairs = std::vector<std::pair<LocantCode, LocantCode>>;
  EXPECT_EQ(ZQIUPAC::BondLocantList(Pairs{{PlainLocant(2), PlainLocant(3)},
                                          {PlainLocant(1), PlainLocant(6)}}),
            "1(6),2-");
  EXPECT_EQ(ZQIUPAC::BondLocantList(Pairs{{PlainLocant(5), PlainLocant(6)}}), "5-");
  // A lettered first end always shows its partner.
  const LocantCode fourA = MakeLocant(ZQIUPAC::kLocantKindPlain, 4, 1);
  EXPECT_EQ(ZQIUPAC::BondLocantList(Pairs{{fourA, PlainLocant(5)}}), "4a(5)-");
}

TEST(PolycycleNames, VonBaeyerBridgesAreNumberedInOrder) {
  // bicyclo[3.2.1]octane: the main bridge 2-4 from bridgehead 1 to 5, the
  // second bridge numbered from bridgehead 5 back (6 next to 5), the third
  // bridge 8.
  iupac_test::PerceivedPart part =
      iupac_test::PrepareRingPart("C1CC2CCC(C1)C2", iupac_test::Preset("iupac"));
  ROVeza::ZQDefaultMol ring;
  iupac_test::CopyRingZone(part, 1, ring);
  ZQIUPAC::NameFragment fragment;
  ASSERT_TRUE(ZQIUPAC::NameComplexRing(*part.context, fragment, ring));
  EXPECT_EQ(fragment.stem + fragment.ending, "bicyclo[3.2.1]octane");
  std::set<std::string> bonds;
  ROVeza::ZQForEachBondOfMol(ring, [&](ROVeza::ZQBondBase* bond) {
    int a = static_cast<int>(ZQIUPAC::LocantNumberOf(
        part.context->atoms[bond->GetBeginAtom()->GetMapNumber()].locant));
    int b = static_cast<int>(ZQIUPAC::LocantNumberOf(
        part.context->atoms[bond->GetEndAtom()->GetMapNumber()].locant));
    if (b < a) std::swap(a, b);
    bonds.insert(std::to_string(a) + "-" + std::to_string(b));
  });
  EXPECT_EQ(bonds, (std::set<std::string>{"1-2", "2-3", "3-4", "4-5", "5-6", "6-7", "1-7", "1-8",
                                          "5-8"}));
}

TEST(PolycycleNames, VonBaeyerNumberingTakesTheLowestLocants) {
  // The bridge lengths fix the numbering up to the starting bridgehead and
  // the order of bridges of equal length; of those numberings, heteroatoms,
  // then principal groups, then multiple bonds, then substituents take the
  // lowest locants.
  const NameCase cases[] = {
      {"C1=CC2CCC1C2", "iupac", "bicyclo[2.2.1]hept-2-ene"},
      {"OC1C2CCC(C2)C1", "iupac", "bicyclo[2.2.1]heptan-2-ol"},
      {"C1CC2CCC1CO2", "iupac", "2-oxabicyclo[2.2.2]octane"},
      // The ring oxygen, the acid groups, then the double bond.
      {"OC(=O)C1C2C=CC(O2)C1C(=O)O", "iupac", "7-oxabicyclo[2.2.1]hept-5-ene-2,3-dicarboxylic acid"},
      {"CC1CC2C=CC1C2", "iupac", "5-methylbicyclo[2.2.1]hept-2-ene"},
      {"CC12CCC(CC1)CC2O", "iupac", "1-methylbicyclo[2.2.2]octan-2-ol"},
      // Cocaine without stereo: the ester carbon next to the bridgehead is
      // 2, the benzoate 3, the nitrogen bridge 8.
      {"COC(=O)C1C(OC(=O)c2ccccc2)CC2CCC1N2C", "default",
       "methyl 3-benzoyloxy-8-methyl-8-azabicyclo[3.2.1]octane-2-carboxylate"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(NameOf(c.smiles, c.preset), c.name) << c.smiles;
}

TEST(PolycycleNames, UnnamedPolycycleAndTraces) {
  struct Trace {
    const char* smiles;
    const char* line;
  };
  // Twistane is in no table and neither spiro nor a bicycle.
  const Trace traces[] = {
      {"C1CC2CC3CC1CC23", "Unknown complex ring parent: C1CC2CC3C2CC1C3\n"},
      {"C1CCC2(CC1)CCCC2", "Simple spiro ring system\n"},
      {"C1CC2CCC1CC2", "Simple bridged ring system\n"},
  };
  const std::uint8_t saved = ZQIUPAC::NamingDebugLevel;
  for (const Trace& t : traces) {
    ZQIUPAC::NamingDebugLevel = 1;
    testing::internal::CaptureStdout();
    const std::string name = NameOf(t.smiles, "default");
    const std::string out = testing::internal::GetCapturedStdout();
    ZQIUPAC::NamingDebugLevel = saved;
    EXPECT_NE(out.find(t.line), std::string::npos) << t.smiles << "\n" << out;
  }
  const unsigned long before = ZQIUPAC::NamingSeamUseCounts().complexRings;
  EXPECT_EQ(NameOf("C1CC2CC3CC1CC23"), "BLAH");
  EXPECT_EQ(ZQIUPAC::NamingSeamUseCounts().complexRings, before + 1);
  EXPECT_EQ(ZQIUPAC::NamingSeamUseCounts().lastUnnamedPolycycle, "C1CC2CC3C2CC1C3");
}

TEST(PolycycleNames, SpiroUnionsThatAreNotNamed) {
  // A spiro atom joining a bicycle to a ring, with a second spiro atom: more
  // than one spiro atom in a union that is no union of monocycles.
  const std::string name = NameOf("C1CC2(CCC1)CC1(C2)CC2CCC1C2", "default");
  EXPECT_NE(name.find("spiro[BLAH]"), std::string::npos) << name;
}

// The ring system of each polycycle record as data/ring_names.tsv writes
// it, by table, name, condition and template, with standard hydrogens on
// the ring atoms that the record writes without them ("[As]", "[Si]").
std::map<std::string, std::string> ListedPolycycles() {
  std::map<std::string, std::string> out;
  for (const std::vector<std::string>& fields :
       iupac_test::RingNameRows({"ComplexRingName", "ComplexParentName"})) {
    if (fields.size() < 9) continue;
    ROVeza::ZQDefaultMol mol;
    EXPECT_TRUE(ROVeza::ZQReadSmilesString(mol, fields[7])) << fields[7];
    ROVeza::ZQForEachAtomOfMol(mol, [](ROVeza::ZQAtomBase* atom) {
      const unsigned element = atom->GetAtomicNumber();
      const unsigned valence = element == 14 ? 4 : element == 33 || element == 51 ? 3 : 0;
      if (valence > atom->GetExplicitValence() && atom->GetImplicitHCount() == 0)
        atom->SetImplicitHCount(valence - atom->GetExplicitValence());
    });
    std::string smiles;
    EXPECT_TRUE(ROVeza::ZQWriteSmilesString(smiles, mol, 0)) << fields[7];
    out[fields[0] + "\t" + fields[1] + "\t" + std::to_string(std::stoi(fields[4])) + "\t" +
        fields[8]] = smiles;
  }
  return out;
}

bool HasMetal(const char* key) {
  for (const char* metal : {"[Fe]", "[Co]", "[Cr]", "[Ni]", "[Os]", "[Ru]", "[V]"})
    if (std::strstr(key, metal) != nullptr) return true;
  return false;
}

// Every record of the two polycycle tables is reached: in a style where its
// condition holds and no earlier record of its key holds, the record's ring
// system is named with the record's stem (after any hydro prefixes); a
// record behind one that holds is reached as a fusion component, as its
// mark allows. The metallocenes, whose template search is slow, are checked
// at the table lookup, the first step of their naming.
TEST(PolycycleNames, EveryPolycycleRecordIsReached) {
  struct Table {
    const char* name;
    const ZQIUPAC::RingNameRecord* records;
    unsigned count;
  };
  const Table tables[] = {
      {"ComplexRingName", ZQIUPAC::ComplexRingName, ZQIUPAC::ComplexRingNameCount},
      {"ComplexParentName", ZQIUPAC::ComplexParentName, ZQIUPAC::ComplexParentNameCount}};
  const std::map<std::string, std::string> listed = ListedPolycycles();
  ASSERT_EQ(listed.size(), ZQIUPAC::ComplexRingNameCount + ZQIUPAC::ComplexParentNameCount);
  std::set<std::string> reached;
  for (const Table& t : tables) {
    for (unsigned i = 0; i < t.count; ++i) {
      const ZQIUPAC::RingNameRecord& record = t.records[i];
      const std::string where = std::string(t.name) + " " + record.name + " (" + record.key + ")";
      const auto smiles = listed.find(std::string(t.name) + "\t" + record.name + "\t" +
                                      std::to_string(record.condition) + "\t" + record.templ);
      ASSERT_NE(smiles, listed.end()) << where;
      ZQIUPAC::StylePreset style{};
      if (record.condition > 0) style.SetFlag(static_cast<unsigned>(record.condition), true);
      bool shadowed = false, shadowedAsComponent = false;
      for (unsigned j = 0; j < i; ++j) {
        const ZQIUPAC::RingNameRecord& earlier = t.records[j];
        if (std::strcmp(earlier.key, record.key) != 0) continue;
        if (!ZQIUPAC::StyleConditionHolds(earlier.condition, style)) continue;
        shadowed = true;
        if (earlier.fusionComponentMark != 0) shadowedAsComponent = true;
      }
      const std::string stem =
          record.name[0] == '-' || record.name[0] == '+' ? record.name + 1 : record.name;
      ZQIUPAC::NameFragment fragment;
      bool named = false;
      if (HasMetal(record.key)) {
        ASSERT_FALSE(shadowed) << where << " is never reached";
        named = ZQIUPAC::LookupRingTableName(t.records, fragment, record.key, style, false) ==
                &record;
      } else {
        iupac_test::PerceivedPart part = iupac_test::PrepareRingPart(smiles->second, style);
        if (!shadowed) {
          named = ZQIUPAC::NameRingSystem(*part.context, fragment, 1);
        } else {
          ASSERT_TRUE(record.fusionComponentMark != 0 && !shadowedAsComponent)
              << where << " is never reached";
          ROVeza::ZQDefaultMol ring;
          iupac_test::CopyRingZone(part, 1, ring);
          named = ZQIUPAC::NameFusionComponent(*part.context, fragment, ring,
                                               ZQIUPAC::kFusionPrefixMode);
        }
      }
      EXPECT_TRUE(named) << where;
      const std::size_t at = fragment.stem.rfind(stem);
      if (at == std::string::npos || at + stem.size() != fragment.stem.size()) {
        ADD_FAILURE() << where << " gave " << fragment.stem;
        continue;
      }
      reached.insert(stem);
    }
  }
  for (const char* telling : {"naphthalen", "benzofuran", "1,5-naphthyridin", "ferrocen", "indan"})
    EXPECT_EQ(reached.count(telling), 1u) << telling;
}

// A chain of n cyclohexanes, each joined to the next at one spiro atom.
std::string SpiroChain(unsigned n) {
  std::string smiles = "C1CCC2(CC1)";
  bool two = true;
  for (unsigned i = 2; i < n; ++i) {
    smiles += two ? "CCC1(CC2)" : "CCC2(CC1)";
    two = !two;
  }
  smiles += two ? "CCCCC2" : "CCCCC1";
  return smiles;
}

TEST(PolycycleNames, PolyspiroSearchStopsAtItsBudget) {
  EXPECT_EQ(ZQIUPAC::SpiroSearchBudget(10), 10000000ul);
  EXPECT_EQ(ZQIUPAC::SpiroSearchBudget(1000000), 64000000ul);
  testing::internal::CaptureStderr();
  const std::string name = NameOf(SpiroChain(40), "default");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(name.find("spiro[BLAH]"), std::string::npos) << name;
  EXPECT_NE(err.find("Spiro numbering search stopped after 10000000 steps for C1CCC2(CC1)"),
            std::string::npos)
      << err;
  // Short chains stay below the budget.
  EXPECT_EQ(NameOf(SpiroChain(3), "default"), "dispiro[5.2.5^{9}.2^{6}]hexadecane");
}

TEST(PolycycleNames, LargeRingWithTwoSpiroAtomsNeedsNoDeepStack) {
  // The spiro route walks the 100,000 atoms of the ring on its own stacks
  // (branch flooding and the numbering search); the whole naming is not
  // run, its canonical keys take long on a ring this size.
  constexpr unsigned kRing = 100000;
  ROVeza::ZQDefaultMol mol;
  std::vector<ROVeza::ZQAtomBase*> ring;
  ring.reserve(kRing);
  for (unsigned i = 0; i < kRing; ++i) ring.push_back(mol.NewAtom(6u));
  for (unsigned i = 0; i < kRing; ++i) mol.NewBond(ring[i], ring[(i + 1) % kRing], 1);
  for (unsigned at : {0u, kRing / 2}) {
    ROVeza::ZQAtomBase* a = mol.NewAtom(6u);
    ROVeza::ZQAtomBase* b = mol.NewAtom(6u);
    mol.NewBond(ring[at], a, 1);
    mol.NewBond(a, b, 1);
    mol.NewBond(b, ring[at], 1);
  }
  ROVeza::ZQForEachAtomOfMol(mol, [](ROVeza::ZQAtomBase* atom) {
    atom->SetImplicitHCount(atom->GetDegree() == 4 ? 0 : 2);
  });
  const ZQIUPAC::StylePreset& style = iupac_test::Preset("default");
  ZQIUPAC::NamingContext context(mol, style);
  context.BindAtoms();
  ZQIUPAC::PrepareRingSystemCopy(mol);
  ZQIUPAC::NameFragment fragment;
  bool result = false;
  ASSERT_TRUE(ZQIUPAC::NameSpiroSystem(context, fragment, mol, result));
  EXPECT_TRUE(result);
  EXPECT_EQ(fragment.stem.rfind("dispiro[2.49999.2^{50003}.49999^{3}]", 0), 0u)
      << fragment.stem.substr(0, 80);
  EXPECT_EQ(ZQIUPAC::FormatLocant(context.atoms[0].locant, false), "3");
}

}  // namespace
