// The chalcogen parents of the fourth parent builder: every token of every
// element compared by constitution with a SMILES of its unit, and the slots,
// map entries and special slots where the elements differ.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_factory.h"
#include "fragment_support.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/parent_builders.h"
#include "name_test_support.h"

namespace {

using fragment_test::ConstitutionKey;
using fragment_test::ConstitutionKeyOfSmiles;
using fragment_test::Dump;
using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::LocantCode;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::PlainLocant;
using ZQIUPAC::TokenCode;
namespace Tok = ZQIUPAC::Tok;

using Built = name_test::BuiltBy<ZQIUPAC::BuildParentSToZ>;

// A unit's SMILES with "X" for the chalcogen and its tokens by element (O,
// S, Se, Te).
struct Unit {
  const char* smiles;
  std::vector<TokenCode> o, s, se, te;
};

const Unit kUnits[] = {
    {"[O-][X](=O)(=O)[O-]", {}, {2193}, {2034}, {2285}},
    {"[O-][X](=O)[O-]", {}, {2230}, {2048}, {2299}},
    {"O[X](=O)(=O)O", {}, {2268}, {2041}, {2292}},
    {"O[X](=O)O", {}, {2269}, {2107}, {2358}},
    {"[XH2]", {}, {1213, 1485, 2205, 2206, 2208, 2405, 2446, 2452}, {2040, 2042, 2050, 2085, 2116},
     {2282, 2291, 2293, 2301, 2336}},
    {"[XH-]", {}, {2448}, {2086}, {2337}},
    {"[XH3+]", {}, {2243, 2244}, {2092, 2094}, {2343, 2345}},
    {"[XH2]=O", {}, {2228, 2229, 2454, 2262}, {2047}, {2298}},
    {"[XH2](=O)=O", {}, {2238, 2260, 2261, 2270}, {2090, 2096}, {2341, 2347}},
    {"[XH]O", {}, {2199}, {2038, 2037}, {2289, 2288}},
    {"[XH][O-]", {}, {2197}, {}, {}},
    {"[XH](=O)O", {}, {2215}, {2045, 2044}, {2296, 2295}},
    {"[XH](=O)[O-]", {}, {2213}, {}, {}},
    {"[XH](=O)(=O)O", {}, {2239}, {2091, 2089}, {2342, 2340}},
    {"[XH](=O)(=O)[O-]", {}, {2236}, {}, {}},
    {"[X-]C#N", {}, {2423}, {2065}, {2316}},
    {"[XH]C#N", {}, {2425}, {2067}, {2318}},
    {"[X-]Br", {}, {2433}, {2072}, {2323}},
    {"[XH]Br", {}, {2434}, {2073}, {2324}},
    {"[X-]Cl", {}, {2435}, {2074}, {2325}},
    {"[XH]Cl", {}, {2436}, {2075}, {2326}},
    {"[X-]F", {}, {2437}, {2076}, {2327}},
    {"[XH]F", {}, {2438}, {2077}, {2328}},
    {"[X-]I", {}, {2439}, {2078}, {2329}},
    {"[XH]I", {}, {2440}, {2079}, {2330}},
    {"N[XH]", {}, {2432, 2470}, {2071, 2112}, {2322, 2363}},
    {"C=C=[X]", {}, {2443}, {2082}, {2333}},
    {"C=[X]", {}, {2444}, {2083}, {2334}},
    {"C=N[XH]", {}, {2445}, {2084}, {2335}},
    {"[O-]P(=[X])([O-])[O-]", {}, {2458}, {2099}, {2350}},
    {"NC(N)=[X]", {588, 2584, 589, 2585}, {2464, 2465}, {2105, 2106}, {2356, 2357}},
    {"NNC(N)=[X]", {2118}, {2463}, {2104}, {2355}},
    {"S=C1c2ccccc2[X]c2ccccc12", {2613}, {2467}, {2109}, {2360}},
    {"O=C1c2ccccc2[X]c2ccccc12", {2614}, {2468}, {2110}, {2361}},
    {"ON=C1c2ccccc2[X]c2ccccc12", {2615}, {}, {}, {}},
    {"OC1c2ccccc2[X]c2ccccc12", {2617}, {}, {}, {}},
    {"[X+]1=C2C=CC=CC2=CC2=CC=CC=C12", {}, {2469}, {2111}, {2362}},
    // Parents of sulfur alone.
    {"N[X](=O)(=O)[O-]", {}, {2185, 2265}, {}, {}},
    {"N[X](=O)(=O)O", {}, {2186, 2266}, {}, {}},
    {"N[X](N)(=O)=O", {}, {2187}, {}, {}},
    {"[XH](=O)(=O)N", {}, {2188, 2189, 2234, 2235}, {}, {}},
    {"[XH]N", {}, {2195, 2196}, {}, {}},
    {"[XH]NN", {}, {2201, 2202}, {}, {}},
    {"[XH]O[O-]", {}, {2203}, {}, {}},
    {"[XH]OO", {}, {2204}, {}, {}},
    {"[XH](=O)N", {}, {2210, 2211, 2212}, {}, {}},
    {"[XH](=N)O", {}, {2217}, {}, {}},
    {"[XH2]=N", {}, {2218}, {}, {}},
    {"[XH](=O)NN", {}, {2220, 2221}, {}, {}},
    {"[XH](=NN)O", {}, {2222}, {}, {}},
    {"[XH](=O)OO", {}, {2224}, {}, {}},
    {"[XH](=S)N", {}, {2225, 2226}, {}, {}},
    {"[XH](=O)(=N)O", {}, {2241}, {}, {}},
    {"[XH2](=O)=N", {}, {2242}, {}, {}},
    {"[XH](=NN)(=NN)O", {}, {2245}, {}, {}},
    {"[XH](=N)(=N)O", {}, {2247}, {}, {}},
    {"[XH2](=N)=N", {}, {2248}, {}, {}},
    {"[XH](=S)(=S)N", {}, {2249, 2250}, {}, {}},
    {"[XH](=O)(=O)NN", {}, {2252, 2253}, {}, {}},
    {"[XH](=O)(=NN)O", {}, {2254}, {}, {}},
    {"[XH](=O)(=O)O[O-]", {}, {2255}, {}, {}},
    {"[XH](=O)(=O)OO", {}, {2256}, {}, {}},
    {"[XH](=O)(=S)N", {}, {2257, 2258}, {}, {}},
};

std::string WithElement(std::string smiles, const std::string& symbol) {
  // Each search resumes just past the inserted symbol, so one "X" becomes one symbol; for example
  // "[XH](=O)O" with "Se" gives "[SeH](=O)O".
  for (std::size_t at = smiles.find('X'); at != std::string::npos; at = smiles.find('X', at + symbol.size())) {
    smiles.replace(at, 1, symbol);
  }
  return smiles;
}

TEST(ChalcogenParents, EveryTokenOfEveryElementHasTheConstitutionOfItsUnit) {
  std::size_t tokens = 0;
  // Each unit is checked for all four elements, so every unit's SMILES must parse even for a
  // column with no tokens: "[OH2]" or "NC(N)=[O]" must still give a non-empty key.
  for (const Unit& unit : kUnits) {
    // Pairs each token list with the symbol put in for "X", in the order of the struct fields.
    const std::pair<const std::vector<TokenCode>*, const char*> columns[] = {
        {&unit.o, "O"}, {&unit.s, "S"}, {&unit.se, "Se"}, {&unit.te, "Te"}};
    for (const auto& [list, symbol] : columns) {
      const std::string smiles = WithElement(unit.smiles, symbol);
      const std::string expected = ConstitutionKeyOfSmiles(smiles);
      // An empty key means the SMILES did not parse, which would make every token of that column
      // compare against nothing.
      ASSERT_FALSE(expected.empty()) << smiles;
      for (TokenCode token : *list) {
        // Tags any failure with the token code and the element's SMILES, since one loop covers
        // every token.
        SCOPED_TRACE(std::to_string(token) + " " + smiles);
        Built b(token);
        ASSERT_NE(b.fragment, nullptr);
        // Only constitution is compared, so slots, locants and special atoms are checked in the
        // tests below.
        EXPECT_EQ(ConstitutionKey(*b.mol), expected);
        ++tokens;
      }
    }
  }
  // The total counts every token that was built, so a token dropped from the table or a list cut
  // short shows up here.
  EXPECT_EQ(tokens, 186u);
}

// Number 0 gives the bare element locant, with no position, as in "O" rather than "O1".
constexpr LocantCode kLocantO = MakeLocant(ZQIUPAC::kLocantKindO, 0);
constexpr LocantCode kLocantS = MakeLocant(ZQIUPAC::kLocantKindS, 0);
constexpr LocantCode kLocantSe = MakeLocant(ZQIUPAC::kLocantKindSe, 0);

TEST(ChalcogenParents, AcidsAndAnionsDifferByElement) {
  Built sulfenate(Tok::SULFENATE);
  // Sulfenate keeps an oxygen anion with no hydrogen in slot 1, while selenenate below holds a
  // neutral OH there and has no link atom.
  ASSERT_EQ(sulfenate.fragment->SlotCount(), 2u);
  EXPECT_EQ(sulfenate.fragment->atoms[1]->GetFormalCharge(), -1);
  EXPECT_EQ(sulfenate.fragment->atoms[1]->GetImplicitHCount(), 0u);

  Built selenenate(Tok::SELENENATE);
  ASSERT_EQ(selenenate.fragment->SlotCount(), 2u);
  ZQAtomBase* o = selenenate.fragment->atoms[1];
  EXPECT_EQ(o->GetFormalCharge(), 0);
  EXPECT_EQ(o->GetImplicitHCount(), 1u);
  EXPECT_EQ(selenenate.fragment->linkAtom, nullptr);

  // The acid form has one slot and an oxygen link atom, yet the same constitution as the
  // selenenate, so only slots and special atoms differ.
  Built selenenic(Tok::SELENENIC);
  ASSERT_EQ(selenenic.fragment->SlotCount(), 1u);
  ASSERT_NE(selenenic.fragment->linkAtom, nullptr);
  EXPECT_EQ(selenenic.fragment->linkAtom->GetAtomicNumber(), 8u);
  EXPECT_EQ(ConstitutionKey(*selenenic.mol), ConstitutionKey(*selenenate.mol));

  Built sulfonic(Tok::SULFONIC);
  // Sulfonic maps the bare O locant to its link atom; selenonic has a link atom but no such entry.
  EXPECT_EQ(sulfonic.fragment->FindAtom(kLocantO), sulfonic.fragment->linkAtom);
  Built selenonic(Tok::SELENONIC);
  EXPECT_EQ(selenonic.fragment->FindAtom(kLocantO), nullptr);
  EXPECT_NE(selenonic.fragment->linkAtom, nullptr);

  Built sulfuric(Tok::SULFURIC);
  // Sulfuric's two link atoms are its first two slots, in order.
  EXPECT_EQ(sulfuric.fragment->linkAtom, sulfuric.fragment->atoms[0]);
  EXPECT_EQ(sulfuric.fragment->linkAtom2, sulfuric.fragment->atoms[1]);
}

TEST(ChalcogenParents, HydridesAndOxides) {
  // The dump of the thiol is the reference that the thione, sulfide and mercaptan tokens must
  // match exactly.
  const std::string thiol = Built(Tok::THIOL).dump();
  EXPECT_EQ(thiol, "SH2{S};");
  for (TokenCode token : {Tok::THIONE, Tok::SULFIDE, Tok::MERCAPTAN}) EXPECT_EQ(Built(token).dump(), thiol);

  Built thionyl(Tok::THIONYL);
  // Both code 7 and the bare S locant must reach slot 0.
  EXPECT_EQ(thionyl.fragment->FindAtom(7), thionyl.fragment->atoms[0]);
  EXPECT_EQ(thionyl.fragment->FindAtom(kLocantS), thionyl.fragment->atoms[0]);
  Built sulfoxide(Tok::SULFOXIDE);
  // Sulfoxide carries no locant entries, but its atoms and bonds equal those of thionyl.
  EXPECT_TRUE(sulfoxide.fragment->locants.empty());
  EXPECT_EQ(ConstitutionKey(*sulfoxide.mol), ConstitutionKey(*thionyl.mol));
}

TEST(ChalcogenParents, UreaSemicarbazideAndXanthones) {
  Built urea(Tok::UREA);
  Built ureido(Tok::UREIDO);
  // The urea and ureido fragments share the nitrogen layout: N1 in slot 0, N3 in slot 2, and each
  // nitrogen's int type holds its plain locant.
  for (const Built* b : {&urea, &ureido}) {
    const ParseFragment& f = *b->fragment;
    EXPECT_EQ(f.nitrogenAtom, f.atoms[0]);
    EXPECT_EQ(f.nitrogenAtom2, f.atoms[2]);
    EXPECT_EQ(f.atoms[0]->GetIntType(), static_cast<int>(PlainLocant(1)));
    EXPECT_EQ(f.atoms[2]->GetIntType(), static_cast<int>(PlainLocant(3)));
    EXPECT_EQ(f.FindAtom(MakeLocant(ZQIUPAC::kLocantKindN, 3)), f.atoms[2]);
  }
  // Only the ureido form names a preferred atom, the N3 nitrogen.
  EXPECT_EQ(urea.fragment->preferredAtom, nullptr);
  EXPECT_EQ(ureido.fragment->preferredAtom, ureido.fragment->atoms[2]);
  EXPECT_EQ(Built(Tok::CARBAMIDE).dump(), urea.dump());
  EXPECT_EQ(urea.fragment->locants.size(), 2u);  // N1 and N3; the oxygen has no locant
  Built selenourea(Tok::SELENOUREA);
  ZQAtomBase* se = selenourea.fragment->FindAtom(kLocantSe);
  ASSERT_NE(se, nullptr);
  // The selenium atom carries its element locant as its int type as well as in the map.
  EXPECT_EQ(se->GetIntType(), static_cast<int>(kLocantSe));

  Built semicarbazide(Tok::SEMICARBAZIDE);
  // Semicarbazide maps N2 to slot 1 and N4 to slot 3; thiosemicarbazide has no locant entries at
  // all.
  EXPECT_EQ(semicarbazide.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindN, 2)), semicarbazide.fragment->atoms[1]);
  EXPECT_EQ(semicarbazide.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindN, 4)), semicarbazide.fragment->atoms[3]);
  EXPECT_TRUE(Built(Tok::THIOSEMICARBAZIDE).fragment->locants.empty());

  Built xanthone(Tok::XANTHONE);
  ASSERT_NE(xanthone.fragment->linkAtom, nullptr);
  // The xanthone link atom is the one bonded to slot 8; thioxanthone has none, and xanthione's
  // link atom is sulfur.
  EXPECT_TRUE(xanthone.fragment->linkAtom->HasNeighbour(xanthone.fragment->atoms[8]));
  EXPECT_EQ(Built(Tok::THIOXANTHONE).fragment->linkAtom, nullptr);
  EXPECT_EQ(Built(Tok::XANTHIONE).fragment->linkAtom->GetAtomicNumber(), 16u);

  Built xanthylium(Tok::SELENOXANTHYLIUM);
  const ParseFragment& f = *xanthylium.fragment;
  // Slot 4 holds the charged selenium and slot 9 a carbon with one hydrogen, and no Se locant
  // entry is made.
  EXPECT_EQ(f.atoms[4]->GetAtomicNumber(), 34u);
  EXPECT_EQ(f.atoms[4]->GetFormalCharge(), 1);
  EXPECT_EQ(f.atoms[9]->GetAtomicNumber(), 6u);
  EXPECT_EQ(f.atoms[9]->GetImplicitHCount(), 1u);
  EXPECT_EQ(f.FindAtom(kLocantSe), nullptr);
}

