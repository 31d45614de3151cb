// Suffix groups on one atom of a parent (NameParser::AttachParentSuffix)
// and its two replacement builders, on hand-built fragments: an ethyl-type
// parent whose carbon A carries the group. Expected structures are SMILES
// written by hand, compared after the parser's finishing steps (which move
// a marked carbon's double bond onto a terminal chalcogen).

#include "iupac/parse/parent_suffix.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "system/iterator.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_fragment.h"
#include "name_test_support.h"

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::LocantCode;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::NameParser;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::TokenCode;
namespace Tok = ZQIUPAC::Tok;

using name_test::Canonical;
using name_test::CanonicalOfSmiles;
using name_test::NewAtomWithH;

// Kinds of locant for nitrogen, oxygen and sulfur group atoms; MakeLocant joins a kind with a
// number to form the code used to look atoms up in the result fragment.
constexpr unsigned kKindN = ZQIUPAC::kLocantKindN;
constexpr unsigned kKindO = ZQIUPAC::kLocantKindO;
constexpr unsigned kKindS = ZQIUPAC::kLocantKindS;

// A parse in progress whose fragment is CH3-A, A a carbon with 3 hydrogens
// in slot 1 and the methyl in slot 2.
class ParentSuffix : public ::testing::Test {
 protected:
  // atoms[0] is A and atoms[1] the methyl. `built` keeps a raw pointer to the fragment, while
  // `held` owns it until Attach hands it over.
  ParentSuffix() {
    a = NewAtomWithH(*mol, 6, 3);
    methyl = NewAtomWithH(*mol, 6, 3);
    mol->NewBond(a, methyl, 1);
    auto fragment = std::make_unique<ParseFragment>(2);
    fragment->atoms[0] = a;
    fragment->atoms[1] = methyl;
    built = fragment.get();
    held = std::move(fragment);
  }
  // A methyl waiting as a committed record, as after "METHYL ".
  ZQAtomBase* CommitMethyl() {
    // The new carbon is queued and committed. Copying the committed record into the scope's mark
    // leaves it waiting for a suffix; the ester tests check that attaching uses it up.
    ZQAtomBase* ester = NewAtomWithH(*mol, 6, 4);
    parser.AddAttachment(ester, false, 1, ZQIUPAC::kPolicyFirstWithHydrogens);
    parser.CommitPending();
    parser.scope->mark = parser.scope->committed;
    return ester;
  }
  // Ownership of the fragment moves into AttachParentSuffix, so `held` is empty afterwards and
  // only `result` can be inspected. A null result means the token was refused. `c` is the locant
  // number given to numbered codes, and 0 leaves them unnumbered.
  bool Attach(TokenCode token, TokenCode replacement = 0, unsigned c = 0, bool greek = false) {
    result = parser.AttachParentSuffix(std::move(held), a, token, greek, replacement, c);
    return result != nullptr;
  }
  // The molecule after the parser's finishing steps.
  std::string Finished() {
    // Tests call this last, after checking the raw fragment, because it rewrites the bonds of the
    // marked carbon.
    ZQIUPAC::FinishParsedStructure(parser, true);
    return Canonical(*mol);
  }
  ZQAtomBase* Find(LocantCode code) const { return result->FindAtom(code); }

  // `mol` must be declared before `parser`, since the parser's initializer binds to `*mol`.
  ROVeza::ZQGraphMol mol;
  NameParser parser{*mol, ""};
  ZQAtomBase* a = nullptr;
  ZQAtomBase* methyl = nullptr;
  ParseFragment* built = nullptr;
  std::unique_ptr<ParseFragment> held;
  std::unique_ptr<ParseFragment> result;
};

