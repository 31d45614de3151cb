// Retained acid stems: every skeleton with its positions compared with the
// stem's structure written by hand, the geometry of the double bonds, the
// special atoms and locant entries, and what the stem hands to the suffix
// step.

#include "iupac/parse/acid_stems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_factory.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/neighbour_queries.h"
#include "fragment_support.h"
#include "iupac/locants.h"
#include "iupac/parse/chain_word.h"
#include "iupac/parse/name_parser.h"
#include "name_test_support.h"
#include "system/iterator.h"

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::AcidStemSkeleton;
using ZQIUPAC::BuildAcidStemSkeleton;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::TokenCode;
namespace Tok = ZQIUPAC::Tok;

using name_test::NewMol;

// Mass 200 marks the acid carbon when no position holds it.
constexpr unsigned kAcidMark = 200;

// The constitution of the built molecule with each position's atom marked by
// the lowest position number that holds it, and an acid carbon outside the
// positions by kAcidMark.
std::string MarkedKey(ZQMolBase& mol, const AcidStemSkeleton& skeleton) {
  // Slots are walked from last to first, so an atom that holds several positions keeps the lowest
  // number. In cinnamic acid, slot 4 writes 4 onto the para carbon and slot 1 then overwrites it
  // with 1. Empty slots are skipped.
  std::map<ZQAtomBase*, unsigned> marks;
  const auto& slots = skeleton.fragment->atoms;
  for (unsigned k = slots.size(); k >= 1; --k)
    if (slots[k - 1] != nullptr) marks[slots[k - 1]] = k;
  // Only an acid carbon outside every position gets 200. This matches MarkedKeyOfSkeleton, which
  // adds 200 only when the first written atom has no class.
  if (marks.count(skeleton.acidCarbon) == 0) marks[skeleton.acidCarbon] = kAcidMark;
  // The marks overwrite the atoms' masses, so mol carries them afterwards. They line up with the
  // isotope numbers written into the hand-made SMILES.
  for (const auto& [atom, k] : marks) atom->SetMass(k);
  return fragment_test::ConstitutionKey(mol);
}

// The same key of a skeleton written with atom classes for the positions;
// the first atom written is the acid carbon.
std::string MarkedKeyOfSkeleton(const std::string& skeleton) {
  // An atom class becomes an isotope number: "[CH2:4]" turns into "[4CH2]". The bracket text may
  // contain neither ']' nor ':'.
  std::string text = std::regex_replace(skeleton, std::regex(R"(\[([^\]:]+):(\d+)\])"), "[$2$1]");
  // After the rewrite, the text can start with "[C" only if the first atom, the acid carbon, had
  // no class. "[CH3]..." then becomes "[200CH3]...", while a classed first atom already starts
  // with its number.
  if (text.rfind("[C", 0) == 0) text.insert(1, std::to_string(kAcidMark));
  return fragment_test::ConstitutionKeyOfSmiles(text);
}

struct StemCase {
  TokenCode stem;
  const char* skeleton;
};

// The stems built from the chain, ring and named-ring builders, written as
// their final structures: every atom with its hydrogens, classes for the
// positions, the acid carbon first.
const StemCase kOtherStems[] = {
#include "acid_stem_skeletons.inc"
};

// Ends carry three hydrogens and inner atoms two. With double_at d, atoms d and d+1 drop to one
// hydrogen and '=' follows atom d. For n=4, d=2 this gives "[CH3:1][CH:2]=[CH:3][CH3:4]". Position
// 1, the acid carbon, is written without the acid group.
std::string ChainSkeleton(unsigned n, unsigned double_at) {
  if (n == 1) return "[CH4:1]";
  std::string text;
  for (unsigned k = 1; k <= n; ++k) {
    unsigned h = (k == 1 || k == n) ? 3 : 2;
    if (double_at != 0 && (k == double_at || k == double_at + 1)) h = 1;
    text += "[CH" + std::to_string(h) + ":" + std::to_string(k) + "]";
    if (k == double_at) text += "=";
  }
  return text;
}

