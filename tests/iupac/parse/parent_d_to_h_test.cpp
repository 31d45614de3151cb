// The second parent builder (tokens D to H): every code of its table and
// nothing else, each unit against a SMILES written for the compound its row
// names, synonyms as one fragment, and the layouts the parser relies on.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_factory.h"
#include "fragment_support.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/parent_case_tables.h"
#include "iupac/parse/builders/substituent_prefixes.h"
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
namespace Tok = ZQIUPAC::Tok;
// The builder's case table, shared by the tests below; a code's row number, not the code itself,
// is what groups synonyms.
const ZQIUPAC::ParentCaseTable& table = ZQIUPAC::parent_table::DToH();

using name_test::NewMol;

// Casts a plain integer to a token code, so the tests can keep codes in integer sets and maps.
// Each call adds atoms to the given molecule and returns the fragment that describes them.
std::unique_ptr<ParseFragment> Build(ZQMolBase& mol, unsigned code) {
  return ZQIUPAC::BuildParentDToH(mol, static_cast<ZQIUPAC::TokenCode>(code));
}

// The 133 codes the builder answers: its three tables.
const std::set<unsigned> kCodes = {
    // elements
    415, 1114, 918, 2573, 987, 1128, 1424, 1558, 2567, 991, 994, 1008, 1026, 1029, 1045, 1063, 1085, 1088, 1092,
    1126, 1129, 2566, 1132, 1154, 1205,
    // atom by atom
    77, 1018, 280, 1016, 1222, 1655, 1703, 1714, 433, 933, 934, 936, 939, 927, 937, 940, 943, 964, 969, 966, 971,
    983, 972, 977, 974, 980, 1019, 2606, 1020, 1041, 1043, 1044, 1046, 1052, 1053, 1055, 1058, 1078, 1362, 1080,
    1081, 1735, 1094, 1101, 1102, 1103, 1111, 1119, 1120, 1175, 1176, 1183, 1185, 1197, 1199, 1202, 1203, 1206,
    1208, 1218, 1231, 1706, 1234, 1235, 1236, 1237, 1238, 1239, 1240, 1241,
    // on a base
    122, 1066, 1070, 914, 915, 916, 917, 924, 925, 956, 962, 988, 989, 993, 1010, 1012, 1013, 1014, 1023, 1024,
    1025, 1036, 1037, 1051, 1116, 1117, 1124, 1135, 1136, 1159, 1160, 1165, 1167, 1177, 1178, 1179, 1210, 1233};

// The count guard keeps the literal list in step with the 133 stated above, so a dropped or
// duplicated code fails here first.
TEST(ParentDToH, AnswersExactlyItsCodes) {
  ASSERT_EQ(kCodes.size(), 133u);
  // ExpectAnswersExactly probes the builder against kCodes between 914 and 1241, and the count it
  // returns must equal 17.
  EXPECT_EQ(name_test::ExpectAnswersExactly(ZQIUPAC::BuildParentDToH, kCodes, 914, 1241), 17u);
  // The table holds all of them but "DESYL".
  EXPECT_EQ(table.CodeCount(), 132u);
  // RowOf gives a negative value for a code with no row. DESYL is still built later in this file,
  // so the builder must answer it outside the table.
  EXPECT_LT(table.RowOf(Tok::DESYL), 0);
}

