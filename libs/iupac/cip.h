#pragma once
// CIP descriptors: "R"/"S" for stereo centres and "E"/"Z" for double bonds.
// The neighbours of an atom, or the substituents on the two ends of a double
// bond, are ranked over hierarchical digraphs: each neighbour's digraph
// holds a node per path from it (implicit hydrogens as nodes without atom,
// an atom met again on its own path as a childless duplicate, and duplicate
// nodes on both ends of double and triple bonds); two digraphs are compared
// by atomic numbers, node by node, and decided at the smallest depth at
// which they differ (the duplicate that a double bond of a mancude ring
// puts on an atom counts with the mean atomic number of the atoms that the
// atom's double bond reaches in the ring's Kekulé forms, so that where the
// input drew the double bonds does not matter); digraphs alike in every
// atomic number are then compared the same way by the distances of their
// duplicates (a duplicate of an atom nearer the root ranks higher), and
// only digraphs alike in those too by mass numbers (a 13C of one branch
// does not outrank an oxygen further out on another; an atom without mass
// number counts with its element's mean atomic mass, so a plain hydrogen
// ranks between 1H and 2H). Ties give "X".
//
// Digraphs live in an arena with 32-bit node indices. Every node created
// adds 12 to the request's budget counter; nothing is built once the
// counter reaches the graph's budget limit (kCIPBudgetLimit unless set
// lower), which bounds the work and the memory of one request. A ranking
// of the neighbours of an atom or of the ends of a double bond, over every
// depth it tries, may build kCIPBaseNodes and kCIPNodesPerAtom more for
// each atom of the molecule: the digraphs of a molecule without rings hold
// each atom once (with its hydrogens and duplicates), however long its
// chains, and the rankings of drug-like ring molecules take a few thousand
// nodes. A centre whose neighbours tie round a cage (two mirror-image paths
// round a fullerene, whose digraphs never end) gives up there, in a few
// milliseconds, with a warning and no descriptor. Building, comparing and
// freeing walk explicit stacks, so a long chain cannot exhaust the call
// stack.
//
// A digraph holds a node per path, so it doubles behind every ring that a
// path can go round both ways (a proline of a peptide chain: the rest of
// the chain hangs on both paths), while the ranking is mostly decided a few
// spheres out. The rankings therefore build the digraphs only to a depth
// and start again twice as deep when a comparison they rely on would have
// to look past it; the result is the one of the whole digraphs, and its
// cost grows with the depth the ranking needs, not with the molecule.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ROVeza {
class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

using CIPNodeId = std::uint32_t;
inline constexpr CIPNodeId kNoCIPNode = 0xffffffffu;

// The unit of the atomic numbers of nodes: twelfths.
inline constexpr std::uint32_t kCIPTwelfths = 12;

// Budget: bytes counted per node, the counter value from which nothing
// more is built (2^20 nodes, 24 MB), and the nodes of one ranking: a base
// and more for each atom of the molecule, up to that limit.
inline constexpr std::uint32_t kCIPNodeBytes = 12;
inline constexpr std::uint32_t kCIPBudgetLimit = kCIPNodeBytes * (1u << 20) + 1;
inline constexpr std::uint32_t kCIPBaseNodes = 1u << 16;
inline constexpr std::uint32_t kCIPNodesPerAtom = 16;

// A node: its atom (null for an implicit hydrogen), its next sibling and its
// first child. Sibling lists are kept highest priority first. In a digraph
// built to a depth, open says what is not known of the node's branches. The
// atomic number that the comparisons read is kept in the node, in twelfths
// (a mancude duplicate's mean is a fraction of halves or thirds).
struct CIPNode {
  const ROVeza::ZQAtomBase* atom = nullptr;
  CIPNodeId next = kNoCIPNode;
  CIPNodeId child = kNoCIPNode;
  std::uint32_t twelfths = kCIPTwelfths;
  std::uint8_t open = 0;       // kCIPUnbuilt, kCIPUnsorted or 0
  std::uint8_t duplicate = 0;  // kCIPBondDuplicate, kCIPRingClosure or 0
  std::uint16_t distance = 0;  // of a duplicate: the depth of the atom's own
                               // node on the path (the root's neighbour is 1;
                               // a mancude duplicate: that of its parent)
};

