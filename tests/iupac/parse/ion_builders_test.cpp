// Ions and single-atom species: every token of the four kinds built with the
// ionic flag set and clear, compared by constitution with SMILES of the ion
// and of its neutral form; the polyatomic anions against the parent
// builders' fragment of the same token.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_factory.h"
#include "fragment_support.h"
#include "iupac/parse/builders/ion_builders.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/token_table.h"
#include "system/iterator.h"
#include "name_test_support.h"

namespace {

using fragment_test::ConstitutionKey;
using fragment_test::ConstitutionKeyOfSmiles;
using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::TokenCode;
namespace Tok = ZQIUPAC::Tok;

using name_test::NewMol;

// Builds the token into a fresh molecule with the ionic flag set (1) or clear (0) and returns its
// constitution key; the skipped branch below expects an empty key when nothing is built.
std::string IonKey(TokenCode token, bool ionic) {
  auto mol = NewMol();
  ZQIUPAC::BuildIonOrElement(*mol, token, ionic ? 1 : 0);
  return ConstitutionKey(*mol);
}

// Expected SMILES for one token, built once with the flag set and once with it clear.
struct IonCase {
  TokenCode token;
  const char* ion;      // flag set
  const char* neutral;  // flag clear
};

// Cations and the hydrate and hydrohalide tokens give the same species either way; monatomic
// anions give their neutral hydride when the flag is clear, such as [Br-] against Br.
const IonCase kSingleAtoms[] = {
    {Tok::ARGENTOUS, "[Ag+]", "[Ag+]"}, {Tok::SILVER, "[Ag+]", "[Ag+]"}, {Tok::CAESIUM, "[Cs+]", "[Cs+]"},
    {Tok::CUPROUS, "[Cu+]", "[Cu+]"}, {Tok::POTASSIUM, "[K+]", "[K+]"}, {Tok::LITHIUM, "[Li+]", "[Li+]"},
    {Tok::MERCUROUS, "[Hg+]", "[Hg+]"}, {Tok::SODIUM, "[Na+]", "[Na+]"}, {Tok::AMMONIUM, "[NH4+]", "[NH4+]"},
    {Tok::ARGENTIC, "[Ag+2]", "[Ag+2]"}, {Tok::BARIUM, "[Ba+2]", "[Ba+2]"}, {Tok::BERYLLIUM, "[Be+2]", "[Be+2]"},
    {Tok::CALCIUM, "[Ca+2]", "[Ca+2]"}, {Tok::CHROMOUS, "[Cr+2]", "[Cr+2]"}, {Tok::COBALTOUS, "[Co+2]", "[Co+2]"},
    {Tok::COPPER, "[Cu+2]", "[Cu+2]"}, {Tok::CUPRIC, "[Cu+2]", "[Cu+2]"}, {Tok::FERROUS, "[Fe+2]", "[Fe+2]"},
    {Tok::MAGNESIUM, "[Mg+2]", "[Mg+2]"}, {Tok::MANGANOUS, "[Mn+2]", "[Mn+2]"}, {Tok::MERCURIC, "[Hg+2]", "[Hg+2]"},
    {Tok::NICKELOUS, "[Ni+2]", "[Ni+2]"}, {Tok::PLUMBOUS, "[Pb+2]", "[Pb+2]"}, {Tok::STANNOUS, "[Sn+2]", "[Sn+2]"},
    {Tok::STRONTIUM, "[Sr+2]", "[Sr+2]"}, {Tok::ZINC, "[Zn+2]", "[Zn+2]"}, {Tok::ALUMINIUM, "[Al+3]", "[Al+3]"},
    {Tok::BISMUTH, "[Bi+3]", "[Bi+3]"}, {Tok::CHROMIC, "[Cr+3]", "[Cr+3]"}, {Tok::COBALTIC, "[Co+3]", "[Co+3]"},
    {Tok::FERRIC, "[Fe+3]", "[Fe+3]"}, {Tok::GALLIUM, "[Ga+3]", "[Ga+3]"}, {Tok::MANGANIC, "[Mn+3]", "[Mn+3]"},
    {Tok::NICKELIC, "[Ni+3]", "[Ni+3]"}, {Tok::MANGANYL, "[Mn+4]", "[Mn+4]"}, {Tok::PLUMBIC, "[Pb+4]", "[Pb+4]"},
    {Tok::STANNIC, "[Sn+4]", "[Sn+4]"}, {Tok::CHROMYL, "[Cr+6]", "[Cr+6]"}, {Tok::HYDRATE, "O", "O"},
    {Tok::HYDROBROMIDE, "Br", "Br"}, {Tok::HYDROCHLORIDE, "Cl", "Cl"}, {Tok::HYDROFLUORIDE, "F", "F"},
    {Tok::HYDROIODIDE, "I", "I"}, {Tok::ASTATIDE, "[At-]", "[AtH]"}, {Tok::BROMIDE, "[Br-]", "Br"},
    {Tok::CHLORIDE, "[Cl-]", "Cl"}, {Tok::FLUORIDE, "[F-]", "F"}, {Tok::IODIDE, "[I-]", "I"},
    {Tok::HYDROXIDE, "[OH-]", "O"}, {Tok::OXIDE, "[O-2]", "O"}, {Tok::SELENIDE, "[Se-2]", "[SeH2]"},
    {Tok::SULFIDE, "[S-2]", "S"}, {Tok::TELLURIDE, "[Te-2]", "[TeH2]"},
};

// With the flag clear, citrate and peroxide lose every charge, while METHIODIDE and HYDROTRIIODIDE
// build the same neutral species either way.
const IonCase kComposites[] = {
    {Tok::CITRATE, "[O-]C(=O)CC(O)(CC(=O)[O-])C(=O)[O-]", "OC(=O)CC(O)(CC(=O)O)C(=O)O"},
    {Tok::FLUOROBORATE, "F[B-](F)(F)F", "F[BH](F)(F)F"},
    {Tok::TETRAFLUOROBORATE, "F[B-](F)(F)F", "F[BH](F)(F)F"},
    {Tok::HEXAFLUOROPHOSPHATE, "F[P-](F)(F)(F)(F)F", "F[PH](F)(F)(F)(F)F"},
    {Tok::TRIIODIDE, "I[I-]I", "I[IH]I"},
    {Tok::HYDROTRIIODIDE, "I[IH]I", "I[IH]I"},
    {Tok::METHIODIDE, "CI", "CI"},
    {Tok::PEROXIDE, "[O-][O-]", "OO"},
};

TEST(IonOrElement, SingleAtomSpeciesWithEitherFlag) {
  for (const IonCase& c : kSingleAtoms) {
    SCOPED_TRACE(ZQIUPAC::TokenPrincipal(c.token));
    EXPECT_EQ(IonKey(c.token, true), ConstitutionKeyOfSmiles(c.ion));
    EXPECT_EQ(IonKey(c.token, false), ConstitutionKeyOfSmiles(c.neutral));
  }
}

TEST(IonOrElement, CompositeSpeciesWithEitherFlag) {
  for (const IonCase& c : kComposites) {
    SCOPED_TRACE(ZQIUPAC::TokenPrincipal(c.token));
    EXPECT_EQ(IonKey(c.token, true), ConstitutionKeyOfSmiles(c.ion));
    EXPECT_EQ(IonKey(c.token, false), ConstitutionKeyOfSmiles(c.neutral));
  }
}

TEST(IonOrElement, Picrate) {
  EXPECT_EQ(IonKey(Tok::PICRATE, true), ConstitutionKeyOfSmiles("[O-]c1c(N(=O)=O)cc(N(=O)=O)cc1N(=O)=O"));
  EXPECT_EQ(IonKey(Tok::PICRATE, false), ConstitutionKeyOfSmiles("Oc1c(N(=O)=O)cc(N(=O)=O)cc1N(=O)=O"));
}

// Anions that BuildParentFragment also builds; the test below pins the count at 89.
const TokenCode kPolyatomic[] = {
    Tok::ARSORATE, Tok::ARSORITE, Tok::AZIDE, Tok::BICARBONATE, Tok::BINOXALATE, Tok::BIOXALATE,
    Tok::BISULFATE, Tok::BISULFIDE, Tok::BISULFITE, Tok::BORATE, Tok::BROMATE, Tok::BROMITE,
    Tok::BROMOCARBONATE, Tok::CACODYLATE, Tok::CARBAMOPEROXOATE, Tok::CARBONATE, Tok::CARBONIODIDATE,
    Tok::CARBONOBROMIDATE, Tok::CARBONOCHLORIDATE, Tok::CARBONODIPEROXOATE, Tok::CARBONOFLUORIDATE,
    Tok::CARBONOIODIDATE, Tok::CARBONOTRISELENOATE, Tok::CARBONOTRITELLUROATE, Tok::CARBONOTRITHIOATE,
    Tok::CHLORATE, Tok::CHLORITE, Tok::CHLOROCARBONATE, Tok::CYANATE, Tok::CYANIDE, Tok::FLUORATE,
    Tok::FLUORITE, Tok::FLUOROCARBONATE, Tok::HYPOBROMITE, Tok::HYPOCHLORITE, Tok::HYPOFLUORITE,
    Tok::HYPOIODITE, Tok::IODATE, Tok::IODITE, Tok::IODOCARBONATE, Tok::ISOCYANATE, Tok::ISOCYANIDE,
    Tok::ISOSELENOCYANATE, Tok::ISOTELLUROCYANATE, Tok::ISOTHIOCYANATE, Tok::NITRATE, Tok::NITRITE,
    Tok::ORTHOSILICATE, Tok::OXALDEHYDATE, Tok::PERBROMATE, Tok::PERCHLORATE, Tok::PERFLUORATE, Tok::PERIODATE,
    Tok::PERMANGANATE, Tok::PEROXYCYANATE, Tok::PHOSPHATE, Tok::PHOSPHITE, Tok::PHOSPHORATE, Tok::PHOSPHORITE,
    Tok::SELENATE, Tok::SELENITE, Tok::SELENOCYANATE, Tok::SELENOHYPOBROMITE, Tok::SELENOHYPOCHLORITE,
    Tok::SELENOHYPOFLUORITE, Tok::SELENOHYPOIODITE, Tok::SELENOPHOSPHATE, Tok::SILICATE, Tok::STIBORATE,
    Tok::STIBORITE, Tok::SULFAMATE, Tok::SULFATE, Tok::SULFITE, Tok::SULFURAMIDATE, Tok::TARTRATE,
    Tok::TELLURATE, Tok::TELLURITE, Tok::TELLUROCYANATE, Tok::TELLUROHYPOBROMITE, Tok::TELLUROHYPOCHLORITE,
    Tok::TELLUROHYPOFLUORITE, Tok::TELLUROHYPOIODITE, Tok::TELLUROPHOSPHATE, Tok::THIOCYANATE,
    Tok::THIOHYPOBROMITE, Tok::THIOHYPOCHLORITE, Tok::THIOHYPOFLUORITE, Tok::THIOHYPOIODITE, Tok::THIOPHOSPHATE,
};

const TokenCode kSlotThree[] = {
    Tok::L2_FUROATE, Tok::L2_THENOATE, Tok::L3_FUROATE, Tok::L3_THENOATE, Tok::BESYLATE, Tok::BROSYLATE,
    Tok::DANSATE, Tok::ESYLATE, Tok::MESYLATE, Tok::NAPHTHIONATE, Tok::NOSYLATE, Tok::TOSYLATE, Tok::TRIFLATE,
};

// The total charge and hydrogens of the molecule.
std::pair<int, unsigned> ChargeAndHydrogens(const ZQMolBase& mol) {
  // Only implicit hydrogens are summed; hydrogens held as separate atoms would not be counted.
  int charge = 0;
  unsigned hydrogens = 0;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol.IterAtoms()); atom.IsValid(); ++atom) {
    charge += atom->GetFormalCharge();
    hydrogens += atom->GetImplicitHCount();
  }
  return {charge, hydrogens};
}

