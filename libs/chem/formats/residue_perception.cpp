/*
 * Assigns PDB-style residues, chains, atom names and serial numbers to a molecule's atoms by
 * perceiving its graph. A Perceiver copies the bonds into index-based neighbour lists and gives
 * each atom class bits from its element and heavy degree. It then repeatedly drops bits that the
 * heavy neighbours do not support, and walks peptide and then nucleic backbones from start atoms,
 * giving backbone atom codes and residue numbers. After that, matching programs name side chains
 * and bases, and floods give the remaining attached atoms the residue of their neighbour. Whatever
 * no residue holds becomes a template ligand, a "UNL" component, a single-atom residue or "HOH".
 * Each step only takes atoms that the earlier ones left without a code, chain or residue, so the
 * order of steps in Run decides who wins.
 */
#include "chem/formats/residue_perception.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "chem/formats/pdb_atom_order.h"
#include "chem/formats/residue_codes.h"
#include "chem/geometry/coordinate_measures.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_factory.h"
#include "chem/model/residue.h"
#include "chem/notation/canonical_ranking.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/neighbour_queries.h"
#include "chem/perceive/residue_seam.h"
#include "chem/perceive/ring_perception.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

// Marks "no atom" in the walks, because every real atom index is below the molecule's index limit.
constexpr std::uint32_t kNone = ~0u;

// Atom codes of the backbone roles.
constexpr unsigned kCodeN = 1;
// These backbone codes equal the entries of the atom-name table in residue_codes.cpp, so
// ZQPDBAtomCodeName(kCodeCA) yields " CA ".
constexpr unsigned kCodeCA = 2;
constexpr unsigned kCodeC = 3;
constexpr unsigned kCodeO = 4;
constexpr unsigned kCodeCH3 = 43;
constexpr unsigned kCodeOXT = 44;
constexpr unsigned kCodeP = 50;
constexpr unsigned kCodeO1P = 51;
constexpr unsigned kCodeO2P = 52;
constexpr unsigned kCodeO5 = 53;
constexpr unsigned kCodeC5 = 54;
constexpr unsigned kCodeC4 = 55;
constexpr unsigned kCodeO4 = 56;
constexpr unsigned kCodeC3 = 57;
constexpr unsigned kCodeO3 = 58;
constexpr unsigned kCodeC2 = 59;
constexpr unsigned kCodeO2 = 60;
constexpr unsigned kCodeC2A = 61;
constexpr unsigned kCodeC1 = 62;
constexpr unsigned kCodeO3P = 82;


// Ligand components of this many atoms or more are not compared with the
// templates.
constexpr unsigned kLigandAtomLimit = 60;
// A matching program run ends as a failure after this many instructions.
constexpr unsigned kProgramStepLimit = 10000;

// Ligands accepts a template only when atoms holds exactly four characters for each component
// atom. The names are applied in the order of the copy's canonically sorted atoms.
struct LigandTemplate {
  const char* name;
  const char* key;    // SMILES of the hydrogen-free, all-single-bond skeleton
  const char* atoms;  // four characters per atom, canonical atom order
};

// Searched linearly by the SMILES key, without stopping at the first hit, so if two entries shared
// a key the later one would win.
constexpr LigandTemplate kLigands[] = {
    {"ALF", "F[Al](F)(F)F",
     " F1  F2  F3  F4 AL  "},
    {"AF3", "F[Al](F)F",
     " F1  F2  F3 AL  "},
    {"GOL", "[C]([C]([C][O])[O])[O]",
     " C1  C3  C2  O1  O3  O2 "},
    {"EDO", "[C]([C][O])[O]",
     " C1  C2  O1  O2 "},
    {"BME", "[C]([C][S])[O]",
     " C1  C2  O1  S2 "},
    {"FMT", "[C]([O])[O]",
     " C   O1  O2 "},
    {"NAD", "[C]1[C][C]([C]N([C]1)[C]2[C]([C]([C](O2)[C]O[P]([O])([O])O[P]([O])([O])O[C][C]3[C]([C]([C](O3)N4[C][N][C]5[C]4[N][C][N][C]5[N])[O])[O])[O])[O])[C]([N])[O]",
     "NC5 NC4 NC6 NC2 AC2 AC8 NC5*AC5*NC3 NC4*AC4*AC5 NC3*AC3*NC2*AC2*AC6 AC4 NC1*AC1*NC7 AN6 NN7 AN1 AN3 AN7 NN1 AN9 NO3*AO3*NO2*AO2*NO7 NO1 NO2 AO1 AO2 NO4*AO4*NO5*AO5* O3 NP  AP  "},
    {"ATP", "[C]1[N][C]([C]2[C]([N]1)N([C][N]2)[C]3[C]([C]([C](O3)[C]O[P]([O])([O])O[P]([O])([O])O[P]([O])([O])[O])[O])[O])[N]",
     " C2  C8  C5* C4* C5  C3* C2* C6  C4  C1* N6  N1  N3  N7  N9  O3* O2* O1G O2G O3G O1A O2A O1B O2B O4* O5* O3B O3A PG  PA  PB "},
    {"ADP", "[C]1[N][C]([C]2[C]([N]1)N([C][N]2)[C]3[C]([C]([C](O3)[C]O[P]([O])([O])O[P]([O])([O])[O])[O])[O])[N]",
     " C2  C8  C5* C4* C5  C3* C2* C6  C4  C1* N6  N1  N3  N7  N9  O3* O2* O1B O2B O3B O1A O2A O4* O5* O3A PB  PA "},
    {"CAC", "[C][As]([C])([O])[O]",
     " C1  C2  O1  O2 AS  "},
    {"FAD", "[C][C]1[C][C]2[C]([C][C]1[C])N([C]3[C]([N]2)[C]([N][C]([N]3)[O])[O])[C][C]([C]([C]([C]O[P]([O])([O])O[P]([O])([O])O[C][C]4[C]([C]([C](O4)N5[C][N][C]6[C]5[N][C][N][C]6[N])[O])[O])[O])[O])[O]",
     " C7M C8M C6  C9 AC2 AC8 AC5* C1* C5* C7  C8  C5A C9AAC4*AC5  C4AAC3*AC2*AC6 AC4  C10 C4 AC1* C2  C2* C4* C3*AN6 AN1 AN3 AN7  N5  N1  N3 AN9  N10AO3*AO2* O4  O2  O2* O4* O3*AO1 AO2  O1P O2PAO4*AO5* O5* O3PAP   P  "},
    {"EOH", "[C][C][O]",
     " C1  C2  O  "},
    {"DMS", "[C][S]([C])[O]",
     " C1  C2  O   S  "},
    {"HEM", "[C][C][C]1[C]([C]2[C][C]3[C]([C]([C]4N3[Fe]56N2[C]1[C][C]7N5[C]([C][C]8N6[C]([C]4)[C]([C]8[C])[C][C][C]([O])[O])[C]([C]7[C])[C][C])[C][C][C]([O])[O])[C])[C]",
     " CBB CBC CMB CMC CMA CMD CHB CHC CHD CHA CAB CAC CAA CAD CBA CBD C2B C2C C3A C2D C1B C1C C4A C1D C4B C4C C1A C4D C3B C3C C2A C3D CGA CGD N B N C N A N D O1A O2A O1D O2DFE  "},
    {"NAG", "[C][C]([N][C]1[C]O[C]([C]([C]1[O])[O])[C][O])[O]",
     " C8  C1  C6  C2  C5  C3  C4  C7  N2  O6  O3  O4  O7  O5 "},
    {" SX", "[O][S]",
     " O   S  "},
    {"SO4", "[O]S([O])([O])[O]",
     " O1  O2  O3  O4  S  "},
    {"SO2", "[O]S[O]",
     " O1  O2  S  "},
    {"PEO", "[O][O]",
     " O1  O2 "},
    {"PO4", "[O][P]([O])([O])[O]",
     " O1  O2  O3  O4  P  "},
    {"PO2", "[O][P][O]",
     " O1  O2  P  "},
};

