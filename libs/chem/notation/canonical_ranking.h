#pragma once
// Canonical atom ranking: atoms are cut into classes that depend only on the
// molecule's graph and its atom and bond properties, never on the order the
// atoms were stored in. The SMILES writer's canonical mode, the canonical
// reordering of a molecule and the symmetry classes all rest on it.
//
// Everything works on one work context per operation, ZQSmilesWriteContext,
// which the SMILES writer also uses for its walk and its text. The context
// takes a flat snapshot of the molecule's graph and caches the atom and bond
// properties the comparators read, so ranking makes no virtual call in its
// inner loops.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace ROVeza {

class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;

// SMILES writer option bits.
inline constexpr unsigned ZQSmilesIsotopes = 0x1;
inline constexpr unsigned ZQSmilesExplicitH = 0x2;
inline constexpr unsigned ZQSmilesRLabels = 0x4;
inline constexpr unsigned ZQSmilesAtomStereo = 0x8;
inline constexpr unsigned ZQSmilesBondStereo = 0x10;
inline constexpr unsigned ZQSmilesMapNumbers = 0x20;
inline constexpr unsigned ZQSmilesCanonical = 0x40;
inline constexpr unsigned ZQSmilesKekule = 0x80;
inline constexpr unsigned ZQSmilesAtomNames = 0x100;
inline constexpr unsigned ZQSmilesAttachments = 0x200;
inline constexpr unsigned ZQSmilesBracketH = 0x400;
inline constexpr unsigned ZQSmilesOptionMask = 0x7ff;

// Atom record states.
inline constexpr std::uint8_t ZQSmilesAtomUnvisited = 0;
inline constexpr std::uint8_t ZQSmilesAtomVisited = 1;
inline constexpr std::uint8_t ZQSmilesAtomFolded = 2;
inline constexpr std::uint8_t ZQSmilesAtomWritten = 3;
inline constexpr std::uint8_t ZQSmilesAtomAttachment = 4;

// Bond record states (a bond taken by the walk holds the taking atom's index).
inline constexpr int ZQSmilesBondFree = -1;
inline constexpr int ZQSmilesBondFolded = -2;
inline constexpr int ZQSmilesBondAttachment = -3;

struct ZQSmilesAtomRecord {
  // Ring layer profile: length 0 until computed; entries (kept only for
  // profiles longer than 2) at profileStart in the context's profile pool,
  // run-length encoded, or kNone when the pool had no room for them.
  std::uint32_t profileStart = 0;
  std::uint32_t profileLength = 0;
  // On a class head: the class size; 0 on the other members. This and
  // classId are written out when each ranking step ends (during a step the
  // class table of the context holds them).
  std::uint32_t classSize = 0;
  // 0 none, 3 "@", 2 "@@", 8 stereo the ranks cannot express yet.
  int stereoMark = 0;
  // Position in the order array of the head of the atom's class.
  int classId = 0;
  int visit = 0;
  // Hydrogens written on the atom.
  std::uint32_t hCount = 0;
  std::uint8_t state = 0;
  // Number of written bonds (all bonds but those to folded hydrogens).
  int writtenDegree = 0;
};

struct ZQSmilesBondRecord {
  int visit = -1;
  int state = ZQSmilesBondFree;
  // 1 "\" and 2 "/" read from the begin atom to the end atom; -1 none.
  int direction = -1;
};

// One neighbour of an atom in bond-list order.
struct ZQSmilesEdge {
  std::uint32_t bond;
  std::uint32_t nbr;
};

class ZQSmilesWriteContext {
 public:
  // The comparators of ranking and tie-breaking.
  enum class Key {
    Atoms,
    AtomsWithIsotopes,
    Neighbours,
    RingProfiles,
    Topology,
    TopologyNeighbours,
    TopologyRingProfiles,
    AtomStereo,
    BondStereo,
    ReactionPart,
  };

  // Snapshots the molecule; every record in its start state, the order array
  // empty, stereo presence from the options and the molecule.
  ZQSmilesWriteContext(const ZQMolBase& mol, unsigned options);
  ~ZQSmilesWriteContext();
  ZQSmilesWriteContext(const ZQSmilesWriteContext&) = delete;
  ZQSmilesWriteContext& operator=(const ZQSmilesWriteContext&) = delete;

  // Hydrogens: every record's count is the implicit count, nothing folded.
  void CountHydrogensAsIs();
  // Folds plain hydrogen atoms into their neighbours' counts (see the writer).
  void FoldHydrogens(bool isotopes, bool atomStereo, bool bondStereo);
  // Option 0x200: terminal mapped dummy atoms become attachments.
  void MarkRGroupAttachments();
  // The order array: every atom in the given states, in the molecule's atom
  // order.
  void FillOrder(bool withAttachments);

