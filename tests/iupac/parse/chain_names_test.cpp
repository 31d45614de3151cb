// Chain names: chain-stem words with their unsaturation, suffix groups and
// substituent endings, the driver's multiplying and prefix words, and the
// attachment of built groups at locants. Expected structures are SMILES
// written by hand, compared by canonical SMILES.
//
// Builders that other parts of the library provide are replaced by small
// stand-ins where the grammar is under test; the end-to-end cases at the
// bottom use the real builders and skip while a builder answers nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/functional_builders.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/builders/substituent_prefixes.h"
#include "iupac/parse/chain_word.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_builder_hooks.h"
#include "system/interface/message_capture.h"
#include "name_test_support.h"

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::LocantCode;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::NameParser;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::PlainLocant;
namespace Tok = ZQIUPAC::Tok;

// Adding n to these element locants gives the n-th primed form. The tests below read kN + 2 as N''
// and kO + 1 as the second acid oxygen.
constexpr LocantCode kN = 0x03000000;
constexpr LocantCode kO = 0x04000000;

using name_test::Canonical;
using name_test::CanonicalOfSmiles;
using name_test::ExpectStructures;
using name_test::NameCase;
using name_test::NewAtomWithH;
using name_test::OneSlot;

// The caret line that a refusal prints: the column of the caret.
std::size_t CaretColumn(const std::string& messages) {
  // The column is counted from the character after the nearest "Warning: " before the caret; 9 is
  // that prefix's length. It is therefore a zero-based offset into the echoed name: for "2,X", a
  // caret under X gives 2. With no caret the function returns npos, which matches no expected
  // column.
  const std::size_t caret = messages.rfind('^');
  if (caret == std::string::npos) return std::string::npos;
  const std::size_t lineStart = messages.rfind("Warning: ", caret);
  return caret - lineStart - 9;
}

// ---- stand-ins for builders of other parts of the library ----

std::unique_ptr<ParseFragment> StandInParent(ZQMolBase& mol, ZQIUPAC::TokenCode token) {
  // Each case builds the group's atoms with free-molecule hydrogen counts and fills the fields the
  // parser reads when it attaches the group. Any other token gives nullptr, which the parser
  // treats as a word it cannot build.
  switch (token) {
    case Tok::ONE:
      return OneSlot(NewAtomWithH(mol, 8, 2));
    case Tok::THIONE:
      return OneSlot(NewAtomWithH(mol, 16, 2));
    case Tok::OXIME: {
      ZQAtomBase* n = NewAtomWithH(mol, 7, 3);
      ZQAtomBase* o = NewAtomWithH(mol, 8, 2);
      // The oxime's oxygen becomes linkAtom and its nitrogen nitrogenAtom. The parser can then
      // reach both after the fragment is returned.
      ZQIUPAC::BondAtoms(mol, n, o, 1);
      auto fragment = OneSlot(n);
      fragment->linkAtom = o;
      fragment->nitrogenAtom = n;
      return fragment;
    }
    case Tok::AMINO: {
      auto fragment = OneSlot(NewAtomWithH(mol, 7, 3));
      fragment->nitrogenAtom = fragment->atoms[0];
      return fragment;
    }
    case Tok::METHYLENE:
      return OneSlot(NewAtomWithH(mol, 6, 4));
    case Tok::ALLYL: {
      auto chain = ZQIUPAC::BuildCarbonChain(mol, 3, false);
      // The double bond is put between atoms 1 and 2, so that atoms[0] stays saturated and serves
      // as the free end: ALLYL gives C=CC*.
      ZQIUPAC::SetBondOrderAdjustingHydrogens(chain->atoms[1]->FindBond(chain->atoms[2]), 2);
      return chain;
    }
    case Tok::BENZAL: {
      // Only the exocyclic carbon is returned as the slot, so the parser bonds there. BENZAL
      // therefore gives *=Cc1ccccc1.
      auto ring = ZQIUPAC::BuildBenzeneRing(mol, 0);
      ZQAtomBase* carbon = NewAtomWithH(mol, 6, 4);
      ZQIUPAC::BondAtoms(mol, carbon, ring->atoms[0], 1);
      return OneSlot(carbon);
    }
    case Tok::AMMONIO: {
      ZQAtomBase* n = NewAtomWithH(mol, 7, 4);
      // The positive charge is what AMMONIOETHANE relies on to set parser.ionic.
      n->SetFormalCharge(1);
      return OneSlot(n);
    }
    case Tok::ISOBUT: {
      auto chain = ZQIUPAC::BuildCarbonChain(mol, 3, false);
      ZQAtomBase* methyl = NewAtomWithH(mol, 6, 4);
      // The methyl goes on the middle atom, leaving atoms[0] as the chain end. ISOBUTYL then gives
      // CC(C)C*.
      ZQIUPAC::BondAtoms(mol, chain->atoms[1], methyl, 1);
      return chain;
    }
    default:
      return nullptr;
  }
}

// Returns the single atom the prefix bonds through, or nullptr for tokens it does not cover.
// TERT_BUTYL returns a centre carbon with three methyls already bonded.
ZQAtomBase* StandInPrefix(ZQMolBase& mol, ZQIUPAC::TokenCode token) {
  switch (token) {
    case Tok::CHLORO:
    case Tok::CHLORIDE: return NewAtomWithH(mol, 17, 1);
    case Tok::BROMO: return NewAtomWithH(mol, 35, 1);
    case Tok::HYDROXY:
    case Tok::OL:
    case Tok::OXO: return NewAtomWithH(mol, 8, 2);
    case Tok::AMINE: return NewAtomWithH(mol, 7, 3);
    case Tok::TERT_BUTYL: {
      ZQAtomBase* centre = NewAtomWithH(mol, 6, 4);
      for (int i = 0; i < 3; ++i) ZQIUPAC::BondAtoms(mol, centre, NewAtomWithH(mol, 6, 4), 1);
      return centre;
    }
    default: return nullptr;
  }
}

