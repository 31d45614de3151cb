#include "iupac/cip.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/element_table.h"
#include "system/error_handler.h"
#include "system/message_text.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using ROVeza::ZQMolBase;

namespace {

unsigned NodeAtomicNumber(const CIPNode& node) { return node.atomicNumber; }

// Mass number, the most common isotope standing for 0; 1 for an implicit
// hydrogen.
int NodeMass(const CIPNode& node) {
  if (node.atom == nullptr) return 1;
  const unsigned mass = node.atom->GetMass();
  if (mass != 0) return static_cast<int>(mass);
  return ROVeza::ZQMostCommonIsotope(node.atomicNumber);
}

// Appends child to the children of parent, after tail (kNoCIPNode: first).
void AppendChild(CIPDigraph& graph, CIPNodeId parent, CIPNodeId& tail, CIPNodeId child) {
  if (tail == kNoCIPNode)
    graph.Node(parent).child = child;
  else
    graph.Node(tail).next = child;
  tail = child;
}

// Sorts the children of node; when a comparison of the sort needed more of
// the digraph than is built, the order is marked uncertain.
void SortChildren(CIPDigraph& graph, CIPNodeId node) {
  graph.ClearUndecided();
  graph.Node(node).child = SortCIPSiblings(graph, graph.Node(node).child);
  if (graph.Undecided()) graph.Node(node).open |= kCIPUnsorted;
  graph.ClearUndecided();
}

// Puts count childless duplicates of atom among the children of node and
// sorts them again.
void AddDuplicatesAndSort(CIPDigraph& graph, CIPNodeId node, const ZQAtomBase* atom,
                          unsigned count, std::uint32_t& counter) {
  for (unsigned i = 0; i < count; ++i) {
    const CIPNodeId dup = graph.NewNode(atom, counter);
    graph.Node(dup).next = graph.Node(node).child;
    graph.Node(node).child = dup;
  }
  SortChildren(graph, node);
}

unsigned DuplicatesForOrder(unsigned order) {
  if (order == 2) return 1;
  if (order == 3) return 2;
  return 0;
}

// The digraph and the work vectors of the neighbour rankings. One per
// thread is kept (see RankWorkspaceLease), so that ranking atom after atom
// allocates nothing once its storage has grown.
struct RankWorkspace {
  CIPDigraph graph;
  std::vector<std::uint8_t> mask;  // the path, by atom index
  std::vector<const ZQAtomBase*> nbrs;
  std::vector<CIPNodeId> roots;
  std::vector<const ZQAtomBase*> atoms;  // the neighbour of each root
  std::vector<std::size_t> order;
  bool busy = false;
};

// Digraphs of more nodes than this are not kept for the next ranking.
constexpr std::size_t kKeptCIPNodes = std::size_t{1} << 16;

// The thread's workspace while no other ranking of the thread holds it,
// otherwise one of its own.
class RankWorkspaceLease {
 public:
  RankWorkspaceLease() {
    static thread_local RankWorkspace shared;
    if (shared.busy) {
      own_ = std::make_unique<RankWorkspace>();
      ws_ = own_.get();
    } else {
      ws_ = &shared;
    }
    ws_->busy = true;
  }
  ~RankWorkspaceLease() {
    if (ws_->graph.Capacity() > kKeptCIPNodes) ws_->graph = CIPDigraph();
    ws_->busy = false;
  }
  RankWorkspaceLease(const RankWorkspaceLease&) = delete;
  RankWorkspaceLease& operator=(const RankWorkspaceLease&) = delete;
  RankWorkspace& operator*() const { return *ws_; }

 private:
  std::unique_ptr<RankWorkspace> own_;
  RankWorkspace* ws_ = nullptr;
};

// Builds the digraphs of every neighbour of centre except skip (reached
// from centre, with only centre on the path) into ws.roots, and the
// neighbours into ws.atoms, in bond order. False when the budget refused a
// build.
bool BuildNeighbourDigraphs(RankWorkspace& ws, const ZQMolBase& mol, const ZQAtomBase* centre,
                            const ZQAtomBase* skip, std::uint32_t& counter) {
  ws.mask.assign(mol.AtomIdxLimit(), 0);
  const unsigned centreIdx = centre->GetIdx();
  if (centreIdx < ws.mask.size()) ws.mask[centreIdx] = 1;
  ws.nbrs.clear();
  ROVeza::ZQForEachBondOfAtom(centre, [&](ZQBondBase* bond) {
    const ZQAtomBase* nbr = bond->OtherEnd(centre);
    if (nbr != nullptr && nbr != skip) ws.nbrs.push_back(nbr);
  });
  for (const ZQAtomBase* nbr : ws.nbrs) {
    const CIPNodeId root = BuildCIPDigraph(ws.graph, nbr, ws.mask.data(), centre, counter);
    if (root == kNoCIPNode || ws.graph.Truncated()) return false;
    ws.roots.push_back(root);
    ws.atoms.push_back(nbr);
  }
  return true;
}

}  // namespace

