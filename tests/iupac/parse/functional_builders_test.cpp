// Functional-class groups and suffix groups: every suffix group attached to
// a methane carbon with a caller fragment (the bond to the parent, the atom
// returned, what is recorded), the unattached and unrecorded forms, and the
// functional-class groups with their prefix atoms.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_factory.h"
#include "fragment_support.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/functional_builders.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/substituent_prefixes.h"
#include "iupac/parse/token_table.h"
#include "system/iterator.h"
#include "name_test_support.h"

namespace {

using fragment_test::ConstitutionKey;
using fragment_test::ConstitutionKeyOfSmiles;
using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::TokenCode;
namespace Tok = ZQIUPAC::Tok;

using name_test::NewMol;

// The entry the suffix builder should leave in the caller fragment: key 8 or key 7, an O-kind
// locant, nitrogenAtom, an S-kind locant with nitrogenAtom, or that plus nitrogenAtom2.
enum Record { kNothing, kKey8, kO, kN, kSN, kSNN, kKey7 };

struct SuffixCase {
  // smiles is the whole expected molecule including the methyl carbon. returned_is_attached says
  // whether the returned atom is bonded directly to that carbon.
  TokenCode token;
  const char* smiles;  // on a methyl parent
  unsigned returned_element;
  bool returned_is_attached;
  Record record;
};

// For example, SULFONODIIMIDOYL expects "C[SH](=N)=N". It returns sulfur (16) bonded to the
// methyl, records an S locant and fills both nitrogen slots. AZO instead returns a nitrogen (7)
// that is not bonded to the carbon, so it must be the terminal one.
const SuffixCase kSuffixes[] = {
    {Tok::ACI_NITRO, "CO[NH2]=O", 7, false, kNothing},
    {Tok::AZO, "CN=N", 7, false, kKey8},
    {Tok::CARBOHYDRAZONOYL, "CC=NN", 6, true, kNothing},
    {Tok::CARBONOHYDRAZONOYL, "CC=NN", 6, true, kNothing},
    {Tok::CARBOHYDROXIMOYL, "CC=NO", 6, true, kO},
    {Tok::CARBONOHYDROXIMOYL, "CC=NO", 6, true, kO},
    {Tok::CARBONIMIDOYL, "CC=N", 6, true, kN},
    {Tok::CARBONOIMIDOYL, "CC=N", 6, true, kN},
    {Tok::CARBOXIMIDOYL, "CC=N", 6, true, kN},
    {Tok::CARBONOSELENOYL, "CC=[Se]", 6, true, kNothing},
    {Tok::CARBOSELENOYL, "CC=[Se]", 6, true, kNothing},
    {Tok::SELENOCARBONYL, "CC=[Se]", 6, true, kNothing},
    {Tok::CARBONOTELLUROYL, "CC=[Te]", 6, true, kNothing},
    {Tok::CARBOTELLUROYL, "CC=[Te]", 6, true, kNothing},
    {Tok::TELLUROCARBONYL, "CC=[Te]", 6, true, kNothing},
    {Tok::CARBONOTHIOYL, "CC=S", 6, true, kNothing},
    {Tok::CARBOTHIOYL, "CC=S", 6, true, kNothing},
    {Tok::THIOCARBONYL, "CC=S", 6, true, kNothing},
    {Tok::OXALYL, "CC(=O)C=O", 6, false, kNothing},
    {Tok::OXIMINO, "CON", 7, false, kNothing},
    {Tok::PEROXY, "COO", 8, false, kNothing},
    {Tok::SALICYL, "COc1ccccc1C=O", 6, false, kNothing},
    {Tok::SULFINIMIDOYL, "C[SH]=N", 16, true, kSN},
    {Tok::SULFINOTHIOYL, "C[SH]=S", 16, true, kNothing},
    {Tok::SULFONIMIDOYL, "C[SH](=N)=O", 16, true, kSN},
    {Tok::SULFONODIIMIDOYL, "C[SH](=N)=N", 16, true, kSNN},
    {Tok::SULFONODITHIOYL, "C[SH](=S)=S", 16, true, kNothing},
    {Tok::SULFONOTHIOYL, "C[SH](=O)=S", 16, true, kNothing},
    {Tok::SULFINYL, "C[SH]=O", 16, true, kKey7},
};

// Each case gets a fresh one-carbon parent. Comparing constitution keys checks elements, hydrogens
// and connectivity but not the bond orders written in the SMILES.
TEST(SuffixGroups, EachGroupOnAParentAtom) {
  for (const SuffixCase& c : kSuffixes) {
    SCOPED_TRACE(ZQIUPAC::TokenPrincipal(c.token));
    auto mol = NewMol();
    std::unique_ptr<ParseFragment> parent = ZQIUPAC::BuildCarbonChain(*mol, 1, false);
    ZQAtomBase* p = parent->atoms[0];
    ParseFragment record(1);
    ZQAtomBase* returned = ZQIUPAC::AttachSuffixGroup(*mol, c.token, p, &record);
    ASSERT_NE(returned, nullptr);
    EXPECT_EQ(ConstitutionKey(*mol), ConstitutionKeyOfSmiles(c.smiles));
    EXPECT_EQ(returned->GetAtomicNumber(), c.returned_element);
    EXPECT_EQ(returned->HasNeighbour(p), c.returned_is_attached);
    // One bond and three hydrogens left on the parent carbon show the group took exactly one bond
    // and one hydrogen from it.
    EXPECT_EQ(p->GetDegree(), 1u);
    EXPECT_EQ(p->GetImplicitHCount(), 3u);

    // Keys 8 and 7 are looked up as plain integer codes, while O and S are looked up as
    // element-kind codes with number 0.
    ZQAtomBase* key8 = record.FindAtom(8);
    ZQAtomBase* key7 = record.FindAtom(7);
    ZQAtomBase* o = record.FindAtom(MakeLocant(ZQIUPAC::kLocantKindO, 0));
    ZQAtomBase* s = record.FindAtom(MakeLocant(ZQIUPAC::kLocantKindS, 0));
    // Each check runs in both directions: an entry must exist exactly when the case asks for it,
    // and no other entry may appear.
    EXPECT_EQ(key8 != nullptr, c.record == kKey8);
    EXPECT_EQ(key7 != nullptr, c.record == kKey7);
    EXPECT_EQ(o != nullptr, c.record == kO);
    EXPECT_EQ(s != nullptr, c.record == kSN || c.record == kSNN);
    EXPECT_EQ(record.nitrogenAtom != nullptr, c.record == kN || c.record == kSN || c.record == kSNN);
    EXPECT_EQ(record.nitrogenAtom2 != nullptr, c.record == kSNN);
    if (key8 != nullptr) {
      EXPECT_EQ(key8, returned);
    }
    if (s != nullptr) {
      EXPECT_EQ(s, returned);
    }
    if (key7 != nullptr) {
      EXPECT_EQ(key7, returned);
    }
    // The recorded oxygen is the hydroxy oxygen of "C=NO", so it carries one hydrogen.
    if (o != nullptr) {
      EXPECT_EQ(o->GetImplicitHCount(), 1u);
    }
    if (record.nitrogenAtom != nullptr) {
      EXPECT_TRUE(record.nitrogenAtom->HasNeighbour(returned));
    }
  }
}

// With a null parent, the azo group is built free as N=N and still records key 8.
TEST(SuffixGroups, NullParentAndNullFragment) {
  auto mol = NewMol();
  ParseFragment record(1);
  ZQAtomBase* azo = ZQIUPAC::AttachSuffixGroup(*mol, Tok::AZO, nullptr, &record);
  ASSERT_NE(azo, nullptr);
  EXPECT_EQ(ConstitutionKey(*mol), ConstitutionKeyOfSmiles("N=N"));
  EXPECT_EQ(record.FindAtom(8), azo);

  auto mol2 = NewMol();
  std::unique_ptr<ParseFragment> parent = ZQIUPAC::BuildCarbonChain(*mol2, 1, false);
  // The locants are copied before the call so the test can show that a null caller fragment leaves
  // the parent fragment untouched.
  const auto locants = parent->locants;
  ZQAtomBase* s = ZQIUPAC::AttachSuffixGroup(*mol2, Tok::SULFONODIIMIDOYL, parent->atoms[0], nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->HasNeighbour(parent->atoms[0]));
  EXPECT_EQ(parent->locants, locants);
  EXPECT_EQ(parent->nitrogenAtom, nullptr);
}

// Token 0 returns null, adds no atom, leaves all four hydrogens on the parent and records nothing.
TEST(SuffixGroups, AGroupWithoutParentFragmentBuildsNothing) {
  auto mol = NewMol();
  std::unique_ptr<ParseFragment> parent = ZQIUPAC::BuildCarbonChain(*mol, 1, false);
  ParseFragment record(1);
  EXPECT_EQ(ZQIUPAC::AttachSuffixGroup(*mol, TokenCode{0}, parent->atoms[0], &record), nullptr);
  EXPECT_EQ(mol->AtomCount(), 1u);
  EXPECT_EQ(parent->atoms[0]->GetImplicitHCount(), 4u);
  EXPECT_TRUE(record.locants.empty());
}

// Returns the key of the whole molecule, so any atom the builder adds counts toward the
// comparison.
std::string FunctionalKey(TokenCode group, TokenCode first, TokenCode second) {
  auto mol = NewMol();
  ZQIUPAC::BuildFunctionalFragment(*mol, group, first, second);
  return ConstitutionKey(*mol);
}

TEST(FunctionalGroups, GroupsWithTheirPrefixAtoms) {
  EXPECT_EQ(FunctionalKey(Tok::CARBONOTHIOYL, Tok::CHLORIDE, Tok::CHLORIDE), ConstitutionKeyOfSmiles("ClC(=S)Cl"));
  EXPECT_EQ(FunctionalKey(Tok::CARBONOSELENOYL, Tok::CHLORIDE, Tok::CHLORIDE), ConstitutionKeyOfSmiles("ClC(=[Se])Cl"));
  EXPECT_EQ(FunctionalKey(Tok::CARBONIMIDOYL, Tok::CHLORIDE, Tok::CHLORIDE), ConstitutionKeyOfSmiles("ClC(=N)Cl"));
  EXPECT_EQ(FunctionalKey(Tok::CARBONOHYDRAZONOYL, Tok::CHLORIDE, Tok::CHLORIDE), ConstitutionKeyOfSmiles("ClC(=NN)Cl"));
  // Mixed prefix tokens: the first token places chlorine and the second places fluorine.
  EXPECT_EQ(FunctionalKey(Tok::CARBONOHYDROXIMOYL, Tok::CHLORIDE, Tok::FLUORIDE), ConstitutionKeyOfSmiles("ClC(=NO)F"));
  EXPECT_EQ(FunctionalKey(Tok::SULFONYL, Tok::FLUORIDE, Tok::FLUORIDE), ConstitutionKeyOfSmiles("FS(=O)(=O)F"));

  // Oxalyl chloride fluoride: chlorine on the first carbon, fluorine on the
  // second.
  auto mol = NewMol();
  ZQIUPAC::BuildFunctionalFragment(*mol, Tok::OXALYL, Tok::CHLORIDE, Tok::FLUORIDE);
  EXPECT_EQ(ConstitutionKey(*mol), ConstitutionKeyOfSmiles("ClC(=O)C(=O)F"));
  // The first carbon is the first one in atom iteration order.
  ZQAtomBase* first_carbon = nullptr;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol->IterAtoms()); atom.IsValid(); ++atom) {
    if (atom->GetAtomicNumber() == 6) {
      first_carbon = &*atom;
      break;
    }
  }
  ASSERT_NE(first_carbon, nullptr);
  bool chlorine = false;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol->IterAtoms()); atom.IsValid(); ++atom) {
    // Each chlorine overwrites the flag, so the last one decides. This molecule has only one.
    if (atom->GetAtomicNumber() == 17) chlorine = atom->HasNeighbour(first_carbon);
  }
  EXPECT_TRUE(chlorine);
}