// One rule for a single class bit. An atom keeps the bit only if its heavy neighbours, taken in
// some order, fit the first patterns one to one. A positive pattern is a class mask that the
// neighbour must share; a negative pattern is minus an element number. count is the most heavy
// neighbours the row allows.
struct RefineRow {
  std::uint32_t bit;
  unsigned count;
  std::int32_t patterns[4];
};

// Refinement rules for the peptide class bits that PeptideClasses gives.
constexpr RefineRow kPeptideRows[] = {
    {0x1, 2, {0x30, 0x100}},          {0x2, 1, {0x30}},
    {0x4, 3, {0x10, 0x100, -6}},      {0x8, 2, {0x10, -6}},
    {0x10, 3, {0xf, 0x700, -6}},      {0x20, 2, {0x3, 0x700}},
    {0x100, 3, {0x30, 0x1000, 0x5}},  {0x200, 2, {0x30, 0x1000}},
    {0x400, 3, {0x30, 0x1000, 0x2000}}, {0x1000, 1, {0x700}},
    {0x2000, 1, {0x400}},
};

// Refinement rules for the nucleic class bits that NucleicClasses gives, applied after the peptide
// stage has finished.
constexpr RefineRow kNucleicRows[] = {
    {0x1, 4, {0x4, 0x4, 0x8, 0x200}},   {0x2, 3, {0x4, 0x4, 0x8}},
    {0x4, 1, {0x8003}},                 {0x8, 2, {0x20, 0x8003}},
    {0x10, 1, {0x20}},                  {0x20, 2, {0x18, 0x40}},
    {0x40, 3, {0x20, 0x80, 0x100}},     {0x80, 2, {0x40, 0x44000}},
    {0x100, 3, {0x40, 0x600, 0x1800}},  {0x200, 2, {0x100, 0x1}},
    {0x400, 1, {0x100}},                {0x800, 3, {0x100, 0x44000, 0x12000}},
    {0x1000, 2, {0x100, 0x4000}},       {0x2000, 1, {0x800}},
    {0x4000, 3, {0x80, 0x1800, -7}},    {0x8000, 4, {0x4, 0x4, 0x4, 0x8}},
    {0x10000, 2, {0x800, 0x20000}},     {0x20000, 1, {0x10000}},
    {0x40000, 3, {0x80, 0x1800, -6}},
};

// Per-atom work record.
struct Work {
  // Class bits, cleared bit by bit during Refine and zeroed for atoms the peptide walk left
  // uncoded.
  std::uint32_t classes = 0;
  // Atom-name code; 0 means unassigned, and Assign refuses to overwrite any other value.
  std::uint32_t code = 0;
  // 0 means no residue yet; FindCap gives caps -1, and chains start at 1.
  std::int32_t residue = 0;
  // Three characters and a NUL; atoms that nothing names keep "UNK".
  char residueName[4] = {'U', 'N', 'K', 0};
  char atomName[5] = {0, 0, 0, 0, 0};
  // 0 means no chain, which the floods and BuildResidueIndex test for; StoreRecords writes it as a
  // blank.
  char chain = 0;
  unsigned element = 0;
};

struct Nbr {
  std::uint32_t atom;
  // Bond order; order-0 bonds stay in the lists, and the steps that need real bonds skip them one
  // by one.
  unsigned order;
};

// A backbone walk's place at an atom: the next neighbour position and the
// oxygens (or phosphate oxygens) already met there.
struct WalkFrame {
  std::uint32_t atom;
  std::uint32_t pos;
  unsigned oxygens;
};

// Copies exactly three characters, so name must hold at least three.
void SetResidueName(Work& w, const char* name) {
  std::memcpy(w.residueName, name, 3);
  w.residueName[3] = 0;
}

// A null name clears the atom name; any other name must hold four characters.
void SetAtomName(Work& w, const char* name) {
  if (name == nullptr) {
    w.atomName[0] = 0;
    return;
  }
  std::memcpy(w.atomName, name, 4);
  w.atomName[4] = 0;
}

// Puts the residue number above the chain byte. For example, residue 3 in chain 'A' gives 3<<8 |
// 65 = 833, and residue -1 gives a key distinct from every non-negative residue.
std::uint64_t ResidueKey(std::int32_t residue, char chain) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(residue)) << 8 |
         static_cast<unsigned char>(chain);
}

// The two-character form of an element symbol in PDB atom names: " C",
// "CL", " X" without a symbol.
void SymbolField(unsigned element, char out[2]) {
  const char* symbol = ZQElementSymbolByNumber(element);
  if (symbol == nullptr || symbol[0] == 0) {
    out[0] = ' ';
    out[1] = 'X';
  } else if (symbol[1] == 0) {
    out[0] = ' ';
    out[1] = symbol[0];
  } else {
    out[0] = symbol[0];
    out[1] = static_cast<char>(symbol[1] >= 'a' && symbol[1] <= 'z' ? symbol[1] - 'a' + 'A' : symbol[1]);
  }
}

bool HasSymbol(unsigned element) {
  const char* symbol = ZQElementSymbolByNumber(element);
  return symbol != nullptr && symbol[0] != 0;
}

// Counts from the molecule's own bonds rather than m_heavyDegree, because NameUnnamedAtoms uses it
// after the atoms have been reordered.
unsigned HeavyDegreeOf(const ZQAtomBase& atom) {
  unsigned n = 0;
  for (BondIter b(atom.IterBonds()); !b.AtEnd(); ++b) {
    if (b->GetOrder() == 0) continue;
    const ZQAtomBase* other = b->OtherEnd(&atom);
    if (other != nullptr && other->GetAtomicNumber() != 1) ++n;
  }
  return n;
}

// Holds all per-atom state in vectors indexed by atom index, and is driven from start to end by
// Run. Each public entry point builds a fresh instance.
class Perceiver {
 public:
  Perceiver(ZQMolBase& mol, const ZQResidueProgram& sideChains, const ZQResidueProgram& bases)
      : m_mol(mol), m_sideChains(sideChains), m_bases(bases) {}

