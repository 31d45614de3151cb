#include "iupac/cip.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/cumulated_stereo.h"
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

unsigned NodeAtomicNumber(const CIPNode& node) { return node.twelfths; }

// The mass that rule 2 compares, in thousandths: an atom's mass number, or
// for an atom without one (and an implicit hydrogen) its element's mean
// atomic mass, so that a plain hydrogen ranks between 1H and 2H. A mancude
// duplicate of a mean atomic number stands for no one atom and has mass 0.
std::uint32_t MassThousandths(unsigned atomicNumber, unsigned massNumber) {
  if (massNumber != 0) return 1000 * massNumber;
  const double mean = ROVeza::ZQAverageMassByElement(atomicNumber);
  if (mean > 0) return static_cast<std::uint32_t>(mean * 1000 + 0.5);
  return 1000 * static_cast<std::uint32_t>(ROVeza::ZQMostCommonIsotope(atomicNumber));
}

std::uint32_t NodeMass(const CIPNode& node) {
  if (node.atom == nullptr) return MassThousandths(1, 0);
  if (node.twelfths % kCIPTwelfths != 0) return 0;
  const unsigned mass = node.atom->GetMass();
  if (node.twelfths == kCIPTwelfths * node.atom->GetAtomicNumber())
    return MassThousandths(node.atom->GetAtomicNumber(), mass);
  return MassThousandths(node.twelfths / kCIPTwelfths, 0);
}

// How an explicit neighbour ranks against an implicit hydrogen of the same
// atom: negative when higher, positive when lower (only a 1H does), 0 for a
// plain hydrogen.
int CompareWithImplicitHydrogen(const ZQAtomBase* atom) {
  if (atom->GetAtomicNumber() != 1) return -1;
  const std::uint32_t mass = MassThousandths(1, atom->GetMass());
  const std::uint32_t implicit = MassThousandths(1, 0);
  if (mass == implicit) return 0;
  return mass > implicit ? -1 : 1;
}

// Ranks nbr against an implicit hydrogen of atom (none: nothing to do):
// false when they tie; flips flipped when the hydrogen ranks above nbr.
bool RankAgainstImplicitHydrogen(const ZQAtomBase* atom, const ZQAtomBase* nbr, bool& flipped) {
  if (atom->GetImplicitHCount() == 0) return true;
  const int c = CompareWithImplicitHydrogen(nbr);
  if (c > 0) flipped = !flipped;
  return c != 0;
}

// Appends child to the children of parent, after tail (kNoCIPNode: first).
void AppendChild(CIPDigraph& graph, CIPNodeId parent, CIPNodeId& tail, CIPNodeId child) {
  if (tail == kNoCIPNode)
    graph.Node(parent).child = child;
  else
    graph.Node(tail).next = child;
  tail = child;
}

bool IsChalcogen(unsigned z) { return z == 8 || z == 16 || z == 34 || z == 52; }

// A chalcogen neighbour of centre whose other neighbours are hydrogens only.
bool IsTerminalChalcogen(const ZQAtomBase* atom, const ZQAtomBase* centre) {
  if (!IsChalcogen(atom->GetAtomicNumber())) return false;
  bool terminal = true;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    const ZQAtomBase* other = bond->OtherEnd(atom);
    if (other != nullptr && other != centre && other->GetAtomicNumber() != 1) terminal = false;
  });
  return terminal;
}

// The terminal chalcogens of a phosphorus or sulfur atom: whether two of
// them are of one element, and whether two are of different elements.
struct TerminalChalcogens {
  bool alike = false;
  bool unlike = false;
};

TerminalChalcogens TerminalChalcogensOf(const ZQAtomBase* atom) {
  TerminalChalcogens found;
  const unsigned z = atom->GetAtomicNumber();
  if (z != 15 && z != 16) return found;
  unsigned first = 0;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    const ZQAtomBase* other = bond->OtherEnd(atom);
    if (other == nullptr || !IsTerminalChalcogen(other, atom)) return;
    const unsigned element = other->GetAtomicNumber();
    if (first == 0)
      first = element;
    else if (element == first)
      found.alike = true;
    else
      found.unlike = true;
  });
  return found;
}

// A phosphorus or sulfur atom with two terminal chalcogens of one element (a
// phosphate or a sulfinic acid and their anions and thio forms): the
// terminal atoms trade their hydrogen and double bond, so the stored
// configuration describes no substance.
bool IsTautomericCentre(const ZQAtomBase* atom) { return TerminalChalcogensOf(atom).alike; }

// A terminal chalcogen of a phosphorus or sulfur atom whose terminal
// chalcogens are of two elements (a phosphorothioate, a thiosulfonate). Its
// hydrogen or charge and the double bond may sit on either terminal atom, so
// the digraphs take every such atom as double-bonded to the centre and
// without hydrogens: which bond the input draws double does not matter.
bool IsThioOxoTerminal(const ZQAtomBase* atom) {
  if (!IsChalcogen(atom->GetAtomicNumber())) return false;
  const ZQAtomBase* centre = nullptr;
  bool other = false;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    const ZQAtomBase* nbr = bond->OtherEnd(atom);
    if (nbr == nullptr || nbr->GetAtomicNumber() == 1) return;
    if (centre != nullptr) other = true;
    centre = nbr;
  });
  return centre != nullptr && !other && TerminalChalcogensOf(centre).unlike;
}

// The order a bond has in the digraphs: 2 between a phosphorus or sulfur
// atom and a terminal chalcogen of IsThioOxoTerminal, otherwise its own.
unsigned CIPBondOrder(const ZQBondBase* bond) {
  const unsigned order = bond->GetOrder();
  if (order != 1) return order;
  const ZQAtomBase* ends[2] = {bond->GetBeginAtom(), bond->GetEndAtom()};
  for (int i = 0; i < 2; ++i) {
    const unsigned z = ends[i]->GetAtomicNumber();
    if ((z == 15 || z == 16) && IsTerminalChalcogen(ends[1 - i], ends[i]) &&
        TerminalChalcogensOf(ends[i]).unlike)
      return 2;
  }
  return order;
}

unsigned DuplicatesForOrder(unsigned order) {
  if (order == 2) return 1;
  if (order == 3) return 2;
  return 0;
}

// Sorts the children of node; when a comparison of the sort needed more of
// the digraph than is built, the order is marked uncertain.
void SortChildren(CIPDigraph& graph, CIPNodeId node) {
  graph.ClearUndecided();
  graph.Node(node).child = SortCIPSiblings(graph, graph.Node(node).child);
  if (graph.Undecided()) graph.Node(node).open |= kCIPUnsorted;
  graph.ClearUndecided();
}

