/*
 * Builds the separate species named by salt and addition words in one of four ways, tried in
 * order: a single atom from a table of element, hydrogens and charge; the parent builders'
 * fragment for a polyatomic anion; the parent builders' fragment for an anion whose charged oxygen
 * is special slot 3; or a hand-built composite. The tables hold each species in its charged form.
 * When the ionic flag is clear, an anion is neutralised by giving it as many hydrogens as the size
 * of its charge. A token found in none of these builds nothing.
 */
#include "iupac/parse/builders/ion_builders.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/scratch_atoms.h"
#include "iupac/parse/builders/substituent_prefixes.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;

// One row per token in its ionic form: element number, implicit hydrogens and formal charge.
// BuildIonOrElement scans the rows in order and uses the first row whose token matches.
struct SingleAtom {
  TokenCode token;
  std::uint8_t element;
  std::uint8_t hydrogens;
  std::int8_t charge;
};

// Cations, neutral addition words and monatomic anions.
constexpr SingleAtom kSingleAtoms[] = {
    {Tok::ARGENTOUS, 47, 0, 1}, {Tok::SILVER, 47, 0, 1}, {Tok::CAESIUM, 55, 0, 1}, {Tok::CUPROUS, 29, 0, 1},
    {Tok::POTASSIUM, 19, 0, 1}, {Tok::LITHIUM, 3, 0, 1}, {Tok::MERCUROUS, 80, 0, 1}, {Tok::SODIUM, 11, 0, 1},
    {Tok::AMMONIUM, 7, 4, 1},
    {Tok::ARGENTIC, 47, 0, 2}, {Tok::BARIUM, 56, 0, 2}, {Tok::BERYLLIUM, 4, 0, 2}, {Tok::CALCIUM, 20, 0, 2},
    {Tok::CHROMOUS, 24, 0, 2}, {Tok::COBALTOUS, 27, 0, 2}, {Tok::COPPER, 29, 0, 2}, {Tok::CUPRIC, 29, 0, 2},
    {Tok::FERROUS, 26, 0, 2}, {Tok::MAGNESIUM, 12, 0, 2}, {Tok::MANGANOUS, 25, 0, 2}, {Tok::MERCURIC, 80, 0, 2},
    {Tok::NICKELOUS, 28, 0, 2}, {Tok::PLUMBOUS, 82, 0, 2}, {Tok::STANNOUS, 50, 0, 2}, {Tok::STRONTIUM, 38, 0, 2},
    {Tok::ZINC, 30, 0, 2},
    {Tok::ALUMINIUM, 13, 0, 3}, {Tok::BISMUTH, 83, 0, 3}, {Tok::CHROMIC, 24, 0, 3}, {Tok::COBALTIC, 27, 0, 3},
    {Tok::FERRIC, 26, 0, 3}, {Tok::GALLIUM, 31, 0, 3}, {Tok::MANGANIC, 25, 0, 3}, {Tok::NICKELIC, 28, 0, 3},
    {Tok::MANGANYL, 25, 0, 4}, {Tok::PLUMBIC, 82, 0, 4}, {Tok::STANNIC, 50, 0, 4},
    {Tok::CHROMYL, 24, 0, 6},
    {Tok::HYDRATE, 8, 2, 0}, {Tok::HYDROBROMIDE, 35, 1, 0}, {Tok::HYDROCHLORIDE, 17, 1, 0},
    {Tok::HYDROFLUORIDE, 9, 1, 0}, {Tok::HYDROIODIDE, 53, 1, 0},
    {Tok::ASTATIDE, 85, 0, -1}, {Tok::BROMIDE, 35, 0, -1}, {Tok::CHLORIDE, 17, 0, -1}, {Tok::FLUORIDE, 9, 0, -1},
    {Tok::IODIDE, 53, 0, -1}, {Tok::HYDROXIDE, 8, 1, -1},
    {Tok::OXIDE, 8, 0, -2}, {Tok::SELENIDE, 34, 0, -2}, {Tok::SULFIDE, 16, 0, -2}, {Tok::TELLURIDE, 52, 0, -2},
};