  // With ligandsUnlessPolymer, a molecule whose chains are no polymer is
  // described by ligand residues alone. True when the chains found form a
  // polymer.
  bool Run(unsigned keepFlags, bool ligandsUnlessPolymer);

 private:
  // Graph.
  void BuildGraph();
  // The neighbours of atom a are stored contiguously, from m_nbrStart[a] up to m_nbrStart[a + 1].
  // This needs the extra entry at the end of m_nbrStart.
  const Nbr* NbrBegin(std::uint32_t a) const { return m_nbrs.data() + m_nbrStart[a]; }
  const Nbr* NbrEnd(std::uint32_t a) const { return m_nbrs.data() + m_nbrStart[a + 1]; }
  bool IsH(std::uint32_t a) const { return m_work[a].element == 1; }

  // Classes and refinement.
  void PeptideClasses();
  void NucleicClasses();
  template <std::size_t N>
  void Refine(const RefineRow (&rows)[N]);
  template <std::size_t N>
  bool Examine(std::uint32_t a, const RefineRow (&rows)[N]);
  bool PatternFits(std::int32_t pattern, std::uint32_t nbr) const;

  // Walks.
  bool Assign(std::uint32_t a, unsigned code, std::int32_t residue, char chain);
  void PeptideWalk(std::uint32_t n, char chain);
  std::uint32_t CarbonylChoice(std::uint32_t ca, std::uint32_t first, std::uint32_t last) const;
  void FindCap(std::uint32_t n, char chain);
  void NucleicWalk(std::uint32_t start, unsigned code, char chain);
  void PeptideChains();
  void NucleicChains();
  // Cycles from 'A' to 'Z' and then back to 'A', so the 27th chain shares its letter with the
  // first.
  char NextChain() {
    const char c = m_chain;
    m_chain = m_chain == 'Z' ? 'A' : static_cast<char>(m_chain + 1);
    return c;
  }

  // Programs.
  bool RunProgram(const ZQResidueProgram& program, std::uint32_t anchor, char name[4]);
  void BuildResidueIndex();
  std::vector<std::uint32_t>& ResidueMembers(std::uint32_t anchor);
  void RunPrograms(const ZQResidueProgram& program, std::uint32_t classMask, bool bases);
  void FixBaseName(std::uint32_t anchor, char name[4]);

  // Floods, ligands, single atoms.
  void Flood(std::uint32_t from, bool includeFrom, const char* name, std::int32_t residue,
             char chain, bool byResidue);
  void AttachedAtoms(std::uint32_t classMask);
  bool IsPolymer() const;
  void ForgetChains();
  void Ligands();

  // Output.
  void StoreRecords(unsigned keepFlags);
  void NameUnnamedAtoms();
  void NumberSerially();

  ZQMolBase& m_mol;
  const ZQResidueProgram& m_sideChains;
  const ZQResidueProgram& m_bases;
  // Holds null at indices the molecule does not use.
  std::vector<ZQAtomBase*> m_atoms;   // by index
  // The order of molecule iteration; every pass walks atoms in this order, so it decides which
  // start atom or anchor is met first.
  std::vector<std::uint32_t> m_order;  // molecule order
  std::vector<std::uint32_t> m_nbrStart;
  std::vector<Nbr> m_nbrs;
  // Heavy neighbours over bonds of nonzero order only.
  std::vector<std::uint32_t> m_heavyDegree;
  std::vector<Work> m_work;
  // Groups atoms by residue and chain key; filled by BuildResidueIndex and extended when a program
  // adds atoms to a residue.
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> m_residues;
  // Work stack shared by Flood.
  std::vector<std::uint32_t> m_stack;
  char m_chain = 'A';
};

// Atoms whose index is at or above AtomIdxLimit are left out of every later step.
void Perceiver::BuildGraph() {
  const unsigned limit = m_mol.AtomIdxLimit();
  m_atoms.assign(limit, nullptr);
  m_work.assign(limit, Work());
  m_heavyDegree.assign(limit, 0);
  m_nbrStart.assign(limit + 1, 0);
  for (AtomIter a(m_mol.IterAtoms()); !a.AtEnd(); ++a) {
    const unsigned idx = a->GetIdx();
    if (idx >= limit) continue;
    m_atoms[idx] = &*a;
    m_order.push_back(idx);
    m_work[idx].element = a->GetAtomicNumber();
  }
  // Neighbours in each atom's bond order; a bond to an atom outside the
  // molecule's index range is ignored.
  for (std::uint32_t idx = 0; idx < limit; ++idx) {
    m_nbrStart[idx] = static_cast<std::uint32_t>(m_nbrs.size());
    const ZQAtomBase* atom = m_atoms[idx];
    if (atom == nullptr) continue;
    for (BondIter b(atom->IterBonds()); !b.AtEnd(); ++b) {
      const ZQAtomBase* other = b->OtherEnd(atom);
      if (other == nullptr) continue;
      const unsigned o = other->GetIdx();
      // Also requires that the index leads back to the same atom, so a bond to an atom stored
      // under another index is dropped.
      if (o >= limit || m_atoms[o] != other) continue;
      const unsigned order = b->GetOrder();
      m_nbrs.push_back({o, order});
      if (order != 0 && other->GetAtomicNumber() != 1) ++m_heavyDegree[idx];
    }
  }
  m_nbrStart[limit] = static_cast<std::uint32_t>(m_nbrs.size());
}

// Starting classes come from element and heavy degree alone. For example, a carbon with two heavy
// neighbours starts with 0x220, one with three starts with 0x510, and hydrogen and other elements
// start with none.
void Perceiver::PeptideClasses() {
  for (std::uint32_t a : m_order) {
    Work& w = m_work[a];
    const unsigned d = m_heavyDegree[a];
    std::uint32_t c = 0;
    if (w.element == 6) {
      c = d == 2 ? 0x220 : d == 3 ? 0x510 : 0;
    } else if (w.element == 7) {
      c = d == 1 ? 0x2 : d == 2 ? 0x9 : d == 3 ? 0x4 : 0;
    } else if (w.element == 8) {
      c = d == 1 ? 0x3000 : 0;
    }
    w.classes = c;
  }
}

// Replaces the classes of every atom, including atoms that already have peptide codes. Those atoms
// keep their codes, so Assign in the nucleic walk passes them by.
void Perceiver::NucleicClasses() {
  for (std::uint32_t a : m_order) {
    Work& w = m_work[a];
    const unsigned d = m_heavyDegree[a];
    std::uint32_t c = 0;
    if (w.element == 6) {
      c = d == 1 ? 0x20000 : d == 2 ? 0x1020 : d == 3 ? 0x44940 : 0;
    } else if (w.element == 8) {
      c = d == 1 ? 0x2414 : d == 2 ? 0x10288 : 0;
    } else if (w.element == 15) {
      c = d == 3 ? 0x2 : d == 4 ? 0x8001 : 0;
    }
    w.classes = c;
  }
}

