// Retained diacid stems: every skeleton with its positions and acid carbons,
// every suffix word on succinic acid, the locant entries and special atoms
// of the groups, the geometry of the unsaturated stems, the anil merge and
// the choice between ester and anion of the -ate forms.

#include "iupac/parse/diacid_stems.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_factory.h"
#include "fragment_support.h"
#include "iupac/locants.h"
#include "iupac/parse/chain_word.h"
#include "iupac/parse/name_parser.h"
#include "name_test_support.h"
#include "system/iterator.h"

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::DiacidSkeleton;
using ZQIUPAC::LocantCode;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::NameParser;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::TokenCode;
namespace Tok = ZQIUPAC::Tok;

using name_test::NewMol;

// One retained stem with its expected skeleton SMILES, whose bracket atoms carry ":n" position
// marks, and the four numbers it must report.
struct StemCase {
  TokenCode stem;
  const char* skeleton;
  unsigned na, nb, pa, pb;
};

// The stem rows are kept in a separate include file.
const StemCase kStems[] = {
#include "diacid_stem_skeletons.inc"
};

// One suffix word, with an optional third word (0 for none), and the SMILES expected on succinic
// acid.
struct SuffixCase {
  TokenCode suffix;
  TokenCode third;
  const char* smiles;
};

const SuffixCase kSuffixes[] = {
#include "diacid_suffix_results.inc"
};

// The constitution with the position atoms marked by their lowest position
// number and acid carbons outside the positions by 201 and 202.
std::string MarkedKey(ZQMolBase& mol, const DiacidSkeleton& s) {
  // Looping from the last slot down lets the lowest slot number win when one atom fills several
  // slots.
  std::map<ZQAtomBase*, unsigned> marks;
  const auto& slots = s.fragment->atoms;
  for (unsigned k = slots.size(); k >= 1; --k)
    if (slots[k - 1] != nullptr) marks[slots[k - 1]] = k;
  // Acid carbons that hold no slot are marked 201 and 202 so they stay distinct in the key.
  if (marks.count(s.a) == 0) marks[s.a] = 201;
  if (marks.count(s.b) == 0) marks[s.b] = 202;
  // Marks are written as atom masses, which the constitution key then includes.
  for (const auto& [atom, k] : marks) atom->SetMass(k);
  return fragment_test::ConstitutionKey(mol);
}

std::string MarkedKeyOfSkeleton(const std::string& skeleton) {
  // Rewrites each "[C:3]" style atom as "[3C]", so the position mark becomes a mass just as
  // MarkedKey sets it.
  return fragment_test::ConstitutionKeyOfSmiles(
      std::regex_replace(skeleton, std::regex(R"(\[([^\]:]+):(\d+)\])"), "[$2$1]"));
}

TEST(DiacidStems, SkeletonsPositionsAndNumbers) {
  ASSERT_EQ(std::size(kStems), 48u);
  for (const StemCase& c : kStems) {
    auto mol = NewMol();
    DiacidSkeleton s = ZQIUPAC::BuildDiacidSkeleton(*mol, c.stem);
    ASSERT_TRUE(s.fragment) << c.stem;
    EXPECT_TRUE(ZQIUPAC::IsDiacidStemToken(c.stem)) << c.stem;
    // Both acid carbons are built bare, with three hydrogens, except the second one of ISATO,
    // which has one.
    EXPECT_EQ(s.a->GetImplicitHCount(), 3u) << c.stem;
    EXPECT_EQ(s.b->GetImplicitHCount(), c.stem == Tok::ISATO ? 1u : 3u) << c.stem;
    EXPECT_EQ(s.na, c.na) << c.stem;
    EXPECT_EQ(s.nb, c.nb) << c.stem;
    EXPECT_EQ(s.pa, c.pa) << c.stem;
    EXPECT_EQ(s.pb, c.pb) << c.stem;
    EXPECT_EQ(MarkedKey(*mol, s), MarkedKeyOfSkeleton(c.skeleton)) << c.stem << " " << c.skeleton;
  }
  unsigned stems = 0;
  // Scanning all codes proves the 48 table stems are the only stem tokens.
  for (int code = 0; code < ZQIUPAC::kTokenCodeCount; ++code) stems += ZQIUPAC::IsDiacidStemToken(code);
  EXPECT_EQ(stems, 48u);
}