CIPNodeId CIPDigraph::NewNode(const ZQAtomBase* atom, std::uint32_t& counter) {
  counter += kCIPNodeBytes;
  CIPNodeId id;
  if (freeList_ != kNoCIPNode) {
    id = freeList_;
    freeList_ = nodes_[id].next;
    nodes_[id] = CIPNode{};
  } else {
    id = static_cast<CIPNodeId>(nodes_.size());
    nodes_.emplace_back();
  }
  CIPNode& node = nodes_[id];
  node.atom = atom;
  if (atom != nullptr) {
    node.atomicNumber = atom->GetAtomicNumber();
    if (atom->GetMass() != 0) isotopes_ = true;
  }
  return id;
}

void CIPDigraph::Reset() {
  nodes_.clear();
  freeList_ = kNoCIPNode;
  truncated_ = false;
  isotopes_ = false;
  undecided_ = false;
}

CIPNodeId BuildCIPDigraph(CIPDigraph& graph, const ZQAtomBase* atom, std::uint8_t* mask,
                          const ZQAtomBase* from, std::uint32_t& counter) {
  auto& frames = graph.buildStack_;
  auto& bonds = graph.bondStack_;
  const std::size_t frameBase = frames.size();

  // Starts the digraph of one atom at depth: a finished node (or none) is
  // returned, an atom that needs its children built gets a frame and
  // kNoCIPNode with opened set.
  auto enter = [&](const ZQAtomBase* a, const ZQAtomBase* f, std::uint32_t depth,
                   bool& opened) -> CIPNodeId {
    opened = false;
    if (counter >= kCIPBudgetLimit) {
      graph.truncated_ = true;
      return kNoCIPNode;
    }
    const unsigned idx = a->GetIdx();
    if (mask[idx] == 1) return graph.NewNode(a, counter);
    const CIPNodeId node = graph.NewNode(a, counter);
    if (depth >= graph.depthLimit_) {
      graph.Node(node).open = kCIPUnbuilt;
      return node;
    }
    mask[idx] = 1;
    CIPNodeId tail = kNoCIPNode;
    for (unsigned h = a->GetImplicitHCount(); h > 0; --h)
      AppendChild(graph, node, tail, graph.NewNode(nullptr, counter));
    const std::size_t begin = bonds.size();
    ROVeza::ZQForEachBondOfAtom(a, [&](ZQBondBase* bond) { bonds.push_back(bond); });
    frames.push_back({a, f, node, tail, begin, begin, bonds.size(), nullptr, 0, depth});
    opened = true;
    return kNoCIPNode;
  };

  // A child digraph is done: duplicates across a double or triple bond go on
  // both ends (not under an unbuilt child, whose children are not known),
  // then the child joins the frame's children.
  auto attach = [&](CIPDigraph::BuildFrame& frame, CIPNodeId child) {
    if (child == kNoCIPNode) return;
    const unsigned dups = DuplicatesForOrder(frame.pendingOrder);
    if (dups != 0 && (graph.Node(child).open & kCIPUnbuilt) == 0)
      AddDuplicatesAndSort(graph, child, frame.atom, dups, counter);
    AppendChild(graph, frame.node, frame.tail, child);
    for (unsigned i = 0; i < dups; ++i)
      AppendChild(graph, frame.node, frame.tail, graph.NewNode(frame.pendingNbr, counter));
  };

  bool opened = false;
  CIPNodeId result = enter(atom, from, 1, opened);
  if (!opened) return result;

  while (frames.size() > frameBase) {
    const std::size_t top = frames.size() - 1;
    if (frames[top].bondPos < frames[top].bondEnd) {
      ZQBondBase* bond = bonds[frames[top].bondPos++];
      const ZQAtomBase* nbr = bond->OtherEnd(frames[top].atom);
      if (nbr == nullptr || nbr == frames[top].from) continue;
      frames[top].pendingNbr = nbr;
      frames[top].pendingOrder = bond->GetOrder();
      const CIPNodeId child = enter(nbr, frames[top].atom, frames[top].depth + 1, opened);
      if (!opened) attach(frames[top], child);
      continue;
    }
    // All children built: sort them and leave the path.
    CIPDigraph::BuildFrame done = frames[top];
    frames.pop_back();
    bonds.resize(done.bondBegin);
    SortChildren(graph, done.node);
    mask[done.atom->GetIdx()] = 0;
    if (frames.size() > frameBase)
      attach(frames.back(), done.node);
    else
      result = done.node;
  }
  return result;
}

