/*
 * Builds ring-system fragments along two paths: table rows (RingSkeleton, from the included
 * skeleton table) turned into atoms and bonds by BuildFromSkeleton, and hand-written builders for
 * systems whose rings, extra atoms or stereo the rows do not describe. Every builder puts the atom
 * numbered k in slot k - 1 of a new ParseFragment and enters the locant-map keys the row or code
 * gives. The indicated-hydrogen `position` adds one hydrogen to the atom it names. Skeleton
 * builders reach callers only by index through RingSkeletonCount, RingSkeletonAt and
 * BuildRingSkeletonAt.
 */
#include "iupac/parse/builders/ring_system_builders.h"

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;

// One atom of a skeleton, in creation order.
struct SkeletonAtom {
  std::uint8_t element;
  // Hydrogens before indicated hydrogen; Names may add one more when the position matches this
  // atom.
  std::uint8_t hydrogens;
  std::int16_t slot;     // -1: a fusion atom, found through the locant map
  std::uint8_t special;  // 1: the atom of N, 2: the atom of N'
  // For a slot atom, its atom type; for a fusion atom, the key under which it is entered in the
  // locant map.
  LocantCode code;
  LocantCode extra[2];  // further locant-map entries; 0 unused
  bool from_carbon;     // created as a carbon, then made a nitrogen without hydrogens
};

// Begin and end index the skeleton's atom rows in creation order, not atom numbers.
struct SkeletonBond {
  std::uint16_t begin;
  std::uint16_t end;
  bool marked;  // order 1 with the aromatic mark; else a plain single bond
};

// builder, text and takes_position are what RingSkeletonAt reports; slots sets the fragment size,
// so every non-negative atom slot must be below it.
struct RingSkeleton {
  const char* builder;
  const char* text;
  std::uint16_t slots;
  const SkeletonAtom* atoms;
  std::uint16_t atom_count;
  const SkeletonBond* bonds;
  std::uint16_t bond_count;
  bool takes_position;
  bool fusion_own_locant;       // fusion atoms carry their locant code too
  // A position equal to one of these is cleared to 0, so no atom gains a hydrogen from it.
  const std::uint32_t* fixed;  // positions at which nothing changes
  std::uint8_t fixed_count;
};