// Puts the childless duplicates of atom that a bond of that order makes
// among the children of node (whose atom is under) and sorts them again.
void AddDuplicatesAndSort(CIPDigraph& graph, CIPNodeId node, const ZQAtomBase* atom,
                          const ZQAtomBase* under, unsigned order, std::uint32_t distance,
                          std::uint32_t underDepth, std::uint32_t& counter) {
  const unsigned count = DuplicatesForOrder(order);
  if (count == 0) return;
  for (unsigned i = 0; i < count; ++i) {
    const CIPNodeId dup = graph.NewDuplicate(atom, under, order, distance, underDepth, counter);
    graph.Node(dup).next = graph.Node(node).child;
    graph.Node(node).child = dup;
  }
  SortChildren(graph, node);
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
  std::vector<std::uint32_t> mancude;  // CIPMancudeNumbers of the molecule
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
    ws_->graph.SetMancudeTable(nullptr);
    ws_->graph.SetBudgetLimit(kCIPBudgetLimit);
    ws_->busy = false;
  }
  RankWorkspaceLease(const RankWorkspaceLease&) = delete;
  RankWorkspaceLease& operator=(const RankWorkspaceLease&) = delete;
  RankWorkspace& operator*() const { return *ws_; }
  // The workspace, its digraph set up with the mancude table of mol.
  RankWorkspace& For(const ZQMolBase& mol) const {
    CIPMancudeNumbers(mol, ws_->mancude);
    ws_->graph.SetMancudeTable(ws_->mancude.data());
    return *ws_;
  }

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
    node.twelfths = kCIPTwelfths * atom->GetAtomicNumber();
    if (atom->GetMass() != 0) isotopes_ = true;
  }
  return id;
}

CIPNodeId CIPDigraph::NewDuplicate(const ZQAtomBase* atom, const ZQAtomBase* under,
                                   unsigned order, std::uint32_t distance,
                                   std::uint32_t underDepth, std::uint32_t& counter) {
  const CIPNodeId id = NewNode(atom, counter);
  nodes_[id].duplicate = kCIPBondDuplicate;
  // A mancude duplicate stands for the atoms before and after under on the
  // path alike: it takes under's own depth.
  if (order == 2 && mancude_ != nullptr && mancude_[under->GetIdx()] != 0 &&
      mancude_[atom->GetIdx()] != 0) {
    nodes_[id].twelfths = mancude_[under->GetIdx()];
    distance = underDepth;
  }
  nodes_[id].distance = static_cast<std::uint16_t>(std::min<std::uint32_t>(distance, 0xffff));
  return id;
}

