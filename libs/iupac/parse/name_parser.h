#pragma once
// The name parser: the state of one parse (target molecule, lexer, current
// fragments, stereo descriptors, a stack of scope frames) and the entry
// ParseNameToStructure, which runs the parse and then turns the raw result
// into a sound molecule: aromatic-marked bonds decided, hydrogens fixed at
// their ends, double bonds moved onto terminal chalcogens, Kekulé orders,
// aromaticity and the stereo descriptors of the name.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "iupac/locant_code.h"
#include "iupac/parse/name_lexer.h"
#include "iupac/parse/parse_fragment.h"

namespace ROVeza {
class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// A bond (kind 1-3: its order), a hydrogen change (5 add, 6 remove) or a
// charge fix (7) waiting for the parent atom that `site` chooses: a locant
// or an attachment policy 0-8. Records of a scope form lists, newest first.
struct AttachmentRecord {
  AttachmentRecord* next = nullptr;
  ROVeza::ZQAtomBase* atom = nullptr;  // null for a hydrogen record
  std::uint32_t site = 0;
  std::int32_t kind = 0;
};

struct LocantNode {
  LocantNode* next = nullptr;
  LocantCode code = 0;
};

// The locants read and not yet used, in reading order.
struct LocantQueue {
  std::uint32_t count = 0;
  LocantNode* first = nullptr;
  LocantNode* last = nullptr;
};

// A stereo prefix of a scope: 'E', 'Z', 'R' or 'S' and its locant (0: none).
// The third word is kept for the record's layout and is always 0.
struct StereoPrefix {
  std::int32_t letter = 0;
  LocantCode site = 0;
  std::int32_t third = 0;
};

// Attachment policies: sites below 9 that choose an atom of a fragment by a
// convention instead of a locant (attachment_selection.h).
enum AttachmentPolicy : std::uint32_t {
  kPolicyFirstWithHydrogens = 0,
  kPolicyLastWithHydrogens = 1,
  kPolicyMostHydrogens = 2,
  kPolicyEveryHydrogen = 3,
  kPolicyFreeValence = 4,
  kPolicyBareCH = 5,
  kPolicyAnion = 6,
  kPolicyStereoAtom = 7,
  kPolicyDoubleBondAtom = 8,
};

// The most atoms (deleted ones included) that a parse may make; a step that
// would go beyond it refuses the name.
inline constexpr std::uint64_t kParseAtomBudget = 100000;

// One bracketed part of a name (or a functional-class construction waiting
// for its closing word). Frames are created only by the parser and freed only
// by NameParser::PopScope.
struct ParseScope {
  ParseScope* parent = nullptr;
  std::vector<StereoPrefix> stereo;
  std::int32_t closer = 0;  // closing token code
  std::uint32_t multiplier = 1;
  AttachmentRecord* committed = nullptr;
  AttachmentRecord* pending = nullptr;
  AttachmentRecord* mark = nullptr;
  LocantQueue locants;
  ParseFragment* outerFragment = nullptr;  // owned
};

class NameParser;
struct ChainWord;

// A replacement for the parse driver: while one is installed,
// NameParser::Parse runs it instead of the driver. Tests install scripted
// steps that build through the model API. Returns the previous step; null
// restores the driver.
using NameParseStep = bool (*)(NameParser& parser);
NameParseStep SetNameParseStep(NameParseStep step);

class NameParser {
 public:
  // Normalises the name into the lexer and opens the outermost scope.
  NameParser(ROVeza::ZQMolBase& molecule, const char* name);
  // Frees every frame, fragment and record; the molecule keeps its atoms.
  ~NameParser();
  NameParser(const NameParser&) = delete;
  NameParser& operator=(const NameParser&) = delete;

