#pragma once
// What hangs on a principal characteristic group expressed as a suffix:
// the substituents of an amine, amide, imine or hydrazide nitrogen become
// prefixes with element locants (N-methyl; N,N'-dimethyl; N1,N4-dimethyl),
// and the alkyl part of an ester becomes separate words before the parent
// name ("methyl butanoate") or, in some styles, after the acid name
// ("butanoic acid methyl ester").

#include <string>
#include <vector>

#include "iupac/chain_parent.h"
#include "iupac/locants.h"
#include "iupac/naming_context.h"
#include "iupac/prefixes.h"

namespace ROVeza {
class ZQAtomBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// Whether the group atoms of the kind carry substituents named as prefixes.
bool HasGroupAtomPrefixes(int kind);

// Adds the substituents on the heteroatoms of the principal-group atom
// group, by the context's senior kind. first and second choose plain N and
// N' in place of numbered element locants; locant is the group's locant.
void AddGroupAtomPrefixes(NamingContext& context, PrefixList& list, ROVeza::ZQAtomBase* group,
                          bool first, bool second, LocantCode locant);

// The same for n groups with their locants: one group gets plain locants,
// two under style flag 3 N and N' by locant order, others numbered ones.
void AddGroupAtomPrefixesOfList(NamingContext& context,
                                const std::vector<ROVeza::ZQAtomBase*>& groups, PrefixList& list,
                                const LocantList& locants, unsigned n);

// The same for the groups of a chain whose group carbons are chain atoms:
// the inner groups (numbered as the chain will be after its end group
// carbons are dropped) or the groups at the chain's ends.
void AddGroupAtomPrefixesOfChain(NamingContext& context, const ChainCandidate& chain,
                                 PrefixList& list, unsigned innerGroups, bool firstIsGroup,
                                 bool lastIsGroup);

// The names of the prefixes that AddGroupAtomPrefixes gives the
// principal-group atom group, each with its locant, appended to out (the
// alkyl words of an ester are no prefixes and are not among them). Marks are left as they were: numberings that
// tie on everything else compare these names before the group's locants
// are settled.
void GroupAtomPrefixNames(NamingContext& context, ROVeza::ZQAtomBase* group, bool first,
                          bool second, LocantCode locant, std::vector<LocantedName>& out);

// Whether the senior group kind is an ester (kinds 251 to 275).
bool SeniorKindIsEster(const NamingContext& context);

// The alkyl words that AddEsterAlkylPrefixes gives the ester group atom
// group at the group's locant, each with its element locant (O1, S4),
// appended to out; nothing unless the senior kind is an ester. Marks are
// left as they were.
void EsterAlkylNames(NamingContext& context, ROVeza::ZQAtomBase* group, LocantCode locant,
                     std::vector<LocantedName>& out);

// Two numberings' ester alkyl words (EsterAlkylNames, sorted here by
// locant): when both give the same locants to words that differ only in
// their stereodescriptors, the first pair whose descriptors differ decides
// (CompareNameListDescriptors: Z, R, r, z first); otherwise 0. The last choice
// between numberings, so that the halves of a diester alike but for
// configuration take their locants by it.
int CompareEsterNameDescriptors(std::vector<LocantedName>& x, std::vector<LocantedName>& y);

// Marks every neighbour of atom whose first-pass code belongs to a group of
// the senior kind.
void MarkGroupAtoms(ROVeza::ZQAtomBase* atom, NamingContext& context);

// The first neighbour of atom with the first-pass code, or null.
ROVeza::ZQAtomBase* FindNeighbourByCode(ROVeza::ZQAtomBase* atom, const NamingContext& context,
                                        int pass1Code);

// The first neighbour of atom that is nitrogen outside rings, or null.
ROVeza::ZQAtomBase* FirstChainNitrogen(ROVeza::ZQAtomBase* atom);

// Adds the prefixes on the ester atom of the group carbon (the alkyl of
// the ester) with the element locant made from locant.
void AddEsterAlkylPrefixes(LocantCode locant, NamingContext& context, PrefixList& list,
                           ROVeza::ZQAtomBase* groupCarbon);

// The ester words of n groups: into lead (before the parent name) or tail
// (after the acid name) by style flags 5 and 10. Nothing for kinds that
// are no esters.
void EsterParentName(NamingContext& context, std::string& lead, std::string& tail,
                     const std::vector<ROVeza::ZQAtomBase*>& groups, const LocantList& locants,
                     unsigned n);

// The same for the groups of a chain (as AddGroupAtomPrefixesOfChain).
void EsterParentNameOfChain(NamingContext& context, const ChainCandidate& chain,
                            std::string& lead, std::string& tail, unsigned innerGroups,
                            bool firstIsGroup, bool lastIsGroup);

// " ester" for the ester kinds 251 to 275, else null. dropSingleLocant is
// set when a single alkyl prefix loses its locant (clear for 253 to 258).
const char* EsterWord(int kind, bool& dropSingleLocant);

}  // namespace ZQIUPAC
