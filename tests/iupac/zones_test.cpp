#include "iupac/zones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/perceive/ring_perception.h"
#include "iupac/group_support.h"
#include "iupac/naming_presets.h"

namespace ZQIUPAC {
namespace {

using iupac_test::Perceive;
using iupac_test::PerceivedPart;
using iupac_test::Preset;

// A part prepared as the naming of a part does it, up to the parent choice:
// groups perceived, senior kind found, ring-system and chain zones numbered.
// Atoms keep the SMILES order.
PerceivedPart Zoned(const std::string& smiles, const StylePreset& style = Preset("default")) {
  PerceivedPart part = Perceive(smiles, style);
  NamingContext& context = *part.context;
  context.seniorKind = FindSeniorGroupKind(context);
  ROVeza::ZQPerceiveRingMembership(*part.mol);
  context.ringSystemCount =
      static_cast<unsigned>(ROVeza::ZQLabelRingSystems(*part.mol, context.zones.data()));
  context.zoneCount = AssignChainZones(context);
  return part;
}

// The zone that the parent choice picks, as the zone of an atom (by its
// SMILES position) so that the test does not depend on zone numbers.
int ParentZoneAtom(const std::string& smiles, const StylePreset& style = Preset("default")) {
  PerceivedPart part = Zoned(smiles, style);
  const unsigned parent = ChooseParentZone(*part.context);
  for (unsigned i = 0; i < part.context->zones.size(); ++i)
    if (part.context->zones[i] == static_cast<int>(parent)) return static_cast<int>(i);
  return -1;
}

TEST(ZonesTest, RingSystemsFirstThenCarbonChainsInAtomOrder) {
  // c1ccccc1 is zone 1; CC before the oxygen zone 2; CCC after it zone 3;
  // the oxygen and the nitrogen are in no zone.
  PerceivedPart part = Zoned("c1ccccc1CCOCC(N)C");
  const NamingContext& context = *part.context;
  EXPECT_EQ(context.ringSystemCount, 1u);
  EXPECT_EQ(context.zoneCount, 3u);
  const std::vector<int> expected = {1, 1, 1, 1, 1, 1, 2, 2, 0, 3, 3, 0, 3};
  for (unsigned i = 0; i < expected.size(); ++i) EXPECT_EQ(context.zones[i], expected[i]) << i;
}

TEST(ZonesTest, ParentZoneChoice) {
  struct Case {
    const char* smiles;
    const char* style;
    int parentAtom;  // an atom of the expected parent zone
  };
  const Case cases[] = {
      // Unsaturation decides between chains of equal length.
      {"CCCOC=CC", "default", 4},
      // Length before unsaturation, except under style flag 3.
      {"CCCCOC=C", "default", 0},
      {"CCCCOC=C", "traditional", 5},
      // Principal groups before length: the short chain carries the OH.
      {"CCCCCOCCO", "default", 6},
      // A ring beats a chain with as many principal groups.
      {"CCCCCCCc1ccccc1", "default", 7},
      // A nitrogen ring beats an oxygen ring.
      {"c1ccoc1CCc1ccncc1", "default", 7},
      // Sulfur (4) against oxygen (5): the heteroatom weight decides.
      {"c1ccsc1CCc1ccoc1", "default", 7},
      // Equal carbocycles without a senior group: the lower zone stays.
      {"c1ccccc1CCc1ccccc1", "default", 0},
      // More substituents decide between otherwise equal chains.
      {"CCCOC(Cl)CC", "default", 4},
      // All equal: the lower zone stays.
      {"CCCOCCC", "default", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParentZoneAtom(c.smiles, Preset(c.style)), c.parentAtom) << c.smiles << " " << c.style;
}

TEST(ZonesTest, CompareZonesIsAntisymmetric) {
  PerceivedPart part = Zoned("c1ccoc1CCc1ccncc1CC(C)OCC=CC");
  const NamingContext& context = *part.context;
  ASSERT_GE(context.zoneCount, 4u);
  // Rebuild the summaries through the choice, then compare every pair both
  // ways through a copy of the same records.
  std::vector<ZoneRecord> records(context.zoneCount + 1);
  for (unsigned z = 1; z <= context.ringSystemCount; ++z) records[z].ringMark = 1;
  for (unsigned i = 0; i < context.zones.size(); ++i) {
    const int z = context.zones[i];
    if (z == 0) continue;
    ROVeza::ZQAtomBase* atom = context.atomPointers[i];
    ++records[z].atoms;
    if (atom->GetAtomicNumber() != 6) ++records[z].heteroatoms;
  }
  for (unsigned z = 1; z <= context.zoneCount; ++z) records[z].heteroCounts = CountZoneHeteroatoms(context, z);
  for (unsigned p = 1; p <= context.zoneCount; ++p)
    for (unsigned q = 1; q <= context.zoneCount; ++q)
      EXPECT_EQ(CompareZones(context, records, p, q), -CompareZones(context, records, q, p))
          << p << " " << q;
}

TEST(ZonesTest, HeteroatomCountsInSeniorityOrder) {
  PerceivedPart part = Zoned("C1=CN=CS1");
  const auto counts = CountZoneHeteroatoms(*part.context, 1);
  // F Cl Br I O S Se Te N ...: one S (index 5), one N (index 8).
  for (unsigned k = 0; k < kZoneHeteroElementCount; ++k)
    EXPECT_EQ(counts[k], (k == 5 || k == 8) ? 1u : 0u) << k;
}

TEST(ZonesTest, MarkReachableAtomsStopsAtMarkedAtoms) {
  PerceivedPart part = Perceive("CC(CCl)OC");
  std::vector<std::uint8_t> mask(part.context->atomIdxLimit, 0);
  mask[1] = 1;  // the parent side
  MarkReachableAtoms(part.Atom(2), mask.data());
  const std::vector<std::uint8_t> expected = {0, 1, 1, 1, 0, 0};
  EXPECT_EQ(mask, expected);
  // A start atom already marked marks nothing.
  std::vector<std::uint8_t> none(part.context->atomIdxLimit, 0);
  none[4] = 1;
  MarkReachableAtoms(part.Atom(4), none.data());
  EXPECT_EQ(none[5], 0);
}

TEST(ZonesTest, LocantOneImplied) {
  NameFragment fragment;
  fragment.stem = "pyridin";
  EXPECT_FALSE(LocantOneImplied(fragment));
  fragment.allPositionsEquivalent = 1;
  EXPECT_TRUE(LocantOneImplied(fragment));
  fragment.allPositionsEquivalent = 0;
  fragment.stem = "benzene";
  EXPECT_TRUE(LocantOneImplied(fragment));
  fragment.stem = "coronene";
  EXPECT_TRUE(LocantOneImplied(fragment));
}

TEST(ZonesTest, PartWithoutZoneIsBlah) {
  PerceivedPart part = Perceive("NS(N)(=O)=O");
  EXPECT_EQ(NamePartByZones(*part.mol, Preset("default")), "BLAH");
}

}  // namespace
}  // namespace ZQIUPAC
