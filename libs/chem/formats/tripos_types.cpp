/*
 * Maps atoms to the type codes of kTypes and back from type text to codes. ZQTriposTypeCode picks
 * a code from the atomic number and, for C, N, O and S, from connectivity, charge, aromaticity and
 * neighbouring bonds. The ZQSetTripos* functions write those codes as string or int types, bond
 * type strings and per-element numbered atom names. ZQTriposImplicitHCount and
 * ZQSetTriposAmideAromaticBondTypes read the string types already on the atoms, so atom types must
 * be set before they are called. ZQOrderAtomsByResidue reorders atoms by their residue data.
 */
#include "chem/formats/tripos_types.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/model/residue.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/neighbour_queries.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

struct TriposType {
  const char* name;
  unsigned element;
};

// Each entry's position is its code: ZQTriposTypeName, ZQTriposTypeElement and
// ZQSetTriposTypesFromIntTypes index this array by code, so the ZQTripos* constants and this order
// go together; "Du" and "Lp" carry element 0.
constexpr std::array<TriposType, ZQTriposTypeCount> kTypes = {{
    {"Du", 0},    {"Al", 13},   {"Br", 35},   {"C.1", 6},   {"C.2", 6},    {"C.3", 6},   {"C.ar", 6},
    {"C.cat", 6}, {"Ca", 20},   {"Cl", 17},   {"F", 9},     {"H", 1},      {"I", 53},    {"K", 19},
    {"Li", 3},    {"Lp", 0},    {"N.1", 7},   {"N.2", 7},   {"N.3", 7},    {"N.4", 7},   {"N.am", 7},
    {"N.ar", 7},  {"N.pl3", 7}, {"Na", 11},   {"O.2", 8},   {"O.3", 8},    {"O.co2", 8}, {"P.3", 15},
    {"S.2", 16},  {"S.3", 16},  {"S.o", 16},  {"S.o2", 16}, {"Si", 14},
}};


bool HasDoubleBond(const ZQAtomBase& atom) {
  for (BondIter b(atom.IterBonds()); !b.AtEnd(); ++b)
    if (b->GetOrder() == 2) return true;
  return false;
}

bool DoubleBondToOxygen(const ZQAtomBase& atom) {
  for (BondIter b(atom.IterBonds()); !b.AtEnd(); ++b)
    if (b->GetOrder() == 2 && b->OtherEnd(&atom)->GetAtomicNumber() == 8) return true;
  return false;
}

// Counts neighbouring oxygens that have this atom as their only neighbour, whatever the bond
// order; two or more mark the carboxylate-like carbon that OxygenType and ZQIsCarboxylateCarbon
// look for.
unsigned TerminalOxygens(const ZQAtomBase& atom) {
  unsigned count = 0;
  for (AtomIter n(atom.IterNbrs()); !n.AtEnd(); ++n)
    if (n->GetAtomicNumber() == 8 && n->GetConnectivity() == 1) ++count;
  return count;
}

// True for exactly one double bond, which must go to a nitrogen of charge +1, together with at
// least one single bond to a neutral nitrogen; a double bond to anything else rejects at once. For
// example C(=[NH2+])N gives doubles 1 and singleToNeutralN true.
bool Amidinium(const ZQAtomBase& atom) {
  unsigned doubles = 0;
  bool singleToNeutralN = false;
  for (BondIter b(atom.IterBonds()); !b.AtEnd(); ++b) {
    const ZQAtomBase* other = b->OtherEnd(&atom);
    const bool nitrogen = other->GetAtomicNumber() == 7;
    if (b->GetOrder() == 2) {
      if (!nitrogen || other->GetFormalCharge() != 1) return false;
      ++doubles;
    } else if (b->GetOrder() == 1 && nitrogen && other->GetFormalCharge() == 0) {
      singleToNeutralN = true;
    }
  }
  return doubles == 1 && singleToNeutralN;
}

// Planar when the nitrogen has its own double bond, or a neighbour that is aromatic, has a double
// bond, or is a three-connected carbon with charge +1 or -1.
bool PlanarNitrogen(const ZQAtomBase& atom) {
  if (HasDoubleBond(atom)) return true;
  for (AtomIter n(atom.IterNbrs()); !n.AtEnd(); ++n) {
    if (n->IsAromatic() || HasDoubleBond(*n)) return true;
    if (n->GetAtomicNumber() == 6 && n->GetConnectivity() == 3 &&
        (n->GetFormalCharge() == 1 || n->GetFormalCharge() == -1))
      return true;
  }
  return false;
}

