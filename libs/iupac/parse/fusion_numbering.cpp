// The numbering of a fused ring system built from a fusion name: its bare
// skeleton is looked up in the ring numbering templates, every template of
// the skeleton is matched onto the system in every way, and the numbering
// with the lowest heteroatom locants (then heteroatom seniority, fusion
// carbon locants, fusion heteroatom locants, interior heteroatoms) is
// written into the atoms' masses as number + 100 x letter.

#include <cstdio>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/model/query_mol.h"
#include "chem/notation/query_expressions.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/notation/substructure_search.h"
#include "iupac/locants.h"
#include "iupac/name_structure.h"
#include "iupac/parse/ring_names.h"
#include "iupac/ring_numbering.h"
#include "iupac/ring_system.h"
#include "iupac/ring_tables.h"
#include "system/iterator.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

namespace {

// The template lookup used in place of LookupNumberingTemplate while it is not null.
NumberingTemplateLookup g_lookup = nullptr;

// The key of the bare skeleton: every atom "*" and every bond single.
std::string SkeletonKey(const ROVeza::ZQMolBase& mol) {
  // Works on a copy so the molecule keeps its elements, hydrogens and masses. Two systems with the
  // same ring graph get the same key whatever their elements and bond orders.
  ROVeza::ZQGraphMol copy(mol);
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom((*copy).IterAtoms()); atom; ++atom) {
    atom->SetImplicitHCount(0);
    atom->SetAromatic(false);
    atom->SetAtomicNumber(0);
    atom->SetInRing(true);
    atom->SetMass(0);
    atom->SetMapNumber(0);
  }
  for (ZQSystem::ZQIterHolder<ZQBondBase> bond((*copy).IterBonds()); bond; ++bond) {
    bond->SetAromatic(false);
    bond->SetInRing(true);
    bond->SetOrder(1);
  }
  std::string key;
  ROVeza::ZQWriteSmilesString(key, *copy, 0x40);
  return key;
}

}  // namespace

// Returns the lookup set before, so a caller can put it back.
NumberingTemplateLookup SetNumberingTemplateLookup(NumberingTemplateLookup lookup) {
  const NumberingTemplateLookup previous = g_lookup;
  g_lookup = lookup;
  return previous;
}

bool ApplyNumberingTemplate(ROVeza::ZQMolBase& mol) {
  const std::string key = SkeletonKey(mol);
  const NumberingRecord* first = (g_lookup != nullptr ? g_lookup : LookupNumberingTemplate)(key.c_str());
  if (first == nullptr) {
    if (NamingDebugLevel != 0) std::fprintf(stderr, "Missing Numbering Template: %s\n", key.c_str());
    return false;
  }
  const unsigned n = mol.AtomCount();
  std::vector<ZQAtomBase*> order(n + 1, nullptr);
  FusionNumberingCandidate best;
  bool taken = false;
  // The records of one key lie one after another from first; the walk stops at a null key or at
  // the first record of another key.
  for (const NumberingRecord* record = first; record->key != nullptr && key == record->key; ++record) {
    if (record->templ == nullptr) continue;
    ROVeza::ZQQMol query(1u);
    ROVeza::ZQReadSmilesString(*query, record->templ, false, false);
    if ((*query).AtomCount() == 0 || !(*query).BuildExpressions(ROVeza::ZQAtomOptExplicitDegree, 0)) continue;
    ROVeza::ZQSubSearch search(*query);
    ZQSystem::ZQIterHolder<ROVeza::ZQMatchBase> match(search.Match(mol, false));
    for (; match; ++match) {
      std::fill(order.begin(), order.end(), nullptr);
      for (ZQSystem::ZQIterHolder<ROVeza::ZQMatchPair<ZQAtomBase>> pair(match->AtomPairs()); pair; ++pair) {
        // Each template atom's mass is its position in the numbering. A match counts only when it
        // fills every position from 1 to n.
        const unsigned label = pair->first->GetMass();
        if (label >= 1 && label <= n) order[label] = pair->second;
      }
      bool complete = true;
      for (unsigned i = 1; i <= n && complete; ++i) complete = order[i] != nullptr;
      if (!complete) continue;

      FusionNumberingCandidate candidate;
      LocantCode locant = PlainLocant(0);
      // Peripheral atoms (degree 2) and every heteroatom take the next number, while a fusion
      // carbon takes the previous number with the next letter. The walk C, C, C, C, fusion C,
      // fusion C, C gives 1, 2, 3, 4, number 4 letter 1, number 4 letter 2, then 5.
      for (unsigned i = 1; i <= n; ++i) {
        const ZQAtomBase* atom = order[i];
        const unsigned element = atom->GetAtomicNumber();
        const unsigned degree = atom->GetDegree();
        if (degree == 2 || element != 6) {
          locant = PlainLocant(LocantNumberOf(locant) + 1);
          if (element != 6) {
            candidate.heteroLocants.push_back(locant);
            candidate.heteroSeniority.push_back(static_cast<LocantCode>(HeteroatomSeniorityIndex(element)));
            if (degree == 2) {
              candidate.interior.push_back(1);
            } else {
              candidate.fusionHeteroatoms.push_back(locant);
              candidate.interior.push_back(0);
            }
          }
        } else {
          locant = MakeLocant(kLocantKindPlain, LocantNumberOf(locant), LocantLetterOf(locant) + 1);
          candidate.fusionCarbons.push_back(locant);
        }
      }
      // A numbering replaces the best only when CompareLocantCriteria ranks it strictly lower; the
      // first complete match is always taken.
      if (taken && CompareLocantCriteria(candidate, best) >= 0) continue;
      unsigned v = 0;
      // The masses encode the winner as number + 100 x letter, and v % 100 + 1 restarts plain
      // numbering after lettered atoms. The walk above writes 1, 2, 3, 4, 104, 204, 5; a later
      // better match overwrites them.
      for (unsigned i = 1; i <= n; ++i) {
        ZQAtomBase* atom = order[i];
        if (atom->GetDegree() == 2 || atom->GetAtomicNumber() != 6)
          v = v % 100 + 1;
        else
          v += 100;
        atom->SetMass(v);
      }
      best = std::move(candidate);
      taken = true;
    }
  }
  // True once any template exists for the key, even when no match filled every position; the
  // masses are then left as they were.
  return true;
}

}  // namespace ZQIUPAC
