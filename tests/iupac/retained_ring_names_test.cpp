/*
 * Checks the retained names that replace a systematic ring name plus suffix, chosen by group kind,
 * plain locants, ring stem text and style preset. RetainedFunctionalRingName returns the name or
 * an empty string, may set or clear the caller's hyphen flag, and may reorder the caller's locant
 * list in place. RetainedAcylStem and RetainedAcylStemOrPiperonyl return an acyl stem for a count
 * of groups, and the second one also accepts a NameFragment whose stem holds the ring text.
 */
#include "iupac/retained_ring_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZQIUPAC {
namespace {

// kNone is a default-constructed preset with no flags, and each other preset switches on one flag,
// so each row shows the effect of a single flag.
const StylePreset kNone{};
const StylePreset kTraditional = MakeStylePreset({3});
const StylePreset kRetained = MakeStylePreset({1});
const StylePreset kSystematic = MakeStylePreset({4});
const StylePreset kLambda = MakeStylePreset({13});
const StylePreset kOwn15 = MakeStylePreset({15});

// Keeps the given order without sorting, so rows can pass reversed orders such as {4, 1} and
// expect the same name as {1, 4}.
LocantList Plain(std::vector<unsigned> numbers) {
  LocantList list;
  for (unsigned n : numbers) list.push_back(PlainLocant(n));
  return list;
}

// One row of the decision table, where hyphen is a three-way expectation because the function may
// set its in/out flag, clear it or leave it alone.
struct Case {
  int kind;
  std::vector<unsigned> locants;
  const char* ring;
  StylePreset style;
  const char* name;  // "" for none
  int hyphen;        // 0 false, 1 true, 2 unchanged
};

TEST(RetainedFunctionalRingNameTest, DecisionTable) {
  const Case cases[] = {
      // Benzoic acid under every preset, the furoic acids only traditionally.
      {117, {1}, "benzene", kNone, "benzoic acid", 0},
      {117, {1}, "benzene", kTraditional, "benzoic acid", 0},
      {117, {1}, "benzene", kSystematic, "benzoic acid", 0},
      {117, {2}, "furan", kTraditional, "2-furoic acid", 1},
      {117, {3}, "furan", kTraditional, "3-furoic acid", 1},
      {117, {2}, "furan", kNone, "", 2},
      {117, {4}, "furan", kTraditional, "", 2},
      {117, {1, 2}, "benzene", kTraditional, "", 2},
      {117, {3, 2}, "quinolin", kTraditional, "acridic acid", 0},
      // Carboxylates, with the anion wording of flag 13.
      {4, {1}, "benzene", kNone, "benzoate", 0},
      {4, {1}, "benzene", kLambda, "benzoic acid anion", 0},
      {4, {2}, "thiophen", kTraditional, "2-thenoate", 1},
      // Dihydroxybenzenes in either locant order, only under flag 3.
      {548, {1, 4}, "benzene", kTraditional, "hydroquinone", 0},
      {548, {4, 1}, "benzene", kTraditional, "hydroquinone", 0},
      {548, {3, 1}, "benzene", kTraditional, "resorcinol", 0},
      {548, {1, 4}, "benzene", kNone, "", 2},
      {548, {1}, "benzene", kSystematic, "phenol", 0},
      {548, {2}, "naphthalen", kTraditional, "2-naphthol", 1},
      // Quinones: flag 3, 1, 13 and 15 each alone; none systematically.
      {542, {1, 4}, "cyclohexa-2,5-dien", kTraditional, "p-benzoquinone", 1},
      {542, {4, 1}, "cyclohexa-2,5-dien", kRetained, "1,4-benzoquinone", 1},
      {542, {1, 4}, "cyclohexa-2,5-dien", kLambda, "[1,4]benzoquinone", 1},
      {542, {1, 4}, "cyclohexa-2,5-dien", kOwn15, "benzo-1,4-quinone", 0},
      {542, {1, 4}, "cyclohexa-2,5-dien", kSystematic, "", 2},
      {542, {1, 2}, "cyclohexa-3,5-dien", kTraditional, "o-benzoquinone", 1},
      {542, {1, 4}, "cyclohexa-2,5-diene", kTraditional, "", 2},  // stem compared byte for byte
      {542, {9, 10}, "9,10-dihydroanthracen", kOwn15, "anthra-9,10-quinone", 0},
      {542, {2}, "1H-quinolin", kTraditional, "carbostyril", 0},
      {542, {4}, "quinolin", kTraditional, "4-quinolone", 1},
      // Amines.
      {560, {1}, "benzene", kNone, "aniline", 0},
      {560, {1}, "benzene", kTraditional, "benzenamine", 0},
      {560, {6}, "purin", kTraditional, "adenine", 0},
      {560, {6}, "7H-purin", kTraditional, "7H-adenine", 1},
      {560, {6}, "9H-purin", kTraditional, "9H-adenine", 1},
      {560, {2, 1}, "benzene", kTraditional, "o-phenylenediamine", 1},
      // Style-dependent single benzene entries.
      {534, {1}, "benzene", kNone, "benzonitrile", 0},
      {534, {1}, "benzene", kSystematic, "", 2},
      {535, {1}, "benzene", kSystematic, "", 2},
      {515, {1}, "benzene", kNone, "benzenecarboximidamide", 0},
      {515, {1}, "benzene", kLambda, "benzamidine", 0},
      {515, {1}, "benzene", kRetained, "benzamidine", 0},
      {22, {1}, "benzene", kNone, "", 2},
      {22, {1}, "benzene", kTraditional, "besylate", 0},
      // Acid halides: carboxylic ones always, chalcogen ones under flag 3.
      {358, {1}, "benzene", kNone, "benzoyl fluoride", 0},
      {368, {1}, "benzene", kNone, "benzoyl isotellurocyanate", 0},
      {369, {1}, "benzene", kNone, "", 2},
      {370, {1}, "benzene", kTraditional, "thiobenzoyl chloride", 0},
      {386, {1}, "benzene", kTraditional, "selenobenzoyl isocyanide", 0},
      {401, {1}, "benzene", kTraditional, "tellurobenzoyl isotellurocyanate", 0},
      {358, {1}, "furan", kTraditional, "", 2},
      // Oxides: both sulfolane locants are 1.
      {585, {1, 1}, "thiolan", kTraditional, "sulfolane", 0},
      {585, {2}, "furazan", kTraditional, "furoxan", 0},
      // Kinds without entries (an ester) never give a name.
      {301, {1}, "benzene", kTraditional, "", 2},
      {540, {1}, "benzene", kNone, "", 2},
  };
  // Every row is checked for both starting values of the in/out flag, so a row whose hyphen is 2
  // shows that the flag was left as it came in.
  for (const Case& c : cases) {
    for (bool before : {false, true}) {
      // Rebuilt on each pass because a matching call may sort the list in place.
      LocantList locants = Plain(c.locants);
      bool hyphen = before;
      const std::string name = RetainedFunctionalRingName(c.kind, locants, c.ring, c.style, hyphen);
      SCOPED_TRACE(std::string(c.ring) + " kind " + std::to_string(c.kind));
      EXPECT_EQ(name, c.name);
      // For example, "2-furoic acid" has 1, so the flag must end true after starting false or
      // true, while the empty-name rows have 2 and must keep whichever value they started with.
      EXPECT_EQ(hyphen, c.hyphen == 2 ? before : c.hyphen == 1);
    }
  }
}

TEST(RetainedFunctionalRingNameTest, ThreeAndFourGroupsSortTheCallersLocants) {
  // With three or four groups the locant order of the call differs from the entry's order, and the
  // function sorts the caller's list.
  LocantList locants = Plain({5, 1, 3});
  for (bool before : {false, true}) {
    // Reset on each pass because the first pass leaves the list sorted, and the second pass must
    // again start from {5, 1, 3}.
    locants = Plain({5, 1, 3});
    bool hyphen = before;
    EXPECT_EQ(RetainedFunctionalRingName(117, locants, "benzene", kTraditional, hyphen),
              "trimesic acid");
    EXPECT_EQ(hyphen, before);  // unchanged
    // After the match the list comes back ascending: {5, 1, 3} becomes {1, 3, 5}.
    EXPECT_EQ(locants, Plain({1, 3, 5}));
  }
  locants = Plain({5, 4, 2, 1});
  // The flag starts true here and is carried through the next calls, so the check after uric acid
  // shows that this match cleared it.
  bool hyphen = true;
  EXPECT_EQ(RetainedFunctionalRingName(117, locants, "benzene", kTraditional, hyphen),
            "pyromellitic acid");
  locants = Plain({8, 2, 6});
  EXPECT_EQ(RetainedFunctionalRingName(542, locants, "7,9-dihydro-3H-purin", kTraditional, hyphen),
            "uric acid");
  EXPECT_FALSE(hyphen);
  locants = Plain({6, 5, 4, 2});
  EXPECT_EQ(RetainedFunctionalRingName(542, locants, "hexahydropyrimidin", kTraditional, hyphen),
            "alloxane");
  // Three groups on benzene under the empty preset give no name, unlike trimesic acid under flag
  // 3.
  locants = Plain({3, 1, 2});
  EXPECT_EQ(RetainedFunctionalRingName(117, locants, "benzene", kNone, hyphen), "");
}

TEST(RetainedFunctionalRingNameTest, OnlyPlainLocantsMatch) {
  bool hyphen = false;
  // Locant 2 is built with a nonzero last field, unlike PlainLocant(2), and gets no name even
  // though plain 2 under flag 3 gives 2-furoic acid.
  LocantList primed = {MakeLocant(kLocantKindPlain, 2, 0, 1)};
  EXPECT_EQ(RetainedFunctionalRingName(117, primed, "furan", kTraditional, hyphen), "");
  // A locant of the N kind with the same number also fails to match.
  LocantList nitrogen = {MakeLocant(kLocantKindN, 2)};
  EXPECT_EQ(RetainedFunctionalRingName(117, nitrogen, "furan", kTraditional, hyphen), "");
  LocantList none;
  // An empty list gives an empty name rather than matching any entry.
  EXPECT_EQ(RetainedFunctionalRingName(117, none, "benzene", kNone, hyphen), "");
  // Five groups are more than any three- or four-group entry, so benzene gets no name.
  LocantList five = Plain({1, 2, 3, 4, 5});
  EXPECT_EQ(RetainedFunctionalRingName(117, five, "benzene", kTraditional, hyphen), "");
}

// Here n is the number of acyl groups, and it must agree with the locants: a count of 3 on benzene
// gives no stem.
TEST(RetainedAcylStemTest, StemsByPreset) {
  struct StemCase {
    unsigned n;
    std::vector<unsigned> locants;
    const char* ring;
    StylePreset style;
    const char* stem;
    // Matches stem except for 1,3-benzodioxol with one group at 5 under flag 3, where only the
    // OrPiperonyl variant returns "piperonyl".
    const char* orPiperonyl;
  };
  const StemCase cases[] = {
      {1, {1}, "benzene", kSystematic, "benz", "benz"},
      {1, {3}, "pyridin", kTraditional, "nicotin", "nicotin"},
      {1, {3}, "pyridin", kNone, "", ""},
      {1, {4}, "quinolin", kTraditional, "cinchonin", "cinchonin"},
      {2, {2, 1}, "benzene", kNone, "phthal", "phthal"},
      {2, {1, 4}, "benzene", kSystematic, "terephthal", "terephthal"},
      {2, {1, 3}, "benzene", kNone, "", ""},
      {2, {3, 1}, "benzene", kTraditional, "isophthal", "isophthal"},
      {2, {5, 3}, "pyridin", kTraditional, "dinicotin", "dinicotin"},
      {2, {1, 8}, "naphthalen", kTraditional, "naphthal", "naphthal"},
      {1, {5}, "1,3-benzodioxol", kTraditional, "", "piperonyl"},
      {1, {5}, "1,3-benzodioxol", kNone, "", ""},
      {1, {4}, "1,3-benzodioxol", kTraditional, "", ""},
      {2, {5, 6}, "1,3-benzodioxol", kTraditional, "", ""},
      {3, {1, 3, 5}, "benzene", kTraditional, "", ""},
  };
  // Each row checks the plain lookup, the variant with the ring passed as text, and the variant
  // with the ring passed as a fragment.
  for (const StemCase& c : cases) {
    SCOPED_TRACE(c.ring);
    const LocantList locants = Plain(c.locants);
    EXPECT_EQ(RetainedAcylStem(c.n, locants, c.ring, c.style), c.stem);
    EXPECT_EQ(RetainedAcylStemOrPiperonyl(c.n, locants, c.ring, c.style), c.orPiperonyl);
    // A fragment whose only field set is stem, holding the ring text, must give the same result as
    // the string overload.
    NameFragment fragment;
    fragment.stem = c.ring;
    EXPECT_EQ(RetainedAcylStemOrPiperonyl(c.n, locants, fragment, c.style), c.orPiperonyl);
  }
}

}  // namespace
}  // namespace ZQIUPAC