TEST(ParentDToH, ElementWords) {
  const std::map<unsigned, unsigned> elements = {
      {415, 79},  {1114, 79},  {918, 110},  {2573, 110}, {987, 105},  {1128, 105}, {1424, 105},
      {1558, 105}, {2567, 105}, {991, 66},  {994, 99},   {1008, 68},  {1026, 63},  {1029, 100},
      {1045, 9},  {1063, 87},  {1085, 64},  {1088, 31},  {1092, 32},  {1126, 72},  {1129, 108},
      {2566, 108}, {1132, 2},  {1154, 67},  {1205, 1}};
  // Each word gets a fresh molecule, so the AtomCount check shows the builder adds exactly one
  // atom.
  for (const auto& [code, element] : elements) {
    auto mol = NewMol();
    std::unique_ptr<ParseFragment> fragment = Build(*mol, code);
    ASSERT_NE(fragment, nullptr) << code;
    ASSERT_EQ(fragment->atoms.size(), 1u) << code;
    const ZQAtomBase* atom = fragment->atoms[0];
    EXPECT_EQ(atom->GetAtomicNumber(), element) << code;
    EXPECT_EQ(atom->GetImplicitHCount(), 0u) << code;
    EXPECT_EQ(atom->GetFormalCharge(), 0) << code;
    // An IntType of 0 means no locant code is stored on the atom; the element words carry none.
    EXPECT_EQ(atom->GetIntType(), 0) << code;
    // A mass of 0 leaves the isotope unset; only deuterium sets one, which the layout test checks.
    EXPECT_EQ(atom->GetMass(), 0u) << code;
    EXPECT_EQ(mol->AtomCount(), 1u) << code;
  }
}

using KeyCase = name_test::CodeSmiles;

// Each unit in the hydride form its row states, written from the compound
// it names; bond orders do not count, hydrogens and charges do.
const KeyCase kKeyCases[] = {
    {77, "C=CN"}, {280, "O"}, {433, "N=N"}, {927, "[2H]"}, {937, "[NH2+]=N"}, {940, "[NH+]#N"},
    {964, "[SeH][SeH]"}, {966, "NC(=[Se])NC(=[Se])N"}, {971, "SS"}, {972, "[TeH][TeH]"},
    {974, "NC(=[Te])NC(=[Te])N"}, {980, "NC(=S)NC(=S)N"}, {1019, "C=C"}, {1020, "C1CO1"},
    {1041, "[O-][F](=O)=O"}, {1043, "O[F](=O)=O"}, {1044, "[F-]"}, {1046, "[O-][F]=O"}, {1052, "[FH2+]"},
    {1055, "O[F]=O"}, {1058, "N=NC=NN"}, {1078, "[C-]#[N+][O-]"}, {1080, "C#[N+][O-]"}, {1081, "C=C1C=CC=C1"},
    {1094, "[GeH4]"}, {1101, "OCC(O)CO"}, {1111, "O=CC=O"}, {1119, "NC(=N)N"}, {1120, "NC(N)=[NH2+]"},
    {1175, "NN"}, {1183, "NN"}, {1197, "Br"}, {1199, "Cl"}, {1202, "C#N"}, {1203, "F"}, {1206, "I"},
    {1208, "[NH+]#[C-]"}, {1218, "I[IH]I"}, {1231, "NO"}, {1234, "[O-]Br"}, {1235, "OBr"}, {1236, "[O-]Cl"},
    {1237, "OCl"}, {1238, "[O-]F"}, {1239, "OF"}, {1240, "[O-]I"}, {1241, "OI"},
    {122, "O=Cc1ccco1"},
    {914, "CN(C)c1cccc2c(S(=O)(=O)[O-])cccc12"},
    {915, "CN(C)c1cccc2c(S(=O)(=O)O)cccc12"},
    {916, "CN(C)c1cccc2c([SH](=O)=O)cccc12"},
    {917, "O=C1C=Cc2ccc(O)c(O)c2O1"},
    {924, "O=C(Cc1ccccc1)c1ccccc1"},
    {925, "O=C(Cc1ccccc1)c1ccccc1"},
    {956, "O=CC=O"},
    {962, "OC(=O)c1ccccc1-c1ccccc1C(O)=O"},
    {988, "Cc1cc(C)c(C)cc1C"},
    {989, "Nc1c(C)c(C)cc(C)c1C"},
    {993, "CN1C=CC(=O)c2ccccc21"},
    {1010, "O=C1C=Cc2cc(O)c(O)cc2O1"},
    {1012, "CC[SH](=O)=O"},
    {1013, "CCS(=O)(=O)[O-]"},
    {1014, "CCS(=O)(=O)O"},
    {1023, "C1CN1"},
    {1024, "Cc1cccc2ccc(C(C)C)cc12"},
    {1025, "C=CCc1ccc(O)c(OC)c1"},
    {1036, "Oc1c([N](=O)=O)cc([N](=O)=O)c2ccc(S(=O)(=O)O)cc12"},
    {1037, "O=C1C=C(c2ccccc2)Oc2ccccc12"},
    {1051, "O=C1C=CC2=Cc3ccccc3OC2=C1"},
    {1116, "COc1ccccc1O"},
    {1117, "Cc1ccc2c(C)ccc(C(C)C)cc12"},
    {1124, "OC(=O)C1=CCCNC1"},
    {1135, "Cc1cccc(C)c1C"},
    {1136, "OC(=O)c1cccc(C(O)=O)c1C(O)=O"},
    {1159, "O=CCc1ccc2OCOc2c1"},
    {1160, "CCc1ccc2OCOc2c1"},
    {1165, "CCc1ccc(O)c(OC)c1"},
    {1167, "CCc1ccc(OC)c(OC)c1"},
    {1177, "NN"},
    {1210, "Oc1ccc(O)cc1"},
    {1233, "CC1=CC(=O)Oc2cc(O)ccc21"},
};

