// The named ring-system dispatch: position normalisation, the edits of its
// rows, the composite ring systems and ring assemblies, the sweep over every
// token code, and an independent check of every row against a SMILES
// written from the ring system's name.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_factory.h"
#include "fragment_support.h"
#include "iupac/locants.h"
#include "iupac/parse/attachment_selection.h"
#include "iupac/parse/builders/benzene_derivatives.h"
#include "iupac/parse/builders/composite_rings.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/builders/ring_system_builders.h"
#include "name_test_support.h"

namespace {

using fragment_test::ConstitutionKey;
using fragment_test::ConstitutionKeyOfSmiles;
using fragment_test::Dump;
using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::BuildNamedRingSystem;
using ZQIUPAC::LocantCode;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::PlainLocant;
using ZQIUPAC::SelectAttachmentAtom;
using ZQIUPAC::TokenCode;
namespace Tok = ZQIUPAC::Tok;

using name_test::NewMol;

// Builds a locant code of the given kind, number and primes, with MakeLocant's third argument held
// at 0; k4a in EditTableCases sets that argument to 1 for the locant 4a. With the defaults it
// gives the bare kind, such as plain N or alpha with no number.
constexpr LocantCode Loc(unsigned kind, unsigned number = 0, unsigned primes = 0) {
  return MakeLocant(kind, number, 0, primes);
}
// The bare locants, each with number 0 and no primes, as the fragments enter them for an
// unnumbered N, alpha, beta, ortho, meta or para.
constexpr LocantCode kN = Loc(ZQIUPAC::kLocantKindN);
constexpr LocantCode kAlpha = Loc(ZQIUPAC::kLocantKindAlpha);
constexpr LocantCode kBeta = Loc(ZQIUPAC::kLocantKindBeta);
constexpr LocantCode kOrtho = Loc(ZQIUPAC::kLocantKindOrtho);
constexpr LocantCode kMeta = Loc(ZQIUPAC::kLocantKindMeta);
constexpr LocantCode kPara = Loc(ZQIUPAC::kLocantKindPara);
// Plain number n with one prime, so Primed(2) is the locant 2' of a primed ring.
constexpr LocantCode Primed(unsigned n) { return MakeLocant(ZQIUPAC::kLocantKindPlain, n, 0, 1); }
// N-kind locant with number and primes: N(6) is N6, N(4, 1) is N4', and N(0, 2) is the bare N''
// that s-triazine enters for N5.
constexpr LocantCode N(unsigned n, unsigned primes = 0) { return Loc(ZQIUPAC::kLocantKindN, n, primes); }

// The codes of the substituted-benzene rows, which the dispatch hands to
// BuildSubstitutedBenzene.
const std::set<unsigned> kSubstitutedBenzeneCodes = {330, 890, 1787, 1789, 1928, 2180, 2408, 2457, 2492, 2497};

// A null atom gives 99, which no expected count matches, so a locant that finds no atom fails the
// expectation instead of dereferencing null.
unsigned H(const ZQAtomBase* atom) { return atom == nullptr ? 99u : atom->GetImplicitHCount(); }

// A code whose top byte is 0x7F and whose low byte is zero becomes the byte in bits 8 to 15:
// 0x7F000300 gives 3 and 0x7F00FF00 gives 0xFF. Any other code passes unchanged: one with a
// nonzero low byte (0x7F000310, 0x7F000101), one with another top byte (0x03000100), a small
// number such as 5, and all ones.
TEST(RingDispatch, PositionNormalisation) {
  const struct {
    std::uint32_t in, out;
  } cases[] = {{0x7F000300u, 3},          {0x7F000000u, 0},          {0x7F000310u, 0x7F000310u},
               {0x7F000101u, 0x7F000101u}, {0x03000100u, 0x03000100u}, {5, 5},
               {0x7F00FF00u, 0xFF},        {0xFFFFFFFFu, 0xFFFFFFFFu}};
  // std::hex makes a failure print the input code in hex, the form the table is written in.
  for (const auto& c : cases) EXPECT_EQ(ZQIUPAC::NormaliseRingPosition(c.in), c.out) << std::hex << c.in;
}

// The dispatch answers exactly its 514 codes; every other code gives null
// and adds no atom, whatever the position.
TEST(RingDispatch, SweepOfEveryTokenCode) {
  // One molecule serves the whole sweep, so atom counts are compared before and after each call
  // rather than against zero.
  auto mol = NewMol();
  unsigned answered = 0;
  // 2700 lies above the highest code checked below, so the sweep also covers codes past the end of
  // the dispatch. Each code is tried at position 0, a plain number, a larger number, a
  // locant-shaped code and all ones.
  for (unsigned code = 0; code < 2700; ++code) {
    for (std::uint32_t position : {0u, 1u, 5u, 0x7F000310u, 0xFFFFFFFFu}) {
      const unsigned atoms = mol->AtomCount();
      std::unique_ptr<ParseFragment> fragment = BuildNamedRingSystem(*mol, static_cast<TokenCode>(code), position);
      if (fragment == nullptr) {
        // A code the dispatch does not answer must leave the molecule untouched, not just return
        // null after building atoms.
        EXPECT_EQ(mol->AtomCount(), atoms) << code;
        continue;
      }
      EXPECT_GT(mol->AtomCount(), atoms) << code;
      // Every answered code must lie below 2634; EditTableCases also checks 2634 itself for null.
      EXPECT_LT(code, 2634u);
      // Counting only at position 0 counts each answered code once, not once per position.
      if (position == 0) ++answered;
    }
    // Fragments are dropped each pass, but their atoms stay in the molecule, so a fresh one is
    // started once it holds more than 20000 atoms.
    if (mol->AtomCount() > 20000) mol = NewMol();
  }
  // Codes above 0xFFFF wrap like any 16-bit value; 65535 is no token.
  EXPECT_EQ(BuildNamedRingSystem(*mol, 0xFFFF, 0), nullptr);
  // 514 is the same total that EveryRowMatchesItsName reaches with its row keys, metallocenes,
  // delegated builds and substituted benzenes.
  EXPECT_EQ(answered, 514u);
}

// Pyridine with no indicated hydrogen. Alpha and ortho both name C2, beta and meta C3, and para
// C4, and the nitrogen slot holds N1.
TEST(RingDispatch, PyridineEditsAndPositions) {
  auto mol = NewMol();
  std::unique_ptr<ParseFragment> pyridine = BuildNamedRingSystem(*mol, Tok::PYRIDIN, 0);
  ASSERT_NE(pyridine, nullptr);
  // In the expected dump, each atom gives its element, number and hydrogens, then its named
  // locants in braces, with [N] marking the nitrogen slot. The bonds follow the semicolon as pairs
  // of atom numbers.
  EXPECT_EQ(Dump(*mol, *pyridine),
            "N1{N1}[N] C2H1{o}{alpha} C3H1{m}{beta} C4H1{p} C5H1 C6H1; 1:2 2:3 3:4 4:5 5:6 6:1");
  EXPECT_EQ(pyridine->FindAtom(N(1)), pyridine->atoms[0]);
  EXPECT_EQ(pyridine->FindAtom(kAlpha), pyridine->atoms[1]);
  EXPECT_EQ(pyridine->FindAtom(kOrtho), pyridine->atoms[1]);
  EXPECT_EQ(pyridine->FindAtom(kBeta), pyridine->atoms[2]);
  EXPECT_EQ(pyridine->FindAtom(kMeta), pyridine->atoms[2]);
  EXPECT_EQ(pyridine->FindAtom(kPara), pyridine->atoms[3]);
  EXPECT_EQ(pyridine->nitrogenAtom, pyridine->atoms[0]);
  // 1H (as a plain-number locant code) and 2H.
  std::unique_ptr<ParseFragment> one = BuildNamedRingSystem(*mol, Tok::PYRIDIN, PlainLocant(1));
  // PlainLocant(1) as the position puts one hydrogen on N1, so the locant-code form of 1H is
  // accepted.
  EXPECT_EQ(H(one->atoms[0]), 1u);
  // The bare number 2 works as the position too: C2 takes two hydrogens and N1 gives up its own,
  // leaving none.
  std::unique_ptr<ParseFragment> two = BuildNamedRingSystem(*mol, Tok::PYRIDIN, 2);
  EXPECT_EQ(H(two->atoms[0]), 0u);
  EXPECT_EQ(H(two->atoms[1]), 2u);
}

// The rows of the edit table, each at a position: the element, hydrogens
// and special slots of the atoms the row touches.
TEST(RingDispatch, EditTableCases) {
  // The plain locant 4 with MakeLocant's third argument set to 1, used as the 4a position of
  // 4aH-pteridine.
  const std::uint32_t k4a = MakeLocant(ZQIUPAC::kLocantKindPlain, 4, 1);
  const struct {
    const char* what;
    TokenCode token;
    std::uint32_t position;
    // The atom's number in the ring, counted from 1; it indexes atoms at atom - 1.
    unsigned atom;  // slot number
    // Element is an atomic number, and hydrogens is the implicit count expected on that atom at
    // the row's position.
    unsigned element, hydrogens;
  } cases[] = {
      {"2H-isoquinoline N2", Tok::ISOQUINOLIN, 2, 2, 7, 1},
      {"1H-isoquinoline C1", Tok::ISOQUINOLIN, 1, 1, 6, 2},
      {"1H-isoquinoline N2", Tok::ISOQUINOLIN, 1, 2, 7, 0},
      {"2H-isoarsinoline", Tok::ISOARSINOLIN, 2, 2, 33, 1},
      {"1H-isoarsinoline", Tok::ISOARSINOLIN, 1, 2, 33, 0},
      {"2H-isophosphinoline", Tok::ISOPHOSPHINOLIN, 2, 2, 15, 1},
      {"1H-isophosphinoline", Tok::ISOPHOSPHINOLIN, 1, 2, 15, 0},
      {"3H-benzimidazole N3", Tok::L1_3_BENZIMIDAZOL, 3, 3, 7, 1},
      {"3H-benzimidazole N1", Tok::L1_3_BENZIMIDAZOL, 3, 1, 7, 0},
      {"1H-benzimidazole N1", Tok::L1_3_BENZIMIDAZOL, 1, 1, 7, 1},
      {"1H-benzimidazole N3", Tok::L1_3_BENZIMIDAZOL, 1, 3, 7, 0},
      {"5H-dibenzarsole", Tok::DIBENZARSOL, 5, 5, 33, 1},
      {"1H-dibenzarsole As5", Tok::DIBENZARSOL, 1, 5, 33, 0},
      {"1-pyrazoline C3", Tok::L1_PYRAZOLIN, 0, 3, 6, 2},
      {"1-pyrazoline C4", Tok::L1_PYRAZOLIN, 1, 4, 6, 2},
      {"1-pyrazoline C5", Tok::L1_PYRAZOLIN, 5, 5, 6, 2},
      {"1-pyrazoline N1", Tok::L1_PYRAZOLIN, 1, 1, 7, 0},
      {"s-triazine ignores 1", Tok::S_TRIAZIN, 1, 1, 7, 0},
      {"s-triazine ignores 2", Tok::S_TRIAZIN, 2, 2, 6, 1},
      {"4aH-pteridine N1", Tok::PTERIDIN, k4a, 1, 7, 0},
      {"acridarsine 10H", Tok::ACRIDARSIN, 10, 10, 6, 2},
      {"acridarsine", Tok::ACRIDARSIN, 0, 10, 6, 1},
      {"tropylium", Tok::TROPYLIUM, 0, 1, 6, 1},
      {"silanthrene", Tok::SILANTHREN, 0, 10, 14, 1},
  };
  for (const auto& c : cases) {
    auto mol = NewMol();
    std::unique_ptr<ParseFragment> fragment = BuildNamedRingSystem(*mol, c.token, c.position);
    ASSERT_NE(fragment, nullptr) << c.what;
    // The slot numbers count from 1, so slot 2 of isoquinoline, for example, is atoms[1].
    const ZQAtomBase* atom = fragment->atoms[c.atom - 1];
    EXPECT_EQ(atom->GetAtomicNumber(), c.element) << c.what;
    EXPECT_EQ(H(atom), c.hydrogens) << c.what;
  }
  // The checks below share one molecule, since they look only at each fragment's own atoms.
  auto mol = NewMol();
  // Benzimidazole holds N1 and N3 in both tautomers.
  for (std::uint32_t position : {1u, 3u}) {
    std::unique_ptr<ParseFragment> bim = BuildNamedRingSystem(*mol, Tok::L1_3_BENZIMIDAZOL, position);
    EXPECT_EQ(bim->nitrogenAtom, bim->atoms[0]);
    EXPECT_EQ(bim->nitrogenAtom2, bim->atoms[2]);
  }
  // s-Triazine: N5 also under N'', N1 and N3 only under their own locants.
  std::unique_ptr<ParseFragment> triazine = BuildNamedRingSystem(*mol, Tok::S_TRIAZIN, 0);
  EXPECT_EQ(triazine->FindAtom(N(0, 2)), triazine->atoms[4]);
  EXPECT_EQ(triazine->FindAtom(N(5)), triazine->atoms[4]);
  EXPECT_EQ(triazine->FindAtom(N(1)), triazine->atoms[0]);
  EXPECT_EQ(triazine->FindAtom(N(3)), triazine->atoms[2]);
  EXPECT_EQ(triazine->nitrogenAtom2, triazine->atoms[2]);
  // The indicated hydrogen leaves s-triazine alone: the even indices (N1, N3, N5) carry no
  // hydrogen, and the odd ones (C2, C4, C6) carry one each.
  for (unsigned k = 0; k < 6; ++k) EXPECT_EQ(H(triazine->atoms[k]), k % 2 == 0 ? 0u : 1u);
  // The chalcogen dibenzoheteroles enter the bare and numbered element locants.
  const struct {
    TokenCode token;
    unsigned kind;
    unsigned element;
  } heteroles[] = {{Tok::DIBENZOTHIOPHEN, ZQIUPAC::kLocantKindS, 16},
                   {Tok::DIBENZOSELENOPHEN, ZQIUPAC::kLocantKindSe, 34},
                   {Tok::DIBENZOTELLUROPHEN, ZQIUPAC::kLocantKindTe, 52}};
  // Slot 5 (atoms[4]) is the chalcogen. It must answer both the bare element locant, such as S,
  // and the numbered one, such as S5.
  for (const auto& h : heteroles) {
    std::unique_ptr<ParseFragment> fragment = BuildNamedRingSystem(*mol, h.token, 0);
    EXPECT_EQ(fragment->atoms[4]->GetAtomicNumber(), h.element);
    EXPECT_EQ(fragment->FindAtom(Loc(h.kind)), fragment->atoms[4]);
    EXPECT_EQ(fragment->FindAtom(Loc(h.kind, 5)), fragment->atoms[4]);
  }
  // 2-Benzofuran empties the slot that the isoindole builder filled.
  std::unique_ptr<ParseFragment> isobenzofuran = BuildNamedRingSystem(*mol, Tok::L2_BENZOFURAN, 0);
  EXPECT_EQ(isobenzofuran->nitrogenAtom, nullptr);
  // With the nitrogen slot emptied, selecting the bare N locant finds no atom. So nitrogenAtom is
  // not the only place a stale N could come from.
  EXPECT_EQ(SelectAttachmentAtom(kN, isobenzofuran.get(), 1, nullptr, 0), nullptr);
  // Slot 2 is oxygen in the 2-benzofuran.
  EXPECT_EQ(isobenzofuran->atoms[1]->GetAtomicNumber(), 8u);
  // A charged ring keeps its builder's locant code on the changed atom.
  std::unique_ptr<ParseFragment> pyrylium = BuildNamedRingSystem(*mol, Tok::PYRYLIUM, 0);
  EXPECT_EQ(pyrylium->atoms[0]->GetFormalCharge(), 1);
  // GetIntType of the charged atom still holds PlainLocant(1), so replacing the atom with a
  // charged one does not lose its locant code.
  EXPECT_EQ(pyrylium->atoms[0]->GetIntType(), static_cast<int>(PlainLocant(1)));
  // Code 0, 100's neighbours outside the table and the holes give null.
  for (unsigned code : {0u, 1u, 7u, 103u, 2634u}) EXPECT_EQ(BuildNamedRingSystem(*mol, code, 0), nullptr) << code;
  // 100 2,7-phenanthroline is a row of its own.
  std::unique_ptr<ParseFragment> phenanthroline = BuildNamedRingSystem(*mol, Tok::L2_7_PHENANTHROLIN, 0);
  ASSERT_NE(phenanthroline, nullptr);
  // In 2,7-phenanthroline the second nitrogen is slot 7 (atoms[6]), found under N7.
  EXPECT_EQ(phenanthroline->FindAtom(N(7)), phenanthroline->atoms[6]);
}

// Composite rows, whose builders add groups or change hydrogens after building a parent ring.
TEST(RingDispatch, CompositeRowCases) {
  auto mol = NewMol();
  // The 2(3H)- and 2(5H)-pyridone tokens build what 2(1H) builds.
  std::string pyridones[3];
  const TokenCode pyridone_tokens[] = {Tok::L2_1H_PYRIDON, Tok::L2_3H_PYRIDON, Tok::L2_5H_PYRIDON};
  for (int i = 0; i < 3; ++i) {
    // Each pyridone is built in its own fresh molecule, so the three dumps start alike and can be
    // compared as strings.
    auto own = NewMol();
    // Position 3 is passed and ignored: N1 keeps one hydrogen and the carbonyl carbon C2 has none,
    // for all three tokens.
    std::unique_ptr<ParseFragment> pyridone = BuildNamedRingSystem(*own, pyridone_tokens[i], 3);
    ASSERT_NE(pyridone, nullptr);
    EXPECT_EQ(H(pyridone->atoms[0]), 1u);
    EXPECT_EQ(H(pyridone->atoms[1]), 0u);
    pyridones[i] = Dump(*own, *pyridone);
  }
  EXPECT_EQ(pyridones[1], pyridones[0]);
  EXPECT_EQ(pyridones[2], pyridones[0]);
  // 3(4H)-pyridone.
  std::unique_ptr<ParseFragment> p34 = BuildNamedRingSystem(*mol, Tok::L3_4H_PYRIDON, 0);
  // In 3(4H)-pyridone, C4 carries two hydrogens, while the carbonyl C3 and N1 carry none.
  EXPECT_EQ(H(p34->atoms[3]), 2u);
  EXPECT_EQ(H(p34->atoms[2]), 0u);
  EXPECT_EQ(H(p34->atoms[0]), 0u);
  // Uracil: locants 4 and 6 both select C6; N1 and N3 keep their locants.
  std::unique_ptr<ParseFragment> uracil = BuildNamedRingSystem(*mol, Tok::URACIL, 0);
  EXPECT_EQ(uracil->FindAtom(PlainLocant(4)), uracil->atoms[5]);
  EXPECT_EQ(uracil->FindAtom(PlainLocant(6)), uracil->atoms[5]);
  // GetIntType of that atom holds PlainLocant(6), although FindAtom also answers 4 with it.
  EXPECT_EQ(uracil->atoms[5]->GetIntType(), static_cast<int>(PlainLocant(6)));
  EXPECT_EQ(uracil->FindAtom(N(1))->GetAtomicNumber(), 7u);
  EXPECT_EQ(uracil->FindAtom(N(3))->GetAtomicNumber(), 7u);
  // Aniline: locants 1 and N1 and the slot N select the amino nitrogen.
  std::unique_ptr<ParseFragment> aniline = BuildNamedRingSystem(*mol, Tok::ANILINE, 0);
  ZQAtomBase* amino = aniline->FindAtom(PlainLocant(1));
  ASSERT_NE(amino, nullptr);
  EXPECT_EQ(amino->GetAtomicNumber(), 7u);
  EXPECT_EQ(H(amino), 2u);
  EXPECT_EQ(aniline->FindAtom(N(1)), amino);
  EXPECT_EQ(aniline->nitrogenAtom, amino);
  // The amino nitrogen's int type is the bare N code, not PlainLocant(1).
  EXPECT_EQ(amino->GetIntType(), static_cast<int>(kN));
  // Paraxanthine: slots 1 and 7 are the methyls, with no C1 or C7 entry;
  // theophylline enters C1 and C3 for its methyls.
  std::unique_ptr<ParseFragment> paraxanthine = BuildNamedRingSystem(*mol, Tok::PARAXANTHIN, 0);
  // Slots 1 and 7 are the methyl carbons (three hydrogens each). The row gives them no C1 or C7
  // entry, so only the ring locants select them.
  for (unsigned k : {1u, 7u}) {
    EXPECT_EQ(paraxanthine->atoms[k - 1]->GetAtomicNumber(), 6u);
    EXPECT_EQ(H(paraxanthine->atoms[k - 1]), 3u);
    EXPECT_FALSE(paraxanthine->HasLocant(Loc(ZQIUPAC::kLocantKindC, k)));
  }
  std::unique_ptr<ParseFragment> theophylline = BuildNamedRingSystem(*mol, Tok::THEOPHYLLIN, 0);
  EXPECT_EQ(theophylline->FindAtom(Loc(ZQIUPAC::kLocantKindC, 1)), theophylline->atoms[0]);
  EXPECT_EQ(H(theophylline->atoms[0]), 3u);
  // Adenine's N6 keeps two hydrogens (set before its bond); guanazole's
  // amino groups two (set after).
  std::unique_ptr<ParseFragment> adenine = BuildNamedRingSystem(*mol, Tok::ADENIN, 9);
  EXPECT_EQ(H(adenine->FindAtom(N(6))), 2u);
  EXPECT_EQ(adenine->FindAtom(N(6))->GetIntType(), static_cast<int>(N(6)));
  std::unique_ptr<ParseFragment> guanazole = BuildNamedRingSystem(*mol, Tok::GUANAZOL, 1);
  // Guanazole at position 1: the N3 amino group has two hydrogens and ring N1 takes the indicated
  // hydrogen.
  EXPECT_EQ(H(guanazole->FindAtom(N(3))), 2u);
  EXPECT_EQ(H(guanazole->atoms[0]), 1u);
  // Thenyl's slot 2 is its methyl carbon.
  std::unique_ptr<ParseFragment> thenyl = BuildNamedRingSystem(*mol, Tok::THENYL, 0);
  // Slot 2 is a CH3 carbon, not a ring carbon.
  EXPECT_EQ(H(thenyl->atoms[1]), 3u);
}

TEST(RingDispatch, RingAssemblies) {
  auto mol = NewMol();
  // Position 4 leaves the dump unchanged: both C4 atoms still carry one hydrogen.
  std::unique_ptr<ParseFragment> biphenyl = BuildNamedRingSystem(*mol, Tok::BIPHENYL, 4);
  ASSERT_NE(biphenyl, nullptr);
  // The second ring lives in primedAtoms, six atoms, listed in the dump after "||" with primed
  // numbers and joined by the bond 1-1'.
  ASSERT_EQ(biphenyl->PrimedCount(), 6u);
  EXPECT_EQ(Dump(*mol, *biphenyl),
            "C1 C2H1{o} C3H1{m} C4H1{p} C5H1 C6H1 || C1' C2'H1{o} C3'H1{m} C4'H1{p} C5'H1 C6'H1;"
            " 1:2 2:3 3:4 4:5 5:6 6:1 1':2' 2':3' 3':4' 4':5' 5':6' 6':1' 1-1'");
  EXPECT_EQ(biphenyl->FindAtom(PlainLocant(2)), biphenyl->atoms[1]);
  // The dump writes o', m' and p' without their prime.
  EXPECT_EQ(biphenyl->FindAtom(Loc(ZQIUPAC::kLocantKindOrtho, 0, 1)), biphenyl->primedAtoms[1]);
  EXPECT_EQ(biphenyl->FindAtom(Loc(ZQIUPAC::kLocantKindPara, 0, 1)), biphenyl->primedAtoms[3]);
  // The primed plain locant 2' selects the primed ring's C2, primedAtoms[1].
  EXPECT_EQ(SelectAttachmentAtom(Primed(2), biphenyl.get(), 1, nullptr, 0), biphenyl->primedAtoms[1]);
  // The bond joining the rings is not aromatic, although both rings are.
  EXPECT_FALSE(biphenyl->atoms[0]->FindBond(biphenyl->primedAtoms[0])->IsAromatic());

  auto tolan_mol = NewMol();
  std::unique_ptr<ParseFragment> tolan = BuildNamedRingSystem(*tolan_mol, Tok::TOLAN, 0);
  ASSERT_NE(tolan, nullptr);
  ZQAtomBase* alpha = tolan->FindAtom(kAlpha);
  ASSERT_NE(alpha, nullptr);
  EXPECT_TRUE(alpha->HasNeighbour(tolan->atoms[0]));
  EXPECT_EQ(tolan->atoms[0]->GetIntType(), static_cast<int>(PlainLocant(1)));
  // Tolan's second ring is not primed, so PrimedCount is zero. The dump lists it after a single
  // "|" with plain numbers, followed by the two alkyne carbons.
  EXPECT_EQ(tolan->PrimedCount(), 0u);
  // The alpha carbon is sp, bonded to C1 and triple-bonded to the other alkyne carbon, so it
  // carries no hydrogen.
  EXPECT_EQ(H(alpha), 0u);
  EXPECT_EQ(Dump(*tolan_mol, *tolan),
            "C1 C2H1{o} C3H1{m} C4H1{p} C5H1 C6H1 | C1 C2H1 C3H1 C4H1 C5H1 C6H1 C C{alpha};"
            " 1:2 2:3 3:4 4:5 5:6 6:1 C-1 1:2 2:3 3:4 4:5 5:6 6:1 C-1 C#C");

  auto stilbene_mol = NewMol();
  std::unique_ptr<ParseFragment> stilbene = BuildNamedRingSystem(*stilbene_mol, Tok::STILBENE, 0);
  ZQAtomBase* a = stilbene->FindAtom(kAlpha);
  ASSERT_NE(a, nullptr);
  // The bare number 8 selects the alpha carbon of stilbene.
  EXPECT_EQ(SelectAttachmentAtom(8, stilbene.get(), 1, nullptr, 0), a);
  EXPECT_EQ(H(a), 1u);
  EXPECT_TRUE(a->HasNeighbour(stilbene->atoms[0]));
  // Alpha and beta are joined by a double bond (order 2), and each carries one hydrogen.
  EXPECT_EQ(a->FindBond(stilbene->FindAtom(kBeta))->GetOrder(), 2u);

  auto benzidine_mol = NewMol();
  std::unique_ptr<ParseFragment> benzidine = BuildNamedRingSystem(*benzidine_mol, Tok::BENZIDINE, 0);
  EXPECT_EQ(benzidine->nitrogenAtom, benzidine->FindAtom(N(4)));
  // The two amino nitrogens fill both nitrogen slots: N4 on the unprimed ring and N4' on the
  // primed ring.
  EXPECT_EQ(benzidine->nitrogenAtom2, benzidine->FindAtom(N(4, 1)));
  EXPECT_TRUE(benzidine->nitrogenAtom2->HasNeighbour(benzidine->primedAtoms[3]));
  EXPECT_EQ(H(benzidine->nitrogenAtom2), 2u);
  // BuildBenzeneAssembly gives null for plain benzene, which is no assembly token.
  EXPECT_EQ(ZQIUPAC::BuildBenzeneAssembly(*benzidine_mol, Tok::BENZENE), nullptr);
}

TEST(RingDispatch, Flavylium) {
  auto mol = NewMol();
  // BuildFlavylium called with 16 gives a positively charged sulfur at position 1, as the dump
  // shows. The phenyl sits in primedAtoms, bonded 2-1', and the fusion atoms 4a and 8a follow the
  // last "|".
  std::unique_ptr<ParseFragment> flavylium = ZQIUPAC::BuildFlavylium(*mol, 16);
  ASSERT_EQ(flavylium->PrimedCount(), 6u);
  EXPECT_EQ(Dump(*mol, *flavylium),
            "S1+ C2 C3H1 C4H1 C5H1 C6H1 C7H1 C8H1 || C1' C2'H1 C3'H1 C4'H1 C5'H1 C6'H1 | C4a C8a;"
            " 4a:8a 1:2 2:3 3:4 4:4a 4a:5 5:6 6:7 7:8 8:8a 8a:1 1':2' 2':3' 3':4' 4':5' 5':6' 6':1' 2-1'");
  // The primed locant 4' selects C4' of the phenyl, primedAtoms[3].
  EXPECT_EQ(SelectAttachmentAtom(Primed(4), flavylium.get(), 1, nullptr, 0), flavylium->primedAtoms[3]);
  // The thioflavylium row adds S1 and S.
  std::unique_ptr<ParseFragment> thio = BuildNamedRingSystem(*mol, Tok::THIOFLAVYLIUM, 0);
  EXPECT_EQ(thio->FindAtom(Loc(ZQIUPAC::kLocantKindS)), thio->atoms[0]);
  // The thioflavylium row enters the bare S locant and S1, both on atoms[0].
  EXPECT_EQ(thio->FindAtom(Loc(ZQIUPAC::kLocantKindS, 1)), thio->atoms[0]);
}

// Every row at the indicated hydrogen of its usual parent, compared by
// constitution with a SMILES written from the ring system's name. Codes of
// one row are listed together and all checked.
struct RowKey {
  // One or more token codes separated by spaces, all of which must build the same constitution.
  const char* codes;
  // The indicated-hydrogen position passed to the dispatch; 0 means none.
  std::uint32_t position;
  const char* smiles;
};

// Each SMILES writes the indicated hydrogen where the row's position puts it. For example, the 9
// of code 33 matches the [nH] that opens its SMILES.
const RowKey kRowKeys[] = {
    {"33", 9, "[nH]1c2cnccc2c2ccccc12"},
    {"611", 9, "[nH]1c2ccccc2c2ccccc12"},
    {"46 464", 0, "s1ncc2ccccc12"},
    {"47 465 1296", 0, "o1ncc2ccccc12"},
    {"50 51 462 463 472", 1, "[nH]1cnc2ccccc12"},
    {"61 62 63 467 468 470 881", 0, "o1ccc2ccccc12"},
    {"66 479", 0, "[Se]1C=Cc2ccccc12"},
    {"69 482", 0, "[Te]1C=Cc2ccccc12"},
    {"72 73 74 485 486 487 2397 2451", 0, "s1ccc2ccccc12"},
    {"90", 0, "C1=CC2=NSC=C2C=C1"},
    {"91 341", 0, "C1=CC2=NOC=C2C=C1"},
    {"363", 1, "[AsH]1C=Cc2ccccc12"},
    {"469", 0, "C1=CC2=NON=C2C=C1"},
    {"1292", 1, "[nH]1ccc2ccccc12"},
    {"1819", 1, "[PH]1C=Cc2ccccc12"},
    {"1873", 0, "C1=CC2=N[Se]N=C2C=C1"},
    {"1874", 0, "C1=CC2=NSN=C2C=C1"},
    {"53", 0, "n1cccc2ncccc12"},
    {"54", 0, "n1cccc2cnccc12"},
    {"55", 0, "n1cccc2ccncc12"},
    {"57", 0, "n1cccc2cccnc12"},
    {"98", 0, "c1nccc2cnccc12"},
    {"99", 0, "c1nccc2ccncc12"},
    {"374", 0, "[As]1=CC=Cc2ccccc12"},
    {"859", 0, "n1nccc2ccccc12"},
    {"1322", 0, "C1=[As]C=Cc2ccccc12"},
    {"1374", 0, "C1=PC=Cc2ccccc12"},
    {"1379 1380 1381", 0, "c1nccc2ccccc12"},
    {"1832", 0, "P1=CC=Cc2ccccc12"},
    {"1868", 0, "c1nncc2ccccc12"},
    {"1942", 0, "n1cncc2nccnc12"},
    {"1977", 0, "n1cncc2ccccc12"},
    {"1982 1983 1984", 0, "n1cccc2ccccc12"},
    {"1988", 0, "n1ccnc2ccccc12"},
    {"56", 0, "n1cccc2ccc3ncccc3c12"},
    {"58", 0, "n1cccc2ccc3cnccc3c12"},
    {"59", 0, "n1cccc2ccc3ccncc3c12"},
    {"60", 0, "n1cccc2ccc3cccnc3c12"},
    {"100", 0, "c1nccc2ccc3ncccc3c12"},
    {"101", 0, "c1nccc2ccc3cnccc3c12"},
    {"102", 0, "c1nccc2ccc3ccncc3c12"},
    {"170", 0, "c1cncc2ccc3ncccc3c12"},
    {"171", 0, "c1cncc2ccc3cnccc3c12"},
    {"213", 0, "c1ccnc2ccc3ncccc3c12"},
    {"65 477 842", 0, "[O+]1=CC=Cc2ccccc12"},
    {"67 480 2063", 2, "[Se]1CC=Cc2ccccc12"},
    {"68 481 2064", 0, "[Se+]1=CC=Cc2ccccc12"},
    {"70 483 2314", 2, "[Te]1CC=Cc2ccccc12"},
    {"71 484 2315", 0, "[Te+]1=CC=Cc2ccccc12"},
    {"75 488 2419", 2, "S1CC=Cc2ccccc12"},
    {"76 489 2420", 0, "[S+]1=CC=Cc2ccccc12"},
    {"84", 0, "C1CN=NC1"},
    {"143", 0, "C1CC=NN1"},
    {"196", 0, "C1C=CNN1"},
    {"85 1959", 0, "n1cccc2CCCc12"},
    {"147", 0, "c1nccc2CCCc12"},
    {"86 87 1960 1961", 5, "n1cccc2CC=Cc12"},
    {"148 149", 5, "c1nccc2CC=Cc12"},
    {"88", 0, "C1CC=NC1"},
    {"151", 0, "C1CNC=C1"},
    {"198", 0, "C1NCC=C1"},
    {"1065 1068 1072", 0, "o1cccc1"},
    {"1069", 0, "c1cnon1"},
    {"1966", 1, "[nH]1cccc1"},
    {"2098", 0, "[Se]1C=CC=C1"},
    {"2349", 0, "[Te]1C=CC=C1"},
    {"2401 2402 2429 2456", 0, "s1cccc1"},
    {"104 105 106 1323 1324 1325", 0, "O1C=C2C=CC=CC2=C1"},
    {"109 1328", 0, "[Se]1C=C2C=CC=CC2=C1"},
    {"112 1331", 0, "[Te]1C=C2C=CC=CC2=C1"},
    {"115 116 117 1334", 0, "S1C=C2C=CC=CC2=C1"},
    {"1320", 2, "[AsH]1C=C2C=CC=CC2=C1"},
    {"1372", 2, "P1C=C2C=CC=CC2=C1"},
    {"108 1327 1344", 0, "C1=[O+]C=Cc2ccccc12"},
    {"110 1329 1386", 1, "C1[Se]C=Cc2ccccc12"},
    {"111 1330 1387", 0, "C1=[Se+]C=Cc2ccccc12"},
    {"113 1332 1395", 1, "C1[Te]C=Cc2ccccc12"},
    {"114 1333 1396", 0, "C1=[Te+]C=Cc2ccccc12"},
    {"118 1335 1404", 1, "C1SC=Cc2ccccc12"},
    {"119 1336 1405", 0, "C1=[S+]C=Cc2ccccc12"},
    {"131", 0, "C1CN=CN1"},
    {"183", 0, "N1CN=CC1"},
    {"218", 0, "C1NC=CN1"},
    {"134", 0, "C1CC=NS1"},
    {"137", 0, "C1CC=NO1"},
    {"187", 0, "C1C=CNS1"},
    {"190", 0, "C1C=CNO1"},
    {"219", 0, "C1NSC=C1"},
    {"220", 0, "C1NOC=C1"},
    {"138", 0, "C1COC=N1"},
    {"158", 0, "C1CSC=N1"},
    {"191", 0, "C1N=CCO1"},
    {"203", 0, "C1N=CCS1"},
    {"221", 0, "C1NC=CO1"},
    {"228", 0, "C1NC=CS1"},
    {"248", 0, "C1Cc2cccc3cc4ccccc4c1c23"},
    {"250 251", 0, "C1Cc2cccc3cccc1c23"},
    {"254", 0, "c1ccc2CCc3cc4ccccc4c1c23"},
    {"266", 0, "C1=CC2=[As]C3=CC=CC=C3C=C2C=C1"},
    {"268", 0, "C1=CC2=PC3=CC=CC=C3C=C2C=C1"},
    {"344", 0, "n1cccc2cc3cccnc3nc12"},
    {"357", 0, "C1=CC2=[As]C3=CC=CC=C3[As]=C2C=C1"},
    {"417 1784", 0, "c1ccc2nc3ccccc3nc2c1"},
    {"524", 0, "C1=CC2=BC3=CC=CC=C3B=C2C=C1"},
    {"945 1698", 0, "c1ccc2c(c1)Oc1ccccc1O2"},
    {"1783", 0, "C1=CC2=NC3=CC=CC=C3[As]=C2C=C1"},
    {"1790", 0, "C1=CC2=NC3=CC=CC=C3P=C2C=C1"},
    {"1812", 0, "C1=CC2=PC3=CC=CC=C3P=C2C=C1"},
    {"2033", 0, "c1ccc2c(c1)[Se]c1ccccc1[Se]2"},
    {"2127", 0, "C1=CC2=[SiH]C3=CC=CC=C3[SiH]=C2C=C1"},
    {"2284", 0, "c1ccc2c(c1)[Te]c1ccccc1[Te]2"},
    {"2398", 0, "c1ccc2c(c1)Sc1ccccc1S2"},
    {"267", 0, "c1ccc2nc3ccccc3cc2c1"},
    {"358", 0, "C1=CC=C2C(=C1)C=[As]C1=CC=CC=C21"},
    {"1813", 0, "C1=CC=C2C(=C1)C=PC1=CC=CC=C21"},
    {"364", 0, "[AsH]1CCc2ccccc12"},
    {"878", 0, "O1CCc2ccccc12"},
    {"1288", 0, "N1NCc2ccccc12"},
    {"1293", 0, "N1CCc2ccccc12"},
    {"1321", 0, "C1[AsH]Cc2ccccc12"},
    {"1365", 0, "C1NCc2ccccc12"},
    {"1373", 0, "C1PCc2ccccc12"},
    {"1820", 0, "P1CCc2ccccc12"},
    {"1867", 0, "C1OCc2ccccc12"},
    {"365", 0, "C1CC[As]2CCCCC12"},
    {"1294", 0, "C1CCN2CCCCC12"},
    {"1821", 0, "C1CCP2CCCCC12"},
    {"366", 0, "C1=C[As]2C=CC=CC2=C1"},
    {"1295", 0, "C1=CN2C=CC=CC2=C1"},
    {"1822", 0, "C1=CP2C=CC=CC2=C1"},
    {"375", 4, "C1C=CC=C2C=CC=C[As]12"},
    {"1833", 4, "C1C=CC=C2C=CC=CP12"},
    {"1986", 4, "C1C=CC=C2C=CC=CN12"},
    {"418", 0, "N1CCCCCCCCC1"},
    {"420", 0, "N1CCCCCC1"},
    {"421 422", 0, "N1CCC1"},
    {"432 1022", 0, "N1CC1"},
    {"435", 0, "N1CCCCCCC1"},
    {"436", 0, "N1CCCCCCCC1"},
    {"1257", 0, "N1CNCC1"},
    {"1384", 0, "[Se]1NCCC1"},
    {"1393", 0, "[Te]1NCCC1"},
    {"1402", 0, "S1NCCC1"},
    {"1419", 0, "O1NCCC1"},
    {"1525", 0, "O1CCNCC1"},
    {"1700", 0, "O1CNCC1"},
    {"1701", 0, "O1CCC1"},
    {"1710", 0, "O1CC1"},
    {"1886", 0, "N1CCNCC1"},
    {"1888 1889", 0, "N1CCCCC1"},
    {"1949", 0, "N1NCCC1"},
    {"1967", 0, "N1CCCC1"},
    {"2036", 0, "[Se]1CNCC1"},
    {"2087", 0, "[Se]1CCNCC1"},
    {"2287", 0, "[Te]1CNCC1"},
    {"2338", 0, "[Te]1CCNCC1"},
    {"2383", 0, "N1NNNC1"},
    {"2400", 0, "S1CNCC1"},
    {"2403", 0, "S1CCC1"},
    {"2404", 0, "S1CC1"},
    {"2447", 0, "S1CCCC1"},
    {"2449", 0, "S1CCNCC1"},
    {"1613", 0, "O1OC=CC=C1"},
    {"1719", 0, "O1C=COC=C1"},
    {"1946", 0, "c1cnccn1"},
    {"1951 1953 1954", 0, "c1ccncc1"},
    {"1952", 0, "c1ccnnc1"},
    {"1955 1956 1957", 0, "c1cncnc1"},
    {"2012", 0, "c1ncncn1"},
    {"840", 0, "O1CCCc2ccccc12"},
    {"1342", 0, "C1OCCc2ccccc12"},
    {"1385", 0, "C1[Se]CCc2ccccc12"},
    {"1394", 0, "C1[Te]CCc2ccccc12"},
    {"1403", 0, "C1SCCc2ccccc12"},
    {"2062", 0, "[Se]1CCCc2ccccc12"},
    {"2313", 0, "[Te]1CCCc2ccccc12"},
    {"2418", 0, "S1CCCc2ccccc12"},
    {"950", 0, "C1=CC=C2C(=C1)[Se]C1=CC=CC=C21"},
    {"951", 0, "C1=CC=C2C(=C1)[Te]C1=CC=CC=C21"},
    {"952", 0, "c1ccc2c(c1)sc1ccccc12"},
    {"944 946", 5, "C1=CC=C2C(=C1)[AsH]C1=CC=CC=C21"},
    {"948", 5, "C1=CC=C2C(=C1)PC1=CC=CC=C21"},
    {"949", 5, "c1ccc2c(c1)[nH]c1ccccc12"},
    {"2068", 0, "c1ccc(cc1)C1=[Se+]c2ccccc2C=C1"},
    {"2319", 0, "c1ccc(cc1)C1=[Te+]c2ccccc2C=C1"},
    {"2427", 0, "c1ccc(cc1)C1=[S+]c2ccccc2C=C1"},
    {"1038", 0, "c1ccc(cc1)C1=[O+]c2ccccc2C=C1"},
    {"1791", 10, "c1ccc2c(c1)Nc1ccccc1[Se]2"},
    {"1792", 10, "c1ccc2c(c1)Nc1ccccc1[Te]2"},
    {"1793", 10, "c1ccc2c(c1)[AsH]c1ccccc1S2"},
    {"1794", 10, "c1ccc2c(c1)Nc1ccccc1S2"},
    {"1795 1799", 10, "c1ccc2c(c1)[SbH]c1ccccc1O2"},
    {"1796", 10, "c1ccc2c(c1)Pc1ccccc1O2"},
    {"1797", 10, "c1ccc2c(c1)[AsH]c1ccccc1O2"},
    {"1798", 0, "c1ccc2c(c1)[Se]c1ccccc1O2"},
    {"1800", 0, "c1ccc2c(c1)[Te]c1ccccc1O2"},
    {"1801", 0, "c1ccc2c(c1)Sc1ccccc1O2"},
    {"1802", 10, "c1ccc2c(c1)Nc1ccccc1O2"},
    {"1973", 0, "C1=CC=[O+]C=C1"},
    {"2102", 2, "[Se]1CC=CC=C1"},
    {"2103", 0, "C1=CC=[Se+]C=C1"},
    {"2353", 2, "[Te]1CC=CC=C1"},
    {"2354", 0, "C1=CC=[Te+]C=C1"},
    {"2461", 2, "S1CC=CC=C1"},
    {"2462", 0, "C1=CC=[S+]C=C1"},
    {"2388", 0, "c1ccc2ncc3cccc4ccc1c2c34"},
    {"1970", 0, "C1CC2CCCN2C1"},
    {"1971", 3, "C1C=CC2=CC=CN12"},
    {"1985", 0, "C1CCN2CCCCC2C1"},
    {"1989", 0, "C1CN2CCC1CC2"},
    {"2097", 0, "[Se]1C=CC2=CC3=CC=CC=C3C=C12"},
    {"2348", 0, "[Te]1C=CC2=CC3=CC=CC=C3C=C12"},
    {"2455", 0, "c1ccc2cc3sccc3cc2c1"},
    {"2108", 9, "C1c2ccccc2[Se]c2ccccc12"},
    {"2111", 0, "C1=CC=C2C(=C1)C=C1C=CC=CC1=[Se+]2"},
    {"2359", 9, "C1c2ccccc2[Te]c2ccccc12"},
    {"2362", 0, "C1=CC=C2C(=C1)C=C1C=CC=CC1=[Te+]2"},
    {"2466", 9, "C1c2ccccc2Sc2ccccc12"},
    {"2469", 0, "C1=CC=C2C(=C1)C=C1C=CC=CC1=[S+]2"},
    {"2618", 0, "C1=CC=C2C(=C1)C=C1C=CC=CC1=[O+]2"},
    {"2543", 0, "[CH+]1C=CC=CC=C1"},
    // Rows that call their builder alone.
    {"1042", 9, "C1c2ccccc2-c2ccccc12"},
    {"1533 1536 1540", 0, "c1ccc2ccccc2c1"},
    {"64 476 841", 2, "C1C=Cc2ccccc2O1"},
    {"1948", 1, "c1cn[nH]c1"},
    {"1364", 2, "c1ccc2c[nH]cc2c1"},
    {"107 1326 1343", 1, "C1OC=Cc2ccccc12"},
    {"1112 1255 1256", 1, "c1c[nH]cn1"},
    {"1383", 0, "[Se]1N=CC=C1"},
    {"1392", 0, "[Te]1N=CC=C1"},
    {"1401", 0, "c1cnsc1"},
    {"1418", 0, "c1cnoc1"},
    {"1699", 0, "c1cocn1"},
    {"2035", 0, "C1=C[Se]C=N1"},
    {"2286", 0, "C1=C[Te]C=N1"},
    {"2399", 0, "c1cscn1"},
    {"234 875", 0, "c1cc2ccc3ccc4ccc5ccc6ccc1c1c2c3c4c5c61"},
    {"249", 0, "C1=Cc2cccc3cc4ccccc4c1c23"},
    {"253", 0, "C1=Cc2cccc3cccc1c23"},
    {"255", 0, "C1=Cc2cccc3c4ccccc4cc1c23"},
    {"338 339 340", 0, "c1ccc2cc3ccccc3cc2c1"},
    {"273 274", 0, "C1C2CC3CC1CC(C2)C3"},
    {"1781", 0, "c1ccc2c(c1)cnc1ccccc12"},
    {"1285", 0, "C1Cc2ccccc2C1"},
    {"400", 0, "c1cc2ccc3cccc3c2c1"},
    {"447", 0, "c1ccc2cccc2cc1"},
    {"453 455 466 474", 0, "c1ccccc1"},
    {"504", 0, "[CH]1[CH][CH][C]([N]1)[CH][C]1[CH][CH][C]([N]1)[CH][C]1[CH][CH][C]([N]1)[CH][C]1[CH][CH][CH][N]1"},
    {"508", 0, "c1ccc2c(c1)-c1ccccc1-2"},
    {"532 533 535 577", 0, "CC12CCC(CC1)C2(C)C"},
    {"808", 0, "O=C1CC2SCCCN12"},
    {"809", 0, "O=C1CC2SCC=CN12"},
    {"837", 0, "C1=C2CCC3=C2C(=CC4=C3C=CC5=CC=CC=C54)C=C1"},
    {"2379", 0, "C1CCc2ccccc2C1"},
    {"854", 0, "c1ccc2c(c1)ccc1c2ccc2ccccc21"},
    {"876", 0, "[C]12[CH][CH][C]([N]1)[CH][C]1[CH][CH][C]([N]1)[CH][C]1[CH][CH][C]([N]1)[CH][C]1[CH][CH][C]2[N]1"},
    {"888", 0, "C12C3C4C1C5C2C3C45"},
    {"908", 0, "[CH]1[CH][CH][CH][C]2[CH][CH][C]3[C]([C]12)[CH][CH][C]1[C]3[CH][CH][CH]1"},
    {"921", 0, "C1CCC2CCCCC2C1"},
    {"947", 0, "c1ccc2c(c1)oc1ccccc12"},
    {"986", 0, "C%11(C12)C(C6%10)C(C13)C(C67)C(C34)C(C78)C(C45)C(C89)C(C52)C%11C9%10"},
    {"1035", 0, "c1ccc(cc1)C1CCc2ccccc2O1"},
    {"1359", 0, "c1ccc(cc1)C1COc2ccccc2C1"},
    {"1544", 0, "c1ccc(cc1)C1CCOc2ccccc21"},
    {"1040", 0, "c1ccc2c(c1)-c1cccc3cccc-2c13"},
    {"1139", 0, "c1ccc2cc3cc4cc5cc6cc7ccccc7cc6cc5cc4cc3cc2c1"},
    {"1142", 0, "c1ccc2cccccc2cc1"},
    {"1143", 0, "c1ccc2cc3cc4c(ccc5cc6cc7ccccc7cc6cc54)cc3cc2c1"},
    {"1145", 0, "c1ccc2cc3cc4cc5cc6ccccc6cc5cc4cc3cc2c1"},
    {"1149", 0, "c1ccc2c(c1)ccc1ccc3ccc4ccc5ccccc5c4c3c12"},
    {"1150", 0, "c1ccc2cc3cc4c(ccc5cc6ccccc6cc54)cc3cc2c1"},
    {"1286", 1, "c1ccc2[nH]ncc2c1"},
    {"1287", 0, "N1NCC2CCCCC21"},
    {"1289", 1, "C1C=Cc2ccccc12"},
    {"1534 2375", 0, "c1ccc2cc3cc4ccccc4cc3cc2c1"},
    {"1598 1599 1600 1601", 0, "C1CC2CCC1C2"},
    {"1602", 0, "C1CCC2CC2C1"},
    {"1605", 0, "C1CC2CC(C1)C2"},
    {"1621", 0, "c1ccccc2ccccccc2c1"},
    {"1686", 0, "c9%11ccc%12ccc%13ccc%14cc%15ccc%16ccc%17ccc(c9)c1c%17c%16c%15c2c%14c%13c%12c%11c12"},
    {"1729", 0, "O=C1CC2SCCN12"},
    {"1730", 0, "O=C1CC2SC=CN12"},
    {"1732", 0, "c1ccc2cc3cc4cc5ccccc5cc4cc3cc2c1"},
    {"1736", 0, "C1=CC2=CC=CC2=C1"},
    {"1737", 0, "c1ccc2cc3c(ccc4cc5ccccc5cc43)cc2c1"},
    {"1754", 1, "c1cc2cccc3[nH]cnc(c1)c23"},
    {"1772 1773", 0, "c1cc2cccc3c4cccc5cccc(c(c1)c23)c54"},
    {"1778", 1, "C1C=Cc2cccc3cccc1c23"},
    {"1779 1780 1782", 0, "c1ccc2c(c1)ccc1ccccc12"},
    {"1875", 0, "c1ccc2c(c1)ccc1c2ccc2c1ccc1ccccc12"},
    {"1899", 0, "c1cc2cccc3cc4ccccc4cc(c1)c23"},
    {"1909 1911", 0, "[C]12[CH][CH][C]([N]1)[CH][C]1[CH][CH][C]([N]1)[CH][C]1[CH][CH][C]([N]1)[CH][C]1[CH][CH][C]([N]1)[CH]2"},
    {"1910", 0, "[C]12[CH][CH][C]([N]1)[N][C]1[CH][CH][C]([N]1)[N][C]1[CH][CH][C]([N]1)[N][C]1[CH][CH][C]([N]1)[N]2"},
    {"1918", 0, "C12C3C1C1C2C31"},
    {"1943", 9, "c1nc2[nH]cnc2cn1"},
    {"1944", 2, "C1C=CC=CO1"},
    {"1950", 0, "c1cc2ccc3cccc4ccc(c1)c2c34"},
    {"1978", 10, "c1ccc2c(c1)[nH]c1cc3ccccc3nc12"},
    {"1980", 6, "c1ccc2c(c1)cc1c3ccccc3[nH]c1n2"},
    {"2004", 0, "c1cc%11c2c(-c4ccccc4%11)c3cccc%13c3c(-c4ccccc4%13)c2c1"},
    {"2011", 0, "c1cc2cc3cccc3cc2c1"},
    {"2611", 9, "C1c2ccccc2Oc2ccccc12"},
    {"2381", 0, "c1ccc2c(c1)-c1ccccc1-c1ccccc1-c1ccccc1-2"},
    {"2382", 1, "c1nnn[nH]1"},
    {"2523", 0, "c1ccc2cc3c(cc2c1)c1cc2ccccc2cc1c1cc2ccccc2cc31"},
    {"2524", 0, "c1ccc2c(c1)c1ccccc1c1ccccc21"},
    // The composite ring systems.
    {"92 94 96", 0, "O=c1cccc[nH]1"},
    {"144", 1, "O=c1cccc[nH]1"},
    {"164", 0, "O=C1CN=CC=C1"},
    {"166", 0, "O=C1C=NC=CC1"},
    {"168", 0, "O=C1C=CCN=C1"},
    {"207", 0, "O=c1cc[nH]cc1"},
    {"210", 0, "O=C1CC=NC=C1"},
    {"225", 1, "O=c1cc[nH]cc1"},
    {"139 1708", 0, "O=C1Cc2ccccc2N1"},
    {"192 1940", 0, "O=C1CNc2ccccc12"},
    {"960", 0, "O=C1Nc2ccccc2C1O"},
    {"1297", 0, "Oc1c[nH]c2ccccc12"},
    {"471", 0, "[O][N]1[O][N][C]2[CH][CH][CH][CH][C]12"},
    {"1076", 0, "[O][N]1[O][N][CH][CH]1"},
    {"1118", 1, "[nH]1nc(N)nc1N"},
    {"2392", 0, "Cc1cccs1"},
    {"761", 0, "O=c1ccc2ccccc2[nH]1"},
    {"1340", 0, "O=c1[nH]ccc2ccccc12"},
    {"1346", 0, "O=c1occc2ccccc12"},
    {"275", 9, "Nc1ncnc2[nH]cnc12"},
    {"1243", 9, "O=c1[nH]cnc2[nH]cnc12"},
    {"1122", 0, "Nc1nc2nc[nH]c2c(=O)[nH]1"},
    {"2430", 0, "Nc1nc2nc[nH]c2c(=S)[nH]1"},
    {"2612", 7, "O=c1[nH]c(=O)c2[nH]cnc2[nH]1"},
    {"2393", 0, "Cn1cnc2c1c(=O)[nH]c(=O)n2C"},
    {"2394", 7, "Cn1c(=O)c2[nH]cnc2n(C)c1=O"},
    {"1727", 0, "Cn1cnc2[nH]c(=O)n(C)c(=O)c12"},
    {"912", 0, "Nc1cc[nH]c(=O)n1"},
    {"159 2426", 0, "Nc1cc[nH]c(=S)n1"},
    {"2580", 0, "O=c1cc[nH]c(=O)[nH]1"},
    {"160", 0, "O=c1cc[nH]c(=S)[nH]1"},
    {"229", 0, "S=c1cc[nH]c(=O)[nH]1"},
    {"2479", 0, "Cc1c[nH]c(=O)[nH]c1=O"},
    {"286", 0, "O=C1NC(=O)C(=O)C(=O)N1"},
    {"1170", 0, "O=C1CNC(=O)N1"},
    {"322", 0, "Nc1ccccc1"},
    {"1497 1499", 0, "Cc1cc(C)cc(C)c1"},
    {"507", 0, "c1ccc(cc1)-c1ccccc1"},
    {"459", 0, "Nc1ccc(cc1)-c1ccc(N)cc1"},
    {"475", 0, "O=C(c1ccccc1)c1ccccc1"},
    {"2177", 0, "C(=Cc1ccccc1)c1ccccc1"},
    {"2489", 0, "C(#Cc1ccccc1)c1ccccc1"},
};

// Reads the unsigned numbers separated by whitespace in order, stopping at the first token that is
// not a number: "1518 1520" gives {1518, 1520}, and an empty string gives an empty vector.
std::vector<unsigned> Codes(const char* text) {
  std::vector<unsigned> codes;
  std::istringstream in(text);
  for (unsigned code; in >> code;) codes.push_back(code);
  return codes;
}

// Builds the code in a fresh molecule, so the constitution key covers only that fragment's atoms.
// A null fragment ends only this helper, and the caller goes on to the next code.
void ExpectKey(TokenCode code, std::uint32_t position, const std::string& expected, const std::string& what) {
  auto mol = NewMol();
  std::unique_ptr<ParseFragment> fragment = BuildNamedRingSystem(*mol, code, position);
  ASSERT_NE(fragment, nullptr) << what;
  EXPECT_EQ(ConstitutionKey(*mol), expected) << what;
}

TEST(RingDispatch, EveryRowMatchesItsName) {
  // insert returns false for a code already seen, so a code listed in two rows, or in two of the
  // tables below, fails.
  std::set<unsigned> checked;
  for (const RowKey& row : kRowKeys) {
    const std::string expected = ConstitutionKeyOfSmiles(row.smiles);
    // An empty key would make every comparison meaningless, so a SMILES that gives no key stops
    // the test.
    ASSERT_FALSE(expected.empty()) << row.codes << ": " << row.smiles;
    for (unsigned code : Codes(row.codes)) {
      EXPECT_TRUE(checked.insert(code).second) << code;
      ExpectKey(static_cast<TokenCode>(code), row.position, expected, std::to_string(code));
    }
  }
  // The metallocenes: two cyclopentadienyl rings bonded to the metal.
  const struct {
    const char* codes;
    const char* metal;
  } metallocenes[] = {{"571", "Cd"},  {"846", "Cr"},  {"870", "Co"},  {"1027", "Eu"},      {"1032", "Fe"},
                      {"1093", "Ge"}, {"1127", "Hf"}, {"1468", "Mn"}, {"1518 1520", "Mo"}, {"1554", "Ni"},
                      {"1561", "Nb"}, {"1677", "Os"}, {"2002", "Rh"}, {"2007", "Ru"},      {"2017", "Sm"},
                      {"2022", "Sc"}, {"2488", "Ti"}, {"2582", "U"},  {"2597", "V"},       {"2628", "Y"},
                      {"2633", "Zr"}};
  for (const auto& m : metallocenes) {
    // The metal is bonded to each of the ten ring carbons. In each ring, one carbon is bonded by
    // the chain and four by the closures %11 to %18.
    const std::string smiles = std::string("[") + m.metal +
                               "]%11%12%13%14%15%16%17%18([CH]1[CH]%11[CH]%12[CH]%13[CH]1%14)"
                               "[CH]1[CH]%15[CH]%16[CH]%17[CH]1%18";
    const std::string expected = ConstitutionKeyOfSmiles(smiles);
    ASSERT_FALSE(expected.empty()) << m.metal;
    for (unsigned code : Codes(m.codes)) {
      EXPECT_TRUE(checked.insert(code).second) << code;
      ExpectKey(static_cast<TokenCode>(code), 0, expected, m.metal);
    }
  }
  // The cages and the largest polycycles, which no SMILES here spells out,
  // are compared with their builder called with the row's arguments; the
  // builder tests check those skeletons.
  const struct {
    const char* codes;
    std::unique_ptr<ParseFragment> (*build)(ZQMolBase&);
  } delegated[] = {
      {"235", [](ZQMolBase& m) { return ZQIUPAC::BuildFullerene60(m, 0, false, true); }},
      {"236", [](ZQMolBase& m) { return ZQIUPAC::BuildFullerene60(m, 0, false, false); }},
      {"237 238", [](ZQMolBase& m) { return ZQIUPAC::BuildFullerene60(m, 0, true, true); }},
      {"239 240", [](ZQMolBase& m) { return ZQIUPAC::BuildFullerene60(m, 0, true, false); }},
      {"241", [](ZQMolBase& m) { return ZQIUPAC::BuildFullerene70(m, 0, false, true); }},
      {"242", [](ZQMolBase& m) { return ZQIUPAC::BuildFullerene70(m, 0, false, false); }},
      {"243 244", [](ZQMolBase& m) { return ZQIUPAC::BuildFullerene70(m, 0, true, true); }},
      {"245 246", [](ZQMolBase& m) { return ZQIUPAC::BuildFullerene70(m, 0, true, false); }},
      {"1416", [](ZQMolBase& m) { return ZQIUPAC::BuildIsoviolanthrene(m); }},
      {"2607", [](ZQMolBase& m) { return ZQIUPAC::BuildViolanthrene(m); }},
      {"1945", [](ZQMolBase& m) { return ZQIUPAC::BuildPyranthrene(m, 0); }},
  };
  for (const auto& d : delegated) {
    auto own = NewMol();
    // The builder runs in its own molecule, and that molecule's key becomes the expected key for
    // the dispatch's output.
    d.build(*own);
    const std::string expected = ConstitutionKey(*own);
    for (unsigned code : Codes(d.codes)) {
      EXPECT_TRUE(checked.insert(code).second) << code;
      ExpectKey(static_cast<TokenCode>(code), 0, expected, std::to_string(code));
    }
  }
  // With the substituted benzenes below, every code of the dispatch.
  EXPECT_EQ(checked.size() + kSubstitutedBenzeneCodes.size(), 514u);
}

// Every row of the edit tables, read back from the data file by a reader of
// its own: for each code of the row, at position 0 and at the number of
// every atom marked with a star, each edited atom has its element, its
// hydrogens (H0*/H1* one more when the position is its number), its charge
// where the row sets one, and its locant-map entries, and the special slots hold what the row says.
struct ElementSymbol {
  const char* symbol;
  unsigned number;
  unsigned kind;
};
// SymbolAt takes the first symbol that matches, so Se, Sb and Si must come before S; otherwise
// "Se" would read as sulfur followed by e.
const ElementSymbol kSymbols[] = {{"As", 33, 0x07}, {"Se", 34, 0x08}, {"Sb", 51, 0x09}, {"Si", 14, 0},
                                  {"Te", 52, 0x0A}, {"B", 5, 0x01},   {"C", 6, 0x02},   {"N", 7, 0x03},
                                  {"O", 8, 0x04},   {"P", 15, 0x05},  {"S", 16, 0x06}};

// Matches a symbol at offset i and, on success, advances i past it. On failure it returns null and
// leaves i where it was.
const ElementSymbol* SymbolAt(const std::string& text, std::size_t& i) {
  for (const ElementSymbol& e : kSymbols) {
    const std::string symbol = e.symbol;
    if (text.compare(i, symbol.size(), symbol) == 0) {
      i += symbol.size();
      return &e;
    }
  }
  return nullptr;
}

// Turns one entry of a brace list into a locant code. It tries the named forms first, then an
// element symbol with optional digits and primes: "N4'" gives Loc(N kind, 4, 1), and "S" the bare
// S kind. Any text left over gives 0, which the caller rejects.
LocantCode EntryCode(const std::string& text) {
  const std::map<std::string, LocantCode> named = {{"alpha", kAlpha}, {"beta", kBeta}, {"o", kOrtho},
                                                   {"m", kMeta},      {"p", kPara}};
  if (named.count(text) != 0) return named.at(text);
  std::size_t i = 0;
  const ElementSymbol* e = SymbolAt(text, i);
  if (e == nullptr) return 0;
  unsigned number = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) number = number * 10 + (text[i++] - '0');
  unsigned primes = 0;
  while (i < text.size() && text[i] == '\'') ++primes, ++i;
  return i == text.size() ? Loc(e->kind, number, primes) : 0;
}