void CIPMancudeNumbers(const ZQMolBase& mol, std::vector<std::uint32_t>& table) {
  // Scratch kept by the thread: per atom index the double-bond partner and
  // the count of ring neighbours taking part; the atoms to take out.
  struct Scratch {
    std::vector<const ZQAtomBase*> partner;
    std::vector<std::uint32_t> links;
    std::vector<const ZQAtomBase*> queue;
  };
  static thread_local Scratch scratch;
  const unsigned limit = mol.AtomIdxLimit();
  table.assign(limit, 0);  // 1 while an atom takes part, then its mean
  std::vector<const ZQAtomBase*>& partner = scratch.partner;
  std::vector<std::uint32_t>& links = scratch.links;
  std::vector<const ZQAtomBase*>& queue = scratch.queue;
  partner.assign(limit, nullptr);
  links.assign(limit, 0);
  queue.clear();
  bool any = false;
  ROVeza::ZQForEachAtomOfMol(mol, [&](ZQAtomBase* atom) {
    unsigned doubles = 0;
    bool other = false;
    const ZQAtomBase* mate = nullptr;
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      const unsigned order = bond->GetOrder();
      if (order == 2) {
        ++doubles;
        mate = bond->OtherEnd(atom);
        if (!bond->IsInRing()) other = true;
      } else if (order != 1) {
        other = true;
      }
    });
    if (doubles == 1 && !other && mate != nullptr) {
      table[atom->GetIdx()] = 1;
      partner[atom->GetIdx()] = mate;
      any = true;
    }
  });
  if (!any) return;
  // Ring neighbours taking part, over single and double bonds.
  const auto forRingNeighbours = [&](const ZQAtomBase* atom, auto visit) {
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      const ZQAtomBase* nbr = bond->OtherEnd(atom);
      if (nbr != nullptr && bond->IsInRing() && bond->GetOrder() <= 2 && table[nbr->GetIdx()] != 0)
        visit(nbr);
    });
  };
  ROVeza::ZQForEachAtomOfMol(mol, [&](ZQAtomBase* atom) {
    const unsigned idx = atom->GetIdx();
    if (table[idx] == 0) return;
    forRingNeighbours(atom, [&](const ZQAtomBase*) { ++links[idx]; });
    if (links[idx] < 2) queue.push_back(atom);
  });
  // An atom with fewer than two ring neighbours taking part keeps its
  // double bond in every Kekulé form: it goes, with its partner.
  for (std::size_t at = 0; at < queue.size(); ++at) {
    const ZQAtomBase* atom = queue[at];
    if (table[atom->GetIdx()] == 0) continue;
    const ZQAtomBase* mate = partner[atom->GetIdx()];
    for (const ZQAtomBase* out : {atom, mate}) {
      if (table[out->GetIdx()] == 0) continue;
      table[out->GetIdx()] = 0;
      forRingNeighbours(out, [&](const ZQAtomBase* nbr) {
        if (--links[nbr->GetIdx()] == 1) queue.push_back(nbr);
      });
    }
  }
  // The mean atomic number of the ring neighbours that remain (kept in
  // links until every mean is known).
  ROVeza::ZQForEachAtomOfMol(mol, [&](ZQAtomBase* atom) {
    const unsigned idx = atom->GetIdx();
    if (table[idx] == 0) return;
    std::uint32_t sum = 0, count = 0;
    forRingNeighbours(atom, [&](const ZQAtomBase* nbr) {
      sum += nbr->GetAtomicNumber();
      ++count;
    });
    links[idx] = count == 0 ? 0 : kCIPTwelfths * sum / count;
  });
  for (unsigned i = 0; i < limit; ++i)
    if (table[i] != 0) table[i] = links[i];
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
    if (counter >= graph.budgetLimit_) {
      graph.truncated_ = true;
      return kNoCIPNode;
    }
    const unsigned idx = a->GetIdx();
    if (mask[idx] == 1) {
      const CIPNodeId dup = graph.NewNode(a, counter);
      graph.Node(dup).duplicate = kCIPRingClosure;
      graph.Node(dup).distance = static_cast<std::uint16_t>(
          idx < graph.pathDepth_.size() ? std::min<std::uint32_t>(graph.pathDepth_[idx], 0xffff)
                                        : 0);
      return dup;
    }
    const CIPNodeId node = graph.NewNode(a, counter);
    if (depth >= graph.depthLimit_) {
      graph.Node(node).open = kCIPUnbuilt;
      return node;
    }
    mask[idx] = 1;
    if (idx >= graph.pathDepth_.size()) graph.pathDepth_.resize(idx + 1, 0);
    graph.pathDepth_[idx] = depth;
    CIPNodeId tail = kNoCIPNode;
    const bool bare = IsThioOxoTerminal(a);
    for (unsigned h = bare ? 0 : a->GetImplicitHCount(); h > 0; --h)
      AppendChild(graph, node, tail, graph.NewNode(nullptr, counter));
    const std::size_t begin = bonds.size();
    ROVeza::ZQForEachBondOfAtom(a, [&](ZQBondBase* bond) {
      const ZQAtomBase* nbr = bond->OtherEnd(a);
      if (!bare || nbr == nullptr || nbr->GetAtomicNumber() != 1) bonds.push_back(bond);
    });
    frames.push_back({a, f, node, tail, begin, begin, bonds.size(), nullptr, 0, depth});
    opened = true;
    return kNoCIPNode;
  };

  // A child digraph is done: duplicates across a double or triple bond go on
  // both ends (not under an unbuilt child, whose children are not known, nor
  // under an atom met again on the path, whose substituents are phantoms),
  // then the child joins the frame's children.
  auto attach = [&](CIPDigraph::BuildFrame& frame, CIPNodeId child) {
    if (child == kNoCIPNode) return;
    const unsigned order = frame.pendingOrder;
    if ((graph.Node(child).open & kCIPUnbuilt) == 0 && graph.Node(child).duplicate == 0)
      AddDuplicatesAndSort(graph, child, frame.atom, frame.pendingNbr, order, frame.depth,
                           frame.depth + 1, counter);
    AppendChild(graph, frame.node, frame.tail, child);
    for (unsigned i = DuplicatesForOrder(order); i > 0; --i)
      AppendChild(graph, frame.node, frame.tail,
                  graph.NewDuplicate(frame.pendingNbr, frame.atom, order, frame.depth + 1,
                                     frame.depth, counter));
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
      frames[top].pendingOrder = CIPBondOrder(bond);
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
    graph.pathDepth_[done.atom->GetIdx()] = 0;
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
  // A duplicate of an atom nearer the root ranks higher.
  if (x.duplicate != 0 && y.duplicate != 0 && x.distance != y.distance)
    return x.distance < y.distance ? -a : a;
  if (graph.distancesOnly_) return 0;
  const std::uint32_t mx = NodeMass(x);
  const std::uint32_t my = NodeMass(y);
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
  if (c == 0 && !graph.undecided_) {
    graph.distancesOnly_ = true;
    c = CompareCIPNodes(graph, x, y, 1, true);
    if (c == 0) c = graph.CompareBranches(x, y, cx, cy, 2, 0, true);
    graph.distancesOnly_ = false;
  }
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

// The depth limit of the next attempt: twice as deep, and no limit once
// that would pass 2^30 (no path in a molecule is that long).
std::uint32_t DeeperLimit(std::uint32_t depth) {
  return depth >= (1u << 30) ? kCIPNoDepthLimit : 2 * depth;
}

// Builds the digraphs of the neighbours of centre except skip into ws (as
// BuildNeighbourDigraphs) to kCIPFirstDepth, and calls rank on them; while
// rank compared beyond what was built, builds them again twice as deep (the
// digraphs of an attempt that looked too shallow are dropped). The budget
// bounds the whole ranking: the counter goes on over the attempts, so the
// work of a tie that no depth decides ends with it. The ranking may build
// kCIPBaseNodes and kCIPNodesPerAtom for each atom of the molecule, within
// kCIPBudgetLimit. False when the budget refused a build.
template <typename Rank>
bool RankAsDeepAsNeeded(RankWorkspace& ws, const ZQMolBase& mol, const ZQAtomBase* centre,
                        const ZQAtomBase* skip, std::uint32_t& counter, const Rank& rank) {
  const std::uint64_t nodes = kCIPBaseNodes + std::uint64_t{kCIPNodesPerAtom} * mol.AtomIdxLimit();
  ws.graph.SetBudgetLimit(static_cast<std::uint32_t>(
      std::min<std::uint64_t>(kCIPBudgetLimit, std::uint64_t{counter} + kCIPNodeBytes * nodes)));
  for (std::uint32_t depth = kCIPFirstDepth;; depth = DeeperLimit(depth)) {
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
// priority first; kTied when two of them compare equal (out holds the full
// order either way); kFailed covers another degree, an explicit plain
// hydrogen beside an implicit one and the budget (that case with a
// warning). reversed: the atom's implicit hydrogen ranks above an odd number
// of 1H neighbours, so the stored stereo reads the other way round.
RankOutcome RankNeighbourDigraphs(const ZQMolBase& mol, const ZQAtomBase* atom,
                                  std::vector<ZQAtomBase*>& out, std::uint32_t& counter,
                                  bool& reversed) {
  reversed = false;
  if (atom == nullptr) return RankOutcome::kFailed;
  const unsigned degree = atom->GetDegree();
  if (degree != 3 && degree != 4) return RankOutcome::kFailed;

  const RankWorkspaceLease lease;
  RankWorkspace& ws = lease.For(mol);
  const CIPDigraph& graph = ws.graph;
  const std::vector<CIPNodeId>& roots = ws.roots;
  std::vector<std::size_t>& order = ws.order;
  bool tied = false;
  const auto rank = [&] {
    // Insertion sort, highest priority first, as for sibling lists.
    order.clear();
    for (std::size_t i = 0; i < roots.size(); ++i) {
      std::size_t at = 0;
      while (at < order.size() && CompareCIPTrees(graph, roots[i], roots[order[at]]) >= 0) ++at;
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), i);
    }
    tied = false;
    for (std::size_t k = 1; k < order.size(); ++k)
      if (CompareCIPTrees(graph, roots[order[k - 1]], roots[order[k]]) == 0) tied = true;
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
  if (tied) return RankOutcome::kTied;
  // The stored stereo takes an implicit hydrogen as the last neighbour;
  // each 1H that ranks below it swaps the two.
  for (const ZQAtomBase* nbr : out)
    if (!RankAgainstImplicitHydrogen(atom, nbr, reversed)) return RankOutcome::kFailed;
  return RankOutcome::kRanked;
}

// The R/S letter of the stored stereo for the ranked neighbours.
char StoredAtomLetter(const ZQAtomBase* atom, std::vector<ZQAtomBase*>& ranked) {
  switch (atom->GetStereo(ranked, ROVeza::ZQTagAtomStereo)) {
    case ROVeza::ZQAtomStereoA: return 'R';
    case ROVeza::ZQAtomStereoB: return 'S';
    default: return 'N';
  }
}

// The E/Z letter of the stored stereo for the two reference atoms (a
// neighbour of the bond's begin atom, then one of its end atom).
char StoredBondLetter(const ZQBondBase* bond, std::vector<ZQAtomBase*>& refs) {
  switch (bond->GetStereo(refs, ROVeza::ZQTagBondStereo)) {
    case ROVeza::ZQBondStereoCis: return 'Z';
    case ROVeza::ZQBondStereoTrans: return 'E';
    default: return 'N';
  }
}

// The letter for the other substituent on one end: E and Z swap.
char SwappedBondLetter(char letter) {
  if (letter == 'E') return 'Z';
  return letter == 'Z' ? 'E' : letter;
}

// The E/Z letter of a double bond whose ends rank on constitution alone;
// 'X' when they do not, 'N' without stored stereo.
char ConstitutionBondLetter(const ZQMolBase& mol, const ZQBondBase* bond) {
  std::uint32_t counter = 0;
  std::vector<ZQAtomBase*> ranked;
  bool hydrogenFirst = false;
  if (!CIPRankDoubleBondEnds(bond, mol, ranked, counter, &hydrogenFirst)) return 'X';
  const char letter = StoredBondLetter(bond, ranked);
  return hydrogenFirst ? SwappedBondLetter(letter) : letter;
}

// The branch of nbr reached from atom over a bond of the given order: its
// digraph (with the path marked in mask), then the duplicates of atom that a
// double or triple bond puts under it. kNoCIPNode when the budget refused the
// build.
CIPNodeId BranchOverBond(CIPDigraph& graph, const ZQAtomBase* atom, const ZQAtomBase* nbr,
                         unsigned order, std::uint8_t* mask, std::uint32_t& counter) {
  const CIPNodeId branch = BuildCIPDigraph(graph, nbr, mask, atom, counter);
  if (branch == kNoCIPNode || graph.Truncated()) return kNoCIPNode;
  AddDuplicatesAndSort(graph, branch, atom, nbr, order, 0, 1, counter);
  return branch;
}

// Beyond these sizes a centre whose neighbours tie on constitution is left
// without descriptor: every stereocentre of its digraph is read with the
// digraph turned over at it, so the work grows with their product. (The
// cages of drug molecules, adamantanes among them, take a few thousand
// nodes at most.)
constexpr std::uint32_t kMaxCentreTreeNodes = 1u << 15;
constexpr std::size_t kMaxAuxiliaryCentres = 1u << 11;

// The whole digraph of a centre with the centre's own node as its root, kept
// so that it can be turned over at any node (the branch towards the old
// root becoming one more branch there), with the auxiliary descriptors of
// its atoms with stored stereo: 'R', 'S', 'r', 's', or 'x' for none (yet);
// 'E', 'Z' or 'x' on the node of the end further from the root of a double
// bond with stored stereo; 0 for the other nodes.
struct CentreTree {
  CIPDigraph graph;
  std::vector<std::uint32_t> mancude;  // the molecule's mancude table
  CIPNodeId root = kNoCIPNode;
  std::vector<CIPNodeId> parent;  // by node, in the tree as built
  std::vector<char> aux;          // by node
  // Work lists of TurnOver, PutBack and the stereo keys.
  std::vector<CIPNodeId> path;
  std::vector<std::vector<CIPNodeId>> saved;
  std::vector<std::pair<CIPNodeId, std::size_t>> queue;
};

// Makes list the children of node, in its order.
void LinkChildren(CIPDigraph& graph, CIPNodeId node, const std::vector<CIPNodeId>& list) {
  CIPNodeId head = kNoCIPNode;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    graph.Node(*it).next = head;
    head = *it;
  }
  graph.Node(node).child = head;
}

// Builds the tree of centre; false when it would pass the size limit,
// which serves as the build's budget.
bool BuildCentreTree(const ZQMolBase& mol, const ZQAtomBase* centre, CentreTree& tree) {
  CIPDigraph& graph = tree.graph;
  CIPMancudeNumbers(mol, tree.mancude);
  graph.SetMancudeTable(tree.mancude.data());
  std::uint32_t counter = kCIPBudgetLimit - kCIPNodeBytes * kMaxCentreTreeNodes;
  std::vector<std::uint8_t> mask(mol.AtomIdxLimit(), 0);
  mask[centre->GetIdx()] = 1;
  const CIPNodeId root = graph.NewNode(centre, counter);
  CIPNodeId tail = kNoCIPNode;
  for (unsigned h = centre->GetImplicitHCount(); h > 0; --h)
    AppendChild(graph, root, tail, graph.NewNode(nullptr, counter));
  bool failed = false;
  ROVeza::ZQForEachBondOfAtom(centre, [&](ZQBondBase* bond) {
    const ZQAtomBase* nbr = bond->OtherEnd(centre);
    if (failed || nbr == nullptr) return;
    const unsigned order = CIPBondOrder(bond);
    const CIPNodeId child = BranchOverBond(graph, centre, nbr, order, mask.data(), counter);
    if (child == kNoCIPNode) {
      failed = true;
      return;
    }
    AppendChild(graph, root, tail, child);
    for (unsigned d = DuplicatesForOrder(order); d > 0; --d)
      AppendChild(graph, root, tail, graph.NewDuplicate(nbr, centre, order, 1, 0, counter));
  });
  if (failed || graph.Truncated()) return false;
  SortChildren(graph, root);
  tree.root = root;
  tree.parent.assign(graph.Capacity(), kNoCIPNode);
  tree.aux.assign(graph.Capacity(), 0);
  std::vector<CIPNodeId> stack{root};
  while (!stack.empty()) {
    const CIPNodeId node = stack.back();
    stack.pop_back();
    for (CIPNodeId c = graph.Node(node).child; c != kNoCIPNode; c = graph.Node(c).next) {
      tree.parent[c] = node;
      stack.push_back(c);
    }
  }
  return true;
}

// Turns the tree over at node: each node on the path from the root gives up
// its child towards node and takes its parent as one more child, and its
// children are sorted again. PutBack restores the tree as built.
void TurnOver(CentreTree& tree, CIPNodeId node) {
  CIPDigraph& graph = tree.graph;
  tree.path.clear();
  for (CIPNodeId n = node; n != kNoCIPNode; n = tree.parent[n]) tree.path.push_back(n);
  std::reverse(tree.path.begin(), tree.path.end());
  const std::size_t count = tree.path.size();
  if (tree.saved.size() < count) tree.saved.resize(count);
  std::vector<CIPNodeId> list;
  for (std::size_t i = 0; i < count; ++i) {
    const CIPNodeId at = tree.path[i];
    std::vector<CIPNodeId>& saved = tree.saved[i];
    saved.clear();
    for (CIPNodeId c = graph.Node(at).child; c != kNoCIPNode; c = graph.Node(c).next)
      saved.push_back(c);
    list.clear();
    for (CIPNodeId c : saved)
      if (i + 1 == count || c != tree.path[i + 1]) list.push_back(c);
    if (i > 0) list.push_back(tree.path[i - 1]);
    LinkChildren(graph, at, list);
    graph.Node(at).child = SortCIPSiblings(graph, graph.Node(at).child);
  }
}

void PutBack(CentreTree& tree) {
  for (std::size_t i = 0; i < tree.path.size(); ++i)
    LinkChildren(tree.graph, tree.path[i], tree.saved[i]);
  tree.path.clear();
}

// The auxiliary descriptors of a branch ('x' for an atom with stored stereo
// but none), sphere by sphere (the branch's own node is sphere 0).
using StereoKey = std::vector<std::string>;

StereoKey BranchStereoKey(CentreTree& tree, CIPNodeId branch) {
  StereoKey key;
  auto& queue = tree.queue;
  queue.assign(1, {branch, 0});
  for (std::size_t at = 0; at < queue.size(); ++at) {
    const auto [node, sphere] = queue[at];
    if (const char letter = tree.aux[node]; letter != 0) {
      if (key.size() <= sphere) key.resize(sphere + 1);
      key[sphere] += letter;
    }
    for (CIPNodeId c = tree.graph.Node(node).child; c != kNoCIPNode; c = tree.graph.Node(c).next)
      queue.push_back({c, sphere + 1});
  }
  return key;
}

// Compares two keys sphere by sphere, each sphere's letters mapped by code
// (0 leaves a letter out) and sorted: the first sphere that differs decides,
// a smaller code before a larger one and a sphere holding more codes before
// one holding fewer. Negative when a ranks higher.
template <class Code>
int CompareStereoKeys(const StereoKey& a, const StereoKey& b, Code code) {
  const auto mapped = [&code](const StereoKey& key, std::size_t sphere) {
    std::string out;
    if (sphere < key.size())
      for (char letter : key[sphere])
        if (const char c = code(letter); c != 0) out += c;
    std::sort(out.begin(), out.end());
    return out;
  };
  for (std::size_t s = 0; s < std::max(a.size(), b.size()); ++s) {
    const std::string x = mapped(a, s);
    const std::string y = mapped(b, s);
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i)
      if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    if (x.size() != y.size()) return x.size() > y.size() ? -1 : 1;
  }
  return 0;
}