// Polyatomic anions: the parent builders' fragment of the same token.
constexpr TokenCode kPolyatomic[] = {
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

// Sulfonates and ring carboxylates: the charged oxygen is special slot 3.
constexpr TokenCode kSlotThreeAnions[] = {
    Tok::L2_FUROATE, Tok::L2_THENOATE, Tok::L3_FUROATE, Tok::L3_THENOATE, Tok::BESYLATE, Tok::BROSYLATE,
    Tok::DANSATE, Tok::ESYLATE, Tok::MESYLATE, Tok::NAPHTHIONATE, Tok::NOSYLATE, Tok::TOSYLATE, Tok::TRIFLATE,
};

template <typename List>
bool Listed(const List& list, TokenCode token) {
  // A linear scan: true when the token equals any entry of the list.
  for (TokenCode listed : list) {
    if (listed == token) return true;
  }
  return false;
}

// An anion atom: charge `charge` with the flag set, else that many
// hydrogens more and no charge.
void Charge(ZQAtomBase* atom, bool ionic, int charge = -1) {
  // With the flag clear, the count is set, not added to: hydrogens already on the atom are
  // replaced, so charge -1 leaves exactly 1 hydrogen.
  if (ionic) {
    atom->SetFormalCharge(charge);
  } else {
    atom->SetFormalCharge(0);
    atom->SetImplicitHCount(static_cast<unsigned>(std::abs(charge)));
  }
}

// An oxygen joined to `to` with BondAtoms, then charged or protonated (after
// the join, which would otherwise neutralise or strip it).
void JoinCarboxyOxygen(ZQMolBase& mol, ZQAtomBase* to, bool ionic) {
  ZQAtomBase* o = mol.NewAtom(8);
  BondAtoms(mol, o, to, 1);
  Charge(o, ionic);
}

// A double-bonded oxygen from BondAtoms, left as that join makes it.
void JoinOxo(ZQMolBase& mol, ZQAtomBase* to) { BondAtoms(mol, mol.NewAtom(8), to, 2); }

// A five-carbon chain whose ends C1 and C5 become carboxy groups and whose C3 takes a hydroxy and
// a third carboxy carbon. The chain's fragment is released on return; only its atoms in mol are
// used.
void BuildCitrate(ZQMolBase& mol, bool ionic) {
  std::unique_ptr<ParseFragment> chain = BuildCarbonChain(mol, 5, false);
  ZQAtomBase* c1 = chain->atoms[0];
  ZQAtomBase* c3 = chain->atoms[2];
  ZQAtomBase* c5 = chain->atoms[4];
  JoinOxo(mol, c1);
  JoinCarboxyOxygen(mol, c1, ionic);
  ZQAtomBase* hydroxy = mol.NewAtom(8);
  BondAtoms(mol, hydroxy, c3, 1);
  hydroxy->SetImplicitHCount(1);
  ZQAtomBase* carboxy = mol.NewAtom(6);
  BondAtoms(mol, carboxy, c3, 1);
  // The third carboxy's oxygens use NewFinalAtom and NewBond instead of BondAtoms. The
  // single-bonded oxygen is charged or protonated after its bond, as in JoinCarboxyOxygen.
  mol.NewBond(NewFinalAtom(mol, 8), carboxy, 2);
  ZQAtomBase* o = NewFinalAtom(mol, 8);
  mol.NewBond(o, carboxy, 1);
  Charge(o, ionic);
  JoinOxo(mol, c5);
  JoinCarboxyOxygen(mol, c5, ionic);
}

// A benzene ring with the charged or protonated oxygen on C1 and a nitro prefix on C2, C4 and C6:
// k=2 takes ring->atoms[1], k=4 takes atoms[3] and k=6 takes atoms[5].
void BuildPicrate(ZQMolBase& mol, bool ionic) {
  std::unique_ptr<ParseFragment> ring = BuildBenzeneRing(mol, 0);
  JoinCarboxyOxygen(mol, ring->atoms[0], ionic);
  for (unsigned k : {2u, 4u, 6u}) BondAtoms(mol, BuildSubstituentPrefix(mol, Tok::NITRO), ring->atoms[k - 1], 1);
}

// A centre with charge -1 (or 1 H) and `count` atoms of `ligand` on it.
void BuildStar(ZQMolBase& mol, unsigned centre_element, unsigned ligand, unsigned count, bool ionic) {
  // TETRAFLUOROBORATE, for example, gives a centre of element 5 with 4 single-bonded ligands of
  // element 9. The centre holds charge -1 or, with the flag clear, 1 hydrogen.
  ZQAtomBase* centre = NewFinalAtom(mol, centre_element);
  Charge(centre, ionic);
  for (unsigned i = 0; i < count; ++i) mol.NewBond(centre, NewFinalAtom(mol, ligand), 1);
}

// Species with no table row; true when the token was one of them. HYDROTRIIODIDE is always built
// with the flag clear, so its centre takes a hydrogen whatever the caller asks. METHIODIDE ignores
// the flag.
bool BuildComposite(ZQMolBase& mol, TokenCode token, bool ionic) {
  switch (token) {
    case Tok::CITRATE: BuildCitrate(mol, ionic); return true;
    case Tok::PICRATE: BuildPicrate(mol, ionic); return true;
    case Tok::FLUOROBORATE:
    case Tok::TETRAFLUOROBORATE: BuildStar(mol, 5, 9, 4, ionic); return true;
    case Tok::HEXAFLUOROPHOSPHATE: BuildStar(mol, 15, 9, 6, ionic); return true;
    case Tok::TRIIODIDE: BuildStar(mol, 53, 53, 2, ionic); return true;
    case Tok::HYDROTRIIODIDE: BuildStar(mol, 53, 53, 2, false); return true;
    case Tok::METHIODIDE: mol.NewBond(NewFinalAtom(mol, 6, 3), NewFinalAtom(mol, 53), 1); return true;
    case Tok::PEROXIDE: {
      // Both oxygens are charged, or each given a hydrogen, before they are joined with NewBond.
      ZQAtomBase* first = NewFinalAtom(mol, 8);
      Charge(first, ionic);
      ZQAtomBase* second = NewFinalAtom(mol, 8);
      Charge(second, ionic);
      mol.NewBond(second, first, 1);
      return true;
    }
    default: return false;
  }
}

}  // namespace

