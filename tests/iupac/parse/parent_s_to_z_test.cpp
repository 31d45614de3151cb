// The fourth parent builder's retained organic parents: every case compared
// by constitution with a SMILES written from the compound it names, the
// skeletons the rows give, synonyms that must build the same fragment, and
// the slots, map entries and special slots the parser reads.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "system/iterator.h"
#include "chem/model/mol_factory.h"
#include "fragment_support.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/substituent_prefixes.h"
#include "name_test_support.h"

namespace {

using fragment_test::ConstitutionKey;
using fragment_test::ConstitutionKeyOfSmiles;
using fragment_test::Dump;
using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::BuildParentSToZ;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::PlainLocant;
using ZQIUPAC::TokenCode;
namespace Tok = ZQIUPAC::Tok;

using name_test::NewMol;
using Built = name_test::BuiltBy<BuildParentSToZ>;

// Pairs a token with a SMILES written for the compound it names; the token is already a TokenCode,
// so it goes to Built without a cast.
struct KeyCase {
  TokenCode token;
  const char* smiles;
};

// Synonyms and hydride forms can share a SMILES: SKIMMETIN and UMBELLIFERONE give the same string,
// as do TRITANE and TRITYL, so constitution alone does not tell them apart.
const KeyCase kKeyCases[] = {
    {Tok::SAFROLE, "C=CCc1ccc2OCOc2c1"},
    {Tok::SESAMOL, "Oc1ccc2OCOc2c1"},
    {Tok::SALICYL, "Cc1ccccc1O"},
    {Tok::SAPOTALENE, "Cc1ccc2ccc(C)cc2c1C"},
    {Tok::SCOPARONE, "COc1cc2ccc(=O)oc2cc1OC"},
    {Tok::SCOPOLETIN, "COc1cc2ccc(=O)oc2cc1O"},
    {Tok::SKIMMETIN, "Oc1ccc2ccc(=O)oc2c1"},
    {Tok::UMBELLIFERONE, "Oc1ccc2ccc(=O)oc2c1"},
    {Tok::SEMIDINE, "Nc1ccc(Nc2ccccc2)cc1"},
    {Tok::SKATOLE, "Cc1c[nH]c2ccccc12"},
    {Tok::TRYPTAMINE, "NCCc1c[nH]c2ccccc12"},
    {Tok::STEARYL, "CCCCCCCCCCCCCCCCCC"},
    {Tok::STILBENE_OXIDE, "C1(c2ccccc2)OC1c1ccccc1"},
    {Tok::STYRENE_OXIDE, "C1OC1c1ccccc1"},
    {Tok::STYRYL, "C=Cc1ccccc1"},
    {Tok::SULFANILIC, "Nc1ccc(cc1)S(=O)(=O)O"},
    {Tok::SULFOLANE, "O=S1(=O)CCCC1"},
    {Tok::TARTRATE, "[O-]C(=O)C(O)C(O)C(=O)[O-]"},
    {Tok::TAURINE, "NCCS(=O)(=O)O"},
    {Tok::TETRONIC, "O=C1OCC(O)=C1"},
    {Tok::THURFYL, "CC1CCCO1"},
    {Tok::THYMOL, "Cc1ccc(C(C)C)c(O)c1"},
    {Tok::TOSYL, "Cc1ccc(cc1)[SH](=O)=O"},
    {Tok::TOSYLATE, "Cc1ccc(cc1)S(=O)(=O)[O-]"},
    {Tok::TOSYLIC, "Cc1ccc(cc1)S(=O)(=O)O"},
    {Tok::TRIFLYL, "[SH](=O)(=O)C(F)(F)F"},
    {Tok::TRIFLATE, "[O-]S(=O)(=O)C(F)(F)F"},
    {Tok::TRIFLIC, "OS(=O)(=O)C(F)(F)F"},
    {Tok::TRIGONELLINE, "C[n+]1cccc(c1)C(=O)[O-]"},
    {Tok::TRIKETONE, "O=CC(=O)C=O"},
    {Tok::TRIMELLITIC, "OC(=O)c1ccc(C(O)=O)c(C(O)=O)c1"},
    {Tok::TRIMESIC, "OC(=O)c1cc(C(O)=O)cc(C(O)=O)c1"},
    {Tok::TRISULFIDE, "SSS"},
    {Tok::TRITANE, "C(c1ccccc1)(c1ccccc1)c1ccccc1"},
    {Tok::TRITYL, "C(c1ccccc1)(c1ccccc1)c1ccccc1"},
    {Tok::TRIURET, "NC(=O)NC(=O)NC(=O)N"},
    {Tok::TROPALONE, "O=C1C=CC=CC=C1O"},
    {Tok::TROPONE, "O=C1C=CC=CC=C1"},
    {Tok::URAZOLE, "O=C1NNC(=O)N1"},
    {Tok::URETHAN, "CCOC(N)=O"},
    {Tok::URIC, "O=C1NC2=C(NC(=O)N2)C(=O)N1"},
    {Tok::URONIUM, "NC(N)=[OH+]"},
    {Tok::VANILLYL, "COc1cc(C)ccc1O"},
    {Tok::VANILLIN, "COc1cc(C=O)ccc1O"},
    {Tok::VERATRYL, "COc1ccc(C)cc1OC"},
    {Tok::VERATROLE, "COc1ccccc1OC"},
    {Tok::WEINREB_AMIDE, "O=CN(C)OC"},
};

// SCOPED_TRACE labels each failure with its SMILES; the ASSERT on a null fragment returns from the
// test, so the cases after it are not reached.
TEST(ParentSToZ, EveryRetainedParentHasTheConstitutionOfItsCompound) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.smiles);
    Built b(c.token);
    ASSERT_NE(b.fragment, nullptr);
    EXPECT_EQ(ConstitutionKey(*b.mol), ConstitutionKeyOfSmiles(c.smiles));
  }
}

