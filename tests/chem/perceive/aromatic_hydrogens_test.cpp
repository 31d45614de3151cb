#include "chem/perceive/aromatic_hydrogens.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/perceive/kekule.h"
#include "chem/perceive/perceive_support.h"

namespace {

using namespace ROVeza;

// Reads the SMILES with its aromatic bonds kept and every hydrogen count
// cleared, as a file that draws none gives it, then places the hydrogens.
ZQAromaticHydrogens Place(ZQDefaultMol& mol, const std::string& smiles) {
  EXPECT_TRUE(ZQReadSmilesString(mol, smiles, true)) << smiles;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) a->SetImplicitHCount(0);
  return ZQPlaceAromaticHydrogens(mol);
}

// The indices of the atoms given a hydrogen, blank-separated.
std::string WithHydrogen(const ZQMolBase& mol) {
  std::string text;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetImplicitHCount() != 0) text += (text.empty() ? "" : " ") + std::to_string(a->GetIdx());
  return text;
}

TEST(AromaticHydrogens, PlacesTheHydrogensAKekuleStructureNeeds) {
  const struct {
    const char* smiles;
    const char* hydrogens;
  } cases[] = {
      {"c1ccnc1", "3"},                   // pyrrole
      {"c1ccncc1", ""},                   // pyridine: a double bond for every atom
      {"c1cnccn1", ""},                   // pyrazine, not its 1,4-dihydro form
      {"O=c1nccn1", "2 5"},               // imidazol-2-one: both NH, six pi electrons
      {"O=c1ccccn1", "6"},                // 2-pyridone: the NH by parity
      {"Cn1ccnc1", ""},                   // the nitrogen with three bonds gives the lone pair
      {"[c-]1cccc1", "0"},                // cyclopentadienide
      {"[c+]1cccccc1", "0"},              // tropylium
      {"c1ccc2ncc(c2c1)", "4"},           // indole
      {"O=c1ncnc2ncnc12", "2 6"},         // hypoxanthine: six pi electrons in both rings
      {"Nc1nc2ncnc2c(=O)n1", "4 10"},     // guanine: the lactam's NH, not the lactim's
      // Eighteen nitrogens: too many to weigh each choice; a Kekulé
      // structure without any hydrogen is still found.
      {"n1nnnnnnnnnnnnnnnnn1", ""},
      // Seventeen: the fewest hydrogens, on the lowest indices.
      {"n1nnnnnnnnnnnnnnnn1", "0"},
  };
  for (const auto& c : cases) {
    ZQDefaultMol mol;
    ASSERT_EQ(Place(mol, c.smiles), ZQAromaticHydrogens::kPlaced) << c.smiles;
    EXPECT_EQ(WithHydrogen(mol), c.hydrogens) << c.smiles;
    EXPECT_TRUE(ZQAssignKekuleBondOrders(mol)) << c.smiles;
  }
}

// Each aromatic system has its own budget of trials: a molecule of more
// systems than one budget holds (a large protein's rings) is placed whole.
TEST(AromaticHydrogens, ManySystemsInOneMolecule) {
  std::string smiles = "c1ccnc1";
  for (int i = 0; i < 4200; ++i) smiles += ".c1ccccc1";
  ZQDefaultMol mol;
  ASSERT_EQ(Place(mol, smiles), ZQAromaticHydrogens::kPlaced);
  EXPECT_EQ(WithHydrogen(mol), "3");
}

TEST(AromaticHydrogens, RefusesWhatNoKekuleStructureFits) {
  const struct {
    const char* smiles;
    ZQAromaticHydrogens result;
  } cases[] = {
      {"c1cccc1", ZQAromaticHydrogens::kNoKekuleStructure},
      {"c1ccscc1", ZQAromaticHydrogens::kNoKekuleStructure},
      {"c1ccccc1:c", ZQAromaticHydrogens::kBondOutsideRing},
  };
  for (const auto& c : cases) {
    ZQDefaultMol mol;
    EXPECT_EQ(Place(mol, c.smiles), c.result) << c.smiles;
    EXPECT_EQ(WithHydrogen(mol), "") << c.smiles;
  }
}

// Roles a reader gives: a nitrogen with three bonds that may take a double
// bond as a cation, a nitrogen whose hydrogen is given, an aromatic bond
// outside a ring; and the orders of the placement.
TEST(AromaticHydrogens, RolesGivenByTheReader) {
  const struct {
    const char* smiles;
    std::vector<std::pair<unsigned, ZQAromaticRole>> roles;
    const char* charged;  // indices of the atoms given a charge
    const char* hydrogens;
    unsigned doubles;
  } cases[] = {
      {"Cn1ccccc1", {{1, ZQAromaticRole::kSingleOrCation}}, "1", "", 3},
      {"Cn1cccn1", {{1, ZQAromaticRole::kSingleOrCation}}, "", "", 2},
      // A hydrogen the reader knows of: none is placed.
      {"c1ccnc1", {{3, ZQAromaticRole::kNoDouble}}, "", "", 2},
      {"c1ccnc1", {}, "", "3", 2},
      {"c:c", {}, "", "", 1},
  };
  for (const auto& c : cases) {
    ZQDefaultMol mol;
    ASSERT_TRUE(ZQReadSmilesString(mol, c.smiles, true)) << c.smiles;
    for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) a->SetImplicitHCount(0);
    std::vector<ZQAromaticRole> roles(mol.AtomIdxLimit(), ZQAromaticRole::kByElement);
    for (const auto& [idx, role] : c.roles) roles[idx] = role;
    ZQAromaticPlacement how;
    how.roles = &roles;
    how.bondsOutsideRings = true;
    how.setOrders = true;
    ASSERT_EQ(ZQPlaceAromaticHydrogens(mol, nullptr, how), ZQAromaticHydrogens::kPlaced) << c.smiles;
    std::string charged;
    for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
      if (a->GetFormalCharge() != 0) charged += (charged.empty() ? "" : " ") + std::to_string(a->GetIdx());
    EXPECT_EQ(charged, c.charged) << c.smiles;
    EXPECT_EQ(WithHydrogen(mol), c.hydrogens) << c.smiles;
    unsigned doubles = 0;
    for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b) doubles += b->GetOrder() == 2;
    EXPECT_EQ(doubles, c.doubles) << c.smiles;
  }
}

}  // namespace