ZQAtomBase* StandInSuffix(ZQMolBase& mol, ZQIUPAC::TokenCode token, ZQAtomBase* parent, ParseFragment*) {
  // Only OXY with a parent atom is handled. A new oxygen is bonded to the parent and returned as
  // the group's free end, which METHYLOXYETHANE uses.
  if (token != Tok::OXY || parent == nullptr) return nullptr;
  ZQAtomBase* oxygen = NewAtomWithH(mol, 8, 2);
  ZQIUPAC::BondAtoms(mol, parent, oxygen, 1);
  return oxygen;
}

// Installs the stand-ins for the test's lifetime.
class WithStandIns : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each setter returns the builder it replaced. Those are kept so TearDown can put them back,
    // and later tests such as the end-to-end ones then run with the library's builders.
    parent_ = ZQIUPAC::SetParentFragmentBuilder(StandInParent);
    prefix_ = ZQIUPAC::SetPrefixGroupBuilder(StandInPrefix);
    suffix_ = ZQIUPAC::SetSuffixGroupBuilder(StandInSuffix);
  }
  void TearDown() override {
    ZQIUPAC::SetParentFragmentBuilder(parent_);
    ZQIUPAC::SetPrefixGroupBuilder(prefix_);
    ZQIUPAC::SetSuffixGroupBuilder(suffix_);
  }

 private:
  ZQIUPAC::ParentFragmentBuilder parent_ = nullptr;
  ZQIUPAC::PrefixGroupBuilder prefix_ = nullptr;
  ZQIUPAC::SuffixGroupBuilder suffix_ = nullptr;
};

// ---- chain-stem words and their suffix groups ----

TEST(ChainNames, ChainsAndUnsaturation) {
  // A bare unsaturation word takes the lowest position: BUTENE is C=CCC. With a suffix the double
  // bond moves off the suffix carbon, so BUTENAL is O=CC=CC.
  ExpectStructures({
      {"BUTANE", "CCCC"},
      {"BUT-2-ENE", "CC=CC"},
      {"BUTA-1,3-DIENE", "C=CC=C"},
      {"BUT-1-YNE", "C#CCC"},
      {"BUTENE", "C=CCC"},
      {"BUTENAL", "O=CC=CC"},
      {"HEXA-1,3,5-TRIENE", "C=CC=CC=C"},
      {"PENTANE", "CCCCC"},
      {"UNDECANE", "CCCCCCCCCCC"},
      {"CYCLOHEXANE", "C1CCCCC1"},
      {"CYCLOPROPANE", "C1CC1"},
      {"2-METHYLPROPANE", "CC(C)C"},
      {"2,2-DIMETHYLPROPANE", "CC(C)(C)C"},
      {"3-ETHYL-2-METHYLPENTANE", "CCC(CC)C(C)C"},
      {"ETHOXYETHANE", "CCOCC"},
  });
}

TEST(ChainNames, CumulatedChainGeometry) {
  // E/Z of an odd cumulated chain, cited at its first double bond or
  // without a locant, configures the chain across its end atoms.
  ExpectStructures({
      {"(E)-1-bromo-4-chloro-buta-1,2,3-triene", "Br/C=C=C=C/Cl"},
      {"(Z)-1-bromo-4-chloro-buta-1,2,3-triene", "Br/C=C=C=C\\Cl"},
      {"(Z)-octa-2,3,4,5,6-pentaene", "C/C=C=C=C=C=C\\C"},
      {"(1E,5Z)-1-bromohepta-1,2,3,5-tetraene", "Br/C=C=C=C/C=C\\C"},
  });
}

TEST(ChainNames, PseudoAsymmetricDoubleBonds) {
  // e/z of a double bond whose end carries an R and an S branch: the R
  // branch ranks first, so each letter gives one of the two isomers.
  ExpectStructures({
      {"(e,4S)-4-chloro-3-[(1R)-1-chloroethyl]pent-2-ene", "C/C=C(/[C@H](Cl)C)\\[C@H](C)Cl"},
      {"(z,4S)-4-chloro-3-[(1R)-1-chloroethyl]pent-2-ene", "C/C=C(\\[C@H](Cl)C)/[C@H](C)Cl"},
      {"(z,2R,6S)-4-[(2R)-2-hydroxypropyl]hept-3-ene-2,6-diol",
       "O[C@H](C)/C=C(/C[C@H](C)O)C[C@@H](C)O"},
      {"(e,2R,6S)-4-[(2R)-2-hydroxypropyl]hept-3-ene-2,6-diol",
       "O[C@H](C)\\C=C(/C[C@H](C)O)C[C@@H](C)O"},
      {"(2e)-2-[(2R,5S)-2,5-dimethylcyclopentylidene]acetic acid",
       "C[C@H]1CC[C@@H](C)/C1=C/C(=O)O"},
      {"(2z)-2-[(2R,5S)-2,5-dimethylcyclopentylidene]acetic acid",
       "C[C@H]1CC[C@@H](C)/C1=C\\C(=O)O"},
  });
}

TEST(ChainNames, SubstituentWordsGiveFreeValences) {
  // A free valence is written as * in the expected SMILES: one * for -YL, =* for -YLIDENE and #*
  // for -YLIDYNE.
  ExpectStructures({
      {"PROPAN-2-YL", "CC(C)*"},
      {"PROPYL", "CCC*"},
      {"ETHYLIDENE", "CC=*"},
      {"CYCLOHEXYL", "*C1CCCCC1"},
      {"CYCLOBUTYL", "*C1CCC1"},
      {"PENTYL", "CCCCC*"},
      {"PROPAN-2-YLIDENE", "CC(C)=*"},
      {"ETHYLIDYNE", "CC#*"},
      {"PHENYL", "*c1ccccc1"},
      {"PHENOXY", "*Oc1ccccc1"},
      {"METHOXY", "CO*"},
  });
}

