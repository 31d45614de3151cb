// Fusion names: two-component names with their descriptors, benzo-fused
// heterorings, tricycles of three monocycles, the component texts, the
// seniority of fusion components with its three skeleton tables and the
// periphery walk that letters the sides of a base component.

#include "iupac/fusion_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "iupac/fusion_periphery.h"
#include "iupac/name_structure.h"
#include "iupac/polycycle_names.h"
#include "iupac/ring_numbering.h"
#include "iupac/ring_keys/ring_skeleton.h"
#include "naming_presets.h"
#include "ring_support.h"
#include "system/iterator.h"

namespace {

using iupac_test::NameOf;

TEST(FusionNames, NamesAndNumbering) {
  struct Case {
    const char* smiles;
    const char* preset;
    const char* name;
  };
  const Case cases[] = {
      {"o1ccc2ncccc12", "default", "furo[3,2-b]pyridine"},
      {"o1ccc2cccnc12", "default", "furo[2,3-b]pyridine"},
      {"c1ccc2OC=COc2c1", "default", "1,4-benzodioxine"},
      {"c1ccc2OCCOc2c1", "default", "2,3-dihydro-1,4-benzodioxine"},
      // The benzene ring is numbered on from the (L-2)a atom in either
      // direction of the hetero ring: 6 next to the oxygen's 5a (the two
      // isomers differ in which benzene atom is next to it).
      {"Cc1cc2c(cc1Cl)S(=O)(=O)N(CCO2)C", "default",
       "8-chloro-2,7-dimethyl-3,4-dihydro-5,1,2-benzoxathiazepine 1,1-dioxide"},
      {"Cc1cc2c(cc1Cl)OCCN(C)S2(=O)=O", "default",
       "7-chloro-2,8-dimethyl-3,4-dihydro-5,1,2-benzoxathiazepine 1,1-dioxide"},
      {"C1Cc2cccnc2C1", "default", "6,7-dihydro-5H-cyclopenta[b]pyridine"},
      {"C1Cc2cccnc2C1", "iupac", "6,7-dihydro-5H-cyclopenta[b]pyridine"},
      {"c1cnc2c(c1)nnc1cccnc12", "default", "dipyrido[BLAH,BLAH]pyridazine"},
      // Fused heterocycles numbered from the skeleton records, each on a
      // substituent that shows the numbering: the indene skeleton with a
      // bridgehead nitrogen numbered on its own (N4), the naphthalene and
      // pentalene skeletons, a base that is itself fused (indole), and aza
      // analogues of the anthracene and phenanthrene skeletons, whose
      // carbocycles keep retained numberings.
      {"Cc1cn2ccccc2n1", "default", "2-methylimidazo[1,2-a]pyridine"},
      {"Cc1nnc2ccccn12", "default", "3-methyl-[1,2,4]triazolo[4,3-a]pyridine"},
      {"Cc1cc2ncccc2o1", "default", "2-methylfuro[3,2-b]pyridine"},
      {"Cc1c[nH]c2ncccc12", "default", "3-methyl-1H-pyrrolo[2,3-b]pyridine"},
      {"c1ncc2ccc(C)nc2n1", "default", "7-methylpyrido[2,3-d]pyrimidine"},
      {"Cc1cnc2ncccc2n1", "default", "2-methylpyrido[2,3-b]pyrazine"},
      {"c1cc2sccc2s1", "default", "thieno[3,2-b]thiophene"},
      {"Cc1csc2ccsc12", "default", "3-methylthieno[3,2-b]thiophene"},
      {"c1ccc2c(c1)[nH]c1ncccc12", "default", "9H-pyrido[2,3-b]indole"},
      {"Cc1ccc2[nH]c3ncccc3c2c1", "default", "6-methyl-9H-pyrido[2,3-b]indole"},
      {"Cc1ccc2cc3ncccc3cc2c1", "default", "7-methylbenzo[g]quinoline"},
      {"Cc1ccnc2cc3ccccc3cc12", "default", "4-methylbenzo[g]quinoline"},
      {"Cc1ccc2ccc3ccccc3c2n1", "default", "2-methylbenzo[h]quinoline"},
      {"Cc1ccc2c(n1)ccc1ccccc12", "default", "3-methylbenzo[f]quinoline"},
      // The 6-7-6 skeleton with its heteroatom next to a fusion atom of the
      // two-atom side: the second orientation gives it locant 5 (the
      // doxepin core); the carbocycle keeps its CH2 at 5.
      {"O=C1c2ccccc2COc2ccccc12", "default", "6H-benzo[c][1]benzoxepin-11-one"},
      {"Cc1ccc2c(c1)COc1ccccc1C2", "default", "8-methyl-6,11-dihydrobenzo[c][1]benzoxepine"},
      {"c1ccc2c(c1)CSc1ccccc1C2", "default", "6,11-dihydrobenzo[c][1]benzothiepine"},
      {"O=C1c2ccccc2CCc2ccccc12", "default", "10,11-dihydrodibenzo[BLAH,BLAH][7]annulen-5-one"},
      // Purine keeps its own numbering; its sides are lettered around the
      // periphery (1-2 a ... 4-9 d, 9-8 e, 8-7 f, 7-5 g, 5-6 h, 6-1 i): the
      // imidazole on N1 and C6 is on side i (1,N6-ethenoadenine).
      {"c1cn2cnc3[nH]cnc3c2n1", "default", "3H-imidazo[2,1-i]purine"},
      {"Cn1cnc2c1ncn1ccnc21", "default", "3-methylimidazo[2,1-i]purine"},
      {"c1nc2c3ncnn3cnc2[nH]1", "default", "3H-[1,2,4]triazolo[5,1-i]purine"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.smiles, c.preset), c.name) << c.smiles;
}

// The atoms of the molecule in index order.
std::vector<ROVeza::ZQAtomBase*> AtomsOf(const ROVeza::ZQMolBase& mol) {
  std::vector<ROVeza::ZQAtomBase*> atoms;
  for (ZQSystem::ZQIterHolder<ROVeza::ZQAtomBase> atom(mol.IterAtoms()); atom; ++atom) atoms.push_back(atom.Target());
  return atoms;
}

TEST(FusionNames, PeripheryWalksAroundTheRingsNeverAcrossAFusionBond) {
  struct Case {
    const char* smiles;  // atoms 0 and 1: the first side
    std::vector<unsigned> order;
  };
  const Case cases[] = {
      // Naphthalene, numbered along its periphery.
      {"c1cccc2ccccc12", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      // Purine in the order of its locants 1 to 9: 1, 2, 3, 4, 9, 8, 7, 5, 6.
      {"n1cnc2c(c1)nc[nH]2", {0, 1, 2, 3, 8, 7, 6, 4, 5}},
      // Anthracene in the order 1, 2, 3, 4, 4a, 10, 10a, 5 ... 8a, 9, 9a.
      {"c1cccc2cc3ccccc3cc12", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      // Biphenylene: the bonds 4a-4b and 8a-8b are on the periphery, though
      // both their ends are fusion atoms.
      {"c1ccc2c(c1)-c1ccccc1-2", {0, 1, 2, 3, 11, 10, 9, 8, 7, 6, 4, 5}},
  };
  for (const Case& c : cases) {
    ROVeza::ZQDefaultMol mol;
    ASSERT_TRUE(ROVeza::ZQReadSmilesString(mol, c.smiles)) << c.smiles;
    ZQIUPAC::FusionPeriphery periphery;
    std::vector<ROVeza::ZQAtomBase*> order;
    const std::vector<ROVeza::ZQAtomBase*> atoms = AtomsOf(mol);
    ASSERT_TRUE(periphery.Walk(atoms[0], atoms[1], order)) << c.smiles;
    std::vector<unsigned> indexes;
    for (const ROVeza::ZQAtomBase* atom : order) indexes.push_back(atom->GetIdx());
    EXPECT_EQ(indexes, c.order) << c.smiles;
  }
  // No walk from a side that is a fusion bond or no ring bond.
  ROVeza::ZQDefaultMol purine;
  ASSERT_TRUE(ROVeza::ZQReadSmilesString(purine, "n1cnc2c(c1)ncn2C"));
  const std::vector<ROVeza::ZQAtomBase*> a = AtomsOf(purine);
  ZQIUPAC::FusionPeriphery periphery;
  std::vector<ROVeza::ZQAtomBase*> order;
  EXPECT_FALSE(periphery.Walk(a[3], a[4], order));
  EXPECT_TRUE(order.empty());
  EXPECT_FALSE(periphery.Walk(a[8], a[9], order));
  using Side = ZQIUPAC::FusionPeriphery::Side;
  EXPECT_EQ(periphery.KindOf(a[3]->FindBond(a[4])), Side::kFusion);
  EXPECT_EQ(periphery.KindOf(a[3]->FindBond(a[8])), Side::kPeripheral);
  EXPECT_EQ(periphery.KindOf(a[8]->FindBond(a[9])), Side::kNotInRing);
}

TEST(FusionNames, FuropyridineLocants) {
  iupac_test::PerceivedPart part = iupac_test::PrepareRingPart("o1ccc2ncccc12");
  ROVeza::ZQDefaultMol ring;
  iupac_test::CopyRingZone(part, 1, ring);
  ZQIUPAC::NameFragment fragment;
  ASSERT_TRUE(ZQIUPAC::NumberByNumberingTable(ring, *part.context, fragment));
  // SMILES order: O, C, C, C (fusion), N, C, C, C, C (fusion).
  const char* expected[] = {"1", "2", "3", "3a", "4", "5", "6", "7", "7a"};
  for (unsigned i = 0; i < 9; ++i)
    EXPECT_EQ(ZQIUPAC::FormatLocant(part.context->atoms[i].locant, false), expected[i]) << i;
}

TEST(FusionNames, BenzodioxineFusionAtomsAndTrace) {
  const std::uint8_t saved = ZQIUPAC::NamingDebugLevel;
  ZQIUPAC::NamingDebugLevel = 1;
  testing::internal::CaptureStdout();
  iupac_test::PerceivedPart part = iupac_test::PrepareRingPart("c1ccc2OC=COc2c1");
  ROVeza::ZQDefaultMol ring;
  iupac_test::CopyRingZone(part, 1, ring);
  ZQIUPAC::NameFragment fragment;
  const bool named = ZQIUPAC::NameComplexRing(*part.context, fragment, ring);
  const std::string out = testing::internal::GetCapturedStdout();
  ZQIUPAC::NamingDebugLevel = saved;
  ASSERT_TRUE(named);
  EXPECT_NE(out.find("Simple benzo fused ring system\n"), std::string::npos) << out;
  EXPECT_EQ(fragment.stem + fragment.ending, "1,4-benzodioxine");
  // Atoms 3 and 8 are the fusion atoms.
  const std::string a = ZQIUPAC::FormatLocant(part.context->atoms[3].locant, false);
  const std::string b = ZQIUPAC::FormatLocant(part.context->atoms[8].locant, false);
  EXPECT_TRUE((a == "4a" && b == "8a") || (a == "8a" && b == "4a")) << a << " " << b;
}

ROVeza::ZQDefaultMol Component(const char* smiles) {
  ROVeza::ZQDefaultMol mol;
  EXPECT_TRUE(ROVeza::ZQReadSmilesString(mol, smiles)) << smiles;
  ZQIUPAC::PrepareRingSystemCopy(mol);
  return mol;
}

TEST(FusionNames, ComponentSeniority) {
  struct Case {
    const char* x;
    const char* y;
    int expected;
  };
  const Case cases[] = {
      {"c1ccncc1", "c1ccoc1", 1},            // a nitrogen ring beats any other
      {"c1ccoc1", "c1ccncc1", -1},
      {"c1ccc2ccccc2c1", "c1ccccc1", 1},     // more rings
      {"C1CCCCCC1", "C1CCCCC1", 1},          // larger ring
      {"c1cnncc1", "c1ccncc1", 1},           // more heteroatoms
      {"c1cocn1", "c1c[nH]cn1", 1},          // more kinds (two heteroatoms each)
      {"c1ccncc1", "c1ccncc1", 0},
      // Larger rings by the ring-size table: 6+6 beats 6+5.
      {"c1ccc2ccccc2c1", "c1ccc2CCCc2c1", 1},
      // Linear three rings beat angular ones.
      {"c1ccc2cc3ccccc3cc2c1", "c1ccc2c(c1)ccc1ccccc12", 1},
  };
  for (const Case& c : cases) {
    const ROVeza::ZQDefaultMol x = Component(c.x), y = Component(c.y);
    EXPECT_EQ(ZQIUPAC::CompareFusionComponents(x, y), c.expected) << c.x << " vs " << c.y;
  }
}

// The skeleton with "*" atoms of a structure, or its saturated form.
std::string KeyOf(const char* smiles, bool bare) {
  ROVeza::ZQDefaultMol mol = Component(smiles);
  return bare ? ZQIUPAC::BareRingKey(mol) : ZQIUPAC::SaturatedRingKey(mol);
}

TEST(FusionNames, SeniorityTablesAreWholeSortedAndWrittenByTheWriter) {
  EXPECT_EQ(ZQIUPAC::RingSizesTableCount, 18u);
  EXPECT_EQ(ZQIUPAC::FusionPriority1Count, 9u);
  EXPECT_EQ(ZQIUPAC::FusionPriority2Count, 66u);
  struct Table {
    const ZQIUPAC::FusionSeniorityRecord* records;
    unsigned count;
    bool bare;
  };
  const Table tables[] = {{ZQIUPAC::RingSizesTable, ZQIUPAC::RingSizesTableCount, true},
                          {ZQIUPAC::FusionPriority1, ZQIUPAC::FusionPriority1Count, true},
                          {ZQIUPAC::FusionPriority2, ZQIUPAC::FusionPriority2Count, false}};
  for (const Table& t : tables) {
    for (unsigned i = 0; i < t.count; ++i) {
      const char* key = t.records[i].key;
      if (i > 0) {
        EXPECT_LE(std::strcmp(t.records[i - 1].key, key), 0) << key;
      }
      // The key read as a structure of its skeleton ("*" atoms as carbon)
      // and written again comes out byte-identical.
      std::string structure = key;
      for (char& ch : structure)
        if (ch == '*') ch = 'C';
      EXPECT_EQ(KeyOf(structure.c_str(), t.bare), key);
      EXPECT_EQ(ZQIUPAC::LookupFusionSeniority(t.records, t.count, key), t.records[i].value)
          << key;
    }
    EXPECT_EQ(ZQIUPAC::LookupFusionSeniority(t.records, t.count, "C1CC1"), 0);
  }
  EXPECT_EQ(ZQIUPAC::LookupFusionSeniority(ZQIUPAC::FusionPriority2,
                                           ZQIUPAC::FusionPriority2Count, "C1CCC2COCCCC2C1"),
            2);
}

TEST(FusionNames, PrefixAndBaseTexts) {
  iupac_test::PerceivedPart part = iupac_test::PrepareRingPart("C1CCCCC1");
  ZQIUPAC::NamingContext& context = *part.context;
  ZQIUPAC::StylePreset style = iupac_test::Preset("default");
  context.style = &style;
  auto prefix = [&](const char* stem, bool carbocycle = false, const char* alt = "") {
    ZQIUPAC::NameFragment f;
    f.stem = stem;
    f.alternativeStem = alt;
    f.allPositionsEquivalent = carbocycle ? 1 : 0;
    char connector = 0;
    const std::string text = ZQIUPAC::FusionPrefixStem(f, connector, context);
    return text + connector;
  };
  auto base = [&](const char* stem) {
    ZQIUPAC::NameFragment f;
    f.stem = stem;
    bool elision = false;
    const std::string text = ZQIUPAC::FusionBaseName(f, elision, context);
    return text + (elision ? "|elided" : "");
  };
  style.SetFlag(3, 0);
  style.SetFlag(15, 0);
  EXPECT_EQ(prefix("pyridin"), "pyrido");
  EXPECT_EQ(prefix("thiophen"), "thieno");
  EXPECT_EQ(prefix("furan"), "furo");
  EXPECT_EQ(prefix("imidazol"), "imidazo");
  EXPECT_EQ(prefix("anthracen"), "anthra");
  EXPECT_EQ(prefix("1-benzofuran"), "[1]benzofuro");
  EXPECT_EQ(prefix("acenaphthylen"), "acenaphthyleno");
  EXPECT_EQ(prefix("benzene", true, "benz"), "benzo");
  EXPECT_EQ(prefix("[5]annulen", true, "cyclopent"), "cyclopenta");
  EXPECT_EQ(base("1,5-naphthyridin"), "[1,5]naphthyridin");
  EXPECT_EQ(base("1-benzofuran"), "[1]benzofuran");
  EXPECT_EQ(base("as-indacen"), "-as-indacen");
  EXPECT_EQ(base("anthracen"), "anthracen");
  style.SetFlag(3, 1);
  EXPECT_EQ(prefix("acenaphthylen"), "acenaphtho");
  EXPECT_EQ(prefix("perylen"), "perylo");
  EXPECT_EQ(base("anthracen"), "anthracen|elided");
  EXPECT_EQ(base("indol"), "indol|elided");
  EXPECT_EQ(base("pyridin"), "pyridin");
  style.SetFlag(15, 1);
  EXPECT_EQ(base("1,5-naphthyridin"), "-1,5-naphthyridin");
}

}  // namespace