// A key's R and S descriptors as like ('l') and unlike ('u') to a reference
// descriptor from its first sphere with one: of the candidates, the one
// that puts like descriptors first.
StereoKey LikeUnlikeKey(const StereoKey& key) {
  StereoKey best;
  const auto chiral = [](char c) { return c == 'R' || c == 'S'; };
  for (const std::string& sphere : key) {
    if (std::none_of(sphere.begin(), sphere.end(), chiral)) continue;
    for (char ref : {'R', 'S'}) {
      if (sphere.find(ref) == std::string::npos) continue;
      StereoKey pattern = key;
      for (std::string& s : pattern)
        for (char& c : s) c = !chiral(c) ? '\0' : (c == ref ? 'l' : 'u');
      const auto same = [](char c) { return c; };
      if (best.empty() || CompareStereoKeys(pattern, best, same) < 0) best = std::move(pattern);
    }
    break;
  }
  return best;
}

// How two branches that tie on constitution rank by their auxiliary
// descriptors: Z double bonds before E ones, then more stereogenic centres,
// chiral before pseudo-asymmetric,
// then like descriptor pairs before unlike ones, then r before s, then R
// before S (which sets byRS). Negative when a ranks higher, 0 for a tie.
int CompareBranchStereo(const StereoKey& a, const StereoKey& b, bool& byRS) {
  byRS = false;
  int c = CompareStereoKeys(a, b, [](char l) {
    if (l == 'Z') return 'a';
    return l == 'E' ? 'b' : '\0';
  });
  if (c != 0) return c;
  c = CompareStereoKeys(a, b, [](char l) {
    if (l == 'R' || l == 'S') return 'a';
    return l == 'r' || l == 's' ? 'b' : '\0';
  });
  if (c != 0) return c;
  const auto same = [](char l) { return l; };
  c = CompareStereoKeys(LikeUnlikeKey(a), LikeUnlikeKey(b), same);
  if (c != 0) return c;
  c = CompareStereoKeys(a, b, [](char l) { return l == 'r' || l == 's' ? l : '\0'; });
  if (c != 0) return c;
  c = CompareStereoKeys(a, b, [](char l) { return l == 'R' || l == 'S' ? l : '\0'; });
  byRS = c != 0;
  return c;
}