// A positive charge is tested before aromaticity, so an aromatic cation is C.cat. After that only
// connectivity counts: one or two neighbours give C.1 whatever the bond orders, three give C.2,
// and zero or four or more give C.3.
unsigned CarbonType(const ZQAtomBase& atom) {
  if (atom.GetFormalCharge() > 0) return ZQTriposCcat;
  if (atom.IsAromatic()) return ZQTriposCar;
  if (Amidinium(atom)) return ZQTriposCcat;
  const unsigned connectivity = atom.GetConnectivity();
  if (connectivity == 1 || connectivity == 2) return ZQTriposC1;
  if (connectivity == 3) return ZQTriposC2;
  return ZQTriposC3;
}

// With two neighbours, valence below 4 gives N.2 and otherwise N.1. A neutral aromatic nitrogen
// with three neighbours is not N.ar: unless a neighbouring carbonyl carbon makes it N.am, its
// aromatic neighbours make it N.pl3. Zero, or four and more neighbours, give N.4.
unsigned NitrogenType(const ZQAtomBase& atom) {
  switch (atom.GetConnectivity()) {
    case 1:
      return ZQTriposN1;
    case 2:
      if (atom.IsAromatic()) return ZQTriposNar;
      return atom.GetValence() < 4 ? ZQTriposN2 : ZQTriposN1;
    case 3:
      if (atom.IsAromatic() && atom.GetFormalCharge() == 1) return ZQTriposNar;
      for (AtomIter n(atom.IterNbrs()); !n.AtEnd(); ++n)
        if (n->GetAtomicNumber() == 6 && DoubleBondToOxygen(*n)) return ZQTriposNam;
      return PlanarNitrogen(atom) ? ZQTriposNpl3 : ZQTriposN3;
    default:
      return ZQTriposN4;
  }
}

// An oxygen without exactly one neighbour is O.3. A terminal oxygen on a three-connected carbon
// with two or more terminal oxygens, itself included, is O.co2; otherwise charge -1 gives O.3 and
// anything else O.2, whatever the bond order.
unsigned OxygenType(const ZQAtomBase& atom) {
  if (atom.GetConnectivity() != 1) return ZQTriposO3;
  for (AtomIter n(atom.IterNbrs()); !n.AtEnd(); ++n)
    if (n->GetAtomicNumber() == 6 && n->GetConnectivity() == 3 && TerminalOxygens(*n) > 1)
      return ZQTriposOco2;
  return atom.GetFormalCharge() == -1 ? ZQTriposO3 : ZQTriposO2;
}

// Double bonds to oxygen decide first: two or more give S.o2 and one gives S.o. A terminal sulfur
// is S.2 unless its charge is -1; all other sulfurs are S.3.
unsigned SulfurType(const ZQAtomBase& atom) {
  unsigned oxygens = 0;
  for (BondIter b(atom.IterBonds()); !b.AtEnd(); ++b)
    if (b->GetOrder() == 2 && b->OtherEnd(&atom)->GetAtomicNumber() == 8) ++oxygens;
  if (oxygens > 1) return ZQTriposSo2;
  if (oxygens == 1) return ZQTriposSo;
  if (atom.GetConnectivity() == 1) return atom.GetFormalCharge() == -1 ? ZQTriposS3 : ZQTriposS2;
  return ZQTriposS3;
}

// A carbon with one bond, a triple bond to a nitrogen that has another.
bool Isocyanide(const ZQAtomBase& atom) {
  BondIter b(atom.IterBonds());
  if (b.AtEnd() || b->GetOrder() != 3) return false;
  const ZQAtomBase* n = b->OtherEnd(&atom);
  ++b;
  // After one step the iterator must be at its end, so the carbon has exactly one bond; a nitrogen
  // of degree 1 does not count.
  return b.AtEnd() && n->GetAtomicNumber() == 7 && n->GetDegree() > 1;
}

