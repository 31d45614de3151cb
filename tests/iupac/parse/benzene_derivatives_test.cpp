// Substituted benzenes and the two-group ring derivatives: each row compared
// by constitution with a SMILES written from its name at a given position,
// the locants and special slots that the parser reads, and the tokens and
// positions that build nothing.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/mol_factory.h"
#include "fragment_support.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/benzene_derivatives.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/builders/ring_system_builders.h"
#include "name_test_support.h"

namespace {

using fragment_test::ConstitutionKey;
using fragment_test::ConstitutionKeyOfSmiles;
using fragment_test::Dump;
using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::BuildRingDerivative;
using ZQIUPAC::BuildSubstitutedBenzene;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::PlainLocant;
using ZQIUPAC::TokenCode;
namespace Tok = ZQIUPAC::Tok;

using name_test::NewMol;

using Builder = std::unique_ptr<ParseFragment> (*)(ZQMolBase&, TokenCode, unsigned);

struct KeyCase {
  const char* what;
  Builder build;
  TokenCode token;
  unsigned k;
  const char* smiles;
};

constexpr TokenCode kPhenolGroup = 1789;

const KeyCase kKeyCases[] = {
    {"aniline", BuildSubstitutedBenzene, Tok::ANILINE, 3, "Nc1ccccc1"},
    {"anisole", BuildSubstitutedBenzene, Tok::ANISOLE, 3, "COc1ccccc1"},
    {"cresyl", BuildSubstitutedBenzene, Tok::CRESYL, 2, "Cc1ccccc1"},
    {"tolu", BuildSubstitutedBenzene, Tok::TOLU, 3, "Cc1ccccc1"},
    {"toluene", BuildSubstitutedBenzene, Tok::TOLUENE, 4, "Cc1ccccc1"},
    {"toluol", BuildSubstitutedBenzene, Tok::TOLUOL, 1, "Cc1ccccc1"},
    {"tolyl", BuildSubstitutedBenzene, Tok::TOLYL, 3, "Cc1ccccc1"},
    {"cumene", BuildSubstitutedBenzene, Tok::CUMENE, 1, "CC(C)c1ccccc1"},
    {"cumenyl", BuildSubstitutedBenzene, Tok::CUMENYL, 3, "CC(C)c1ccccc1"},
    {"phenetole", BuildSubstitutedBenzene, Tok::PHENETOLE, 3, "CCOc1ccccc1"},
    {"phenetyl", BuildSubstitutedBenzene, Tok::PHENETYL, 2, "CCOc1ccccc1"},
    {"phenol", BuildSubstitutedBenzene, kPhenolGroup, 1, "Oc1ccccc1"},
    {"propiophenone", BuildSubstitutedBenzene, Tok::PROPIOPHENONE, 1, "CCC(=O)c1ccccc1"},
    {"styrene", BuildSubstitutedBenzene, Tok::STYRENE, 1, "C=Cc1ccccc1"},
    {"thioanisole", BuildSubstitutedBenzene, Tok::THIOANISOLE, 3, "CSc1ccccc1"},
    {"thiophenol", BuildSubstitutedBenzene, Tok::THIOPHENOL, 1, "Sc1ccccc1"},
    {"m-methylanisole (anis)", BuildRingDerivative, Tok::ANIS, 3, "COc1cccc(C)c1"},
    {"m-anisidine", BuildRingDerivative, Tok::ANISIDINE, 3, "COc1cccc(N)c1"},
    {"p-anisidino", BuildRingDerivative, Tok::ANISIDINO, 4, "COc1ccc(N)cc1"},
    {"o-anisoyl", BuildRingDerivative, Tok::ANISOYL, 2, "COc1ccccc1C=O"},
    {"p-benzoquinone", BuildRingDerivative, Tok::BENZOQUINONE, 4, "O=C1C=CC(=O)C=C1"},
    {"o-benzoquinone", BuildRingDerivative, Tok::BENZOQUINONE, 2, "O=C1C=CC=CC1=O"},
    {"m-cresol", BuildRingDerivative, Tok::CRESOL, 3, "Cc1cccc(O)c1"},
    {"p-cymene", BuildRingDerivative, Tok::CYMENE, 4, "CC(C)c1ccc(C)cc1"},
    {"m-cymene", BuildRingDerivative, Tok::CYMENE, 3, "CC(C)c1cccc(C)c1"},
    {"p-menthane", BuildRingDerivative, Tok::MENTHANE, 4, "CC(C)C1CCC(C)CC1"},
    {"m-phenetidine", BuildRingDerivative, Tok::PHENETIDINE, 3, "CCOc1cccc(N)c1"},
    {"p-phenetidino", BuildRingDerivative, Tok::PHENETIDINO, 4, "CCOc1ccc(N)cc1"},
    {"m-phenylenediamine", BuildRingDerivative, Tok::PHENYLENEDIAMINE, 3, "Nc1cccc(N)c1"},
    {"m-terphenyl", BuildRingDerivative, Tok::TERPHENYL, 3, "c1ccc(cc1)-c1cccc(c1)-c1ccccc1"},
    {"p-terphenyl", BuildRingDerivative, Tok::TERPHENYL, 4, "c1ccc(cc1)-c1ccc(cc1)-c1ccccc1"},
    {"o-thiocresol", BuildRingDerivative, Tok::THIOCRESOL, 2, "Cc1ccccc1S"},
    {"m-xylene (tolu)", BuildRingDerivative, Tok::TOLU, 3, "Cc1cccc(C)c1"},
    {"o-toluidine", BuildRingDerivative, Tok::TOLUIDINE, 2, "Cc1ccccc1N"},
    {"p-toluidino", BuildRingDerivative, Tok::TOLUIDINO, 4, "Cc1ccc(N)cc1"},
    {"m-tolunitrile", BuildRingDerivative, Tok::TOLUNITRILE, 3, "Cc1cccc(C#N)c1"},
    {"p-tolunitrilium", BuildRingDerivative, Tok::TOLUNITRILIUM, 4, "Cc1ccc(C#[NH+])cc1"},
    {"m-toluoyl", BuildRingDerivative, Tok::TOLUOYL, 3, "Cc1cccc(C=O)c1"},
    {"p-toluyl", BuildRingDerivative, Tok::TOLUYL, 4, "Cc1ccc(C=O)cc1"},
    {"o-xylene", BuildRingDerivative, Tok::XYLENE, 2, "Cc1ccccc1C"},
    {"p-xylol", BuildRingDerivative, Tok::XYLOL, 4, "Cc1ccc(C)cc1"},
};

// Each row builds into a fresh molecule, so no atoms carry over from the row before. The expected
// key is checked to be non-empty first. Otherwise a SMILES that yields no key could match an empty
// key from a molecule the builder left bare.
TEST(BenzeneDerivatives, ConstitutionMatchesTheName) {
  for (const KeyCase& c : kKeyCases) {
    auto mol = NewMol();
    // The builder adds its atoms to mol and returns the fragment that indexes them. The
    // constitution key is then taken from the whole molecule, not from the fragment.
    std::unique_ptr<ParseFragment> fragment = c.build(*mol, c.token, c.k);
    ASSERT_NE(fragment, nullptr) << c.what;
    const std::string expected = ConstitutionKeyOfSmiles(c.smiles);
    ASSERT_FALSE(expected.empty()) << c.what;
    EXPECT_EQ(ConstitutionKey(*mol), expected) << c.what;
  }
}

// PICOLINE goes through the same dispatcher as the benzene rows, but on a pyridine. Here k places
// the methyl relative to the ring nitrogen: k = 2 gives Cc1ccccn1, with the methyl next to N, and
// k = 4 gives the opposite side.
TEST(BenzeneDerivatives, PicolineOnTheDispatchPyridine) {
  const std::pair<unsigned, const char*> cases[] = {{2, "Cc1ccccn1"}, {3, "Cc1cccnc1"}, {4, "Cc1ccncc1"}};
  for (const auto& [k, smiles] : cases) {
    auto mol = NewMol();
    std::unique_ptr<ParseFragment> fragment = BuildRingDerivative(*mol, Tok::PICOLINE, k);
    ASSERT_NE(fragment, nullptr) << k;
    EXPECT_EQ(ConstitutionKey(*mol), ConstitutionKeyOfSmiles(smiles)) << k;
  }
}

// Returns false instead of crashing when either lookup came back null. A missing atom then shows
// up as a failed EXPECT_TRUE.
bool Bonded(const ZQAtomBase* a, const ZQAtomBase* b) { return a != nullptr && b != nullptr && a->HasNeighbour(b); }

// The ring carbon numbered n, whatever slot n holds now.
ZQAtomBase* RingCarbon(const ZQMolBase& mol, unsigned n) {
  // Scans every atom and returns the first carbon whose int type equals PlainLocant(n), or nullptr
  // if there is none. The atom keeps this int type even after the fragment's slot for n is pointed
  // elsewhere, as toluene below shows.
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol.IterAtoms()); atom.IsValid(); ++atom) {
    if (atom->GetAtomicNumber() == 6 && atom->GetIntType() == static_cast<int>(PlainLocant(n))) return &*atom;
  }
  return nullptr;
}