TEST(ChainNames, AcidAmideAndEsterGroups) {
  ExpectStructures({
      {"ETHANOIC ACID", "CC(=O)O"},
      {"METHYL ETHANOATE", "COC(C)=O"},
      {"ETHANOATE", "CC(=O)[O-]"},
      {"BUTANEDIOIC ACID", "OC(=O)CCC(=O)O"},
      {"ETHANETHIOIC S-ACID", "CC(=O)S"},
      {"ETHANETHIOIC O-ACID", "CC(O)=S"},
      {"ETHANOIC ANHYDRIDE", "CC(=O)OC(C)=O"},
      {"ETHANOIC ACID AMIDE", "CC(N)=O"},
      {"PROPANAMIDE", "CCC(N)=O"},
      {"BUTANIMIDE", "O=C1CCC(=O)N1"},
      {"PROPANAL", "CCC=O"},
      {"BUTANENITRILE", "CCCC#N"},
      {"BUTANEDINITRILE", "N#CCCC#N"},
      {"ETHANETHIOAMIDE", "CC(N)=S"},
      {"PROPANEDIAMIDE", "NC(=O)CC(N)=O"},
      {"ETHANOYL", "CC(*)=O"},
      {"BUTANEDITHIOIC ACID", "S=C(S)CCC"},
      {"ETHANIMIDAMIDE", "CC(=N)N"},
      {"ETHANEPEROXOIC ACID", "CC(=O)OO"},
      {"PROPANIMIDIC ACID", "CCC(=N)O"},
      {"PROPANEHYDROXAMIC ACID", "CCC(=O)NO"},
      {"BUTANEDIHYDRAZIDE", "NNC(=O)CCC(=O)NN"},
      {"ETHANEDIAL", "O=CC=O"},
      {"ETHANEDIAL OXIME", "ON=CC=NO"},
      // The oxime word may repeat the multiplier of the suffix it replaces.
      {"ETHANEDIAL DIOXIME", "ON=CC=NO"},
      {"BUTANE-2,3-DIONE DIOXIME", "CC(=NO)C(=NO)C"},
      {"BUTANE-2,3-DIONE DIHYDRAZONE", "CC(=NN)C(=NN)C"},
      {"CYCLOHEXANE-1,3,5-TRIONE TRIOXIME", "ON=C1CC(=NO)CC(=NO)C1"},
      {"CYCLOHEXANE-1,2,4,5-TETRONE TETRAOXIME", "ON=C1CC(=NO)C(=NO)CC1=NO"},
      {"BENZENE-1,3-DICARBALDEHYDE DIOXIME", "ON=Cc1cccc(C=NO)c1"},
      {"PENT-2-ENEDIOIC ACID", "OC(=O)CC=CC(=O)O"},
      {"ETHANEBIS(DITHIOATE)", "[S-]C(=S)C(=S)[S-]"},
      {"ETHANEBIS(THIOIC O-ACID)", "OC(=S)C(O)=S"},
      {"N,N-DIMETHYLMETHANAMIDE", "CN(C)C=O"},
      {"DIMETHYL BUTANEDIOATE", "COC(=O)CCC(=O)OC"},
      {"PROPANAMIDO", "CCC(=O)N*"},
  });
}

// An oxime word with another multiplier than its suffix's is not read.
TEST(ChainNames, OximeMultiplierMustAgree) {
  name_test::ExpectRefused({"BUTANE-2,3-DIONE TRIOXIME", "BUTANE-2,3-DIONE MONOXIME", "ETHANEDIAL TRIOXIME"});
}

TEST(ChainNames, ChargeEndings) {
  ExpectStructures({
      {"PROPAN-2-IDE", "C[CH-]C"},
      {"BUTAN-2-YLIUM", "CC[CH+]C"},
      {"ETHANIDE", "C[CH2-]"},
  });
  // Besides the structure, a negative ending must set the parser's ionic flag.
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "PROPAN-2-IDE");
  ASSERT_TRUE(parser.Parse());
  EXPECT_TRUE(parser.ionic);
}

