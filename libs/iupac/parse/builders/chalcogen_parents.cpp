/*
 * Builds the parent fragments of chalcogen names: thio, seleno and telluro forms of oxoacids and
 * their anions, ureas, semicarbazides, xanthene derivatives, and sulfur-only acids and amides.
 * FindRow maps a token to its Row by linear search, and BuildRow builds that row's Unit. Most
 * units are built with the Scratch helper, which makes atoms that already have their final
 * hydrogen counts and charges. Some units call other builders (parent, named ring system,
 * phenazine) and edit the result. Attachment points are passed on through the atoms slots,
 * linkAtom/linkAtom2, nitrogenAtom/nitrogenAtom2, preferredAtom and the locant map. Units not
 * handled by the first switch go to a second switch that starts from an SH atom.
 */
#include "iupac/parse/builders/chalcogen_parents.h"

#include <cstdint>
#include <iterator>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/builders/ring_system_builders.h"
#include "iupac/parse/builders/scratch_atoms.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using Fragment = std::unique_ptr<ParseFragment>;

// These are atomic numbers; the row fields store them in one byte each, and all of them fit.
constexpr unsigned kC = 6, kN = 7, kO = 8, kF = 9, kP = 15, kS = 16, kCl = 17, kSe = 34, kBr = 35, kTe = 52,
                   kI = 53;

// Map key under which the attachment policy 7 finds its atom.
constexpr LocantCode kAttachKey7 = 7;
// This code is registered on the hydroxy or oxide oxygen of several sulfur acids, so an O-locant
// prefix can find that atom.
constexpr LocantCode kLocantO = MakeLocant(kLocantKindO, 0);

// Units from Ate to Xanthylium are built in BuildRow's first switch; Sulfamate and every unit
// after it fall through to the sulfur-alone switch.
enum class Unit : std::uint8_t {
  Ate, Ite, IcAcid, OusAcid, Hydride, Olate, Onium, Inyl, Sulfoxide, One, EnicAcid, Enate, InicAcid, Inate,
  OnicAcid, Onate, Ocyanate, OcyanicAcid, Hypohalite, HypohalousAcid, Hydroxylamine, Ketene, Ketone,
  Ketoxime, Phosphate,
  Urea, Ureido, Semicarbazide, Xanthione, Xanthone, Xanthoxime, Xanthydrol, Xanthylium,
  Sulfamate, Sulfamic, Sulfamide, Sulfamoyl, Sulfenamide, SulfenoHydrazide, SulfenoPeroxoate,
  SulfenoPeroxoic, Sulfinamide, Sulfinamoyl, SulfinImidic, SulfinImidoyl, SulfinoHydrazide,
  SulfinoHydrazonic, SulfinoPeroxoic, SulfinoThioamide, Sulfonamide, SulfonImidic, SulfonImidoyl,
  SulfonoDihydrazonic, SulfonoDiimidic, SulfonoDiimidoyl, SulfonoDithioamide, SulfonoHydrazide,
  SulfonoHydrazonic, SulfonoPeroxoate, SulfonoPeroxoic, SulfonoThioamide,
};

struct Row {
  TokenCode token;
  Unit unit;
  std::uint8_t element;  // the chalcogen X (8, 16, 34 or 52); the halogen of the hypohalite rows in `extra`
  // Only the Hypohalite and HypohalousAcid branches read this field, as the element bonded to X;
  // every other row holds 0.
  std::uint8_t extra;
};