// The 93 cases come from the included table. Each build must yield a fragment and an acid carbon
// that still carries three hydrogens, because the acid group itself is added by the suffix step.
TEST(AcidStems, TableThreeSkeletonsAndPositions) {
  EXPECT_EQ(std::size(kOtherStems), 93u);
  for (const StemCase& c : kOtherStems) {
    auto mol = NewMol();
    AcidStemSkeleton skeleton = BuildAcidStemSkeleton(*mol, c.stem, Tok::ACID);
    ASSERT_TRUE(skeleton.fragment) << c.skeleton;
    ASSERT_NE(skeleton.acidCarbon, nullptr) << c.skeleton;
    EXPECT_EQ(skeleton.acidCarbon->GetImplicitHCount(), 3u) << c.skeleton;
    EXPECT_EQ(MarkedKey(*mol, skeleton), MarkedKeyOfSkeleton(c.skeleton)) << c.stem << " " << c.skeleton;
  }
}

// Each row gives a stem, its chain length and the position of its single double bond, with 0
// meaning none. Different tokens may share a skeleton, such as DATUR and MARGAR at 17.
TEST(AcidStems, ChainSkeletons) {
  const struct {
    TokenCode stem;
    unsigned n;
    unsigned double_at;
  } cases[] = {
      {Tok::FORM, 1, 0},        {Tok::PROPION, 3, 0},     {Tok::BUTYR, 4, 0},       {Tok::VALER, 5, 0},
      {Tok::CAPRO, 6, 0},       {Tok::ENANTH, 7, 0},      {Tok::CAPRYL, 8, 0},      {Tok::PELARGON, 9, 0},
      {Tok::CAPR, 10, 0},       {Tok::LAUR, 12, 0},       {Tok::MYRIST, 14, 0},     {Tok::PALMIT, 16, 0},
      {Tok::DATUR, 17, 0},      {Tok::MARGAR, 17, 0},     {Tok::STEAR, 18, 0},      {Tok::ARACHID, 20, 0},
      {Tok::BEHEN, 22, 0},      {Tok::LIGNOCER, 24, 0},   {Tok::CERIN, 26, 0},      {Tok::CEROT, 26, 0},
      {Tok::CARBOCER, 27, 0},   {Tok::MONTAN, 28, 0},     {Tok::MELISS, 30, 0},     {Tok::LACCER, 32, 0},
      {Tok::CEROMELISS, 33, 0}, {Tok::PSYLL, 33, 0},      {Tok::GEDD, 34, 0},       {Tok::GHEDD, 34, 0},
      {Tok::CEROPLAST, 35, 0},  {Tok::CROTON, 4, 2},      {Tok::ISOCROTON, 4, 2},   {Tok::OBTUSIL, 10, 4},
      {Tok::LINDER, 12, 4},     {Tok::LAUROLE, 12, 5},    {Tok::TSUZU, 14, 4},      {Tok::PHYSETER, 14, 5},
      {Tok::MYRISTOLE, 14, 9},  {Tok::PALMITOLE, 16, 9},  {Tok::PETROSELIN, 18, 6}, {Tok::OLE, 18, 9},
      {Tok::ELAID, 18, 9},      {Tok::ASCLEP, 18, 11},    {Tok::VACCEN, 18, 11},    {Tok::GADOLE, 20, 9},
      {Tok::GONDO, 20, 11},     {Tok::CETOLE, 22, 11},    {Tok::ERUC, 22, 13},      {Tok::NERVON, 24, 15},
  };
  for (const auto& c : cases) {
    auto mol = NewMol();
    AcidStemSkeleton skeleton = BuildAcidStemSkeleton(*mol, c.stem, Tok::ACID);
    ASSERT_TRUE(skeleton.fragment) << c.stem;
    EXPECT_TRUE(skeleton.inChain) << c.stem;
    EXPECT_EQ(skeleton.acidCarbon, skeleton.fragment->atoms[0]) << c.stem;
    EXPECT_EQ(MarkedKey(*mol, skeleton), MarkedKeyOfSkeleton(ChainSkeleton(c.n, c.double_at))) << c.stem;
  }
}