TEST(ChainNames, FieldsOfTheGroups) {
  {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, "ETHANOIC ACID");
    ASSERT_TRUE(parser.Parse());
    const ParseFragment& f = *parser.fragment;
    // The acid oxygen carries kO as its code. The same atom is returned for the O-kind locant of
    // chain position 1, and it is also linkAtom and atoms[0]. The second atom is both
    // preferredAtom and the alpha-kind locant 0.
    ZQAtomBase* oh = f.FindAtom(kO);
    ASSERT_NE(oh, nullptr);
    EXPECT_EQ(oh->GetAtomicNumber(), 8u);
    EXPECT_EQ(oh->GetImplicitHCount(), 1u);
    EXPECT_EQ(f.FindAtom(MakeLocant(0x04, 1)), oh);
    EXPECT_EQ(f.linkAtom, oh);
    EXPECT_EQ(f.atoms[0], oh);
    ASSERT_NE(f.preferredAtom, nullptr);
    EXPECT_EQ(f.preferredAtom, f.atoms[1]);
    EXPECT_EQ(f.FindAtom(MakeLocant(ZQIUPAC::kLocantKindAlpha, 0)), f.atoms[1]);
  }
  {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, "BUTANEDIOIC ACID");
    ASSERT_TRUE(parser.Parse());
    const ParseFragment& f = *parser.fragment;
    // In a diacid, the oxygen on carbon 1 takes kO and the one on carbon 4 takes kO + 1. They are
    // filed as linkAtom and linkAtom2, in that order.
    EXPECT_EQ(f.FindAtom(kO), f.FindAtom(MakeLocant(0x04, 1)));
    EXPECT_EQ(f.FindAtom(kO + 1), f.FindAtom(MakeLocant(0x04, 4)));
    EXPECT_NE(f.FindAtom(kO), f.FindAtom(kO + 1));
    EXPECT_EQ(f.linkAtom, f.FindAtom(kO));
    EXPECT_EQ(f.linkAtom2, f.FindAtom(kO + 1));
  }
  {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, "PROPANAMIDE");
    ASSERT_TRUE(parser.Parse());
    // The amide nitrogen is atoms[0]; its int type is kN, and it is filed as nitrogenAtom and as
    // the N-kind locant of position 1.
    ZQAtomBase* n = parser.fragment->atoms[0];
    EXPECT_EQ(n->GetAtomicNumber(), 7u);
    EXPECT_EQ(n->GetIntType(), static_cast<int>(kN));
    EXPECT_EQ(parser.fragment->nitrogenAtom, n);
    EXPECT_EQ(parser.fragment->FindAtom(MakeLocant(0x03, 1)), n);
  }
  {
    // The anion names the chain end.
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, "ETHANOATE");
    ASSERT_TRUE(parser.Parse());
    EXPECT_EQ(parser.fragment->atoms[0]->GetFormalCharge(), -1);
  }
  {
    // "ESTER" ahead opens a scope that the ester word closes: one ethyl on
    // each link oxygen.
    ROVeza::ZQGraphMol mol;
    // Captured warnings are printed only if the parse fails.
    MessageCapture capture;
    ASSERT_TRUE(ZQIUPAC::ParseNameToStructure(*mol, "BUTANEDIOIC ACID DIETHYL ESTER")) << capture.Take();
    EXPECT_EQ(Canonical(*mol), CanonicalOfSmiles("CCOC(=O)CCC(=O)OCC"));
  }
}

TEST(ChainNames, RefusedWords) {
  const struct {
    const char* name;
    std::size_t caret;
  } cases[] = {
      {"CYCLOTETRANE", 9},           // a numeral below 5 after CYCLO
      {"BUTA-2,2-DIENE", 11},        // the second double bond at an already double bond
      {"TETRA", 5},                  // a multiplier without its word
      {"DI-TERT-PENTYLMETHANE", 3},  // only the listed words follow a hyphen there
      {"ETHENAL-", 7},
      {"CYCLOHEXANOYL", 10},    // OYL on a ring
      {"DICYCLOHEXANOYL", 12},  // multiplied OYL on a ring
      // Steps of later word classes show where they are needed.
      {"THIOBUTYRONE", 9},         // a suffix that a chalcogen-prefixed acid stem does not take
      {"2-EPOXYPROPANE", 7},  // a bridge needs two locants per copy
  };
  // Each name must be refused, and the caret must point at the given zero-based offset in the
  // name. For example, "TETRA" has its caret at 5, one past its last letter.
  for (const auto& c : cases) {
    ROVeza::ZQGraphMol mol;
    MessageCapture capture;
    EXPECT_FALSE(ZQIUPAC::ParseNameToStructure(*mol, c.name)) << c.name;
    EXPECT_EQ(CaretColumn(capture.Take()), c.caret) << c.name;
  }
}

TEST(ChainNames, UnsaturationStartIndex) {
  const struct {
    const char* text;
    unsigned n;
    unsigned start;
  } cases[] = {
      {"ENAL", 4, 1},     {"ENAL", 2, 0},  {"ENONE", 5, 2},   {"ENONE", 3, 1},   {"ENONE", 2, 0},
      {"ENE", 5, 0},      {"YNOIC", 4, 1}, {"ENEDIOIC", 4, 1}, {"ENE-1,4-DIOIC", 4, 0}, {"ENETHIONE", 5, 2},
  };
  // The returned start depends on the ending after the unsaturation word and on the chain length
  // n. For example, ENONE gives 2 for n = 5, 1 for n = 3 and 0 for n = 2. The cursor check shows
  // the method only looks ahead and leaves the lexer at the start of the text.
  for (const auto& c : cases) {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, c.text);
    EXPECT_EQ(parser.UnsaturationStartIndex(c.n), c.start) << c.text << " " << c.n;
    EXPECT_STREQ(parser.lexer.GetCursor(), parser.lexer.GetText()) << c.text;
  }
}

TEST(ChainNames, PlaceMultipleBondMarksTheBeginAtoms) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "");
  auto chain = ZQIUPAC::BuildCarbonChain(*mol, 6, false);
  // Without a pushed locant, the bond goes to the first place from the given start, here between
  // atoms 0 and 1.
  ASSERT_TRUE(parser.PlaceMultipleBond(chain.get(), 2, 0));
  EXPECT_EQ(chain->atoms[0]->FindBond(chain->atoms[1])->GetOrder(), 2u);
  EXPECT_EQ(chain->FindAtom(8), chain->atoms[1]);
  // The pushed locant 4 is used and removed from the scope. The bond then joins atoms[3] and
  // atoms[4], numbering from 1, and atoms[3] drops from CH2 to CH.
  parser.PushLocant(PlainLocant(4));
  ASSERT_TRUE(parser.PlaceMultipleBond(chain.get(), 2, 0));
  EXPECT_EQ(parser.scope->locants.count, 0u);
  EXPECT_EQ(chain->atoms[3]->FindBond(chain->atoms[4])->GetOrder(), 2u);
  EXPECT_EQ(chain->FindAtom(9), chain->atoms[1]);
  EXPECT_EQ(chain->FindAtom(8), chain->atoms[4]);
  EXPECT_EQ(chain->atoms[3]->GetImplicitHCount(), 1u);
  // No bond with two CH2 ends is left from 3 on.
  MessageCapture capture;
  EXPECT_FALSE(parser.PlaceMultipleBond(chain.get(), 2, 2));
}

