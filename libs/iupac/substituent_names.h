#pragma once
// Algorithmic names of substituents that the FunGrpName dictionary does not
// list. The zone of the substituent's first atom S decides the route: a ring
// system gives a ring substituent ("(4-propylphenyl)", "pyridin-2-yl"), a
// carbon chain an acyl-type name ("propanethioyl", "dimethylcarbamoyl") or a
// chain substituent ("pentan-3-yl", "allyl"), and an atom in no zone a
// heteroatom, isotope, R-group or metal prefix ("(methyldisulfanyl)",
// "deuterio", "R3", "sodio"). What lies beyond S is named through the
// substituent cache, so the routes recurse once per nesting level; the cache
// bounds that depth.

#include <string>

#include "iupac/name_records.h"
#include "iupac/naming_context.h"
#include "iupac/prefixes.h"

namespace ROVeza {
class ZQAtomBase;
class ZQBondBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// The free-valence suffix of a bond order: 3 "ylidyne", 2 "ylidene",
// anything else "yl".
const char* YlSuffix(unsigned order);

// The name of the chain substituent that starts at chain atom first, joined
// to its parent side through bond, with the free-valence suffix (or "oxy").
// Writes the four flags of out. noWalk forbids naming the substituent on the
// best chain through first. A chain longer than the numerical terms reach
// (9,999 carbons) is "BLAH".
std::string ChainSubstituentName(NamingContext& context, ROVeza::ZQAtomBase* first,
                                 ROVeza::ZQBondBase* bond, GroupName& out,
                                 const std::string& suffix, bool noWalk);

// The substituent on a ring system; false when the ring system has no name
// (out then carries what ring naming wrote).
bool RingSubstituentName(NamingContext& context, ROVeza::ZQAtomBase* parent,
                         ROVeza::ZQAtomBase* first, GroupName& out);

// Acyl-type groups R-C(=X)- (and, traditionally, benzyl, benzylidene and
// benzylidyne) starting at chain carbon first; false when the group is not
// one (out untouched).
bool AcylPrefixName(NamingContext& context, ROVeza::ZQAtomBase* parent, ROVeza::ZQAtomBase* first,
                    GroupName& out);

// Substituents whose first atom lies in no zone: heteroatoms, isotopic
// hydrogen, R-groups and metals; false when none of the rules names it.
bool HeteroSubstituentName(NamingContext& context, ROVeza::ZQAtomBase* parent,
                           ROVeza::ZQAtomBase* first, GroupName& out);

// The element's parent hydride with a free-valence ending, with the atom's
// other neighbours as prefixes; false when the element has no such name.
bool HydrideSubstituentName(NamingContext& context, ROVeza::ZQAtomBase* parent,
                            ROVeza::ZQAtomBase* first, GroupName& out);

// A run of like atoms (code c) that starts a1, a2: "trisulfanyl" when the run
// ends in a terminal hydride atom (code t), else the multiplied word with
// the run's far side as prefixes (with the run's last locant when
// withLocant). False only for a run too long to count.
bool CatenatedHydrideSubstituentName(NamingContext& context, GroupName& out, ROVeza::ZQAtomBase* a1,
                                     ROVeza::ZQAtomBase* a2, const std::string& word, int c, int t,
                                     bool withLocant);

// "-io" prefixes of uncharged, singly bonded metal atoms ("sodio"; "BLAH"
// for a metal without a word); false for a charged metal or another bond.
bool MetalPrefixName(NamingContext& context, ROVeza::ZQAtomBase* parent, ROVeza::ZQAtomBase* first,
                     GroupName& out);

// The neighbours of n other than c as prefixes (with locant, 0 for none),
// followed by word; a locant or force gives the enclosed form; stereo adds
// the R/S descriptor of n and the E/Z descriptor of a double bond c=n under
// style flag 6, atomStereo the R/S descriptor of n alone.
bool NameAmideTypeGroup(NamingContext& context, ROVeza::ZQAtomBase* c, ROVeza::ZQAtomBase* n,
                        GroupName& out, const std::string& word, LocantCode locant, bool force,
                        bool stereo, bool atomStereo = false);

// The list's prefixes followed by word: the simple form for one prefix
// record without stereo (unless style flag 13 or force), else enclosed in
// "(" ")" (plain) or "[" "]".
bool AssembleGroupWithWord(NamingContext& context, PrefixList& list, GroupName& out,
                           const std::string& word, bool plain, bool force);

// Puts the prefix text before out's name and encloses the whole; an empty
// text only sets the flags of a name that is enclosed when a locant or
// another prefix comes before it.
void AttachPrefixesToGroupName(const std::string& prefixes, bool plain, GroupName& out,
                               bool locantFirst);

// Whether a retained acid stem takes "oyl" ("stear", "acryl") rather than
// "yl" ("acet", "butyr").
bool IsRetainedAcylStem(const std::string& stem);

// The text in enclosing marks: parentheses when plain, else brackets.
std::string EnclosedGroupName(const std::string& text, bool plain);

}  // namespace ZQIUPAC