TEST(DiacidStems, EverySuffixOnSuccinicAcid) {
  ASSERT_EQ(std::size(kSuffixes), 68u);
  for (const SuffixCase& c : kSuffixes) {
    auto mol = NewMol();
    NameParser parser(*mol, "X");
    // "X" is only filler text; the stem is built directly from the tokens.
    std::unique_ptr<ParseFragment> f = parser.BuildDiacidStem(Tok::SUCCIN, c.suffix, c.third);
    ASSERT_TRUE(f) << c.suffix << "+" << c.third;
    EXPECT_EQ(fragment_test::ConstitutionKey(*mol), fragment_test::ConstitutionKeyOfSmiles(c.smiles))
        << c.suffix << "+" << c.third << " " << c.smiles;
    // Only these three suffixes mark the parse as ionic; every other suffix must leave it false.
    const bool ionic = c.suffix == Tok::IMIDIDE || c.suffix == Tok::IMIDIUM || c.suffix == Tok::ONITRILIUM;
    EXPECT_EQ(parser.ionic, ionic) << c.suffix;
  }
}

TEST(DiacidStems, OutsideTheTablesIsNull) {
  auto mol = NewMol();
  NameParser parser(*mol, "X");
  // A token that is not a stem fails before any atom is added, as the atom count shows.
  EXPECT_FALSE(parser.BuildDiacidStem(Tok::ACET, Tok::ACID, 0));
  EXPECT_EQ(mol->AtomCount(), 0u);
  EXPECT_FALSE(parser.BuildDiacidStem(Tok::SUCCIN, Tok::ETH, 0));
  EXPECT_FALSE(parser.BuildDiacidStem(Tok::SUCCIN, Tok::CHLORIDE, Tok::OHYDROXIMOYL));
  EXPECT_FALSE(ZQIUPAC::IsDiacidStemToken(Tok::ACET));
}

// Returns the first neighbour of the given element and hydrogen count, or null; among several
// matches the neighbour order decides.
ZQAtomBase* Other(ZQAtomBase* atom, unsigned element, unsigned hydrogens) {
  for (ZQSystem::ZQIterHolder<ZQAtomBase> n(atom->IterNbrs()); n.IsValid(); ++n)
    if (n->GetAtomicNumber() == element && n->GetImplicitHCount() == hydrogens) return &*n;
  return nullptr;
}

constexpr LocantCode Loc(unsigned kind, unsigned number = 0, unsigned primes = 0) {
  return MakeLocant(kind, number, 0, primes);
}

TEST(DiacidStems, SuccinicAcidEntries) {
  auto mol = NewMol();
  NameParser parser(*mol, "X");
  auto f = parser.BuildDiacidStem(Tok::SUCCIN, Tok::ACID, 0);
  ZQAtomBase* oh1 = Other(f->atoms[0], 8, 1);
  ZQAtomBase* oh4 = Other(f->atoms[3], 8, 1);
  ASSERT_NE(oh1, nullptr);
  ASSERT_NE(oh4, nullptr);
  // Each hydroxyl is reached by a bare O locant (primed for the second acid) and by O plus its
  // carbon's number.
  const std::map<LocantCode, ZQAtomBase*> expected = {
      {Loc(ZQIUPAC::kLocantKindO), oh1},
      {Loc(ZQIUPAC::kLocantKindO, 0, 1), oh4},
      {Loc(ZQIUPAC::kLocantKindO, 1), oh1},
      {Loc(ZQIUPAC::kLocantKindO, 4), oh4},
  };
  for (const auto& [code, atom] : expected) EXPECT_EQ(f->FindAtom(code), atom) << std::hex << code;
  EXPECT_EQ(f->linkAtom, oh1);
  EXPECT_EQ(f->linkAtom2, oh4);
}