// The prefixes that retained parents of this stretch join build.
TEST(ParentSToZ, PrefixesTheParentsJoinBuild) {
  // ALLYL, SULFO and CARBOXY must each build a non-null prefix atom in a molecule of its own.
  for (TokenCode prefix : {Tok::ALLYL, Tok::SULFO, Tok::CARBOXY}) {
    auto mol = NewMol();
    EXPECT_NE(ZQIUPAC::BuildSubstituentPrefix(*mol, prefix), nullptr) << prefix;
  }
}

TEST(ParentSToZ, SkeletonsOfTheRows) {
  // Two oxygens lie outside the slots, both double-bonded to S1, and the ring closes with the bond
  // between slots 5 and 1.
  EXPECT_EQ(Built(Tok::SULFOLANE).dump(), "S1 C2H2 C3H2 C4H2 C5H2 | O O; 2-1 3-2 4-3 5-4 5-1 1=O 1=O");
  // Only the text from " | " on is compared, so the triketone's slot annotations may differ while
  // its three unslotted oxygens, one on each of slots 1 to 3, and its bonds must not.
  EXPECT_EQ(Built(Tok::TRIKETONE).dump().substr(Built(Tok::TRIKETONE).dump().find(" | ")),
            " | O O O; 2-1 3-2 O=1 O=2 O=3");
  // The trisulfide dump lists no numbered slot; its two end sulfurs carry one hydrogen each.
  EXPECT_EQ(Built(Tok::TRISULFIDE).dump(), "SH1 S SH1; S-S S-S");
}

TEST(ParentSToZ, SynonymsBuildTheSameFragment) {
  const TokenCode pairs[][2] = {{Tok::SKIMMETIN, Tok::UMBELLIFERONE}, {Tok::ISOURONIUM, Tok::URONIUM},
                                {Tok::VANILLAL, Tok::VANILLYL},       {Tok::VERATRAL, Tok::VERATRYL}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair[0]);
    // Each pair's two tokens must give the same dump text; SCOPED_TRACE names the first token of
    // the failing pair.
    EXPECT_EQ(Built(pair[0]).dump(), Built(pair[1]).dump());
  }
}

TEST(ParentSToZ, MethylFormsOfVanillylAndVeratrylHaveNoAldehydeOxygen) {
  // atoms[0] of both forms is a methyl carbon with three hydrogens and a single bond, so no
  // aldehyde oxygen hangs on it. VANILLYL still has an oxygen in atoms[3] and its methoxy carbon
  // in atoms[2].
  for (TokenCode token : {Tok::VANILLAL, Tok::VERATRAL}) {
    Built b(token);
    ZQAtomBase* c = b.fragment->atoms[0];
    EXPECT_EQ(c->GetAtomicNumber(), 6u);
    EXPECT_EQ(c->GetImplicitHCount(), 3u);
    EXPECT_EQ(c->GetDegree(), 1u);
  }
  Built vanillyl(Tok::VANILLYL);
  EXPECT_EQ(vanillyl.fragment->atoms[3]->GetAtomicNumber(), 8u);
  EXPECT_EQ(vanillyl.fragment->atoms[2]->GetImplicitHCount(), 3u);  // the methoxy carbon
}