// Element 0 on the neighbour fits every non-positive pattern. For example, -6 fits a carbon or an
// element-0 atom.
bool Perceiver::PatternFits(std::int32_t pattern, std::uint32_t nbr) const {
  if (pattern > 0) return (m_work[nbr].classes & static_cast<std::uint32_t>(pattern)) != 0;
  const unsigned element = m_work[nbr].element;
  return element == 0 || element == static_cast<unsigned>(-pattern);
}

// Drops the class bits whose row the atom's heavy neighbours fail; true when
// the classes changed.
template <std::size_t N>
bool Perceiver::Examine(std::uint32_t a, const RefineRow (&rows)[N]) {
  Work& w = m_work[a];
  if (w.classes == 0) return false;
  std::uint32_t heavy[4];
  unsigned k = 0;
  for (const Nbr* n = NbrBegin(a); n != NbrEnd(a); ++n) {
    if (IsH(n->atom)) continue;
    if (k == 4) return false;  // more than four: bits kept
    heavy[k++] = n->atom;
  }
  // An atom without heavy neighbours keeps its bits.
  if (k == 0) return false;
  std::uint32_t keep = w.classes;
  for (const RefineRow& row : rows) {
    if ((keep & row.bit) == 0) continue;
    bool fits = false;
    if (row.count >= k) {
      unsigned perm[4] = {0, 1, 2, 3};
      do {
        bool all = true;
        for (unsigned i = 0; i < k && all; ++i) all = PatternFits(row.patterns[i], heavy[perm[i]]);
        fits = all;
      } while (!fits && std::next_permutation(perm, perm + k));
    }
    if (!fits) keep &= ~row.bit;
  }
  if (keep == w.classes) return false;
  w.classes = keep;
  return true;
}

// Bits are only ever removed, so the sweeps end. After each change, a depth-first pass re-examines
// the changed atom's heavy neighbours and their neighbours in turn, so a removal spreads before
// the sweep goes on.
template <std::size_t N>
void Perceiver::Refine(const RefineRow (&rows)[N]) {
  // Frames of the depth-first re-examination: an atom whose classes changed
  // and the position of the next neighbour to re-examine.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> frames;
  bool changed = true;
  while (changed) {
    changed = false;
    for (std::uint32_t a : m_order) {
      if (!Examine(a, rows)) continue;
      changed = true;
      frames.push_back({a, m_nbrStart[a]});
      while (!frames.empty()) {
        auto& [atom, pos] = frames.back();
        if (pos == m_nbrStart[atom + 1]) {
          frames.pop_back();
          continue;
        }
        const std::uint32_t n = m_nbrs[pos++].atom;
        if (!IsH(n) && Examine(n, rows)) frames.push_back({n, m_nbrStart[n]});
      }
    }
  }
}

// The first assignment wins, and the walks use the false result to stop at atoms already reached.
// A code missing from the atom-name table leaves the name empty.
bool Perceiver::Assign(std::uint32_t a, unsigned code, std::int32_t residue, char chain) {
  Work& w = m_work[a];
  if (w.code != 0) return false;
  w.code = code;
  SetAtomName(w, ZQPDBAtomCodeName(code));
  w.residue = residue;
  w.chain = chain;
  return true;
}

// Picks between the first and last neighbour that have the 0x200 bit. It prefers fewer explicit
// hydrogens, then the shorter distance to that atom's first neighbour other than the alpha atom,
// then the higher order of that bond, and finally the lower index.
std::uint32_t Perceiver::CarbonylChoice(std::uint32_t ca, std::uint32_t first,
                                        std::uint32_t last) const {
  const unsigned hFirst = m_atoms[first]->GetExplicitHCount();
  const unsigned hLast = m_atoms[last]->GetExplicitHCount();
  if (hFirst != hLast) return hFirst < hLast ? first : last;
  const ZQAtomBase* rFirst = ZQFirstOtherNbr(m_atoms[first], m_atoms[ca]);
  const ZQAtomBase* rLast = ZQFirstOtherNbr(m_atoms[last], m_atoms[ca]);
  if (rFirst != nullptr && rLast != nullptr) {
    const double dFirst = ZQSquaredDistance(m_mol, m_atoms[first], rFirst);
    const double dLast = ZQSquaredDistance(m_mol, m_atoms[last], rLast);
    if (dFirst != dLast) return dFirst < dLast ? first : last;
    const ZQBondBase* bFirst = m_atoms[first]->FindBond(rFirst);
    const ZQBondBase* bLast = m_atoms[last]->FindBond(rLast);
    const unsigned oFirst = bFirst != nullptr ? bFirst->GetOrder() : 0;
    const unsigned oLast = bLast != nullptr ? bLast->GetOrder() : 0;
    if (oFirst != oLast) return oFirst > oLast ? first : last;
  }
  return first < last ? first : last;
}

// An N frame and a CA frame each pick one successor and are popped at once. A C frame stays until
// all its neighbours are seen: its first oxygen-class neighbour becomes O, later ones OXT, and a
// neighbour with a 0xf bit becomes the next residue's N. For example, N1 CA1 C1 O1 N2 CA2 C2 O1
// OXT gives residues 1, 1, 1, 1, 2, 2, 2, 2, 2.
void Perceiver::PeptideWalk(std::uint32_t start, char chain) {
  std::vector<WalkFrame> frames;
  if (!Assign(start, kCodeN, 1, chain)) return;
  frames.push_back({start, m_nbrStart[start], 0});
  while (!frames.empty()) {
    WalkFrame& f = frames.back();
    const std::uint32_t atom = f.atom;
    const Work& w = m_work[atom];
    const std::int32_t residue = w.residue;
    if (w.code == kCodeN || w.code == kCodeCA) {
      frames.pop_back();
      std::uint32_t next = kNone;
      unsigned code = kCodeCA;
      if (w.code == kCodeN) {
        for (const Nbr* n = NbrBegin(atom); n != NbrEnd(atom) && next == kNone; ++n)
          if (m_work[n->atom].classes & 0x30) next = n->atom;
      } else {
        code = kCodeC;
        // A neighbour with 0x100 is preferred to one with 0x400, whatever their order in the list.
        // Only when neither exists does the 0x200 tie-break decide.
        for (std::uint32_t mask : {0x100u, 0x400u}) {
          for (const Nbr* n = NbrBegin(atom); n != NbrEnd(atom) && next == kNone; ++n)
            if (m_work[n->atom].classes & mask) next = n->atom;
        }
        if (next == kNone) {
          std::uint32_t first = kNone, last = kNone;
          for (const Nbr* n = NbrBegin(atom); n != NbrEnd(atom); ++n) {
            if ((m_work[n->atom].classes & 0x200) == 0) continue;
            if (first == kNone) first = n->atom;
            last = n->atom;
          }
          if (first != kNone) next = first == last ? first : CarbonylChoice(atom, first, last);
        }
      }
      if (next != kNone && Assign(next, code, residue, chain))
        frames.push_back({next, m_nbrStart[next], 0});
      continue;
    }
    if (w.code != kCodeC || f.pos == m_nbrStart[atom + 1]) {
      frames.pop_back();
      continue;
    }
    const std::uint32_t n = m_nbrs[f.pos++].atom;
    const std::uint32_t classes = m_work[n].classes;
    if (classes & 0x3000) {
      // The count rises even when Assign refuses an atom already coded.
      Assign(n, f.oxygens++ == 0 ? kCodeO : kCodeOXT, residue, chain);
    } else if (classes & 0xf) {
      if (Assign(n, kCodeN, residue + 1, chain)) frames.push_back({n, m_nbrStart[n], 0});
    }
  }
}