TEST(DiacidStems, AmidineAndImidohydrazideEntries) {
  auto mol = NewMol();
  NameParser parser(*mol, "X");
  auto f = parser.BuildDiacidStem(Tok::SUCCIN, Tok::AMIDINE, 0);
  ZQAtomBase* nh2 = Other(f->atoms[0], 7, 2);
  ZQAtomBase* imine = Other(f->atoms[0], 7, 1);
  ZQAtomBase* nh2b = Other(f->atoms[3], 7, 2);
  // The NH2 on C1 is N1 and its imine N1'; the NH2 on C4 is both N'' and N4, and the special atoms
  // are the first two.
  EXPECT_EQ(f->FindAtom(Loc(ZQIUPAC::kLocantKindN, 1)), nh2);
  EXPECT_EQ(f->FindAtom(Loc(ZQIUPAC::kLocantKindN, 1, 1)), imine);
  EXPECT_EQ(f->FindAtom(Loc(ZQIUPAC::kLocantKindN, 0, 2)), nh2b);
  EXPECT_EQ(f->FindAtom(Loc(ZQIUPAC::kLocantKindN, 4)), nh2b);
  EXPECT_EQ(f->nitrogenAtom, nh2);
  EXPECT_EQ(f->nitrogenAtom2, imine);

  auto g = parser.BuildDiacidStem(Tok::SUCCIN, Tok::IMIDOHYDRAZIDE, 0);
  ASSERT_NE(g->FindAtom(Loc(ZQIUPAC::kLocantKindN, 1)), nullptr);
  ZQAtomBase* hydrazide = g->FindAtom(Loc(ZQIUPAC::kLocantKindN, 1));
  // In the imidohydrazide, N1'' is the same atom as N'', bonded to slot 0 but distinct from N1,
  // the hydrazide nitrogen.
  EXPECT_EQ(g->FindAtom(Loc(ZQIUPAC::kLocantKindN, 1, 1)), Other(hydrazide, 7, 2));
  EXPECT_EQ(g->FindAtom(Loc(ZQIUPAC::kLocantKindN, 1, 2)), g->FindAtom(Loc(ZQIUPAC::kLocantKindN, 0, 2)));
  EXPECT_NE(g->FindAtom(Loc(ZQIUPAC::kLocantKindN, 1, 2))->FindBond(g->atoms[0]), nullptr);
  EXPECT_NE(g->FindAtom(Loc(ZQIUPAC::kLocantKindN, 1, 2)), hydrazide);
  EXPECT_EQ(g->nitrogenAtom2, Other(hydrazide, 7, 2));
}

TEST(DiacidStems, AcylHalidesByTheAcylWord) {
  // Third word 0 is the bare chloride; the imidoyl and hydrazonoyl words add N1 and N1' with 1 and
  // 2 hydrogens.
  for (TokenCode third : {TokenCode{0}, Tok::OYL, Tok::IMIDOYL, Tok::HYDRAZONOYL}) {
    auto mol = NewMol();
    NameParser parser(*mol, "X");
    auto f = parser.BuildDiacidStem(Tok::MALON, Tok::CHLORIDE, third);
    ASSERT_TRUE(f) << third;
    EXPECT_EQ(f->atoms[0]->GetImplicitHCount(), 0u);
    EXPECT_NE(Other(f->atoms[0], 17, 0), nullptr);
    if (third == Tok::IMIDOYL || third == Tok::HYDRAZONOYL) {
      const unsigned h = third == Tok::IMIDOYL ? 1 : 2;
      EXPECT_EQ(f->FindAtom(Loc(ZQIUPAC::kLocantKindN, 1)), f->nitrogenAtom);
      EXPECT_EQ(f->FindAtom(Loc(ZQIUPAC::kLocantKindN, 1, 1)), f->nitrogenAtom2);
      EXPECT_EQ(f->nitrogenAtom->GetImplicitHCount(), h);
    } else {
      EXPECT_TRUE(f->locants.count(Loc(ZQIUPAC::kLocantKindN, 1)) == 0);
    }
  }
}

