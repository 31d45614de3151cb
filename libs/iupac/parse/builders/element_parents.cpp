/*
 * Turns a parent token into a fragment by three lookups in order. The element table gives a
 * one-atom fragment through BuildAtomFragment, the tritium token gives a hydrogen of mass 3, and
 * the unit table gives a Unit whose builder makes a silicon, tin or antimony species. Unit
 * builders create atoms through NewFinalAtom and NewFinalAtomOn with fixed hydrogens and charge,
 * and they choose which atoms become slots, link atoms or locants. A token found in no table
 * creates nothing and gives null.
 */
#include "iupac/parse/builders/element_parents.h"

#include <cstdint>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/scratch_atoms.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using Fragment = std::unique_ptr<ParseFragment>;

// One row per token; std::uint8_t holds every atomic number in the table, the largest being 125.
struct ElementRow {
  TokenCode token;
  std::uint8_t element;
};

// Token and atomic number; the systematic names ("UNBIPENTIUM") take theirs
// from their digit syllables.
constexpr ElementRow kElements[] = {
    {351, 47},   {2132, 47},  {1542, 11},  {2137, 11},  {2138, 11},  {2016, 62},  {2021, 21},  {2027, 106},
    {2565, 106}, {2049, 34},  {2130, 14},  {2179, 38},  {2264, 16},  {2272, 73},  {2280, 43},  {2300, 52},
    {2366, 65},  {2386, 81},  {2473, 90},  {2477, 69},  {2485, 50},  {2486, 22},  {2487, 22},  {2548, 74},
    {2549, 74},  {2610, 74},  {2570, 112}, {2578, 113}, {2576, 114}, {2575, 115}, {2572, 116}, {2577, 117},
    {2574, 118}, {2571, 119}, {2558, 120}, {2562, 121}, {2557, 122}, {2561, 123}, {2560, 124}, {2559, 125},
    {2581, 92},  {2596, 23},  {2619, 54},  {2626, 70},  {2627, 39},  {2630, 30},  {2631, 30},  {2632, 40},
};

constexpr TokenCode kTritium = 2537;

constexpr unsigned kH = 1, kN = 7, kO = 8, kSi = 14, kS = 16, kSe = 34, kSn = 50, kSb = 51, kTe = 52;

// Map key under which the antimony atom of a stibine fragment is found.
constexpr LocantCode kLocantSb = MakeLocant(0x09, 0);

// One value per species built; several tokens can share one, as kUnits shows.
enum class Unit : std::uint8_t {
  Silicate, Silicic, Siloxy, Silyl, Stannol, Stannyl,
  Stibine, Stibonium, Stibinoyl, Stibinous, Stibinite, Stibinic, Stibinate, Stibinothious, Stibinoselenous,
  Stibinotellurous, Stibonamidous, Stibonamidic, Stibonous, Stibonic, Stiborous, Stiboric, Stiborite,
  Stiborate,
};

struct UnitRow {
  TokenCode token;
  Unit unit;
};

// Searched in order, and the first match wins; four tokens map to Unit::Stibine.
constexpr UnitRow kUnits[] = {
    {1667, Unit::Silicate},         {2128, Unit::Silicate},        {1668, Unit::Silicic},
    {2129, Unit::Silicic},          {2131, Unit::Siloxy},          {2133, Unit::Silyl},
    {2143, Unit::Stannol},          {2145, Unit::Stannyl},         {2150, Unit::Stibine},
    {2153, Unit::Stibine},          {2175, Unit::Stibine},         {2176, Unit::Stibine},
    {2163, Unit::Stibonium},        {2164, Unit::Stibonium},       {2158, Unit::Stibinoyl},
    {2168, Unit::Stibinoyl},        {2174, Unit::Stibinoyl},       {2157, Unit::Stibinous},
    {2152, Unit::Stibinite},        {2151, Unit::Stibinic},        {2149, Unit::Stibinate},
    {2156, Unit::Stibinothious},    {2154, Unit::Stibinoselenous}, {2155, Unit::Stibinotellurous},
    {2160, Unit::Stibonamidous},    {2159, Unit::Stibonamidic},    {2166, Unit::Stibonous},
    {2162, Unit::Stibonic},         {2173, Unit::Stiborous},       {2171, Unit::Stiboric},
    {2172, Unit::Stiborite},        {2170, Unit::Stiborate},
};

// Short forms of NewFinalAtom and NewFinalAtomOn, defaulting to no hydrogens, no charge and, for
// On, order 1.
ZQAtomBase* Atom(ZQMolBase& mol, unsigned element, unsigned hydrogens = 0, int charge = 0) {
  return NewFinalAtom(mol, element, hydrogens, charge);
}

ZQAtomBase* On(ZQMolBase& mol, ZQAtomBase* to, unsigned element, unsigned hydrogens = 0, int charge = 0,
               unsigned order = 1) {
  return NewFinalAtomOn(mol, to, element, hydrogens, charge, order);
}

Fragment OneSlot(ZQAtomBase* atom) {
  auto f = std::make_unique<ParseFragment>(1);
  f->atoms[0] = atom;
  return f;
}