// These codes are used with FindAtom to reach the side-chain atoms the builders register. The
// primed forms give the second atom of a pair: xylene's second methyl, or cumene's second methyl.
constexpr ZQIUPAC::LocantCode kAlpha = 0x0E000000;
constexpr ZQIUPAC::LocantCode kAlphaPrime = 0x0E000001;
constexpr ZQIUPAC::LocantCode kBeta = 0x0F000000;
constexpr ZQIUPAC::LocantCode kBetaPrime = 0x0F000001;

TEST(BenzeneDerivatives, TolueneAnilineAndCumeneLocants) {
  {
    auto mol = NewMol();
    auto f = BuildSubstitutedBenzene(*mol, Tok::TOLUENE, 4);
    // With k = 4, the methyl is found under kAlpha, and the fragment's plain slot 4 now also names
    // the methyl. RingCarbon still finds ring carbon 4 by its int type, and that carbon has lost
    // its hydrogen to the bond.
    ZQAtomBase* methyl = f->FindAtom(kAlpha);
    ASSERT_NE(methyl, nullptr);
    EXPECT_EQ(f->FindAtom(PlainLocant(4)), methyl);
    EXPECT_EQ(methyl->GetImplicitHCount(), 3u);
    EXPECT_TRUE(Bonded(methyl, RingCarbon(*mol, 4)));
    EXPECT_EQ(RingCarbon(*mol, 4)->GetImplicitHCount(), 0u);
  }
  {
    auto mol = NewMol();
    auto f = BuildSubstitutedBenzene(*mol, Tok::ANILINE, 3);
    // The amino nitrogen is found under an N-kind locant built with MakeLocant and 3, and also as
    // nitrogenAtom. Unlike toluene, plain slot 3 still names the ring carbon here.
    ZQAtomBase* n = f->FindAtom(MakeLocant(ZQIUPAC::kLocantKindN, 3));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->GetAtomicNumber(), 7u);
    EXPECT_EQ(n->GetImplicitHCount(), 2u);
    EXPECT_EQ(f->nitrogenAtom, n);
    EXPECT_EQ(f->FindAtom(PlainLocant(3)), RingCarbon(*mol, 3));
    EXPECT_TRUE(Bonded(n, RingCarbon(*mol, 3)));
  }
  {
    auto mol = NewMol();
    auto f = BuildSubstitutedBenzene(*mol, Tok::CUMENE, 1);
    // For cumene, kAlpha is the isopropyl CH, which also takes plain slot 1. kBeta and kBetaPrime
    // are its two methyls, each bonded to that CH.
    ZQAtomBase* alpha = f->FindAtom(kAlpha);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(f->FindAtom(PlainLocant(1)), alpha);
    EXPECT_EQ(alpha->GetImplicitHCount(), 1u);
    for (auto code : {kBeta, kBetaPrime}) {
      ASSERT_NE(f->FindAtom(code), nullptr);
      EXPECT_EQ(f->FindAtom(code)->GetImplicitHCount(), 3u);
      EXPECT_TRUE(Bonded(f->FindAtom(code), alpha));
    }
  }
  for (auto token : {Tok::THIOANISOLE, Tok::THIOPHENOL}) {
    auto mol = NewMol();
    auto f = BuildSubstitutedBenzene(*mol, token, 1);
    // The sulfur is reachable under the S-kind locant built from 1 and also from 0. It keeps one
    // hydrogen only in thiophenol; in thioanisole it has none because it carries the methyl.
    ZQAtomBase* s = f->FindAtom(MakeLocant(ZQIUPAC::kLocantKindS, 1));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(f->FindAtom(MakeLocant(ZQIUPAC::kLocantKindS, 0)), s);
    EXPECT_EQ(s->GetImplicitHCount(), token == Tok::THIOPHENOL ? 1u : 0u);
  }
}