// The end nitrogen of an azide or diazo group: one bond, a double bond to a
// nitrogen of valence four.
bool AzideEnd(const ZQAtomBase& atom) {
  BondIter b(atom.IterBonds());
  if (b.AtEnd() || b->GetOrder() != 2) return false;
  const ZQAtomBase* n = b->OtherEnd(&atom);
  ++b;
  return b.AtEnd() && n->GetAtomicNumber() == 7 && n->GetExplicitValence() == 4;
}

// Turns a null string type into empty text, so the character tests and the matching below never
// read through null.
const char* TextOf(const char* text) { return text ? text : ""; }

}  // namespace

// Whole-text match against a table name, for non-null text: the upper-cased first character must
// equal the name's first character, the other letters compare without case, and other characters
// ('.', digits) must be equal. For example "c.AR" matches "C.ar", while "C.ar2" fails because
// text[4] is not the end.
bool ZQTriposTypeNameMatches(const char* text, const char* name) {
  if (std::toupper(static_cast<unsigned char>(text[0])) != name[0]) return false;
  size_t i = 1;
  for (; name[i]; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isalpha(static_cast<unsigned char>(name[i]))) {
      if (std::tolower(c) != std::tolower(static_cast<unsigned char>(name[i]))) return false;
    } else if (c != static_cast<unsigned char>(name[i])) {
      return false;
    }
  }
  return text[i] == '\0';
}

// Codes outside the table give "Du" here and element 0 below, as code 0 does.
const char* ZQTriposTypeName(unsigned code) { return code < ZQTriposTypeCount ? kTypes[code].name : "Du"; }

unsigned ZQTriposTypeElement(unsigned code) { return code < ZQTriposTypeCount ? kTypes[code].element : 0; }

// The search starts at 1, so "Du", empty or null text and any unknown name all give 0; the first
// matching entry wins.
unsigned ZQTriposTypeCodeFromText(const char* text) {
  if (!text || !*text) return 0;
  for (unsigned code = 1; code < ZQTriposTypeCount; ++code)
    if (ZQTriposTypeNameMatches(text, kTypes[code].name)) return code;
  return 0;
}

// Element 0 is Lp only when its string type is exactly "Lp", case included, and Du otherwise.
// Elements missing from the switch give Du, which the ZQSetTripos* functions report as untyped.
unsigned ZQTriposTypeCode(const ZQAtomBase& atom) {
  switch (atom.GetAtomicNumber()) {
    case 0: {
      const char* type = TextOf(atom.GetStringType());
      return type[0] == 'L' && type[1] == 'p' && !type[2] ? ZQTriposLp : ZQTriposDu;
    }
    case 1: return ZQTriposH;
    case 3: return ZQTriposLi;
    case 6: return CarbonType(atom);
    case 7: return NitrogenType(atom);
    case 8: return OxygenType(atom);
    case 9: return ZQTriposF;
    case 11: return ZQTriposNa;
    case 13: return ZQTriposAl;
    case 14: return ZQTriposSi;
    case 15: return ZQTriposP3;
    case 16: return SulfurType(atom);
    case 17: return ZQTriposCl;
    case 19: return ZQTriposK;
    case 20: return ZQTriposCa;
    case 35: return ZQTriposBr;
    case 53: return ZQTriposI;
    default: return ZQTriposDu;
  }
}

