/*
 * Counts, for each conformer, the graph automorphisms that lay the reference geometry onto it
 * within an RMSD threshold. A copy of the molecule becomes an automorphism query that is matched
 * once against a multi-conformer copy, and then every match is scored against every conformer.
 */
#include "chem/notation/symmetry_count.h"

#include <memory>

#include "chem/model/graph_handles.h"
#include "chem/model/mc_mol.h"
#include "chem/notation/mol_rmsd.h"
#include "chem/notation/query_expressions.h"
#include "chem/notation/substructure_search.h"
#include "chem/perceive/explicit_hydrogens.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "system/error_handler.h"

namespace ROVeza {

using ZQSystem::ZQIterHolder;

bool ZQSymmetryCount(const ZQMolBase& mol, int* counts, bool withHydrogens, double threshold) {
  ZQGraphMol ref(mol);
  const auto* source = dynamic_cast<const ZQMCMolBase*>(&mol);
  // A multi-conformer input is duplicated with all its conformers; a plain molecule is wrapped as
  // one conformer.
  const std::unique_ptr<ZQMCMolBase> confs(source ? source->DuplicateMCMol()
                                                  : new ZQDefaultMCMol(mol));
  // Both copies get the same hydrogen treatment, so query and target atoms correspond.
  if (withHydrogens) {
    ZQAddExplicitHydrogens(*ref, false, true);
    ZQAddExplicitHydrogens(*confs, false, true);
  } else {
    ZQFoldExplicitHydrogens(*ref, false, false, true);
    ZQFoldExplicitHydrogens(*confs, false, false, true);
  }
  ZQSubSearch search(*ref, ZQAtomOptAutomorph, ZQBondOptAutomorph);
  search.SetMatchLimit(ZQAutomorphMatchLimit);
  ZQIterHolder<ZQMatchBase> matches(search.Match(*confs));
  if (confs->NumConfs() == 0 || matches.AtEnd()) return false;
  for (ZQIterHolder<ZQConfBase> c(confs->GetConfs()); !c.AtEnd(); ++c) {
    int count = 0;
    // The one match list is rewound with ToFirst for each conformer rather than searched again.
    for (matches.ToFirst(); !matches.AtEnd(); ++matches) {
      const double r = ZQMatchRMSD(search.QueryMolecule(), *c.Target(), *matches, true, nullptr, nullptr);
      // An RMSD of -1 ends the whole count, and counts already written for earlier conformers stay
      // written.
      if (r == -1.0) {
        ZQSystem::ZQGlobalErrorHandler.Warning("%s", "Automorphism failure in ZQSymmetryCount.");
        return false;
      }
      if (r < threshold) ++count;
    }
    // Counts is indexed by conformer index, so it must reach the largest index.
    counts[c->GetIdx()] = count;
  }
  return true;
}

}  // namespace ROVeza
