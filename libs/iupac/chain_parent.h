#pragma once
// The principal chain of a chain parent: the walks that enumerate every
// path between chain ends of a carbon-chain zone, the order in which two
// candidate chains are compared, the numbering of the chosen chain with the
// collection of its substituent prefixes, and the chain parent's whole
// name. Three lighter walks over the same candidate record find the chain
// of a substituent (from its free valence, or through it).
//
// Every walk keeps an explicit stack of frames instead of recursing, so the
// depth of a chain costs heap memory, not call stack; the visiting order is
// that of a depth-first walk over each atom's bonds in bond-list order, and
// of equal complete candidates the one found first is kept.

#include <cstdint>
#include <string>
#include <vector>

#include "iupac/locants.h"
#include "iupac/name_records.h"
#include "iupac/naming_context.h"
#include "iupac/prefixes.h"
#include "iupac/stereo_numbering.h"

namespace ROVeza {
class ZQAtomBase;
class ZQBondBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// One candidate chain while it is walked, and the best one found. Position
// p of the chain has the plain locant p; a bond between positions p and p+1
// is recorded under p, an attachment to position p under p. The arrays keep
// insertion order.
struct ChainCandidate {
  std::vector<ROVeza::ZQAtomBase*> atoms;  // position 1 first
  LocantList multipleBondLocants;          // chain bonds of order above 1
  LocantList doubleBondLocants;            // chain bonds of order 2
  LocantList tripleBondLocants;            // chain bonds of order 3
  LocantList substituentLocants;
  LocantList principalGroupLocants;
  unsigned multipleBonds = 0;
  unsigned doubleBonds = 0;
  unsigned principalGroups = 0;
  unsigned substituents = 0;
  unsigned length = 0;  // number of chain atoms
  std::uint8_t firstIsGroup = 0;
  std::uint8_t lastIsGroup = 0;

  // Empties the record (a cleared best loses to every candidate).
  void Clear();
  // Makes the record a one-atom chain at atom.
  void Start(ROVeza::ZQAtomBase* atom);
};

// The name of the part whose parent zone (context.parentZone) is a chain
// zone: principal chain, its name with suffix, its prefixes, joined.
std::string NameChainParent(NamingContext& context);

// Whether atom may start and end a candidate chain of zone under the group
// kind: a carbon with at most one continuation (an unmarked zone neighbour
// that is not a group carbon of the kind), and not itself the group carbon
// across that continuation.
bool IsChainEndAtom(ROVeza::ZQAtomBase* atom, const NamingContext& context, int zone, int kind);

// Extends current, which ends in atom (reached through from, null for the
// first atom), over every path of the parent zone and copies every complete
// chain better than best into best. current is left as it was found.
void ChooseParentChain(ChainCandidate& current, ChainCandidate& best, ROVeza::ZQAtomBase* atom,
                       ROVeza::ZQBondBase* from, NamingContext& context);

// Runs ChooseParentChain from every chain end of the parent zone, in atom
// order, with one best shared by all: the principal chain. The walks leave
// out every continuation that can only lead to chains worse than one known
// to exist (bounds found once per molecule), so the cost stays near linear
// on long branched chains; the choice is that of the whole walk.
void ChoosePrincipalChain(ChainCandidate& current, ChainCandidate& best, NamingContext& context);

// True when x is strictly the better principal chain.
bool CompareChainCandidates(const ChainCandidate& x, const ChainCandidate& y,
                            NamingContext& context);

// The names of the substituents on the chain (through the substituent
// cache) with the locants of their chain atoms, by locant and then
// alphanumerically.
void ChainSubstituentNameList(NamingContext& context, const ChainCandidate& candidate,
                              std::vector<LocantedName>& out);

// The names of the prefixes on the principal groups of a candidate for the
// parent chain (the groups of its group carbons and the heteroatom groups
// on its atoms, as GroupAtomPrefixNames gives them with numbered element
// locants, position p at N-p), by locant and then alphanumerically.
void ChainGroupPrefixNames(NamingContext& context, const ChainCandidate& chain,
                           std::vector<LocantedName>& out);

// The alkyl words of the ester groups of a candidate for the parent chain
// (EsterAlkylNames), those of its group carbons and of the group carbons
// on its atoms at the positions of its atoms; nothing unless the senior
// kind is an ester.
void ChainEsterNames(NamingContext& context, const ChainCandidate& chain,
                     std::vector<LocantedName>& out);

// The locants that the chain's numbering (position p has locant p) gives
// to the stereodescriptors of its atoms, of its double bonds and of double
// bonds from its atoms to atoms off the chain.
void ChainStereoLocants(NamingContext& context, const ChainCandidate& chain, StereoLocants& out);

// Numbers the chain (writes each chain atom's locant into its AtomRecord),
// adds the prefixes of its substituents and, under style flag 6, its stereo
// descriptors to list, and writes the assembled prefix text into out.
// plain is set while the printed prefixes hold no enclosing marks; enclose
// is set when the list holds more than one prefix or a stereo descriptor.
// With dropSingleLocant, a two-atom chain with one single prefix prints it
// without locant.
void CollectChainParentPrefixes(std::string& out, NamingContext& context,
                                const ChainCandidate& chain, bool dropSingleLocant, bool& plain,
                                bool& enclose, PrefixList& list, bool inverted);

// The chain of a substituent that starts at atom (reached from its parent
// side through from) and runs away from it inside zone; every branch counts
// as a substituent. From its first branch on, the walk leaves out
// continuations that can only lead to worse chains, as the parent walk
// does; the choice is that of the whole walk.
void ChooseSubstituentChain(ChainCandidate& current, ChainCandidate& best,
                            ROVeza::ZQAtomBase* atom, ROVeza::ZQBondBase* from,
                            NamingContext& context, int zone);

// As ChooseSubstituentChain through unmarked atoms; a bond to a marked atom
// (the substituent's parent side) counts as a principal group while the
// walk passes the atom, but not when the chain ends there.
void ChooseAttachedChain(ChainCandidate& current, ChainCandidate& best, ROVeza::ZQAtomBase* atom,
                         ROVeza::ZQBondBase* from, NamingContext& context, int zone);

// Walks zone from start (reached from from, null at first) and runs
// ChooseAttachedChain from every chain end met.
void FindAttachedChainStarts(ChainCandidate& best, ROVeza::ZQAtomBase* start,
                             ROVeza::ZQAtomBase* from, NamingContext& context, int zone);

}  // namespace ZQIUPAC