namespace {

// The size of the local atom array in BuildFromSkeleton; each table row must keep atom_count at or
// below it, since the loop does not check.
constexpr std::size_t kMaxSkeletonAtoms = 64;

// Whether the position names the atom: its number for a slot atom, its
// lettered code for a fusion atom.
bool Names(std::uint32_t position, const SkeletonAtom& atom) {
  // Zero means the name gives no indicated hydrogen.
  if (position == 0) return false;
  // A slot atom is named by its number (slot 2 is atom 3, named by position 3); a fusion atom only
  // by its full lettered locant code.
  return atom.slot >= 0 ? position == static_cast<std::uint32_t>(atom.slot + 1) : position == atom.code;
}

std::unique_ptr<ParseFragment> BuildFromSkeleton(ZQMolBase& mol, const RingSkeleton& skeleton,
                                                 std::uint32_t position) {
  auto fragment = std::make_unique<ParseFragment>(skeleton.slots);
  // A row that takes no position ignores any the name gives.
  if (!skeleton.takes_position) position = 0;
  for (std::uint8_t i = 0; i < skeleton.fixed_count; ++i) {
    if (skeleton.fixed[i] == position) position = 0;
  }
  // Holds every created atom by row index, fusion atoms included, so the bond rows can address
  // them.
  ZQAtomBase* made[kMaxSkeletonAtoms];
  for (std::uint16_t i = 0; i < skeleton.atom_count; ++i) {
    const SkeletonAtom& row = skeleton.atoms[i];
    // A from_carbon atom starts as carbon; its real element is set only after all atoms exist.
    ZQAtomBase* atom = mol.NewAtom(row.from_carbon ? 6 : row.element);
    // Example: a row with 1 hydrogen whose number the position names gets 2.
    atom->SetImplicitHCount(row.hydrogens + (Names(position, row) ? 1u : 0u));
    if (row.slot >= 0) {
      atom->SetIntType(static_cast<int>(row.code));
      fragment->atoms[static_cast<std::size_t>(row.slot)] = atom;
    } else {
      if (skeleton.fusion_own_locant) atom->SetIntType(static_cast<int>(row.code));
      // Fusion atoms get no slot; they are reached only through the locant map.
      fragment->SetLocant(row.code, atom);
    }
    for (LocantCode entry : row.extra) {
      if (entry != 0) fragment->SetLocant(entry, atom);
    }
    if (row.special == 1) fragment->nitrogenAtom = atom;
    if (row.special == 2) fragment->nitrogenAtom2 = atom;
    made[i] = atom;
  }
  // Runs after every atom is made; the hydrogen count is forced to 0 here, overriding any hydrogen
  // the position added above.
  for (std::uint16_t i = 0; i < skeleton.atom_count; ++i) {
    if (!skeleton.atoms[i].from_carbon) continue;
    made[i]->SetAtomicNumber(skeleton.atoms[i].element);
    made[i]->SetImplicitHCount(0);
  }
  // Bonds are made last, after all element changes; a marked bond goes through NewAromaticBond,
  // any other is a plain single bond.
  for (std::uint16_t i = 0; i < skeleton.bond_count; ++i) {
    const SkeletonBond& bond = skeleton.bonds[i];
    if (bond.marked) {
      NewAromaticBond(mol, made[bond.begin], made[bond.end]);
    } else {
      mol.NewBond(made[bond.begin], made[bond.end], 1);
    }
  }
  return fragment;
}

}  // namespace

// The skeleton table and the builders made from it.
#include "iupac/parse/ring_skeletons.inc"

// An empty table would make the count zero and the sizeof division meaningless to callers, so the
// build fails instead.
static_assert(sizeof(kRingSkeletonList) / sizeof(kRingSkeletonList[0]) > 0);

std::size_t RingSkeletonCount() { return sizeof(kRingSkeletonList) / sizeof(kRingSkeletonList[0]); }

// Index must be below RingSkeletonCount(); it is not range-checked here or in BuildRingSkeletonAt.
RingSkeletonInfo RingSkeletonAt(std::size_t index) {
  const RingSkeleton& skeleton = *kRingSkeletonList[index];
  return {skeleton.builder, skeleton.text, skeleton.takes_position};
}

std::unique_ptr<ParseFragment> BuildRingSkeletonAt(std::size_t index, ZQMolBase& mol, std::uint32_t position) {
  return BuildFromSkeleton(mol, *kRingSkeletonList[index], position);
}

namespace {

// Numbers are 1-based; the fragment must already have at least `number` slots.
ZQAtomBase* NewNumberedAtom(ZQMolBase& mol, ParseFragment& fragment, unsigned element, unsigned number,
                            unsigned hydrogens) {
  ZQAtomBase* atom = mol.NewAtom(element);
  atom->SetIntType(static_cast<int>(PlainLocant(number)));
  atom->SetImplicitHCount(hydrogens);
  fragment.atoms[number - 1] = atom;
  return atom;
}

// One extra hydrogen when the position names the atom, else none.
unsigned Plus(bool named) { return named ? 1u : 0u; }

// Marked bonds between the atoms of the given numbers, in order.
void MarkedBonds(ZQMolBase& mol, const ParseFragment& fragment, std::initializer_list<std::pair<int, int>> bonds) {
  // Pairs are atom numbers, turned into slot indices by subtracting one.
  for (const auto& [a, b] : bonds) NewAromaticBond(mol, fragment.atoms[a - 1], fragment.atoms[b - 1]);
}

// Chalcogen locant kinds: sulfur, selenium and tellurium are also found under
// their element locants; oxygen is not.
unsigned ChalcogenKind(unsigned element) {
  // Zero for oxygen or any other element tells callers to add no element locants.
  switch (element) {
    case 16: return kLocantKindS;
    case 34: return kLocantKindSe;
    case 52: return kLocantKindTe;
    default: return 0;
  }
}

}  // namespace