// Every row of the table but the element words (checked on their own) has
// its compound; "DESYL", without a row, too.
TEST(ParentDToH, ConstitutionMatchesTheNamedCompound) {
  // The helper pairs each table row with a kKeyCases entry by code and compares constitution keys.
  // Several codes can therefore share one SMILES, as the three "NN" entries do.
  name_test::ExpectRowsMatchTheirCompounds(ZQIUPAC::BuildParentDToH, table, kKeyCases);
}

// Tokens that share a case build the same fragment, locants and all.
TEST(ParentDToH, SynonymsGiveOneFragment) {
  // Maps a row index to the dump of the first code seen in that row. Every later code in the same
  // row must reproduce that dump exactly.
  std::map<int, std::string> first;
  for (unsigned code : kCodes) {
    const int r = table.RowOf(code);
    // DESYL has no row and is skipped here.
    if (r < 0) continue;
    auto mol = NewMol();
    std::unique_ptr<ParseFragment> fragment = Build(*mol, code);
    ASSERT_NE(fragment, nullptr) << code;
    std::string dump = Dump(*mol, *fragment);
    // Dump does not show preferredAtom or isotope mass, so both are appended. Codes sharing a row
    // must then also agree on whether a preferred atom is set, and single-atom words on mass: a 2
    // against a 0 would split them.
    dump += fragment->preferredAtom == nullptr ? "" : " [A]";
    if (fragment->atoms.size() == 1 && fragment->atoms[0] != nullptr)
      dump += " mass " + std::to_string(fragment->atoms[0]->GetMass());
    // emplace leaves the stored dump unchanged for a repeated row, and `inserted` tells whether
    // this code is the row's first.
    const auto [at, inserted] = first.emplace(r, dump);
    if (!inserted) {
      EXPECT_EQ(dump, at->second) << code;
    }
  }
  auto a = NewMol();
  auto b = NewMol();
  // Two fresh molecules, so the two dumps start from the same empty state and can be compared as
  // text.
  EXPECT_EQ(Dump(*a, *Build(*a, Tok::AURIO)), Dump(*b, *Build(*b, Tok::GOLD)));
}

// Builds a locant of the given kind with an optional number and prime count; the third MakeLocant
// argument is always 0 here.
LocantCode Kind(unsigned kind, unsigned number = 0, unsigned primes = 0) {
  return MakeLocant(kind, number, 0, primes);
}