// Each case gets its own molecule and parser, so no committed record or atom carries over between
// cases. Replacement 0 means no replacement word. The replacement decides which chalcogen is
// doubled: ACID with THIO gives CC(=S)O, while OIC with OTHIOIC gives CC(=O)S.
TEST_F(ParentSuffix, GroupsOfTheTable) {
  const struct {
    TokenCode token;
    TokenCode replacement;
    const char* smiles;
  } cases[] = {
      {Tok::ACID, 0, "CC(=O)O"},
      {Tok::IC, Tok::THIO, "CC(=S)O"},
      {Tok::OIC, Tok::OTHIOIC, "CC(=O)S"},
      {Tok::ACID, Tok::OTELLUROIC, "CC(=[Te])O"},
      {Tok::ACID, Tok::OSELENOIC, "CC(=O)[SeH]"},
      {Tok::O_ACID, Tok::THIO, "CC(=S)O"},
      {Tok::S_ACID, Tok::THIO, "CC(=O)S"},
      {Tok::ALDEHYDE, 0, "CC=O"},
      {Tok::OXIME, 0, "CC=NO"},
      {Tok::ALDOXIME, Tok::THIO, "CC=NS"},
      {Tok::THIOXIME, 0, "CC=NS"},
      {Tok::SELENOXIME, 0, "CC=N[SeH]"},
      {Tok::HYDRAZONE, 0, "CC=NN"},
      {Tok::AMIDE, 0, "CC(N)=O"},
      {Tok::AMIDE, Tok::IMIDO, "CC(N)=N"},
      {Tok::AMIDE, Tok::HYDRAZONO, "CC(N)=NN"},
      {Tok::AMIDINE, 0, "CC(N)=N"},
      {Tok::AMIDIUM, 0, "CC([NH3+])=O"},
      {Tok::AMIDO, 0, "CC(N)=O"},
      {Tok::AMIDOXIME, 0, "CC(N)=NO"},
      {Tok::ANHYDRIDE, 0, "CC(=O)OC(C)=O"},
      {Tok::ANILIDE, 0, "CC(=O)Nc1ccccc1"},
      {Tok::ANION, 0, "CC(=O)[O-]"},
      {Tok::OATE, 0, "CC(=O)[O-]"},
      {Tok::OATE, Tok::OTHIOIC, "CC(=S)[O-]"},
      {Tok::CHLORIDE, 0, "CC(Cl)=O"},
      {Tok::ISOTHIOCYANATE, 0, "CC(=O)N=C=S"},
      {Tok::HYDRAZIDE, 0, "CC(=O)NN"},
      {Tok::THIOHYDRAZIDE, 0, "CC(=S)NN"},
      {Tok::OTELLUROHYDRAZIDE, 0, "CC(=[Te])NN"},
      {Tok::HYDRAZONAMIDE, 0, "CC(N)=NN"},
      {Tok::HYDRAZONATE, 0, "CC(=NN)[O-]"},
      {Tok::OHYDRAZONIC, Tok::THIO, "CC(=NN)S"},
      {Tok::OHYDRAZONOPEROXOATE, 0, "CC(=NN)O[O-]"},
      {Tok::OHYDRAZONOSELENOATE, 0, "CC(=NN)[Se-]"},
      {Tok::OHYDRAZONOPEROXOIC, 0, "CC(=NN)OO"},
      {Tok::OHYDRAZONOTHIOIC, 0, "CC(=NN)S"},
      {Tok::OHYDRAZONOYL, 0, "CC=NN"},
      {Tok::HYDROXAMATE, 0, "CC(=O)N[O-]"},
      {Tok::OHYDROXAMIC, 0, "CC(=O)NO"},
      {Tok::HYDROXIMAMIDO, 0, "CC(N)=NO"},
      {Tok::HYDROXIMATE, 0, "CC(=NO)[O-]"},
      {Tok::HYDROXIMIC, 0, "CC(O)=NO"},
      {Tok::OHYDROXIMOYL, 0, "CC=NO"},
      {Tok::IMIDAMIDO, 0, "CC(N)=N"},
      {Tok::IMIDATE, 0, "CC(=N)[O-]"},
      {Tok::IMIDIC, Tok::THIO, "CC(=N)S"},
      {Tok::IMIDOHYDRAZIDE, 0, "CC(=N)NN"},
      {Tok::IMIDOPEROXOATE, 0, "CC(=N)O[O-]"},
      {Tok::IMIDOPEROXOIC, 0, "CC(=N)OO"},
      {Tok::IMIDOTELLUROIC, 0, "CC(=N)[TeH]"},
      {Tok::IMIDOYL, 0, "CC=N"},
      {Tok::ODITHIOATE, 0, "CC(=S)[S-]"},
      {Tok::ODISELENOIC, 0, "CC(=[Se])[SeH]"},
      {Tok::OHYDRAZIDO, 0, "CC(=O)NN"},
      {Tok::ONITRILE, 0, "CC#N"},
      {Tok::ONITRILE_OXIDE, 0, "CC#N=O"},
      {Tok::ONITRILIUM, 0, "CC#[NH+]"},
      {Tok::PEROXOATE, 0, "CC(=O)O[O-]"},
      {Tok::OPEROXOIC, 0, "CC(=O)OO"},
      {Tok::OPHENONE, 0, "CC(=O)c1ccccc1"},
      {Tok::OTHIOATE, 0, "CC(=S)[O-]"},
      {Tok::OSELENOYL, 0, "CC=[Se]"},
      {Tok::OXY, 0, "CC(=O)O"},
      {Tok::YL, 0, "CC=O"},
      {Tok::THIOAMIDE, 0, "CC(N)=S"},
      {Tok::WEINREB_AMIDE, 0, "CC(=O)N(C)OC"},
  };
  for (const auto& c : cases) {
    ROVeza::ZQGraphMol one;
    NameParser p(*one, "");
    ZQAtomBase* atom = NewAtomWithH(*one, 6, 3);
    one->NewBond(atom, NewAtomWithH(*one, 6, 3), 1);
    auto fragment = std::make_unique<ParseFragment>(2);
    fragment->atoms[0] = atom;
    ASSERT_NE(p.AttachParentSuffix(std::move(fragment), atom, c.token, false, c.replacement, 0), nullptr)
        << c.smiles;
    ZQIUPAC::FinishParsedStructure(p, true);
    EXPECT_EQ(Canonical(*one), CanonicalOfSmiles(c.smiles)) << c.smiles;
  }
}