// Ring N1 C2 N3 C4 C5 C6 with only C5-C6 marked; x is double-bonded to C2 and y to C4. Those two
// atoms take no slot, and only sulfur gets a map entry, under S with its ring carbon's number (S2,
// S4).
std::unique_ptr<ParseFragment> BuildUracilSkeleton(ZQMolBase& mol, unsigned x, unsigned y) {
  auto fragment = std::make_unique<ParseFragment>(6);
  ZQAtomBase* n1 = NewNumberedAtom(mol, *fragment, 7, 1, 1);
  fragment->SetLocant(MakeLocant(kLocantKindN, 1), n1);
  NewNumberedAtom(mol, *fragment, 6, 2, 0);
  ZQAtomBase* n3 = NewNumberedAtom(mol, *fragment, 7, 3, 1);
  fragment->SetLocant(MakeLocant(kLocantKindN, 3), n3);
  NewNumberedAtom(mol, *fragment, 6, 4, 0);
  NewNumberedAtom(mol, *fragment, 6, 5, 1);
  NewNumberedAtom(mol, *fragment, 6, 6, 1);
  const auto& atoms = fragment->atoms;
  mol.NewBond(atoms[0], atoms[1], 1);
  mol.NewBond(atoms[1], atoms[2], 1);
  mol.NewBond(atoms[2], atoms[3], 1);
  mol.NewBond(atoms[3], atoms[4], 1);
  NewAromaticBond(mol, atoms[4], atoms[5]);
  mol.NewBond(atoms[5], atoms[0], 1);
  const std::pair<unsigned, unsigned> chalcogens[] = {{x, 2}, {y, 4}};
  for (const auto& [element, number] : chalcogens) {
    ZQAtomBase* atom = mol.NewAtom(element);
    mol.NewBond(atom, fragment->atoms[number - 1], 2);
    if (element == 16) fragment->SetLocant(MakeLocant(kLocantKindS, number), atom);
  }
  return fragment;
}

namespace {

// The closed macrocycle on the bilin skeleton: C1 and C19 with one hydrogen
// when the position names them, none otherwise.
void CloseOnBilin(ParseFragment& fragment, std::uint32_t position) {
  // Called after the closing bonds are made, so the hydrogens set here are the final ones.
  fragment.atoms[0]->SetImplicitHCount(Plus(position == 1));
  fragment.atoms[18]->SetImplicitHCount(Plus(position == 19));
}

}  // namespace

// C20 lands in slot 19, so the BuildBilin fragment must have at least 20 slots; it gets one
// hydrogen, two when position 20 names it.
std::unique_ptr<ParseFragment> BuildPorphine(ZQMolBase& mol, std::uint32_t position) {
  std::unique_ptr<ParseFragment> fragment = BuildBilin(mol, position);
  ZQAtomBase* c20 = NewNumberedAtom(mol, *fragment, 6, 20, 1 + Plus(position == 20));
  NewAromaticBond(mol, c20, fragment->atoms[0]);
  NewAromaticBond(mol, c20, fragment->atoms[18]);
  CloseOnBilin(*fragment, position);
  return fragment;
}

std::unique_ptr<ParseFragment> BuildCorrin(ZQMolBase& mol, std::uint32_t position) {
  std::unique_ptr<ParseFragment> fragment = BuildBilin(mol, position);
  // Corrin has no C20: C1 bonds straight to C19.
  NewAromaticBond(mol, fragment->atoms[0], fragment->atoms[18]);
  CloseOnBilin(*fragment, position);
  return fragment;
}