// One atom edit parsed from a row. number is its slot from 1, element its atomic number, and
// entries the locants that must find it.
struct AtomEdit {
  unsigned number, element;
  int hydrogens = -1;  // -1: not set by the row
  // star marks the atom that takes one extra hydrogen when the position equals its number. plus
  // means the row sets a formal charge of +1.
  bool star = false, plus = false;
  std::vector<LocantCode> entries;
};

TEST(RingDispatch, EveryEditRowAsWritten) {
  // The path is built from the VK_SOURCE_DIR macro. If the file is missing, the test stops rather
  // than passing with no rows.
  std::ifstream in(std::string(VK_SOURCE_DIR) + "/libs/iupac/parse/data/ring_dispatch.md");
  ASSERT_TRUE(in.good());
  unsigned rows = 0;
  for (std::string line; std::getline(in, line);) {
    // Only table lines starting "| " are read, and the header row starting "| Tokens" is skipped.
    if (line.rfind("| ", 0) != 0 || line.rfind("| Tokens", 0) == 0) continue;
    std::vector<std::string> cells;
    // Dropping the leading bar makes cells[0] the codes column. The edits are the fourth cell.
    std::istringstream split(line.substr(1));
    for (std::string cell; std::getline(split, cell, '|');) cells.push_back(cell);
    ASSERT_GE(cells.size(), 4u) << line;
    const std::string edits = cells[3];
    // The composite rows (their steps change hydrogens) are checked above.
    if (edits.find(';') != std::string::npos || edits.find(" on it") != std::string::npos ||
        edits.find("new ") != std::string::npos || edits.find("slot ") != std::string::npos)
      continue;
    std::vector<AtomEdit> atoms;
    // -2 means the row does not mention the slot, 0 means "[N]=none" emptied it, and any other
    // value is the slot number of the atom it holds.
    int n_slot = -2, n2_slot = -2;  // -2: untouched, 0: emptied
    std::istringstream words(edits);
    for (std::string word; words >> word;) {
      if (word.rfind("[N]=", 0) == 0) {
        n_slot = word == "[N]=none" ? 0 : std::stoi(word.substr(4));
        continue;
      }
      if (word.rfind("[N']=", 0) == 0) {
        n2_slot = std::stoi(word.substr(5));
        continue;
      }
      AtomEdit edit;
      std::size_t i = 0;
      const ElementSymbol* e = SymbolAt(word, i);
      ASSERT_NE(e, nullptr) << word;
      edit.element = e->number;
      edit.number = 0;
      while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) edit.number = edit.number * 10 + (word[i++] - '0');
      // Only one digit is read after H, so a word such as "C10H1*" gives element 6, number 10, one
      // hydrogen and a star.
      if (i < word.size() && word[i] == 'H') {
        edit.hydrogens = word[i + 1] - '0';
        i += 2;
        if (i < word.size() && word[i] == '*') edit.star = true, ++i;
      }
      if (i < word.size() && word[i] == '+') edit.plus = true, ++i;
      if (i < word.size() && word[i] == '{') {
        // The list runs from just after '{' to the first '}', and each comma-separated entry must
        // parse to a nonzero code.
        std::istringstream list(word.substr(i + 1, word.find('}') - i - 1));
        for (std::string entry; std::getline(list, entry, ',');) {
          edit.entries.push_back(EntryCode(entry));
          ASSERT_NE(edit.entries.back(), 0u) << word;
        }
      }
      atoms.push_back(edit);
    }
    // Each row is built at position 0 and again at the number of every starred atom, so both
    // tautomer states are covered.
    std::vector<std::uint32_t> positions = {0};
    for (const AtomEdit& edit : atoms) {
      if (edit.star) positions.push_back(edit.number);
    }
    // A row counts once its edits parse, whatever its codes turn out to be.
    ++rows;
    // "33 BETA-CARBOLIN, 611 CARBAZOL": the number that begins each item.
    std::vector<unsigned> codes;
    for (std::size_t at = 0; at < cells[0].size();) {
      std::size_t end = cells[0].find(", ", at);
      if (end == std::string::npos) end = cells[0].size();
      // std::stoul skips the leading space and stops at the space before the name. " 33
      // BETA-CARBOLIN" gives 33, and the next item starts after ", ".
      codes.push_back(static_cast<unsigned>(std::stoul(cells[0].substr(at, end - at))));
      at = end + 2;
    }
    for (unsigned code : codes) {
      // The substituted-benzene codes share rows of this table but are checked by
      // SubstitutedBenzeneRows instead.
      if (kSubstitutedBenzeneCodes.count(code) != 0) continue;
      for (std::uint32_t position : positions) {
        auto mol = NewMol();
        std::unique_ptr<ParseFragment> fragment = BuildNamedRingSystem(*mol, static_cast<TokenCode>(code), position);
        ASSERT_NE(fragment, nullptr) << code;
        const std::string what = std::to_string(code) + " at " + std::to_string(position);
        for (const AtomEdit& edit : atoms) {
          const ZQAtomBase* atom = fragment->atoms[edit.number - 1];
          EXPECT_EQ(atom->GetAtomicNumber(), edit.element) << what << ", atom " << edit.number;
          if (edit.hydrogens >= 0) {
            // For example, H1* at position 10 on atom 10 expects two hydrogens; at position 0 it
            // expects one.
            const unsigned expected = edit.hydrogens + (edit.star && position == edit.number ? 1 : 0);
            EXPECT_EQ(H(atom), expected) << what << ", atom " << edit.number;
          }
          if (edit.plus) {
            EXPECT_EQ(atom->GetFormalCharge(), 1) << what << ", atom " << edit.number;
          }
          for (LocantCode entry : edit.entries) EXPECT_EQ(fragment->FindAtom(entry), atom) << what << std::hex << entry;
        }
        // Only a row that names the slot is checked: 0 expects null, and a positive value expects
        // that atom.
        if (n_slot >= 0) {
          EXPECT_EQ(fragment->nitrogenAtom, n_slot == 0 ? nullptr : fragment->atoms[n_slot - 1]) << what;
        }
        if (n2_slot > 0) {
          EXPECT_EQ(fragment->nitrogenAtom2, fragment->atoms[n2_slot - 1]) << what;
        }
      }
    }
  }
  // The edit table and the list of builder calls alone.
  EXPECT_GT(rows, 300u);
}

// The substituted-benzene rows call BuildSubstitutedBenzene with the token
// and position 1.
TEST(RingDispatch, SubstitutedBenzeneRows) {
  const struct {
    unsigned code;
    const char* smiles;
  } rows[] = {{330, "COc1ccccc1"},      {890, "CC(C)c1ccccc1"},   {1787, "CCOc1ccccc1"},
              {1789, "Oc1ccccc1"},      {1928, "CCC(=O)c1ccccc1"}, {2180, "C=Cc1ccccc1"},
              {2408, "CSc1ccccc1"},     {2457, "Sc1ccccc1"},      {2492, "Cc1ccccc1"},
              {2497, "Cc1ccccc1"}};
  for (const auto& row : rows) {
    EXPECT_EQ(kSubstitutedBenzeneCodes.count(row.code), 1u);
    ExpectKey(static_cast<TokenCode>(row.code), 0, ConstitutionKeyOfSmiles(row.smiles), row.smiles);
  }
}

}  // namespace