TEST(DiacidStems, GeometryOfTheUnsaturatedStems) {
  const struct {
    TokenCode stem;
    const char* smiles;
  } cases[] = {
      {Tok::MALE, "OC(=O)/C=C\\C(=O)O"},           {Tok::MALEIN, "OC(=O)/C=C\\C(=O)O"},
      {Tok::MALEN, "OC(=O)/C=C\\C(=O)O"},          {Tok::TOXIL, "OC(=O)/C=C\\C(=O)O"},
      {Tok::FUMAR, "OC(=O)/C=C/C(=O)O"},           {Tok::CITRACON, "OC(=O)/C(C)=C\\C(=O)O"},
      {Tok::MESACON, "OC(=O)/C(C)=C/C(=O)O"},      {Tok::MUCON, "OC(=O)C=CC=CC(=O)O"},
      {Tok::ITACON, "OC(=O)C(=C)CC(=O)O"},
  };
  for (const auto& c : cases) {
    auto mol = NewMol();
    NameParser parser(*mol, "X");
    auto f = parser.BuildDiacidStem(c.stem, Tok::ACID, 0);
    ASSERT_TRUE(f) << c.smiles;
    // The canonical form keeps double-bond geometry, so cis and trans stems give different
    // strings.
    EXPECT_EQ(name_test::Canonical(*mol), name_test::CanonicalOfSmiles(c.smiles)) << c.smiles;
    if (c.stem == Tok::MUCON) {
      // In muconic acid, codes 8 and 9 reach slots 1 and 3.
      EXPECT_EQ(f->FindAtom(8), f->atoms[1]);
      EXPECT_EQ(f->FindAtom(9), f->atoms[3]);
    }
  }
}

TEST(DiacidStems, CamphoricAndCaronicHaveNoNumberedLocants) {
  for (TokenCode stem : {Tok::CAMPHOR, Tok::CARON}) {
    auto mol = NewMol();
    NameParser parser(*mol, "X");
    auto acid = parser.BuildDiacidStem(stem, Tok::ACID, 0);
    EXPECT_TRUE(acid->HasLocant(Loc(ZQIUPAC::kLocantKindO)));
    // Every locant entry of these stems has number 0, so only bare element locants exist.
    for (const auto& [code, atom] : acid->locants) EXPECT_EQ(ZQIUPAC::LocantNumberOf(code), 0u) << std::hex << code;
    const unsigned slots = acid->SlotCount();
    auto ate = parser.BuildDiacidStem(stem, Tok::ATE, 0);
    ASSERT_TRUE(ate);
    EXPECT_EQ(ate->atoms[0]->GetFormalCharge(), -1);
    // In the -ate form slot 1 holds the oxygen anion, and the other slots stay carbon.
    for (unsigned k = 2; k <= slots; ++k) EXPECT_EQ(ate->atoms[k - 1]->GetAtomicNumber(), 6u) << k;
  }
}

TEST(DiacidStems, AnilMergesThePhenyl) {
  auto mol = NewMol();
  NameParser parser(*mol, "X");
  auto succinanil = parser.BuildDiacidStem(Tok::SUCCIN, Tok::ANIL, 0);
  ASSERT_EQ(succinanil->SlotCount(), 6u);
  ASSERT_EQ(succinanil->PrimedCount(), 6u);
  // The phenyl of the anil fills the last two slots and all six primed slots, with ortho and para
  // on the primed ring.
  EXPECT_EQ(succinanil->atoms[4], succinanil->primedAtoms[4]);
  EXPECT_EQ(succinanil->atoms[5], succinanil->primedAtoms[5]);
  EXPECT_EQ(succinanil->FindAtom(Loc(ZQIUPAC::kLocantKindOrtho)), succinanil->primedAtoms[1]);
  EXPECT_EQ(succinanil->FindAtom(Loc(ZQIUPAC::kLocantKindPara)), succinanil->primedAtoms[3]);
  // The primed ring atom bonded to the nitrogen carries plain locant 1 with one prime.
  EXPECT_EQ(succinanil->primedAtoms[0]->GetIntType(), static_cast<int>(MakeLocant(ZQIUPAC::kLocantKindPlain, 1, 0, 1)));
  EXPECT_NE(succinanil->primedAtoms[0]->FindBond(succinanil->nitrogenAtom), nullptr);

  auto adipanil = parser.BuildDiacidStem(Tok::ADIP, Tok::ANILIC, 0);
  ASSERT_EQ(adipanil->SlotCount(), 6u);
  // The anilic form puts six carbons in slots, slot 4 not aromatic, and leaves one hydrogen on
  // nitrogen.
  for (unsigned k = 0; k < 6; ++k) EXPECT_EQ(adipanil->atoms[k]->GetAtomicNumber(), 6u);
  EXPECT_FALSE(adipanil->atoms[4]->IsAromatic());
  EXPECT_EQ(adipanil->nitrogenAtom->GetImplicitHCount(), 1u);
}