// Canonical isomeric SMILES of a skeleton without rings, so the geometry
// of its double bonds shows.
std::string ChainSmiles(TokenCode stem) {
  auto mol = NewMol();
  // The returned skeleton is not used; the canonical form covers every atom the build adds to mol.
  AcidStemSkeleton skeleton = BuildAcidStemSkeleton(*mol, stem, Tok::ACID);
  return name_test::Canonical(*mol);
}

// Canonical forms are compared so that writing order does not matter. Oleic is cis and elaidic
// trans, and crotonic is trans and isocrotonic cis.
TEST(AcidStems, DoubleBondGeometry) {
  const struct {
    TokenCode stem;
    const char* smiles;
  } cases[] = {
      {Tok::OLE, "CCCCCCCC/C=C\\CCCCCCCC"},   {Tok::ELAID, "CCCCCCCC/C=C/CCCCCCCC"},
      {Tok::SORB, "C/C=C/C=C/C"},              {Tok::CROTON, "C/C=C/C"},
      {Tok::ISOCROTON, "C/C=C\\C"},            {Tok::ANGEL, "C/C=C(/C)C"},
      {Tok::PETROSELIN, "CCCCC/C=C\\CCCCCCCCCCC"}, {Tok::VACCEN, "CCCCCCCCCC/C=C/CCCCCC"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChainSmiles(c.stem), name_test::CanonicalOfSmiles(c.smiles)) << c.smiles;
}

// Stereo values are read against named reference atoms. Oleic's cis bond gives 3 and sorbic's
// second bond, trans in the geometry test, gives 4.
TEST(AcidStems, ReferenceAtomsOfTheDoubleBonds) {
  auto mol = NewMol();
  AcidStemSkeleton ole = BuildAcidStemSkeleton(*mol, Tok::OLE, Tok::ACID);
  const auto& a = ole.fragment->atoms;
  // Indices 8 and 9 are positions 9 and 10; the references 7 and 10 are positions 8 and 11.
  ZQBondBase* bond = a[8]->FindBond(a[9]);
  ASSERT_NE(bond, nullptr);
  EXPECT_EQ(bond->GetOrder(), 2u);
  EXPECT_EQ(bond->GetStereo({a[7], a[10]}, ROVeza::ZQTagBondStereo), 3u);

  // Sorbic acid: the second bond takes position 6; chavicinic acid: the
  // ring carbon bonded to position 5.
  AcidStemSkeleton sorb = BuildAcidStemSkeleton(*mol, Tok::SORB, Tok::ACID);
  const auto& s = sorb.fragment->atoms;
  EXPECT_EQ(s[3]->FindBond(s[4])->GetStereo({s[2], s[5]}, ROVeza::ZQTagBondStereo), 4u);
  AcidStemSkeleton chavicin = BuildAcidStemSkeleton(*mol, Tok::CHAVICIN, Tok::ACID);
  const auto& c = chavicin.fragment->atoms;
  // This is the neighbour of position 5 other than position 4, which the first comparison below
  // takes as a reference atom.
  ZQAtomBase* ring = ROVeza::ZQFirstOtherNbr(c[4], c[3]);
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->IsAromatic() || ring->GetAtomicNumber() == 6);
  EXPECT_EQ(c[3]->FindBond(c[4])->GetStereo({c[2], ring}, ROVeza::ZQTagBondStereo), 3u);
  EXPECT_EQ(c[1]->FindBond(c[2])->GetStereo({c[0], c[3]}, ROVeza::ZQTagBondStereo), 3u);
}

// Position 2 asks for a double bond between atoms[1] and atoms[2], which are not bonded. So no
// hydrogen is removed and no bond is added.
TEST(AcidStems, SetChainDoubleBondWithoutBondChangesNothing) {
  auto mol = NewMol();
  ZQIUPAC::ParseFragment fragment(3);
  for (auto& atom : fragment.atoms) {
    atom = mol->NewAtom(6);
    atom->SetImplicitHCount(3);
  }
  mol->NewBond(fragment.atoms[0], fragment.atoms[1], 1);
  ZQIUPAC::SetChainDoubleBond(2, fragment, true);
  EXPECT_EQ(fragment.atoms[1]->GetImplicitHCount(), 3u);
  EXPECT_EQ(mol->BondCount(), 1u);
}