TEST(IonOrElement, AnionsOfTheParentBuildersWithEitherFlag) {
  // Pins the list length, so an added or dropped token shows up here.
  EXPECT_EQ(std::size(kPolyatomic), 89u);
  unsigned skipped = 0;
  // Walks both arrays through a pointer to their first element; slot_three only selects the
  // matching length.
  for (const auto* list : {&kPolyatomic[0], &kSlotThree[0]}) {
    const bool slot_three = list == &kSlotThree[0];
    const std::size_t count = slot_three ? std::size(kSlotThree) : std::size(kPolyatomic);
    for (std::size_t i = 0; i < count; ++i) {
      const TokenCode token = list[i];
      SCOPED_TRACE(ZQIUPAC::TokenPrincipal(token));
      auto parent = NewMol();
      // A token without a parent fragment is counted, and BuildIonOrElement must then build
      // nothing for it either.
      if (ZQIUPAC::BuildParentFragment(*parent, token) == nullptr) {
        ++skipped;
        EXPECT_EQ(IonKey(token, true), "");
        continue;
      }
      auto ion = NewMol();
      ZQIUPAC::BuildIonOrElement(*ion, token, 1);
      // With the flag set the ion must have the same constitution as the parent builders'
      // fragment.
      EXPECT_EQ(ConstitutionKey(*ion), ConstitutionKey(*parent));
      auto neutral = NewMol();
      ZQIUPAC::BuildIonOrElement(*neutral, token, 0);
      const auto [ion_charge, ion_h] = ChargeAndHydrogens(*ion);
      const auto [neutral_charge, neutral_h] = ChargeAndHydrogens(*neutral);
      // Isocyanide builds the same zwitterion with either flag, so only equality is checked.
      if (token == Tok::ISOCYANIDE) {
        EXPECT_EQ(ConstitutionKey(*neutral), ConstitutionKey(*ion));
      } else {
        // One atom neutralised: the charge rises by what it carried, and it
        // holds that many hydrogens (a single one on the sulfonate oxygen).
        EXPECT_GT(neutral_charge, ion_charge);
        // Sulfate, for example, goes from -2 to -1 and gains one hydrogen, so both differences are
        // 1; the unsigned difference relies on the neutral form never holding fewer hydrogens.
        EXPECT_EQ(neutral_h - ion_h, static_cast<unsigned>(neutral_charge - ion_charge));
      }
    }
  }
  // Every anion word has its parent.
  EXPECT_EQ(skipped, 0u);
}