// Orders ligands (nodes of the tree, ranked on constitution) so that runs
// of them that tie there follow their branches' auxiliary descriptors;
// byRS counts the decisions that rested on R before S. False when two
// still tie; open (when given) then tells whether a unit without letter in
// a branch left their order open rather than the branches being alike.
bool OrderTiedLigands(CentreTree& tree, std::vector<CIPNodeId>& ligands, unsigned& byRS,
                      bool* open = nullptr) {
  CIPDigraph& graph = tree.graph;
  byRS = 0;
  if (open != nullptr) *open = false;
  for (std::size_t begin = 0; begin < ligands.size();) {
    std::size_t end = begin + 1;
    while (end < ligands.size() && CompareCIPTrees(graph, ligands[begin], ligands[end]) == 0) ++end;
    if (end - begin > 1) {
      std::vector<std::pair<StereoKey, CIPNodeId>> run;
      for (std::size_t i = begin; i < end; ++i)
        run.emplace_back(BranchStereoKey(tree, ligands[i]), ligands[i]);
      // A stereocentre without stored stereo where its counterpart has one
      // leaves the order open, and so does a double bond with stored stereo
      // but no letter (pseudo-asymmetric). A double bond without stereo
      // where its counterpart has E or Z ranks lower: the rules give no
      // letter to one whose ends' branches are alike.
      const auto stored = [](char l) { return l == 'E' || l == 'Z' ? '\0' : 'x'; };
      for (std::size_t i = 1; i < run.size(); ++i)
        if (CompareStereoKeys(run[0].first, run[i].first, stored) != 0) {
          if (open != nullptr) *open = true;
          return false;
        }
      bool rs = false;
      std::stable_sort(run.begin(), run.end(), [&rs](const auto& x, const auto& y) {
        return CompareBranchStereo(x.first, y.first, rs) < 0;
      });
      for (std::size_t i = 0; i < run.size(); ++i) {
        if (i > 0) {
          const int c = CompareBranchStereo(run[i - 1].first, run[i].first, rs);
          if (c == 0) return false;
          if (rs) ++byRS;
        }
        ligands[begin + i] = run[i].second;
      }
    }
    begin = end;
  }
  return true;
}