// For the acid and "ic" suffixes, slot 0 is moved to the methyl carbon, which also becomes the
// preferred atom. For the amide, slot 0 stays on the acid carbon and no atom is preferred.
TEST(AcidStems, AcetPointsAtTheMethylOnlyForTheAcid) {
  for (TokenCode suffix : {Tok::IC, Tok::ACID, Tok::AMIDE}) {
    auto mol = NewMol();
    AcidStemSkeleton acet = BuildAcidStemSkeleton(*mol, Tok::ACET, suffix);
    const bool acid = suffix != Tok::AMIDE;
    EXPECT_EQ(acet.fragment->atoms[0], acid ? acet.fragment->atoms[1] : acet.acidCarbon) << suffix;
    EXPECT_EQ(acet.fragment->preferredAtom, acid ? acet.fragment->atoms[1] : nullptr) << suffix;
    EXPECT_NE(acet.acidCarbon, acet.fragment->atoms[1]);
  }
}

// A one-atom chain has no neighbour, so the acid carbon keeps four hydrogens and gets no locant
// entries.
TEST(AcidStems, FormIsMethaneWithoutGreekEntries) {
  auto mol = NewMol();
  AcidStemSkeleton form = BuildAcidStemSkeleton(*mol, Tok::FORM, Tok::ACID);
  EXPECT_EQ(form.acidCarbon->GetImplicitHCount(), 4u);
  EXPECT_TRUE(form.inChain);
  EXPECT_TRUE(form.fragment->locants.empty());
}

TEST(AcidStems, GreekEntries) {
  constexpr ZQIUPAC::LocantCode alpha = MakeLocant(ZQIUPAC::kLocantKindAlpha, 0);
  constexpr ZQIUPAC::LocantCode beta = MakeLocant(ZQIUPAC::kLocantKindBeta, 0);
  constexpr ZQIUPAC::LocantCode delta = MakeLocant(ZQIUPAC::kLocantKindDelta, 0);
  auto mol = NewMol();
  // Chains: alpha on C2; the ureido acids from C1.
  AcidStemSkeleton butyr = BuildAcidStemSkeleton(*mol, Tok::BUTYR, Tok::ACID);
  EXPECT_EQ(butyr.fragment->FindAtom(alpha), butyr.fragment->atoms[1]);
  AcidStemSkeleton allophan = BuildAcidStemSkeleton(*mol, Tok::ALLOPHAN, Tok::ACID);
  EXPECT_EQ(allophan.fragment->FindAtom(alpha), allophan.fragment->atoms[0]);
  EXPECT_EQ(allophan.fragment->FindAtom(delta), allophan.fragment->atoms[3]);
  AcidStemSkeleton hydant = BuildAcidStemSkeleton(*mol, Tok::HYDANTO, Tok::ACID);
  EXPECT_EQ(hydant.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindEpsilon, 0)), hydant.fragment->atoms[4]);
  // Atom by atom: alpha on the acid carbon, beta on C2; angelic acid none.
  for (TokenCode stem : {Tok::CROTON, Tok::ISOCROTON, Tok::ACRYL, Tok::METHACRYL, Tok::PROPIOL}) {
    AcidStemSkeleton s = BuildAcidStemSkeleton(*mol, stem, Tok::ACID);
    EXPECT_EQ(s.fragment->FindAtom(alpha), s.acidCarbon) << stem;
    EXPECT_EQ(s.fragment->FindAtom(beta), s.fragment->atoms[1]) << stem;
    EXPECT_EQ(s.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindGamma, 0)), nullptr) << stem;
    // The atom at position 2 carries the plain locant 2 as its int type, next to its beta entry.
    EXPECT_EQ(s.fragment->atoms[1]->GetIntType(), static_cast<int>(ZQIUPAC::PlainLocant(2))) << stem;
  }
  AcidStemSkeleton angel = BuildAcidStemSkeleton(*mol, Tok::ANGEL, Tok::ACID);
  EXPECT_TRUE(angel.fragment->locants.empty());
  // Ring stems: alpha on the acid carbon (benzoic) or on the side chain.
  AcidStemSkeleton benz = BuildAcidStemSkeleton(*mol, Tok::BENZ, Tok::ACID);
  EXPECT_EQ(benz.fragment->FindAtom(alpha), benz.acidCarbon);
  AcidStemSkeleton caffe = BuildAcidStemSkeleton(*mol, Tok::CAFFE, Tok::ACID);
  ASSERT_NE(caffe.fragment->FindAtom(alpha), nullptr);
  // Caffeic acid's alpha atom is bonded to position 1; cumic acid's alpha atom, below, is bonded
  // to position 4.
  EXPECT_NE(caffe.fragment->FindAtom(alpha)->FindBond(caffe.fragment->atoms[0]), nullptr);
  AcidStemSkeleton cum = BuildAcidStemSkeleton(*mol, Tok::CUMIN, Tok::ACID);
  ASSERT_NE(cum.fragment->FindAtom(alpha), nullptr);
  EXPECT_NE(cum.fragment->FindAtom(alpha)->FindBond(cum.fragment->atoms[3]), nullptr);
}