// Token, unit, chalcogen, halogen (hypohalite rows) or ring token index.
constexpr Row kRows[] = {
    {2193, Unit::Ate, kS, 0}, {2034, Unit::Ate, kSe, 0}, {2285, Unit::Ate, kTe, 0},
    {2230, Unit::Ite, kS, 0}, {2048, Unit::Ite, kSe, 0}, {2299, Unit::Ite, kTe, 0},
    {2268, Unit::IcAcid, kS, 0}, {2041, Unit::IcAcid, kSe, 0}, {2292, Unit::IcAcid, kTe, 0},
    {2269, Unit::OusAcid, kS, 0}, {2107, Unit::OusAcid, kSe, 0}, {2358, Unit::OusAcid, kTe, 0},
    // HYDROSULFIDE, MERCAPTAN, SULFENOYL, SULFENYL, SULFIDE, THIO, THIOL, THIONE
    {1213, Unit::Hydride, kS, 0}, {1485, Unit::Hydride, kS, 0}, {2205, Unit::Hydride, kS, 0},
    {2206, Unit::Hydride, kS, 0}, {2208, Unit::Hydride, kS, 0}, {2405, Unit::Hydride, kS, 0},
    {2446, Unit::Hydride, kS, 0}, {2452, Unit::Hydride, kS, 0},
    // SELENENYL, SELENIDE, SELENO, SELENOL, SELONE
    {2040, Unit::Hydride, kSe, 0}, {2042, Unit::Hydride, kSe, 0}, {2050, Unit::Hydride, kSe, 0},
    {2085, Unit::Hydride, kSe, 0}, {2116, Unit::Hydride, kSe, 0},
    // TELLONE, TELLURENYL, TELLURIDE, TELLURO, TELLUROL
    {2282, Unit::Hydride, kTe, 0}, {2291, Unit::Hydride, kTe, 0}, {2293, Unit::Hydride, kTe, 0},
    {2301, Unit::Hydride, kTe, 0}, {2336, Unit::Hydride, kTe, 0},
    {2448, Unit::Olate, kS, 0}, {2086, Unit::Olate, kSe, 0}, {2337, Unit::Olate, kTe, 0},
    {2243, Unit::Onium, kS, 0}, {2244, Unit::Onium, kS, 0}, {2092, Unit::Onium, kSe, 0},
    {2094, Unit::Onium, kSe, 0}, {2343, Unit::Onium, kTe, 0}, {2345, Unit::Onium, kTe, 0},
    {2228, Unit::Inyl, kS, 0}, {2229, Unit::Inyl, kS, 0}, {2454, Unit::Inyl, kS, 0},
    {2047, Unit::Inyl, kSe, 0}, {2298, Unit::Inyl, kTe, 0},
    {2262, Unit::Sulfoxide, kS, 0},
    {2238, Unit::One, kS, 0}, {2260, Unit::One, kS, 0}, {2261, Unit::One, kS, 0}, {2270, Unit::One, kS, 0},
    {2090, Unit::One, kSe, 0}, {2096, Unit::One, kSe, 0}, {2341, Unit::One, kTe, 0}, {2347, Unit::One, kTe, 0},
    {2199, Unit::EnicAcid, kS, 0}, {2038, Unit::EnicAcid, kSe, 0}, {2289, Unit::EnicAcid, kTe, 0},
    {2197, Unit::Enate, kS, 0}, {2037, Unit::Enate, kSe, 0}, {2288, Unit::Enate, kTe, 0},
    {2215, Unit::InicAcid, kS, 0}, {2045, Unit::InicAcid, kSe, 0}, {2296, Unit::InicAcid, kTe, 0},
    {2213, Unit::Inate, kS, 0}, {2044, Unit::Inate, kSe, 0}, {2295, Unit::Inate, kTe, 0},
    {2239, Unit::OnicAcid, kS, 0}, {2091, Unit::OnicAcid, kSe, 0}, {2342, Unit::OnicAcid, kTe, 0},
    {2236, Unit::Onate, kS, 0}, {2089, Unit::Onate, kSe, 0}, {2340, Unit::Onate, kTe, 0},
    {2423, Unit::Ocyanate, kS, 0}, {2065, Unit::Ocyanate, kSe, 0}, {2316, Unit::Ocyanate, kTe, 0},
    {2425, Unit::OcyanicAcid, kS, 0}, {2067, Unit::OcyanicAcid, kSe, 0}, {2318, Unit::OcyanicAcid, kTe, 0},
    {2433, Unit::Hypohalite, kS, kBr}, {2072, Unit::Hypohalite, kSe, kBr}, {2323, Unit::Hypohalite, kTe, kBr},
    {2434, Unit::HypohalousAcid, kS, kBr}, {2073, Unit::HypohalousAcid, kSe, kBr},
    {2324, Unit::HypohalousAcid, kTe, kBr},
    {2435, Unit::Hypohalite, kS, kCl}, {2074, Unit::Hypohalite, kSe, kCl}, {2325, Unit::Hypohalite, kTe, kCl},
    {2436, Unit::HypohalousAcid, kS, kCl}, {2075, Unit::HypohalousAcid, kSe, kCl},
    {2326, Unit::HypohalousAcid, kTe, kCl},
    {2437, Unit::Hypohalite, kS, kF}, {2076, Unit::Hypohalite, kSe, kF}, {2327, Unit::Hypohalite, kTe, kF},
    {2438, Unit::HypohalousAcid, kS, kF}, {2077, Unit::HypohalousAcid, kSe, kF},
    {2328, Unit::HypohalousAcid, kTe, kF},
    {2439, Unit::Hypohalite, kS, kI}, {2078, Unit::Hypohalite, kSe, kI}, {2329, Unit::Hypohalite, kTe, kI},
    {2440, Unit::HypohalousAcid, kS, kI}, {2079, Unit::HypohalousAcid, kSe, kI},
    {2330, Unit::HypohalousAcid, kTe, kI},
    {2432, Unit::Hydroxylamine, kS, 0}, {2470, Unit::Hydroxylamine, kS, 0},
    {2071, Unit::Hydroxylamine, kSe, 0}, {2112, Unit::Hydroxylamine, kSe, 0},
    {2322, Unit::Hydroxylamine, kTe, 0}, {2363, Unit::Hydroxylamine, kTe, 0},
    {2443, Unit::Ketene, kS, 0}, {2082, Unit::Ketene, kSe, 0}, {2333, Unit::Ketene, kTe, 0},
    {2444, Unit::Ketone, kS, 0}, {2083, Unit::Ketone, kSe, 0}, {2334, Unit::Ketone, kTe, 0},
    {2445, Unit::Ketoxime, kS, 0}, {2084, Unit::Ketoxime, kSe, 0}, {2335, Unit::Ketoxime, kTe, 0},
    {2458, Unit::Phosphate, kS, 0}, {2099, Unit::Phosphate, kSe, 0}, {2350, Unit::Phosphate, kTe, 0},
    // The families with an oxygen member.
    {588, Unit::Urea, kO, 0}, {2584, Unit::Urea, kO, 0}, {2464, Unit::Urea, kS, 0},
    {2105, Unit::Urea, kSe, 0}, {2356, Unit::Urea, kTe, 0},
    {589, Unit::Ureido, kO, 0}, {2585, Unit::Ureido, kO, 0}, {2465, Unit::Ureido, kS, 0},
    {2106, Unit::Ureido, kSe, 0}, {2357, Unit::Ureido, kTe, 0},
    {2118, Unit::Semicarbazide, kO, 0}, {2463, Unit::Semicarbazide, kS, 0},
    {2104, Unit::Semicarbazide, kSe, 0}, {2355, Unit::Semicarbazide, kTe, 0},
    {2613, Unit::Xanthione, kO, 0}, {2467, Unit::Xanthione, kS, 0}, {2109, Unit::Xanthione, kSe, 0},
    {2360, Unit::Xanthione, kTe, 0},
    {2614, Unit::Xanthone, kO, 0}, {2468, Unit::Xanthone, kS, 0}, {2110, Unit::Xanthone, kSe, 0},
    {2361, Unit::Xanthone, kTe, 0},
    {2615, Unit::Xanthoxime, kO, 0}, {2617, Unit::Xanthydrol, kO, 0},
    {2469, Unit::Xanthylium, kS, 0}, {2111, Unit::Xanthylium, kSe, 0}, {2362, Unit::Xanthylium, kTe, 0},
    // Parents of sulfur alone.
    {2185, Unit::Sulfamate, kS, 0}, {2265, Unit::Sulfamate, kS, 0},
    {2186, Unit::Sulfamic, kS, 0}, {2266, Unit::Sulfamic, kS, 0},
    {2187, Unit::Sulfamide, kS, 0},
    {2188, Unit::Sulfamoyl, kS, 0}, {2189, Unit::Sulfamoyl, kS, 0},
    {2195, Unit::Sulfenamide, kS, 0}, {2196, Unit::Sulfenamide, kS, 0},
    {2201, Unit::SulfenoHydrazide, kS, 0}, {2202, Unit::SulfenoHydrazide, kS, 0},
    {2203, Unit::SulfenoPeroxoate, kS, 0}, {2204, Unit::SulfenoPeroxoic, kS, 0},
    {2210, Unit::Sulfinamide, kS, 0}, {2211, Unit::Sulfinamide, kS, 0},
    {2212, Unit::Sulfinamoyl, kS, 0}, {2217, Unit::SulfinImidic, kS, 0}, {2218, Unit::SulfinImidoyl, kS, 0},
    {2220, Unit::SulfinoHydrazide, kS, 0}, {2221, Unit::SulfinoHydrazide, kS, 0},
    {2222, Unit::SulfinoHydrazonic, kS, 0}, {2224, Unit::SulfinoPeroxoic, kS, 0},
    {2225, Unit::SulfinoThioamide, kS, 0}, {2226, Unit::SulfinoThioamide, kS, 0},
    {2234, Unit::Sulfonamide, kS, 0}, {2235, Unit::Sulfonamide, kS, 0},
    {2241, Unit::SulfonImidic, kS, 0}, {2242, Unit::SulfonImidoyl, kS, 0},
    {2245, Unit::SulfonoDihydrazonic, kS, 0}, {2247, Unit::SulfonoDiimidic, kS, 0},
    {2248, Unit::SulfonoDiimidoyl, kS, 0},
    {2249, Unit::SulfonoDithioamide, kS, 0}, {2250, Unit::SulfonoDithioamide, kS, 0},
    {2252, Unit::SulfonoHydrazide, kS, 0}, {2253, Unit::SulfonoHydrazide, kS, 0},
    {2254, Unit::SulfonoHydrazonic, kS, 0}, {2255, Unit::SulfonoPeroxoate, kS, 0},
    {2256, Unit::SulfonoPeroxoic, kS, 0},
    {2257, Unit::SulfonoThioamide, kS, 0}, {2258, Unit::SulfonoThioamide, kS, 0},
};

