#include "iupac/substituent_cache.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_copy.h"
#include "iupac/name_dictionary.h"
#include "iupac/name_structure.h"
#include "iupac/naming_seams.h"
#include "iupac/prefixes.h"
#include "iupac/zones.h"

namespace ZQIUPAC {

namespace {

// Sets mask (sized to the part's atom index limit) to the atoms on first's
// side of the bond to parent; returns how many there are.
unsigned MarkSubstituentAtoms(NamingContext& context, ROVeza::ZQAtomBase* parent,
                              ROVeza::ZQAtomBase* first, std::vector<std::uint8_t>& mask) {
  mask.assign(context.atomIdxLimit, 0);
  const unsigned p = parent->GetIdx();
  mask[p] = 1;
  MarkReachableAtoms(first, mask.data());
  mask[p] = 0;
  unsigned count = 0;
  for (std::uint8_t m : mask) count += m != 0 ? 1u : 0u;
  return count;
}

// The canonical SMILES of the marked atoms, with an atom "*" in place of
// parent.
std::string SubstituentKey(NamingContext& context, const std::vector<std::uint8_t>& mask) {
  ROVeza::ZQGraphMol group(ROVeza::ZQMolTypeDefault);
  ROVeza::ZQSubsetMol(*group, *context.mol, SubsetMapPred(mask.data()), false, true);

  std::string key;
  WriteNamingKey(key, *group, *context.style);
  return key;
}

// The unnameable group: the algorithmic namer's "BLAH" with its flags.
void SetUnnamed(GroupName& out) {
  out.name = "BLAH";
  out.simpleMultiplier = 1;
  out.noEnclosure = 1;
  out.parentheses = 1;
  out.encloseMultiplied = 0;
}

}  // namespace

int SubstituentSlotIndex(const NamingContext& context, const ROVeza::ZQAtomBase* parent,
                         const ROVeza::ZQAtomBase* first) {
  const ROVeza::ZQBondBase* bond = parent->FindBond(first);
  if (bond == nullptr || bond->GetIdx() >= context.bondIdxLimit) return -1;
  return static_cast<int>(2 * bond->GetIdx() + (bond->GetBeginAtom() == parent ? 1 : 0));
}

void CacheFunctionalGroup(NamingContext& context, ROVeza::ZQAtomBase* parent,
                          ROVeza::ZQAtomBase* first, GroupName& out) {
  const bool trace = NamingDebugLevel >= 2;
  if (trace)
    std::printf("CacheFunctionalGroup %d->%d\n", static_cast<int>(parent->GetIdx()),
                static_cast<int>(first->GetIdx()));

  // The answer is built in a record of its own and copied out at the end:
  // naming the group may append to the cache, which moves its records.
  std::vector<GroupName>& cache = context.substituentCache;
  const GroupName* base = cache.data();
  const std::less<const GroupName*> before;
  const bool outInCache = !before(&out, base) && before(&out, base + cache.size());
  const std::size_t outIndex = outInCache ? static_cast<std::size_t>(&out - base) : 0;
  auto deliver = [&](const GroupName& result) {
    if (outInCache)
      context.substituentCache[outIndex] = result;
    else
      out = result;
  };

  const int slot = SubstituentSlotIndex(context, parent, first);
  if (slot < 0) {
    // Not a bond of the part: nothing hangs on it, and nothing is cached.
    GroupName result;
    SetUnnamed(result);
    deliver(result);
    return;
  }
  const int held = context.substituentSlots[static_cast<std::size_t>(slot)];
  if (held >= 0) {
    const GroupName result = cache[static_cast<std::size_t>(held)];
    if (trace) std::printf("Cache Hit: %d %s %s\n", held, result.key.c_str(), result.name.c_str());
    deliver(result);
    return;
  }

  GroupName result;
  std::vector<std::uint8_t> mask;
  const unsigned size = MarkSubstituentAtoms(context, parent, first, mask);
  if (context.substituentDepth >= kSubstituentNestingLimit ||
      (context.substituentDepth > 0 && size > kLargestNestedSubstituent)) {
    // Too deep or, inside another substituent, too large to name: answered
    // before the key (whose cost grows faster than the size of the
    // substituent, and is paid again at every level of a polymer) is
    // computed, and cached on this bond.
    SetUnnamed(result);
    ++NamingSeamUseCounts().substituents;
    context.substituentSlots[static_cast<std::size_t>(slot)] =
        static_cast<int>(context.substituentCache.size());
    context.substituentCache.push_back(result);
    deliver(result);
    return;
  }
  result.key = SubstituentKey(context, mask);
  if (NamingDebugLevel >= 1) std::printf("Functional Group: %s\n", result.key.c_str());

  for (std::size_t i = 0; i < cache.size(); ++i) {
    if (cache[i].key != result.key) continue;
    context.substituentSlots[static_cast<std::size_t>(slot)] = static_cast<int>(i);
    const GroupName hit = cache[i];
    if (trace)
      std::printf("Cache Hit: %d %s %s\n", static_cast<int>(i), hit.key.c_str(), hit.name.c_str());
    deliver(hit);
    return;
  }

  bool named = LookupGroupPrefixName(result.key, *context.style, result);
  if (!named) {
    ++context.substituentDepth;
    if (context.substituentDepth > context.deepestSubstituent)
      context.deepestSubstituent = context.substituentDepth;
    named = NameSubstituentAlgorithmically(context, parent, first, result);
    --context.substituentDepth;
  }
  if (!named && NamingDebugLevel >= 1)
    std::printf("Unknown Group \"%s\"!\n", result.key.c_str());

  const int index = static_cast<int>(context.substituentCache.size());
  context.substituentCache.push_back(result);
  context.substituentSlots[static_cast<std::size_t>(slot)] = index;
  if (trace)
    std::printf("Cache Miss: %d %s %s\n", index, result.key.c_str(), result.name.c_str());
  deliver(result);
}

}  // namespace ZQIUPAC
