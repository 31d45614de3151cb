#include "iupac/cip.h"

#include <utility>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/element_table.h"
#include "system/error_handler.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using ROVeza::ZQMolBase;

namespace {

unsigned NodeAtomicNumber(const CIPNode& node) {
  return node.atom != nullptr ? node.atom->GetAtomicNumber() : 1;
}

// Mass number, the most common isotope standing for 0; 1 for an implicit
// hydrogen.
int NodeMass(const CIPNode& node) {
  if (node.atom == nullptr) return 1;
  const unsigned mass = node.atom->GetMass();
  if (mass != 0) return static_cast<int>(mass);
  return ROVeza::ZQMostCommonIsotope(node.atom->GetAtomicNumber());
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

// Builds the digraphs of every neighbour of centre except skip (reached
// from centre, with only centre on the path) into roots, in bond order.
// False when the budget refused a build.
bool BuildNeighbourDigraphs(CIPDigraph& graph, const ZQMolBase& mol, const ZQAtomBase* centre,
                            const ZQAtomBase* skip, std::vector<CIPNodeId>& roots,
                            std::vector<const ZQAtomBase*>& atoms, std::uint32_t& counter) {
  std::vector<std::uint8_t> mask(mol.AtomIdxLimit(), 0);
  const unsigned centreIdx = centre->GetIdx();
  if (centreIdx < mask.size()) mask[centreIdx] = 1;
  std::vector<const ZQAtomBase*> nbrs;
  ROVeza::ZQForEachBondOfAtom(centre, [&](ZQBondBase* bond) {
    const ZQAtomBase* nbr = bond->OtherEnd(centre);
    if (nbr != nullptr && nbr != skip) nbrs.push_back(nbr);
  });
  for (const ZQAtomBase* nbr : nbrs) {
    const CIPNodeId root = BuildCIPDigraph(graph, nbr, mask.data(), centre, counter);
    if (root == kNoCIPNode || graph.Truncated()) return false;
    roots.push_back(root);
    atoms.push_back(nbr);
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
  nodes_[id].atom = atom;
  if (atom != nullptr && atom->GetMass() != 0) isotopes_ = true;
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
  auto& stack = compareStack_;
  const std::size_t base = stack.size();

  // Compares the two lists (the children of ownerA and ownerB) at depth
  // depth; when they are equal, their pairs are queued for the next depth.
  // Lists not known as they are in the whole digraphs leave the result
  // undecided.
  auto enter = [&](CIPNodeId ownerA, CIPNodeId ownerB, CIPNodeId first, CIPNodeId second,
                   int depth) {
    if (r == depth || r == -depth) return;
    if (!Known(ownerA) || !Known(ownerB)) {
      undecided_ = true;
      stack.resize(base);
      return;
    }
    CIPNodeId a = first;
    CIPNodeId b = second;
    for (; a != kNoCIPNode && b != kNoCIPNode; a = graph.Node(a).next, b = graph.Node(b).next) {
      const int c = CompareCIPNodes(graph, a, b, depth, masses);
      if (c != 0) {
        r = c;
        return;
      }
    }
    if (a != kNoCIPNode) {
      r = -depth;
      return;
    }
    if (b != kNoCIPNode) {
      r = depth;
      return;
    }
    stack.push_back({first, second, depth});
  };

  enter(ownerP, ownerQ, p, q, d);
  while (stack.size() > base) {
    CIPDigraph::CompareFrame& top = stack.back();
    if (top.p == kNoCIPNode) {
      stack.pop_back();
      continue;
    }
    const CIPNodeId a = top.p;
    const CIPNodeId b = top.q;
    const int depth = top.depth;
    top.p = graph.Node(a).next;
    top.q = graph.Node(b).next;
    enter(a, b, graph.Node(a).child, graph.Node(b).child, depth + 1);
  }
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

// Builds the digraphs of the neighbours of centre except skip into roots
// and atoms (as BuildNeighbourDigraphs) to kCIPFirstDepth, and calls rank on
// them; while rank compared beyond what was built, builds them again twice
// as deep. The budget bounds one attempt: the counter starts each from its
// value on entry, and the digraphs of an attempt that looked too shallow
// are dropped. False when the budget refused a build.
template <typename Rank>
bool RankAsDeepAsNeeded(CIPDigraph& graph, const ZQMolBase& mol, const ZQAtomBase* centre,
                        const ZQAtomBase* skip, std::vector<CIPNodeId>& roots,
                        std::vector<const ZQAtomBase*>& atoms, std::uint32_t& counter,
                        const Rank& rank) {
  const std::uint32_t start = counter;
  for (std::uint32_t depth = kCIPFirstDepth;; depth = DeeperLimit(depth)) {
    counter = start;
    graph.Reset();
    graph.SetDepthLimit(depth);
    roots.clear();
    atoms.clear();
    if (!BuildNeighbourDigraphs(graph, mol, centre, skip, roots, atoms, counter)) return false;
    rank();
    if (!graph.Undecided()) return true;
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

  CIPDigraph graph;
  std::vector<CIPNodeId> roots;
  std::vector<const ZQAtomBase*> atoms;
  std::vector<std::size_t> order;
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
  if (!RankAsDeepAsNeeded(graph, mol, atom, nullptr, roots, atoms, counter, rank)) {
    const char* title = mol.GetTitle();
    ZQSystem::ZQGlobalErrorHandler.Warning("Problem getting CIP stereo for atom %d of %s",
                                           static_cast<int>(atom->GetIdx()),
                                           title != nullptr ? title : "");
    return RankOutcome::kFailed;
  }
  out.clear();
  for (std::size_t i : order) out.push_back(const_cast<ZQAtomBase*>(atoms[i]));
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
  CIPDigraph graph;
  for (int side = 0; side < 2; ++side) {
    std::vector<CIPNodeId> roots;
    std::vector<const ZQAtomBase*> atoms;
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
    if (!RankAsDeepAsNeeded(graph, mol, ends[side], ends[1 - side], roots, atoms, counter, rank))
      return false;
    if (roots.empty() || tied) return false;
    best[side] = const_cast<ZQAtomBase*>(atoms[top]);
    for (CIPNodeId root : roots) FreeCIPDigraph(graph, root);
  }
  out.assign({best[0], best[1]});
  return true;
}

char CIPAtomDescriptor(const ZQMolBase& mol, const ZQAtomBase* atom) {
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
  if (!((first == 'R' && second == 'S') || (first == 'S' && second == 'R'))) return 'X';
  if (first == 'S') std::swap(ranked[tiedAt], ranked[tiedAt + 1]);
  switch (StoredAtomLetter(atom, ranked)) {
    case 'R': return 'r';
    case 'S': return 's';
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