// The first row whose token matches is returned; an unknown token gives null, which
// BuildChalcogenParent returns as is.
const Row* FindRow(TokenCode token) {
  for (const Row& row : kRows) {
    if (row.token == token) return &row;
  }
  return nullptr;
}

// Builds from scratch: atoms get their final counts, bonds change none.
class Scratch {
 public:
  // The fragment starts with `slots` empty slots. Builders either fill atoms[i] or assign a whole
  // new list, which can change its length.
  Scratch(ZQMolBase& mol, unsigned slots) : mol_(mol), f_(std::make_unique<ParseFragment>(slots)) {}

  ZQAtomBase* Atom(unsigned element, unsigned hydrogens = 0, int charge = 0) {
    return NewFinalAtom(mol_, element, hydrogens, charge);
  }
  // A new atom bonded to `to`.
  ZQAtomBase* On(ZQAtomBase* to, unsigned element, unsigned hydrogens = 0, int charge = 0, unsigned order = 1) {
    return NewFinalAtomOn(mol_, to, element, hydrogens, charge, order);
  }
  // This is a neutral atom joined by a double bond, for the oxo, imino and thioxo groups.
  ZQAtomBase* Double(ZQAtomBase* to, unsigned element, unsigned hydrogens = 0) {
    return On(to, element, hydrogens, 0, 2);
  }
  // This only joins atoms that already exist and, as the class comment says, changes no hydrogen
  // count.
  void Bond(ZQAtomBase* a, ZQAtomBase* b, unsigned order = 1) { mol_.NewBond(a, b, order); }
  ParseFragment& f() { return *f_; }
  // This moves the fragment out, so f() must not be called after Take.
  Fragment Take() { return std::move(f_); }