TEST(BenzeneDerivatives, XyleneBenzoquinoneAndPhenylenediamine) {
  {
    auto mol = NewMol();
    // For m-xylene (k = 3), both methyls are registered. The first takes plain slot 1 and the
    // second takes slot 3, each bonded to the ring carbon of that number.
    auto f = BuildRingDerivative(*mol, Tok::XYLENE, 3);
    ZQAtomBase* first = f->FindAtom(kAlpha);
    ZQAtomBase* second = f->FindAtom(kAlphaPrime);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(f->FindAtom(PlainLocant(1)), first);
    EXPECT_EQ(f->FindAtom(PlainLocant(3)), second);
    EXPECT_TRUE(Bonded(first, RingCarbon(*mol, 1)));
    EXPECT_TRUE(Bonded(second, RingCarbon(*mol, 3)));
    EXPECT_EQ(second->GetImplicitHCount(), 3u);
  }
  {
    auto mol = NewMol();
    // For p-benzoquinone the plain slots still name the ring atoms. Carbons 1 and 4 have no
    // hydrogen, and the rest have one each. Eight atoms means six ring carbons plus the two
    // oxygens.
    auto f = BuildRingDerivative(*mol, Tok::BENZOQUINONE, 4);
    for (unsigned n = 1; n <= 6; ++n) {
      const bool carbonyl = n == 1 || n == 4;
      EXPECT_EQ(f->FindAtom(PlainLocant(n))->GetImplicitHCount(), carbonyl ? 0u : 1u) << n;
    }
    EXPECT_EQ(mol->AtomCount(), 8u);
  }
  {
    auto mol = NewMol();
    // The two amino nitrogens land in nitrogenAtom and nitrogenAtom2, on ring carbons 1 and 2, and
    // the second is NH2.
    auto f = BuildRingDerivative(*mol, Tok::PHENYLENEDIAMINE, 2);
    EXPECT_TRUE(Bonded(f->nitrogenAtom, RingCarbon(*mol, 1)));
    EXPECT_TRUE(Bonded(f->nitrogenAtom2, RingCarbon(*mol, 2)));
    EXPECT_EQ(f->nitrogenAtom2->GetImplicitHCount(), 2u);
  }
}