std::unique_ptr<ParseFragment> BuildPorphyrazine(ZQMolBase& mol, std::uint32_t position) {
  std::unique_ptr<ParseFragment> fragment = BuildPorphine(mol, position);
  // The meso carbons 5, 10, 15 and 20 become nitrogens, with a hydrogen only when the position
  // names that nitrogen.
  for (unsigned number : {5u, 10u, 15u, 20u}) {
    ZQAtomBase* atom = fragment->atoms[number - 1];
    atom->SetAtomicNumber(7);
    atom->SetImplicitHCount(Plus(position == number));
  }
  return fragment;
}

namespace {

// Penam and cepham: the ring atoms in numbering order, the carbonyl oxygen on
// the last ring carbon, the marked ring bonds, then the configuration of the
// fusion carbon against (S1, N, the next ring carbon).
std::unique_ptr<ParseFragment> BuildBetaLactam(ZQMolBase& mol, const std::vector<std::pair<unsigned, unsigned>>& atoms,
                                               std::initializer_list<std::pair<int, int>> bonds, unsigned nitrogen,
                                               unsigned fusion) {
  // One slot per listed atom; the carbonyl oxygen gets none.
  auto fragment = std::make_unique<ParseFragment>(static_cast<std::uint32_t>(atoms.size()));
  for (std::size_t i = 0; i < atoms.size(); ++i)
    NewNumberedAtom(mol, *fragment, atoms[i].first, static_cast<unsigned>(i + 1), atoms[i].second);
  ZQAtomBase* oxygen = mol.NewAtom(8);
  // The oxygen goes on the last listed atom: C7 of penam, C8 of cepham.
  mol.NewBond(oxygen, fragment->atoms[atoms.size() - 1], 2);
  MarkedBonds(mol, *fragment, bonds);
  // The neighbours are atom 1 (S), the nitrogen and slot `fusion`, which is the atom numbered
  // fusion + 1; for penam (fusion 5) that is S1, N4, C6 around C5.
  const std::vector<ZQAtomBase*> neighbours{fragment->atoms[0], fragment->atoms[nitrogen - 1],
                                            fragment->atoms[fusion]};
  fragment->atoms[fusion - 1]->SetStereo(neighbours, ROVeza::ZQTagAtomStereo, 2);
  return fragment;
}

}  // namespace

std::unique_ptr<ParseFragment> BuildPenam(ZQMolBase& mol, bool unsaturated) {
  // Unsaturated leaves one hydrogen each on C2 and C3 of penam (C3 and C4 of cepham); the ring
  // bonds stay marked either way.
  const unsigned h = unsaturated ? 1 : 2;
  return BuildBetaLactam(mol, {{16, 0}, {6, h}, {6, h}, {7, 0}, {6, 1}, {6, 2}, {6, 0}},
                         {{1, 2}, {1, 5}, {2, 3}, {3, 4}, {4, 5}, {4, 7}, {5, 6}, {6, 7}}, 4, 5);
}

std::unique_ptr<ParseFragment> BuildCepham(ZQMolBase& mol, bool unsaturated) {
  const unsigned h = unsaturated ? 1 : 2;
  return BuildBetaLactam(mol, {{16, 0}, {6, 2}, {6, h}, {6, h}, {7, 0}, {6, 1}, {6, 2}, {6, 0}},
                         {{1, 2}, {1, 6}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {5, 8}, {6, 7}, {7, 8}}, 5, 6);
}

std::unique_ptr<ParseFragment> BuildMetallocene(ZQMolBase& mol, unsigned metal) {
  std::unique_ptr<ParseFragment> first = BuildCycloalkane(mol, 5);
  std::unique_ptr<ParseFragment> second = BuildCycloalkane(mol, 5);
  // The metal is joined by BondAtoms to all ten ring carbons; the second ring's carbons are
  // renumbered 1' to 5'.
  ZQAtomBase* m = mol.NewAtom(metal);
  for (unsigned i = 1; i <= 5; ++i) {
    second->atoms[i - 1]->SetIntType(static_cast<int>(MakeLocant(kLocantKindPlain, i, 0, 1)));
    BondAtoms(mol, m, first->atoms[i - 1], 1);
    BondAtoms(mol, m, second->atoms[i - 1], 1);
  }
  // The second ring's slots become the primed slots; its fragment goes.
  first->primedAtoms = std::move(second->atoms);
  // The moved-from vector is cleared so the second fragment keeps no slots when it is destroyed.
  second->atoms.clear();
  return first;
}