TEST(AcidStems, SharedPositionsAndEntries) {
  auto mol = NewMol();
  // Cinnamic acid: locants 1 and 4 name the para carbon, which also has the
  // p entry; the double-bond key is on the carbon next to the acid carbon.
  AcidStemSkeleton cinnam = BuildAcidStemSkeleton(*mol, Tok::CINNAM, Tok::ACID);
  const auto& c = cinnam.fragment->atoms;
  EXPECT_EQ(c[0], c[3]);
  EXPECT_EQ(cinnam.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindPara, 0)), c[3]);
  // The double-bond key is found by the raw locant code 8.
  ASSERT_NE(cinnam.fragment->FindAtom(8), nullptr);
  EXPECT_NE(cinnam.fragment->FindAtom(8)->FindBond(cinnam.acidCarbon), nullptr);
  // Salicylic acid: 1, 2 and O name the hydroxy oxygen.
  AcidStemSkeleton salicyl = BuildAcidStemSkeleton(*mol, Tok::SALICYL, Tok::ACID);
  const auto& s = salicyl.fragment->atoms;
  EXPECT_EQ(s[0]->GetAtomicNumber(), 8u);
  EXPECT_EQ(s[0], s[1]);
  EXPECT_EQ(salicyl.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindO, 0)), s[0]);
  // Anthranilic acid: the amino nitrogen carries the N locant.
  AcidStemSkeleton anthranil = BuildAcidStemSkeleton(*mol, Tok::ANTHRANIL, Tok::ACID);
  ASSERT_NE(anthranil.fragment->nitrogenAtom, nullptr);
  EXPECT_EQ(anthranil.fragment->nitrogenAtom->GetIntType(), static_cast<int>(MakeLocant(ZQIUPAC::kLocantKindN, 0)));
}