int CompareCIPNodes(const CIPDigraph& graph, CIPNodeId p, CIPNodeId q, int a, bool masses) {
  if (p == kNoCIPNode && q == kNoCIPNode) return 0;
  if (p == kNoCIPNode) return -a;
  if (q == kNoCIPNode) return a;
  const CIPNode& x = graph.Node(p);
  const CIPNode& y = graph.Node(q);
  const unsigned zx = NodeAtomicNumber(x);
  const unsigned zy = NodeAtomicNumber(y);
  if (zx != zy) return zx > zy ? -a : a;
  if (!masses) return 0;
  const int mx = NodeMass(x);
  const int my = NodeMass(y);
  if (mx != my) return mx > my ? -a : a;
  return 0;
}

int CompareCIPBranches(const CIPDigraph& graph, CIPNodeId p, CIPNodeId q, int d, int r,
                       bool masses) {
  return graph.CompareBranches(kNoCIPNode, kNoCIPNode, p, q, d, r, masses);
}

int CIPDigraph::CompareBranches(CIPNodeId ownerP, CIPNodeId ownerQ, CIPNodeId p, CIPNodeId q,
                                int d, int r, bool masses) const {
  const CIPDigraph& graph = *this;
  auto& queue = compareStack_;
  const std::size_t base = queue.size();

  // The pairs of lists go through a queue, sphere by sphere and in order
  // within a sphere: the first list pair that differs holds the first
  // difference of the smallest depth, and nothing past it is looked at. The
  // children of an unbuilt node are not known. Those of a node sorted
  // without the whole of its branches are known as a sequence of atomic
  // numbers (the sort puts higher atomic numbers first all the same) but
  // not node by node: their masses and the lists below them, taken pairwise,
  // may belong to other nodes in the whole digraph. Such a list (or one
  // below it) that has to be compared leaves the result undecided.
  auto unknownList = [&](CIPNodeId owner) {
    if (owner == kNoCIPNode) return false;
    const std::uint8_t open = graph.Node(owner).open;
    return (open & kCIPUnbuilt) != 0 || (masses && open != 0);
  };
  auto sortedOwner = [&](CIPNodeId owner) {
    return owner == kNoCIPNode || (graph.Node(owner).open & kCIPUnsorted) == 0;
  };
  queue.push_back({ownerP, ownerQ, p, q, d, true});
  for (std::size_t at = base; at < queue.size(); ++at) {
    const CompareFrame frame = queue[at];
    if (frame.depth == r || frame.depth == -r) break;  // a difference there is known
    if (!frame.placed || unknownList(frame.ownerP) || unknownList(frame.ownerQ)) {
      undecided_ = true;
      break;
    }
    CIPNodeId a = frame.p;
    CIPNodeId b = frame.q;
    int c = 0;
    for (; a != kNoCIPNode && b != kNoCIPNode; a = graph.Node(a).next, b = graph.Node(b).next) {
      c = CompareCIPNodes(graph, a, b, frame.depth, masses);
      if (c != 0) break;
    }
    if (c == 0 && a != kNoCIPNode) c = -frame.depth;
    if (c == 0 && b != kNoCIPNode) c = frame.depth;
    if (c != 0) {
      r = c;
      break;
    }
    const bool placed = sortedOwner(frame.ownerP) && sortedOwner(frame.ownerQ);
    for (a = frame.p, b = frame.q; a != kNoCIPNode; a = graph.Node(a).next, b = graph.Node(b).next) {
      const CIPNode& x = graph.Node(a);
      const CIPNode& y = graph.Node(b);
      // Two nodes known to have no children add nothing.
      if (placed && x.child == kNoCIPNode && y.child == kNoCIPNode && x.open == 0 && y.open == 0)
        continue;
      queue.push_back({a, b, x.child, y.child, frame.depth + 1, placed});
    }
  }
  queue.resize(base);
  return r;
}

int CompareCIPTrees(const CIPDigraph& graph, CIPNodeId x, CIPNodeId y) {
  const CIPNodeId cx = x != kNoCIPNode ? graph.Node(x).child : kNoCIPNode;
  const CIPNodeId cy = y != kNoCIPNode ? graph.Node(y).child : kNoCIPNode;
  // Atomic numbers over the whole digraphs first; masses only between
  // digraphs that tie on them. Siblings alike in atomic numbers are alike
  // in every atomic number below them, so their order (which masses may
  // decide) does not change the first comparison.
  const bool undecided = graph.undecided_;
  graph.undecided_ = false;
  int c = CompareCIPNodes(graph, x, y, 1, false);
  if (c == 0) c = graph.CompareBranches(x, y, cx, cy, 2, 0, false);
  if (c == 0 && !graph.undecided_ && graph.HasIsotopes()) {
    c = CompareCIPNodes(graph, x, y, 1, true);
    if (c == 0) c = graph.CompareBranches(x, y, cx, cy, 2, 0, true);
  }
  graph.undecided_ = graph.undecided_ || undecided;
  return c;
}