TEST(IonOrElement, TellingAnionRows) {
  // With the flag clear only one charged oxygen is neutralised, so sulfate and tartrate keep one
  // [O-].
  const IonCase rows[] = {
      {Tok::SULFATE, "[O-]S(=O)(=O)[O-]", "OS(=O)(=O)[O-]"},
      {Tok::TOSYLATE, "Cc1ccc(cc1)S(=O)(=O)[O-]", "Cc1ccc(cc1)S(=O)(=O)O"},
      {Tok::TRIFLATE, "FC(F)(F)S(=O)(=O)[O-]", "FC(F)(F)S(=O)(=O)O"},
      {Tok::TARTRATE, "[O-]C(=O)C(O)C(O)C(=O)[O-]", "OC(=O)C(O)C(O)C(=O)[O-]"},
      // Hydrogen sulfide, not an SH radical, with the flag clear.
      {Tok::BISULFIDE, "[SH-]", "S"},
  };
  for (const IonCase& c : rows) {
    SCOPED_TRACE(ZQIUPAC::TokenPrincipal(c.token));
    EXPECT_EQ(IonKey(c.token, true), ConstitutionKeyOfSmiles(c.ion));
    EXPECT_EQ(IonKey(c.token, false), ConstitutionKeyOfSmiles(c.neutral));
  }
  // Azide keeps its charged central pair with only one end nitrogen protonated, and cyanide
  // becomes HCN.
  const IonCase first_builder[] = {
      {Tok::CARBONATE, "[O-]C(=O)[O-]", "OC(=O)[O-]"},
      {Tok::PHOSPHATE, "[O-]P(=O)([O-])[O-]", "OP(=O)([O-])[O-]"},
      {Tok::NITRATE, "[O-]N(=O)=O", "ON(=O)=O"},
      {Tok::AZIDE, "[N-]=[N+]=[N-]", "[N-]=[N+]=N"},
      {Tok::CYANIDE, "[C-]#N", "C#N"},
      {Tok::ISOCYANIDE, "[C-]#[NH+]", "[C-]#[NH+]"},
  };
  for (const IonCase& c : first_builder) {
    SCOPED_TRACE(ZQIUPAC::TokenPrincipal(c.token));
    EXPECT_EQ(IonKey(c.token, true), ConstitutionKeyOfSmiles(c.ion));
    EXPECT_EQ(IonKey(c.token, false), ConstitutionKeyOfSmiles(c.neutral));
  }
}