TEST(ParentDToH, AtomByAtomLayouts) {
  {
    // Guanidine: the carbon first, then N1, N2, N3 with their own locants.
    auto mol = NewMol();
    auto f = Build(*mol, Tok::GUANIDINE);
    EXPECT_EQ(Dump(*mol, *f), "N1H2{N1}[N] N2H1{N}{N2} N3H2{N3}[N'] | C; 1-C 2=C 3-C");
    // Two different locant codes, N with number 2 and N with two primes, both resolve to atoms[1],
    // the middle nitrogen.
    EXPECT_EQ(f->FindAtom(Kind(ZQIUPAC::kLocantKindN, 2)), f->atoms[1]);
    EXPECT_EQ(f->FindAtom(Kind(ZQIUPAC::kLocantKindN, 0, 2)), f->atoms[1]);
  }
  for (unsigned code : {Tok::HYDROCYANIC, Tok::HYDROISOCYANIC}) {
    auto mol = NewMol();
    auto f = Build(*mol, code);
    ASSERT_EQ(f->atoms.size(), 1u);
    // The fragment holds one atom but registers no plain locant 1. The nitrogen is reached through
    // nitrogenAtom instead.
    EXPECT_EQ(f->FindAtom(PlainLocant(1)), nullptr) << code;
    ASSERT_NE(f->nitrogenAtom, nullptr) << code;
    EXPECT_EQ(f->nitrogenAtom->GetAtomicNumber(), 7u) << code;
  }
  {
    auto mol = NewMol();
    auto f = Build(*mol, Tok::FLUORINE);
    EXPECT_EQ(f->atoms[0]->GetImplicitHCount(), 0u);
    EXPECT_EQ(f->atoms[0]->GetFormalCharge(), 0);
    // Built into the same molecule as the fluorine; the ion differs only in its charge of -1, not
    // in hydrogens.
    auto g = Build(*mol, Tok::FLUORIDE);
    EXPECT_EQ(g->atoms[0]->GetFormalCharge(), -1);
  }
  {
    auto mol = NewMol();
    // Deuterium sets mass 2, while hydrogen leaves it at 0, so the two words differ only in
    // isotope.
    EXPECT_EQ(Build(*mol, Tok::DEUTERIUM)->atoms[0]->GetMass(), 2u);
    EXPECT_EQ(Build(*mol, Tok::HYDROGEN)->atoms[0]->GetMass(), 0u);
  }
  {
    // Hydrazine and its substituent words: N2 is also the preferred atom.
    auto mol = NewMol();
    auto plain = Build(*mol, Tok::HYDRAZINE);
    // The plain parent sets no preferred atom.
    EXPECT_EQ(plain->preferredAtom, nullptr);
    auto a = NewMol();
    auto f = Build(*a, Tok::HYDRAZINO);
    // The dumps match because Dump ignores preferredAtom. The substituent word differs only in
    // pointing preferredAtom, and nitrogenAtom2, at atoms[1].
    EXPECT_EQ(Dump(*a, *f), Dump(*mol, *plain));
    EXPECT_EQ(f->preferredAtom, f->atoms[1]);
    EXPECT_EQ(f->preferredAtom, f->nitrogenAtom2);
  }
  {
    auto mol = NewMol();
    auto f = Build(*mol, Tok::FULVENE);
    // Fulvene atoms are stored in locant order, and each one carries its plain locant 1 to 6 as
    // its IntType.
    for (unsigned i = 1; i <= 6; ++i) EXPECT_EQ(f->atoms[i - 1]->GetIntType(), static_cast<int>(PlainLocant(i)));
    auto h = Build(*mol, Tok::HYDRAZONE);
    // The hydrazone's link atom carries a bare N locant: kind N, no number, no primes.
    EXPECT_EQ(h->linkAtom->GetIntType(), static_cast<int>(Kind(ZQIUPAC::kLocantKindN)));
  }
}

