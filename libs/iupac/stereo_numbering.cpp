/*
 * Finds each atom's and bond's CIP descriptor once and keeps it in the naming context, then
 * gathers the locants that one numbering gives to Z double bonds, R centres and r centres. Callers
 * add atoms and bonds to a StereoLocants, sort it, and compare two of them with
 * CompareStereoLocants.
 */
#include "iupac/stereo_numbering.h"

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/property_tags.h"
#include "iupac/cip.h"
#include "iupac/prefixes.h"

namespace ZQIUPAC {

namespace {

// The descriptor kept at index, found by find on first use.
template <class Find>
char Cached(std::vector<char>& cache, unsigned index, unsigned limit, Find&& find) {
  // The cache grows to limit, with 0 marking a descriptor not yet found; an index at or past limit
  // is never kept and is found on every call.
  if (cache.size() < limit) cache.resize(limit, 0);
  if (index >= cache.size()) return find();
  char& kept = cache[index];
  // A find that gives 0 is repeated on the next call.
  if (kept == 0) kept = find();
  return kept;
}

}  // namespace

char CachedAtomDescriptor(NamingContext& context, const ROVeza::ZQAtomBase* atom) {
  return Cached(context.atomDescriptors, atom->GetIdx(), context.atomIdxLimit,
                [&] { return CIPAtomDescriptor(*context.mol, atom); });
}

char CachedBondDescriptor(NamingContext& context, const ROVeza::ZQBondBase* bond) {
  return Cached(context.bondDescriptors, bond->GetIdx(), context.bondIdxLimit,
                [&] { return CIPBondDescriptor(*context.mol, bond); });
}

bool NamesCiteStereo(const NamingContext& context) { return context.style->Flag(6); }

void StereoLocants::AddAtom(NamingContext& context, const ROVeza::ZQAtomBase* atom,
                            LocantCode locant) {
  // Atoms without specified stereo add nothing.
  if (!atom->HasStereoSpecified(ROVeza::ZQTagAnyStereo)) return;
  switch (CachedAtomDescriptor(context, atom)) {
    // Only R and r are entered.
    case 'R': r.push_back(locant); break;
    case 'r': pseudoR.push_back(locant); break;
    default: break;
  }
}

void StereoLocants::AddBond(NamingContext& context, const ROVeza::ZQBondBase* bond,
                            LocantCode locant) {
  // Only Z is entered.
  if (bond->GetOrder() != 2 || !bond->HasStereoSpecified(ROVeza::ZQTagAnyStereo)) return;
  if (CachedBondDescriptor(context, bond) == 'Z') z.push_back(locant);
}

void StereoLocants::Sort() {
  SortLocants(z);
  SortLocants(r);
  SortLocants(pseudoR);
}

int CompareStereoLocants(const StereoLocants& a, const StereoLocants& b) {
  // The first list that differs decides; the later lists only break ties.
  if (int c = CompareLocantSets(a.z, b.z)) return c;
  if (int c = CompareLocantSets(a.r, b.r)) return c;
  return CompareLocantSets(a.pseudoR, b.pseudoR);
}

}  // namespace ZQIUPAC