// Duplicate atoms (childless): one that a double or triple bond adds on
// either end, and an atom met again on its own path.
inline constexpr std::uint8_t kCIPBondDuplicate = 1;
inline constexpr std::uint8_t kCIPRingClosure = 2;

// Open nodes: an atom at the depth limit (its children are not built), and
// a node whose children are built but whose order may differ from the
// order in the whole digraph (sorting them compared beyond the limit); the
// atomic numbers of such children are in their order all the same, as the
// sort ranks higher atomic numbers first whatever lies beyond the limit.
inline constexpr std::uint8_t kCIPUnbuilt = 1;
inline constexpr std::uint8_t kCIPUnsorted = 2;

// The depth limit of an unlimited build (the root of a digraph is depth 1),
// and the first depth the rankings try.
inline constexpr std::uint32_t kCIPNoDepthLimit = 0xffffffffu;
inline constexpr std::uint32_t kCIPFirstDepth = 3;

// The node arena of one ranking request, with the work stacks of building,
// comparing and freeing.
class CIPDigraph {
 public:
  const CIPNode& Node(CIPNodeId id) const { return nodes_[id]; }
  CIPNode& Node(CIPNodeId id) { return nodes_[id]; }
  // A new node (taken from the freed ones first) and its 12 budget bytes.
  CIPNodeId NewNode(const ROVeza::ZQAtomBase* atom, std::uint32_t& counter);
  // A new duplicate of atom placed under the node of under, reached over a
  // bond of that order: across a double bond of a mancude ring it takes the
  // mean atomic number of under's mancude table entry.
  // distance is the depth of atom's own node, underDepth that of under's.
  CIPNodeId NewDuplicate(const ROVeza::ZQAtomBase* atom, const ROVeza::ZQAtomBase* under,
                         unsigned order, std::uint32_t distance, std::uint32_t underDepth,
                         std::uint32_t& counter);
  // The duplicates of mancude rings: by atom index, the atomic number in
  // twelfths that a duplicate under the atom across a ring double bond
  // takes, 0 for an atom whose double bond does not move between Kekulé
  // forms (see CIPMancudeNumbers); null (the default) for none. The table
  // must outlive the builds.
  void SetMancudeTable(const std::uint32_t* table) { mancude_ = table; }
  // Builds refuse to start a node once the counter has reached limit
  // (kCIPBudgetLimit, the default, or lower); Reset keeps it.
  void SetBudgetLimit(std::uint32_t limit) { budgetLimit_ = limit; }
  // Whether a build was refused for the budget since the last Reset.
  bool Truncated() const { return truncated_; }
  // Nodes held (live or freed).
  std::size_t Capacity() const { return nodes_.size(); }
  // Whether a node of an atom with a mass number was made since the last
  // Reset (otherwise masses cannot tell two digraphs apart).
  bool HasIsotopes() const { return isotopes_; }
  void Reset();

  // Builds from now on stop at this depth: the atom nodes there are made
  // kCIPUnbuilt (kCIPNoDepthLimit, the default, builds whole digraphs).
  void SetDepthLimit(std::uint32_t depth) { depthLimit_ = depth; }
  // Set by a comparison that needed the branches of an open node (its
  // result is then not that of the whole digraphs); cleared by Reset, by
  // ClearUndecided and by building (whose sorts use it).
  bool Undecided() const { return undecided_; }
  void ClearUndecided() { undecided_ = false; }

 private:
  friend CIPNodeId BuildCIPDigraph(CIPDigraph&, const ROVeza::ZQAtomBase*, std::uint8_t*,
                                   const ROVeza::ZQAtomBase*, std::uint32_t&);
  friend int CompareCIPBranches(const CIPDigraph&, CIPNodeId, CIPNodeId, int, int, bool);
  friend int CompareCIPTrees(const CIPDigraph&, CIPNodeId, CIPNodeId);
  friend int CompareCIPNodes(const CIPDigraph&, CIPNodeId, CIPNodeId, int, bool);
  friend void FreeCIPDigraph(CIPDigraph&, CIPNodeId);

  // CompareCIPBranches of the child lists p and q of the nodes ownerP and
  // ownerQ (kNoCIPNode: lists taken as known); a list that the digraphs
  // built do not know as it is in the whole digraphs, met before any
  // difference, sets undecided_ and ends the comparison.
  int CompareBranches(CIPNodeId ownerP, CIPNodeId ownerQ, CIPNodeId p, CIPNodeId q, int d, int r,
                      bool masses) const;
  // Whether the children of a node are those of the whole digraph, in its
  // order (kNoCIPNode: a list without owner).
  bool Known(CIPNodeId id) const { return id == kNoCIPNode || nodes_[id].open == 0; }

