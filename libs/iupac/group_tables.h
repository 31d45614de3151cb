#pragma once
// The compiled characteristic-group tables: first-pass entries by element,
// the refinement rule lists of passes 2 to 4, the kind of every perception
// code (with its style condition), the member codes of every kind and the
// kind names. The perception and kind code read them; tests and table
// checks count them.

#include <cstdint>
#include <span>

namespace ZQIUPAC {

// Number of perception codes (0..1048) and of group kinds (0..585).
constexpr int kGroupCodeLimit = 1049;
constexpr int kGroupKindLimit = 586;

enum class Pass1Condition : std::uint8_t {
  kNone,
  kOneDoubleBond,       // exactly one double bond
  kTwoDoubleBonds,      // exactly two double bonds
  kThreeDoubleBonds,    // exactly three double bonds
  kTripleBond,          // a triple bond
  kDoubleNbrCarbon,     // the neighbour across the first double bond is carbon
  kDoubleNbrNotCarbon,  // ... is not carbon (or there is no double bond)
  kFirstNbrCarbon,      // the first neighbour is carbon
  kFirstNbrNotCarbon,   // ... is not carbon
};

// One first-pass entry: the code of an atom of the element with this
// charge, a bond count in [minBonds, maxBonds], this valence, an implicit
// hydrogen count whose bit is set in hydrogenMask (0xffff: any count) and
// the condition.
struct Pass1Entry {
  std::uint8_t element;
  std::int8_t charge;
  std::uint8_t minBonds;
  std::uint8_t maxBonds;
  std::uint8_t valence;
  std::uint16_t hydrogenMask;
  Pass1Condition condition;
  std::int16_t code;
};

enum class RuleTestKind : std::uint8_t {
  kCountSum,            // the counts of the operand codes add up to target
  kDoublePartner,       // the partner across the first double bond has a code
                        // in one of the operand ranges (pairs lo, hi)
  kTriplePartner,       // the same across the first triple bond
  kDoubleBondToCarbon,  // the atom has a double bond to carbon
};

struct GroupRule {
  RuleTestKind kind;
  std::uint8_t target;
  std::uint16_t firstOperand;
  std::uint16_t operandCount;
  // The code given when the test holds, or -1: the list subList decides.
  std::int16_t result;
  std::uint16_t subList;
};

struct GroupRuleList {
  std::uint16_t firstRule;
  std::uint16_t ruleCount;
  // The code given when no rule holds, or -1: the code stays unchanged.
  std::int16_t elseCode;
};

struct GroupRuleEntry {
  std::uint8_t pass;  // 2, 3 or 4
  std::int16_t code;
  std::uint16_t list;
};

// The kind of one code: kindWhenSet when any style flag of flagMask (bit k
// = flag k) is set, else kindOtherwise. Codes without a style condition
// have flagMask 0 and the same kind twice.
struct GroupKindEntry {
  std::uint16_t kindWhenSet;
  std::uint16_t kindOtherwise;
  std::uint32_t flagMask;
};

// Counts of the tables as transcribed, for checks.
struct GroupTableCounts {
  int pass1Entries;       // lines of the first-pass table
  int kindListEntries;    // code or code-range entries of the kind list
  int kindListedCodes;    // codes those entries cover
  int kindStyleRows;      // rows of the style-dependent kinds
  int memberRows;         // rows of the member table
  int namedKinds;         // kinds that have a name
};

namespace group_tables {

std::span<const Pass1Entry> Pass1Entries();
// The first-pass entries of one element, in the order they are tried; empty
// for an element without a list.
std::span<const Pass1Entry> Pass1EntriesOf(unsigned atomicNumber);

std::span<const GroupRuleEntry> RuleEntries();
std::span<const GroupRuleList> RuleLists();
std::span<const GroupRule> Rules();
std::span<const std::uint16_t> RuleOperands();
// The rule list of an entry code of a refinement pass (2..4), or -1 when the
// code is not an entry code of that pass.
int RuleListOf(int pass, int code);

// The kind entry of a code in 0..1048.
const GroupKindEntry& KindOfCode(int code);
// The pass-1 member codes of a kind in 0..585, ascending.
std::span<const std::uint16_t> MemberCodesOf(int kind);
// The name of a kind in 0..585, or null for a kind without a name.
const char* KindNameOf(int kind);

GroupTableCounts Counts();

}  // namespace group_tables

}  // namespace ZQIUPAC
