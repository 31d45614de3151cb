#pragma once
// The 3D ligands of the test data (EGFR, CDK2 and benzodiazepine receptor
// sets) as multi-conformer molecules: each with its own coordinates and nine
// conformers more from random torsion turns, conformer energies 0, 0.5, 1...

#include <memory>
#include <string>
#include <vector>

#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/geometry/conformational_edits.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mol_impl.h"
#include "system/error_handler.h"

namespace vk_bench {

inline std::vector<std::unique_ptr<ROVeza::ZQMCMolBase>> LigandsWithTenConformers() {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  std::vector<std::unique_ptr<ROVeza::ZQMCMolBase>> out;
  for (const char* file : {"egfr.sdf", "cdk2.sdf", "bzr.sdf"}) {
    ROVeza::zqmolistream in;
    if (!in.open(std::string(VK_TEST_DATA_DIR) + "/sdf/rdkit-data/" + file)) continue;
    ROVeza::ZQDefaultMol mol;
    while (ROVeza::ZQStreamReadMol(in, mol)) {
      auto mc = std::make_unique<ROVeza::ZQDefaultMCMol>(mol);
      ROVeza::ZQMCMolBase::Conf* first = mc->GetActiveConf();
      for (int k = 1; k < 10; ++k) ROVeza::ZQPerturbTorsions(*mc->NewConf(*first), 3.14159);
      int k = 0;
      for (ZQSystem::ZQIterHolder<ROVeza::ZQMCMolBase::Conf> c(mc->GetConfs()); !c.AtEnd(); ++c, ++k)
        c->SetEnergy(static_cast<float>(k) * 0.5f);
      out.push_back(std::move(mc));
    }
  }
  return out;
}

}  // namespace vk_bench
