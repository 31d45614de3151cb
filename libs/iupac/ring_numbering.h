#pragma once
// The numbering of ring systems: every ring atom receives its LocantCode in
// its AtomRecord, at which the naming core then cites suffixes, prefixes,
// hydro prefixes and ion endings.
//
// - Monocycles: the 2n walks of the ring are compared under a fixed list
//   of criteria (heteroatoms, free valences, hydro positions, multiple
//   bonds, substituents and their names) and the best is kept.
// - Named polycycles: the numbering template of the ring-name record
//   (labels as isotope masses carrying the final locants) is matched onto
//   the ring system and the best match is kept.
// - Fused polycycles named by fusion rules: the sequence templates of
//   NumberingTable give the peripheral order; letters are added by rule and
//   the orientation with the lowest heteroatom and fusion locants wins.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "iupac/locants.h"
#include "iupac/name_records.h"
#include "iupac/naming_context.h"
#include "iupac/ring_system.h"
#include "iupac/ring_tables.h"

namespace ROVeza {
class ZQAtomBase;
class ZQMolBase;
class ZQSubSearch;
}  // namespace ROVeza

namespace ZQIUPAC {

// Modes of monocycle naming and numbering: a parent or substituent ring, a
// fusion prefix component, a fusion base component.
enum RingNamingMode : int { kRingParentMode = 0, kFusionPrefixMode = 1, kFusionBaseMode = 2 };

// Chooses the numbering of the monocycle, rotates the path to it, sets its
// uniform flag and, unless the ring is uniform, writes the plain locants
// 1..n into the AtomRecords of its atoms. hetero: heteroatoms take part in
// the criteria; hydro: hydro positions and connectivity do. namedDoubleBond:
// the locant k of a double bond that the ring's name fixes ("2-pyrazoline",
// "3-imidazoline": the double bond joins positions k and k + 1), 0 when the
// name fixes none; right after the heteroatom criteria, a numbering that
// puts a double bond there wins. bondLocants: the name cites the locants of
// the ring's multiple bonds (a cycloalkene name with replacement prefixes),
// so after the heteroatoms and attachments they take the lowest locants, as
// in a carbocycle.
void NumberMonocycle(RingPath& path, NamingContext& context, bool hetero, bool hydro, int mode,
                     unsigned namedDoubleBond = 0, bool bondLocants = false);

// True when numbering a of the path is strictly preferred to numbering b.
bool CompareRingNumberings(NamingContext& context, const RingPath& path, int a, int b,
                           bool hetero, bool hydro, int mode, unsigned namedDoubleBond = 0);

// The plain-number LocantCode of a template label m: number m mod 100,
// letter (m mod 1000) / 100, one prime from 1000 (104 is 4a, 1003 is 3');
// label 0 is the unspecified locant.
LocantCode TemplateLabelToLocant(unsigned label);

// Called once per match of a template's query: the query atoms in the
// query's order and the ring atoms they are mapped to, count of each.
// Returning false asks for no further matches.
using TemplateMatchVisitor = std::function<bool(const ROVeza::ZQAtomBase* const* query,
                                                ROVeza::ZQAtomBase* const* ring, unsigned count)>;

// The matches of a template's search (built from a template molecule with
// atom options only, as the numbering builds it) on the ring molecule: the
// same matches in the same order, up to the same limit and with the same
// limit warning, as the search's own Match lists them. The search's plan
// closes a ring bond only after the whole BFS level around it is placed, so
// a metal bonded to ten ring atoms costs it every ordering of those ten;
// here every bond to an atom placed earlier is checked as soon as an atom is
// placed, which drops exactly the partial maps the plan would drop later.
// Returns the number of matches.
unsigned MatchNumberingTemplate(const ROVeza::ZQSubSearch& search, const ROVeza::ZQMolBase& ring,
                                const TemplateMatchVisitor& visit);

// Numbers the ring molecule (whose atoms carry the part's atom indexes as
// map numbers) from a ring-name template. exact: the template is matched
// with aromaticity on the ring system itself; otherwise on its saturated
// skeleton, and hydro positions take part in the choice.
void NumberRingFromTemplate(NamingContext& context, const ROVeza::ZQMolBase& ring,
                            const char* templ, bool exact);

// One numbering of a ring system given outright: each ring atom's map
// number (the part's atom index) with its locant.
using ExplicitNumbering = std::vector<std::pair<unsigned, LocantCode>>;

// Every numbering that a ring-name template gives the ring molecule, one per
// match in the order of the matches (matched as NumberRingFromTemplate
// matches it), whatever the substituents.
std::vector<ExplicitNumbering> TemplateNumberings(const ROVeza::ZQMolBase& ring, const char* templ,
                                                  bool exact);

// The orders of a ring copy's bonds by bond index, one way of placing the
// double bonds of its mancude rings.
using BondOrderForm = std::vector<std::uint8_t>;

// Of numberings that the ring system's name allows alike (the orientations
// of a von Baeyer bicycle or a spiro system), writes the one with the
// lowest locants for, in turn: the heteroatoms together, the heteroatoms in
// order of seniority, free valences and principal groups
// (AttachmentWeight), the multiple bonds of the ring copy, the
// substituents, and then the substituents' names in locant order. The
// earliest of equal candidates is kept, so the first candidate stands when
// nothing tells them apart. With forms, the multiple bonds of each
// candidate are those of the form that gives them the lowest locants, and
// the form of the candidate taken is returned (0 otherwise).
std::size_t NumberByLowestLocants(NamingContext& context, const ROVeza::ZQMolBase& ring,
                                  const std::vector<ExplicitNumbering>& candidates,
                                  const std::vector<BondOrderForm>& forms = {});

// The lists by which orientations of a NumberingTable skeleton compete, in
// comparison order: heteroatom locants, their seniority indexes, fusion
// carbon locants, fusion heteroatom locants, and 1 per non-fusion
// heteroatom (0 per fusion heteroatom).
struct FusionNumberingCandidate {
  LocantList heteroLocants;
  LocantList heteroSeniority;
  LocantList fusionCarbons;
  LocantList fusionHeteroatoms;
  LocantList interior;
};

// -1, 0 or 1: the first list that differs decides (CompareLocantSets).
int CompareLocantCriteria(const FusionNumberingCandidate& a, const FusionNumberingCandidate& b);

// Tries every template of the run that starts at first on the ring
// molecule and writes the locants of the best orientation.
void ApplyNumberingTemplates(NamingContext& context, const ROVeza::ZQMolBase& ring,
                             const NumberingRecord* first);

// The fusion route of polycycles: looks the bare skeleton up in
// NumberingTable, names the system by fusion rules and numbers it from the
// table, then adds hydro prefixes and ion endings. False when the skeleton
// is absent, left to von Baeyer names, or not named by fusion rules.
bool NumberByNumberingTable(const ROVeza::ZQMolBase& ring, NamingContext& context,
                            NameFragment& fragment);

}  // namespace ZQIUPAC