  void RankAtoms();
  void RankAtomsWithIsotopes();
  void RankAtomsByTopology();
  // The writer's ranking; true when no stereo ambiguity is left.
  bool ComputeCanonicalRanks(unsigned options);
  void BreakTies(Key key);
  void Refine(bool propagate, Key key);
  // Stereo-aware tie-breaking (canonical_stereo.cpp); false when no complete
  // order was found and the caller must break ties plainly.
  bool BreakStereoTies();

  // Comparators (negative: first ranks before second).
  int Compare(Key key, std::uint32_t a, std::uint32_t b);

  // Graph and cached properties.
  const ZQMolBase& Mol() const { return *m_mol; }
  ZQAtomBase* Atom(std::uint32_t idx) const { return m_atomPtr[idx]; }
  ZQBondBase* Bond(std::uint32_t idx) const { return m_bondPtr[idx]; }
  const ZQSmilesEdge* EdgesBegin(std::uint32_t a) const { return m_edges.data() + m_edgeBegin[a]; }
  const ZQSmilesEdge* EdgesEnd(std::uint32_t a) const { return m_edges.data() + m_edgeEnd[a]; }
  std::uint32_t Degree(std::uint32_t a) const { return m_edgeEnd[a] - m_edgeBegin[a]; }
  std::uint32_t BeginIdx(std::uint32_t b) const { return m_ends[2 * b]; }
  std::uint32_t EndIdx(std::uint32_t b) const { return m_ends[2 * b + 1]; }
  std::uint32_t OtherEnd(std::uint32_t b, std::uint32_t a) const {
    return m_ends[2 * b] == a ? m_ends[2 * b + 1] : m_ends[2 * b];
  }
  // Atom indices in the molecule's atom order.
  const std::vector<std::uint32_t>& AtomOrder() const { return m_atomOrder; }
  const std::vector<std::uint32_t>& BondOrder() const { return m_bondOrder; }
  std::uint32_t BondBetween(std::uint32_t a, std::uint32_t b) const;
  bool Adjacent(std::uint32_t a, std::uint32_t b) const { return BondBetween(a, b) != kNone; }

  unsigned AtomicNumber(std::uint32_t a) const { return m_z[a]; }
  bool AtomInRing(std::uint32_t a) const { return (m_atomFlags[a] & kRing) != 0; }
  bool AtomAromatic(std::uint32_t a) const { return (m_atomFlags[a] & kAromatic) != 0; }
  bool AtomHasStereo(std::uint32_t a) const { return (m_atomFlags[a] & kStereo) != 0; }
  unsigned HvyDegree(std::uint32_t a) const { return m_hvyDegree[a]; }
  unsigned BondOrderOf(std::uint32_t b) const { return m_order[b]; }
  bool BondInRing(std::uint32_t b) const { return (m_bondFlags[b] & kRing) != 0; }
  bool BondAromatic(std::uint32_t b) const { return (m_bondFlags[b] & kAromatic) != 0; }
  bool BondHasStereo(std::uint32_t b) const { return (m_bondFlags[b] & kStereo) != 0; }
  // 3 for an aromatic bond, otherwise twice the order.
  int BondWeight(std::uint32_t b) const { return BondAromatic(b) ? 3 : 2 * static_cast<int>(m_order[b]); }

  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  // Work records (indexed by atom or bond index) and the order array.
  std::vector<ZQSmilesAtomRecord> atoms;
  std::vector<ZQSmilesBondRecord> bonds;
  std::vector<std::uint32_t> order;
  unsigned options;
  int nextAtomVisit = 1;
  int nextBondVisit = 1;
  int ringClosures[100];
  int ringClosureCounter = 0;
  std::string text;
  bool atomStereoPresent = false;
  bool bondStereoPresent = false;

 private:
  static constexpr std::uint8_t kRing = 1, kAromatic = 2, kStereo = 4;

  // The work arrays, lent by the thread between operations so that a context
  // allocates nothing once the thread has written a molecule of that size.
  auto Buffers() {
    return std::tie(atoms, bonds, order, m_atomPtr, m_bondPtr, m_atomOrder, m_bondOrder, m_ends, m_edgeBegin,
                    m_edgeEnd, m_edges, m_z, m_atomFlags, m_hvyDegree, m_order, m_bondFlags, m_sortScratch,
                    m_runEqual, m_profilePool, m_depth, m_queue, m_keyPool, m_keyStart, m_touched, m_dirtyList, m_dirty,
                    m_profileA, m_profileB, m_markBits, m_markSummary, m_classOf, m_position, m_stamp, m_classes,
                    m_classAt, m_dirtyNext, m_changedClasses, m_atomKeys,
                    m_packedKeys);
  }
  void BorrowBuffers();
  void ReturnBuffers();
  bool m_borrowed = false;
  void (*m_return)(ZQSmilesWriteContext&) = nullptr;