 private:
  ZQMolBase& mol_;
  Fragment f_;
};

// The central sulfur of the sulfur-alone rows with its hydrazide nitrogens:
// the N on S has 1 H and the LocantCode N, the terminal N 2 H and N'.
void Hydrazide(Scratch& b, ZQAtomBase* s) {
  // The nitrogen on S gets 1 H because it is bonded to both S and N'.
  ZQAtomBase* n = b.On(s, kN, 1);
  n->SetIntType(static_cast<int>(MakeLocant(kLocantKindN, 0)));
  ZQAtomBase* n2 = b.On(n, kN, 2);
  n2->SetIntType(static_cast<int>(MakeLocant(kLocantKindN, 0, 0, 1)));
  // Both nitrogens are recorded so a substituent on N or N' can find its atom; this overwrites any
  // nitrogenAtom set before.
  b.f().nitrogenAtom = n;
  b.f().nitrogenAtom2 = n2;
}

// X-enate, X-inate, X-onate: HX(=O)n with the slot-2 oxygen an O- for sulfur
// and an OH for selenium and tellurium.
Fragment Oxoanion(ZQMolBase& mol, unsigned x, unsigned oxo) {
  // Example: Inate with sulfur (oxo = 1) gives HS(=O)-O-, with S in slot 0 and the oxide in slot
  // 1.
  Scratch b(mol, 2);
  ZQAtomBase* atom = b.Atom(x, 1);
  for (unsigned i = 0; i < oxo; ++i) b.Double(atom, kO);
  // The braced list replaces both slots at once.
  b.f().atoms = {atom, x == kS ? b.On(atom, kO, 0, -1) : b.On(atom, kO, 1)};
  return b.Take();
}

// X-enic, X-inic, X-onic acids: HX(=O)n-OH, the OH in special slot 3 (and
// under O for sulfur).
Fragment Oxoacid(ZQMolBase& mol, unsigned x, unsigned oxo) {
  // Example: oxo = 2 gives HX(=O)2-OH, with X in slot 0 and the hydroxy oxygen as link atom.
  Scratch b(mol, 1);
  ZQAtomBase* atom = b.Atom(x, 1);
  for (unsigned i = 0; i < oxo; ++i) b.Double(atom, kO);
  ZQAtomBase* oh = b.On(atom, kO, 1);
  b.f().atoms[0] = atom;
  b.f().linkAtom = oh;
  if (x == kS) b.f().SetLocant(kLocantO, oh);
  return b.Take();
}