TEST(ChainNames, SetBondOrderAdjustingHydrogens) {
  ROVeza::ZQGraphMol mol;
  auto chain = ZQIUPAC::BuildCarbonChain(*mol, 2, false);
  ROVeza::ZQBondBase* bond = chain->atoms[0]->FindBond(chain->atoms[1]);
  // Raising ethane's bond to order 3 leaves atoms[0] with one hydrogen.
  ZQIUPAC::SetBondOrderAdjustingHydrogens(bond, 3);
  EXPECT_EQ(bond->GetOrder(), 3u);
  EXPECT_EQ(chain->atoms[0]->GetImplicitHCount(), 1u);
  chain->atoms[1]->SetImplicitHCount(1);
  ZQIUPAC::SetBondOrderAdjustingHydrogens(bond, 3);
  EXPECT_EQ(chain->atoms[1]->GetImplicitHCount(), 0u);
}

TEST(ChainNames, SuffixAcceptsElementLocant) {
  // AMIDO takes only the plain N locant, not N'. HYDRAZIDO takes N', and HYDROXIMOYL takes O but
  // not N. YL accepts no element locant at all.
  EXPECT_TRUE(ZQIUPAC::SuffixAcceptsElementLocant(Tok::AMIDO, kN));
  EXPECT_FALSE(ZQIUPAC::SuffixAcceptsElementLocant(Tok::AMIDO, kN + 1));
  EXPECT_TRUE(ZQIUPAC::SuffixAcceptsElementLocant(Tok::HYDRAZIDO, kN + 1));
  EXPECT_TRUE(ZQIUPAC::SuffixAcceptsElementLocant(Tok::HYDROXIMAMIDO, kO));
  EXPECT_TRUE(ZQIUPAC::SuffixAcceptsElementLocant(Tok::HYDROXIMOYL, kO));
  EXPECT_FALSE(ZQIUPAC::SuffixAcceptsElementLocant(Tok::HYDROXIMOYL, kN));
  EXPECT_FALSE(ZQIUPAC::SuffixAcceptsElementLocant(Tok::YL, kN));
}

TEST(ChainNames, AcidStemTokens) {
  for (ZQIUPAC::TokenCode stem : {Tok::ACET, Tok::BENZ, Tok::FORM, Tok::VALER, Tok::PYRAZINO})
    EXPECT_TRUE(ZQIUPAC::IsAcidStemToken(stem));
  for (ZQIUPAC::TokenCode other : {Tok::LACT, Tok::SALICYL, Tok::METH, Tok::CAPRYL})
    EXPECT_FALSE(ZQIUPAC::IsAcidStemToken(other));
  // Counting over every token code pins the size of the acid-stem set. Adding or removing a stem
  // from the token table changes this count.
  unsigned count = 0;
  for (int code = 0; code < ZQIUPAC::kTokenCodeCount; ++code)
    count += ZQIUPAC::IsAcidStemToken(static_cast<ZQIUPAC::TokenCode>(code)) ? 1 : 0;
  EXPECT_EQ(count, 64u);
}

// The salt step counts the hydro forms as anions; "HYDROGEN <anion>" does not.
TEST(ChainNames, AnionTokens) {
  for (ZQIUPAC::TokenCode anion : {Tok::CHLORIDE, Tok::L2_FUROATE, Tok::TRIIODIDE, Tok::PEROXIDE, Tok::SULFATE})
    EXPECT_TRUE(ZQIUPAC::IsAnionToken(anion, false));
  for (ZQIUPAC::TokenCode hydro : {Tok::HYDROCHLORIDE, Tok::HYDRATE, Tok::METHIODIDE}) {
    EXPECT_FALSE(ZQIUPAC::IsAnionToken(hydro, false));
    EXPECT_TRUE(ZQIUPAC::IsAnionToken(hydro, true));
  }
  for (ZQIUPAC::TokenCode other : {Tok::PERACETATE, Tok::OXIDE, Tok::HYDROGEN, Tok::SODIUM, Tok::ATE})
    EXPECT_FALSE(ZQIUPAC::IsAnionToken(other, true));
  unsigned plain = 0;
  unsigned withHydro = 0;
  for (int code = 0; code < ZQIUPAC::kTokenCodeCount; ++code) {
    plain += ZQIUPAC::IsAnionToken(static_cast<ZQIUPAC::TokenCode>(code), false) ? 1 : 0;
    withHydro += ZQIUPAC::IsAnionToken(static_cast<ZQIUPAC::TokenCode>(code), true) ? 1 : 0;
  }
  // Allowing the hydro forms adds exactly 7 tokens: 120 plain anions become 127.
  EXPECT_EQ(plain, 120u);
  EXPECT_EQ(withHydro, 127u);
}

// ---- substituent fragments at locants ----

TEST(SubstituentLocants, ReadingALocantList) {
  ROVeza::ZQGraphMol mol;
  // The list stops before "-X". "4a" is stored as MakeLocant(0x7f, 4, 1), with the letter as the
  // third argument.
  NameParser parser(*mol, "2,3,4a-X");
  ASSERT_TRUE(parser.ParseLocantList());
  ASSERT_EQ(parser.scope->locants.count, 3u);
  EXPECT_EQ(parser.scope->locants.first->code, PlainLocant(2));
  EXPECT_EQ(parser.scope->locants.last->code, MakeLocant(0x7f, 4, 1));
  EXPECT_STREQ(parser.lexer.GetCursor(), "-X");

  NameParser refused(*mol, "2,X");
  MessageCapture capture;
  EXPECT_FALSE(refused.ParseLocantList());
  // The caret falls at offset 2, on the X that is no locant.
  EXPECT_EQ(CaretColumn(capture.Take()), 2u);
}