CIPNodeId SortCIPSiblings(CIPDigraph& graph, CIPNodeId list) {
  CIPNodeId sorted = kNoCIPNode;
  CIPNodeId node = list;
  while (node != kNoCIPNode) {
    const CIPNodeId next = graph.Node(node).next;
    // Before the first node it outranks, else at the end.
    CIPNodeId* link = &sorted;
    while (*link != kNoCIPNode && CompareCIPTrees(graph, node, *link) >= 0)
      link = &graph.Node(*link).next;
    graph.Node(node).next = *link;
    *link = node;
    node = next;
  }
  return sorted;
}

void FreeCIPDigraph(CIPDigraph& graph, CIPNodeId node) {
  if (node == kNoCIPNode) return;
  auto& stack = graph.freeStack_;
  const std::size_t base = stack.size();
  stack.push_back(node);
  while (stack.size() > base) {
    const CIPNodeId id = stack.back();
    stack.pop_back();
    CIPNode& n = graph.Node(id);
    if (n.next != kNoCIPNode) stack.push_back(n.next);
    if (n.child != kNoCIPNode) stack.push_back(n.child);
    n.atom = nullptr;
    n.child = kNoCIPNode;
    n.next = graph.freeList_;
    graph.freeList_ = id;
  }
}

namespace {

enum class RankOutcome { kRanked, kTied, kFailed };
constexpr std::size_t kNoPair = static_cast<std::size_t>(-1);

// The depth limit of the next attempt: twice as deep, and no limit once
// that would pass 2^30 (no path in a molecule is that long).
std::uint32_t DeeperLimit(std::uint32_t depth) {
  return depth >= (1u << 30) ? kCIPNoDepthLimit : 2 * depth;
}

// Builds the digraphs of the neighbours of centre except skip into ws (as
// BuildNeighbourDigraphs) to kCIPFirstDepth, and calls rank on them; while
// rank compared beyond what was built, builds them again twice as deep. The
// budget bounds one attempt: the counter starts each from its value on
// entry, and the digraphs of an attempt that looked too shallow are
// dropped. False when the budget refused a build.
template <typename Rank>
bool RankAsDeepAsNeeded(RankWorkspace& ws, const ZQMolBase& mol, const ZQAtomBase* centre,
                        const ZQAtomBase* skip, std::uint32_t& counter, const Rank& rank) {
  const std::uint32_t start = counter;
  for (std::uint32_t depth = kCIPFirstDepth;; depth = DeeperLimit(depth)) {
    counter = start;
    ws.graph.Reset();
    ws.graph.SetDepthLimit(depth);
    ws.roots.clear();
    ws.atoms.clear();
    if (!BuildNeighbourDigraphs(ws, mol, centre, skip, counter)) return false;
    rank();
    if (!ws.graph.Undecided()) return true;
  }
}

// Ranks the neighbours of an atom with 3 or 4 neighbours into out, highest
// priority first. kTied leaves in tiedAt the position of the first of two
// neighbours that compare equal when they are the only such pair, and
// kNoPair there when there are more (out holds the full order either way);
// kFailed covers another degree and the budget (that case with a warning).
RankOutcome RankNeighbourDigraphs(const ZQMolBase& mol, const ZQAtomBase* atom,
                                  std::vector<ZQAtomBase*>& out, std::uint32_t& counter,
                                  std::size_t& tiedAt) {
  if (atom == nullptr) return RankOutcome::kFailed;
  const unsigned degree = atom->GetDegree();
  if (degree != 3 && degree != 4) return RankOutcome::kFailed;

  const RankWorkspaceLease lease;
  RankWorkspace& ws = *lease;
  const CIPDigraph& graph = ws.graph;
  const std::vector<CIPNodeId>& roots = ws.roots;
  std::vector<std::size_t>& order = ws.order;
  unsigned ties = 0;
  const auto rank = [&] {
    // Insertion sort, highest priority first, as for sibling lists.
    order.clear();
    for (std::size_t i = 0; i < roots.size(); ++i) {
      std::size_t at = 0;
      while (at < order.size() && CompareCIPTrees(graph, roots[i], roots[order[at]]) >= 0) ++at;
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), i);
    }
    ties = 0;
    for (std::size_t k = 1; k < order.size(); ++k)
      if (CompareCIPTrees(graph, roots[order[k - 1]], roots[order[k]]) == 0) {
        tiedAt = k - 1;
        ++ties;
      }
  };
  if (!RankAsDeepAsNeeded(ws, mol, atom, nullptr, counter, rank)) {
    const char* title = mol.GetTitle();
    ZQSystem::ZQGlobalErrorHandler.Warning("Problem getting CIP stereo for atom %d of %s",
                                           static_cast<int>(atom->GetIdx()),
                                           ZQSystem::ZQMessageText(title).c_str());
    return RankOutcome::kFailed;
  }
  out.clear();
  for (std::size_t i : order) out.push_back(const_cast<ZQAtomBase*>(ws.atoms[i]));
  if (ties == 0) return RankOutcome::kRanked;
  if (ties > 1) tiedAt = kNoPair;
  return RankOutcome::kTied;
}