// The antimony parents: stibine, its cation and oxide, and the acids and
// anions that replace its hydrogens by hydroxy, oxo, amino and chalcogen
// groups.
Fragment Stibine(ZQMolBase& mol, Unit unit) {
  switch (unit) {
    case Unit::Stibine:
    case Unit::Stibonium: {
      const bool onium = unit == Unit::Stibonium;
      // Stibine is SbH3 and neutral, stibonium is SbH4 with charge +1; both map the antimony under
      // kLocantSb.
      Fragment f = OneSlot(Atom(mol, kSb, onium ? 4 : 3, onium ? 1 : 0));
      f->SetLocant(kLocantSb, f->atoms[0]);
      return f;
    }
    case Unit::Stibinoyl: {
      ZQAtomBase* sb = Atom(mol, kSb, 3);
      On(mol, sb, kO, 0, 0, 2);
      return OneSlot(sb);
    }
    case Unit::Stibinous:
    case Unit::Stibinite:
    case Unit::Stibinic:
    case Unit::Stibinate:
    case Unit::Stibinothious:
    case Unit::Stibinoselenous:
    case Unit::Stibinotellurous: {
      // Sb keeps two hydrogens, and the -ic and -ate forms add an oxo group. The end atom is the
      // chalcogen the name gives, oxygen by default: the acids give it one hydrogen, the -ite and
      // -ate anions none and charge -1. Stibinothious, for example, ends in SH, which is mapped
      // under ChalcogenLocant(16) and kept as linkAtom.
      ZQAtomBase* sb = Atom(mol, kSb, 2);
      if (unit == Unit::Stibinic || unit == Unit::Stibinate) On(mol, sb, kO, 0, 0, 2);
      const bool anion = unit == Unit::Stibinite || unit == Unit::Stibinate;
      const unsigned x = unit == Unit::Stibinothious     ? kS
                         : unit == Unit::Stibinoselenous ? kSe
                         : unit == Unit::Stibinotellurous ? kTe
                                                          : kO;
      ZQAtomBase* end = On(mol, sb, x, anion ? 0 : 1, anion ? -1 : 0);
      Fragment f = OneSlot(sb);
      f->linkAtom = end;
      f->SetLocant(ChalcogenLocant(x), end);
      f->SetLocant(kLocantSb, sb);
      return f;
    }
    case Unit::Stibonamidous:
    case Unit::Stibonamidic: {
      // The amide keeps one hydrogen on Sb beside its OH and NH2; the NH2 becomes nitrogenAtom.
      ZQAtomBase* sb = Atom(mol, kSb, 1);
      if (unit == Unit::Stibonamidic) On(mol, sb, kO, 0, 0, 2);
      On(mol, sb, kO, 1);
      Fragment f = OneSlot(sb);
      f->nitrogenAtom = On(mol, sb, kN, 2);
      f->SetLocant(kLocantSb, sb);
      return f;
    }
    case Unit::Stibonous:
    case Unit::Stibonic: {
      ZQAtomBase* sb = Atom(mol, kSb, 1);
      if (unit == Unit::Stibonic) On(mol, sb, kO, 0, 0, 2);
      Fragment f = OneSlot(sb);
      // Both hydroxy oxygens are link atoms; no locant is mapped.
      f->linkAtom = On(mol, sb, kO, 1);
      f->linkAtom2 = On(mol, sb, kO, 1);
      return f;
    }
    case Unit::Stiborous:
    case Unit::Stiboric: {
      ZQAtomBase* sb = Atom(mol, kSb);
      if (unit == Unit::Stiboric) On(mol, sb, kO, 0, 0, 2);
      for (int i = 0; i < 3; ++i) On(mol, sb, kO, 1);
      return OneSlot(sb);
    }
    // The three O- atoms are the slots; the antimony itself is in no slot.
    default: {  // Stiborite, Stiborate
      ZQAtomBase* sb = Atom(mol, kSb);
      if (unit == Unit::Stiborate) On(mol, sb, kO, 0, 0, 2);
      auto f = std::make_unique<ParseFragment>(3);
      for (ZQAtomBase*& slot : f->atoms) slot = On(mol, sb, kO, 0, -1);
      return f;
    }
  }
}

Fragment BuildUnit(ZQMolBase& mol, Unit unit) {
  switch (unit) {
    case Unit::Silicate:
    case Unit::Silicic: {
      // Four oxygens, each a slot: OH for silicic, O- without hydrogen for silicate; the silicon
      // is in no slot.
      ZQAtomBase* si = Atom(mol, kSi);
      auto f = std::make_unique<ParseFragment>(4);
      const bool anion = unit == Unit::Silicate;
      for (ZQAtomBase*& slot : f->atoms) slot = On(mol, si, kO, anion ? 0 : 1, anion ? -1 : 0);
      return f;
    }
    case Unit::Siloxy: {
      // HO-SiH3 with two slots, the oxygen first and then the silicon.
      ZQAtomBase* o = Atom(mol, kO, 1);
      ZQAtomBase* si = On(mol, o, kSi, 3);
      auto f = std::make_unique<ParseFragment>(2);
      f->atoms = {o, si};
      return f;
    }
    case Unit::Silyl: return OneSlot(Atom(mol, kSi, 4));
    case Unit::Stannol: {
      // Stannol is H3Sn-OH, with only the tin in a slot.
      ZQAtomBase* sn = Atom(mol, kSn, 3);
      On(mol, sn, kO, 1);
      return OneSlot(sn);
    }
    case Unit::Stannyl: return OneSlot(Atom(mol, kSn, 4));
    default: return Stibine(mol, unit);
  }
}

}  // namespace

std::unique_ptr<ParseFragment> BuildElementParent(ZQMolBase& mol, TokenCode token) {
  // The element rows are scanned first, then tritium, then the units; each loop stops at its first
  // match.
  for (const ElementRow& row : kElements) {
    if (row.token == token) return BuildAtomFragment(mol, row.element);
  }
  if (token == kTritium) {
    // A hydrogen atom with no hydrogens of its own, marked with mass 3.
    ZQAtomBase* h = Atom(mol, kH);
    h->SetMass(3);
    return OneSlot(h);
  }
  for (const UnitRow& row : kUnits) {
    if (row.token == token) return BuildUnit(mol, row.unit);
  }
  return nullptr;
}

}  // namespace ZQIUPAC