TEST(ParentDToH, LayoutsOnABase) {
  {
    auto mol = NewMol();
    auto f = Build(*mol, Tok::DEOXYBENZOIN);
    ASSERT_EQ(f->primedAtoms.size(), 6u);
    // Primed locants are not in the locant map. The primed ring is reached only through
    // primedAtoms, whose index 2 holds position 3', its code kept in IntType.
    EXPECT_EQ(f->FindAtom(MakeLocant(ZQIUPAC::kLocantKindPlain, 3, 0, 1)), nullptr);  // the map holds no primes
    EXPECT_EQ(f->primedAtoms[2]->GetIntType(), static_cast<int>(MakeLocant(ZQIUPAC::kLocantKindPlain, 3, 0, 1)));
    EXPECT_EQ(f->FindAtom(Kind(ZQIUPAC::kLocantKindOrtho)), f->atoms[1]);
    const ZQAtomBase* alpha = f->FindAtom(Kind(ZQIUPAC::kLocantKindAlpha));
    ASSERT_NE(alpha, nullptr);
    // The alpha carbon is the CH2 between the carbonyl and the benzyl ring, hence two hydrogens.
    EXPECT_EQ(alpha->GetImplicitHCount(), 2u);
    EXPECT_EQ(alpha->GetIntType(), static_cast<int>(Kind(ZQIUPAC::kLocantKindAlpha)));
  }
  {
    auto mol = NewMol();
    auto f = Build(*mol, Tok::DESYL);
    // The DESYL group is two atoms, a CH2 then a carbon without hydrogens, with no locants or
    // primed ring registered.
    ASSERT_EQ(f->atoms.size(), 2u);
    EXPECT_EQ(f->atoms[0]->GetImplicitHCount(), 2u);
    EXPECT_EQ(f->atoms[1]->GetImplicitHCount(), 0u);
    EXPECT_TRUE(f->locants.empty());
    EXPECT_TRUE(f->primedAtoms.empty());
  }
  {
    auto mol = NewMol();
    auto f = Build(*mol, Tok::DURIDINE);
    // Ring position 4 is a CH that stores its own locant in IntType.
    EXPECT_EQ(f->FindAtom(PlainLocant(4))->GetIntType(), static_cast<int>(PlainLocant(4)));
    EXPECT_EQ(f->FindAtom(PlainLocant(4))->GetImplicitHCount(), 1u);
    // Locant 2 resolves to a methyl carbon that stores no locant (IntType 0) and has three
    // hydrogens, so not every mapped atom carries its code.
    const ZQAtomBase* methyl = f->FindAtom(PlainLocant(2));
    EXPECT_EQ(methyl->GetIntType(), 0);
    EXPECT_EQ(methyl->GetImplicitHCount(), 3u);
    // The amine nitrogen comes first in atoms and is also exposed as nitrogenAtom.
    EXPECT_EQ(f->nitrogenAtom, f->atoms[0]);
    EXPECT_EQ(f->atoms[0]->GetAtomicNumber(), 7u);
  }
  {
    auto mol = NewMol();
    // The anion's charged oxygen comes first and is the link atom.
    auto f = Build(*mol, Tok::ESYLATE);
    EXPECT_EQ(f->atoms[0]->GetAtomicNumber(), 8u);
    EXPECT_EQ(f->atoms[0]->GetFormalCharge(), -1);
    EXPECT_EQ(f->linkAtom, f->atoms[0]);
    // The alpha locant resolves to the atom whose own code is plain locant 1, and beta resolves to
    // atoms[1].
    EXPECT_EQ(f->FindAtom(Kind(ZQIUPAC::kLocantKindAlpha))->GetIntType(), static_cast<int>(PlainLocant(1)));
    EXPECT_EQ(f->FindAtom(Kind(ZQIUPAC::kLocantKindBeta)), f->atoms[1]);
    EXPECT_EQ(f->FindAtom(Kind(ZQIUPAC::kLocantKindS))->GetAtomicNumber(), 16u);
  }
  {
    auto mol = NewMol();
    auto f = Build(*mol, Tok::FLAVONE);
    // Ring positions 2 to 4 of the chromone: the hydrogen count is 0, 1, 0, matching a substituted
    // C2, a CH at C3 and the C4 carbonyl. The 2-phenyl ring is the six primed atoms.
    EXPECT_EQ(f->atoms[1]->GetImplicitHCount(), 0u);
    EXPECT_EQ(f->atoms[2]->GetImplicitHCount(), 1u);
    EXPECT_EQ(f->atoms[3]->GetImplicitHCount(), 0u);
    EXPECT_EQ(f->primedAtoms.size(), 6u);
  }
  {
    auto mol = NewMol();
    auto f = Build(*mol, Tok::DANSYL);
    // The sulfonyl sulfur keeps one hydrogen, so the dansyl parent is the sulfinic form with S
    // first.
    EXPECT_EQ(f->atoms[0]->GetAtomicNumber(), 16u);
    EXPECT_EQ(f->atoms[0]->GetImplicitHCount(), 1u);
    ASSERT_NE(f->nitrogenAtom, nullptr);
    EXPECT_EQ(f->nitrogenAtom->GetImplicitHCount(), 0u);
    // The dimethylamino nitrogen has no hydrogens and is bonded to ring atom atoms[4].
    EXPECT_TRUE(f->nitrogenAtom->HasNeighbour(f->atoms[4]));
    for (unsigned code : {Tok::DANSIC, Tok::DANSATE}) {
      // Built into the same molecule as the dansyl. The acid has a neutral OH and the anion a bare
      // O with charge -1; in both, the oxygen is first and is the link atom.
      auto g = Build(*mol, code);
      EXPECT_EQ(g->atoms[0]->GetAtomicNumber(), 8u) << code;
      EXPECT_EQ(g->linkAtom, g->atoms[0]) << code;
      EXPECT_EQ(g->atoms[0]->GetFormalCharge(), code == Tok::DANSATE ? -1 : 0) << code;
      EXPECT_EQ(g->atoms[0]->GetImplicitHCount(), code == Tok::DANSIC ? 1u : 0u) << code;
      ASSERT_NE(g->nitrogenAtom, nullptr) << code;
      EXPECT_EQ(g->nitrogenAtom->GetAtomicNumber(), 7u) << code;
    }
  }
  {
    // Guvacine: the ring double bond C3=C4 and N1.
    auto mol = NewMol();
    auto f = Build(*mol, Tok::GUVACINE);
    // The bond is asserted to exist before its order is read, so a missing bond fails cleanly
    // instead of dereferencing null.
    ASSERT_NE(f->atoms[2]->FindBond(f->atoms[3]), nullptr);
    EXPECT_EQ(f->atoms[2]->FindBond(f->atoms[3])->GetOrder(), 2u);
    EXPECT_EQ(f->nitrogenAtom, f->atoms[0]);
  }
}

