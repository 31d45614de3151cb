// The element parents of the fourth parent builder: one atom of every
// element word (the systematic names checked against their digit
// syllables), tritium, and the silicon, tin and antimony parents compared by
// constitution with SMILES of their units.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_factory.h"
#include "chem/notation/smiles_writer.h"
#include "fragment_support.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/token_table.h"
#include "name_test_support.h"

namespace {

using fragment_test::ConstitutionKey;
using fragment_test::ConstitutionKeyOfSmiles;
using fragment_test::Dump;
using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::TokenCode;
namespace Tok = ZQIUPAC::Tok;

using Built = name_test::BuiltBy<ZQIUPAC::BuildParentSToZ>;

// One element word and the atomic number of the single atom that the word's parent must build.
struct ElementCase {
  TokenCode token;
  unsigned element;
};

// Token codes paired with atomic numbers, where several codes share one number; each code is
// checked for its atom and, when its principal word reads as systematic, against SystematicNumber
// as well.
const ElementCase kElements[] = {
    {351, 47},   {2132, 47},  {1542, 11},  {2137, 11},  {2138, 11},  {2016, 62},  {2021, 21},  {2027, 106},
    {2565, 106}, {2049, 34},  {2130, 14},  {2179, 38},  {2264, 16},  {2272, 73},  {2280, 43},  {2300, 52},
    {2366, 65},  {2386, 81},  {2473, 90},  {2477, 69},  {2485, 50},  {2486, 22},  {2487, 22},  {2548, 74},
    {2549, 74},  {2610, 74},  {2570, 112}, {2578, 113}, {2576, 114}, {2575, 115}, {2572, 116}, {2577, 117},
    {2574, 118}, {2571, 119}, {2558, 120}, {2562, 121}, {2557, 122}, {2561, 123}, {2560, 124}, {2559, 125},
    {2581, 92},  {2596, 23},  {2619, 54},  {2626, 70},  {2627, 39},  {2630, 30},  {2631, 30},  {2632, 40},
};

// The atomic number that a systematic element name spells ("UNBIPENTIUM"
// 125); 0 for any other word.
unsigned SystematicNumber(std::string word) {
  // A systematic name needs at least one letter before its closing IUM, so shorter words and words
  // with any other ending give 0.
  if (word.size() < 4 || word.compare(word.size() - 3, 3, "IUM") != 0) return 0;
  word.resize(word.size() - 3);
  static const std::pair<const char*, unsigned> kSyllables[] = {
      {"NIL", 0}, {"UN", 1}, {"BI", 2}, {"TRI", 3}, {"QUAD", 4}, {"PENT", 5}, {"HEX", 6}, {"SEPT", 7},
      {"OCT", 8}, {"ENN", 9}, {"EN", 9}, {"B", 2}, {"TR", 3}};
  unsigned number = 0;
  unsigned digits = 0;
  std::size_t at = 0;
  while (at < word.size()) {
    bool matched = false;
    for (const auto& [syllable, digit] : kSyllables) {
      const std::string s = syllable;
      if (word.compare(at, s.size(), s) == 0) {
        // Each syllable adds one decimal digit, so UNBIPENT gives 1, then 12, then 125.
        number = number * 10 + digit;
        at += s.size();
        ++digits;
        matched = true;
        break;
      }
    }
    // Any letters that no syllable matches make the word non-systematic, such as the T left after
    // TRI in TRIT from TRITIUM.
    if (!matched) return 0;
  }
  // Only spellings of exactly three syllables count, so a word with one or two matched syllables
  // gives 0.
  return digits == 3 ? number : 0;
}

TEST(ElementParents, EveryElementWordGivesOneBareAtom) {
  unsigned systematic = 0;
  for (const ElementCase& c : kElements) {
    SCOPED_TRACE(ZQIUPAC::TokenPrincipal(c.token));
    Built b(c.token);
    ASSERT_NE(b.fragment, nullptr);
    // Exactly one slot and one atom, and that atom has no implicit hydrogens, no charge and int
    // type 0: every element word builds a bare atom.
    ASSERT_EQ(b.fragment->SlotCount(), 1u);
    EXPECT_EQ(b.mol->AtomCount(), 1u);
    ZQAtomBase* atom = b.fragment->atoms[0];
    EXPECT_EQ(atom->GetAtomicNumber(), c.element);
    EXPECT_EQ(atom->GetImplicitHCount(), 0u);
    EXPECT_EQ(atom->GetFormalCharge(), 0);
    EXPECT_EQ(atom->GetIntType(), 0);
    // Only the words that SystematicNumber reads are cross-checked, and each must spell the same
    // element as its case.
    if (const unsigned number = SystematicNumber(ZQIUPAC::TokenPrincipal(c.token))) {
      EXPECT_EQ(number, c.element);
      ++systematic;
    }
  }
  EXPECT_EQ(systematic, 15u);  // UNNILHEXIUM and the fourteen from 112 to 125
  const std::string sodium = Built(Tok::SODIUM).dump();
  // SODIO and NATRIO must build exactly what SODIUM builds, compared through their dumps.
  for (TokenCode token : {Tok::SODIO, Tok::NATRIO}) EXPECT_EQ(Built(token).dump(), sodium);
}

TEST(ElementParents, Element125WritesAsItsNumber) {
  Built b(Tok::UNBIPENTIUM);
  std::string smiles;
  // The canonical writer must succeed and write the atom by its atomic number in bracket form.
  ASSERT_TRUE(ROVeza::ZQWriteCanonicalSmiles(smiles, *b.mol));
  EXPECT_EQ(smiles, "[#125]");
}

TEST(ElementParents, TritiumIsAHydrogenOfMassThree) {
  Built b(Tok::TRITIUM);
  ZQAtomBase* h = b.fragment->atoms[0];
  EXPECT_EQ(h->GetAtomicNumber(), 1u);
  // Tritium is hydrogen with mass 3 and no implicit hydrogens, and its constitution key must equal
  // that of [3H].
  EXPECT_EQ(h->GetMass(), 3u);
  EXPECT_EQ(h->GetImplicitHCount(), 0u);
  EXPECT_EQ(ConstitutionKey(*b.mol), ConstitutionKeyOfSmiles("[3H]"));
}

struct UnitCase {
  TokenCode token;
  const char* smiles;
};

// Token codes paired with the SMILES of the unit each must build. Several codes share one SMILES,
// and the comparison uses the constitution key, so atom order does not matter.
const UnitCase kUnits[] = {
    {1667, "[O-][Si]([O-])([O-])[O-]"}, {2128, "[O-][Si]([O-])([O-])[O-]"}, {1668, "O[Si](O)(O)O"},
    {2129, "O[Si](O)(O)O"}, {2131, "O[SiH3]"}, {2133, "[SiH4]"}, {2143, "O[SnH3]"}, {2145, "[SnH4]"},
    {2150, "[SbH3]"}, {2153, "[SbH3]"}, {2175, "[SbH3]"}, {2176, "[SbH3]"}, {2163, "[SbH4+]"},
    {2164, "[SbH4+]"}, {2158, "O=[SbH3]"}, {2168, "O=[SbH3]"}, {2174, "O=[SbH3]"}, {2157, "O[SbH2]"},
    {2152, "[O-][SbH2]"}, {2151, "O[SbH2]=O"}, {2149, "[O-][SbH2]=O"}, {2156, "[SH][SbH2]"},
    {2154, "[SeH][SbH2]"}, {2155, "[TeH][SbH2]"}, {2160, "N[SbH]O"}, {2159, "N[SbH](=O)O"},
    {2166, "O[SbH]O"}, {2162, "O[SbH](=O)O"}, {2173, "O[Sb](O)O"}, {2171, "O[Sb](=O)(O)O"},
    {2172, "[O-][Sb]([O-])[O-]"}, {2170, "[O-][Sb](=O)([O-])[O-]"},
};

TEST(ElementParents, SiliconTinAndAntimonyParentsHaveTheConstitutionOfTheirUnits) {
  for (const UnitCase& c : kUnits) {
    SCOPED_TRACE(ZQIUPAC::TokenPrincipal(c.token));
    Built b(c.token);
    ASSERT_NE(b.fragment, nullptr);
    EXPECT_EQ(ConstitutionKey(*b.mol), ConstitutionKeyOfSmiles(c.smiles));
  }
}

// The locant code under which the stibine fragment registers its antimony atom.
constexpr ZQIUPAC::LocantCode kLocantSb = MakeLocant(0x09, 0);

TEST(ElementParents, AntimonyLocantsAndSlots) {
  Built stibine(Tok::STIBINE);
  // STIBINE finds its only atom under kLocantSb, while STIBINOYL registers no locants at all.
  EXPECT_EQ(stibine.fragment->FindAtom(kLocantSb), stibine.fragment->atoms[0]);
  Built stibinoyl(Tok::STIBINOYL);
  EXPECT_TRUE(stibinoyl.fragment->locants.empty());

  Built stiboric(Tok::STIBORIC);
  // STIBORIC has a single slot, the antimony atom, while STIBORATE has three slots, each an atom
  // of charge -1.
  ASSERT_EQ(stiboric.fragment->SlotCount(), 1u);
  EXPECT_EQ(stiboric.fragment->atoms[0]->GetAtomicNumber(), 51u);
  Built stiborate(Tok::STIBORATE);
  ASSERT_EQ(stiborate.fragment->SlotCount(), 3u);
  for (ZQAtomBase* o : stiborate.fragment->atoms) EXPECT_EQ(o->GetFormalCharge(), -1);

  Built stibinothious(Tok::STIBINOTHIOUS);
  // STIBINOTHIOUS must have a link atom, and the S-kind locant must find that same atom.
  ASSERT_NE(stibinothious.fragment->linkAtom, nullptr);
  EXPECT_EQ(stibinothious.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindS, 0)),
            stibinothious.fragment->linkAtom);
  Built stibonic(Tok::STIBONIC);
  // STIBONIC fills its second link atom, and STIBONAMIDIC records a nitrogen as its nitrogenAtom.
  EXPECT_NE(stibonic.fragment->linkAtom2, nullptr);
  Built amidic(Tok::STIBONAMIDIC);
  EXPECT_EQ(amidic.fragment->nitrogenAtom->GetAtomicNumber(), 7u);

  Built silicic(Tok::SILICIC);
  const ParseFragment& f = *silicic.fragment;
  // SILICIC sets none of the four special atoms.
  EXPECT_EQ(f.nitrogenAtom, nullptr);
  EXPECT_EQ(f.linkAtom, nullptr);
  EXPECT_EQ(f.linkAtom2, nullptr);
  EXPECT_EQ(f.preferredAtom, nullptr);
  // Token 1668 must build the same dump as SILICIC.
  EXPECT_EQ(Built(1668).dump(), silicic.dump());
}

}  // namespace