// METH is not a suffix group, so the call returns null; comparing atom counts before and after
// shows it also added no atom.
TEST_F(ParentSuffix, UnknownTokenBuildsNothing) {
  const unsigned atoms = mol->AtomCount();
  EXPECT_FALSE(Attach(Tok::METH));
  EXPECT_EQ(mol->AtomCount(), atoms);
}

// With THIO the oxygen stays both the link atom and the O locant, and the sulfur gets its own S
// locant.
TEST_F(ParentSuffix, AcidWithThioKeepsTheOxygenAsLink) {
  ASSERT_TRUE(Attach(Tok::ACID, Tok::THIO));
  ASSERT_NE(result->linkAtom, nullptr);
  EXPECT_EQ(result->linkAtom->GetAtomicNumber(), 8u);
  EXPECT_EQ(Find(MakeLocant(kKindO, 0)), result->linkAtom);
  EXPECT_NE(Find(MakeLocant(kKindS, 0)), nullptr);
  // The name leaves the double-bonded chalcogen open: the resonance mark
  // lets an S-ester group move the double bond onto the oxygen.
  EXPECT_TRUE(a->IsAromatic());
  EXPECT_EQ(Finished(), CanonicalOfSmiles("CC(=S)O"));
}

TEST_F(ParentSuffix, ChalcogenAcidMarksTheCarbonAndLinksTheChalcogen) {
  // Passing greek = true gives the alpha locant to the methyl. The sulfur becomes the link with
  // one hydrogen, and the oxygen is double-bonded to A.
  ASSERT_TRUE(Attach(Tok::ACID, Tok::OTHIOIC, 0, true));
  EXPECT_TRUE(a->IsAromatic());
  ASSERT_NE(result->linkAtom, nullptr);
  EXPECT_EQ(result->linkAtom->GetAtomicNumber(), 16u);
  EXPECT_EQ(result->linkAtom->GetImplicitHCount(), 1u);
  // The double-bonded oxygen names O; Greek locants follow from slot 2.
  ZQAtomBase* o = Find(MakeLocant(kKindO, 0));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(a->FindBond(o)->GetOrder(), 2u);
  EXPECT_EQ(Find(MakeLocant(ZQIUPAC::kLocantKindAlpha, 0)), methyl);
  EXPECT_EQ(Finished(), CanonicalOfSmiles("CC(=O)S"));
}

TEST_F(ParentSuffix, TelluroicWithOPrefixTakesThePlainPath) {
  // OTELLUROIC sets no aromatic mark on A. The link stays oxygen, and the tellurium ends up
  // doubled after finishing.
  ASSERT_TRUE(Attach(Tok::ACID, Tok::OTELLUROIC));
  EXPECT_FALSE(a->IsAromatic());
  ASSERT_NE(result->linkAtom, nullptr);
  EXPECT_EQ(result->linkAtom->GetAtomicNumber(), 8u);
  EXPECT_EQ(Finished(), CanonicalOfSmiles("CC(=[Te])O"));
}