TEST(FunctionalGroups, Phosgene) {
  EXPECT_EQ(FunctionalKey(Tok::CARBONYL, Tok::CHLORIDE, Tok::CHLORIDE), ConstitutionKeyOfSmiles("ClC(Cl)=O"));
}

ROVeza::ZQAtomBase* g_end = nullptr;
// Group token 0 builds no atoms at all, not even the prefix atoms.
TEST(FunctionalGroups, NoGroupMeansNoPrefixAtom) {
  auto mol = NewMol();
  ZQIUPAC::BuildFunctionalFragment(*mol, TokenCode{0}, Tok::CHLORIDE, Tok::CHLORIDE);
  EXPECT_EQ(mol->AtomCount(), 0u);
}

// The hook ignores its tokens and adds a single carbon, so the atom count shows which builder ran.
void CountingReplacement(ZQMolBase& mol, TokenCode, TokenCode, TokenCode) { g_end = mol.NewAtom(6); }

TEST(FunctionalGroups, ReplacementHookStillWins) {
  // The previous builder is restored right after the build, before any expectation runs, so later
  // tests use it.
  const ZQIUPAC::FunctionalFragmentBuilder previous = ZQIUPAC::SetFunctionalFragmentBuilder(CountingReplacement);
  auto mol = NewMol();
  ZQIUPAC::BuildFunctionalFragment(*mol, Tok::OXALYL, Tok::CHLORIDE, Tok::CHLORIDE);
  ZQIUPAC::SetFunctionalFragmentBuilder(previous);
  // One atom means the oxalyl builder did not run and only the hook's carbon was added.
  EXPECT_EQ(mol->AtomCount(), 1u);
  EXPECT_NE(g_end, nullptr);
}

}  // namespace