// This maps a chalcogen to the token of its own Urea row. Any element other than O, S or Se gets
// the tellurium token.
TokenCode UreaOf(unsigned x) {
  switch (x) {
    case kO: return 2584;
    case kS: return 2464;
    case kSe: return 2105;
    default: return 2356;
  }
}

// Like UreaOf, any element other than O, S or Se gets the tellurium token.
TokenCode XantheneOf(unsigned x) {
  switch (x) {
    case kO: return 2611;
    case kS: return 2466;
    case kSe: return 2108;
    default: return 2359;
  }
}

Fragment BuildRow(ZQMolBase& mol, const Row& row) {
  const unsigned x = row.element;
  switch (row.unit) {
    // X gets no hydrogen. Ate gives X(=O)2(O-)2 and Ite gives X(=O)(O-)2; the two oxide oxygens
    // fill slots 0 and 1.
    case Unit::Ate:
    case Unit::Ite: {
      Scratch b(mol, 2);
      ZQAtomBase* atom = b.Atom(x);
      b.Double(atom, kO);
      if (row.unit == Unit::Ate) b.Double(atom, kO);
      b.f().atoms = {b.On(atom, kO, 0, -1), b.On(atom, kO, 0, -1)};
      return b.Take();
    }
    // This is the same skeleton as Ate and Ite with OH in place of O-. Both hydroxy oxygens are
    // link atoms, in slot order.
    case Unit::IcAcid:
    case Unit::OusAcid: {
      Scratch b(mol, 2);
      ZQAtomBase* atom = b.Atom(x);
      b.Double(atom, kO);
      if (row.unit == Unit::IcAcid) b.Double(atom, kO);
      b.f().atoms = {b.On(atom, kO, 1), b.On(atom, kO, 1)};
      b.f().linkAtom = b.f().atoms[0];
      b.f().linkAtom2 = b.f().atoms[1];
      return b.Take();
    }
    case Unit::Hydride:
    case Unit::Olate:
    case Unit::Onium:
    case Unit::Inyl:
    case Unit::Sulfoxide:
    case Unit::One: {
      Scratch b(mol, 1);
      // Olate is XH- (1 H, charge -1) and Onium is XH3+ (3 H, charge +1); every other unit here
      // gets 2 H and no charge. Example: Hydride with sulfur is a lone SH2, Inyl adds one =O, and
      // One adds two.
      const unsigned hydrogens = row.unit == Unit::Olate ? 1 : row.unit == Unit::Onium ? 3 : 2;
      const int charge = row.unit == Unit::Olate ? -1 : row.unit == Unit::Onium ? 1 : 0;
      ZQAtomBase* atom = b.Atom(x, hydrogens, charge);
      b.f().atoms[0] = atom;
      if (row.unit == Unit::Inyl || row.unit == Unit::Sulfoxide || row.unit == Unit::One) b.Double(atom, kO);
      if (row.unit == Unit::One) b.Double(atom, kO);
      // The chalcogen locant lets a prefix that names S, Se or Te find this atom; Inyl also
      // registers the atom under key 7 for its attachment policy.
      if (row.unit == Unit::Hydride || row.unit == Unit::Inyl) b.f().SetLocant(ChalcogenLocant(x), atom);
      if (row.unit == Unit::Inyl) b.f().SetLocant(kAttachKey7, atom);
      return b.Take();
    }
    case Unit::EnicAcid: return Oxoacid(mol, x, 0);
    case Unit::InicAcid: return Oxoacid(mol, x, 1);
    case Unit::OnicAcid: return Oxoacid(mol, x, 2);
    case Unit::Enate: return Oxoanion(mol, x, 0);
    case Unit::Inate: return Oxoanion(mol, x, 1);
    case Unit::Onate: return Oxoanion(mol, x, 2);
    case Unit::Ocyanate:
    case Unit::OcyanicAcid:
    case Unit::Hypohalite:
    case Unit::HypohalousAcid: {
      Scratch b(mol, 1);
      // Acids are neutral XH with X as link atom; anions are X- with no hydrogen.
      const bool acid = row.unit == Unit::OcyanicAcid || row.unit == Unit::HypohalousAcid;
      ZQAtomBase* atom = b.Atom(x, acid ? 1 : 0, acid ? 0 : -1);
      b.f().atoms[0] = atom;
      if (row.unit == Unit::Ocyanate || row.unit == Unit::OcyanicAcid) {
        // The inner call makes a carbon with no hydrogens on X; the outer call adds a nitrogen
        // triple-bonded to that carbon, giving X-C≡N.
        b.On(b.On(atom, kC), kN, 0, 0, 3);
      } else {
        b.On(atom, row.extra);
      }
      if (acid) b.f().linkAtom = atom;
      return b.Take();
    }
    // This gives H2N-XH, with N in slot 0 and X in slot 1. X is both the link atom and the atom
    // under the chalcogen locant.
    case Unit::Hydroxylamine: {
      Scratch b(mol, 2);
      ZQAtomBase* n = b.Atom(kN, 2);
      ZQAtomBase* atom = b.On(n, x, 1);
      b.f().atoms = {n, atom};
      b.f().nitrogenAtom = n;
      b.f().linkAtom = atom;
      b.f().SetLocant(ChalcogenLocant(x), atom);
      return b.Take();
    }
    case Unit::Ketene:
    case Unit::Ketone:
    // Slot 0 is always the CH2 carbon. Ketene gives CH2=C=X, Ketone gives CH2=X with X as link
    // atom, and Ketoxime gives CH2=N-XH with X under the chalcogen locant.
    case Unit::Ketoxime: {
      Scratch b(mol, 1);
      ZQAtomBase* c = b.Atom(kC, 2);
      b.f().atoms[0] = c;
      if (row.unit == Unit::Ketene) {
        b.Double(b.Double(c, kC), x);
      } else if (row.unit == Unit::Ketone) {
        b.f().linkAtom = b.Double(c, x);
      } else {
        b.f().SetLocant(ChalcogenLocant(x), b.On(b.Double(c, kN), x, 1));
      }
      return b.Take();
    }
    case Unit::Phosphate: {
      Scratch b(mol, 3);
      ZQAtomBase* p = b.Atom(kP);
      b.Double(p, x);
      // The loop fills all three slots with oxide oxygens, giving P(=X)(O-)3.
      for (ZQAtomBase*& slot : b.f().atoms) slot = b.On(p, kO, 0, -1);
      return b.Take();
    }
    // This gives H2N-C(=X)-NH2 with slots N1, C and N3. The nitrogens carry plain locants 1 and 3
    // as int type and N1 and N3 in the map. Only a non-oxygen X gets the chalcogen locant, so the
    // oxygen of plain urea has no locant code.
    case Unit::Urea: {
      Scratch b(mol, 3);
      ZQAtomBase* n1 = b.Atom(kN, 2);
      n1->SetIntType(static_cast<int>(PlainLocant(1)));
      ZQAtomBase* c = b.Atom(kC);
      ZQAtomBase* n3 = b.Atom(kN, 2);
      n3->SetIntType(static_cast<int>(PlainLocant(3)));
      b.Bond(n1, c);
      b.Bond(c, n3);
      ZQAtomBase* atom = b.Double(c, x);
      if (x != kO) {
        atom->SetIntType(static_cast<int>(ChalcogenLocant(x)));
        b.f().SetLocant(ChalcogenLocant(x), atom);
      }
      b.f().atoms = {n1, c, n3};
      b.f().SetLocant(MakeLocant(kLocantKindN, 1), n1);
      b.f().SetLocant(MakeLocant(kLocantKindN, 3), n3);
      b.f().nitrogenAtom = n1;
      b.f().nitrogenAtom2 = n3;
      return b.Take();
    }
    case Unit::Ureido: {
      // The urea of the same chalcogen is built and its N3 (slot 2) marked as preferred atom; a
      // null result is returned unchanged.
      Fragment f = BuildParentFragment(mol, UreaOf(x));
      if (f != nullptr) f->preferredAtom = f->atoms[2];
      return f;
    }
    case Unit::Semicarbazide: {
      // This gives H2N-NH-C(=X)-NH2 with slots N1, N2, C and N4. The N locants are registered only
      // for the oxygen member.
      Scratch b(mol, 4);
      ZQAtomBase* n1 = b.Atom(kN, 2);
      ZQAtomBase* n2 = b.Atom(kN, 1);
      ZQAtomBase* c = b.Atom(kC);
      ZQAtomBase* n4 = b.Atom(kN, 2);
      b.f().atoms = {n1, n2, c, n4};
      b.Bond(n1, n2);
      b.Bond(c, n2);
      b.Bond(c, n4);
      b.Double(c, x);
      if (x == kO) {
        b.f().SetLocant(MakeLocant(kLocantKindN, 1), n1);
        b.f().SetLocant(MakeLocant(kLocantKindN, 2), n2);
        b.f().SetLocant(MakeLocant(kLocantKindN, 4), n4);
      }
      return b.Take();
    }
    case Unit::Xanthione:
    case Unit::Xanthone:
    case Unit::Xanthoxime:
    case Unit::Xanthydrol: {
      Fragment f = BuildNamedRingSystem(mol, XantheneOf(x), 9);
      // A null result, or one with fewer than nine slots, is returned without the exocyclic group;
      // otherwise that group goes on slot 8, the atom numbered 9.
      if (f == nullptr || f->atoms.size() < 9) return f;
      ZQAtomBase* c9 = f->atoms[8];
      // Xanthione adds S, Xanthoxime adds N, and Xanthone and Xanthydrol add O, whatever the ring
      // chalcogen is. The bond is single only for Xanthydrol, whose O gets 1 H.
      ZQAtomBase* end = mol.NewAtom(row.unit == Unit::Xanthione ? kS : row.unit == Unit::Xanthoxime ? kN : kO);
      const unsigned order = row.unit == Unit::Xanthydrol ? 1 : 2;
      BondAtoms(mol, end, c9, order);
      // The count is set after the bonding call, so this value is the one the end atom keeps.
      end->SetImplicitHCount(row.unit == Unit::Xanthydrol ? 1 : 0);
      if (row.unit == Unit::Xanthoxime) {
        ZQAtomBase* oh = mol.NewAtom(kO);
        oh->SetImplicitHCount(1);
        mol.NewBond(end, oh, 1);
      }
      // Only the oxygen members of xanthione and xanthone expose the exocyclic atom as link atom.
      if (x == kO && (row.unit == Unit::Xanthione || row.unit == Unit::Xanthone)) f->linkAtom = end;
      return f;
    }
    case Unit::Xanthylium: {
      // Slot 4 of the phenazine becomes X+ with no hydrogens, and slot 9 becomes a CH carbon.
      Fragment f = BuildPhenazine(mol, 0);
      ZQAtomBase* atom = f->atoms[4];
      atom->SetAtomicNumber(x);
      atom->SetImplicitHCount(0);
      atom->SetFormalCharge(1);
      f->atoms[9]->SetAtomicNumber(kC);
      f->atoms[9]->SetImplicitHCount(1);
      return f;
    }
    default: break;
  }

  // Parents of sulfur alone.
  Scratch b(mol, 1);
  // Each case below starts from HS in slot 0 and changes hydrogens and slots as it needs. Example:
  // Sulfenamide only adds NH2, giving HS-NH2 with slot 0 still S.
  ZQAtomBase* s = b.Atom(kS, 1);
  ParseFragment& f = b.f();
  f.atoms[0] = s;
  switch (row.unit) {
    // S loses its hydrogen, giving S(=O)2(NH2)O. Slot 0 is the O- for the anion and the NH2 for
    // the acid; both forms record N and O.
    case Unit::Sulfamate:
    case Unit::Sulfamic: {
      s->SetImplicitHCount(0);
      b.Double(s, kO);
      b.Double(s, kO);
      ZQAtomBase* n = b.On(s, kN, 2);
      const bool anion = row.unit == Unit::Sulfamate;
      ZQAtomBase* o = b.On(s, kO, anion ? 0 : 1, anion ? -1 : 0);
      f.atoms[0] = anion ? o : n;
      f.nitrogenAtom = n;
      f.linkAtom = o;
      if (anion) f.SetLocant(kLocantO, o);
      break;
    }
    case Unit::Sulfamide: {
      s->SetImplicitHCount(0);
      b.Double(s, kO);
      b.Double(s, kO);
      f.atoms = {b.On(s, kN, 2), b.On(s, kN, 2)};
      f.nitrogenAtom = f.atoms[0];
      f.nitrogenAtom2 = f.atoms[1];
      break;
    }
    // Unlike Sulfamide, S keeps its hydrogen here and stays in slot 0 beside the NH2.
    case Unit::Sulfamoyl: {
      b.Double(s, kO);
      b.Double(s, kO);
      f.atoms = {s, b.On(s, kN, 2)};
      f.nitrogenAtom = f.atoms[1];
      break;
    }
    case Unit::Sulfenamide: f.nitrogenAtom = b.On(s, kN, 2); break;
    case Unit::SulfenoHydrazide: Hydrazide(b, s); break;
    // This gives HS-O-O-, with S in slot 0 and the terminal oxide in slot 1.
    case Unit::SulfenoPeroxoate: f.atoms = {s, b.On(b.On(s, kO), kO, 0, -1)}; break;
    case Unit::SulfenoPeroxoic:
      f.linkAtom = b.On(b.On(s, kO), kO, 1);
      f.SetLocant(kLocantO, f.linkAtom);
      break;
    case Unit::Sulfinamide:
      b.Double(s, kO);
      f.nitrogenAtom = b.On(s, kN, 2);
      break;
    case Unit::Sulfinamoyl:
      b.Double(s, kO);
      f.atoms = {s, b.On(s, kN, 2)};
      f.nitrogenAtom = f.atoms[1];
      break;
    case Unit::SulfinImidic:
      f.nitrogenAtom = b.Double(s, kN, 1);
      f.linkAtom = b.On(s, kO, 1);
      f.SetLocant(kLocantO, f.linkAtom);
      break;
    // S gets 2 H. SulfonImidoyl adds one =O, and SulfonoDiimidoyl adds a second =NH recorded as
    // nitrogenAtom2. The S locant lets an S-prefix find the sulfur.
    case Unit::SulfinImidoyl:
    case Unit::SulfonImidoyl:
    case Unit::SulfonoDiimidoyl:
      s->SetImplicitHCount(2);
      if (row.unit == Unit::SulfonImidoyl) b.Double(s, kO);
      f.nitrogenAtom = b.Double(s, kN, 1);
      if (row.unit == Unit::SulfonoDiimidoyl) f.nitrogenAtom2 = b.Double(s, kN, 1);
      f.SetLocant(MakeLocant(kLocantKindS, 0), s);
      break;
    case Unit::SulfinoHydrazide:
      b.Double(s, kO);
      Hydrazide(b, s);
      break;
    case Unit::SulfinoHydrazonic:
      // This gives HS(=N-NH2)-OH; nitrogenAtom is the terminal NH2, not the nitrogen on S.
      f.nitrogenAtom = b.On(b.Double(s, kN), kN, 2);
      f.linkAtom = b.On(s, kO, 1);
      f.SetLocant(kLocantO, f.linkAtom);
      break;
    case Unit::SulfinoPeroxoic:
      b.Double(s, kO);
      f.linkAtom = b.On(b.On(s, kO), kO, 1);
      f.SetLocant(kLocantO, f.linkAtom);
      break;
    case Unit::SulfinoThioamide:
      b.Double(s, kS);
      f.nitrogenAtom = b.On(s, kN, 2);
      break;
    case Unit::Sulfonamide:
      b.Double(s, kO);
      b.Double(s, kO);
      f.nitrogenAtom = b.On(s, kN, 2);
      break;
    case Unit::SulfonImidic:
      b.Double(s, kO);
      f.nitrogenAtom = b.Double(s, kN, 1);
      f.linkAtom = b.On(s, kO, 1);
      break;
    case Unit::SulfonoDihydrazonic:
      // Each call adds its own =N-NH2 branch, so the two terminal nitrogens are distinct atoms.
      f.nitrogenAtom = b.On(b.Double(s, kN), kN, 2);
      f.nitrogenAtom2 = b.On(b.Double(s, kN), kN, 2);
      f.linkAtom = b.On(s, kO, 1);
      break;
    case Unit::SulfonoDiimidic:
      f.nitrogenAtom = b.Double(s, kN, 1);
      f.nitrogenAtom2 = b.Double(s, kN, 1);
      f.linkAtom = b.On(s, kO, 1);
      break;
    case Unit::SulfonoDithioamide:
      b.Double(s, kS);
      b.Double(s, kS);
      f.nitrogenAtom = b.On(s, kN, 2);
      break;
    case Unit::SulfonoHydrazide:
      b.Double(s, kO);
      b.Double(s, kO);
      Hydrazide(b, s);
      break;
    case Unit::SulfonoHydrazonic:
      b.Double(s, kO);
      f.nitrogenAtom = b.On(b.Double(s, kN), kN, 2);
      f.linkAtom = b.On(s, kO, 1);
      break;
    case Unit::SulfonoPeroxoate:
      b.Double(s, kO);
      b.Double(s, kO);
      f.atoms = {s, b.On(b.On(s, kO), kO, 0, -1)};
      break;
    case Unit::SulfonoPeroxoic:
      b.Double(s, kO);
      b.Double(s, kO);
      f.linkAtom = b.On(b.On(s, kO), kO, 1);
      break;
    case Unit::SulfonoThioamide:
      b.Double(s, kO);
      b.Double(s, kS);
      f.nitrogenAtom = b.On(s, kN, 2);
      break;
    default: break;
  }
  // Rows with two slots filled the array after it was made for one.
  f.atomCount = static_cast<std::uint32_t>(f.atoms.size());
  return b.Take();
}

}  // namespace

// An unknown token gives null; otherwise the caller owns the new fragment.
std::unique_ptr<ParseFragment> BuildChalcogenParent(ZQMolBase& mol, TokenCode token) {
  const Row* row = FindRow(token);
  return row == nullptr ? nullptr : BuildRow(mol, *row);
}

}  // namespace ZQIUPAC