// Called after a walk started from an atom that has 0x8 but not 0x1. Its first heavy neighbour
// without 0x30 must be uncoded and have, besides the N, only one carbon and one oxygen, both
// terminal and uncoded. The carbon is optional. With a carbon the group becomes ACE (C, O, CH3);
// without one it becomes FOR (C, O). Caps get residue -1.
void Perceiver::FindCap(std::uint32_t n, char chain) {
  std::uint32_t p = kNone;
  for (const Nbr* nb = NbrBegin(n); nb != NbrEnd(n); ++nb) {
    if (IsH(nb->atom) || (m_work[nb->atom].classes & 0x30) != 0) continue;
    p = nb->atom;
    break;
  }
  if (p == kNone || m_work[p].code != 0) return;
  std::uint32_t r = kNone, q = kNone;
  for (const Nbr* nb = NbrBegin(p); nb != NbrEnd(p); ++nb) {
    const std::uint32_t x = nb->atom;
    if (IsH(x) || x == n) continue;
    const unsigned element = m_work[x].element;
    if (element == 6 && r == kNone) {
      r = x;
    } else if (element == 8 && q == kNone) {
      q = x;
    } else {
      return;
    }
  }
  if (q == kNone || m_heavyDegree[q] != 1 || m_work[q].code != 0) return;
  if (r != kNone && (m_heavyDegree[r] != 1 || m_work[r].code != 0)) return;
  const char* name = r == kNone ? "FOR" : "ACE";
  Assign(p, kCodeC, -1, chain);
  Assign(q, kCodeO, -1, chain);
  if (r != kNone) Assign(r, kCodeCH3, -1, chain);
  for (std::uint32_t x : {p, q, r})
    if (x != kNone) SetResidueName(m_work[x], name);
}

// Start atoms are tried in three passes: 0x2 first, then 0x8 without 0x1, then 0x1, so an atom
// reached by an earlier walk is skipped. Clearing the classes of uncoded atoms afterwards keeps
// the side-chain anchors and the floods to atoms the walks reached.
void Perceiver::PeptideChains() {
  for (int pass = 0; pass < 3; ++pass) {
    for (std::uint32_t a : m_order) {
      const Work& w = m_work[a];
      if (w.code != 0) continue;
      const std::uint32_t c = w.classes;
      const bool start = pass == 0 ? (c & 0x2) != 0
                       : pass == 1 ? (c & 0x8) != 0 && (c & 0x1) == 0
                                   : (c & 0x1) != 0;
      if (!start) continue;
      const char chain = NextChain();
      PeptideWalk(a, chain);
      if (pass == 1) FindCap(a, chain);
    }
  }
  for (std::uint32_t a : m_order)
    if (m_work[a].code == 0) m_work[a].classes = 0;
}

// The role a neighbour with the given classes takes from an atom of the
// nucleic backbone, 0 for none; count counts the terminal phosphate oxygens.
unsigned NucleicRole(unsigned from, std::uint32_t c, unsigned& count) {
  switch (from) {
    case kCodeP:
      if (c & 0x4) {
        const unsigned k = count++;
        return k == 0 ? kCodeO1P : k == 1 ? kCodeO2P : kCodeO3P;
      }
      return (c & 0x8) ? kCodeO5 : 0;
    case kCodeO5: return (c & 0x20) ? kCodeC5 : 0;
    case kCodeC5: return (c & 0x40) ? kCodeC4 : 0;
    case kCodeC4: return (c & 0x80) ? kCodeO4 : (c & 0x100) ? kCodeC3 : 0;
    case kCodeC3: return (c & 0x600) ? kCodeO3 : (c & 0x1800) ? kCodeC2 : 0;
    case kCodeO3: return (c & 0x1) ? kCodeP : 0;
    case kCodeC2: return (c & 0x44000) ? kCodeC1 : (c & 0x12000) ? kCodeO2 : 0;
    case kCodeO2: return (c & 0x20000) ? kCodeC2A : 0;
    default: return 0;
  }
}

// Every frame visits all its neighbours. The role a neighbour takes depends on the code of the
// atom it was reached from, so a walk can run in either direction along the backbone.
void Perceiver::NucleicWalk(std::uint32_t start, unsigned code, char chain) {
  std::vector<WalkFrame> frames;
  if (!Assign(start, code, 1, chain)) return;
  frames.push_back({start, m_nbrStart[start], 0});
  while (!frames.empty()) {
    WalkFrame& f = frames.back();
    if (f.pos == m_nbrStart[f.atom + 1]) {
      frames.pop_back();
      continue;
    }
    const std::uint32_t n = m_nbrs[f.pos++].atom;
    const Work& w = m_work[f.atom];
    const unsigned role = NucleicRole(w.code, m_work[n].classes, f.oxygens);
    if (role == 0) continue;
    const std::int32_t residue = role == kCodeP ? w.residue + 1 : w.residue;
    if (Assign(n, role, residue, chain)) frames.push_back({n, m_nbrStart[n], 0});
  }
}

// An uncoded atom with 0x10 starts a chain as O5', and one with 0x8002 starts a chain as P. Each
// start opens a new chain letter.
void Perceiver::NucleicChains() {
  for (std::uint32_t a : m_order) {
    const Work& w = m_work[a];
    if (w.code != 0) continue;
    unsigned code = 0;
    if (w.classes & 0x10) {
      code = kCodeO5;
    } else if (w.classes & 0x8002) {
      code = kCodeP;
    }
    if (code == 0) continue;
    NucleicWalk(a, code, NextChain());
  }
}

// Rebuilt on each call, because the walks between calls change residues and chains. Atoms without
// a chain are not indexed.
void Perceiver::BuildResidueIndex() {
  m_residues.clear();
  for (std::uint32_t a : m_order) {
    const Work& w = m_work[a];
    if (w.chain != 0) m_residues[ResidueKey(w.residue, w.chain)].push_back(a);
  }
}

// Creates an empty group for a residue that is not indexed yet.
std::vector<std::uint32_t>& Perceiver::ResidueMembers(std::uint32_t anchor) {
  return m_residues[ResidueKey(m_work[anchor].residue, m_work[anchor].chain)];
}