// The nodes of the neighbours of node's atom other than skip: an atom of
// the path closing a ring stands for its neighbour there, the duplicates of
// a multiple bond for none.
void TreeLigands(const CentreTree& tree, CIPNodeId node, const ZQAtomBase* skip,
                 std::vector<CIPNodeId>& ligands) {
  const CIPDigraph& graph = tree.graph;
  ligands.clear();
  for (CIPNodeId c = graph.Node(node).child; c != kNoCIPNode; c = graph.Node(c).next) {
    const ZQAtomBase* a = graph.Node(c).atom;
    if (a != nullptr && a != skip && graph.Node(c).duplicate != kCIPBondDuplicate)
      ligands.push_back(c);
  }
}

// The descriptor of node's atom with the tree as it stands (node its root
// or turned over at it): its neighbours ranked on constitution, runs of
// neighbours that tie there ordered by their branches' auxiliary
// descriptors. Lower case when exactly one decision rested on R before S.
// 'X' when neighbours still tie, 'N' when the stored stereo gives none.
char TreeCentreLetter(CentreTree& tree, CIPNodeId node) {
  CIPDigraph& graph = tree.graph;
  const ZQAtomBase* atom = graph.Node(node).atom;
  std::vector<CIPNodeId> ligands;
  TreeLigands(tree, node, nullptr, ligands);
  if (ligands.size() != atom->GetDegree()) return 'X';
  unsigned byRS = 0;
  if (!OrderTiedLigands(tree, ligands, byRS)) return 'X';
  std::vector<ZQAtomBase*> ranked;
  for (CIPNodeId l : ligands) ranked.push_back(const_cast<ZQAtomBase*>(graph.Node(l).atom));
  const char letter = StoredAtomLetter(atom, ranked);
  if (byRS != 1 || letter == 'N') return letter;
  return letter == 'R' ? 'r' : 's';
}

// The E/Z letter, within the tree, of the double bond between near and its
// child far: each end's substituents ranked as the digraph turned over at
// near has them (near's branch towards the root among them), those alike on
// constitution ordered by the auxiliary descriptors of their branches. 0
// when an end's two branches are alike (the bond has no configuration);
// 'x' when their order is left open, or when R before S decided at one end
// only (the bond is pseudo-asymmetric).
char TreeBondLetter(CentreTree& tree, CIPNodeId near, CIPNodeId far) {
  CIPDigraph& graph = tree.graph;
  const ZQAtomBase* nearAtom = graph.Node(near).atom;
  const ZQAtomBase* farAtom = graph.Node(far).atom;
  // The first-ranked substituent of node other than the other end (and the
  // duplicates of the double bond), or null.
  std::vector<CIPNodeId> ligands;
  unsigned byRS[2] = {0, 0};
  bool open = false;
  const auto top = [&](CIPNodeId node, const ZQAtomBase* other, unsigned& rs) -> const ZQAtomBase* {
    TreeLigands(tree, node, other, ligands);
    bool unknown = false;
    if (ligands.empty() || !OrderTiedLigands(tree, ligands, rs, &unknown)) {
      open = open || ligands.empty() || unknown;
      return nullptr;
    }
    return graph.Node(ligands[0]).atom;
  };
  TurnOver(tree, near);
  const ZQAtomBase* nearRef = top(near, farAtom, byRS[0]);
  const ZQAtomBase* farRef = top(far, nearAtom, byRS[1]);
  PutBack(tree);
  const ZQBondBase* bond = nearAtom->FindBond(farAtom);
  if (bond == nullptr || open || byRS[0] + byRS[1] == 1) return 'x';
  if (nearRef == nullptr || farRef == nullptr) return 0;  // an end's branches are alike
  std::vector<ZQAtomBase*> refs{const_cast<ZQAtomBase*>(nearRef), const_cast<ZQAtomBase*>(farRef)};
  if (bond->GetBeginAtom() != nearAtom) std::swap(refs[0], refs[1]);
  const char letter = StoredBondLetter(bond, refs);
  return letter == 'N' ? 'x' : letter;
}