  void CountWrittenBonds();
  void ResetClasses();
  void MarkSharedClasses();
  void SortRuns(std::uint32_t first, std::uint32_t count, Key key);
  template <class Cmp>
  void MergeRuns(std::uint32_t first, std::uint32_t count, Cmp cmp);
  // The atom comparator's key of an atom, as words compared in turn.
  struct AtomKey {
    std::uint64_t word[4];
  };
  // Also packs each key into one word of m_packedKeys where all fit; true
  // then.
  bool PrepareAtomKeys(const std::uint32_t* list, std::uint32_t count, bool isotopes);
  static constexpr unsigned kPlaceBits = 16;
  static constexpr std::uint64_t kPlaceMask = (std::uint64_t{1} << kPlaceBits) - 1;
  void SortPackedKeys(std::uint32_t* a, std::uint32_t count);
  // CompareNeighbourLists once PrepareNeighbourKeys has listed both atoms.
  int CompareReadyKeys(std::uint32_t a, std::uint32_t b) const;
  // Sorts one class into runs and makes each run a class of its own; with
  // propagate, marks the neighbours of all runs but the largest.
  void SortClass(std::uint32_t cls, Key key, bool whole, bool propagate, bool& marked);
  // The runs of order[first, first + count) after a sort, each a class: the
  // first gets cls when cls is not kNone, the others new classes; their
  // members' class ids are written at once.
  void MakeRunClasses(std::uint32_t first, std::uint32_t count, std::uint32_t cls);
  void PlaceLeaving(std::uint32_t first, std::uint32_t count, std::uint32_t greater);
  void MarkOutsideLargestRun(std::uint32_t first, std::uint32_t count, std::uint32_t less, std::uint32_t stay,
                             bool& marked);
  // Classes up to this size (more with more changed atoms) are partitioned
  // in order, which costs a pass over the class but nothing afterwards.
  static constexpr std::uint32_t kSmallClass = 32;
  void MarkDirtyNeighbours(std::uint32_t atom, bool& marked);
  // Puts the members of a class back into the order they had when the
  // ranking began, which every sort keeps among equal atoms.
  void RestoreClassOrder(std::uint32_t cls);
  // Writes classId, classSize and the order of the classes whose atoms
  // stayed when others left them (noted by NoteChanged) into the atom
  // records and the order array.
  void PublishChangedClasses();
  void NoteChanged(std::uint32_t cls);
  std::uint32_t NewClass(std::uint32_t start, std::uint32_t size);
  // The class id (position of the class head) of an atom while ranking.
  int ClassIdOf(std::uint32_t atom) const { return static_cast<int>(m_classes[m_classOf[atom]].start); }
  // Classes marked for refinement, by the position of their head: a bit
  // per position, with a bit per word of bits above them, so that a pass
  // finds the next marked class at once.
  void MarkClass(std::uint32_t position);
  void UnmarkClass(std::uint32_t position);
  std::uint32_t NextMarkedClass(std::uint32_t from) const;
  bool AllSingle() const;
  int CompareNeighbourLists(std::uint32_t a, std::uint32_t b, bool topology);
  void PrepareNeighbourKeys(const std::uint32_t* list, std::uint32_t count, bool topology);
  int CompareRingProfiles(std::uint32_t a, std::uint32_t b);
  void KeepRingProfile(std::uint32_t start, const std::vector<int>& layers, int smallest);
  int RingLayers(std::uint32_t start, std::vector<int>& layers);
  int PlainRingProfile(std::uint32_t atom, std::vector<int>& layers);
  // Per atom: the number of atoms of its ring-atom component when that
  // component is one simple cycle that no outside atom closes, else 0.
  void FindSimpleCycles();
  void KeepCycleProfile(std::uint32_t atom, std::uint32_t m);
  std::vector<std::uint32_t> m_cycleSize;
  bool m_cyclesFound = false;
  // Per atom: the least atom whose ring profile a symmetry of the molecule
  // shows to be equal (see FindProfileGroups); such profiles are never
  // computed to be compared.
  void FindProfileGroups();
  bool IsRingSymmetry(const std::vector<std::uint32_t>& sigma);
  std::vector<std::uint32_t> m_profileGroup;
  std::vector<std::int32_t> m_symmetryCount;
  bool m_groupsFound = false;
  static constexpr std::uint32_t kFewRingAtoms = 16;
  // Entries of ring profiles kept at most (ints): 32 MB.
  static constexpr std::size_t kProfilePoolBudget = std::size_t{8} << 20;
  int CompareAtomStereoKey(std::uint32_t a, std::uint32_t b);
  int CompareBondStereoKey(std::uint32_t a, std::uint32_t b);
  bool HasAmbiguousBondStereo();
  int CountAmbiguousAtomStereo();
  unsigned CollectStereoNeighbours(std::uint32_t a, std::vector<ZQAtomBase*>& list);
  bool BondStereoReferences(std::uint32_t bond, std::vector<ZQAtomBase*>& refs);