TEST(DiacidStems, ImideNitrogenAndPositionOne) {
  auto mol = NewMol();
  NameParser parser(*mol, "X");
  auto imide = parser.BuildDiacidStem(Tok::PHTHAL, Tok::IMIDE, 0);
  // The imide nitrogen closes a ring: one hydrogen and two neighbours, and it holds no slot.
  ASSERT_NE(imide->nitrogenAtom, nullptr);
  EXPECT_EQ(imide->nitrogenAtom->GetImplicitHCount(), 1u);
  EXPECT_EQ(imide->nitrogenAtom->GetDegree(), 2u);
  EXPECT_NE(imide->atoms[0], imide->nitrogenAtom);
  auto imido = parser.BuildDiacidStem(Tok::PHTHAL, Tok::IMIDO, 0);
  // The imido form puts the nitrogen in slot 1, while amoyl leaves a non-aromatic carbon with one
  // hydrogen there.
  EXPECT_EQ(imido->atoms[0], imido->nitrogenAtom);
  auto amoyl = parser.BuildDiacidStem(Tok::PHTHAL, Tok::AMOYL, 0);
  EXPECT_EQ(amoyl->atoms[0]->GetImplicitHCount(), 1u);
  EXPECT_EQ(amoyl->atoms[0]->GetAtomicNumber(), 6u);
  EXPECT_FALSE(amoyl->atoms[0]->IsAromatic());
}

// Esters waiting as committed records after a blank, as "DIMETHYL
// SUCCINATE" leaves them.
unsigned Esters(unsigned methyls, int* anions) {
  // Returns the number of two-connected oxygens and writes the count of charged atoms to anions.
  auto mol = NewMol();
  NameParser parser(*mol, "X");
  for (unsigned i = 0; i < methyls; ++i) {
    ZQAtomBase* methyl = mol->NewAtom(6);
    methyl->SetImplicitHCount(3);
    parser.AddAttachment(methyl, false, 1, ZQIUPAC::kPolicyFirstWithHydrogens);
  }
  parser.CommitPending();
  // Moving the mark to the committed records lets BuildDiacidStem take the methyls as esters of
  // the -ate form.
  parser.scope->mark = parser.scope->committed;
  auto f = parser.BuildDiacidStem(Tok::SUCCIN, Tok::ATE, 0);
  EXPECT_TRUE(f);
  unsigned esters = 0;
  *anions = 0;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol->IterAtoms()); atom.IsValid(); ++atom) {
    // Only the new methyl esters give two-connected oxygens in succinate.
    if (atom->GetAtomicNumber() == 8 && atom->GetDegree() == 2) ++esters;
    if (atom->GetFormalCharge() == -1) {
      ++*anions;
      // Any anion must be the oxygen in slot 1 or slot 4, and the bare O locant names the link
      // atom.
      EXPECT_TRUE(f->atoms[0] == &*atom || f->atoms[3] == &*atom);
      EXPECT_EQ(f->FindAtom(MakeLocant(ZQIUPAC::kLocantKindO, 0)), f->linkAtom);
    }
  }
  return esters;
}

TEST(DiacidStems, AteFormsTakeEstersOrBecomeAnions) {
  int anions = 0;
  // Each methyl turns one anion into an ester: 0 methyls give 2 anions, 1 gives 1 and 1, 2 give 2
  // esters and no anion.
  EXPECT_EQ(Esters(0, &anions), 0u);
  EXPECT_EQ(anions, 2);
  EXPECT_EQ(Esters(1, &anions), 1u);
  EXPECT_EQ(anions, 1);
  EXPECT_EQ(Esters(2, &anions), 2u);
  EXPECT_EQ(anions, 0);
}

TEST(DiacidStems, ImidateNamesItsOxygenAnion) {
  auto mol = NewMol();
  NameParser parser(*mol, "X");
  auto f = parser.BuildDiacidStem(Tok::SUCCIN, Tok::IMIDATE, 0);
  // The imidate's bare O locant names a charged oxygen in slot 1, and slot 4 is charged as well.
  ZQAtomBase* o = f->FindAtom(MakeLocant(ZQIUPAC::kLocantKindO, 0));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->GetFormalCharge(), -1);
  EXPECT_EQ(f->atoms[0], o);
  EXPECT_EQ(f->atoms[3]->GetFormalCharge(), -1);
}

}  // namespace
