// The coordinate perceptions that the PDB reader runs on every record:
// bonds from coordinates, ring perception and bond orders from geometry, on
// a real protein with its ligands (about 4900 atoms, the spatial-hash pair
// search) and on a small ligand (the z-sorted sweep); reports atoms per
// second.
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/perceive/bond_orders_from_geometry.h"
#include "chem/perceive/connectivity_from_coords.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/ring_perception.h"

namespace {

struct PdbAtom {
  unsigned z;
  std::array<float, 3> p;
};

std::vector<PdbAtom> LoadAtoms(const char* name) {
  std::vector<PdbAtom> atoms;
  std::ifstream in(std::string(VK_TEST_DATA_DIR) + "/other-formats/" + name);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, 6, "ATOM  ") != 0 && line.compare(0, 6, "HETATM") != 0) continue;
    if (line.size() < 78) continue;
    std::string symbol = line.substr(76, 2);
    if (symbol[0] == ' ') symbol.erase(0, 1);
    atoms.push_back({ROVeza::ZQAtomicNumberFromSymbol(symbol.c_str()),
                     {std::stof(line.substr(30, 8)), std::stof(line.substr(38, 8)),
                      std::stof(line.substr(46, 8))}});
  }
  return atoms;
}

void PerceiveFromCoordinates(benchmark::State& state, const char* file) {
  const std::vector<PdbAtom> atoms = LoadAtoms(file);
  if (atoms.empty()) {
    state.SkipWithError("no atoms read");
    return;
  }
  for (auto _ : state) {
    ROVeza::ZQDefaultMol mol;
    for (const PdbAtom& a : atoms) mol.SetCoords(mol.NewAtom(a.z), a.p.data());
    ROVeza::ZQBondsFromCoordinates(mol, true);
    ROVeza::ZQPerceiveRingMembership(mol);
    ROVeza::ZQBondOrdersFromGeometry(mol);
    benchmark::DoNotOptimize(mol.BondCount());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * atoms.size()));
}

}  // namespace

BENCHMARK_CAPTURE(PerceiveFromCoordinates, protein_6c83, "6c83.pdb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PerceiveFromCoordinates, ligand_ACP, "ACP_crystal_aligned_1.pdb");

BENCHMARK_MAIN();