// Gives every stereocentre and stereogenic double bond of the tree its
// auxiliary descriptor (skip, a double bond, left without): each
// stereocentre, deepest first, is read with the digraph turned over at it
// (reading the descriptors of those further out). False when the digraph
// holds too many stereocentres.
bool ReadAuxiliaryDescriptors(const ZQMolBase& mol, CentreTree& tree, const ZQBondBase* skip) {
  CIPDigraph& graph = tree.graph;
  // The stereocentres in breadth-first order with their spheres; only a
  // node with two or more children stands for its atom (a duplicate has at
  // most one).
  std::vector<CIPNodeId> centres;
  std::vector<std::uint32_t> spheres;
  std::vector<CIPNodeId> order{tree.root};
  std::vector<std::uint32_t> sphereOf{0};
  for (std::size_t at = 0; at < order.size(); ++at) {
    for (CIPNodeId c = graph.Node(order[at]).child; c != kNoCIPNode; c = graph.Node(c).next) {
      order.push_back(c);
      sphereOf.push_back(sphereOf[at] + 1);
      const CIPNode& n = graph.Node(c);
      if (n.atom != nullptr && n.child != kNoCIPNode && graph.Node(n.child).next != kNoCIPNode &&
          n.atom->HasStereoSpecified(ROVeza::ZQTagAtomStereo)) {
        centres.push_back(c);
        spheres.push_back(sphereOf[at] + 1);
      }
    }
  }
  if (centres.size() > kMaxAuxiliaryCentres) return false;
  for (CIPNodeId c : centres) tree.aux[c] = 'x';
  // The stereogenic units read within the tree, by sphere: the centres and
  // the double bonds (near, far) whose ends do not rank in the molecule
  // alone.
  struct Unit {
    CIPNodeId node;  // a centre, or the end of a double bond further out
    CIPNodeId near;  // the other end of a double bond, or kNoCIPNode
    std::uint32_t sphere;
  };
  std::vector<Unit> units;
  for (std::size_t i = 0; i < centres.size(); ++i) units.push_back({centres[i], kNoCIPNode, spheres[i]});
  // Double bonds with stored stereo: 'Z' or 'E' on the node of the end
  // further from the root.
  // A double bond whose ends do not rank in the molecule alone (an end's
  // two ring branches tie, or two branches alike on constitution) is read
  // within the digraph, where the branch towards the root is one of them,
  // with the letters further out.
  std::vector<char> bondLetter(mol.BondIdxLimit(), 0);
  for (std::size_t at = 0; at < order.size(); ++at) {
    const CIPNodeId p = order[at];
    const ZQAtomBase* a = graph.Node(p).atom;
    if (a == nullptr || graph.Node(p).child == kNoCIPNode) continue;
    for (CIPNodeId c = graph.Node(p).child; c != kNoCIPNode; c = graph.Node(c).next) {
      const CIPNode& n = graph.Node(c);
      if (n.atom == nullptr || n.duplicate != 0 || tree.aux[c] != 0) continue;
      const ZQBondBase* bond = a->FindBond(n.atom);
      if (bond == nullptr || bond == skip || bond->GetOrder() != 2 ||
          !bond->HasStereoSpecified(ROVeza::ZQTagBondStereo))
        continue;
      char& letter = bondLetter[bond->GetIdx()];
      if (letter == 0) letter = ConstitutionBondLetter(mol, bond);
      if (letter == 'X') units.push_back({c, p, sphereOf[at] + 1});
      tree.aux[c] = letter == 'E' || letter == 'Z' ? letter : 'x';
    }
  }
  std::stable_sort(units.begin(), units.end(),
                   [](const Unit& x, const Unit& y) { return x.sphere < y.sphere; });
  // Sphere by sphere from the deepest, each unit read with the letters
  // of the spheres beyond its own (so that the order of the units within
  // a sphere, which the input may decide, does not matter).
  std::vector<char> letters;
  for (std::size_t end = units.size(); end > 0;) {
    std::size_t begin = end - 1;
    while (begin > 0 && units[begin - 1].sphere == units[end - 1].sphere) --begin;
    letters.clear();
    for (std::size_t i = begin; i < end; ++i) {
      const Unit& u = units[i];
      if (u.near != kNoCIPNode) {
        letters.push_back(TreeBondLetter(tree, u.near, u.node));
        continue;
      }
      TurnOver(tree, u.node);
      letters.push_back(TreeCentreLetter(tree, u.node));
      PutBack(tree);
    }
    for (std::size_t i = begin; i < end; ++i) {
      const char letter = letters[i - begin];
      if (letter != 'X' && letter != 'N') tree.aux[units[i].node] = letter;  // 0: no unit
    }
    end = begin;
  }
  return true;
}

// The descriptor of a centre whose neighbours tie on constitution, by the
// stereo rules over its whole digraph. 'X' as TreeCentreLetter, and when
// the digraph is too large.
char StereoRankedLetter(const ZQMolBase& mol, const ZQAtomBase* centre) {
  CentreTree tree;
  if (!BuildCentreTree(mol, centre, tree) || !ReadAuxiliaryDescriptors(mol, tree, nullptr))
    return 'X';
  return TreeCentreLetter(tree, tree.root);
}

// The first-ranked neighbour of end other than the other end of its double
// bond, branches alike on constitution ordered by the stereo rules over
// end's digraph (the bond itself left out); byRS counts the decisions that
// rested on R before S. Null when two still tie. When end's implicit
// hydrogen ranks first (over a 1H), hydrogenFirst is flipped and its
// explicit substituent returned.
const ZQAtomBase* StereoRankedBondEnd(const ZQMolBase& mol, const ZQBondBase* bond,
                                      const ZQAtomBase* end, unsigned& byRS,
                                      bool& hydrogenFirst) {
  CentreTree tree;
  if (!BuildCentreTree(mol, end, tree) || !ReadAuxiliaryDescriptors(mol, tree, bond))
    return nullptr;
  std::vector<CIPNodeId> ligands;
  TreeLigands(tree, tree.root, bond->OtherEnd(end), ligands);
  if (ligands.empty() || !OrderTiedLigands(tree, ligands, byRS)) return nullptr;
  const ZQAtomBase* top = tree.graph.Node(ligands[0]).atom;
  return RankAgainstImplicitHydrogen(end, top, hydrogenFirst) ? top : nullptr;
}

// The E/Z letter of a double bond whose ends do not rank on constitution:
// each end's substituents ordered by the stereo rules. 'X' when they still
// tie. Lower case when a decision rested on R before S at one end only: the
// bond is then pseudo-asymmetric, as a centre is whose letter is r or s
// (a ring end's two ways round to one centre included, as for the centres
// of a 1,4-disubstituted cyclohexane).
char StereoRankedBondLetter(const ZQMolBase& mol, const ZQBondBase* bond) {
  unsigned byRS[2] = {0, 0};
  bool hydrogenFirst = false;
  std::vector<ZQAtomBase*> refs{
      const_cast<ZQAtomBase*>(
          StereoRankedBondEnd(mol, bond, bond->GetBeginAtom(), byRS[0], hydrogenFirst)),
      const_cast<ZQAtomBase*>(
          StereoRankedBondEnd(mol, bond, bond->GetEndAtom(), byRS[1], hydrogenFirst))};
  if (refs[0] == nullptr || refs[1] == nullptr) return 'X';
  char letter = StoredBondLetter(bond, refs);
  if (hydrogenFirst) letter = SwappedBondLetter(letter);
  if (byRS[0] + byRS[1] != 1 || letter == 'N') return letter;
  return letter == 'E' ? 'e' : 'z';
}

// Whether the double bond is one of a mancude ring system (porphyrin,
// an annulene) whose double bonds move from one Kekulé form to another:
// which of its bonds are drawn double is the drawing's choice, so none of
// them has a configuration, whatever the coordinates or marks say. A
// double bond of a ring that is not mancude (cyclooctene) keeps its own.
bool ShiftsAcrossKekuleForms(const ZQMolBase& mol, const ZQBondBase* bond) {
  if (bond->GetOrder() != 2 || !bond->IsInRing()) return false;
  static thread_local std::vector<std::uint32_t> table;
  CIPMancudeNumbers(mol, table);
  const auto takesPart = [](const ZQAtomBase* atom) {
    return atom != nullptr && atom->GetIdx() < table.size() && table[atom->GetIdx()] != 0;
  };
  return takesPart(bond->GetBeginAtom()) && takesPart(bond->GetEndAtom());
}