// A one-nitrogen group for the copies below.
std::unique_ptr<ParseFragment> NitrogenGroup(ZQMolBase& mol, ZQIUPAC::TokenCode token) {
  // Only AMINE builds, giving a single NH3 nitrogen filed as nitrogenAtom. Every other token gives
  // nullptr, which RefusedCopies relies on.
  if (token != Tok::AMINE) return nullptr;
  auto fragment = OneSlot(NewAtomWithH(mol, 7, 3));
  fragment->nitrogenAtom = fragment->atoms[0];
  return fragment;
}

class PerMultiplier : public ::testing::Test {
 private:
  // Held as a member, so NitrogenGroup is the parent builder while each test of this fixture runs.
  name_test::ScopedParentBuilder standIn_{NitrogenGroup};
};

TEST_F(PerMultiplier, RepeatedLocantsArePrimed) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "");
  parser.fragment = ZQIUPAC::BuildCarbonChain(*mol, 3, false);
  parser.PushLocant(PlainLocant(2));
  parser.PushLocant(PlainLocant(2));
  parser.scope->multiplier = 2;
  // Both copies go to carbon 2. The second copy's nitrogen gets the primed code MakeLocant(0x03,
  // 2, 0, 1), so the two can be told apart. The call then resets the multiplier to 1 and uses up
  // the locants.
  ASSERT_TRUE(parser.AttachFragmentPerMultiplier(Tok::AMINE, 1));
  EXPECT_EQ(parser.scope->multiplier, 1u);
  EXPECT_EQ(parser.scope->locants.count, 0u);
  const ParseFragment& f = *parser.fragment;
  ZQAtomBase* first = f.FindAtom(MakeLocant(0x03, 2));
  ZQAtomBase* second = f.FindAtom(MakeLocant(0x03, 2, 0, 1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->GetIntType(), static_cast<int>(MakeLocant(0x03, 2)));
  int records = 0;
  // One pending record is left per copy, each with the locant as its site and the kind passed in.
  for (ZQIUPAC::AttachmentRecord* r = parser.scope->pending; r != nullptr; r = r->next, ++records) {
    EXPECT_EQ(r->site, PlainLocant(2));
    EXPECT_EQ(r->kind, 1);
  }
  EXPECT_EQ(records, 2);
  EXPECT_EQ(f.nitrogenAtom, first);
  EXPECT_EQ(f.nitrogenAtom2, second);
}

TEST_F(PerMultiplier, WithoutLocantsTheCopiesAreNamedInTurn) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "");
  parser.fragment = ZQIUPAC::BuildCarbonChain(*mol, 3, false);
  parser.scope->multiplier = 3;
  ASSERT_TRUE(parser.AttachFragmentPerMultiplier(Tok::AMINE, 2));
  const ParseFragment& f = *parser.fragment;
  std::vector<ZQAtomBase*> atoms;
  // The records carry site 0 because no locant was given. The list holds the newest copy first, so
  // inserting at the front restores build order. The copies are then filed as nitrogenAtom,
  // nitrogenAtom2 and kN + 2.
  for (ZQIUPAC::AttachmentRecord* r = parser.scope->pending; r != nullptr; r = r->next) {
    EXPECT_EQ(r->site, 0u);
    EXPECT_EQ(r->kind, 2);
    atoms.insert(atoms.begin(), r->atom);
  }
  ASSERT_EQ(atoms.size(), 3u);
  EXPECT_EQ(f.nitrogenAtom, atoms[0]);
  EXPECT_EQ(f.nitrogenAtom2, atoms[1]);
  EXPECT_EQ(f.FindAtom(kN + 2), atoms[2]);
}

TEST_F(PerMultiplier, RefusedCopies) {
  ROVeza::ZQGraphMol mol;
  {
    // A token that builds no fragment.
    NameParser parser(*mol, "");
    MessageCapture capture;
    // ONE builds nothing under NitrogenGroup. The refusal prints a caret and leaves no pending
    // record.
    EXPECT_FALSE(parser.AttachFragmentPerMultiplier(Tok::ONE, 2));
    EXPECT_NE(capture.Take().find('^'), std::string::npos);
    EXPECT_EQ(parser.scope->pending, nullptr);
  }
  {
    // Sixteen copies at one locant give the last 15 primes; a locant that
    // has a prime already would need 16, which four bits cannot hold.
    NameParser fits(*mol, "");
    for (int i = 0; i < 16; ++i) fits.PushLocant(PlainLocant(2));
    fits.scope->multiplier = 16;
    EXPECT_TRUE(fits.AttachFragmentPerMultiplier(Tok::AMINE, 1));
    NameParser parser(*mol, "");
    for (int i = 0; i < 16; ++i) parser.PushLocant(PlainLocant(2) + 1);
    parser.scope->multiplier = 16;
    MessageCapture capture;
    // On refusal the scope has no pending records at all, so no copy made before the failing one
    // is left in the list.
    EXPECT_FALSE(parser.AttachFragmentPerMultiplier(Tok::AMINE, 1));
    EXPECT_NE(capture.Take().find('^'), std::string::npos);
    EXPECT_EQ(parser.scope->pending, nullptr);
  }
}

TEST(SubstituentLocants, GreekLocants) {
  ROVeza::ZQGraphMol mol;
  auto two = ZQIUPAC::BuildCarbonChain(*mol, 2, false);
  two->locants.clear();
  // A two-carbon chain gets only the alpha locant, on atoms[1]. Existing locants are cleared
  // first, so only what this call sets is seen.
  ZQIUPAC::SetChainGreekLocants(*two, false);
  EXPECT_EQ(two->locants.size(), 1u);
  EXPECT_EQ(two->FindAtom(MakeLocant(ZQIUPAC::kLocantKindAlpha, 0)), two->atoms[1]);

  auto six = ZQIUPAC::BuildCarbonChain(*mol, 6, false);
  six->locants.clear();
  ZQIUPAC::SetChainGreekLocants(*six, true);
  // With true, the six-carbon chain gets delta on atoms[4] but no epsilon, although atoms[5]
  // exists.
  EXPECT_EQ(six->FindAtom(MakeLocant(ZQIUPAC::kLocantKindDelta, 0)), six->atoms[4]);
  EXPECT_FALSE(six->HasLocant(MakeLocant(ZQIUPAC::kLocantKindEpsilon, 0)));
}