  // Runs the parse driver (or an installed replacement); true when the whole
  // name was understood.
  bool Parse();
  // The driver itself: the loop over states and structural tokens.
  bool RunDriver();
  // Ready for the next component: every frame popped and one new outermost
  // frame, fragments deleted, ionic cleared, state 0. The lexer position and
  // the stereo descriptors stay.
  void Reset();
  // Closes the innermost frame, freeing its records, locant queue and outer
  // fragment; its parent becomes the innermost frame.
  void PopScope();
  // Sets the stereo that the descriptors ask for: 'R'/'S' on atoms, 'E'/'Z'
  // on an atom's first double bond and on bonds; the 'R'/'S' without a
  // locant as UnplacedStereo says. False (with a warning) when an 'R'/'S'
  // names an atom that is no tetrahedral centre, or one without a locant
  // finds not exactly one stereocentre; an atom whose ligands cannot be
  // ranked is left without stereo.
  bool ApplyStereoDescriptors();

  // ---- attachment records and scope lists (attachment_records.cpp) ----
  ParseScope* OpenScope(std::int32_t closer, bool commit);
  void CommitPending();
  void ClearCommitted();
  void ClearPending();
  void PushLocant(LocantCode code);
  void PopFirstLocant();
  void PopLastLocant();
  // A record {atom, site, kind} in front of pending. With take_locant the
  // site is the last queued locant, which is removed; on an empty queue the
  // given site stays. A null atom warns "Fatal internal error!" and a new
  // atom of atomic number 0 stands in.
  void AddAttachment(ROVeza::ZQAtomBase* atom, bool take_locant, std::int32_t kind, std::uint32_t site);
  void AddHydro(bool take_locant);
  void AddHydrogenAt(std::uint32_t site);
  void AddDehydro(bool take_locant);
  std::uint32_t CountCommitted();
  bool AttachRecords(ROVeza::ZQMolBase& mol, ParseFragment* target, AttachmentRecord* list,
                     ROVeza::ZQAtomBase* reserved, std::uint32_t reserved_count);
  bool AttachPending(ROVeza::ZQMolBase& mol, ParseFragment* target);
  bool ApplyScope(ROVeza::ZQMolBase& mol, ParseFragment* target, ROVeza::ZQAtomBase* reserved,
                  std::uint32_t reserved_count);
  bool FinishSubstituent(ROVeza::ZQMolBase& mol, ParseFragment* target);
  bool AttachOneRecord(ROVeza::ZQMolBase& mol, ParseFragment* target, ROVeza::ZQAtomBase* atom,
                       std::uint32_t key);
  // Bonds to `atom` the committed records of the current word (those after
  // the scope's mark) whose site is `locant`, while the atom has hydrogens
  // for them, and frees them.
  void AttachCommittedAt(ROVeza::ZQMolBase& mol, std::uint32_t locant, ROVeza::ZQAtomBase* atom);
  bool AttachAllToFirstAtom(ROVeza::ZQMolBase& mol, ParseFragment* target);

  // The atom budget: false, with "Structure too large: more than 100000
  // atoms!" and the position shown, when the molecule's atom index limit
  // plus `adding` exceeds kParseAtomBudget. Every step that copies or
  // multiplies built structure asks it first.
  bool CheckAtomBudget(std::uint64_t adding);
  // Raises the atom's implicit hydrogen count by `count`; a count above 255
  // does not fit the byte it is kept in: the position is shown, false.
  bool AddImplicitHydrogens(ROVeza::ZQAtomBase* atom, unsigned count);

  // ---- locants and multiplying prefixes (locant_reader.cpp) ----
  std::uint32_t ParseMultiplier();
  bool IsStandaloneA();

  // ---- copying and merging fragments (fragment_copy.cpp) ----
  ROVeza::ZQAtomBase* DuplicateSubstituent(ROVeza::ZQAtomBase* atom);
  // Merges the current fragment into `incoming` and makes it current. No
  // fragment shows the position and fails.
  bool AdoptFragment(std::unique_ptr<ParseFragment> incoming);
  bool AdoptParentRing(TokenCode token);

  // ---- substituent fragments at locants (substituent_locants.cpp) ----
  // Reads "2,3,5" into the locant queue; false (position shown) when no
  // locant starts at the cursor or a comma is not followed by one.
  bool ParseLocantList();
  // Builds the token's fragment (BuildParentFragment) once per multiplier
  // and leaves a record of kind `kind` for each copy's first atom, at the
  // queued locants when there are enough of them, else by policy 0. False,
  // position shown, when the token builds no fragment, when a repeated
  // locant would need more than 15 primes, or past the atom budget.
  bool AttachFragmentPerMultiplier(TokenCode token, std::int32_t kind);