// Works from the atom's current string type rather than from ZQTriposTypeCode; v is the explicit
// valence and q the formal charge. The result is not clamped: a C.3 with explicit valence 5 gives
// -1.
int ZQTriposImplicitHCount(const ZQAtomBase& atom) {
  const int v = static_cast<int>(atom.GetExplicitValence());
  const int q = atom.GetFormalCharge();
  switch (ZQTriposTypeCodeFromText(TextOf(atom.GetStringType()))) {
    case ZQTriposBr: case ZQTriposCl: case ZQTriposF: case ZQTriposI:
      // A halogen gets one hydrogen only when it has no bonds and a partial charge of at least
      // 0.5.
      return v == 0 && atom.GetPartialCharge() >= 0.5 ? 1 : 0;
    case ZQTriposC1:
      // A neutral alkyne end carbon has v 3 and gets 4 - 3 = 1; an isocyanide carbon, also with v
      // 3, gets 3 - 3 = 0.
      return q != 0 || Isocyanide(atom) ? 3 - v : 4 - v;
    case ZQTriposC2:
      // An sp2 carbon without a multiple bond is a carbanion or a cation.
      return q != 0 || !ZQHasMultipleBond(&atom) ? 3 - v : 4 - v;
    case ZQTriposC3:
      return q != 0 ? 3 - v : 4 - v;
    case ZQTriposCar:
      // One hydrogen on a ring carbon with two ring bonds, whichever of
      // them is double: never more.
      return 3 - static_cast<int>(atom.GetDegree());
    case ZQTriposN4: case ZQTriposSi:
      return 4 - v;
    case ZQTriposCcat:
      return 3 - v;
    case ZQTriposP3:
      // A charged P uses 3 + q - v: charge +1 with four single bonds gives 0. A neutral P with a
      // multiple bond counts as pentavalent: P(=O)(C)C has v 4 and gets 5 - 4 = 1.
      if (q != 0) return 3 + q - v;
      return ZQHasMultipleBond(&atom) ? 5 - v : 3 - v;
    case ZQTriposNar:
      return 3 + q - v;
    case ZQTriposN2:
      // An azide or diazo end has one double bond, so v is 2 and 2 - v gives 0.
      if (q == 0 && AzideEnd(atom)) return 2 - v;
      return 3 + q - v;
    case ZQTriposN3: case ZQTriposNam: case ZQTriposNpl3:
      // A double bond makes no ammonium: a neutral amidine or guanidine
      // has the types of its cation.
      return 3 + q - v;
    case ZQTriposO2: case ZQTriposO3: case ZQTriposS2: case ZQTriposS3:
      // One single bond: a hydroxy or sulfanyl group (also an enol or an
      // oxime typed as sp2), whatever its neighbour.
    case ZQTriposOco2:
      // Oxygen and sulfur types share 2 + q - v: a hydroxy O.3 with one single bond gets 1, and an
      // O.co2 of charge -1 with one bond gets 0.
      return 2 + q - v;
    default:
      // The remaining types (N.1, S.o, S.o2, H, the metals, Lp and Du) get no hydrogens.
      return 0;
  }
}

// The same test that makes OxygenType return O.co2 for the terminal oxygens of this carbon.
bool ZQIsCarboxylateCarbon(const ZQAtomBase& atom) {
  return atom.GetAtomicNumber() == 6 && atom.GetConnectivity() == 3 && TerminalOxygens(atom) >= 2;
}

// Every atom gets a string type, "Du" included, and typing goes on after an untyped atom; the
// result is false when any atom got code 0.
bool ZQSetTriposAtomTypes(ZQMolBase& mol) {
  bool all = true;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const unsigned code = ZQTriposTypeCode(*a);
    all = all && code != 0;
    a->SetStringType(ZQTriposTypeName(code));
  }
  return all;
}

// As above, with the numeric code stored as the int type, which ZQSetTriposTypesFromIntTypes turns
// back into names.
bool ZQSetTriposIntTypes(ZQMolBase& mol) {
  bool all = true;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const unsigned code = ZQTriposTypeCode(*a);
    all = all && code != 0;
    a->SetIntType(static_cast<int>(code));
  }
  return all;
}

bool ZQSetTriposTypesFromIntTypes(ZQMolBase& mol) {
  bool all = true;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const int code = a->GetIntType();
    // Only codes 1 to ZQTriposTypeCount - 1 are known; 0, negative and larger values become "Du"
    // and make the result false.
    const bool known = code >= 1 && code < static_cast<int>(ZQTriposTypeCount);
    all = all && known;
    a->SetStringType(known ? kTypes[static_cast<unsigned>(code)].name : "Du");
  }
  return all;
}

void ZQSetTriposBondTypes(ZQMolBase& mol) {
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    // An aromatic bond is "ar" whatever its order; only non-aromatic single bonds go through the
    // amide check.
    if (b->IsAromatic()) {
      b->SetStringType("ar");
      continue;
    }
    const unsigned order = b->GetOrder();
    if (order == 1) {
      const ZQAtomBase* begin = b->GetBeginAtom();
      const ZQAtomBase* end = b->GetEndAtom();
      // A single bond between a three-connected nitrogen and a three-connected carbon that has a
      // double bond to oxygen, in either direction.
      const auto amide = [](const ZQAtomBase* n, const ZQAtomBase* c) {
        return n->GetAtomicNumber() == 7 && n->GetConnectivity() == 3 && c->GetAtomicNumber() == 6 &&
               c->GetConnectivity() == 3 && DoubleBondToOxygen(*c);
      };
      if (amide(begin, end) || amide(end, begin)) {
        b->SetStringType("am");
        continue;
      }
    }
    // Orders 1 to 9 become one digit, larger orders their decimal text, and order 0 "du": order 2
    // gives "2", order 12 gives "12".
    if (order != 0 && order < 10) {
      const char text[2] = {static_cast<char>('0' + order), '\0'};
      b->SetStringType(text);
    } else if (order != 0) {
      b->SetStringType(std::to_string(order));
    } else {
      b->SetStringType("du");
    }
  }
}