// Runs a matching program anchored at an atom; on success names the matched
// atoms, puts the residue name into name and returns true. The run never
// reads outside the program, its code text or the matched list, and gives up
// after kProgramStepLimit instructions.
bool Perceiver::RunProgram(const ZQResidueProgram& program, std::uint32_t anchor, char name[4]) {
  struct Candidate {
    std::uint32_t atom;
    std::uint32_t from;
  };
  std::vector<Candidate> stack;
  std::vector<std::uint32_t> matched{anchor};
  std::uint32_t current = anchor, from = anchor;
  std::size_t lastSize = 0;
  std::int32_t saved = -1;
  std::int32_t at = 0;
  const Work& anchorWork = m_work[anchor];
  for (unsigned steps = 0; steps < kProgramStepLimit; ++steps) {
    if (at < 0 || static_cast<std::size_t>(at) >= program.count || program.instructions == nullptr)
      return false;
    const ZQResidueInstruction& ins = program.instructions[at];
    bool result = false;
    switch (ins.op) {
      case 1: {
        const std::size_t base = stack.size();
        for (const Nbr* n = NbrBegin(current); n != NbrEnd(current); ++n) {
          if (n->order == 0 || IsH(n->atom) || n->atom == from) continue;
          if (current == anchor && m_work[n->atom].code != 0) continue;
          stack.push_back({n->atom, current});
        }
        // The candidate tested first (on top) has the smallest atomic
        // number, then heavy degree, then index.
        std::sort(stack.begin() + static_cast<std::ptrdiff_t>(base), stack.end(),
                  [this](const Candidate& x, const Candidate& y) {
                    const Work& wx = m_work[x.atom];
                    const Work& wy = m_work[y.atom];
                    if (wx.element != wy.element) return wx.element > wy.element;
                    if (m_heavyDegree[x.atom] != m_heavyDegree[y.atom])
                      return m_heavyDegree[x.atom] > m_heavyDegree[y.atom];
                    return x.atom > y.atom;
                  });
        lastSize = stack.size() - base;
        result = true;
        break;
      }
      case 2:
        result = ins.arg >= 0 && lastSize == static_cast<std::size_t>(ins.arg);
        // A failed "no candidates" test, when exactly one candidate was pushed and it is the whole
        // stack, saves onTrue. The next jump to -1 resumes there instead of failing.
        if (!result && lastSize == 1 && ins.arg == 0 && stack.size() == 1) saved = ins.onTrue;
        break;
      case 3:
      case 4:
      case 5: {
        if (stack.empty()) break;
        const Candidate top = stack.back();
        const Work& w = m_work[top.atom];
        if (ins.op == 3) {
          result = ins.arg >= 0 && w.element == static_cast<unsigned>(ins.arg);
        } else if (ins.op == 4) {
          if (ins.arg < 0 || static_cast<std::size_t>(ins.arg) >= matched.size()) return false;
          result = matched[static_cast<std::size_t>(ins.arg)] == top.atom;
        } else {
          result = ins.arg >= 0 && w.code == static_cast<unsigned>(ins.arg) &&
                   w.residue == anchorWork.residue && w.chain == anchorWork.chain;
        }
        if (result) {
          stack.pop_back();
          current = top.atom;
          from = top.from;
          if (ins.op == 3) matched.push_back(top.atom);
        }
        break;
      }
      case 6: {
        const std::int32_t count = ins.onTrue, offset = ins.onFalse;
        if (count < 0 || offset < 0 || static_cast<std::size_t>(count) > matched.size() ||
            program.codes == nullptr ||
            static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > program.codeLength)
          return false;
        // The name is read from the low three bytes of arg, low byte first. For example, 'A' | 'L'
        // << 8 | 'A' << 16 gives "ALA".
        name[0] = static_cast<char>(ins.arg & 0xff);
        name[1] = static_cast<char>((ins.arg >> 8) & 0xff);
        name[2] = static_cast<char>((ins.arg >> 16) & 0xff);
        name[3] = 0;
        const std::int32_t residue = anchorWork.residue;
        const char chain = anchorWork.chain;
        auto& members = ResidueMembers(anchor);
        // The first count matched atoms, the anchor first, take the codes from program.codes
        // starting at offset. An atom that was not yet in the anchor's residue is also added to
        // its index group, so RunPrograms names it too.
        for (std::int32_t i = 0; i < count; ++i) {
          const std::uint32_t a = matched[static_cast<std::size_t>(i)];
          Work& w = m_work[a];
          const bool known = w.chain == chain && w.residue == residue;
          w.code = static_cast<unsigned char>(program.codes[offset + i]);
          SetAtomName(w, ZQPDBAtomCodeName(w.code));
          w.residue = residue;
          w.chain = chain;
          if (!known) members.push_back(a);
        }
        return true;
      }
      default:
        return false;
    }
    std::int32_t next = result ? ins.onTrue : ins.onFalse;
    if (next == -1) {
      if (saved < 0) return false;
      next = saved;
      saved = -1;
    }
    at = next;
  }
  return false;
}

// Changes only names that begin with two blanks. "  T" becomes "5MU" when a residue member has a
// 0x32800 bit. "  C" or "  G" becomes "OMC" or "OMG" when a member has a 0x30000 bit. Otherwise A,
// C, G or U without any 0x32800 member gets a 'D', so "  A" becomes " DA".
void Perceiver::FixBaseName(std::uint32_t anchor, char name[4]) {
  if (name[0] != ' ' || name[1] != ' ') return;
  const Work& aw = m_work[anchor];
  bool ribose = false, methylated = false;
  for (std::uint32_t a : ResidueMembers(anchor)) {
    const Work& w = m_work[a];
    if (w.residue != aw.residue || w.chain != aw.chain) continue;
    if (w.classes & 0x32800) ribose = true;
    if (w.classes & 0x30000) methylated = true;
  }
  const char base = name[2];
  if (base == 'T') {
    if (ribose) std::memcpy(name, "5MU", 3);
  } else if (methylated && (base == 'C' || base == 'G')) {
    std::memcpy(name, base == 'C' ? "OMC" : "OMG", 3);
  } else if (!ribose && (base == 'A' || base == 'C' || base == 'G' || base == 'U')) {
    name[1] = 'D';
  }
}

// Anchors are the atoms with a classMask bit, in molecule order. A later anchor in the same
// residue can overwrite the name an earlier one set.
void Perceiver::RunPrograms(const ZQResidueProgram& program, std::uint32_t classMask, bool bases) {
  BuildResidueIndex();
  for (std::uint32_t a : m_order) {
    if ((m_work[a].classes & classMask) == 0) continue;
    char name[4];
    if (!RunProgram(program, a, name)) continue;
    if (bases) FixBaseName(a, name);
    const Work& aw = m_work[a];
    for (std::uint32_t m : ResidueMembers(a)) {
      Work& w = m_work[m];
      if (w.residue == aw.residue && w.chain == aw.chain) SetResidueName(w, name);
    }
  }
}

// Gives the atoms reachable from an atom (the atom itself when includeFrom)
// the residue name, number and chain; the flood passes only atoms without a
// chain, or, with byResidue, atoms without a residue number.
void Perceiver::Flood(std::uint32_t from, bool includeFrom, const char* name,
                      std::int32_t residue, char chain, bool byResidue) {
  auto open = [&](std::uint32_t a) {
    const Work& w = m_work[a];
    return byResidue ? w.residue == 0 : w.chain == 0;
  };
  auto take = [&](std::uint32_t a) {
    Work& w = m_work[a];
    SetResidueName(w, name);
    w.residue = residue;
    w.chain = chain;
    m_stack.push_back(a);
  };
  m_stack.clear();
  if (includeFrom) {
    if (!open(from)) return;
    take(from);
  } else {
    m_stack.push_back(from);
  }
  while (!m_stack.empty()) {
    const std::uint32_t a = m_stack.back();
    m_stack.pop_back();
    for (const Nbr* n = NbrBegin(a); n != NbrEnd(a); ++n)
      if (open(n->atom)) take(n->atom);
  }
}