// The R/S letter of the stored stereo for the ranked neighbours.
char StoredAtomLetter(const ZQAtomBase* atom, std::vector<ZQAtomBase*>& ranked) {
  switch (atom->GetStereo(ranked, ROVeza::ZQTagAtomStereo)) {
    case ROVeza::ZQAtomStereoA: return 'R';
    case ROVeza::ZQAtomStereoB: return 'S';
    default: return 'N';
  }
}

// The descriptor of a ligand's own centre, read without the pseudo-asymmetry
// rule (so two centres never ask each other).
char LigandCentreLetter(const ZQMolBase& mol, const ZQAtomBase* atom) {
  std::uint32_t counter = 0;
  std::size_t tiedAt = 0;
  std::vector<ZQAtomBase*> ranked;
  if (RankNeighbourDigraphs(mol, atom, ranked, counter, tiedAt) != RankOutcome::kRanked)
    return 'X';
  return StoredAtomLetter(atom, ranked);
}

// A chalcogen neighbour whose other neighbours are hydrogens only.
bool IsTerminalChalcogen(const ZQAtomBase* atom, const ZQAtomBase* centre) {
  const unsigned z = atom->GetAtomicNumber();
  if (z != 8 && z != 16 && z != 34 && z != 52) return false;
  bool terminal = true;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    const ZQAtomBase* other = bond->OtherEnd(atom);
    if (other != nullptr && other != centre && other->GetAtomicNumber() != 1) terminal = false;
  });
  return terminal;
}

// A phosphorus or sulfur atom with two terminal chalcogens (a phosphate or a
// sulfinic acid and their anions and thio forms): the terminal atoms trade
// their hydrogen and double bond, so the stored configuration describes no
// substance.
bool IsTautomericCentre(const ZQAtomBase* atom) {
  const unsigned z = atom->GetAtomicNumber();
  if (z != 15 && z != 16) return false;
  unsigned terminal = 0;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    const ZQAtomBase* other = bond->OtherEnd(atom);
    if (other != nullptr && IsTerminalChalcogen(other, atom)) ++terminal;
  });
  return terminal >= 2;
}

// The branch of nbr reached from atom over a bond of the given order: the
// digraph built (with the path marked in mask) unless one is given, then
// the duplicates of atom that a double or triple bond puts under it.
// kNoCIPNode when the budget refused the build.
CIPNodeId BranchOverBond(CIPDigraph& graph, const ZQAtomBase* atom, const ZQAtomBase* nbr,
                         unsigned order, std::uint8_t* mask, std::uint32_t& counter,
                         CIPNodeId built) {
  CIPNodeId branch = built;
  if (branch == kNoCIPNode) {
    branch = BuildCIPDigraph(graph, nbr, mask, atom, counter);
    if (branch == kNoCIPNode || graph.Truncated()) return kNoCIPNode;
  }
  const unsigned dups = DuplicatesForOrder(order);
  if (dups != 0) AddDuplicatesAndSort(graph, branch, atom, dups, counter);
  return branch;
}

// Builds the digraph of the neighbour of path.back() that leads back to the
// root path[0], as it stands in the root's digraph turned over at
// path.back(): each atom of the path, from the root on, keeps the branches it
// has in the root's digraph and takes the rest of the path towards the root
// as one more branch. The atoms of the path are unmarked again on return.
CIPNodeId BuildRootwardBranch(CIPDigraph& graph, const std::vector<const ZQAtomBase*>& path,
                              std::vector<std::uint8_t>& mask, std::uint32_t& counter) {
  const std::size_t last = path.size() - 1;
  CIPNodeId below = kNoCIPNode;  // the branch of path[i - 1]
  bool failed = false;
  for (std::size_t i = 0; i < last && !failed; ++i) {
    const ZQAtomBase* atom = path[i];
    mask[atom->GetIdx()] = 1;
    const CIPNodeId node = graph.NewNode(atom, counter);
    CIPNodeId tail = kNoCIPNode;
    for (unsigned h = atom->GetImplicitHCount(); h > 0; --h)
      AppendChild(graph, node, tail, graph.NewNode(nullptr, counter));
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      const ZQAtomBase* nbr = bond->OtherEnd(atom);
      if (failed || nbr == nullptr || nbr == path[i + 1]) return;
      const CIPNodeId child =
          BranchOverBond(graph, atom, nbr, bond->GetOrder(), mask.data(), counter,
                         i > 0 && nbr == path[i - 1] ? below : kNoCIPNode);
      if (child == kNoCIPNode) {
        failed = true;
        return;
      }
      // The duplicates of the neighbour join this atom's branches.
      AppendChild(graph, node, tail, child);
      for (unsigned d = DuplicatesForOrder(bond->GetOrder()); d > 0; --d)
        AppendChild(graph, node, tail, graph.NewNode(nbr, counter));
    });
    graph.Node(node).child = SortCIPSiblings(graph, graph.Node(node).child);
    below = node;
  }
  for (std::size_t i = 0; i < last; ++i) mask[path[i]->GetIdx()] = 0;
  if (failed || graph.Truncated()) return kNoCIPNode;
  return below;
}