// Cymene and menthane hand the position on one lower.
TEST(BenzeneDerivatives, CymeneAndMenthanePassThePositionLessOne) {
  // Each k is built in two fresh molecules, so both dumps start from empty and list atoms in the
  // same order. For k = 1 the direct builders receive 0.
  for (unsigned k = 1; k <= 6; ++k) {
    auto mol = NewMol();
    auto twin = NewMol();
    EXPECT_EQ(Dump(*mol, *BuildRingDerivative(*mol, Tok::CYMENE, k)), Dump(*twin, *ZQIUPAC::BuildCymene(*twin, k - 1)));
    auto mol2 = NewMol();
    auto twin2 = NewMol();
    EXPECT_EQ(Dump(*mol2, *BuildRingDerivative(*mol2, Tok::MENTHANE, k)),
              Dump(*twin2, *ZQIUPAC::BuildMenthane(*twin2, k - 1)));
  }
}

// These are the tokens each builder must accept; the sweep below skips them. TOLU appears in both
// lists, so neither builder is expected to refuse it.
const TokenCode kSubstitutedBenzeneTokens[] = {
    Tok::ANILINE,   Tok::ANISOLE,  Tok::CRESYL,        Tok::TOLU,    Tok::TOLUENE,     Tok::TOLUOL,
    Tok::TOLYL,     Tok::CUMENE,   Tok::CUMENYL,       Tok::PHENETOLE, Tok::PHENETYL, kPhenolGroup,
    Tok::PROPIOPHENONE, Tok::STYRENE, Tok::THIOANISOLE, Tok::THIOPHENOL};