// First, atoms next to class-mask atoms take "UNK" with that atom's residue. Then the rest of
// anything bonded to a chained atom takes "UNL". Flooded atoms gain a chain, so later floods pass
// over them. They keep code 0, which StoreRecords marks as het.
void Perceiver::AttachedAtoms(std::uint32_t classMask) {
  for (std::uint32_t a : m_order) {
    const Work& w = m_work[a];
    if ((w.classes & classMask) == 0 || w.chain == 0) continue;
    Flood(a, false, "UNK", w.residue, w.chain, false);
  }
  for (std::uint32_t a : m_order) {
    const Work& w = m_work[a];
    if (w.chain == 0) continue;
    Flood(a, false, "UNL", w.residue, w.chain, false);
  }
}

// Whether the chains found are a polymer: two residues of standard atoms
// (backbone or side chain) are bonded, and standard atoms make up at least
// half of the heavy atoms. An amino-acid- or nucleotide-like fragment of a
// small molecule is none.
bool Perceiver::IsPolymer() const {
  std::size_t heavy = 0, standard = 0;
  bool linked = false;
  for (std::uint32_t a : m_order) {
    if (IsH(a)) continue;
    ++heavy;
    const Work& w = m_work[a];
    if (w.code == 0 || w.chain == 0) continue;
    ++standard;
    for (const Nbr* n = NbrBegin(a); n != NbrEnd(a) && !linked; ++n) {
      const Work& v = m_work[n->atom];
      linked = v.code != 0 && v.chain == w.chain && v.residue != w.residue;
    }
  }
  return linked && 2 * standard >= heavy;
}

// Drops every residue the chain walks and programs gave.
void Perceiver::ForgetChains() {
  for (std::uint32_t a : m_order) {
    const unsigned element = m_work[a].element;
    m_work[a] = Work();
    m_work[a].element = element;
  }
}

// Each heavy, bonded atom without a residue starts a component of such atoms, gathered over
// nonzero-order bonds. The component is copied with single bonds and map numbers that lead back to
// the source atoms. A component under the atom limit whose hydrogen-free SMILES equals a template
// key gets that template's names. Otherwise it is flooded as "UNL", hydrogens included. The
// counter gives each component its own residue number.
void Perceiver::Ligands() {
  std::int32_t counter = 1;
  std::vector<ZQAtomBase*> copies(m_atoms.size(), nullptr);
  std::vector<std::uint32_t> component;
  std::string text;
  for (std::uint32_t start : m_order) {
    if (m_work[start].residue != 0 || IsH(start) || m_heavyDegree[start] == 0) continue;
    // The connected heavy atoms without a residue, over bonds of nonzero
    // order, copied as atoms of the same element mapped to their source.
    std::unique_ptr<ZQMolBase> copy(ZQNewMol(ZQMolTypeDefault));
    component.clear();
    auto visit = [&](std::uint32_t a) {
      ZQAtomBase* atom = copy->NewAtom(m_work[a].element);
      atom->SetMapNumber(a);
      copies[a] = atom;
      component.push_back(a);
    };
    visit(start);
    for (std::size_t i = 0; i < component.size(); ++i) {
      const std::uint32_t a = component[i];
      for (const Nbr* n = NbrBegin(a); n != NbrEnd(a); ++n) {
        const std::uint32_t b = n->atom;
        if (n->order == 0 || IsH(b) || m_work[b].residue != 0 || copies[b] != nullptr) continue;
        visit(b);
      }
    }
    for (std::uint32_t a : component) {
      for (const Nbr* n = NbrBegin(a); n != NbrEnd(a); ++n) {
        const std::uint32_t b = n->atom;
        if (n->order == 0 || b <= a || copies[b] == nullptr) continue;
        if (copy->FindBond(copies[a], copies[b]) == nullptr) copy->NewBond(copies[a], copies[b], 1);
      }
    }
    // Clears the copy map so that the vector can be reused by the next component.
    for (std::uint32_t a : component) copies[a] = nullptr;
    if (component.size() < kLigandAtomLimit) {
      ZQPerceiveRingMembership(*copy);
      if (ZQWriteSmilesString(text, *copy, 0x40)) {
        const LigandTemplate* found = nullptr;
        for (const LigandTemplate& t : kLigands)
          if (text == t.key) found = &t;
        if (found != nullptr && std::strlen(found->atoms) == 4 * component.size()) {
          ZQSortAtomsCanonically(*copy);
          const char* names = found->atoms;
          for (AtomIter c(copy->IterAtoms()); !c.AtEnd(); ++c, names += 4) {
            Work& w = m_work[c->GetMapNumber()];
            SetResidueName(w, found->name);
            SetAtomName(w, names);
            w.residue = counter;
          }
        }
      }
    }
    // Also reached by a template match whose name count differs from the component size, so such a
    // component ends up as "UNL".
    if (m_work[start].residue == 0) Flood(start, true, "UNL", counter, ' ', true);
    ++counter;
  }
  // Single atoms.
  for (std::uint32_t a : m_order) {
    Work& w = m_work[a];
    if (w.residue != 0) continue;
    const char* name = nullptr;
    char symbolName[4] = {' ', ' ', ' ', 0};
    // Each case that does not continue numbers its atom. A hydrogen bonded to a heavy atom keeps
    // residue 0 here. In the default case the element symbol becomes the name; for example, sodium
    // gives " NA". An element without a symbol keeps the name "UNK".
    switch (w.element) {
      case 1:
        if (m_heavyDegree[a] != 0) continue;
        name = "  H";
        break;
      case 6: name = "CH4"; break;
      case 7: name = "NH4"; break;
      case 8: continue;
      case 15: name = "PH4"; break;
      case 33: name = "ARS"; break;
      case 39: name = " Y1"; break;
      case 53: name = "IOD"; break;
      case 92: name = " U1"; break;
      default:
        if (HasSymbol(w.element)) {
          SymbolField(w.element, symbolName + 1);
          name = symbolName;
        }
        break;
    }
    if (name != nullptr) SetResidueName(w, name);
    w.residue = counter++;
  }
  // Water.
  for (std::uint32_t a : m_order) {
    Work& w = m_work[a];
    if (w.residue != 0 || IsH(a)) continue;
    SetResidueName(w, "HOH");
    w.residue = counter++;
  }
}