  // One atom whose children are being built.
  struct BuildFrame {
    const ROVeza::ZQAtomBase* atom;
    const ROVeza::ZQAtomBase* from;
    CIPNodeId node;
    CIPNodeId tail;  // last child appended so far
    std::size_t bondBegin, bondPos, bondEnd;  // this atom's bonds on the bond stack
    const ROVeza::ZQAtomBase* pendingNbr;  // the neighbour being built
    unsigned pendingOrder;                 // and the order of its bond
    std::uint32_t depth;                   // of node (the root is 1)
  };
  // Two child lists to compare, of the nodes ownerP and ownerQ, at depth;
  // placed when the owners are the nodes paired in the whole digraphs.
  struct CompareFrame {
    CIPNodeId ownerP, ownerQ;
    CIPNodeId p, q;
    int depth;
    bool placed;
  };

  std::vector<CIPNode> nodes_;
  CIPNodeId freeList_ = kNoCIPNode;
  bool truncated_ = false;
  bool isotopes_ = false;
  mutable bool undecided_ = false;
  const std::uint32_t* mancude_ = nullptr;
  mutable bool distancesOnly_ = false;      // the pass of duplicate distances
  std::vector<std::uint32_t> pathDepth_;    // by atom index, while on the path
  std::uint32_t depthLimit_ = kCIPNoDepthLimit;
  std::uint32_t budgetLimit_ = kCIPBudgetLimit;
  std::vector<BuildFrame> buildStack_;
  std::vector<ROVeza::ZQBondBase*> bondStack_;
  mutable std::vector<CompareFrame> compareStack_;
  std::vector<CIPNodeId> freeStack_;
};

// The mancude table of SetMancudeTable for mol, by atom index. An atom
// takes part when it has one double bond, a ring bond, and no triple bond;
// atoms whose double bond is fixed are taken out (one with fewer than two
// such neighbours over ring bonds goes, with its double-bond partner, until
// none is left to go); each remaining atom gets the mean atomic number of
// its remaining neighbours over ring bonds.
void CIPMancudeNumbers(const ROVeza::ZQMolBase& mol, std::vector<std::uint32_t>& table);

// The digraph of atom, reached from from, with the atoms of the current path
// marked 1 in mask (by atom index; restored on return), down to the graph's
// depth limit. kNoCIPNode when the counter has reached the graph's budget
// limit.
CIPNodeId BuildCIPDigraph(CIPDigraph& graph, const ROVeza::ZQAtomBase* atom, std::uint8_t* mask,
                          const ROVeza::ZQAtomBase* from, std::uint32_t& counter);

// -a when p ranks higher, +a when lower, 0 when equal; a missing first node
// gives -a, a missing second +a. Atomic numbers decide, then (with masses)
// the distances of two duplicates and mass numbers.
int CompareCIPNodes(const CIPDigraph& graph, CIPNodeId p, CIPNodeId q, int a, bool masses = true);

// Compares two sorted sibling lists at depth d: the signed depth of the
// first difference (negative when the first ranks higher), or r.
int CompareCIPBranches(const CIPDigraph& graph, CIPNodeId p, CIPNodeId q, int d, int r,
                       bool masses = true);

// Negative, 0 or positive as for CompareCIPNodes, over the whole digraphs:
// by atomic numbers alone, and when those tie, with mass numbers. Sets the
// graph's Undecided when the digraphs built do not suffice.
int CompareCIPTrees(const CIPDigraph& graph, CIPNodeId x, CIPNodeId y);

// Sorts a sibling list highest priority first (insertion: a node goes
// before the first node it outranks); returns the new head.
CIPNodeId SortCIPSiblings(CIPDigraph& graph, CIPNodeId list);

// Frees the node, its sibling chain and all their children.
void FreeCIPDigraph(CIPDigraph& graph, CIPNodeId node);