void BuildIonOrElement(ZQMolBase& mol, TokenCode token, unsigned char ionic_flag) {
  const bool ionic = ionic_flag != 0;
  // The single-atom table is tried first, and a match returns at once, so a later list never sees
  // that token.
  for (const SingleAtom& species : kSingleAtoms) {
    if (species.token != token) continue;
    ZQAtomBase* atom = mol.NewAtom(species.element);
    // Only anions change with the flag: cations and neutral addition words keep their table charge
    // either way. With the flag clear, HYDROXIDE (1 hydrogen, charge -1) gets 1 - (-1) = 2
    // hydrogens and no charge, and OXIDE gets 2.
    if (!ionic && species.charge < 0) {
      atom->SetImplicitHCount(static_cast<unsigned>(species.hydrogens - species.charge));
    } else {
      atom->SetImplicitHCount(species.hydrogens);
      atom->SetFormalCharge(species.charge);
    }
    return;
  }
  if (Listed(kPolyatomic, token)) {
    std::unique_ptr<ParseFragment> fragment = BuildParentFragment(mol, token);
    // When ionic, the fragment stays as the parent builder made it.
    if (fragment == nullptr || ionic) return;
    // With the flag clear, only the first atom in slot order with a negative charge is
    // neutralised, then the loop stops. A charge of -2 sets 2 hydrogens, replacing any the atom
    // had, except for BISULFIDE, where they are added.
    for (ZQAtomBase* atom : fragment->atoms) {
      if (atom == nullptr || atom->GetFormalCharge() >= 0) continue;
      const auto magnitude = static_cast<unsigned>(-atom->GetFormalCharge());
      // The hydrogen sulfide anion already carries its hydrogen: it becomes
      // hydrogen sulfide, its count raised by the charge as for a single
      // atom, not an SH radical.
      const bool hydrosulfide = token == Tok::BISULFIDE;
      atom->SetImplicitHCount(hydrosulfide ? atom->GetImplicitHCount() + magnitude : magnitude);
      atom->SetFormalCharge(0);
      break;
    }
    return;
  }
  if (Listed(kSlotThreeAnions, token)) {
    std::unique_ptr<ParseFragment> fragment = BuildParentFragment(mol, token);
    // With the flag clear, the special slot 3 atom takes one hydrogen and no charge; a fragment
    // without that slot is left charged.
    if (fragment == nullptr || ionic || fragment->linkAtom == nullptr) return;
    fragment->linkAtom->SetImplicitHCount(1);
    fragment->linkAtom->SetFormalCharge(0);
    return;
  }
  // Last: a token that none of the builders here knows leaves mol unchanged.
  BuildComposite(mol, token, ionic);
}

}  // namespace ZQIUPAC