// Sets the stereo of a double bond whose ends rank only by the stereo rules
// (the configurations further out, set before): stored one way, read back,
// and turned when the letter comes out the other way. False, leaving the
// bond without stereo, when it has no configuration.
bool SetStereoRankedBond(ZQMolBase& mol, ZQBondBase* bond, unsigned value) {
  std::vector<ZQAtomBase*> refs(2, nullptr);
  if (!ROVeza::ZQDoubleBondStereoReferences(*bond, refs[0], refs[1]) ||
      !bond->SetStereo(refs, ROVeza::ZQTagBondStereo, value))
    return false;
  const char letter = CIPBondDescriptor(mol, bond);
  unsigned found = 0;
  if (letter == 'E' || letter == 'e') found = ROVeza::ZQBondStereoTrans;
  if (letter == 'Z' || letter == 'z') found = ROVeza::ZQBondStereoCis;
  if (found == value) return true;
  if (found == 0) {
    bond->SetStereo(refs, ROVeza::ZQTagBondStereo, 0);
    return false;
  }
  return bond->SetStereo(refs, ROVeza::ZQTagBondStereo,
                         value == ROVeza::ZQBondStereoTrans ? ROVeza::ZQBondStereoCis
                                                            : ROVeza::ZQBondStereoTrans);
}

}  // namespace

bool CIPRankNeighbours(const ZQMolBase& mol, const ZQAtomBase* atom, std::vector<ZQAtomBase*>& out,
                       std::uint32_t& counter, bool* hydrogenAbove) {
  std::vector<ZQAtomBase*> ranked;
  bool reversed = false;
  if (RankNeighbourDigraphs(mol, atom, ranked, counter, reversed) != RankOutcome::kRanked)
    return false;
  if (hydrogenAbove != nullptr) *hydrogenAbove = reversed;
  out = std::move(ranked);
  return true;
}

bool CIPRankDoubleBondEnds(const ZQBondBase* bond, const ZQMolBase& mol,
                           std::vector<ZQAtomBase*>& out, std::uint32_t& counter,
                           bool* hydrogenFirst) {
  if (bond == nullptr) return false;
  if (hydrogenFirst != nullptr) *hydrogenFirst = false;
  // The substituents are those of the bond's ends, or of the end atoms of
  // the odd cumulated chain whose middle bond it is.
  const ROVeza::ZQStereoEnds stereoEnds = ROVeza::ZQDoubleBondStereoEnds(*bond);
  const ZQAtomBase* ends[2] = {stereoEnds.begin, stereoEnds.end};
  const ZQAtomBase* inner[2] = {stereoEnds.beginInner, stereoEnds.endInner};
  ZQAtomBase* best[2] = {nullptr, nullptr};
  const RankWorkspaceLease lease;
  RankWorkspace& ws = lease.For(mol);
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
    if (!RankAsDeepAsNeeded(ws, mol, ends[side], inner[side], counter, rank)) return false;
    if (roots.empty() || tied) return false;
    best[side] = const_cast<ZQAtomBase*>(ws.atoms[top]);
    // An implicit hydrogen of the end ranks first over a 1H alone.
    bool flipped = false;
    if (!RankAgainstImplicitHydrogen(ends[side], best[side], flipped)) return false;
    if (flipped) {
      if (hydrogenFirst == nullptr) return false;
      *hydrogenFirst = !*hydrogenFirst;
    }
  }
  out.assign({best[0], best[1]});
  return true;
}

char CIPAtomDescriptor(const ZQMolBase& mol, const ZQAtomBase* atom) {
  if (atom != nullptr && IsTautomericCentre(atom)) return 'X';
  std::uint32_t counter = 0;
  std::vector<ZQAtomBase*> ranked;
  bool reversed = false;
  switch (RankNeighbourDigraphs(mol, atom, ranked, counter, reversed)) {
    case RankOutcome::kRanked: {
      const char letter = StoredAtomLetter(atom, ranked);
      if (!reversed || letter == 'N') return letter;
      return letter == 'R' ? 'S' : 'R';
    }
    case RankOutcome::kFailed: return 'X';
    case RankOutcome::kTied: break;
  }
  // Neighbours that tie on constitution (mirror-image ligands, ring members
  // whose branches tie, centres alike whose ligands differ further out):
  // the stereocentres of the tied branches, read within this atom's
  // digraph, decide.
  return StereoRankedLetter(mol, atom);
}

char CIPBondDescriptor(const ZQMolBase& mol, const ZQBondBase* bond) {
  if (bond == nullptr || ShiftsAcrossKekuleForms(mol, bond)) return 'X';
  const char letter = ConstitutionBondLetter(mol, bond);
  if (letter == 'X' && bond->HasStereoSpecified(ROVeza::ZQTagBondStereo))
    return StereoRankedBondLetter(mol, bond);
  return letter;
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
  bool hydrogenAbove = false;
  if (atom == nullptr || !CIPRankNeighbours(mol, atom, ranked, counter, &hydrogenAbove))
    return false;
  if (hydrogenAbove)
    value = value == ROVeza::ZQAtomStereoA ? ROVeza::ZQAtomStereoB : ROVeza::ZQAtomStereoA;
  return atom->SetStereo(ranked, ROVeza::ZQTagAtomStereo, value);
}

bool SetBondStereoFromCIP(ZQMolBase& mol, ZQBondBase* bond, char letter) {
  unsigned value;
  if (letter == 'E' || letter == 'e')
    value = ROVeza::ZQBondStereoTrans;
  else if (letter == 'Z' || letter == 'z')
    value = ROVeza::ZQBondStereoCis;
  else
    return false;
  std::uint32_t counter = 0;
  std::vector<ZQAtomBase*> ranked;
  bool hydrogenFirst = false;
  if (bond == nullptr) return false;
  if (!CIPRankDoubleBondEnds(bond, mol, ranked, counter, &hydrogenFirst))
    return SetStereoRankedBond(mol, bond, value);
  if (hydrogenFirst)
    value = value == ROVeza::ZQBondStereoTrans ? ROVeza::ZQBondStereoCis : ROVeza::ZQBondStereoTrans;
  return bond->SetStereo(ranked, ROVeza::ZQTagBondStereo, value);
}

}  // namespace ZQIUPAC