const TokenCode kRingDerivativeTokens[] = {
    Tok::ANIS,        Tok::ANISIDINE,   Tok::ANISIDINO,   Tok::ANISOYL,          Tok::BENZOQUINONE,
    Tok::CRESOL,      Tok::CYMENE,      Tok::MENTHANE,    Tok::PHENETIDINE,      Tok::PHENETIDINO,
    Tok::PHENYLENEDIAMINE, Tok::PICOLINE, Tok::TERPHENYL, Tok::THIOCRESOL,       Tok::TOLU,
    Tok::TOLUIDINE,   Tok::TOLUIDINO,   Tok::TOLUNITRILE, Tok::TOLUNITRILIUM,    Tok::TOLUOYL,
    Tok::TOLUYL,      Tok::XYLENE,      Tok::XYLOL};

// Tokens without a row, and positions off the ring, build nothing.
TEST(BenzeneDerivatives, UnknownTokensAndPositionsOffTheRingBuildNothing) {
  const std::set<TokenCode> benzene(std::begin(kSubstitutedBenzeneTokens), std::end(kSubstitutedBenzeneTokens));
  const std::set<TokenCode> derivative(std::begin(kRingDerivativeTokens), std::end(kRingDerivativeTokens));
  // Every code below 2700 that is missing from a list must give nullptr from that builder. The
  // shared molecule must also still be empty afterwards, so a builder may not add atoms and then
  // refuse.
  for (unsigned code = 0; code < 2700; ++code) {
    const auto token = static_cast<TokenCode>(code);
    auto mol = NewMol();
    if (benzene.count(token) == 0) {
      EXPECT_EQ(BuildSubstitutedBenzene(*mol, token, 2), nullptr) << code;
    }
    if (derivative.count(token) == 0) {
      EXPECT_EQ(BuildRingDerivative(*mol, token, 2), nullptr) << code;
    }
    EXPECT_EQ(mol->AtomCount(), 0u) << code;
  }
  // Every listed token must refuse 0, 7 and the largest unsigned value, and must add no atoms
  // while doing so.
  for (unsigned k : {0u, 7u, 0xFFFFFFFFu}) {
    auto mol = NewMol();
    for (TokenCode token : kSubstitutedBenzeneTokens) EXPECT_EQ(BuildSubstitutedBenzene(*mol, token, k), nullptr);
    for (TokenCode token : kRingDerivativeTokens) EXPECT_EQ(BuildRingDerivative(*mol, token, k), nullptr);
    EXPECT_EQ(mol->AtomCount(), 0u) << k;
  }
}

}  // namespace