// The formazan prefixes take their group from this builder's "FORMAZAN":
// N1 (one hydrogen), C3 (one) and N5 (two), in a whole formazan.
TEST(ParentDToH, FormazanPrefixesTakeTheirSlot) {
  // Expected properties of the atom a prefix returns: element, implicit hydrogens and heavy-atom
  // degree.
  struct Case {
    unsigned token, element, hydrogens, neighbours;
  };
  const Case cases[] = {{Tok::L1_FORMAZANO, 7, 1, 1}, {Tok::FORMAZAN_1_YL, 7, 1, 1}, {Tok::FORMAZANYL, 6, 1, 2},
                        {Tok::FORMAZAN_3_YL, 6, 1, 2},  {Tok::L5_FORMAZANO, 7, 2, 1}, {Tok::FORMAZAN_5_YL, 7, 2, 1}};
  for (const Case& c : cases) {
    auto mol = NewMol();
    // BuildSubstituentPrefix returns the attachment atom and builds the whole formazan around it,
    // hence five atoms. The terminal nitrogens have one neighbour, and C3 has two.
    const ZQAtomBase* atom = ZQIUPAC::BuildSubstituentPrefix(*mol, static_cast<ZQIUPAC::TokenCode>(c.token));
    ASSERT_NE(atom, nullptr) << c.token;
    EXPECT_EQ(mol->AtomCount(), 5u) << c.token;
    EXPECT_EQ(atom->GetAtomicNumber(), c.element) << c.token;
    EXPECT_EQ(atom->GetImplicitHCount(), c.hydrogens) << c.token;
    EXPECT_EQ(atom->GetDegree(), c.neighbours) << c.token;
  }
}

}  // namespace
