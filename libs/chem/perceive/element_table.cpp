/*
 * Answers per-element questions from the tables in element_data.inc, indexed by atomic number:
 * symbol text in both directions, the most common isotope, the average weight, exact isotope
 * masses and five radius sets. Each lookup checks the number against its table's last index and
 * returns a fixed default beyond it. The Assign functions write one radius per atom using the same
 * lookups.
 */
#include "chem/perceive/element_table.h"

#include <cctype>
#include <cstring>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

// kIsotopes must be ordered by mass number and then by atomic number, the order that FindIsotope's
// binary search assumes.
struct IsotopeRecord {
  int atomicNumber;
  int massNumber;
  double mass;
};

#include "element_data.inc"

// Symbol and most-common-isotope lookups stop at element 111; weight and radius lookups go up to
// 118.
constexpr unsigned kLastSymbol = 111;
constexpr unsigned kLastWeight = 118;

enum RadiusSet { kCovalent = 0, kVdW = 1, kAlternate = 2, kFourth = 3, kFifth = 4 };

// A negative table entry marks an element with no radius in that set and yields the caller's
// default, as does any z above 118.
double Radius(RadiusSet set, unsigned z, double unlisted) {
  if (z > kLastWeight) return unlisted;
  const double r = kRadii[set][z];
  return r < 0.0 ? unlisted : r;
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool Ends(char c) { return c == '\0' || c == ' '; }

// Digit of a systematic element symbol: n u b t q p h s o e for 0 to 9.
int SystematicDigit(char c) {
  // strchr also finds the terminating NUL of kDigits, so c == '\0' is excluded explicitly; for
  // example 'b' gives 2 and 'e' gives 9.
  static const char kDigits[] = "nubtqphsoe";
  const char* hit = std::strchr(kDigits, c);
  return (hit != nullptr && c != '\0') ? static_cast<int>(hit - kDigits) : -1;
}

template <class F>
void AssignRadii(ZQMolBase& mol, F radius) {
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    a->SetRadius(radius(*a));
}

}  // namespace

const char* ZQElementSymbolByNumber(unsigned atomicNumber) {
  return atomicNumber <= kLastSymbol ? kElementSymbols[atomicNumber] : "";
}

unsigned ZQAtomicNumberFromSymbol(const char* text) {
  if (text == nullptr || Ends(text[0])) return 0;
  const char first = Upper(text[0]);
  // A lone letter is mapped only through this switch; D and T read as hydrogen, and any other
  // letter gives 0.
  if (Ends(text[1])) {
    switch (first) {
      case 'H': case 'D': case 'T': return 1;
      case 'B': return 5;
      case 'C': return 6;
      case 'N': return 7;
      case 'O': return 8;
      case 'F': return 9;
      case 'P': return 15;
      case 'S': return 16;
      case 'K': return 19;
      case 'V': return 23;
      case 'Y': return 39;
      case 'I': return 53;
      case 'W': return 74;
      case 'U': return 92;
      default: return 0;
    }
  }
  const char second = Lower(text[1]);
  if (Ends(text[2])) {
    // The first letter is upper-cased and the second lower-cased before comparing with the table,
    // so "CL" and "cl" both read as "Cl"; single-letter table symbols never match because s[1]
    // must not be NUL.
    for (unsigned z = 1; z <= kLastSymbol; ++z) {
      const char* s = kElementSymbols[z];
      if (s[0] == first && s[1] == second && s[1] != '\0') return z;
    }
    return 0;
  }
  // Three letters count only as a systematic symbol that starts with U and ends there. The first
  // digit must be 0 to 2, so results run from 100 to 129; for example "Uue" gives 100 + 10 + 9 =
  // 119.
  if (!Ends(text[3]) || first != 'U') return 0;
  const int d1 = SystematicDigit(second);
  const int d2 = SystematicDigit(Lower(text[2]));
  if (d1 < 0 || d1 > 2 || d2 < 0) return 0;
  return static_cast<unsigned>(100 + 10 * d1 + d2);
}

int ZQMostCommonIsotope(unsigned atomicNumber) {
  return atomicNumber <= kLastSymbol ? kMostCommonIsotopes[atomicNumber] : 0;
}

double ZQAverageMassByElement(unsigned atomicNumber) {
  return atomicNumber <= kLastWeight ? kAverageMasses[atomicNumber] : 0.0;
}

