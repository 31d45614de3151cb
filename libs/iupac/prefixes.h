#pragma once
// Substituent prefix lists and their assembly into name text. Every parent
// (a chain, a ring system, the central atom of a functional-class name)
// collects the groups on it as a PrefixList: one SubstituentPrefix per
// distinct prefix name with the locants where it occurs, plus the CIP
// descriptors to cite. The list is turned into the text before the parent
// name ("(1R,2S)-2-chloro-1,3-dimethyl-") or into separate words for
// functional-class names. Also here: the alphanumerical order of prefix
// names, the comparisons of candidate parents by their prefixes, and the
// atom predicates with which parts, zones and substituents are copied out of
// a molecule.

#include <cstdint>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "iupac/locants.h"
#include "iupac/name_records.h"
#include "iupac/naming_context.h"
#include "system/function.h"

namespace ROVeza {
class ZQBondBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// One distinct prefix with the locants at which it occurs; count equals the
// number of locants.
struct SubstituentPrefix {
  LocantList locants;
  std::uint32_t count = 1;
  GroupName group;
};

// Descriptor codes of a StereoDescriptor.
enum StereoDescriptorCode : int {
  kStereoR = 1,
  kStereoS = 2,
  kStereoE = 3,
  kStereoZ = 4,
  kStereoPseudoR = 5,  // "r" of a pseudo-asymmetric centre
  kStereoPseudoS = 6,  // "s"
  kStereoPseudoE = 7,  // "e" of a pseudo-asymmetric double bond
  kStereoPseudoZ = 8,  // "z"
};

// The code of a double bond's descriptor letter ('E', 'Z', 'e' or 'z'), 0
// for any other letter.
int BondDescriptorCode(char letter);

// A CIP descriptor to cite: the locant of the centre or double bond and
// its code (1 R, 2 S, 3 E, 4 Z, 5 r, 6 s, 7 e, 8 z).
struct StereoDescriptor {
  LocantCode locant = 0;
  int descriptor = 0;
};

// The prefixes of one parent candidate (in order of first addition until
// sorted; no two with equal names) and its stereo descriptors.
struct PrefixList {
  std::vector<SubstituentPrefix> prefixes;
  std::vector<StereoDescriptor> stereo;
};

// The substituent namer that AddSubstituentPrefix asks: the substituent
// cache of the naming core, (context, parent atom, first atom of the
// substituent, record to fill), which fills key, name and the four flags.
using SubstituentNamer = void (*)(NamingContext& context, ROVeza::ZQAtomBase* parent,
                                  ROVeza::ZQAtomBase* first, GroupName& out);

// Installs the substituent namer and returns the previous one. The naming
// core installs its substituent cache; while none is installed a
// substituent gets the name "BLAH" and an empty key.
SubstituentNamer SetSubstituentNamer(SubstituentNamer namer);

// Names the substituent reached from parent through first and merges it
// into the list (same name: one more locant and count). Under style flag 6
// a stereo double bond from parent to first adds its E/Z descriptor.
// Returns the parentheses flag of the record it went into.
bool AddSubstituentPrefix(PrefixList& list, ROVeza::ZQAtomBase* parent, ROVeza::ZQAtomBase* first,
                          NamingContext& context, LocantCode locant);

// Adds every neighbour of atom whose record is not marked, all with the
// same locant; returns how many.
unsigned AddSubstituentPrefixesOfAtom(PrefixList& list, ROVeza::ZQAtomBase* atom,
                                      NamingContext& context, LocantCode locant);
// The same; clears plain whenever a prefix went into a record whose
// parentheses flag is clear.
unsigned AddSubstituentPrefixesOfAtomTracked(PrefixList& list, ROVeza::ZQAtomBase* atom,
                                             NamingContext& context, LocantCode locant,
                                             bool& plain);

// Appends (locant, R or S) when the atom has an R/S descriptor; true then.
bool AddAtomCIPDescriptor(PrefixList& list, ROVeza::ZQAtomBase* atom, NamingContext& context,
                          LocantCode locant);
// Appends (locant, E or Z) when the double bond has an E/Z descriptor.
bool AddBondCIPDescriptor(PrefixList& list, ROVeza::ZQBondBase* bond, NamingContext& context,
                          LocantCode locant);

// The prefix text before the parent name: the stereo block, then the
// prefixes in alphanumerical order. Sorts the list and may switch records
// to complex multipliers. Clears plain when it writes enclosing marks or a
// stereo block. inverted (style flag 17) separates prefixes with "-, ".
std::string AssemblePrefixString(PrefixList& list, const NamingContext& context, bool& plain,
                                 bool inverted);

// The prefixes as separate words joined by " ", each followed by after.
std::string AssembleSeparatePrefixWords(PrefixList& list, const NamingContext& context,
                                        const std::string& after = std::string());

// A parent's whole name from its prefix text, its parent name and the lead
// text written before the prefixes (stereo descriptors, locants of an ion).
// Under style flag 10 (inverted index names) the parent comes first:
// "parent, prefixes-lead". Otherwise "lead prefixes parent", with a hyphen
// after prefixes that end in a digit, or whenever hyphen asks for one (a
// parent name that begins with a locant or letter).
std::string JoinParentName(const StylePreset& style, std::string prefixes,
                           const std::string& parent, const std::string& lead, bool hyphen);

// 1 when the first list is preferred, -1 when the second, 0 when equal,
// comparing the prefix arrays in their current order.
int CompareSubstituentPrefixLists(PrefixList& a, PrefixList& b);
// The list with more prefixes in total is preferred; then the sorted lists.
int CompareParentCandidatesByPrefixes(PrefixList& a, PrefixList& b);

// The same, but only for candidates alike in every prefix and locant, whose
// configurations decide; 0 for candidates that differ in anything else.
int CompareParentCandidatesByConfiguration(PrefixList& a, PrefixList& b);

// Counts three or more "dec..." groups, and five or more "phenyl", with
// "tris"/"pentakis" by clearing simpleMultiplier.
void SwitchToComplexMultiplier(SubstituentPrefix& prefix);

// True when every locant is 0 or the bare plain kind.
bool HasNoSpecifiedLocants(const SubstituentPrefix& prefix);

// Alphanumerical order of prefix names: letters first ("tert-",
// stereodescriptor lists and every non-letter skipped), then the digit
// runs, then the stereodescriptors (CompareStereoDescriptorLetters).
// Negative, 0 or positive.
int ComparePrefixNamesAlphanumerically(const std::string& a, const std::string& b);

// Of two names that the alphanumerical order leaves equal, the one whose
// first differing letter is the preferred stereodescriptor: Z before E, R
// before S, r before s (negative when a is preferred). 0 when the names
// are equal or first differ elsewhere than in a descriptor.
int CompareStereoDescriptorLetters(const std::string& a, const std::string& b);
int ComparePrefixLetters(const std::string& a, const std::string& b);
int ComparePrefixNumbers(const std::string& a, const std::string& b);

// Locant sets: the first unequal pair decides (-1 when a's code is lower);
// a set that is a prefix of the other comes first.
int CompareLocantSets(const LocantList& a, const LocantList& b);

// Name lists: the first pair that differs by letters, else by numbers.
int CompareNameLists(const std::vector<const std::string*>& a,
                     const std::vector<const std::string*>& b);
// Name lists alike by CompareNameLists: the first pair whose
// stereodescriptors differ (CompareStereoDescriptorLetters: Z, R, r first).
// The last choice between numberings, after the parent's own descriptors,
// so that substituents alike but for configuration are numbered by it.
int CompareNameListDescriptors(const std::vector<const std::string*>& a,
                               const std::vector<const std::string*>& b);

// Atom predicate over a byte mask indexed by atom index (not owned): true
// when the atom's byte is non-zero.
class SubsetMapPred final : public ZQSystem::ZQUnaryFunction<ROVeza::ZQAtomBase, bool> {
 public:
  explicit SubsetMapPred(const std::uint8_t* mask) : mask_(mask) {}
  bool operator()(const ROVeza::ZQAtomBase& atom) const override {
    return mask_[atom.GetIdx()] != 0;
  }
  SubsetMapPred* CreateCopy() const override { return new SubsetMapPred(mask_); }

 private:
  const std::uint8_t* mask_;
};

// Predicate over a copy of an array of part numbers indexed by the object's
// index: true when the object's entry equals the wanted number, which is 0
// until the owner sets it. An index outside the array is in no part.
template <class T>
class ZQPartPredT final : public ZQSystem::ZQUnaryFunction<T, bool> {
 public:
  ZQPartPredT(const std::uint32_t* parts, unsigned length)
      : parts_(parts, parts + (parts != nullptr ? length : 0)) {}
  ZQPartPredT(const ZQPartPredT&) = default;
  ZQPartPredT& operator=(const ZQPartPredT&) = default;

  void SetPart(std::uint32_t part) { wanted_ = part; }
  std::uint32_t GetPart() const { return wanted_; }
  unsigned GetLength() const { return static_cast<unsigned>(parts_.size()); }

  bool operator()(const T& object) const override {
    const unsigned idx = object.GetIdx();
    return idx < parts_.size() && parts_[idx] == wanted_;
  }
  ZQPartPredT* CreateCopy() const override { return new ZQPartPredT(*this); }

 private:
  std::vector<std::uint32_t> parts_;
  std::uint32_t wanted_ = 0;
};

}  // namespace ZQIUPAC