TEST_F(ParentSuffix, OateIsAnAnionOrTakesAWaitingEster) {
  // With no waiting record the O locant atom is an anion with charge -1.
  ASSERT_TRUE(Attach(Tok::OATE));
  ZQAtomBase* o = Find(MakeLocant(kKindO, 0));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->GetFormalCharge(), -1);
  EXPECT_EQ(Finished(), CanonicalOfSmiles("CC(=O)[O-]"));
}

TEST_F(ParentSuffix, OateWithWaitingMethylIsTheMethylEster) {
  // The waiting methyl bonds to the oxygen, which stays neutral. Clearing `committed` means the
  // record is used only once.
  ZQAtomBase* ester = CommitMethyl();
  ASSERT_TRUE(Attach(Tok::OATE));
  ZQAtomBase* o = Find(MakeLocant(kKindO, 0));
  ASSERT_NE(o, nullptr);
  EXPECT_NE(o->FindBond(ester), nullptr);
  EXPECT_EQ(o->GetFormalCharge(), 0);
  EXPECT_EQ(parser.scope->committed, nullptr);
  EXPECT_EQ(Finished(), CanonicalOfSmiles("CC(=O)OC"));
}

TEST_F(ParentSuffix, ThioateEsterGoesOnTheSulfur) {
  // With OTHIOIC the waiting ester goes onto the sulfur, not the oxygen.
  CommitMethyl();
  ASSERT_TRUE(Attach(Tok::OATE, Tok::OTHIOIC));
  EXPECT_EQ(Finished(), CanonicalOfSmiles("CC(=O)SC"));
}

TEST_F(ParentSuffix, AnionRulePutsTheAnionInTheParentAtomsSlot) {
  // The hydrazonate's anionic oxygen takes atoms[0]. FragmentSlotOfAtom reports 1 for the anion
  // and 0 for A, which has left that slot. The terminal nitrogen keeps two hydrogens.
  ASSERT_TRUE(Attach(Tok::HYDRAZONATE));
  ZQAtomBase* anion = result->atoms[0];
  ASSERT_NE(anion, a);
  EXPECT_EQ(anion->GetAtomicNumber(), 8u);
  EXPECT_EQ(anion->GetFormalCharge(), -1);
  EXPECT_EQ(anion->GetImplicitHCount(), 0u);
  EXPECT_EQ(ZQIUPAC::FragmentSlotOfAtom(*result, anion), 1u);
  EXPECT_EQ(ZQIUPAC::FragmentSlotOfAtom(*result, a), 0u);
  ASSERT_NE(result->nitrogenAtom, nullptr);
  EXPECT_EQ(result->nitrogenAtom->GetImplicitHCount(), 2u);
}

TEST_F(ParentSuffix, AnionRuleWithWaitingEster) {
  // With a waiting ester the anion rule does not fire: atoms[0] stays A, and the sulfur is
  // single-bonded to A and carries the ester.
  ZQAtomBase* ester = CommitMethyl();
  ASSERT_TRUE(Attach(Tok::OHYDRAZONOTHIOATE));
  EXPECT_EQ(result->atoms[0], a);
  ZQAtomBase* s = Find(MakeLocant(kKindS, 0));
  ASSERT_NE(s, nullptr);
  ASSERT_NE(a->FindBond(s), nullptr);
  EXPECT_EQ(a->FindBond(s)->GetOrder(), 1u);
  EXPECT_NE(s->FindBond(ester), nullptr);
  EXPECT_EQ(Finished(), CanonicalOfSmiles("CC(=NN)SC"));
}

