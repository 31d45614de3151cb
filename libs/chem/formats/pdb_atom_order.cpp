/*
 * Puts a molecule's atoms into PDB order and gives hydrogens PDB-style names. Each atom is reduced
 * to a SortKey (residue record, hydrogen flag, padded name). CompareKeys then orders keys by
 * model, chain, residue number, insertion code, ATOM before HETATM, heavy atom before hydrogen,
 * name and alternate location. ZQSortAtomsPDBOrder sorts an index array with the platform merge
 * sort; the keys are reached through a thread-local pointer that is set only for the duration of
 * the sort. The hydrogen-naming functions copy a heavy atom's residue record onto its hydrogen
 * neighbours and build their names from the heavy atom's name.
 */
#include "chem/formats/pdb_atom_order.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "chem/formats/residue_codes.h"
#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/residue.h"
#include "chem/perceive/neighbour_queries.h"
#include "platform/merge_sort.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;

// names is one string of four-character entries ending at its terminator; an entry's position is
// its rank.
struct OrderList {
  unsigned code;
  const char* names;
};

// Residue codes and their atom order lists: consecutive four-character
// PDB atom names. kBackbone is the sugar-phosphate prefix of the common
// nucleotides.
#define VK_BACKBONE \
  " O3P OXT P   O1P O2P O5' O5* C5' C5* C4' C4* O4' O4* C3' C3* O3' O3* C2' C2* O2' O2* C1' C1*"
// Searched linearly by ZQPDBOrderList, which returns the first entry whose code matches.
constexpr OrderList kOrderLists[] = {
    {35, VK_BACKBONE " N9  C8  N7  C5  C6  N6  N1  C2  N3  C4 "},
    {41, VK_BACKBONE " N9  C8  N7  C5  C6  N6  N1  C2  N3  C4 "},
    {36, VK_BACKBONE " N1  C2  O2  N3  C4  N4  C5  C6 "},
    {42, VK_BACKBONE " N1  C2  O2  N3  C4  N4  C5  C6 "},
    {37, VK_BACKBONE " N9  C8  N7  C5  C6  O6  N1  C2  N2  N3  C4 "},
    {43, VK_BACKBONE " N9  C8  N7  C5  C6  O6  N1  C2  N2  N3  C4 "},
    {39, VK_BACKBONE " N1  C2  O2  N3  C4  O4  C5  C5M C6 "},
    {45, VK_BACKBONE " N1  C2  O2  N3  C4  O4  C5  C5M C6 "},
    {40, VK_BACKBONE " N1  C2  O2  N3  C4  O4  C5  C6 "},
    {46, VK_BACKBONE " N1  C2  O2  N3  C4  O4  C5  C6 "},
    {50, VK_BACKBONE " N9  C8  N7  C5  C6  N6  N1  CM1 C1  C2  N3  C4 "},      // "1MA"
    {51, VK_BACKBONE " N9  C8  N7  C5  C6  O6  N1  C2  N2  CM2 C2A N3  C4 "},  // "2MG"
    {52, VK_BACKBONE " N1  C2  O2  N3  C4  N4  C5  C5A C6  CM5"},              // "5MC"
    {53,
     " N1  C2  N3  C4  C5  C5M C6  O2  O4  C1' C1* C2' C2* O2' O2* C3' C3* C4' C4* O3' O3* O4' "
     "O4* C5' C5* O5' O5* P   OP1 OP2 OP3 OXT"},                                       // "5MU"
    {54, VK_BACKBONE " N9  C8  N7  C7  C5  C6  O6  N1  C2  N2  N3  C4  CM7"},          // "7MG"
    {56, VK_BACKBONE " N9  C8  N7  C5  C6  O6  N1  C2  N2  C2A C2B N3  C4  CM1 CM2"},  // "M2G"
    {57,
     " O3P OXT P   O1P O2P O5' O5* C5' C5* C4' C4* O4' O4* C3' C3* O3' O3* C2' C2* O2' O2* C2A "
     "C1' C1* N1  C2  O2  N3  C4  N4  C5  C6 "},  // "OMC"
    {58,
     " O3P OXT P   O1P O2P O5' O5* C5' C5* C4' C4* O4' O4* C3' C3* O3' O3* C2' C2* O2' O2* C2A "
     "C1' C1* N9  C8  N7  C5  C6  O6  N1  C2  N2  N3  C4 "},  // "OMG"
    {59,
     " N1  C2  N3  C4  C5  C6  O2  O4  C1' C1* C2' C2* O2' O2* C3' C3* C4' C4* O3' O3* O4' O4* "
     "C5' C5* O5' O5* P   OP1 OP2 OP3 OXT"},  // "PSU"
    {60, VK_BACKBONE " N9  C8  N7  C5  C6  O6  N1  C2  N2  N3  C3  C4  C10 C11 C12 C13 C14 C15 "
                     "C16 O17 O18 C19 N20 C21 O22 O23 C24"},  // "YG "
    {84, " N   CA  CB  CG  CD  NE  C   O  "},                 // "ORN"
    {102,
     " PB  O1B O2B O3B PA  O1A O2A O3A O5* C5* C4* O4* C3* O3* C2* O2* C1* N9  C8  N7  C5  C6  "
     "N6  N1  C2  N3  C4 "},  // "ADP"
    {105,
     " PG  O1G O2G O3G PB  O1B O2B O3B PA  O1A O2A O3A O5* C5* C4* O4* C3* O3* C2* O2* C1* N9  "
     "C8  N7  C5  C6  N6  N1  C2  N3  C4 "},  // "ATP"
    {106, " C1  C2  O1  S2 "},                // "BME"
    {107, " S   O   C1  C2 "},                // "DMS"
    {109, " C1  C2  O  "},                    // "EOH"
    {110,
     "AP  AO1 AO2 AO5*AC5*AC4*AO4*AC3*AO3*AC2*AO2*AC1*AN9 AC8 AN7 AC5 AC6 AN6 AN1 AC2 AN3 AC4  "
     "N1  C2  O2  N3  C4  O4  C4A N5  C5A C6  C7  C7M C8  C8M C9  C9A N10 C10 C1* C2* O2* C3* "
     "O3* C4* O4* C5* O5* P   O1P O2P O3P"},  // "FAD"
    {112,
     "FE   CHA CHB CHC CHD N A C1A C2A C3A C4A CMA CAA CBA CGA O1A O2A N B C1B C2B C3B C4B "
     "CMB CAB CBB N C C1C C2C C3C C4C CMC CAC CBC N D C1D C2D C3D C4D CMD CAD CBD CGD O1D "
     "O2D"},  // "HEM"
    {116,
     "AP  AO1 AO2 AO5*AC5*AC4*AO4*AC3*AO3*AC2*AO2*AC1*AN9 AC8 AN7 AC5 AC6 AN6 AN1 AC2 AN3 "
     "AC4  O3 NP  NO1 NO2 NO5*NC5*NC4*NO4*NC3*NO3*NC2*NO2*NC1*NN1 NC2 NC3 NC7 NO7 NN7 NC4 "
     "NC5 NC6 "},                                                       // "NAD"
    {117, " C1  C2  C3  C4  C5  C6  C7  C8  N2  O3  O4  O5  O6  O7 "},  // "NAG"
    {124, " S   O  "},                                                  // " SX"
};
#undef VK_BACKBONE