std::unique_ptr<ParseFragment> BuildPhenylChromane(ZQMolBase& mol, std::uint32_t position, unsigned k) {
  // Tetralin's atom 1 becomes the ring oxygen, with no hydrogens.
  std::unique_ptr<ParseFragment> chromane = BuildTetralin(mol, position);
  chromane->atoms[0]->SetAtomicNumber(8);
  chromane->atoms[0]->SetImplicitHCount(0);
  std::unique_ptr<ParseFragment> phenyl = BuildBenzeneRing(mol, 0);
  for (unsigned i = 1; i <= 6; ++i)
    phenyl->atoms[i - 1]->SetIntType(static_cast<int>(MakeLocant(kLocantKindPlain, i, 0, 1)));
  // `k` is a slot index: k = 1 joins C1' of the phenyl to the atom numbered 2.
  BondAtoms(mol, phenyl->atoms[0], chromane->atoms[k], 1);
  chromane->primedAtoms = std::move(phenyl->atoms);
  phenyl->atoms.clear();
  return chromane;
}

namespace {

// C1 to C10 of the menthane numbering: the ring, the methyl C7 on C1, the
// isopropyl carbon C8 on the ring atom index + 1 with its methyls C9, C10.
std::unique_ptr<ParseFragment> BuildIsopropylMethylRing(ZQMolBase& mol, unsigned index, bool aromatic) {
  // Index 0 to 5 places the isopropyl on C(index + 1); any larger index builds nothing.
  if (index > 5) return nullptr;
  const unsigned k = index + 1;
  auto fragment = std::make_unique<ParseFragment>(10);
  for (unsigned n = 1; n <= 10; ++n) {
    unsigned h;
    // Example for an aromatic ring with index 3: C1 and C4 get 0 hydrogens, C2, C3, C5, C6 and C8
    // get 1, C7, C9 and C10 get 3.
    if (n == 7 || n == 9 || n == 10) {
      h = 3;
    } else if (aromatic) {
      h = (n == k || n == 1) ? 0 : 1;
    } else {
      h = (n == k || n == 1 || n == 8) ? 1 : 2;
    }
    NewNumberedAtom(mol, *fragment, 6, n, h);
  }
  const auto& atoms = fragment->atoms;
  for (unsigned n = 0; n < 6; ++n) {
    if (aromatic) {
      NewAromaticBond(mol, atoms[n], atoms[(n + 1) % 6]);
    } else {
      mol.NewBond(atoms[n], atoms[(n + 1) % 6], 1);
    }
  }
  // C7 on C1, then C8 on ring atom k with C9 and C10 on C8.
  mol.NewBond(atoms[0], atoms[6], 1);
  mol.NewBond(atoms[k - 1], atoms[7], 1);
  mol.NewBond(atoms[7], atoms[8], 1);
  mol.NewBond(atoms[7], atoms[9], 1);
  return fragment;
}

}  // namespace

std::unique_ptr<ParseFragment> BuildCymene(ZQMolBase& mol, unsigned index) {
  return BuildIsopropylMethylRing(mol, index, true);
}

std::unique_ptr<ParseFragment> BuildMenthane(ZQMolBase& mol, unsigned index) {
  return BuildIsopropylMethylRing(mol, index, false);
}