// The descriptor of the atom at the end of path (a path of the digraph of
// the root path[0]) as an auxiliary centre of that digraph: its neighbours
// ranked over their branches in the root's digraph, the neighbour towards
// the root over the digraph turned over at the atom. 'R', 'S', 'N' (no
// stored stereo), 'X' (a tie, another degree or the budget).
char AuxiliaryCentreLetter(const ZQMolBase& mol, const std::vector<const ZQAtomBase*>& path,
                           std::uint32_t& counter) {
  const ZQAtomBase* atom = path.back();
  const unsigned degree = atom->GetDegree();
  if (path.size() < 2 || (degree != 3 && degree != 4)) return 'X';
  CIPDigraph graph;
  std::vector<std::uint8_t> mask(mol.AtomIdxLimit(), 0);
  const CIPNodeId rootward = BuildRootwardBranch(graph, path, mask, counter);
  if (rootward == kNoCIPNode) return 'X';
  for (const ZQAtomBase* a : path) mask[a->GetIdx()] = 1;
  std::vector<CIPNodeId> roots;
  std::vector<ZQAtomBase*> atoms;
  bool failed = false;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    ZQAtomBase* nbr = bond->OtherEnd(atom);
    if (failed || nbr == nullptr) return;
    const CIPNodeId root =
        BranchOverBond(graph, atom, nbr, bond->GetOrder(), mask.data(), counter,
                       nbr == path[path.size() - 2] ? rootward : kNoCIPNode);
    if (root == kNoCIPNode) {
      failed = true;
      return;
    }
    roots.push_back(root);
    atoms.push_back(nbr);
  });
  if (failed) return 'X';
  std::vector<ZQAtomBase*> ranked;
  std::vector<CIPNodeId> sortedRoots;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    std::size_t at = 0;
    while (at < sortedRoots.size() && CompareCIPTrees(graph, roots[i], sortedRoots[at]) >= 0) ++at;
    if (at > 0 && CompareCIPTrees(graph, roots[i], sortedRoots[at - 1]) == 0) return 'X';
    if (at < sortedRoots.size() && CompareCIPTrees(graph, roots[i], sortedRoots[at]) == 0)
      return 'X';
    sortedRoots.insert(sortedRoots.begin() + static_cast<std::ptrdiff_t>(at), roots[i]);
    ranked.insert(ranked.begin() + static_cast<std::ptrdiff_t>(at), atoms[i]);
  }
  return StoredAtomLetter(atom, ranked);
}

// At most this many pairs of auxiliary centres are read to order two
// constitutionally alike branches.
constexpr std::size_t kMaxAuxiliaryPairs = 64;

// The letters of a branch's auxiliary centres, each mapped by code, sphere
// by sphere with each sphere's letters sorted and closed by '|': siblings
// alike in constitution stand in no defined order, so only the letters a
// sphere holds count.
template <class Code>
std::string SphereLetters(const std::string& letters, const std::vector<int>& spheres, Code code) {
  std::string out;
  for (std::size_t i = 0; i < letters.size();) {
    std::size_t j = i;
    std::string sphere;
    for (; j < letters.size() && spheres[j] == spheres[i]; ++j) sphere += code(letters[j]);
    std::sort(sphere.begin(), sphere.end());
    out += sphere;
    out += '|';
    i = j;
  }
  return out;
}

// A branch's like ('l') and unlike ('u') letters against a reference
// descriptor taken from its first sphere with one ('x' for a
// non-stereogenic centre): of the candidate references, the one that puts
// like letters first.
std::string LikeUnlikeLetters(const std::string& letters, const std::vector<int>& spheres) {
  std::size_t first = letters.find_first_not_of('X');
  std::string best;
  for (char ref : {'R', 'S'}) {
    bool candidate = false;
    for (std::size_t i = first; i < letters.size() && spheres[i] == spheres[first]; ++i)
      if (letters[i] == ref) candidate = true;
    if (!candidate) continue;
    const std::string pattern = SphereLetters(letters, spheres, [ref](char c) {
      return c == 'X' ? 'x' : (c == ref ? 'l' : 'u');
    });
    if (best.empty() || pattern < best) best = pattern;
  }
  return best;
}