TEST(SubstituentLocants, TransferElementLocants) {
  ROVeza::ZQGraphMol mol;
  ParseFragment target(3);
  {
    // Numbered by a plain locant with a letter: the own codes change too.
    ParseFragment group(1);
    group.nitrogenAtom = NewAtomWithH(*mol, 7, 2);
    group.nitrogenAtom2 = NewAtomWithH(*mol, 7, 2);
    ZQAtomBase* o = NewAtomWithH(*mol, 8, 1);
    group.SetLocant(kO, o);
    group.linkAtom = o;
    // Under the locant 4a, the group's N becomes N4a and its second nitrogen N4a'. Its oxygen
    // becomes O4a and takes that code as its int type. The target also receives the plain kO entry
    // and the group's nitrogenAtom, nitrogenAtom2 and linkAtom.
    ZQIUPAC::TransferElementLocants(MakeLocant(0x7f, 4, 1), group, &target, 0);
    EXPECT_EQ(target.FindAtom(MakeLocant(0x03, 4, 1)), group.nitrogenAtom);
    EXPECT_EQ(target.FindAtom(MakeLocant(0x03, 4, 1, 1)), group.nitrogenAtom2);
    EXPECT_EQ(target.FindAtom(MakeLocant(0x04, 4, 1)), o);
    EXPECT_EQ(o->GetIntType(), static_cast<int>(MakeLocant(0x04, 4, 1)));
    EXPECT_EQ(target.FindAtom(kO), o);
    EXPECT_EQ(target.nitrogenAtom, group.nitrogenAtom);
    EXPECT_EQ(target.nitrogenAtom2, group.nitrogenAtom2);
    EXPECT_EQ(target.linkAtom, o);
  }
  {
    // The second copy of a two-nitrogen group is N'' and N'''; its oxygen O'.
    ParseFragment group(1);
    group.nitrogenAtom = NewAtomWithH(*mol, 7, 2);
    group.nitrogenAtom2 = NewAtomWithH(*mol, 7, 2);
    ZQAtomBase* o = NewAtomWithH(*mol, 8, 1);
    group.SetLocant(kO, o);
    // Copy index 1 with no locant shifts each element locant by its copy: the two nitrogens go to
    // kN + 2 and kN + 3, and the oxygen to kO + 1. This group sets no linkAtom, so the target
    // keeps the first group's oxygen.
    ZQIUPAC::TransferElementLocants(0, group, &target, 1);
    EXPECT_EQ(target.FindAtom(kN + 2), group.nitrogenAtom);
    EXPECT_EQ(target.FindAtom(kN + 3), group.nitrogenAtom2);
    EXPECT_EQ(target.FindAtom(kO + 1), o);
    EXPECT_NE(target.linkAtom, o);
  }
}

// ---- the driver's prefix words, with stand-in builders ----

TEST_F(WithStandIns, SimplePrefixesAndTheirPolicies) {
  // Without locants, two chloro groups on ethane go to different carbons (ClCCCl); 1,1 must be
  // written. "2-CHLOROMETHYLPROPANE" is read as a chloromethyl group on carbon 2.
  ExpectStructures({
      {"2,3-DICHLOROBUTANE", "CC(Cl)C(Cl)C"},
      {"DICHLOROMETHANE", "ClCCl"},
      {"1,1-DICHLOROETHANE", "CC(Cl)Cl"},
      {"DICHLOROETHANE", "ClCCCl"},
      {"CHLOROETHANE", "CCCl"},
      {"CHLORO", "Cl*"},
      {"2-CHLOROMETHYLPROPANE", "CC(C)CCl"},
      {"1-BROMO-3-CHLOROPROPANE", "ClCCCBr"},
      {"1-BROMO-3-CHLORO-PROPANE", "ClCCCBr"},
      {"DI-TERT-BUTYLMETHANE", "CC(C)(C)CC(C)(C)C"},
      {"2-OXOPROPANE", "CC(C)=O"},
  });
}

TEST_F(WithStandIns, SuffixGroupsThroughTheBuilders) {
  ExpectStructures({
      {"PROPAN-2-OL", "CC(C)O"},
      {"PROPANONE", "CC(C)=O"},
      {"ETHANONE", "CC=O"},
      {"BUTAN-2-ONE", "CCC(C)=O"},
      {"PROPANE-1,3-DIONE", "O=CCC=O"},
      {"PENTENONE", "CC(=O)C=CC"},
      {"PROPAN-2-ONE OXIME", "CC(C)=NO"},
      {"PROPAN-1-AMINE", "CCCN"},
      {"METHYLOXYETHANE", "COCC"},
      {"PROPANOIC CHLORIDE", "CCC(Cl)=O"},
      {"PROPANOYL CHLORIDE", "CCC(Cl)=O"},
      {"ETHANEDIOYL DICHLORIDE", "ClC(=O)C(Cl)=O"},
  });
}

TEST_F(WithStandIns, BuiltPrefixClasses) {
  ExpectStructures({
      {"ALLYL", "C=CC*"},
      {"ALLYLIDENE", "C=CC=*"},
      {"BENZAL", "*=Cc1ccccc1"},
      {"AMINOETHANE", "CCN"},
      {"2-AMINOPROPANE", "CC(C)N"},
      {"CHLOROMETHYLENE", "ClC=*"},
      {"ETHYLMETHYLENE", "CCC=*"},
      {"METHYLAMINOETHANE", "CNCC"},
      {"ISOBUTANE", "CC(C)C"},
      {"ISOBUTANOL", "CC(C)CO"},
      {"ISOBUTYL", "CC(C)C*"},
      {"ISOBUTOXY", "CC(C)CO*"},
      {"1,2-EPOXYPROPANE", "CC1CO1"},
  });
  // An onio prefix makes the name ionic.
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "AMMONIOETHANE");
  ASSERT_TRUE(parser.Parse());
  EXPECT_TRUE(parser.ionic);
}