// How a residue orders the names of its atoms.
enum class NameRule { kAtomCodes, kAllEqual, kList, kDefault };

// Codes 1 to 33 (except UNK) and the listed higher codes rank names by ZQPDBAtomCode. UNK, LIG,
// MOL and UNL treat all names as equal, so the stable sort keeps their input order. Any other code
// uses its order list, or the default order when it has none.
NameRule RuleOf(unsigned code, const char** list) {
  *list = nullptr;
  if ((code >= 1 && code <= 33 && code != ZQResidueCodeUNK) || code == 70 || code == 72 ||
      code == 73 || code == 74 || code == 77 || code == 79 || code == 80 || code == 82 ||
      code == 83 || code == 85 || code == 86 || code == 88 || code == 90)
    return NameRule::kAtomCodes;
  if (code == ZQResidueCodeUNK || code == ZQResidueCodeLIG || code == ZQResidueCodeMOL ||
      code == ZQResidueCodeUNL)
    return NameRule::kAllEqual;
  *list = ZQPDBOrderList(code);
  return *list ? NameRule::kList : NameRule::kDefault;
}

// Atom names in keys are four unterminated characters, so they are copied into a terminated buffer
// before the lookup.
unsigned CodeOfPadded(const char name[4]) {
  char text[5];
  std::memcpy(text, name, 4);
  text[4] = 0;
  return ZQPDBAtomCode(text);
}