// Each row gives the stem's locant number and whether it has an N1 entry, a nitrogenAtom, and a
// chain. These vary independently: picolinic acid has neither, orotic acid has N1 without a
// nitrogen atom, and carbamic acid has a nitrogen atom without N1.
TEST(AcidStems, RingNitrogensAndLocantNumbers) {
  constexpr ZQIUPAC::LocantCode n1 = MakeLocant(ZQIUPAC::kLocantKindN, 1);
  const struct {
    TokenCode stem;
    unsigned number;
    bool n1_entry;
    bool nitrogen_atom;
    bool in_chain;
  } cases[] = {
      {Tok::NICOTIN, 3, true, true, false},   {Tok::NIACIN, 3, true, true, false},
      {Tok::ISONICOTIN, 4, true, true, false}, {Tok::PYRAZIN, 2, true, true, false},
      {Tok::PYRAZINO, 2, true, true, false},  {Tok::CITRAZIN, 4, true, true, false},
      {Tok::OROT, 4, true, false, false},     {Tok::TRIGONELL, 3, true, true, false},
      {Tok::PICOLIN, 1, false, false, false}, {Tok::PICOLINUR, 1, true, false, false},
      {Tok::QUINALD, 1, true, true, false},   {Tok::PYROGLUTAM, 1, true, true, false},
      {Tok::PIPECOL, 1, true, true, false},   {Tok::GLYCER, 1, false, false, true},
      {Tok::CHAVICIN, 1, false, false, true}, {Tok::ANGEL, 1, false, false, true},
      {Tok::CARBAM, 1, false, true, false},
  };
  for (const auto& c : cases) {
    auto mol = NewMol();
    AcidStemSkeleton s = BuildAcidStemSkeleton(*mol, c.stem, Tok::ACID);
    EXPECT_EQ(s.locantNumber, c.number) << c.stem;
    EXPECT_EQ(s.fragment->HasLocant(n1), c.n1_entry) << c.stem;
    EXPECT_EQ(s.fragment->nitrogenAtom != nullptr, c.nitrogen_atom) << c.stem;
    EXPECT_EQ(s.inChain, c.in_chain) << c.stem;
  }
  auto mol = NewMol();
  // Trigonelline's first slot is the ring nitrogen, with charge +1 and three neighbours.
  AcidStemSkeleton trigonell = BuildAcidStemSkeleton(*mol, Tok::TRIGONELL, Tok::ACID);
  EXPECT_EQ(trigonell.fragment->atoms[0]->GetFormalCharge(), 1);
  EXPECT_EQ(trigonell.fragment->atoms[0]->GetDegree(), 3u);
}

// Tokens with no acid stem, and codes 0 and 2633, must return no fragment and leave mol without
// atoms. The parser's BuildAcidStem likewise returns null and adds nothing.
TEST(AcidStems, UnknownStemBuildsNothing) {
  auto mol = NewMol();
  for (TokenCode stem : {Tok::ETH, Tok::SUCCIN, Tok::BENZENE, TokenCode{0}, TokenCode{2633}}) {
    AcidStemSkeleton s = BuildAcidStemSkeleton(*mol, stem, Tok::ACID);
    EXPECT_FALSE(s.fragment) << stem;
  }
  EXPECT_EQ(mol->AtomCount(), 0u);
  ZQIUPAC::NameParser parser(*mol, "X");
  EXPECT_EQ(parser.BuildAcidStem(Tok::ETH, Tok::IC, 0), nullptr);
  EXPECT_EQ(mol->AtomCount(), 0u);
}

// The table holds 142 stems. Every token that IsAcidStemToken accepts, 64 in all, must appear in
// it. Table stems need not be accepted: capryl and salicyl are in the table but are not accepted.
TEST(AcidStems, TableCountsAndSaltStems) {
  ASSERT_EQ(ZQIUPAC::AcidStemCount(), 142u);
  unsigned salt_stems = 0;
  for (int code = 0; code < ZQIUPAC::kTokenCodeCount; ++code) {
    const auto token = static_cast<TokenCode>(code);
    if (!ZQIUPAC::IsAcidStemToken(token)) continue;
    ++salt_stems;
    bool listed = false;
    for (unsigned i = 0; i < ZQIUPAC::AcidStemCount(); ++i) listed |= ZQIUPAC::AcidStemAt(i) == token;
    EXPECT_TRUE(listed) << "salt stem " << code << " has no skeleton";
  }
  EXPECT_EQ(salt_stems, 64u);
  EXPECT_FALSE(ZQIUPAC::IsAcidStemToken(Tok::CAPRYL));
  EXPECT_TRUE(ZQIUPAC::IsAcidStemToken(Tok::CAPROLE));
  EXPECT_FALSE(ZQIUPAC::IsAcidStemToken(Tok::SALICYL));
}

}  // namespace
