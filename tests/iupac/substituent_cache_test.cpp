#include "iupac/substituent_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "iupac/group_support.h"
#include "iupac/name_structure.h"
#include "iupac/naming_presets.h"
#include "iupac/ring_support.h"

namespace ZQIUPAC {
namespace {

using iupac_test::Perceive;
using iupac_test::PerceivedPart;
using iupac_test::Preset;

// Runs the request with the debug level set and returns what it printed.
std::string Traced(unsigned level, PerceivedPart& part, unsigned parent, unsigned first,
                   GroupName& out) {
  const std::uint8_t saved = NamingDebugLevel;
  NamingDebugLevel = static_cast<std::uint8_t>(level);
  testing::internal::CaptureStdout();
  CacheFunctionalGroup(*part.context, part.Atom(parent), part.Atom(first), out);
  std::fflush(stdout);
  std::string text = testing::internal::GetCapturedStdout();
  NamingDebugLevel = saved;
  return text;
}

int Slot(const PerceivedPart& part, unsigned parent, unsigned first) {
  const int index = SubstituentSlotIndex(*part.context, part.Atom(parent), part.Atom(first));
  return index < 0 ? -2 : part.context->substituentSlots[static_cast<unsigned>(index)];
}

TEST(SubstituentCacheTest, MissThenSlotHitThenKeyHit) {
  PerceivedPart part = Perceive("CC(C)C");
  GroupName out;
  EXPECT_EQ(Traced(2, part, 1, 0, out),
            "CacheFunctionalGroup 1->0\nFunctional Group: *C\nFunctional Group Prefix: methyl\n"
            "Cache Miss: 0 *C methyl\n");
  EXPECT_EQ(out.key, "*C");
  EXPECT_EQ(out.name, "methyl");
  EXPECT_EQ(Slot(part, 1, 0), 0);
  EXPECT_EQ(Slot(part, 0, 1), -1);  // the other direction is its own slot

  // The same direction again: no key is written.
  GroupName again;
  EXPECT_EQ(Traced(2, part, 1, 0, again), "CacheFunctionalGroup 1->0\nCache Hit: 0 *C methyl\n");
  EXPECT_EQ(again.name, "methyl");

  // Another methyl: keyed, found by its key, no new record.
  GroupName other;
  EXPECT_EQ(Traced(2, part, 1, 2, other),
            "CacheFunctionalGroup 1->2\nFunctional Group: *C\nCache Hit: 0 *C methyl\n");
  EXPECT_EQ(Slot(part, 1, 2), 0);
  EXPECT_EQ(part.context->substituentCache.size(), 1u);
  EXPECT_EQ(other.simpleMultiplier, 1);
  EXPECT_EQ(other.noEnclosure, 1);
  EXPECT_EQ(other.parentheses, 1);
  EXPECT_EQ(other.encloseMultiplied, 0);
}

TEST(SubstituentCacheTest, BothDirectionsOfOneBond) {
  // From C1 the group is *CCl, from C0 it is *CC: two records, two slots.
  PerceivedPart part = Perceive("CCCl");
  GroupName a;
  GroupName b;
  CacheFunctionalGroup(*part.context, part.Atom(0), part.Atom(1), a);
  CacheFunctionalGroup(*part.context, part.Atom(1), part.Atom(0), b);
  EXPECT_EQ(a.key, "*CCl");
  EXPECT_EQ(a.name, "chloromethyl");
  EXPECT_EQ(b.key, "*C");
  EXPECT_EQ(Slot(part, 0, 1), 0);
  EXPECT_EQ(Slot(part, 1, 0), 1);

  // Alike sides share one record through the key.
  PerceivedPart ethane = Perceive("CC");
  CacheFunctionalGroup(*ethane.context, ethane.Atom(0), ethane.Atom(1), a);
  CacheFunctionalGroup(*ethane.context, ethane.Atom(1), ethane.Atom(0), b);
  EXPECT_EQ(ethane.context->substituentCache.size(), 1u);
  EXPECT_EQ(Slot(ethane, 0, 1), 0);
  EXPECT_EQ(Slot(ethane, 1, 0), 0);
}

TEST(SubstituentCacheTest, FirstAnswerForADirectionStays) {
  // A later change of marks does not re-key a direction already asked.
  PerceivedPart part = Perceive("CCCC");
  GroupName out;
  CacheFunctionalGroup(*part.context, part.Atom(0), part.Atom(1), out);
  EXPECT_EQ(out.name, "propyl");
  part.context->atoms[2].mark = 1;
  CacheFunctionalGroup(*part.context, part.Atom(0), part.Atom(1), out);
  EXPECT_EQ(out.name, "propyl");
  EXPECT_EQ(part.context->substituentCache.size(), 1u);
}

TEST(SubstituentCacheTest, StereoKeysOnlyUnderStereoStyle) {
  // C3 carries an (E)-propenyl group through C2 and a (Z)-propenyl group
  // through C4.
  const char* smiles = "C/C=C/C/C=C\\C";
  PerceivedPart stereo = Perceive(smiles, Preset("default"));
  GroupName e;
  GroupName z;
  CacheFunctionalGroup(*stereo.context, stereo.Atom(3), stereo.Atom(2), e);
  CacheFunctionalGroup(*stereo.context, stereo.Atom(3), stereo.Atom(4), z);
  EXPECT_NE(e.key, z.key);
  EXPECT_NE(e.key.find_first_of("/\\"), std::string::npos);
  // Naming the groups may cache what lies inside them; the two requests
  // themselves went to two records.
  EXPECT_NE(Slot(stereo, 3, 2), Slot(stereo, 3, 4));

  StylePreset plain = Preset("default");
  plain.SetFlag(6, false);
  PerceivedPart flat = Perceive(smiles, plain);
  CacheFunctionalGroup(*flat.context, flat.Atom(3), flat.Atom(2), e);
  CacheFunctionalGroup(*flat.context, flat.Atom(3), flat.Atom(4), z);
  EXPECT_EQ(e.key, "*C=CC");
  EXPECT_EQ(z.key, e.key);
  EXPECT_EQ(Slot(flat, 3, 2), Slot(flat, 3, 4));
}

TEST(SubstituentCacheTest, UnnamedGroupIsCachedOnceWithBlah) {
  // Hydrogen of mass 4 has no dictionary entry and no algorithmic name.
  PerceivedPart part = Perceive("[4H]CC[4H]");
  GroupName out;
  const std::string first = Traced(1, part, 1, 0, out);
  EXPECT_NE(first.find("Unknown Group \"*[4H]\"!\n"), std::string::npos) << first;
  EXPECT_EQ(out.name, "BLAH");
  EXPECT_EQ(out.simpleMultiplier, 1);
  EXPECT_EQ(out.noEnclosure, 1);
  EXPECT_EQ(out.parentheses, 1);
  EXPECT_EQ(out.encloseMultiplied, 0);
  ASSERT_EQ(part.context->substituentCache.size(), 1u);
  EXPECT_EQ(part.context->substituentCache[0].name, "BLAH");
  const std::string second = Traced(1, part, 2, 3, out);
  EXPECT_EQ(second.find("Unknown Group"), std::string::npos) << second;
  EXPECT_EQ(part.context->substituentCache.size(), 1u);
}

TEST(SubstituentCacheTest, DeepSubstituentsAreNamedFromTheTopAndKeptOnlyWhole) {
  // A polyether of 100 units on a methyl: some 200 levels. The ones past the
  // live nesting wait for the top and are then found in the cache; no level
  // named while one inside it waited is kept, so no record holds "BLAH".
  PerceivedPart part = iupac_test::PrepareRingPart("C" + [] {
    std::string units;
    for (int i = 0; i < 100; ++i) units += "OCC";
    return units;
  }() + "O");
  GroupName out;
  CacheFunctionalGroup(*part.context, part.Atom(0), part.Atom(1), out);
  const NamingContext& context = *part.context;
  EXPECT_GT(context.substituentDeferrals, 0u);
  EXPECT_LE(context.deepestSubstituent, kLiveSubstituentNesting);
  EXPECT_TRUE(context.deferredSubstituents.empty());
  EXPECT_EQ(context.substituentBase, 0u);
  std::size_t ethoxy = 0;
  for (std::size_t at = out.name.find("ethoxy"); at != std::string::npos;
       at = out.name.find("ethoxy", at + 1))
    ++ethoxy;
  EXPECT_EQ(ethoxy, 100u) << out.name.substr(0, 200);
  for (const GroupName& record : context.substituentCache)
    EXPECT_EQ(record.name.find("BLAH"), std::string::npos) << record.name.substr(0, 200);
}

TEST(SubstituentCacheTest, OutputThatIsACacheRecordStaysValid) {
  // The cache grows during the request; the answer must still land whole.
  PerceivedPart part = Perceive("CC(C)(Cl)CBr");
  GroupName first;
  CacheFunctionalGroup(*part.context, part.Atom(1), part.Atom(0), first);
  part.context->substituentCache.shrink_to_fit();  // the next append moves the records
  CacheFunctionalGroup(*part.context, part.Atom(1), part.Atom(3),
                       part.context->substituentCache[0]);
  ASSERT_EQ(part.context->substituentCache.size(), 2u);
  EXPECT_EQ(part.context->substituentCache[1].name, "chloro");
  EXPECT_EQ(part.context->substituentCache[0].name, "chloro");
}

TEST(SubstituentCacheTest, AtomsThatAreNotBondedGiveBlahAndNoRecord) {
  PerceivedPart part = Perceive("CCO");
  GroupName out;
  CacheFunctionalGroup(*part.context, part.Atom(0), part.Atom(2), out);
  EXPECT_EQ(out.name, "BLAH");
  EXPECT_TRUE(part.context->substituentCache.empty());
}

// A chain of 60 carbons on atom 0 (atoms 1 to 60) and another given by
// second (atoms 61 on): more heavy atoms than any dictionary key.
PerceivedPart TwoLargeGroups(const std::string& second) {
  return Perceive("C(" + std::string(60, 'C') + ")" + second);
}

TEST(SubstituentCacheTest, LargeAlikeGroupsShareARecordWithoutKeys) {
  PerceivedPart part = TwoLargeGroups(std::string(60, 'C'));
  GroupName a;
  GroupName b;
  CacheFunctionalGroup(*part.context, part.Atom(0), part.Atom(1), a);
  EXPECT_EQ(a.key, "");
  EXPECT_FALSE(a.name.empty());
  const std::size_t records = part.context->substituentCache.size();
  CacheFunctionalGroup(*part.context, part.Atom(0), part.Atom(61), b);
  EXPECT_EQ(b.name, a.name);
  EXPECT_GE(Slot(part, 0, 1), 0);
  EXPECT_EQ(Slot(part, 0, 61), Slot(part, 0, 1));
  EXPECT_EQ(part.context->substituentCache.size(), records);

  // The naming traces show every key, so there they are written.
  PerceivedPart traced = TwoLargeGroups(std::string(60, 'C'));
  const std::string key = "*" + std::string(60, 'C');
  EXPECT_EQ(Traced(1, traced, 0, 1, a).rfind("Functional Group: " + key + "\n", 0), 0u);
  EXPECT_EQ(a.key, key);
  EXPECT_EQ(Traced(1, traced, 0, 61, b), "Functional Group: " + key + "\n");
  EXPECT_EQ(Slot(traced, 0, 61), Slot(traced, 0, 1));
}

TEST(SubstituentCacheTest, LargeGroupsOfTheSameAtomsAreToldApartByKeys) {
  // Sixty carbons again, branched: the same heavy atoms, another shape; both
  // keys are written and the groups get records of their own.
  PerceivedPart part = TwoLargeGroups("C(C)" + std::string(58, 'C'));
  GroupName a;
  GroupName b;
  CacheFunctionalGroup(*part.context, part.Atom(0), part.Atom(1), a);
  EXPECT_EQ(a.key, "");
  CacheFunctionalGroup(*part.context, part.Atom(0), part.Atom(61), b);
  const int first = Slot(part, 0, 1);
  ASSERT_GE(first, 0);
  EXPECT_EQ(part.context->substituentCache[static_cast<std::size_t>(first)].key,
            "*" + std::string(60, 'C'));
  EXPECT_FALSE(b.key.empty());
  EXPECT_NE(b.key, part.context->substituentCache[static_cast<std::size_t>(first)].key);
  EXPECT_NE(Slot(part, 0, 61), first);
}

// The key written for the substituent parent->first of a structure, read
// from the naming trace.
std::string WrittenKey(const std::string& smiles, unsigned parent, unsigned first,
                       const StylePreset& style) {
  PerceivedPart part = Perceive(smiles, style);
  GroupName out;
  const std::string trace = Traced(1, part, parent, first, out);
  const std::string mark = "Functional Group: ";
  const std::size_t at = trace.find(mark);
  if (at == std::string::npos) return "(none)";
  return trace.substr(at + mark.size(), trace.find('\n', at) - at - mark.size());
}

TEST(SubstituentCacheTest, KeysOfAlikeListedGroupsAreTheirOwn) {
  // Keys are remembered across structures under the group's atoms and bonds
  // in their listed order: groups listed alike but for a charge, an
  // isotope, hydrogens, aromaticity, a bond order or stereo keep their own
  // keys, whichever was met first.
  struct Case {
    const char* smiles;
    unsigned parent, first;
    const char* key;
  };
  const Case cases[] = {
      {"OC(C)C", 1, 0, "*O"},
      {"[O-]C(C)C", 1, 0, "*[O-]"},
      {"[18OH]C(C)C", 1, 0, "*[18OH]"},
      {"CC(C)C", 1, 0, "*C"},
      {"[13CH3]C(C)C", 1, 0, "*[13CH3]"},
      {"[CH2]C(C)C", 1, 0, "*[CH2]"},
      {"c1ccccc1C(C)C", 6, 5, "*c1ccccc1"},
      {"C1CCCCC1C(C)C", 6, 5, "*C1CCCCC1"},
      {"C=CC(C)C", 2, 1, "*C=C"},
      {"C#CC(C)C", 2, 1, "*C#C"},
      {"F/C=C/C(C)C", 3, 2, "*/C=C/F"},
      {"F/C=C\\C(C)C", 3, 2, "*/C=C\\F"},
      {"FC=CC(C)C", 3, 2, "*C=CF"},
  };
  StylePreset plain = Preset("default");
  plain.SetFlag(6, false);
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases)
      EXPECT_EQ(WrittenKey(c.smiles, c.parent, c.first, Preset("default")), c.key)
          << c.smiles << " pass " << pass;
    // Without stereo in the style, the alike groups share one key.
    EXPECT_EQ(WrittenKey("F/C=C/C(C)C", 3, 2, plain), "*C=CF") << "pass " << pass;
  }
}

}  // namespace
}  // namespace ZQIUPAC