int Sign(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
// Compared as unsigned so that bytes above 127 sort after ASCII on every platform.
int Sign(char a, char b) {
  return Sign(int(static_cast<unsigned char>(a)), int(static_cast<unsigned char>(b)));
}

// Blank fourth character first, then the third, fourth, first and second
// characters.
int DefaultNameOrder(const char a[4], const char b[4]) {
  // A name with a blank fourth character sorts first. Example: " CA " versus " CB ": both fourth
  // characters are blank, the third characters differ ('A' before 'B'), giving -1.
  if ((a[3] == ' ') != (b[3] == ' ')) return a[3] == ' ' ? -1 : 1;
  for (int i : {2, 3, 0, 1})
    if (a[i] != b[i]) return Sign(a[i], b[i]);
  return 0;
}

// The rule comes from the residue name passed in, which the caller takes from the first atom's
// record only.
int CompareNames(const char a[4], const char b[4], const std::string& residueName) {
  if (std::memcmp(a, b, 4) == 0) return 0;
  const char* list;
  switch (RuleOf(ZQResidueNameCode(residueName), &list)) {
    case NameRule::kAtomCodes: {
      const unsigned ca = CodeOfPadded(a), cb = CodeOfPadded(b);
      // Two coded names compare numerically; a coded name sorts before an uncoded one.
      if (ca && cb) return Sign(int(ca), int(cb));
      if (ca || cb) return ca ? -1 : 1;
      return DefaultNameOrder(a, b);
    }
    case NameRule::kAllEqual:
      return 0;
    case NameRule::kList:
      // Whichever name appears first in the list sorts first, and a listed name beats an unlisted
      // one. Example with " C1  C2  O1  S2 ": " O1 " versus " C2 " finds " C2 " first and returns
      // 1.
      for (const char* p = list; *p; p += 4) {
        if (std::memcmp(p, a, 4) == 0) return -1;
        if (std::memcmp(p, b, 4) == 0) return 1;
      }
      return DefaultNameOrder(a, b);
    case NameRule::kDefault:
      break;
  }
  return DefaultNameOrder(a, b);
}

// record points at residue data of the atom; the key is valid only while the molecule's atoms are
// unchanged.
struct SortKey {
  const ZQResidue* record;  // null without a record
  bool hydrogen;
  char name[4];
};

SortKey KeyOf(const ZQAtomBase& atom) {
  SortKey k;
  k.record = ZQAtomCarriesResidue(&atom) ? &ZQResidueOfAtom(atom) : nullptr;
  k.hydrogen = atom.GetAtomicNumber() == 1;
  ZQPadAtomName(atom.GetName(), k.name);
  return k;
}

int CompareKeys(const SortKey& a, const SortKey& b) {
  // Atoms without a record sort after those with one; among themselves heavy atoms come first, and
  // otherwise they keep input order.
  if (!a.record || !b.record) {
    if (a.record || b.record) return a.record ? -1 : 1;
    return a.hydrogen == b.hydrogen ? 0 : (a.hydrogen ? 1 : -1);
  }
  const ZQResidue& ra = *a.record;
  const ZQResidue& rb = *b.record;
  if (ra.modelNumber != rb.modelNumber) return Sign(ra.modelNumber, rb.modelNumber);
  if (ra.chain != rb.chain) {
    // A blank chain sorts after every named chain.
    if (ra.chain == ' ') return 1;
    if (rb.chain == ' ') return -1;
    return Sign(ra.chain, rb.chain);
  }
  if (ra.residueNumber != rb.residueNumber) return Sign(ra.residueNumber, rb.residueNumber);
  if (ra.insertionCode != rb.insertionCode) return Sign(ra.insertionCode, rb.insertionCode);
  // HETATM records follow ATOM records within the same residue number.
  if (ra.hetAtom != rb.hetAtom) return ra.hetAtom ? 1 : -1;
  if (a.hydrogen != b.hydrogen) return a.hydrogen ? 1 : -1;
  if (const int byName = CompareNames(a.name, b.name, ra.name)) return byName;
  // Alternate location is the last tie-break; equal keys keep input order through the stable sort.
  return Sign(ra.alternateLocation, rb.alternateLocation);
}

// The merge sort takes a plain comparison function: the keys of the sort in
// hand are reached through this thread's pointer.
thread_local const SortKey* t_keys = nullptr;

// The sorted elements are 32-bit indices into the current key array.
int CompareIndices(const void* first, const void* second) {
  return CompareKeys(t_keys[*static_cast<const uint32_t*>(first)],
                     t_keys[*static_cast<const uint32_t*>(second)]);
}

void NameHydrogens(ZQAtomBase& heavy, unsigned count) {
  // Held by value because it is modified and stored on each hydrogen in turn.
  const ZQResidue record = ZQResidueOfAtom(heavy);
  const char* name = heavy.GetName();
  char third = ' ', fourth = ' ';
  if (std::strcmp(name, " C  ") == 0) {
    // For " C  " the third character is '1' in a FOR residue and '\'' otherwise; other names of at
    // least four characters lend their third and fourth characters.
    third = ZQResidueNameCode(record) == ZQResidueCodeFOR ? '1' : '\'';
  } else if (std::strlen(name) >= 4) {
    third = name[2];
    fourth = name[3];
  }
  char counter = '1';
  for (AtomIter n(heavy.IterNbrs()); !n.AtEnd(); ++n) {
    ZQAtomBase& h = *n;
    if (h.GetAtomicNumber() != 1) continue;
    const ZQResidue& own = ZQResidueOfAtom(h);
    ZQResidue r = record;
    // The hydrogen's own occupancy, temperature factor and serial number survive when they differ
    // from 1.0, 0 and 0.
    if (own.occupancy != 1.0f) r.occupancy = own.occupancy;
    if (own.temperatureFactor != 0.0f) r.temperatureFactor = own.temperatureFactor;
    if (own.serialNumber != 0) r.serialNumber = own.serialNumber;
    ZQStoreAtomResidue(h, r);
    const unsigned mass = h.GetMass();
    // Example: heavy atom " CB " with count 2 gives "1HB " and "2HB "; with count 1 it gives " HB
    // ". Mass 2 or 3 gives D or T in place of H.
    const char hName[5] = {count <= 1 ? ' ' : counter, mass == 2 ? 'D' : (mass == 3 ? 'T' : 'H'),
                           third, fourth, 0};
    if (count > 1) ++counter;
    h.SetName(hName);
  }
}

}  // namespace