void ZQSetTriposAmideAromaticBondTypes(ZQMolBase& mol) {
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    const unsigned t1 = ZQTriposTypeCodeFromText(TextOf(b->GetBeginAtom()->GetStringType()));
    const unsigned t2 = ZQTriposTypeCodeFromText(TextOf(b->GetEndAtom()->GetStringType()));
    const auto pair = [&](unsigned x, unsigned y) { return (t1 == x && t2 == y) || (t1 == y && t2 == x); };
    // C.2 with O.co2 and C.cat with N.pl3 become "ar", N.am with S.o2 becomes "am", in either atom
    // order; every other bond keeps its type.
    if (pair(ZQTriposC2, ZQTriposOco2) || pair(ZQTriposCcat, ZQTriposNpl3))
      b->SetStringType("ar");
    else if (pair(ZQTriposNam, ZQTriposSo2))
      b->SetStringType("am");
  }
}

// Numbers atoms per element in molecule order: the first carbon is C1 and the next C2, and the
// first oxygen is O1 whatever lies between them.
void ZQSetTriposAtomNames(ZQMolBase& mol) {
  // Counters for elements 1..111, then one for "Lp" and one for "Du".
  std::array<unsigned, 114> counters;
  counters.fill(1);
  char name[32];
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const unsigned z = a->GetAtomicNumber();
    if (z >= 1 && z <= 111) {
      std::snprintf(name, sizeof name, "%s%u", ZQElementSymbolByNumber(z), counters[z]++);
    } else if (ZQTriposTypeCode(*a) == ZQTriposLp) {
      std::snprintf(name, sizeof name, "Lp%u", counters[112]++);
    } else {
      std::snprintf(name, sizeof name, "Du%u", counters[113]++);
    }
    a->SetName(name);
  }
}

void ZQOrderAtomsByResidue(ZQMolBase& mol) {
  struct Entry {
    ZQAtomBase* atom;
    const ZQResidue* residue;  // null without residue data
  };
  std::vector<Entry> entries;
  entries.reserve(mol.AtomCount());
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    ZQAtomBase* atom = &*a;
    entries.push_back({atom, atom->HasData(ZQTagResidue) ? &ZQResidueOfAtom(*atom) : nullptr});
  }
  const auto before = [](const Entry& a, const Entry& b) {
    // Atoms with residue data come before those without, and two atoms without residue data
    // compare equal.
    if (!a.residue || !b.residue) return a.residue && !b.residue;
    const ZQResidue& x = *a.residue;
    const ZQResidue& y = *b.residue;
    // Model numbers are compared as unsigned, so a negative model number sorts after every
    // non-negative one.
    if (x.modelNumber != y.modelNumber)
      return static_cast<unsigned>(x.modelNumber) < static_cast<unsigned>(y.modelNumber);
    if (x.chain != y.chain) {
      // A blank chain sorts after every named chain.
      if (x.chain == ' ') return false;
      if (y.chain == ' ') return true;
      return static_cast<unsigned char>(x.chain) < static_cast<unsigned char>(y.chain);
    }
    if (x.residueNumber != y.residueNumber) return x.residueNumber < y.residueNumber;
    // Insertion codes are compared as unsigned bytes, so a blank ' ' comes before 'A'.
    return static_cast<unsigned char>(x.insertionCode) < static_cast<unsigned char>(y.insertionCode);
  };
  // The stable sort keeps the current order among atoms with equal keys, including all the atoms
  // without residue data at the end.
  std::stable_sort(entries.begin(), entries.end(), before);
  std::vector<ZQAtomBase*> order;
  order.reserve(entries.size());
  for (const Entry& e : entries) order.push_back(e.atom);
  mol.OrderAtoms(order);
}

}  // namespace ROVeza
