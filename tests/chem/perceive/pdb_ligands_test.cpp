// Connectivity and bond orders from the coordinates of ligands of real PDB
// files, whose atom records the fixture reads itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/notation/chirality.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/bond_orders_from_geometry.h"
#include "chem/perceive/charges.h"
#include "chem/perceive/connectivity_from_coords.h"
#include "chem/perceive/residue_seam.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/ring_perception.h"
#include "support/test_data.h"

namespace {

using namespace ROVeza;

// One PDB structure as the tests read it: the molecule, the atom for each file serial, each atom's
// trimmed name, and the CONECT bonds.
struct PdbLigand {
  ZQDefaultMol mol;
  std::map<int, ZQAtomBase*> bySerial;
  std::map<const ZQAtomBase*, std::string> atomName;
  // File bonds (CONECT) as sorted serial pairs.
  std::vector<std::pair<int, int>> conect;
};

// For an all-space string, find_first_not_of gives npos, so the first erase empties it;
// find_last_not_of then gives npos, and npos + 1 wraps to 0, so the result stays empty.
std::string Trim(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Element from columns 77-78, else from the atom name's leading letter.
unsigned ElementOf(const std::string& line) {
  // The element symbol is taken from columns 77-78 only when the line is long enough.
  std::string symbol = line.size() >= 78 ? Trim(line.substr(76, 2)) : "";
  if (symbol.empty()) {
    // The fallback keeps only the letters of the name and takes the first, so a name such as " CA
    // " gives "C".
    symbol = Trim(line.substr(12, 4));
    symbol.erase(std::remove_if(symbol.begin(), symbol.end(), [](char c) { return !std::isalpha(static_cast<unsigned char>(c)); }),
                 symbol.end());
    symbol = symbol.substr(0, 1);
  }
  return ZQAtomicNumberFromSymbol(symbol.c_str());
}

bool Load(const std::string& name, PdbLigand& out) {
  const std::string path = vk_test_support::TestDataPath("other-formats/" + name);
  std::ifstream in(path);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return false;
  }
  std::string line;
  // Counts TER records; each atom takes the current count as its fragment number, so atoms after
  // the n-th TER get n.
  int segment = 0;
  while (std::getline(in, line)) {
    const std::string record = line.substr(0, 6);
    // The bare "TER" case covers lines shorter than six columns, where substr returns fewer
    // characters.
    if (record == "TER   " || record == "TER") {
      ++segment;
    } else if (record == "ATOM  " || record == "HETATM") {
      ZQAtomBase* a = out.mol.NewAtom(ElementOf(line));
      ZQResidue residue;
      // Fixed PDB columns: residue name 18-20, alternate location 17, chain 22, residue number
      // 23-26, insertion code 27.
      residue.name = line.substr(17, 3);
      residue.alternateLocation = line[16];
      residue.chain = line[21];
      residue.residueNumber = std::stoi(line.substr(22, 4));
      residue.insertionCode = line[26];
      residue.fragmentNumber = segment;
      residue.hetAtom = record == "HETATM";
      a->SetData(ZQTagResidue, residue);
      out.atomName[a] = Trim(line.substr(12, 4));
      // The coordinates are the 8-wide fields at columns 31, 39 and 47.
      const float p[3] = {std::stof(line.substr(30, 8)), std::stof(line.substr(38, 8)),
                          std::stof(line.substr(46, 8))};
      out.mol.SetCoords(a, p);
      out.bySerial[std::stoi(line.substr(6, 5))] = a;
    } else if (record == "CONECT") {
      const int from = std::stoi(line.substr(6, 5));
      // Partner serials are 5-wide fields from column 12; the loop stops at the first blank field
      // or when fewer than five columns remain.
      for (std::size_t col = 11; col + 5 <= line.size(); col += 5) {
        const std::string field = Trim(line.substr(col, 5));
        if (field.empty()) break;
        const int to = std::stoi(field);
        out.conect.emplace_back(std::min(from, to), std::max(from, to));
      }
    }
  }
  // A bond listed from both ends, as "1 2" and "2 1", becomes (1, 2) twice, and unique keeps one
  // copy.
  std::sort(out.conect.begin(), out.conect.end());
  out.conect.erase(std::unique(out.conect.begin(), out.conect.end()), out.conect.end());
  out.mol.SetDimension(3);
  return true;
}

// Turns the perceived bonds into sorted serial pairs so they compare directly with the
// deduplicated CONECT list.
std::vector<std::pair<int, int>> BondSerials(const PdbLigand& lig) {
  std::map<const ZQAtomBase*, int> serial;
  for (auto& [s, a] : lig.bySerial) serial[a] = s;
  std::vector<std::pair<int, int>> out;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(lig.mol.IterBonds()); !b.AtEnd(); ++b) {
    const int i = serial[b->GetBeginAtom()], j = serial[b->GetEndAtom()];
    out.emplace_back(std::min(i, j), std::max(i, j));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The reading order of the PDB reader: connectivity, rings, bond orders,
// implicit hydrogens, formal charges; then aromaticity for the SMILES.
std::string Perceive(PdbLigand& lig) {
  ZQBondsFromCoordinates(lig.mol, true);
  ZQPerceiveRingMembership(lig.mol);
  ZQBondOrdersFromGeometry(lig.mol);
  ZQFillImplicitHCounts(lig.mol);
  ZQFormalChargesFromValence(lig.mol);
  ZQMarkAromaticAtomsAndBonds(lig.mol, ZQAromaticModelDefault, true, 0, false);
  std::string smiles;
  ZQWriteCanonicalSmiles(smiles, lig.mol);
  return smiles;
}

// The canonical (isomeric) SMILES of a structure written by hand.
std::string Expected(const char* smiles, bool isomeric) {
  ZQDefaultMol mol;
  EXPECT_TRUE(ZQReadSmilesString(mol, smiles, false)) << smiles;
  std::string out;
  if (isomeric)
    ZQWriteCanonicalIsomericSmiles(out, mol);
  else
    ZQWriteCanonicalSmiles(out, mol);
  return out;
}

TEST(PdbLigandsTest, BondsFromCoordinatesMatchTheFilesConnectRecords) {
  for (const char* file : {"ACP_crystal_aligned_1.pdb", "3m11_AKI.pdb", "4uzh_JVE.pdb",
                           "3w2c_N15.pdb", "4i23_1C9.pdb"}) {
    PdbLigand lig;
    ASSERT_TRUE(Load(file, lig)) << file;
    // Without CONECT records, the equality below could hold with no bonds at all.
    ASSERT_FALSE(lig.conect.empty());
    ZQBondsFromCoordinates(lig.mol, true);
    EXPECT_EQ(BondSerials(lig), lig.conect) << file;
  }
}

TEST(PdbLigandsTest, ProteinChainsBondOnlyThroughPeptideBondsAndDisulfides) {
  // 6c83: four chains and two AMP-PCP ligands after the last chain
  // terminator, about 4900 atoms (the spatial-hash method).
  PdbLigand pdb;
  ASSERT_TRUE(Load("6c83.pdb", pdb));
  ZQBondsFromCoordinates(pdb.mol, true);
  unsigned peptide = 0, residues = 0;
  // -1000 starts the scan with a number no residue has, so the first protein atom begins a
  // residue.
  int lastResidue = -1000;
  char lastChain = 0;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(pdb.mol.IterAtoms()); !a.AtEnd(); ++a) {
    EXPECT_LE(a->GetDegree(), 4u);
    const ZQResidue& r = ZQResidueOfAtom(*a);
    // A new residue begins whenever the number or chain changes between consecutive atoms; HETATM
    // atoms are not counted.
    if (!r.hetAtom && (r.residueNumber != lastResidue || r.chain != lastChain)) ++residues;
    lastResidue = r.residueNumber, lastChain = r.chain;
  }
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(pdb.mol.IterBonds()); !b.AtEnd(); ++b) {
    const ZQResidue& r1 = ZQResidueOfAtom(*b->GetBeginAtom());
    const ZQResidue& r2 = ZQResidueOfAtom(*b->GetEndAtom());
    // No bond may join atoms on different sides of a TER record.
    EXPECT_EQ(r1.fragmentNumber, r2.fragmentNumber);
    if (ZQResiduesMatch(r1, r2)) continue;
    std::string n1 = pdb.atomName[b->GetBeginAtom()], n2 = pdb.atomName[b->GetEndAtom()];
    // The names are ordered so that a peptide bond always reads C then N.
    if (n1 > n2) std::swap(n1, n2);
    const bool isPeptide = n1 == "C" && n2 == "N";
    EXPECT_TRUE(isPeptide || (n1 == "SG" && n2 == "SG")) << n1 << "-" << n2;
    peptide += isPeptide;
  }
  // Every chain is a run of residues: nearly all neighbours are joined.
  EXPECT_GT(peptide, (residues - 4) * 9 / 10);
  // Four chains of r residues each allow at most r - 1 links per chain, so residues - 4 in all.
  // For 400 residues the count must be above 356 and at most 396.
  EXPECT_LE(peptide, residues - 4);
  // The ligands' bonds are those of their CONECT records.
  std::map<const ZQAtomBase*, int> serial;
  for (auto& [s, a] : pdb.bySerial) serial[a] = s;
  std::vector<std::pair<int, int>> ligandBonds, conect;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(pdb.mol.IterBonds()); !b.AtEnd(); ++b) {
    // Only bonds that begin at a HETATM atom are collected as ligand bonds.
    if (!ZQResidueOfAtom(*b->GetBeginAtom()).hetAtom) continue;
    const int i = serial[b->GetBeginAtom()], j = serial[b->GetEndAtom()];
    ligandBonds.emplace_back(std::min(i, j), std::max(i, j));
  }
  // CONECT pairs are kept only when both atoms are HETATM, which leaves out any links to protein
  // atoms.
  for (auto [i, j] : pdb.conect)
    if (ZQResidueOfAtom(*pdb.bySerial[i]).hetAtom && ZQResidueOfAtom(*pdb.bySerial[j]).hetAtom)
      conect.emplace_back(i, j);
  std::sort(ligandBonds.begin(), ligandBonds.end());
  // 66 is the ligand bond total for both AMP-PCP copies together.
  EXPECT_EQ(ligandBonds.size(), 66u);
  EXPECT_EQ(ligandBonds, conect);
}