// With keepFlags, an atom that already carries a residue record keeps the chosen fields: 0x1
// chain, 0x2 number, 0x4 name, 0x8 serial, 0x10 alternate location, 0x20 insertion code, 0x40 het
// flag. With 0x80 it keeps its own atom name.
void Perceiver::StoreRecords(unsigned keepFlags) {
  for (std::uint32_t a : m_order) {
    ZQAtomBase& atom = *m_atoms[a];
    const Work& w = m_work[a];
    ZQResidue r;
    r.chain = w.chain != 0 ? w.chain : ' ';
    r.residueNumber = w.residue;
    r.name = w.residueName;
    const bool carries = keepFlags != 0 && ZQAtomCarriesResidue(&atom);
    if (!carries || (keepFlags & 0x80) == 0) atom.SetName(w.atomName);
    bool keptHet = false;
    if (carries) {
      const ZQResidue e = ZQResidueOfAtom(atom);
      if (keepFlags & 0x2) r.residueNumber = e.residueNumber;
      if (keepFlags & 0x1) r.chain = e.chain;
      if (keepFlags & 0x4) r.name = e.name;
      if (keepFlags & 0x8) r.serialNumber = e.serialNumber;
      if (keepFlags & 0x10) r.alternateLocation = e.alternateLocation;
      if (keepFlags & 0x20) r.insertionCode = e.insertionCode;
      if (keepFlags & 0x40) {
        r.hetAtom = e.hetAtom;
        keptHet = true;
      }
    }
    if (!keptHet) {
      const unsigned code = ZQResidueNameCode(r.name);
      // For example, "ALA" (code 1) is het only for an atom without a code, such as one flooded as
      // UNK, while "HOH" (113) and "UNK" (21) are always het.
      if (code == 0 || code > 40 || (code >= 21 && code <= 34) || code == 38) {
        r.hetAtom = true;
      } else {
        r.hetAtom = w.code == 0;
      }
    }
    ZQStoreAtomResidue(atom, r);
  }
}

// Runs after the PDB sort, and the counter restarts whenever the residue record changes. Only
// atoms with empty names are named. For example, the third heavily bonded unnamed atom of a
// residue that is a carbon becomes " C3 ". Its already named hydrogens take their own first
// character, 'H', and the same tail, giving " H3 ".
void Perceiver::NameUnnamedAtoms() {
  unsigned counter = 1;
  bool started = false;
  ZQResidue start;
  std::vector<ZQAtomBase*> atoms;
  for (AtomIter a(m_mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(&*a);
  for (ZQAtomBase* atom : atoms) {
    const ZQResidue& record = ZQResidueOfAtom(*atom);
    if (!started || !ZQResiduesMatch(record, start)) {
      start = record;
      started = true;
      counter = 1;
    }
    const char* current = atom->GetName();
    if (current != nullptr && current[0] != 0) continue;
    const unsigned element = atom->GetAtomicNumber();
    char name[5] = {' ', ' ', ' ', ' ', 0};
    if (HeavyDegreeOf(*atom) >= 1) {
      SymbolField(element, name);
      const std::string tail = ZQResidueCounterName(counter);
      name[2] = tail[0];
      name[3] = tail[1];
      for (BondIter b(atom->IterBonds()); !b.AtEnd(); ++b) {
        ZQAtomBase* h = b->OtherEnd(atom);
        if (h == nullptr || h->GetAtomicNumber() != 1) continue;
        const char* own = h->GetName();
        if (own == nullptr || own[0] == 0) continue;
        const char hydrogenName[5] = {own[0], 'H', tail[0], tail[1], 0};
        h->SetName(hydrogenName);
      }
      ++counter;
    } else if (HasSymbol(element)) {
      SymbolField(element, name);
    } else {
      std::memcpy(name, " UNK", 4);
    }
    atom->SetName(name);
  }
}

// An atom without a record still uses up one number, or two when it follows an atom that had one.
// A change of fragment between two consecutive atoms with records skips one number. For example,
// records in fragments 1, 1, 2 get serials 1, 2, 4.
void Perceiver::NumberSerially() {
  int counter = 1;
  bool previousHadRecord = false;
  int previousFragment = 0;
  std::vector<ZQAtomBase*> atoms;
  for (AtomIter a(m_mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(&*a);
  for (ZQAtomBase* atom : atoms) {
    if (!ZQAtomCarriesResidue(atom)) {
      counter += previousHadRecord ? 2 : 1;
      previousHadRecord = false;
      continue;
    }
    ZQResidue record = ZQResidueOfAtom(*atom);
    if (previousHadRecord && record.fragmentNumber != previousFragment) ++counter;
    record.serialNumber = counter++;
    ZQStoreAtomResidue(*atom, record);
    previousHadRecord = true;
    previousFragment = record.fragmentNumber;
  }
}

// Returns whether the chains found form a polymer, as IsPolymer judges them before any chains are
// dropped.
bool Perceiver::Run(unsigned keepFlags, bool ligandsUnlessPolymer) {
  BuildGraph();
  PeptideClasses();
  Refine(kPeptideRows);
  PeptideChains();
  RunPrograms(m_sideChains, 0x30, false);
  AttachedAtoms(0x1c);
  NucleicClasses();
  Refine(kNucleicRows);
  NucleicChains();
  RunPrograms(m_bases, 0x44000, true);
  AttachedAtoms(0x44000);
  const bool polymer = IsPolymer();
  if (ligandsUnlessPolymer && !polymer) ForgetChains();
  Ligands();
  StoreRecords(keepFlags);
  ZQNameAllPDBHydrogens(m_mol);
  ZQSortAtomsPDBOrder(m_mol);
  NameUnnamedAtoms();
  NumberSerially();
  return polymer;
}

}  // namespace

void ZQAssignResiduesWithPrograms(ZQMolBase& mol, unsigned keepFlags,
                                  const ZQResidueProgram& sideChains,
                                  const ZQResidueProgram& bases) {
  Perceiver perceiver(mol, sideChains, bases);
  // Only the low eight bits of keepFlags are used, and chains are always kept.
  perceiver.Run(keepFlags & 0xff, false);
}

void ZQAssignResiduesByTemplate(ZQMolBase& mol, unsigned keepFlags) {
  ZQAssignResiduesWithPrograms(mol, keepFlags, ZQSideChainProgram(), ZQBaseProgram());
}

// Keeps no fields of existing records. A non-polymer loses every chain residue and is described by
// ligands alone.
bool ZQAssignResiduesUnlessLigand(ZQMolBase& mol) {
  Perceiver perceiver(mol, ZQSideChainProgram(), ZQBaseProgram());
  return perceiver.Run(0, true);
}

std::string ZQResidueCounterName(unsigned i) {
  static constexpr char kSymbols[] = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string out(2, ' ');
  if (i < 10) {
    out[0] = static_cast<char>('0' + i);
  } else if (i < 100) {
    out[0] = static_cast<char>('0' + i / 10);
    out[1] = static_cast<char>('0' + i % 10);
  } else if (i < 334) {
    out[0] = static_cast<char>('1' + (i - 100) / 26);
    out[1] = static_cast<char>('A' + (i - 100) % 26);
  } else if (i < 1244) {
    out[0] = static_cast<char>('A' + (i - 334) / 35);
    out[1] = kSymbols[(i - 334) % 35];
  } else {
    out = "??";
  }
  return out;
}

}  // namespace ROVeza