TEST_F(ParentSuffix, NumberedCodesOnlyWithALocantNumber) {
  // Without `c`, every locant code carries number 0. The two nitrogens store their own codes as
  // their int type, told apart only by the last MakeLocant argument (0 and 1).
  ASSERT_TRUE(Attach(Tok::AMIDINE));
  for (const auto& [code, atom] : result->locants) EXPECT_EQ(ZQIUPAC::LocantNumberOf(code), 0u) << std::hex << code;
  ASSERT_NE(result->nitrogenAtom, nullptr);
  ASSERT_NE(result->nitrogenAtom2, nullptr);
  EXPECT_EQ(static_cast<LocantCode>(result->nitrogenAtom->GetIntType()), MakeLocant(kKindN, 0));
  EXPECT_EQ(static_cast<LocantCode>(result->nitrogenAtom2->GetIntType()), MakeLocant(kKindN, 0, 0, 1));

  // A separate one-atom fragment is used because the fixture's fragment was consumed above. With
  // `c` = 4 the same two codes carry number 4.
  ROVeza::ZQGraphMol other;
  NameParser p(*other, "");
  ZQAtomBase* atom = NewAtomWithH(*other, 6, 3);
  auto fragment = std::make_unique<ParseFragment>(1);
  fragment->atoms[0] = atom;
  std::unique_ptr<ParseFragment> numbered = p.AttachParentSuffix(std::move(fragment), atom, Tok::AMIDINE, false, 0, 4);
  ASSERT_NE(numbered, nullptr);
  EXPECT_EQ(numbered->FindAtom(MakeLocant(kKindN, 4)), numbered->nitrogenAtom);
  EXPECT_EQ(numbered->FindAtom(MakeLocant(kKindN, 4, 0, 1)), numbered->nitrogenAtom2);
}

TEST_F(ParentSuffix, SlotOneIsRepointedByTheSubstituentForms) {
  // For AMIDO, slot 0 moves from A to the nitrogen.
  ASSERT_TRUE(Attach(Tok::AMIDO));
  ASSERT_NE(result->nitrogenAtom, nullptr);
  EXPECT_EQ(result->atoms[0], result->nitrogenAtom);
}

TEST_F(ParentSuffix, AldehydeClearsSlotOneOfALongerParent) {
  // For ALDEHYDE, slot 0 is emptied while the methyl stays in atoms[1].
  ASSERT_TRUE(Attach(Tok::ALDEHYDE));
  EXPECT_EQ(result->atoms[0], nullptr);
  EXPECT_EQ(result->atoms[1], methyl);
}

TEST_F(ParentSuffix, OximeMarksItsDoubleBondAndLinksTheChalcogen) {
  // With `c` = 2 the nitrogen is double-bonded to A, and the oxygen link is found under the O
  // locant numbered 2.
  ASSERT_TRUE(Attach(Tok::OXIME, 0, 2));
  ZQAtomBase* n = Find(8);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->GetAtomicNumber(), 7u);
  EXPECT_EQ(a->FindBond(n)->GetOrder(), 2u);
  ASSERT_NE(result->linkAtom, nullptr);
  EXPECT_EQ(Find(MakeLocant(kKindO, 2)), result->linkAtom);
}

TEST_F(ParentSuffix, AnilidePhenylIsPrimedAndFillsEmptySlots) {
  // The phenyl adds six primed atoms and grows the fragment to six slots. Slots 2 to 5 take the
  // primed atom of the same index, while atoms[1] keeps the methyl. The para locant is
  // primedAtoms[3], and primedAtoms[0] carries plain locant 1 with last argument 1.
  ASSERT_TRUE(Attach(Tok::ANILIDE));
  ASSERT_EQ(result->PrimedCount(), 6u);
  ASSERT_EQ(result->SlotCount(), 6u);
  EXPECT_EQ(result->atoms[1], methyl);
  for (unsigned k = 2; k < 6; ++k) EXPECT_EQ(result->atoms[k], result->primedAtoms[k]);
  EXPECT_EQ(Find(MakeLocant(ZQIUPAC::kLocantKindPara, 0)), result->primedAtoms[3]);
  EXPECT_EQ(static_cast<LocantCode>(result->primedAtoms[0]->GetIntType()),
            MakeLocant(ZQIUPAC::kLocantKindPlain, 1, 0, 1));
  ASSERT_NE(result->nitrogenAtom, nullptr);
  EXPECT_EQ(result->nitrogenAtom->GetImplicitHCount(), 1u);
}