TEST(ParentSToZ, SlotsThatHoldAddedAtoms) {
  // In salicyl, atoms[0] is the added methyl and atoms[1] the hydroxy oxygen that the O locant
  // finds; the ortho entry is ring atom 2, which is bonded to that oxygen.
  Built salicyl(Tok::SALICYL);
  EXPECT_EQ(salicyl.fragment->atoms[0]->GetAtomicNumber(), 6u);
  EXPECT_EQ(salicyl.fragment->atoms[0]->GetImplicitHCount(), 3u);
  EXPECT_EQ(salicyl.fragment->atoms[1]->GetAtomicNumber(), 8u);
  EXPECT_EQ(salicyl.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindO, 0)), salicyl.fragment->atoms[1]);
  ZQAtomBase* ortho = salicyl.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindOrtho, 0));
  ASSERT_NE(ortho, nullptr);
  EXPECT_EQ(ortho->GetIntType(), static_cast<int>(PlainLocant(2)));
  EXPECT_TRUE(ortho->HasNeighbour(salicyl.fragment->atoms[1]));

  // Thurfyl's ring oxygen appears in neither the slots nor the locant map, and the alpha locant
  // gives the carbon in atoms[0].
  Built thurfyl(Tok::THURFYL);
  EXPECT_EQ(thurfyl.fragment->atoms[0]->GetAtomicNumber(), 6u);
  EXPECT_EQ(thurfyl.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindAlpha, 0)), thurfyl.fragment->atoms[0]);
  for (ZQAtomBase* atom : thurfyl.fragment->atoms) EXPECT_NE(atom->GetAtomicNumber(), 8u);
  for (const auto& entry : thurfyl.fragment->locants) EXPECT_NE(entry.second->GetAtomicNumber(), 8u);

  // Styryl's alpha is the carbon with two hydrogens in atoms[0], reached both through FindAtom(8)
  // and through the alpha locant; beta carries one hydrogen.
  Built styryl(Tok::STYRYL);
  ZQAtomBase* alpha = styryl.fragment->atoms[0];
  EXPECT_EQ(alpha->GetImplicitHCount(), 2u);
  EXPECT_EQ(styryl.fragment->FindAtom(8), alpha);
  EXPECT_EQ(styryl.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindAlpha, 0)), alpha);
  ZQAtomBase* beta = styryl.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindBeta, 0));
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(beta->GetImplicitHCount(), 1u);

  // Tartrate's atoms[0] and atoms[3] are its two -1 oxygens, and a delta locant entry exists.
  Built tartrate(Tok::TARTRATE);
  for (unsigned i : {0u, 3u}) {
    EXPECT_EQ(tartrate.fragment->atoms[i]->GetAtomicNumber(), 8u);
    EXPECT_EQ(tartrate.fragment->atoms[i]->GetFormalCharge(), -1);
  }
  EXPECT_NE(tartrate.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindDelta, 0)), nullptr);
}

TEST(ParentSToZ, TritaneAndTrityl) {
  // The tritane centre has one hydrogen and three ring bonds but no primed atoms: PlainLocant(1) +
  // 1, the primed form of 1, finds nothing, and the map holds just four entries.
  Built tritane(Tok::TRITANE);
  ZQAtomBase* centre = tritane.fragment->atoms[0];
  EXPECT_EQ(centre->GetDegree(), 3u);
  EXPECT_EQ(centre->GetImplicitHCount(), 1u);
  EXPECT_EQ(tritane.fragment->PrimedCount(), 0u);
  EXPECT_EQ(tritane.fragment->FindAtom(PlainLocant(1) + 1), nullptr);
  EXPECT_EQ(tritane.fragment->locants.size(), 4u);  // o, m, p of the first ring and alpha

  Built trityl(Tok::TRITYL);
  // A prime is encoded by adding to the plain locant: primedAtoms[i] carries PlainLocant(i+1) + 1,
  // and the doubly primed ring is found with + 2. For i = 2 that gives 3' and 3''.
  ASSERT_EQ(trityl.fragment->PrimedCount(), 6u);
  for (unsigned i = 0; i < 6; ++i) {
    EXPECT_EQ(trityl.fragment->primedAtoms[i]->GetIntType(), static_cast<int>(PlainLocant(i + 1) + 1));
    ZQAtomBase* second = trityl.fragment->FindAtom(PlainLocant(i + 1) + 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetIntType(), static_cast<int>(PlainLocant(i + 1) + 2));
  }
  EXPECT_TRUE(trityl.fragment->primedAtoms[0]->HasNeighbour(trityl.fragment->atoms[0]));
  // The doubly primed ring also answers a para locant with primes 2.
  EXPECT_NE(trityl.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindPara, 0, 0, 2)), nullptr);
}