TEST(ChalcogenParents, SulfurAloneSpecialSlots) {
  Built hydrazide(Tok::SULFONOHYDRAZIDE);
  ASSERT_NE(hydrazide.fragment->nitrogenAtom, nullptr);
  // The first nitrogen of the hydrazide keeps one hydrogen and the second two; the second carries
  // an N locant with one prime and no number.
  EXPECT_EQ(hydrazide.fragment->nitrogenAtom->GetImplicitHCount(), 1u);
  EXPECT_EQ(hydrazide.fragment->nitrogenAtom2->GetImplicitHCount(), 2u);
  EXPECT_EQ(hydrazide.fragment->nitrogenAtom2->GetIntType(),
            static_cast<int>(MakeLocant(ZQIUPAC::kLocantKindN, 0, 0, 1)));
  Built sulfamate(Tok::SULFAMATE);
  // Sulfamate's slot 0 is its link atom, and the bare O locant points to it too.
  EXPECT_EQ(sulfamate.fragment->atoms[0], sulfamate.fragment->linkAtom);
  EXPECT_EQ(sulfamate.fragment->FindAtom(kLocantO), sulfamate.fragment->linkAtom);
  Built sulfamoyl(Tok::SULFAMOYL);
  // Sulfamoyl has just two atoms, both in slots, with the nitrogen in slot 1.
  ASSERT_EQ(sulfamoyl.fragment->SlotCount(), 2u);
  EXPECT_EQ(sulfamoyl.fragment->atomCount, 2u);
  EXPECT_EQ(sulfamoyl.fragment->atoms[1], sulfamoyl.fragment->nitrogenAtom);
  Built diimidoyl(Tok::SULFONODIIMIDOYL);
  EXPECT_NE(diimidoyl.fragment->nitrogenAtom2, nullptr);
  EXPECT_EQ(diimidoyl.fragment->FindAtom(kLocantS), diimidoyl.fragment->atoms[0]);
}

}  // namespace