  // ---- chain-stem words (chain_stem.cpp) ----
  // Reads the rest of a word after a carbon-count stem (n carbons, a ring
  // when cyclic; `entry` an atom the chain's last carbon is bonded to):
  // locants, unsaturation, suffix, substituent or charge ending. Ends in
  // state 3 (a substituent waits) or 5 (a parent was completed).
  bool ParseChainStemWord(unsigned n, bool cyclic, ROVeza::ZQAtomBase* entry);
  // With "EN" or "YN" next: the chain index from which an unlocated
  // multiple bond is placed, judged by the suffix after it.
  unsigned UnsaturationStartIndex(unsigned n);
  // Raises one bond of the fragment to `order`: the one at the last queued
  // plain locant, else the first single bond from `start` whose two atoms
  // both have 2 or more hydrogens. False, position shown, when none fits.
  bool PlaceMultipleBond(ParseFragment* target, unsigned order, unsigned start);

  // ---- suffix groups on chain stems (chain_suffixes.cpp) ----
  // The suffix step of a chain word (the final E elided) and the reading
  // after a kept final E; `word` is the chain word being read.
  bool ParseChainSuffix(ChainWord& word);
  bool ParseSuffixAfterFinalE(ChainWord& word);
  // The class word after "-OIC " (and after retained acid stems): its code,
  // or 0 with the position shown. "ACID AMIDE" reads as "AMIDE".
  TokenCode ParseFunctionalClassWord();

  // ---- multiplying and substituent-prefix words (prefix_words.cpp) ----
  // The driver's step for a multiplying, hydro or substituent-prefix word at
  // the cursor; false fails the parse (already reported).
  bool ParsePrefixWord(TokenCode token);

  // The anion of a salt after a cation part (acid_suffix.cpp): "DI",
  // "MONO", numerals give `count` anions; "HEMI", "SEMI", "SESQUI" set
  // `doubling`, which doubles what was built first.
  bool ParseSaltAnion(unsigned count, bool doubling);
  // A retained acid stem after "HYDRAZONO", "IMIDO", "PEROXY" or a
  // chalcogen prefix (acid_rows.cpp); `given_back` set when the prefix is
  // to be read as a linking prefix after all.
  bool ParsePrefixedAcidStem(TokenCode prefix, bool& given_back);
  // The phenol parent: "PHEN" with "OL" or "OLATE" (driver_ring_parents.cpp).
  bool ParsePhenolParent();

  // ---- the suffix step after a parent (suffix_step.cpp) ----
  // Locants, a multiplier and the suffix word after a complete parent in
  // `fragment`; ends the name part (state 5), makes the parent a pending
  // substituent (state 3) or opens an "ESTER" or oxime scope.
  bool ParseSuffixPart();
  // One suffix word and the end of the name part (the cursor on the word).
  bool ParseSuffixWord();
  // Nesting of chain stems after parents ("...METHANEMETHANE..."): each
  // enters the chain-stem word and comes back here; past
  // kSuffixStemDepthLimit the name is refused.
  unsigned suffixStemDepth = 0;
  static constexpr unsigned kSuffixStemDepthLimit = 1000;
  // The length of the locant queue before the locants written between the
  // parent and its suffix ("-2-" of "NAPHTHALENE-2-SULFONYL"); the queued
  // locants up to it were written before the parent.
  std::uint32_t locantsBeforeSuffix = 0;
  // The second locant of a default indicated hydrogen of two ("21H,23H" of
  // porphyrin), 0 for none; set by the cyclic-parent step.
  LocantCode secondDefaultHydrogen = 0;

  // ---- ring-parent endings (ring_ending.cpp) ----
  // The ending after a ring parent of kind 1-4 (3 and 4 take a final "E"
  // and the vowel suffixes without it; 2 and 4 an added-hydrogen group);
  // h is the indicated-hydrogen locant, 0 for none, negated for one that
  // holds only when the name part ends right after the parent.
  bool ParseRingParentEnding(int kind, std::int32_t h);
  // The parent that the cyclic-parent step built, with its indicated
  // hydrogen; null while no ring parent is recognised.
  std::unique_ptr<ParseFragment> TakeParentFragment(int kind, std::int32_t h);