  const ZQMolBase* m_mol;
  std::vector<ZQAtomBase*> m_atomPtr;
  std::vector<ZQBondBase*> m_bondPtr;
  std::vector<std::uint32_t> m_atomOrder;
  std::vector<std::uint32_t> m_bondOrder;
  std::vector<std::uint32_t> m_ends;
  std::vector<std::uint32_t> m_edgeBegin, m_edgeEnd;
  std::vector<ZQSmilesEdge> m_edges;
  std::vector<std::uint16_t> m_z;
  std::vector<std::uint8_t> m_atomFlags;
  std::vector<std::uint16_t> m_hvyDegree;
  std::vector<std::uint8_t> m_order;
  std::vector<std::uint8_t> m_bondFlags;
  // Scratch of the sorts and comparators.
  std::vector<std::uint32_t> m_sortScratch;
  std::vector<std::uint8_t> m_runEqual;
  std::vector<int> m_profilePool;
  std::vector<int> m_depth;
  std::vector<std::uint32_t> m_queue;
  std::vector<std::uint8_t> m_stereoScratch;
  std::vector<ZQAtomBase*> m_listA, m_listB;
  std::vector<int> m_keyPool;
  std::vector<std::uint32_t> m_keyStart;
  bool m_keysReady = false;
  // The comparator of the last refinement; classes formed under another
  // one are sorted whole.
  Key m_refineKey = Key::Atoms;
  bool m_refineKeySet = false;
  std::vector<std::uint32_t> m_dirtyList;
  // Per atom: a neighbour changed class in a way the atom's classmates may
  // not have shared since the class was last sorted (see Refine).
  std::vector<std::uint8_t> m_dirty;
  std::vector<std::uint64_t> m_markBits, m_markSummary;
  // The classes while ranking. Each class holds a stretch of the order
  // array starting at its id; its members carry the index of its record,
  // so that a class that moves or shrinks changes one record, not its
  // members. Record 0 stands for the atoms outside the order (id 0, no
  // members).
  struct ClassRecord {
    std::uint32_t start = 0, size = 0;
    // Members marked dirty, linked through m_dirtyNext.
    std::uint32_t dirtyHead = kNone, dirtyCount = 0;
    // Formed under another comparator: sorted whole when next refined.
    std::uint8_t sortWhole = 0;
    // Moved or shrunk since the atom records were last written.
    std::uint8_t changed = 0;
    // The members may stand out of their kept order in the order array.
    std::uint8_t shuffled = 0;
  };
  std::vector<ClassRecord> m_classes;
  std::uint32_t m_classCount = 0;
  // Per atom: its class record, its position in the order array and its
  // position when the ranking began (the order kept among equal atoms).
  std::vector<std::uint32_t> m_classOf, m_position, m_stamp;
  // Per position: the record of the class whose head stands there.
  std::vector<std::uint32_t> m_classAt;
  std::vector<std::uint32_t> m_dirtyNext;
  std::vector<std::uint32_t> m_changedClasses;
  std::vector<std::uint32_t> m_keyList;
  std::vector<std::uint32_t> m_touched;
  std::vector<int> m_profileA, m_profileB;
  std::vector<AtomKey> m_atomKeys;
  std::vector<std::uint64_t> m_packedKeys;
};

// Reorders the molecule's atoms into canonical order (hydrogens as atoms, no
// isotope key); nothing for fewer than 2 atoms. With stereo, atoms that the
// graph alone leaves equal are further told apart by their configurations
// (tetrahedral parity, then double-bond geometry, as the canonical SMILES
// ranks them), so that atoms of a meso compound or of branches that differ
// only in configuration come in one order whatever the input order was;
// the order of the classes the graph tells apart stays as without it.
void ZQSortAtomsCanonically(ZQMolBase& mol, bool stereo = false);
// Reorders the bonds and each atom's bond list to follow the atom order,
// keeping every atom and bond stereo value.
void ZQSortBondsCanonically(ZQMolBase& mol);
// Symmetry classes: each atom gets the 1-based position of its class head in
// the ranked order (hydrogens as atoms or folded; topology only or with
// isotopes). False for a molecule without atoms.
bool ZQAssignSymmetryClasses(ZQMolBase& mol, bool hydrogensAsAtoms, bool topologyOnly);

}  // namespace ROVeza
