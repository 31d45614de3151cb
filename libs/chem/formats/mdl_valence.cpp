/*
 * Maps an element and formal charge to the valence an MDL atom is assumed to have, then turns that
 * into implicit hydrogens. RowOf picks an element's row of nine charge columns.
 * ZQMDLDefaultValence walks that column's ladder of digits against the valence the bonds already
 * give. ZQMDLDefaultValenceHydrogens subtracts the explicit valence from the result. A static
 * initialiser in this file installs that hydrogen count as the MDL valence rule when the program
 * starts.
 */
#include "chem/formats/mdl_valence.h"

#include "chem/model/atom_base.h"
#include "chem/perceive/implicit_hydrogens.h"

namespace ROVeza {

namespace {

// Allowed valences of one (element, charge) pair as a ladder of digits: the
// first value not below the current valence is taken, else the last one.
// Null: no entry.
using Ladder = const char*;

// Charges -3 .. +5 in this order.
struct ChargeRow {
  // Column q + 3 holds charge q: index 0 is -3, index 3 is neutral, index 8 is +5.
  Ladder byCharge[9];
};

// Elements without a row get this one: every column is null, so the valence is returned unchanged
// and no hydrogens are implied.
constexpr ChargeRow kNone = {{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
//                                  -3       -2       -1       0        +1       +2       +3       +4       +5
constexpr ChargeRow kHydrogen =   {{nullptr, nullptr, nullptr, "1",     nullptr, nullptr, nullptr, nullptr, nullptr}};
constexpr ChargeRow kAlkali =     {{nullptr, nullptr, nullptr, "1",     nullptr, nullptr, nullptr, nullptr, nullptr}};
constexpr ChargeRow kAlkaline =   {{nullptr, nullptr, nullptr, "2",     "1",     nullptr, nullptr, nullptr, nullptr}};
constexpr ChargeRow kBoron =      {{"2",     "35",    "4",     "3",     "2",     "1",     nullptr, nullptr, nullptr}};
constexpr ChargeRow kAluminium =  {{"246",   "35",    "4",     "3",     "2",     "1",     nullptr, nullptr, nullptr}};
constexpr ChargeRow kGallium =    {{"246",   "35",    "4",     "3",     nullptr, "1",     nullptr, nullptr, nullptr}};
constexpr ChargeRow kIndium =     {{"246",   "35",    "24",    "3",     nullptr, "1",     nullptr, nullptr, nullptr}};
constexpr ChargeRow kThallium =   {{"246",   "35",    "24",    "13",    nullptr, nullptr, nullptr, nullptr, nullptr}};
constexpr ChargeRow kCarbon =     {{"1",     "2",     "35",    "4",     "3",     "2",     "1",     nullptr, nullptr}};
constexpr ChargeRow kSilicon =    {{"1357",  "246",   "35",    "4",     "3",     "2",     "1",     nullptr, nullptr}};
constexpr ChargeRow kGermanium =  {{"1357",  "246",   "35",    "4",     "3",     nullptr, "1",     nullptr, nullptr}};
constexpr ChargeRow kTinLead =    {{"1357",  "246",   "35",    "24",    "3",     nullptr, "1",     nullptr, nullptr}};
constexpr ChargeRow kNitrogen =   {{nullptr, "1",     "2",     "35",    "4",     "3",     "2",     "1",     nullptr}};
constexpr ChargeRow kPhosphorus = {{nullptr, "1357",  "246",   "35",    "4",     "3",     "2",     "1",     nullptr}};
constexpr ChargeRow kArsenic =    {{nullptr, "1357",  "246",   "35",    "4",     "3",     nullptr, "1",     nullptr}};
constexpr ChargeRow kAntimony =   {{nullptr, "1357",  "246",   "35",    "24",    "3",     nullptr, "1",     nullptr}};
constexpr ChargeRow kOxygen =     {{nullptr, nullptr, "1",     "2",     "35",    "4",     "3",     "2",     "1"}};
constexpr ChargeRow kSulfur =     {{nullptr, nullptr, "1357",  "246",   "35",    "4",     "3",     "2",     "1"}};
constexpr ChargeRow kSelenium =   {{nullptr, nullptr, "1357",  "246",   "35",    "4",     "3",     nullptr, "1"}};
constexpr ChargeRow kTellurium =  {{nullptr, nullptr, "1357",  "246",   "35",    "24",    "3",     nullptr, "1"}};
constexpr ChargeRow kFluorine =   {{nullptr, nullptr, nullptr, "1",     "2",     "35",    "4",     "3",     "2"}};
constexpr ChargeRow kChlorine =   {{nullptr, nullptr, nullptr, "1357",  "246",   "35",    "4",     "3",     "2"}};
constexpr ChargeRow kBromine =    {{nullptr, nullptr, nullptr, "1357",  "246",   "35",    "4",     "3",     nullptr}};
constexpr ChargeRow kIodine =     {{nullptr, nullptr, nullptr, "1357",  "246",   "35",    "24",    "3",     nullptr}};

const ChargeRow& RowOf(unsigned z) {
  switch (z) {
    case 1: return kHydrogen;
    case 3: case 11: case 19: case 37: case 55: case 87: return kAlkali;
    case 4: case 12: case 20: case 38: case 56: case 88: return kAlkaline;
    case 5: return kBoron;
    case 13: return kAluminium;
    case 31: return kGallium;
    case 49: return kIndium;
    case 81: return kThallium;
    case 6: return kCarbon;
    case 14: return kSilicon;
    case 32: return kGermanium;
    case 50: case 82: return kTinLead;
    case 7: return kNitrogen;
    case 15: return kPhosphorus;
    case 33: return kArsenic;
    case 51: case 83: return kAntimony;
    case 8: return kOxygen;
    case 16: return kSulfur;
    case 34: return kSelenium;
    case 52: case 84: return kTellurium;
    case 9: return kFluorine;
    case 17: return kChlorine;
    case 35: return kBromine;
    case 53: case 85: return kIodine;
    default: return kNone;
  }
}

// The comma expression calls the installer during static initialisation of this file; the bool
// only exists to make that call happen.
[[maybe_unused]] const bool g_installed = (ZQInstallMDLValenceRule(), true);

}  // namespace

unsigned ZQMDLDefaultValence(unsigned v, int q, unsigned z) {
  // Charges outside -3..+5 have no column, so the valence given is kept.
  if (q < -3 || q > 5) return v;
  const Ladder ladder = RowOf(z).byCharge[q + 3];
  if (!ladder) return v;
  unsigned value = 0;
  // Rungs are tried in order and the first one not below v wins. For neutral nitrogen "35": v = 2
  // gives 3 and v = 4 gives 5. When v is above every rung (v = 6), the loop ends holding the last
  // rung, 5.
  for (const char* p = ladder; *p; ++p) {
    value = static_cast<unsigned>(*p - '0');
    if (value >= v) break;
  }
  return value;
}

unsigned ZQMDLDefaultValenceHydrogens(const ZQAtomBase* atom) {
  // A null atom implies no hydrogens.
  if (!atom) return 0;
  const unsigned v = atom->GetExplicitValence();
  const unsigned d = ZQMDLDefaultValence(v, atom->GetFormalCharge(), atom->GetAtomicNumber());
  // When the default does not exceed the explicit valence, the count is 0. For example, nitrogen
  // at valence 6 gets default 5 and so 0 hydrogens. For carbon with charge -1 ("35") at valence 4,
  // the default is 5, giving 1 hydrogen.
  return d > v ? d - v : 0;
}

void ZQInstallMDLValenceRule() { ZQSetMDLValenceRule(&ZQMDLDefaultValenceHydrogens); }

}  // namespace ROVeza