const char* ZQPDBOrderList(unsigned residueCode) {
  for (const OrderList& l : kOrderLists)
    if (l.code == residueCode) return l.names;
  return nullptr;
}

int ZQComparePDBOrder(const ZQAtomBase& a, const ZQAtomBase& b) {
  return CompareKeys(KeyOf(a), KeyOf(b));
}

// Indices are sorted rather than atoms, and the pointer list is rebuilt in sorted order for
// OrderAtoms.
bool ZQSortAtomsPDBOrder(ZQMolBase& mol) {
  std::vector<ZQAtomBase*> atoms;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(&*a);
  std::vector<SortKey> keys;
  keys.reserve(atoms.size());
  for (const ZQAtomBase* a : atoms) keys.push_back(KeyOf(*a));
  // Indices of 4 bytes: the comparison need not be a strict weak ordering
  // (names compare by the first atom's residue), and the merge sort stays
  // within the array whatever it answers.
  std::vector<uint32_t> order(atoms.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // The previous pointer is restored afterwards, so a sort started inside another sort's
  // comparison on this thread leaves that outer sort's keys intact.
  const SortKey* saved = t_keys;
  t_keys = keys.data();
  ZQPlatform::ZQMergeSort(order.data(), static_cast<uint32_t>(order.size()), sizeof(uint32_t),
                          &CompareIndices);
  t_keys = saved;
  std::vector<ZQAtomBase*> sorted;
  sorted.reserve(atoms.size());
  for (uint32_t i : order) sorted.push_back(atoms[i]);
  return mol.OrderAtoms(sorted);
}

void ZQNamePDBHydrogens(ZQAtomBase& heavy) {
  if (heavy.GetAtomicNumber() == 1) return;
  // The count used for naming is the heavy atom's GetHCount, not the number of hydrogen
  // neighbours.
  const unsigned count = heavy.GetHCount();
  if (count != 0) NameHydrogens(heavy, count);
}

void ZQNameAllPDBHydrogens(ZQMolBase& mol) {
  // Indexed by atom index; the bound check below skips any index beyond AtomIdxLimit.
  std::vector<unsigned> counts(mol.AtomIdxLimit(), 0);
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    if (a->GetAtomicNumber() != 1) continue;
    const ZQAtomBase* first = ZQFirstNbr(&*a);
    // Each hydrogen counts only toward its first neighbour, and only when that neighbour is not
    // itself a hydrogen.
    if (first && first->GetAtomicNumber() != 1 && first->GetIdx() < counts.size())
      ++counts[first->GetIdx()];
  }
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetAtomicNumber() != 1 && counts[a->GetIdx()] != 0)
      NameHydrogens(*a, counts[a->GetIdx()]);
}

}  // namespace ROVeza
