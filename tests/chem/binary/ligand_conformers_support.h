#pragma once
// Multi-conformer molecules made from the 3D ligands of the test data: each
// ligand with ten conformers from random torsion turns, conformer energies,
// titles and SD data.

#include <memory>
#include <string>
#include <vector>

#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/geometry/conformational_edits.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mol_factory.h"
#include "chem/model/tag_data.h"
#include "support/test_data.h"

namespace ligand_support {

// The conformers in conformer order.
inline std::vector<ROVeza::ZQMCMolBase::Conf*> Confs(const ROVeza::ZQMCMolBase& mol) {
  std::vector<ROVeza::ZQMCMolBase::Conf*> confs;
  for (ZQSystem::ZQIterHolder<ROVeza::ZQMCMolBase::Conf> c(mol.GetConfs()); !c.AtEnd(); ++c)
    confs.push_back(c.Target());
  return confs;
}

// The first `limit` molecules of a file of the test data.
inline std::vector<std::unique_ptr<ROVeza::ZQMolBase>> ReadLigands(const std::string& file, unsigned limit) {
  std::vector<std::unique_ptr<ROVeza::ZQMolBase>> mols;
  ROVeza::zqmolistream in;
  if (!in.open(vk_test_support::TestDataPath(file))) return mols;
  while (mols.size() < limit) {
    std::unique_ptr<ROVeza::ZQMolBase> mol(ROVeza::ZQNewMol());
    if (!ROVeza::ZQStreamReadMol(in, *mol)) break;
    mols.push_back(std::move(mol));
  }
  return mols;
}

// Ten conformers: the ligand's own coordinates, then nine with the
// rotatable bonds turned at random; energies, titles and SD data per
// conformer, the fourth conformer active.
inline std::unique_ptr<ROVeza::ZQMCMolBase> TenConformers(const ROVeza::ZQMolBase& ligand) {
  auto mc = std::make_unique<ROVeza::ZQDefaultMCMol>(ligand);
  ROVeza::ZQMCMolBase::Conf* first = mc->GetActiveConf();
  for (unsigned k = 1; k < 10; ++k) {
    ROVeza::ZQMCMolBase::Conf* conf = mc->NewConf(*first);
    ROVeza::ZQPerturbTorsions(*conf, 3.14159);
  }
  unsigned k = 0;
  for (ZQSystem::ZQIterHolder<ROVeza::ZQMCMolBase::Conf> c(mc->GetConfs()); !c.AtEnd(); ++c, ++k) {
    c->SetEnergy(static_cast<float>(-12.5 + 1.25 * k));
    c->SetTitle(("conformer " + std::to_string(k)).c_str());
    if (k % 3 != 1) ROVeza::ZQAddSDData(*c.Target(), "rank", std::to_string(k));
    if (k == 3) mc->SetActiveConf(c.Target());
  }
  return mc;
}

}  // namespace ligand_support