namespace {

// Binary search in (mass number, atomic number) order; null when the pair is absent.
const IsotopeRecord* FindIsotope(int atomicNumber, int massNumber) {
  int low = 0;
  int high = kIsotopeCount - 1;
  while (low <= high) {
    const int mid = low + (high - low) / 2;
    const IsotopeRecord& r = kIsotopes[mid];
    if (r.massNumber == massNumber && r.atomicNumber == atomicNumber) return &r;
    if (r.massNumber < massNumber || (r.massNumber == massNumber && r.atomicNumber < atomicNumber))
      low = mid + 1;
    else
      high = mid - 1;
  }
  return nullptr;
}

}  // namespace

double ZQIsotopeMassLookup(int atomicNumber, int massNumber) {
  // Mass number 0 means no isotope was given and falls back to the average weight; a negative
  // atomic number then gives 0.
  if (massNumber == 0)
    return atomicNumber >= 0 ? ZQAverageMassByElement(static_cast<unsigned>(atomicNumber)) : 0.0;
  const IsotopeRecord* r = FindIsotope(atomicNumber, massNumber);
  return r != nullptr ? r->mass : 0.0;
}

bool ZQIsotopeExists(int atomicNumber, int massNumber) {
  return massNumber != 0 && FindIsotope(atomicNumber, massNumber) != nullptr;
}

double ZQCovalentRadiusByElement(unsigned z) { return Radius(kCovalent, z, 0.0); }
// Atomic number 0 gives 0 here and in the fifth set, not the default used for unlisted elements.
double ZQVdWRadiusByElement(unsigned z) { return z == 0 ? 0.0 : Radius(kVdW, z, 2.0); }
double ZQAlternateRadiusByElement(unsigned z) { return Radius(kAlternate, z, 0.0); }
double ZQRadius4ByElement(unsigned z) { return Radius(kFourth, z, 0.0); }
double ZQRadius5ByElement(unsigned z) { return z == 0 ? 0.0 : Radius(kFifth, z, 1.9); }

void ZQAssignCovalentRadii(ZQMolBase& mol) {
  AssignRadii(mol, [](const ZQAtomBase& a) { return ZQCovalentRadiusByElement(a.GetAtomicNumber()); });
}
void ZQAssignVdWRadii(ZQMolBase& mol) {
  AssignRadii(mol, [](const ZQAtomBase& a) { return ZQVdWRadiusByElement(a.GetAtomicNumber()); });
}
void ZQAssignAlternateRadii(ZQMolBase& mol) {
  AssignRadii(mol, [](const ZQAtomBase& a) { return ZQAlternateRadiusByElement(a.GetAtomicNumber()); });
}
void ZQAssignRadii4(ZQMolBase& mol) {
  AssignRadii(mol, [](const ZQAtomBase& a) { return ZQRadius4ByElement(a.GetAtomicNumber()); });
}
void ZQAssignRadii5(ZQMolBase& mol) {
  AssignRadii(mol, [](const ZQAtomBase& a) { return ZQRadius5ByElement(a.GetAtomicNumber()); });
}

void ZQAssignContextRadii(ZQMolBase& mol) {
  // Hydrogen, carbon, fluorine, sulfur, chlorine and iodine get fixed radii. Nitrogen takes its
  // van der Waals radius only with two or more hydrogens, otherwise 1.4. An oxygen without
  // hydrogens that has exactly one carbon neighbour gets 1.76, and any other oxygen gets its van
  // der Waals radius. All other elements take their van der Waals radius.
  AssignRadii(mol, [](const ZQAtomBase& a) {
    const unsigned z = a.GetAtomicNumber();
    switch (z) {
      case 1: return 1.102;
      case 6: return 1.87;
      case 7: return a.GetHCount() >= 2 ? ZQVdWRadiusByElement(7) : 1.4;
      case 8: {
        if (a.GetHCount() != 0) return ZQVdWRadiusByElement(8);
        unsigned carbons = 0;
        unsigned others = 0;
        for (ZQSystem::ZQIterHolder<ZQAtomBase> n(a.IterNbrs()); !n.AtEnd(); ++n)
          (n->GetAtomicNumber() == 6 ? carbons : others) += 1;
        return carbons == 1 ? 1.76 : ZQVdWRadiusByElement(8);
      }
      case 9: return 2.405;
      case 16: return 2.147;
      case 17: return 1.82;
      case 53: return 2.647;
      default: return ZQVdWRadiusByElement(z);
    }
  });
}

}  // namespace ROVeza
