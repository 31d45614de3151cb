// XYZ, PDB and MOL2 files with every hydrogen and 3D coordinates, written by
// an independent toolkit (tests/data/obabel-3d, how they were made in
// tests/data/README.md): each molecule reads back as the SMILES it was
// made from, with the charges that its atoms and hydrogens require and no
// others.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/ring_perception.h"
#include "format_files_support.h"
#include "support/test_data.h"

using namespace ROVeza;
using vk_test_support::HeavyAtomSmiles;
using vk_test_support::ReadFormat;
using vk_test_support::ReadTestData;

namespace {

struct Source {
  std::string smiles;
  std::string title;
};

// The "SMILES title" lines the files were made from.
std::vector<Source> Sources(const std::string& name) {
  std::vector<Source> sources;
  std::istringstream in(ReadTestData(name));
  for (std::string line; std::getline(in, line);) {
    const size_t blank = line.find(' ');
    if (blank != std::string::npos) sources.push_back({line.substr(0, blank), line.substr(blank + 1)});
  }
  return sources;
}

struct FileCase {
  const char* file;
  unsigned format;
  const char* sources;
  size_t first;  // the source line of the file's first molecule
};

TEST(HydrogenComplete3D, FilesReadBackAsWritten) {
  // Tertiary amines (and, read with them, a quaternary and a protonated
  // amine and a carboxylate whose charges the atoms present do require);
  // aromatic rings with an N-H, N-methyl rings and pyridinium ions.
  const FileCase cases[] = {
      {"obabel-3d/amines.xyz", ZQFormatXYZ, "obabel-3d/amines.smi", 0},
      {"obabel-3d/trimethylamine.pdb", ZQFormatPDB, "obabel-3d/amines.smi", 0},
      {"obabel-3d/nicotine.pdb", ZQFormatPDB, "obabel-3d/amines.smi", 6},
      {"obabel-3d/nh-aromatics.mol2", ZQFormatMOL2, "obabel-3d/nh-aromatics.smi", 0},
      // An imidazole fused to a ring whose CH2 is given with its hydrogens:
      // the flat five-membered ring is still found.
      {"obabel-3d/imidazobenzazepine.xyz", ZQFormatXYZ, "obabel-3d/imidazobenzazepine.smi", 0},
      // An imidazole fused next to a saturated CH with three heavy
      // neighbours, which the flat-ring search passes over.
      {"obabel-3d/imidazopyrrolobenzodiazepine.xyz", ZQFormatXYZ,
       "obabel-3d/imidazopyrrolobenzodiazepine.smi", 0},
      // A ring carbon with an exocyclic C=N outside any flat ring: the
      // imine bond is double by its length (it was read as [C+]-[N-]).
      {"obabel-3d/ring-amidine.xyz", ZQFormatXYZ, "obabel-3d/ring-amidine.smi", 0},
      // A puckered 2-imidazoline: its imine nitrogen is bent like a
      // tetrahedral atom, but its C=N bond is double by its length.
      {"obabel-3d/clonidine.xyz", ZQFormatXYZ, "obabel-3d/clonidine.smi", 0},
      // A pyrazolo[1,5-a]pyrimidine: the bridgehead nitrogen's lone pair
      // counts once for the fused system (it was read as [n+]...[n-]).
      {"obabel-3d/zaleplon.xyz", ZQFormatXYZ, "obabel-3d/zaleplon.smi", 0},
      {"obabel-3d/zaleplon.pdb", ZQFormatPDB, "obabel-3d/zaleplon.smi", 0},
      // An oxazolone with an exocyclic C=C: a conjugated ring, not an
      // aromatic one (it was read as [C+]...[N-]).
      {"obabel-3d/azlactone.xyz", ZQFormatXYZ, "obabel-3d/azlactone.smi", 0},
      // Neutral molecules whose hydrogens leave one neutral assignment of
      // double bonds (they were read with invented charges: [nH+], [N-],
      // [O-], [C+]=[N-], a pyridinium), and two whose atoms and hydrogens
      // do require their charges (an N-methylpyridinium, an azide).
      {"obabel-3d/neutral-forms.xyz", ZQFormatXYZ, "obabel-3d/neutral-forms.smi", 0},
      {"obabel-3d/neutral-forms.pdb", ZQFormatPDB, "obabel-3d/neutral-forms.smi", 0},
      // Generated coordinates with contacts between atoms that are not
      // bonded (1.0 A between two carbons of the oligomer, 1.66 A across
      // the ergoline's ring): the CONECT records list every atom's bonds,
      // so the contacts make no bonds (the sweep and the hash method).
      {"obabel-3d/ergoline-amide.pdb", ZQFormatPDB, "obabel-3d/ergoline-amide.smi", 0},
      {"obabel-3d/phenanthroline-oligomer.pdb", ZQFormatPDB, "obabel-3d/phenanthroline-oligomer.smi", 0},
      // The anion's charge given as an atom attribute, the free metal
      // atoms uncharged; a sulfur with four single bonds to carbon and
      // hydroxy oxygens.
      {"obabel-3d/thiazolidinethione-metals.mol2", ZQFormatMOL2, "obabel-3d/thiazolidinethione-metals.smi", 0},
      {"obabel-3d/sulfurane-ester.mol2", ZQFormatMOL2, "obabel-3d/sulfurane-ester.smi", 0},
      // Groups whose only form is charged or hypervalent: diazo groups (one
      // on a ring, two in one conjugated set), a nitrile oxide, a diazonium
      // ion, an N-sulfinylamine, sulfoximines, a sulfilimine, an
      // iminophosphorane and a phosphorus ylide (they were read as radicals,
      // azanides and onium ylides); then charged and hypervalent groups that
      // keep their forms (an isocyanide, a sulfonate, onium ions, a
      // phosphate, an N-oxide, a sulfoxide, a sulfone, a thiophene).
      {"rdkit-3d/dipoles-hypervalent.xyz", ZQFormatXYZ, "rdkit-3d/dipoles-hypervalent.smi", 0},
      {"rdkit-3d/dipoles-hypervalent.pdb", ZQFormatPDB, "rdkit-3d/dipoles-hypervalent.smi", 0},
      {"rdkit-3d/charged-groups.xyz", ZQFormatXYZ, "rdkit-3d/charged-groups.smi", 0},
  };
  for (const FileCase& c : cases) {
    const std::vector<Source> sources = Sources(c.sources);
    std::vector<ZQDefaultMol> mols = ReadFormat(ReadTestData(c.file), c.format);
    ASSERT_FALSE(mols.empty()) << c.file;
    ASSERT_LE(c.first + mols.size(), sources.size()) << c.file;
    for (size_t i = 0; i < mols.size(); ++i) {
      const Source& source = sources[c.first + i];
      ZQDefaultMol expected = vk_test_support::MolFromSmiles(source.smiles.c_str());
      EXPECT_EQ(HeavyAtomSmiles(mols[i]), HeavyAtomSmiles(expected)) << c.file << ": " << source.title;
    }
  }
}

// The first record of an XYZ file without its hydrogen atoms, and how many
// atoms it keeps.
std::pair<std::string, unsigned> WithoutHydrogens(const std::string& file) {
  std::istringstream in(ReadTestData(file));
  std::string line, heavy;
  std::getline(in, line);
  const unsigned count = static_cast<unsigned>(std::stoul(line));
  std::getline(in, line);
  heavy = line + "\n";
  unsigned kept = 0;
  for (unsigned i = 0; i < count && std::getline(in, line); ++i) {
    if (line.rfind("H ", 0) == 0) continue;
    heavy += line + "\n";
    ++kept;
  }
  return {std::to_string(kept) + "\n" + heavy, kept};
}

// Without its hydrogens the same trimethylamine keeps the charge model of
// heavy-atom files: a nitrogen with only saturated carbon neighbours is
// taken as a protonated amine.
TEST(HydrogenComplete3D, HeavyAtomFileKeepsItsChargeModel) {
  const auto [heavy, kept] = WithoutHydrogens("obabel-3d/amines.xyz");
  ASSERT_EQ(kept, 4u);
  std::vector<ZQDefaultMol> mols = ReadFormat(heavy, ZQFormatXYZ);
  ASSERT_EQ(mols.size(), 1u);
  EXPECT_FALSE(ZQHydrogensGivenAsAtoms(mols[0]));
  ZQDefaultMol ammonium = vk_test_support::MolFromSmiles("C[NH+](C)C");
  EXPECT_EQ(HeavyAtomSmiles(mols[0]), HeavyAtomSmiles(ammonium));
}

// The flat imidazole beside a tetrahedral branch point and the bent imine
// nitrogen of the imidazoline are found from the geometry alone, and the
// fused azole's bridgehead nitrogen counts once and the oxazolone keeps its
// exocyclic C=C without hydrogens too: the heavy atoms of the same files read
// back as written.
TEST(HydrogenComplete3D, HeavyAtomFilesReadTheSameFromGeometry) {
  const struct {
    const char* name;
    unsigned heavyAtoms;
  } cases[] = {
      {"imidazopyrrolobenzodiazepine", 21}, {"clonidine", 14}, {"zaleplon", 23}, {"azlactone", 19}};
  for (const auto& c : cases) {
    const std::string base = std::string("obabel-3d/") + c.name;
    const auto [heavy, kept] = WithoutHydrogens(base + ".xyz");
    ASSERT_EQ(kept, c.heavyAtoms) << c.name;
    std::vector<ZQDefaultMol> mols = ReadFormat(heavy, ZQFormatXYZ);
    ASSERT_EQ(mols.size(), 1u) << c.name;
    const std::vector<Source> sources = Sources(base + ".smi");
    ASSERT_EQ(sources.size(), 1u) << c.name;
    ZQDefaultMol expected = vk_test_support::MolFromSmiles(sources[0].smiles.c_str());
    EXPECT_EQ(HeavyAtomSmiles(mols[0]), HeavyAtomSmiles(expected)) << c.name;
  }
}

// Heavy-atom files embedded by RDKit and never relaxed: saturated rings
// drawn nearly flat with near-trigonal angles (a decahydropyrido[4,3-d]-
// pyrimidine, its cyclohexane), a CH2 between two rings looking trigonal,
// an amide N-H beside a benzene ring. No double bond goes where the bond is
// as long as a single bond or its neighbours are twisted out of one plane,
// and the imine and aromatic rings beside them keep theirs. The charges of
// the heavy-atom model aside, each reads back as written.
TEST(HydrogenComplete3D, UnrelaxedHeavyAtomRingsKeepTheirSingleBonds) {
  const std::string base = "rdkit-3d/heavy-ring-orders";
  std::vector<ZQDefaultMol> mols = ReadFormat(ReadTestData(base + ".xyz"), ZQFormatXYZ);
  const std::vector<Source> sources = Sources(base + ".smi");
  ASSERT_EQ(mols.size(), sources.size());
  // Charges, hydrogen counts and configurations left out on both sides:
  // atoms, bonds and bond orders are compared.
  auto skeleton = [](ZQMolBase& mol) {
    for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
      a->SetFormalCharge(0);
      a->SetImplicitHCount(0);
    }
    return HeavyAtomSmiles(mol);
  };
  for (size_t i = 0; i < mols.size(); ++i) {
    std::string smiles = sources[i].smiles;
    smiles.erase(std::remove(smiles.begin(), smiles.end(), '@'), smiles.end());
    ZQDefaultMol expected = vk_test_support::MolFromSmiles(smiles.c_str());
    EXPECT_EQ(skeleton(mols[i]), skeleton(expected)) << sources[i].title;
  }
}

}  // namespace