// How two branches of centre that tie on constitution rank by the
// configurations of the stereocentres in them: -1 when first ranks higher,
// +1 when second does, 0 when they cannot be told apart (or a stereocentre
// has no stored configuration where its counterpart has one). The centres
// are met sphere by sphere, each read as an auxiliary centre of the
// centre's digraph; then, sphere by sphere, more stereogenic centres
// precede fewer, more descriptors like the branch's reference descriptor
// precede fewer, and R precedes S. pseudo is set when R-before-S decided
// (the branches are mirror images, so the centre is pseudo-asymmetric).
int RankTiedBranchesByStereo(const ZQMolBase& mol, const ZQAtomBase* centre,
                             const ZQAtomBase* first, const ZQAtomBase* second, bool& pseudo,
                             std::uint32_t& counter) {
  pseudo = false;
  CIPDigraph graph;
  std::vector<CIPNodeId> roots;
  struct Pair {
    CIPNodeId a, b;
    std::size_t parent;  // index of the pair above, kNoPair at the roots
    int sphere;
  };
  std::vector<Pair> pairs;
  {
    std::vector<std::uint8_t> mask(mol.AtomIdxLimit(), 0);
    mask[centre->GetIdx()] = 1;
    for (const ZQAtomBase* nbr : {first, second}) {
      const CIPNodeId root = BuildCIPDigraph(graph, nbr, mask.data(), centre, counter);
      if (root == kNoCIPNode || graph.Truncated()) return 0;
      roots.push_back(root);
    }
  }
  if (CompareCIPTrees(graph, roots[0], roots[1]) != 0) return 0;
  pairs.push_back({roots[0], roots[1], kNoPair, 1});

  std::string lettersA, lettersB;  // 'R', 'S' or 'X' per pair of auxiliary centres
  std::vector<int> spheres;
  std::vector<const ZQAtomBase*> pathA, pathB;
  for (std::size_t at = 0; at < pairs.size(); ++at) {
    const Pair pair = pairs[at];
    const CIPNode& na = graph.Node(pair.a);
    const CIPNode& nb = graph.Node(pair.b);
    // Only nodes with children stand for their atom (duplicates have none).
    if (na.atom != nullptr && nb.atom != nullptr && na.child != kNoCIPNode &&
        nb.child != kNoCIPNode) {
      const bool sa = na.atom->HasStereoSpecified(ROVeza::ZQTagAtomStereo);
      const bool sb = nb.atom->HasStereoSpecified(ROVeza::ZQTagAtomStereo);
      if (sa != sb) return 0;
      if (sa) {
        if (lettersA.size() == kMaxAuxiliaryPairs) return 0;
        pathA.clear();
        pathB.clear();
        for (std::size_t p = at; p != kNoPair; p = pairs[p].parent) {
          pathA.push_back(graph.Node(pairs[p].a).atom);
          pathB.push_back(graph.Node(pairs[p].b).atom);
        }
        pathA.push_back(centre);
        pathB.push_back(centre);
        std::reverse(pathA.begin(), pathA.end());
        std::reverse(pathB.begin(), pathB.end());
        const char la = AuxiliaryCentreLetter(mol, pathA, counter);
        const char lb = AuxiliaryCentreLetter(mol, pathB, counter);
        if (la == 'N' || lb == 'N' || counter >= kCIPBudgetLimit) return 0;
        lettersA += la;
        lettersB += lb;
        spheres.push_back(pair.sphere);
      }
    }
    for (CIPNodeId a = na.child, b = nb.child; a != kNoCIPNode && b != kNoCIPNode;
         a = graph.Node(a).next, b = graph.Node(b).next)
      pairs.push_back({a, b, at, pair.sphere + 1});
  }

  // More stereogenic centres first.
  auto stereogenic = [](char c) { return c == 'X' ? '1' : '0'; };
  int c = SphereLetters(lettersA, spheres, stereogenic)
              .compare(SphereLetters(lettersB, spheres, stereogenic));
  if (c != 0) return c < 0 ? -1 : 1;
  if (lettersA.find_first_not_of('X') == std::string::npos) return 0;
  // Like descriptor pairs before unlike ones.
  c = LikeUnlikeLetters(lettersA, spheres).compare(LikeUnlikeLetters(lettersB, spheres));
  if (c != 0) return c < 0 ? -1 : 1;
  // R before S.
  auto same = [](char letter) { return letter; };
  c = SphereLetters(lettersA, spheres, same).compare(SphereLetters(lettersB, spheres, same));
  if (c == 0) return 0;
  pseudo = true;
  return c < 0 ? -1 : 1;
}

}  // namespace

bool CIPRankNeighbours(const ZQMolBase& mol, const ZQAtomBase* atom, std::vector<ZQAtomBase*>& out,
                       std::uint32_t& counter) {
  std::vector<ZQAtomBase*> ranked;
  std::size_t tiedAt = 0;
  if (RankNeighbourDigraphs(mol, atom, ranked, counter, tiedAt) != RankOutcome::kRanked)
    return false;
  out = std::move(ranked);
  return true;
}