std::unique_ptr<ParseFragment> BuildCarvone(ZQMolBase& mol) {
  auto fragment = std::make_unique<ParseFragment>(6);
  // C1 is the carbonyl carbon and C2 carries the methyl, so neither has hydrogens; C5 carries the
  // isopropenyl.
  const unsigned hydrogens[] = {0, 0, 1, 2, 1, 2};
  for (unsigned n = 1; n <= 6; ++n) NewNumberedAtom(mol, *fragment, 6, n, hydrogens[n - 1]);
  const auto& ring = fragment->atoms;
  // The only double ring bond is at n == 1, that is C2=C3.
  for (unsigned n = 0; n < 6; ++n) mol.NewBond(ring[n], ring[(n + 1) % 6], n == 1 ? 2 : 1);
  const auto attach = [&mol](unsigned element, unsigned h, ZQAtomBase* to, unsigned order) {
    ZQAtomBase* atom = mol.NewAtom(element);
    atom->SetImplicitHCount(h);
    mol.NewBond(atom, to, order);
    return atom;
  };
  attach(8, 0, ring[0], 2);
  attach(6, 3, ring[1], 1);
  ZQAtomBase* isopropenyl = attach(6, 0, ring[4], 1);
  attach(6, 2, isopropenyl, 2);
  attach(6, 3, isopropenyl, 1);
  return fragment;
}

namespace {

// The bonds of the fullerene numberings after the chain n:n+1.
const std::pair<int, int> kC60Bonds[] = {
    {1, 5},   {1, 9},   {2, 12},  {3, 15},  {4, 18},  {6, 20},  {7, 22},  {8, 25},  {10, 26}, {11, 29}, {13, 30},
    {14, 33}, {16, 34}, {17, 37}, {19, 38}, {21, 40}, {23, 42}, {24, 44}, {27, 45}, {28, 47}, {31, 48}, {32, 50},
    {35, 51}, {36, 53}, {39, 54}, {41, 55}, {43, 57}, {46, 58}, {49, 59}, {52, 60}, {56, 60}};
// Each table lists atom numbers (1-based); BuildFullerene adds these bonds after the chain bonds n
// to n+1.
const std::pair<int, int> kC60NumberedBonds[] = {
    {1, 6},   {1, 9},   {2, 12},  {3, 14},  {4, 17},  {5, 19},  {7, 21},  {8, 24},  {10, 26}, {11, 28}, {13, 30},
    {15, 32}, {16, 34}, {18, 36}, {20, 38}, {22, 39}, {23, 42}, {25, 43}, {27, 45}, {29, 47}, {31, 48}, {33, 50},
    {35, 52}, {37, 53}, {40, 54}, {41, 56}, {44, 57}, {46, 58}, {49, 59}, {51, 60}, {55, 60}};
const std::pair<int, int> kC70Bonds[] = {
    {1, 6},   {1, 9},   {2, 12},  {3, 15},  {4, 17},  {5, 20},  {7, 22},  {8, 25},  {10, 27}, {11, 29}, {13, 31},
    {14, 33}, {16, 35}, {18, 37}, {19, 39}, {21, 41}, {23, 42}, {24, 69}, {26, 70}, {28, 56}, {30, 54}, {32, 52},
    {34, 50}, {36, 49}, {38, 47}, {40, 45}, {43, 68}, {44, 66}, {46, 64}, {48, 63}, {51, 62}, {53, 61}, {55, 59},
    {57, 70}, {58, 67}, {60, 65}};
const std::pair<int, int> kC70NumberedBonds[] = {
    {1, 6},   {1, 9},   {2, 12},  {3, 14},  {4, 17},  {5, 19},  {7, 21},  {8, 24},  {10, 26}, {11, 28}, {13, 30},
    {15, 32}, {16, 34}, {18, 36}, {20, 38}, {22, 40}, {23, 42}, {25, 44}, {27, 46}, {29, 48}, {31, 49}, {33, 51},
    {35, 53}, {37, 55}, {39, 56}, {41, 58}, {43, 60}, {45, 61}, {47, 63}, {50, 64}, {52, 66}, {54, 67}, {57, 68},
    {59, 69}, {62, 70}, {65, 70}};

template <std::size_t N>
std::unique_ptr<ParseFragment> BuildFullerene(ZQMolBase& mol, unsigned size, std::uint32_t position, bool hydrogenated,
                                              const std::pair<int, int> (&extra)[N]) {
  auto fragment = std::make_unique<ParseFragment>(size);
  // A hydrogenated cage gives every carbon one hydrogen; otherwise only the atom the position
  // names gets one.
  for (unsigned n = 1; n <= size; ++n) NewNumberedAtom(mol, *fragment, 6, n, Plus(hydrogenated || position == n));
  for (unsigned n = 1; n < size; ++n) NewAromaticBond(mol, fragment->atoms[n - 1], fragment->atoms[n]);
  for (const auto& [a, b] : extra) NewAromaticBond(mol, fragment->atoms[a - 1], fragment->atoms[b - 1]);
  return fragment;
}

}  // namespace