TEST_F(WithStandIns, MultiplyingWords) {
  {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, "TETRAKIS(*");
    MessageCapture capture;
    EXPECT_FALSE(parser.Parse());
    // The parse fails at the *, but the scope opened by the bracket keeps its parent. That parent
    // still holds the multiplier 4 read from TETRAKIS.
    ASSERT_NE(parser.scope->parent, nullptr);
    EXPECT_EQ(parser.scope->parent->multiplier, 4u);
  }
  {
    // "DIDEHYDRO" with four locants takes a hydrogen at each.
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, "1,2,3,4-DIDEHYDRO*");
    MessageCapture capture;
    EXPECT_FALSE(parser.Parse());
    int records = 0;
    // Each of the four locants gets its own record of kind 6, and all locants are used.
    for (ZQIUPAC::AttachmentRecord* r = parser.scope->pending; r != nullptr; r = r->next, ++records)
      EXPECT_EQ(r->kind, 6);
    EXPECT_EQ(records, 4);
    EXPECT_EQ(parser.scope->locants.count, 0u);
  }
  {
    // Two one-carbon skeletons, each its own piece; two free substituents
    // are no name.
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, "DIMETHYL");
    MessageCapture capture;
    EXPECT_FALSE(parser.Parse());
    // Though the parse is refused, the molecule keeps both methyls as separate pieces, each with a
    // free valence.
    EXPECT_EQ(Canonical(*mol), CanonicalOfSmiles("C*.C*"));
  }
}

// ---- the atom budget ----

TEST(ChainNames, NestedCopiesStayWithinTheAtomBudget) {
  // Each level is a decyl with ten copies of the level below: 20, 210,
  // 2110 and 21110 atoms. Ten copies of the last pass 100,000 atoms; four
  // stay below.
  std::string level4 = "METHYL";
  // Four wraps give the decyl levels with 20, 210, 2110 and 21110 atoms, each being 10 plus ten
  // times the level below.
  for (int level = 0; level < 4; ++level) level4 = "1,2,3,4,5,6,7,8,9,10-DECAKIS(" + level4 + ")DECYL";
  {
    const std::string name = "1,2,3,4,5,6,7,8,9,10-DECAKIS(" + level4 + ")DECANE";
    ROVeza::ZQGraphMol mol;
    MessageCapture capture;
    // 10 + 10 × 21110 = 211110 atoms would be needed, so the parse is refused with the size
    // warning. The molecule is not allowed to grow past the limit.
    EXPECT_FALSE(ZQIUPAC::ParseNameToStructure(*mol, name.c_str()));
    EXPECT_NE(capture.Take().find("Warning: Structure too large: more than 100000 atoms!"), std::string::npos);
    EXPECT_LE(mol->AtomCount(), 100000u);
  }
  {
    const std::string name = "1,2,3,4-TETRAKIS(" + level4 + ")DECANE";
    ROVeza::ZQGraphMol mol;
    MessageCapture capture;
    EXPECT_TRUE(ZQIUPAC::ParseNameToStructure(*mol, name.c_str())) << capture.Take().substr(0, 300);
    // 10 + 4 × 21110 = 84450 atoms, below the limit, so the parse succeeds.
    EXPECT_EQ(mol->AtomCount(), 10u + 4u * 21110u);
  }
}

// ---- end to end with the library's own builders ----

TEST(ChainNamesEndToEnd, SubstituentPrefixes) {
  // No fixture replaces the builders here, so the prefixes are built by the library's own
  // builders, including forms such as TETRA-TERT-BUTYL.
  ExpectStructures({
      {"2,3-DICHLOROBUTANE", "CC(Cl)C(Cl)C"},
      {"DICHLOROMETHANE", "ClCCl"},
      {"CHLORO", "Cl*"},
      {"2-CHLOROMETHYLPROPANE", "CC(C)CCl"},
      {"DI-TERT-BUTYLMETHANE", "CC(C)(C)CC(C)(C)C"},
      {"TETRA-TERT-BUTYLMETHANE", "CC(C)(C)C(C(C)(C)C)(C(C)(C)C)C(C)(C)C"},
      {"PENTA-1,3-DIENE", "CC=CC=C"},
      {"PROPAN-2-OL", "CC(C)O"},
      {"BUTAN-1-AMINE", "CCCCN"},
  });
}

TEST(ChainNamesEndToEnd, ParentFragments) {
  ExpectStructures({
      {"PROPANONE", "CC(C)=O"},
      {"BUTAN-2-ONE", "CCC(C)=O"},
      {"ETHANONE", "CC=O"},
      {"PROPANE-1,3-DIONE", "O=CCC=O"},
      {"PENTENONE", "CC(=O)C=CC"},
      {"PROPAN-2-ONE OXIME", "CC(C)=NO"},
      {"ALLYL", "C=CC*"},
      {"BENZAL", "*=Cc1ccccc1"},
  });
}

TEST(ChainNamesEndToEnd, SuffixGroups) {
  ExpectStructures({{"METHYLOXYETHANE", "COCC"}});
}

TEST(ChainNamesEndToEnd, RingStems) {
  // The ring stems dispatch to the ring builders. A -YL without a locant takes position 2, as
  // PYRIDYL matching 2-PYRIDYL shows.
  ExpectStructures({
      {"2-PYRIDYL", "*c1ccccn1"},
      {"PYRIDYL", "*c1ccccn1"},
      {"PIPERIDYL", "*N1CCCCC1"},
      {"PYRID-3-YL", "*c1cccnc1"},
  });
}

}  // namespace