bool CIPRankDoubleBondEnds(const ZQBondBase* bond, const ZQMolBase& mol,
                           std::vector<ZQAtomBase*>& out, std::uint32_t& counter) {
  if (bond == nullptr) return false;
  const ZQAtomBase* ends[2] = {bond->GetBeginAtom(), bond->GetEndAtom()};
  ZQAtomBase* best[2] = {nullptr, nullptr};
  const RankWorkspaceLease lease;
  RankWorkspace& ws = *lease;
  const CIPDigraph& graph = ws.graph;
  const std::vector<CIPNodeId>& roots = ws.roots;
  for (int side = 0; side < 2; ++side) {
    std::size_t top = 0;
    bool tied = false;
    const auto rank = [&] {
      top = 0;
      tied = false;
      for (std::size_t i = 1; i < roots.size(); ++i) {
        const int c = CompareCIPTrees(graph, roots[i], roots[top]);
        if (c < 0) {
          top = i;
          tied = false;
        } else if (c == 0) {
          tied = true;
        }
      }
    };
    if (!RankAsDeepAsNeeded(ws, mol, ends[side], ends[1 - side], counter, rank)) return false;
    if (roots.empty() || tied) return false;
    best[side] = const_cast<ZQAtomBase*>(ws.atoms[top]);
  }
  out.assign({best[0], best[1]});
  return true;
}

char CIPAtomDescriptor(const ZQMolBase& mol, const ZQAtomBase* atom) {
  if (atom != nullptr && IsTautomericCentre(atom)) return 'X';
  std::uint32_t counter = 0;
  std::size_t tiedAt = 0;
  std::vector<ZQAtomBase*> ranked;
  switch (RankNeighbourDigraphs(mol, atom, ranked, counter, tiedAt)) {
    case RankOutcome::kRanked: return StoredAtomLetter(atom, ranked);
    case RankOutcome::kFailed: return 'X';
    case RankOutcome::kTied: break;
  }
  // A pseudo-asymmetric centre: exactly two neighbours tie, and they are the
  // centres of ligands of opposite configuration; the R ligand ranks before
  // the S ligand, and the descriptor is written in lower case.
  if (tiedAt == kNoPair) return 'X';
  const char first = LigandCentreLetter(mol, ranked[tiedAt]);
  const char second = LigandCentreLetter(mol, ranked[tiedAt + 1]);
  bool pseudo = true;
  if ((first == 'R' && second == 'S') || (first == 'S' && second == 'R')) {
    if (first == 'S') std::swap(ranked[tiedAt], ranked[tiedAt + 1]);
  } else {
    // The tied neighbours are no stereocentres of opposite configuration on
    // their own (ring members whose branches tie, or centres alike whose
    // ligands differ further out): the stereocentres of the two branches,
    // read within this atom's digraph, decide.
    if (!atom->HasStereoSpecified(ROVeza::ZQTagAtomStereo)) return 'X';
    const int c =
        RankTiedBranchesByStereo(mol, atom, ranked[tiedAt], ranked[tiedAt + 1], pseudo, counter);
    if (c == 0) return 'X';
    if (c > 0) std::swap(ranked[tiedAt], ranked[tiedAt + 1]);
  }
  switch (StoredAtomLetter(atom, ranked)) {
    case 'R': return pseudo ? 'r' : 'R';
    case 'S': return pseudo ? 's' : 'S';
    default: return 'N';
  }
}

char CIPBondDescriptor(const ZQMolBase& mol, const ZQBondBase* bond) {
  std::uint32_t counter = 0;
  std::vector<ZQAtomBase*> ranked;
  if (bond == nullptr || !CIPRankDoubleBondEnds(bond, mol, ranked, counter)) return 'X';
  switch (bond->GetStereo(ranked, ROVeza::ZQTagBondStereo)) {
    case ROVeza::ZQBondStereoCis: return 'Z';
    case ROVeza::ZQBondStereoTrans: return 'E';
    default: return 'N';
  }
}

bool SetAtomStereoFromCIP(ZQMolBase& mol, ZQAtomBase* atom, char letter) {
  unsigned value;
  if (letter == 'R')
    value = ROVeza::ZQAtomStereoA;
  else if (letter == 'S')
    value = ROVeza::ZQAtomStereoB;
  else
    return false;
  std::uint32_t counter = 0;
  std::vector<ZQAtomBase*> ranked;
  if (atom == nullptr || !CIPRankNeighbours(mol, atom, ranked, counter)) return false;
  return atom->SetStereo(ranked, ROVeza::ZQTagAtomStereo, value);
}

bool SetBondStereoFromCIP(ZQMolBase& mol, ZQBondBase* bond, char letter) {
  unsigned value;
  if (letter == 'E')
    value = ROVeza::ZQBondStereoTrans;
  else if (letter == 'Z')
    value = ROVeza::ZQBondStereoCis;
  else
    return false;
  std::uint32_t counter = 0;
  std::vector<ZQAtomBase*> ranked;
  if (bond == nullptr || !CIPRankDoubleBondEnds(bond, mol, ranked, counter)) return false;
  return bond->SetStereo(ranked, ROVeza::ZQTagBondStereo, value);
}

}  // namespace ZQIUPAC