TEST(ParentSToZ, SulfonicFormsHoldTheOxygenInSlotOne) {
  // In all four tokens the oxygen in slot 1 is the link atom; the anions give it a charge of -1
  // and no hydrogen, the acids no charge and one hydrogen.
  for (TokenCode token : {Tok::TOSYLATE, Tok::TOSYLIC, Tok::TRIFLATE, Tok::TRIFLIC}) {
    SCOPED_TRACE(token);
    Built b(token);
    ZQAtomBase* o = b.fragment->atoms[0];
    EXPECT_EQ(o->GetAtomicNumber(), 8u);
    EXPECT_EQ(b.fragment->linkAtom, o);
    const bool anion = token == Tok::TOSYLATE || token == Tok::TRIFLATE;
    EXPECT_EQ(o->GetFormalCharge(), anion ? -1 : 0);
    EXPECT_EQ(o->GetImplicitHCount(), anion ? 0u : 1u);
  }
}

TEST(ParentSToZ, SemidineNitrogensAndPrimedRing) {
  Built b(Tok::SEMIDINE);
  // The amino nitrogen on C4 is the N' special slot, and the NH on C1, which also bonds to C1', is
  // N; the primed ring follows the unprimed ring's slots.
  EXPECT_EQ(b.dump(),
            "C1 C2H1{o} C3H1{m} C4{p} C5H1 C6H1 || C1' C2'H1 C3'H1 C4'H1 C5'H1 C6'H1 | NH2{N4}[N'] NH1{N1}[N]; "
            "1:2 2:3 3:4 4:5 5:6 6:1 N-4 N-1 1':2' 2':3' 3':4' 4':5' 5':6' 6':1' N-1'");
  // primedAtoms[2] is C3', tagged PlainLocant(3) + 1.
  EXPECT_EQ(b.fragment->primedAtoms[2]->GetIntType(), static_cast<int>(PlainLocant(3) + 1));
}

TEST(ParentSToZ, UricAcidHasOneOxygenOnEachOfC2C6AndC8) {
  Built b(Tok::URIC);
  ASSERT_NE(b.fragment, nullptr);
  // A SlotCount of at least 9 guards the atoms[k - 1] reads for k up to 9.
  ASSERT_GE(b.fragment->SlotCount(), 9u);
  for (unsigned k : {2u, 6u, 8u}) {
    unsigned oxygens = 0;
    // Oxygens are not in slots, so they are counted over the whole molecule; each of C2, C6 and C8
    // must have exactly one.
    for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(b.mol->IterAtoms()); atom.IsValid(); ++atom) {
      if (atom->GetAtomicNumber() == 8 && atom->HasNeighbour(b.fragment->atoms[k - 1])) ++oxygens;
    }
    EXPECT_EQ(oxygens, 1u) << "C" << k;
  }
  for (unsigned k : {1u, 3u, 7u, 9u}) EXPECT_EQ(b.fragment->atoms[k - 1]->GetImplicitHCount(), 1u) << "N" << k;
}

TEST(ParentSToZ, ViolanthroneIsTheDioneOfViolanthrene) {
  Built b(Tok::VIOLANTHRONE);
  ASSERT_NE(b.fragment, nullptr);
  unsigned carbons = 0, oxygens = 0, hydrogens = 0;
  // Totals over every atom in the molecule: 34 carbons, 2 oxygens and 16 implicit hydrogens.
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(b.mol->IterAtoms()); atom.IsValid(); ++atom) {
    carbons += atom->GetAtomicNumber() == 6;
    oxygens += atom->GetAtomicNumber() == 8;
    hydrogens += atom->GetImplicitHCount();
  }
  EXPECT_EQ(carbons, 34u);
  EXPECT_EQ(oxygens, 2u);
  EXPECT_EQ(hydrogens, 16u);
}