  // ---- element hydride parents (hydride_steps.cpp) ----
  // The element stem at the cursor and its ending: `copies` chains of
  // `length` atoms (one chain for the parent endings, copies for "YL"),
  // then the suffix step, or a pending substituent in state 3.
  bool ParseElementHydride(unsigned copies, unsigned length);
  // The lambda token at the cursor, its value ("^{5}", "*5*", "~5~", "^5",
  // "5") and "-", then a one-atom hydride of that valence and its ending.
  bool ParseLambdaHydride();

  // ---- aldehyde, oxime and acid-anion groups (suffix_groups.cpp) ----
  // Builds the group of an "-ATE" word (BuildAteGroups' table) once per
  // multiplier on the current fragment, at the queued locants when there
  // are enough of them, else by policy 0. Each group's acidic atom takes a
  // pending ester substituent when one fits, else it becomes the anion.
  // False, position shown, for another word, a missing attachment atom, a
  // repeated locant needing more than 15 primes or past the atom budget.
  bool BuildAteGroups(TokenCode token);

  // ---- suffix groups on a parent atom (parent_suffix.cpp) ----
  // Builds the group of the suffix `token` on `atom` of the parent
  // `fragment` (with `greek`, Greek locants after the groups that take
  // them), optionally with a replacement word ("THIO", "IMIDO", "OTHIOIC"
  // ...) and the locant number `c` of the atom for its element locants.
  // Returns the fragment, or null (the fragment deleted) for a token it does
  // not know or when attaching the pending prefixes failed.
  std::unique_ptr<ParseFragment> AttachParentSuffix(std::unique_ptr<ParseFragment> fragment,
                                                    ROVeza::ZQAtomBase* atom, TokenCode token, bool greek,
                                                    TokenCode replacement, unsigned c);

  // ---- retained acid stems (acid_stems.cpp) ----
  // The acid of a retained stem ("ACET", "BENZ", "OLE" ...) with the group
  // of `suffix` on its acid carbon; null, nothing built, for a stem outside
  // the tables.
  std::unique_ptr<ParseFragment> BuildAcidStem(TokenCode stem, TokenCode suffix, TokenCode replacement);

  // ---- retained diacid stems (diacid_stems.cpp) ----
  // The diacid of a retained stem ("SUCCIN", "MALON", "PHTHAL" ...) with the
  // groups of `suffix`; `third` is the acyl word read before a halide
  // suffix, else 0. Null for a stem or suffix outside the tables.
  std::unique_ptr<ParseFragment> BuildDiacidStem(TokenCode stem, TokenCode suffix, TokenCode third);

  // ---- the acid-suffix step (acid_suffix.cpp) ----
  // The words after a retained acid stem that the driver has read: "IC
  // ACID", "ALDEHYDE", "AMIDE", "OYL CHLORIDE" ..., or the stem alone as a
  // substituent; `replacement` is a replacement word read before the stem.
  bool ParseAcidSuffix(TokenCode stem, TokenCode replacement);

  // ---- small word steps (token_classes.cpp) ----
  bool ParseIonCharge();
  // A charge in parentheses at the cursor ("(2+)", "(-1)", "(III)") through
  // its ")" and an optional " CATION" or " ANION"; false after showing the
  // position for an unreadable one (`charge` is set once the value is read,
  // also when the ")" is missing).
  bool ParseChargeInParentheses(int& charge);
  bool ParseAcylHalide(TokenCode acyl);

  // ---- stereodescriptor lists (stereo_list.cpp) ----
  bool ParseStereoList(bool& consumed);