// The neighbours of an atom with 3 or 4 neighbours in descending priority;
// false when two tie, the atom has another degree or the budget ran out
// (that case with a warning). The atom's implicit hydrogen, which the stored
// stereo takes as its last neighbour, ranks above a 1H neighbour and ties
// with a plain explicit hydrogen (false); *hydrogenAbove, when given, tells
// whether it ranks above an odd number of neighbours (the stored stereo
// then reads the other way round).
bool CIPRankNeighbours(const ROVeza::ZQMolBase& mol, const ROVeza::ZQAtomBase* atom,
                       std::vector<ROVeza::ZQAtomBase*>& out, std::uint32_t& counter,
                       bool* hydrogenAbove = nullptr);

// The top-ranked neighbour of the begin atom, then of the end atom; false
// when either end has none or two tie, or the budget ran out. An end's
// implicit hydrogen ranks above a 1H atom (rule 2: an atom without mass
// number has its element's mean atomic mass) and ties with a plain explicit
// hydrogen: with hydrogenFirst given, an end whose implicit hydrogen ranks
// first puts its explicit substituent in out and *hydrogenFirst tells
// whether that happened at exactly one end (the stored stereo then reads
// the other way round); without it such an end gives false.
bool CIPRankDoubleBondEnds(const ROVeza::ZQBondBase* bond, const ROVeza::ZQMolBase& mol,
                           std::vector<ROVeza::ZQAtomBase*>& out, std::uint32_t& counter,
                           bool* hydrogenFirst = nullptr);

// 'R', 'S', 'N' (ranked, no stored stereo) or 'X' (cannot be ranked).
// Neighbours that tie on constitution (two mirror-image ligands, the ring
// branches of a ring atom, the three branches of an adamantane bridgehead)
// are ordered by the stereocentres of their branches: every stereocentre of
// the atom's digraph, sphere by sphere from the deepest, gets an auxiliary
// descriptor ranked within the digraph turned over at it (so it may itself
// be pseudo-asymmetric); double bonds with stored stereo keep their E or Z,
// and one whose ends do not rank on constitution (a ring atom's two ring
// branches, two branches alike on constitution) gets the E or Z it has
// within the digraph, where the branch towards the root ranks first and
// branches alike on constitution are ordered by the descriptors further
// out, as a centre's are (the double bonds read in the same sphere by
// sphere sweep as the centres); such a bond whose end's branches stay alike
// has no configuration, and one left without letter (pseudo-asymmetric)
// leaves the order of the branches it is on open, as a centre without
// stored stereo does.
// Then, sphere by sphere, a branch with a Z double bond precedes one with an
// E double bond, and one with an E double bond one whose double bond there
// has no letter; then a branch with more chiral centres precedes one with
// fewer, chiral ones precede pseudo-asymmetric ones, like descriptor pairs
// precede unlike ones, r precedes s and R precedes S. When
// exactly one decision rested on R before S the descriptor is 'r' or 's'. A
// phosphorus or sulfur atom with two terminal chalcogens of one element
// gives 'X': the chalcogens are tautomeric. Terminal chalcogens of two
// elements (a terminal oxygen and a terminal sulfur) are different atoms
// wherever the double bond is drawn: the digraphs take each of them as
// double-bonded to the centre (a duplicate of the centre below it, one of
// it below the centre) and without hydrogens, so the centre keeps one
// descriptor in every drawing.
char CIPAtomDescriptor(const ROVeza::ZQMolBase& mol, const ROVeza::ZQAtomBase* atom);
// 'E', 'Z', 'N' or 'X'. An end whose substituents tie on constitution is
// decided by the stereocentres of their branches as a centre's ties are;
// 'X' when they still tie. When R before S alone decided at one end (a
// pseudo-asymmetric double bond) the letter is 'e' or 'z'.
char CIPBondDescriptor(const ROVeza::ZQMolBase& mol, const ROVeza::ZQBondBase* bond);

// Stores the atom's stereo so that the descriptor letter ('R' or 'S')
// holds; false for another letter or an atom that cannot be ranked.
bool SetAtomStereoFromCIP(ROVeza::ZQMolBase& mol, ROVeza::ZQAtomBase* atom, char letter);
// The same for a double bond and 'E' or 'Z' ('e' and 'z' alike). A bond
// whose ends rank only by the stereo rules takes the configuration that
// gives the letter with the configurations further out as they stand.
bool SetBondStereoFromCIP(ROVeza::ZQMolBase& mol, ROVeza::ZQBondBase* bond, char letter);

}  // namespace ZQIUPAC