TEST(IonOrElement, OtherTokensAndUnknownCodesBuildNothing) {
  // Token 0, tokens of other kinds and a code the test treats as unknown must leave the molecule
  // empty with either flag.
  for (TokenCode token : {TokenCode{0}, Tok::BENZENE, Tok::SULFOLANE, Tok::TRITYL, TokenCode{2633}}) {
    for (unsigned char flag : {0, 1}) {
      auto mol = NewMol();
      ZQIUPAC::BuildIonOrElement(*mol, token, flag);
      EXPECT_EQ(mol->AtomCount(), 0u) << token;
    }
  }
}

// A parent builder that never returns a fragment.
std::unique_ptr<ZQIUPAC::ParseFragment> NoParent(ZQMolBase&, TokenCode) { return nullptr; }

TEST(IonOrElement, AnionWithoutParentFragmentBuildsNothing) {
  // With NoParent given to ScopedParentBuilder, sulfate and tosylate find no parent fragment, and
  // BuildIonOrElement must then add no atoms for either flag.
  const name_test::ScopedParentBuilder stand_in(NoParent);
  for (TokenCode token : {Tok::SULFATE, Tok::TOSYLATE}) {
    for (unsigned char flag : {0, 1}) {
      auto mol = NewMol();
      ZQIUPAC::BuildIonOrElement(*mol, token, flag);
      EXPECT_EQ(mol->AtomCount(), 0u) << token;
    }
  }
}

}  // namespace