TEST(ParentSToZ, TokensOfOtherBuildersBuildNothing) {
  // Tokens of the other builders, code 0 and code 2633 must all return nullptr and leave the
  // molecule empty.
  for (TokenCode token : {Tok::THIOCARBAMOYL, Tok::VINYL, Tok::TETRALONE, Tok::TOLUIDINO, Tok::THENOIC,
                          TokenCode{0}, TokenCode{2633}}) {
    auto mol = NewMol();
    EXPECT_EQ(BuildParentSToZ(*mol, token), nullptr) << token;
    EXPECT_EQ(mol->AtomCount(), 0u);
  }
}

}  // namespace

namespace {

// Sweeps every code from 0 below kTokenCodeCount with a fresh molecule each: an answered code must
// add atoms, an unanswered one none, and exactly 374 codes answer.
TEST(ParentSToZSweep, AnswersItsCodesAndCreatesNothingForOthers) {
  unsigned answered = 0;
  for (int code = 0; code < ZQIUPAC::kTokenCodeCount; ++code) {
    auto mol = NewMol();
    auto fragment = BuildParentSToZ(*mol, static_cast<TokenCode>(code));
    if (fragment != nullptr) {
      ++answered;
      EXPECT_GT(mol->AtomCount(), 0u) << code;
    } else {
      EXPECT_EQ(mol->AtomCount(), 0u) << code;
    }
  }
  EXPECT_EQ(answered, 374u);
}

}  // namespace

namespace {

// The prefix builder takes "STEARYL" from this parent: C1 of an 18-carbon
// chain.
TEST(ParentSToZPrefix, StearylIsC1OfOctadecane) {
  // The returned atom is the chain end: degree 1 and tagged PlainLocant(1), in a molecule of 18
  // atoms whose constitution matches the unbranched chain.
  auto mol = NewMol();
  ZQAtomBase* atom = ZQIUPAC::BuildSubstituentPrefix(*mol, Tok::STEARYL);
  ASSERT_NE(atom, nullptr);
  EXPECT_EQ(mol->AtomCount(), 18u);
  EXPECT_EQ(ConstitutionKey(*mol), ConstitutionKeyOfSmiles("CCCCCCCCCCCCCCCCCC"));
  EXPECT_EQ(atom->GetDegree(), 1u);
  EXPECT_EQ(atom->GetIntType(), static_cast<int>(PlainLocant(1)));
}

}  // namespace

namespace {

// The four parent builders answer disjoint sets of codes and the dispatch
// answers exactly their union; an unknown code adds no atom.
TEST(ParentBuildersSweep, DisjointBuildersAndTheirUnion) {
  using Builder = std::unique_ptr<ParseFragment> (*)(ZQMolBase&, TokenCode);
  // Each code is offered to all four builders, each call with a fresh molecule. At most one
  // builder may answer, and the dispatcher must answer exactly when one did, adding no atoms
  // otherwise. The per-builder counts 489 + 133 + 265 + 374 add up to the total of 1261, which
  // holds because no code is counted twice.
  const Builder builders[4] = {ZQIUPAC::BuildParentAToC, ZQIUPAC::BuildParentDToH, ZQIUPAC::BuildParentIToR,
                               BuildParentSToZ};
  unsigned counts[4] = {0, 0, 0, 0};
  unsigned total = 0;
  for (int code = 0; code < ZQIUPAC::kTokenCodeCount; ++code) {
    const auto token = static_cast<TokenCode>(code);
    unsigned answered = 0;
    for (unsigned b = 0; b < 4; ++b) {
      auto mol = NewMol();
      if (builders[b](*mol, token) != nullptr) {
        ++answered;
        ++counts[b];
      }
    }
    EXPECT_LE(answered, 1u) << code;
    auto mol = NewMol();
    const bool dispatched = ZQIUPAC::BuildParentFragment(*mol, token) != nullptr;
    EXPECT_EQ(dispatched, answered != 0) << code;
    if (!dispatched) {
      EXPECT_EQ(mol->AtomCount(), 0u) << code;
    }
    total += dispatched;
  }
  EXPECT_EQ(counts[0], 489u);
  EXPECT_EQ(counts[1], 133u);
  EXPECT_EQ(counts[2], 265u);
  EXPECT_EQ(counts[3], 374u);
  EXPECT_EQ(total, 1261u);
}

}  // namespace