  // ---- steps that later word classes build (parse_driver.cpp) ----
  // The cyclic-parent step: the parent kind 1-4 of a ring or cyclic parent
  // name at the cursor, 0 when there is none.
  int ParseCyclicParent(std::uint32_t& value);
  // ---- ring names (cyclic_parent.cpp and the ring-name files) ----
  // The parent kind of the ring name at the cursor in `mol` (0 none); with
  // `fusion` a ring word followed by "O" is tried as a fusion prefix. A
  // default indicated-hydrogen locant is stored negated in `value` when
  // given, a second one of the same default in secondDefaultHydrogen.
  int ParseRingSystemName(ROVeza::ZQMolBase& mol, bool fusion, std::uint32_t* value);
  // "BICYCLO[a.b.c]" or "SPIRO[x.y...]" with its carbon-count stem, or
  // "CYCLO" with its stem: the saturated skeleton in assemblyFragment.
  bool ParseVonBaeyerSkeleton();
  bool ParseSpiroSkeleton();
  bool ParseCycloalkaneSkeleton();
  // "AN", or the "-2-EN", "A-1,3-DIEN", "-5-YN" groups on assemblyFragment.
  bool ParseUnsaturationEnding();
  // A Hantzsch-Widman name read from the text at the cursor (kind 0 none).
  int ParseHantzschWidmanName(ROVeza::ZQMolBase& mol, bool fusion);
  // The descriptor and base component after a fusion prefix built in `work`
  // (fragment `prefix`); the base's kind, or 0.
  int ParseFusionName(ROVeza::ZQMolBase& work, ParseFragment& prefix);

  // An o, m or p marker or an ORTHO, META or PARA word before a positional
  // word (ortho_meta_para.cpp).
  bool ParseOrthoMetaPara(LocantCode first, LocantCode second, unsigned position);

  std::int32_t state = 0;
  std::vector<std::pair<std::int32_t, ROVeza::ZQAtomBase*>> atomStereo;
  std::vector<std::pair<std::int32_t, ROVeza::ZQBondBase*>> bondStereo;
  // An 'R'/'S' descriptor without a locant, placed once the structure is
  // whole: on the one stereocentre among the atoms of the part it was given
  // for, or, when that part has none, on the one of the whole structure.
  struct UnplacedStereo {
    std::int32_t letter = 0;
    std::vector<ROVeza::ZQAtomBase*> part;
  };
  std::vector<UnplacedStereo> unplacedStereo;
  // The atoms whose bonding number the name gives by the lambda convention
  // ("1λ4,2λ4-dioxa", "λ5-phosphane"): the valence check leaves them alone.
  std::vector<ROVeza::ZQAtomBase*> givenBondingAtoms;
  ROVeza::ZQMolBase* molecule;
  NameLexer lexer;
  std::unique_ptr<ParseFragment> fragment;
  std::unique_ptr<ParseFragment> assemblyFragment;
  bool ionic = false;
  ParseScope* scope = nullptr;  // innermost frame, owned with its parents
};

// A replacement for NameParser::TakeParentFragment, for tests of the ring
// endings (null restores the parser's own); returns the previous one.
using ParentFragmentTaker = std::unique_ptr<ParseFragment> (*)(NameParser& parser, int kind, std::int32_t h);
ParentFragmentTaker SetParentFragmentTaker(ParentFragmentTaker taker);

// Parses the name into the molecule (which is not cleared: pass an empty
// one) and post-processes whatever was built, also after a failed parse.
// True when the name was understood and, where one was needed, a Kekulé
// assignment was found; a failed assignment after a good parse warns
// "Failed to Kekulize structure!".
bool ParseNameToStructure(ROVeza::ZQMolBase& molecule, const char* name);

// Steps after the parse: decides the aromatic-marked bonds, perceives rings,
// moves double bonds onto terminal chalcogens, assigns Kekulé orders when
// needed, perceives aromaticity and applies the parser's stereo descriptors.
// `parsed` is the parse's result; returns the final result.
bool FinishParsedStructure(NameParser& parser, bool parsed);

// Whether one of the atom's bonds carries the aromatic mark.
bool HasAromaticBond(const ROVeza::ZQAtomBase* atom);

// True when the atom cannot be given a double bond (by its connectivity,
// valence, charge and element group).
bool CannotTakeDoubleBond(const ROVeza::ZQAtomBase* atom);

}  // namespace ZQIUPAC