TEST(ParentSuffixBuilders, DoubleBondedNitrogenNamedByKind) {
  // For HYDRAZONO the builder returns null for every kind but still builds C=NN. `kind` picks
  // where the terminal nitrogen is recorded: 0 as nitrogenAtom, 1 as nitrogenAtom2, 2 only under
  // the N locant with last argument 2, and 3 nowhere, with int type 0. For kinds 0 to 2 it is also
  // listed under number 3.
  for (int kind = 0; kind <= 3; ++kind) {
    ROVeza::ZQGraphMol mol;
    ZQAtomBase* atom = NewAtomWithH(*mol, 6, 4);
    ParseFragment fragment(1);
    fragment.atoms[0] = atom;
    EXPECT_EQ(ZQIUPAC::AddDoubleBondedGroupAtom(Tok::HYDRAZONO, *mol, fragment, atom, 3, kind), nullptr);
    EXPECT_EQ(Canonical(*mol), CanonicalOfSmiles("C=NN"));
    ZQAtomBase* terminal = nullptr;
    // The terminal nitrogen is the one with degree 1, the end of C=N-N.
    for (ZQSystem::ZQIterHolder<ZQAtomBase> it(mol->IterAtoms()); it; ++it)
      if (it->GetAtomicNumber() == 7 && it->GetDegree() == 1) terminal = &*it;
    ASSERT_NE(terminal, nullptr);
    SCOPED_TRACE(kind);
    EXPECT_EQ(fragment.nitrogenAtom, kind == 0 ? terminal : nullptr);
    EXPECT_EQ(fragment.nitrogenAtom2, kind == 1 ? terminal : nullptr);
    EXPECT_EQ(fragment.FindAtom(MakeLocant(kKindN, 0, 0, 2)), kind == 2 ? terminal : nullptr);
    EXPECT_EQ(fragment.FindAtom(MakeLocant(kKindN, 3, 0, kind == 3 ? 0 : static_cast<unsigned>(kind))),
              kind == 3 ? nullptr : terminal);
    EXPECT_EQ(terminal->GetIntType(), kind == 3 ? 0 : static_cast<int>(MakeLocant(kKindN, 0, 0, static_cast<unsigned>(kind))));
  }
}

// The single-bonded chalcogen takes one hydrogen from the carbon (4 to 3) and keeps one of its
// own. The double-bonded call takes two more (3 to 1) even when it returns null. That happens for
// replacement 0 and for THIOIC, where the single atom is oxygen.
TEST(ParentSuffixBuilders, ChalcogensByReplacement) {
  const struct {
    TokenCode replacement;
    unsigned single;
    unsigned doubled;  // 0: a plain oxygen without locant
  } cases[] = {
      {0, 8, 0},           {Tok::THIO, 16, 16},       {Tok::OTHIOIC, 16, 16}, {Tok::SELENO, 34, 34},
      {Tok::OSELENOIC, 34, 34}, {Tok::TELLURO, 52, 52}, {Tok::OTELLUROIC, 52, 52}, {Tok::THIOIC, 8, 0},
  };
  for (const auto& c : cases) {
    ROVeza::ZQGraphMol mol;
    ZQAtomBase* atom = NewAtomWithH(*mol, 6, 4);
    ParseFragment fragment(1);
    ZQAtomBase* single = ZQIUPAC::AddSingleBondedChalcogen(c.replacement, *mol, fragment, atom, 0);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetAtomicNumber(), c.single);
    EXPECT_EQ(single->GetImplicitHCount(), 1u);
    EXPECT_EQ(atom->GetImplicitHCount(), 3u);
    EXPECT_EQ(fragment.FindAtom(static_cast<LocantCode>(single->GetIntType())), single);
    ZQAtomBase* doubled = ZQIUPAC::AddDoubleBondedGroupAtom(c.replacement, *mol, fragment, atom, 5, 0);
    EXPECT_EQ(atom->GetImplicitHCount(), 1u);
    if (c.doubled == 0) {
      EXPECT_EQ(doubled, nullptr);
      continue;
    }
    // The doubled atom is found both under its own code and under number 5 with the same kind,
    // because the call passed 5.
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->GetAtomicNumber(), c.doubled);
    EXPECT_EQ(atom->FindBond(doubled)->GetOrder(), 2u);
    const LocantCode own = static_cast<LocantCode>(doubled->GetIntType());
    EXPECT_EQ(fragment.FindAtom(own), doubled);
    EXPECT_EQ(fragment.FindAtom(MakeLocant(ZQIUPAC::LocantKindOf(own), 5)), doubled);
  }
}

}  // namespace