TEST(PdbLigandsTest, AnilinoquinazolineGetsItsAromaticRingsAndSingleBondedGroups) {
  // 4i23 1C9: N4-(3-chloro-4-fluorophenyl)-7-methoxyquinazoline-4,6-diamine.
  PdbLigand lig;
  ASSERT_TRUE(Load("4i23_1C9.pdb", lig));
  // Both sides go through the canonical writer, so the comparison does not depend on atom order.
  EXPECT_EQ(Perceive(lig), Expected("COc1cc2ncnc(Nc3ccc(F)c(Cl)c3)c2cc1N", false));
}

TEST(PdbLigandsTest, PhosphomethylenePhosphonateAdenylateWithRiboseStereo) {
  // ACP (AMP-PCP): adenine on beta-D-ribose, phosphates with one P=O each
  // and the other terminal oxygens charged.
  PdbLigand lig;
  ASSERT_TRUE(Load("ACP_crystal_aligned_1.pdb", lig));
  EXPECT_EQ(Perceive(lig), Expected("Nc1ncnc2n(cnc12)C1OC(COP([O-])(=O)OP([O-])(=O)CP([O-])([O-])=O)C(O)C1O", false));

  // Stereo is read from the crystal coordinates before the chirality checks.
  ASSERT_TRUE(ZQSetStereoFromCoordinates(lig.mol));
  // Phosphorus centres with a double bond to oxygen are tested like any
  // other: PA and PB carry =O, -O(-) and two different bridges; PG has two
  // equivalent -O(-).
  EXPECT_TRUE(lig.bySerial[1]->IsChiral());
  EXPECT_TRUE(lig.bySerial[2]->IsChiral());
  EXPECT_FALSE(lig.bySerial[3]->IsChiral());
  // The stereo of PA and PB is cleared so that the isomeric SMILES below carries only the ribose
  // centres.
  for (int serial : {1, 2}) {
    ZQAtomBase* p = lig.bySerial[serial];
    std::vector<ZQAtomBase*> nbrs;
    for (ZQSystem::ZQIterHolder<ZQAtomBase> n(p->IterNbrs()); !n.AtEnd(); ++n) nbrs.push_back(n.Target());
    EXPECT_TRUE(p->HasStereoSpecified(ZQTagAtomStereo));
    p->SetStereo(nbrs, ZQTagAtomStereo, 0);
  }
  // The ribose centres read from the crystal coordinates: beta-D.
  std::string iso;
  ZQWriteCanonicalIsomericSmiles(iso, lig.mol);
  EXPECT_EQ(iso, Expected("Nc1ncnc2n(cnc12)[C@@H]1O[C@H](COP([O-])(=O)OP([O-])(=O)CP([O-])([O-])=O)"
                          "[C@@H](O)[C@H]1O",
                          true));
}

}  // namespace