std::unique_ptr<ParseFragment> BuildFullerene60(ZQMolBase& mol, std::uint32_t position, bool numbering,
                                                bool hydrogenated) {
  // `numbering` picks which bond table, and so which atom numbering, the cage uses.
  return numbering ? BuildFullerene(mol, 60, position, hydrogenated, kC60NumberedBonds)
                   : BuildFullerene(mol, 60, position, hydrogenated, kC60Bonds);
}

std::unique_ptr<ParseFragment> BuildFullerene70(ZQMolBase& mol, std::uint32_t position, bool numbering,
                                                bool hydrogenated) {
  return numbering ? BuildFullerene(mol, 70, position, hydrogenated, kC70NumberedBonds)
                   : BuildFullerene(mol, 70, position, hydrogenated, kC70Bonds);
}

namespace {

// Atom 1 of element x, then the other four atoms in number order, the
// nitrogen numbered `nitrogen`; the ring bonds 1:2 2:3 3:4 4:5 5:1.
std::unique_ptr<ParseFragment> BuildAzoleAnalogue(ZQMolBase& mol, std::uint32_t position, unsigned x,
                                                  unsigned nitrogen) {
  auto fragment = std::make_unique<ParseFragment>(5);
  ZQAtomBase* first = NewNumberedAtom(mol, *fragment, x, 1, 0);
  // Sulfur, selenium and tellurium are entered under their element kind twice, with number 1 and
  // with number 0.
  if (const unsigned kind = ChalcogenKind(x); kind != 0) {
    fragment->SetLocant(MakeLocant(kind, 1), first);
    fragment->SetLocant(MakeLocant(kind, 0), first);
  }
  for (unsigned n = 2; n <= 5; ++n) {
    // The nitrogen has a hydrogen only when named by the position; each carbon has one, two when
    // named.
    if (n == nitrogen) {
      ZQAtomBase* atom = NewNumberedAtom(mol, *fragment, 7, n, Plus(position == n));
      fragment->SetLocant(MakeLocant(kLocantKindN, n), atom);
      fragment->nitrogenAtom = atom;
    } else {
      NewNumberedAtom(mol, *fragment, 6, n, 1 + Plus(position == n));
    }
  }
  MarkedBonds(mol, *fragment, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}});
  return fragment;
}

}  // namespace

std::unique_ptr<ParseFragment> BuildOxazoleAnalogue(ZQMolBase& mol, std::uint32_t position, unsigned x) {
  // Nitrogen at 3, two atoms from the chalcogen.
  return BuildAzoleAnalogue(mol, position, x, 3);
}

std::unique_ptr<ParseFragment> BuildIsoxazoleAnalogue(ZQMolBase& mol, std::uint32_t position, unsigned x) {
  // Nitrogen at 2, next to the chalcogen.
  return BuildAzoleAnalogue(mol, position, x, 2);
}

}  // namespace ZQIUPAC
