#include "chem/notation/canonical_ranking.h"

#include <algorithm>
#include <cstring>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/cumulated_stereo.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/bond_walk.h"

namespace ROVeza {

namespace {

struct NbrPair {
  int cls;
  int weight;
};

// Class id ascending, then weight descending.
bool NbrPairLess(const NbrPair& x, const NbrPair& y) {
  if (x.cls != y.cls) return x.cls < y.cls;
  return x.weight > y.weight;
}

void InsertionSort(NbrPair* p, unsigned n) {
  for (unsigned i = 1; i < n; ++i) {
    NbrPair v = p[i];
    unsigned j = i;
    while (j > 0 && NbrPairLess(v, p[j - 1])) {
      p[j] = p[j - 1];
      --j;
    }
    p[j] = v;
  }
}

template <class Tie>
struct SpareOf;
template <class... T>
struct SpareOf<std::tuple<T&...>> {
  using type = std::tuple<T...>;
};

template <class A, class B, std::size_t... I>
void SwapAll(A&& a, B& b, std::index_sequence<I...>) {
  (std::get<I>(a).swap(std::get<I>(b)), ...);
}

}  // namespace

void ZQSmilesWriteContext::BorrowBuffers() {
  using Spare = typename SpareOf<decltype(Buffers())>::type;
  struct Slot {
    Spare spare;
    bool inUse = false;
  };
  thread_local Slot slot;
  if (slot.inUse) return;
  slot.inUse = true;
  m_borrowed = true;
  SwapAll(Buffers(), slot.spare, std::make_index_sequence<std::tuple_size_v<Spare>>());
  m_atomOrder.clear();
  m_bondOrder.clear();
  m_edges.clear();
  m_profilePool.clear();
  m_keyPool.clear();
  order.clear();
  // Hands the arrays back through the same slot.
  m_return = [](ZQSmilesWriteContext& ctx) {
    SwapAll(ctx.Buffers(), slot.spare, std::make_index_sequence<std::tuple_size_v<Spare>>());
    slot.inUse = false;
  };
}

void ZQSmilesWriteContext::ReturnBuffers() {
  if (m_borrowed && m_return != nullptr) m_return(*this);
  m_borrowed = false;
}

ZQSmilesWriteContext::ZQSmilesWriteContext(const ZQMolBase& mol, unsigned opts)
    : options(opts), m_mol(&mol) {
  BorrowBuffers();
  const std::uint32_t atomLimit = mol.AtomIdxLimit();
  const std::uint32_t bondLimit = mol.BondIdxLimit();
  m_atomPtr.assign(atomLimit, nullptr);
  m_bondPtr.assign(bondLimit, nullptr);
  m_ends.assign(2 * static_cast<std::size_t>(bondLimit), kNone);
  m_edgeBegin.assign(atomLimit, 0);
  m_edgeEnd.assign(atomLimit, 0);
  m_z.assign(atomLimit, 0);
  m_atomFlags.assign(atomLimit, 0);
  m_hvyDegree.assign(atomLimit, 0);
  m_order.assign(bondLimit, 0);
  m_bondFlags.assign(bondLimit, 0);
  m_atomOrder.reserve(mol.AtomCount());
  m_edges.reserve(2 * static_cast<std::size_t>(mol.BondCount()));
  m_bondOrder.reserve(mol.BondCount());
  bool anyAtomStereo = false;
  bool anyBondStereo = false;
  ZQForEachAtomOfMol(mol, [&](ZQAtomBase* a) {
    const std::uint32_t i = a->GetIdx();
    if (i >= atomLimit) return;
    m_atomPtr[i] = a;
    m_atomOrder.push_back(i);
    m_z[i] = static_cast<std::uint16_t>(a->GetAtomicNumber());
    std::uint8_t f = 0;
    if (a->IsInRing()) f |= kRing;
    if (a->IsAromatic()) f |= kAromatic;
    if (a->HasStereoSpecified(ZQTagAnyStereo)) {
      f |= kStereo;
      anyAtomStereo = true;
    }
    m_atomFlags[i] = f;
  });
  ZQForEachBondOfMol(mol, [&](ZQBondBase* b) {
    const std::uint32_t i = b->GetIdx();
    if (i >= bondLimit) return;
    const ZQAtomBase* begin = b->GetBeginAtom();
    const ZQAtomBase* end = b->GetEndAtom();
    if (begin == nullptr || end == nullptr) return;
    m_bondPtr[i] = b;
    m_bondOrder.push_back(i);
    m_ends[2 * i] = begin->GetIdx();
    m_ends[2 * i + 1] = end->GetIdx();
    m_order[i] = static_cast<std::uint8_t>(std::min(b->GetOrder(), 255u));
    std::uint8_t f = 0;
    if (b->IsInRing()) f |= kRing;
    if (b->IsAromatic()) f |= kAromatic;
    if (b->HasStereoSpecified(ZQTagAnyStereo)) {
      f |= kStereo;
      anyBondStereo = true;
    }
    m_bondFlags[i] = f;
  });
  // Neighbour lists in each atom's bond-list order.
  for (std::uint32_t a : m_atomOrder) {
    m_edgeBegin[a] = static_cast<std::uint32_t>(m_edges.size());
    ZQForEachBondOfAtom(m_atomPtr[a], [&](ZQBondBase* b) {
      const std::uint32_t bi = b->GetIdx();
      if (bi >= bondLimit || m_bondPtr[bi] != b) return;
      m_edges.push_back({bi, OtherEnd(bi, a)});
    });
    m_edgeEnd[a] = static_cast<std::uint32_t>(m_edges.size());
  }
  for (std::uint32_t a : m_atomOrder) {
    unsigned heavy = 0;
    for (const ZQSmilesEdge* e = EdgesBegin(a); e != EdgesEnd(a); ++e)
      if (m_z[e->nbr] != 1) ++heavy;
    m_hvyDegree[a] = static_cast<std::uint16_t>(std::min(heavy, 65535u));
  }
  atoms.assign(atomLimit, ZQSmilesAtomRecord());
  bonds.assign(bondLimit, ZQSmilesBondRecord());
  order.reserve(m_atomOrder.size());
  for (int& slot : ringClosures) slot = -1;
  atomStereoPresent = (options & ZQSmilesAtomStereo) != 0 && anyAtomStereo;
  bondStereoPresent = (options & ZQSmilesBondStereo) != 0 && anyBondStereo;
}

ZQSmilesWriteContext::~ZQSmilesWriteContext() { ReturnBuffers(); }

std::uint32_t ZQSmilesWriteContext::BondBetween(std::uint32_t a, std::uint32_t b) const {
  for (const ZQSmilesEdge* e = EdgesBegin(a); e != EdgesEnd(a); ++e)
    if (e->nbr == b) return e->bond;
  return kNone;
}

void ZQSmilesWriteContext::CountHydrogensAsIs() {
  for (std::uint32_t a : m_atomOrder) atoms[a].hCount = m_atomPtr[a]->GetImplicitHCount();
}

void ZQSmilesWriteContext::FillOrder(bool withAttachments) {
  order.clear();
  for (std::uint32_t a : m_atomOrder) {
    const std::uint8_t s = atoms[a].state;
    if (s == ZQSmilesAtomUnvisited || (withAttachments && s == ZQSmilesAtomAttachment)) order.push_back(a);
  }
}

// ---- classes ----

void ZQSmilesWriteContext::CountWrittenBonds() {
  for (std::uint32_t a : m_atomOrder) {
    int n = 0;
    for (const ZQSmilesEdge* e = EdgesBegin(a); e != EdgesEnd(a); ++e) {
      const int s = bonds[e->bond].state;
      if (s == ZQSmilesBondFree || s == ZQSmilesBondAttachment) ++n;
    }
    atoms[a].writtenDegree = n;
  }
}

void ZQSmilesWriteContext::ResetClasses() {
  for (ZQSmilesAtomRecord& r : atoms) {
    r.classId = 0;
    r.classSize = 0;
  }
  m_refineKeySet = false;
  m_dirty.assign(atoms.size(), 0);
  const std::uint32_t n = static_cast<std::uint32_t>(order.size());
  const std::size_t words = (static_cast<std::size_t>(n) + 63) / 64;
  m_markBits.assign(words, 0);
  m_markSummary.assign((words + 63) / 64, 0);
  // Record 0 holds the atoms outside the order; at most one class per
  // atom of the order follows it. Only the class of every atom needs a
  // start value: the other arrays are written before they are read.
  if (m_classes.size() < static_cast<std::size_t>(n) + 1) m_classes.resize(static_cast<std::size_t>(n) + 1);
  m_classes[0] = ClassRecord();
  m_classCount = 1;
  m_classOf.assign(atoms.size(), 0);
  if (m_position.size() < atoms.size()) m_position.resize(atoms.size());
  if (m_stamp.size() < atoms.size()) m_stamp.resize(atoms.size());
  if (m_dirtyNext.size() < atoms.size()) m_dirtyNext.resize(atoms.size());
  if (m_classAt.size() < n) m_classAt.resize(n);
  m_changedClasses.clear();
  if (n == 0) return;
  const std::uint32_t all = NewClass(0, n);
  m_classes[all].sortWhole = 1;
  for (std::uint32_t i = 0; i < n; ++i) {
    m_classOf[order[i]] = all;
    m_position[order[i]] = i;
    m_stamp[order[i]] = i;
  }
  atoms[order[0]].classSize = n;
  if (n > 1) MarkClass(0);
}

std::uint32_t ZQSmilesWriteContext::NewClass(std::uint32_t start, std::uint32_t size) {
  const std::uint32_t cls = m_classCount++;
  ClassRecord& r = m_classes[cls];
  r = ClassRecord();
  r.start = start;
  r.size = size;
  m_classAt[start] = cls;
  return cls;
}

void ZQSmilesWriteContext::NoteChanged(std::uint32_t cls) {
  if (m_classes[cls].changed != 0) return;
  m_classes[cls].changed = 1;
  m_changedClasses.push_back(cls);
}

void ZQSmilesWriteContext::RestoreClassOrder(std::uint32_t cls) {
  ClassRecord& r = m_classes[cls];
  r.shuffled = 0;
  std::uint32_t* a = order.data() + r.start;
  const std::uint32_t* stamp = m_stamp.data();
  std::sort(a, a + r.size, [stamp](std::uint32_t x, std::uint32_t y) { return stamp[x] < stamp[y]; });
  for (std::uint32_t i = 0; i < r.size; ++i) m_position[a[i]] = r.start + i;
}

void ZQSmilesWriteContext::PublishChangedClasses() {
  for (std::uint32_t cls : m_changedClasses) {
    if (m_classes[cls].shuffled != 0) RestoreClassOrder(cls);
    ClassRecord& r = m_classes[cls];
    r.changed = 0;
    const std::uint32_t* a = order.data() + r.start;
    for (std::uint32_t i = 0; i < r.size; ++i) {
      ZQSmilesAtomRecord& rec = atoms[a[i]];
      rec.classId = static_cast<int>(r.start);
      rec.classSize = i == 0 ? r.size : 0;
    }
  }
  m_changedClasses.clear();
}

void ZQSmilesWriteContext::MarkClass(std::uint32_t position) {
  const std::uint32_t word = position >> 6;
  m_markBits[word] |= std::uint64_t{1} << (position & 63);
  m_markSummary[word >> 6] |= std::uint64_t{1} << (word & 63);
}

void ZQSmilesWriteContext::UnmarkClass(std::uint32_t position) {
  const std::uint32_t word = position >> 6;
  m_markBits[word] &= ~(std::uint64_t{1} << (position & 63));
  if (m_markBits[word] == 0) m_markSummary[word >> 6] &= ~(std::uint64_t{1} << (word & 63));
}

std::uint32_t ZQSmilesWriteContext::NextMarkedClass(std::uint32_t from) const {
  const std::size_t n = order.size();
  if (from >= n) return kNone;
  std::uint32_t word = from >> 6;
  const std::uint64_t here = m_markBits[word] & (~std::uint64_t{0} << (from & 63));
  if (here != 0) return (word << 6) + static_cast<std::uint32_t>(__builtin_ctzll(here));
  ++word;
  std::size_t group = word >> 6;
  if (group >= m_markSummary.size()) return kNone;
  std::uint64_t bits = (word & 63) == 0 ? m_markSummary[group] : m_markSummary[group] & (~std::uint64_t{0} << (word & 63));
  for (;;) {
    if (bits != 0) {
      const std::size_t w = (group << 6) + static_cast<std::size_t>(__builtin_ctzll(bits));
      return static_cast<std::uint32_t>((w << 6) + static_cast<std::size_t>(__builtin_ctzll(m_markBits[w])));
    }
    if (++group >= m_markSummary.size()) return kNone;
    bits = m_markSummary[group];
  }
}

void ZQSmilesWriteContext::MarkSharedClasses() {
  for (std::uint32_t cls = 1; cls < m_classCount; ++cls) {
    ClassRecord& r = m_classes[cls];
    if (r.size >= 2) {
      MarkClass(r.start);
      r.sortWhole = 1;
    }
  }
}

bool ZQSmilesWriteContext::AllSingle() const {
  for (std::uint32_t a : order)
    if (atoms[a].classSize > 1) return false;
  return true;
}

// Stable sort of one class; afterwards the head of every run of equal atoms
// holds the run length and the other members 0.
void ZQSmilesWriteContext::SortRuns(std::uint32_t first, std::uint32_t count, Key key) {
  if (count == 0) return;
  std::uint32_t* a = order.data() + first;
  if (count > 1 && (key == Key::Atoms || key == Key::AtomsWithIsotopes)) {
    // The atom comparator reads the same properties of an atom at every
    // comparison: each atom's are packed into one key first, and where they
    // fit in a word with the atom's place, sorted as plain numbers.
    if (PrepareAtomKeys(a, count, key == Key::AtomsWithIsotopes)) {
      SortPackedKeys(a, count);
      return;
    }
    const AtomKey* keys = m_atomKeys.data();
    MergeRuns(first, count, [keys](std::uint32_t x, std::uint32_t y) {
      const AtomKey& p = keys[x];
      const AtomKey& q = keys[y];
      for (int i = 0; i < 4; ++i)
        if (p.word[i] != q.word[i]) return p.word[i] < q.word[i] ? -1 : 1;
      return 0;
    });
    m_keysReady = false;
    return;
  }
  // The neighbour lists of the atoms being sorted do not change during the
  // sort (only this class's own ids change, afterwards): build them once.
  const bool nbrKey = key != Key::Topology && key != Key::ReactionPart && count > 1;
  if (nbrKey) PrepareNeighbourKeys(a, count, key == Key::TopologyNeighbours || key == Key::TopologyRingProfiles);
  if (key == Key::Neighbours || key == Key::TopologyNeighbours) {
    MergeRuns(first, count, [this](std::uint32_t x, std::uint32_t y) { return CompareReadyKeys(x, y); });
  } else if (key == Key::RingProfiles || key == Key::TopologyRingProfiles) {
    MergeRuns(first, count, [this](std::uint32_t x, std::uint32_t y) {
      const int c = CompareReadyKeys(x, y);
      return c != 0 ? c : CompareRingProfiles(x, y);
    });
  } else {
    MergeRuns(first, count, [this, key](std::uint32_t x, std::uint32_t y) { return Compare(key, x, y); });
  }
  m_keysReady = false;
}

// Sorts order[first, first + count) by the packed keys that PrepareAtomKeys
// left in m_packedKeys (each ending in the atom's place in the list, so that
// equal keys keep their order), as the stable merge sort would.
void ZQSmilesWriteContext::SortPackedKeys(std::uint32_t* a, std::uint32_t count) {
  std::uint64_t* packed = m_packedKeys.data();
  std::sort(packed, packed + count);
  if (m_sortScratch.size() < count) m_sortScratch.resize(count);
  std::uint32_t* tmp = m_sortScratch.data();
  for (std::uint32_t i = 0; i < count; ++i) tmp[i] = a[packed[i] & kPlaceMask];
  std::uint32_t head = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    a[i] = tmp[i];
    if (i == 0 || (packed[i] >> kPlaceBits) != (packed[i - 1] >> kPlaceBits)) {
      head = i;
      atoms[a[i]].classSize = 1;
    } else {
      atoms[a[i]].classSize = 0;
      ++atoms[a[head]].classSize;
    }
  }
  m_keysReady = false;
}

// The key of Compare under Key::Atoms (with isotopes: Key::AtomsWithIsotopes)
// as words that compare in the same order: reaction part and atomic number;
// the map number where it counts and the written degree; ring, aromatic and
// stereo marks (present first), the hydrogens (more first); the charge and
// the mass.
bool ZQSmilesWriteContext::PrepareAtomKeys(const std::uint32_t* list, std::uint32_t count, bool isotopes) {
  if (m_atomKeys.size() < atoms.size()) m_atomKeys.resize(atoms.size());
  if (m_packedKeys.size() < count) m_packedKeys.resize(count);
  const bool mapNumbers = options == 0 || (options & ZQSmilesRLabels) != 0;
  const bool stereo = (options & ZQSmilesAtomStereo) != 0;
  // Small values also fit one word: reaction part 2 bits, atomic number 8,
  // map number 8, written degree 6, marks 3, 15 less the hydrogens 4,
  // charge + 16 5 and mass 12, then the place in the list.
  bool fits = count <= kPlaceMask + 1;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t at = list[i];
    const ZQAtomBase* x = m_atomPtr[at];
    const ZQSmilesAtomRecord& r = atoms[at];
    AtomKey& k = m_atomKeys[at];
    const std::uint64_t part = x->GetReactionPart();
    const std::uint64_t z = m_z[at];
    const std::uint64_t map = z == 0 && mapNumbers ? x->GetMapNumber() : 0;
    const std::uint64_t degree = static_cast<std::uint32_t>(r.writtenDegree);
    const std::uint64_t marks = (AtomInRing(at) ? 0u : 4u) | (AtomAromatic(at) ? 0u : 2u) |
                                (stereo && !x->HasStereoSpecified(ZQTagAtomStereo) ? 1u : 0u);
    const std::uint32_t h = r.hCount;
    const int charge = x->GetFormalCharge();
    const std::uint64_t mass = isotopes ? x->GetMass() : 0u;
    k.word[0] = part << 32 | z << 16;
    k.word[1] = map << 32 | degree;
    k.word[2] = marks << 32 | (0xFFFFFFFFu - h);
    k.word[3] = static_cast<std::uint64_t>(static_cast<std::uint32_t>(charge) ^ 0x80000000u) << 32 | mass;
    if (!fits) continue;
    if (part > 3 || z > 255 || map > 255 || degree > 63 || h > 15 || charge < -16 || charge > 15 || mass > 4095) {
      fits = false;
      continue;
    }
    std::uint64_t w = part;
    w = w << 8 | z;
    w = w << 8 | map;
    w = w << 6 | degree;
    w = w << 3 | marks;
    w = w << 4 | (15u - h);
    w = w << 5 | static_cast<std::uint64_t>(charge + 16);
    w = w << 12 | mass;
    m_packedKeys[i] = w << kPlaceBits | i;
  }
  return fits;
}

int ZQSmilesWriteContext::CompareReadyKeys(std::uint32_t a, std::uint32_t b) const {
  const unsigned n = static_cast<unsigned>(atoms[a].writtenDegree);
  const int* pa = m_keyPool.data() + m_keyStart[a];
  const int* pb = m_keyPool.data() + m_keyStart[b];
  for (unsigned i = 0; i < 2 * n; i += 2) {
    if (pa[i] != pb[i]) return pa[i] - pb[i];
    if (pa[i + 1] != pb[i + 1]) return pb[i + 1] - pa[i + 1];
  }
  return 0;
}

// The stable top-down merge sort of SortRuns under one comparator. Runs are
// tracked through m_runEqual (1: equal to the atom before it).
template <class Cmp>
void ZQSmilesWriteContext::MergeRuns(std::uint32_t first, std::uint32_t count, Cmp cmp) {
  std::uint32_t* a = order.data() + first;
  if (count == 2) {
    // The commonest case: one comparison.
    const int c = cmp(a[0], a[1]);
    if (c > 0) std::swap(a[0], a[1]);
    atoms[a[0]].classSize = c == 0 ? 2 : 1;
    atoms[a[1]].classSize = c == 0 ? 0 : 1;
    return;
  }
  if (m_sortScratch.size() < count) m_sortScratch.resize(count);
  if (m_runEqual.size() < 2 * static_cast<std::size_t>(count)) m_runEqual.resize(2 * static_cast<std::size_t>(count));
  std::uint8_t* eq = m_runEqual.data();
  std::uint8_t* eqScratch = m_runEqual.data() + count;
  std::uint32_t* tmp = m_sortScratch.data();
  // Bottom-up passes over the same split points as a top-down sort: sort
  // ranges recursively through an explicit stack of (lo, n, stage).
  struct Frame {
    std::uint32_t lo, n;
    int stage;
  };
  Frame stackBuf[64];
  int top = 0;
  stackBuf[top++] = {0, count, 0};
  while (top > 0) {
    Frame& f = stackBuf[top - 1];
    if (f.n == 1) {
      eq[f.lo] = 0;
      --top;
      continue;
    }
    if (f.n == 2) {
      const int c = cmp(a[f.lo], a[f.lo + 1]);
      eq[f.lo] = 0;
      if (c > 0) {
        std::swap(a[f.lo], a[f.lo + 1]);
        eq[f.lo + 1] = 0;
      } else {
        eq[f.lo + 1] = c == 0 ? 1 : 0;
      }
      --top;
      continue;
    }
    const std::uint32_t half = f.n / 2;
    if (f.stage == 0) {
      f.stage = 1;
      const Frame left{f.lo, half, 0};
      stackBuf[top++] = left;
      continue;
    }
    if (f.stage == 1) {
      f.stage = 2;
      const Frame right{f.lo + half, f.n - half, 0};
      stackBuf[top++] = right;
      continue;
    }
    // Merge run by run.
    const std::uint32_t lo = f.lo, mid = f.lo + half, hi = f.lo + f.n;
    std::uint32_t i = lo, j = mid, k = 0;
    auto runEnd = [&](std::uint32_t s, std::uint32_t limit) {
      std::uint32_t e = s + 1;
      while (e < limit && eq[e]) ++e;
      return e;
    };
    while (i < mid && j < hi) {
      const std::uint32_t ie = runEnd(i, mid);
      const std::uint32_t je = runEnd(j, hi);
      const int c = cmp(a[i], a[j]);
      if (c < 0) {
        for (std::uint32_t x = i; x < ie; ++x, ++k) {
          tmp[k] = a[x];
          eqScratch[k] = x == i ? 0 : 1;
        }
        i = ie;
      } else if (c > 0) {
        for (std::uint32_t x = j; x < je; ++x, ++k) {
          tmp[k] = a[x];
          eqScratch[k] = x == j ? 0 : 1;
        }
        j = je;
      } else {
        for (std::uint32_t x = i; x < ie; ++x, ++k) {
          tmp[k] = a[x];
          eqScratch[k] = x == i ? 0 : 1;
        }
        for (std::uint32_t x = j; x < je; ++x, ++k) {
          tmp[k] = a[x];
          eqScratch[k] = 1;
        }
        i = ie;
        j = je;
      }
    }
    while (i < mid) {
      tmp[k] = a[i];
      eqScratch[k] = eq[i];
      if (k > 0 && i == lo) eqScratch[k] = 0;
      ++i;
      ++k;
    }
    while (j < hi) {
      tmp[k] = a[j];
      eqScratch[k] = (j == mid) ? 0 : eq[j];
      ++j;
      ++k;
    }
    // A run copied from the rest always starts a run of its own: its head
    // compared unequal to the last run merged, or the other side was empty.
    for (std::uint32_t x = 0; x < f.n; ++x) {
      a[lo + x] = tmp[x];
      eq[lo + x] = eqScratch[x];
    }
    eq[lo] = 0;
    --top;
  }
  // Run lengths onto the heads.
  std::uint32_t x = 0;
  while (x < count) {
    std::uint32_t e = x + 1;
    while (e < count && eq[e]) ++e;
    atoms[a[x]].classSize = e - x;
    for (std::uint32_t y = x + 1; y < e; ++y) atoms[a[y]].classSize = 0;
    x = e;
  }
}

// Neighbour-based comparators compare lists of neighbour classes (and ring
// profiles, which never change); for them a class that was one run of equal
// atoms stays one run except for the atoms marked dirty since.
namespace {

bool IsNeighbourKey(ZQSmilesWriteContext::Key key) {
  using Key = ZQSmilesWriteContext::Key;
  return key == Key::Neighbours || key == Key::RingProfiles || key == Key::TopologyNeighbours ||
         key == Key::TopologyRingProfiles;
}

}  // namespace

// Sorts one class into runs, as SortRuns does. When the class was formed by
// this comparator, its clean atoms (those not marked dirty) still compare
// equal to each other, so only the dirty ones need comparing: against one
// clean atom, then among themselves. The result is the stable sort's: the
// dirty atoms that rank before the clean ones, then the clean ones and the
// dirty ones equal to them in their old order, then the dirty atoms that rank
// after them.
//
// The work is in proportion to the dirty atoms: they are found through the
// class's list, and those that leave trade places with the atoms at the
// ends of the class's stretch. The atoms that stay keep their record, which
// now starts after the leaving ones; their order in the array is put back
// when the step ends (see PublishChangedClasses). A long chain refined one
// bond further from its ends then costs a few atoms per step.
void ZQSmilesWriteContext::SortClass(std::uint32_t cls, Key key, bool whole, bool propagate, bool& marked) {
  ClassRecord& rec = m_classes[cls];
  const std::uint32_t first = rec.start;
  const std::uint32_t count = rec.size;
  std::uint32_t* a = order.data() + first;
  if (count < 2 || whole || !IsNeighbourKey(key) || rec.dirtyCount >= count) {
    if (rec.shuffled != 0) RestoreClassOrder(cls);
    SortRuns(first, count, key);
    for (std::uint32_t i = 0; i < count; ++i) {
      m_dirty[a[i]] = 0;
      m_position[a[i]] = first + i;
    }
    rec.dirtyHead = kNone;
    rec.dirtyCount = 0;
    MakeRunClasses(first, count, cls);
    if (!propagate) return;
    // The largest run (the first of the largest) keeps its neighbours clean.
    std::uint32_t largest = 0, largestLen = 0;
    for (std::uint32_t r = 0; r < count;) {
      const std::uint32_t len = m_classes[m_classOf[a[r]]].size;
      if (len > largestLen) {
        largest = r;
        largestLen = len;
      }
      r += len;
    }
    if (largestLen == count) return;
    for (std::uint32_t y = 0; y < largest; ++y) MarkDirtyNeighbours(a[y], marked);
    for (std::uint32_t y = largest + largestLen; y < count; ++y) MarkDirtyNeighbours(a[y], marked);
    return;
  }
  if (rec.dirtyCount == 0) return;
  // The dirty atoms in their kept order, and one clean atom.
  std::vector<std::uint32_t>& dirty = m_dirtyList;
  dirty.clear();
  for (std::uint32_t at = rec.dirtyHead; at != kNone; at = m_dirtyNext[at]) dirty.push_back(at);
  rec.dirtyHead = kNone;
  rec.dirtyCount = 0;
  const std::uint32_t* stamp = m_stamp.data();
  std::sort(dirty.begin(), dirty.end(), [stamp](std::uint32_t x, std::uint32_t y) { return stamp[x] < stamp[y]; });
  std::uint32_t clean = kNone;
  for (std::uint32_t i = 0; clean == kNone; ++i)
    if (m_dirty[a[i]] == 0) clean = a[i];
  // Keys of the dirty atoms and of the clean one, listed together.
  std::vector<std::uint32_t>& list = m_keyList;
  list.assign(dirty.begin(), dirty.end());
  list.push_back(clean);
  PrepareNeighbourKeys(list.data(), static_cast<std::uint32_t>(list.size()),
                       key == Key::TopologyNeighbours || key == Key::TopologyRingProfiles);
  // The sign of each dirty atom against the clean ones, kept in its dirty
  // mark for the moment: 1 before, 2 equal, 3 after.
  std::uint32_t less = 0, greater = 0;
  for (std::uint32_t at : dirty) {
    const int c = Compare(key, at, clean);
    m_dirty[at] = c < 0 ? 1 : (c == 0 ? 2 : 3);
    if (c < 0) ++less;
    if (c > 0) ++greater;
  }
  m_keysReady = false;
  if (less == 0 && greater == 0) {
    for (std::uint32_t at : dirty) m_dirty[at] = 0;
    return;
  }
  const std::uint32_t stay = count - less - greater;
  if (rec.shuffled == 0 && count <= 8 * static_cast<std::uint32_t>(dirty.size()) + kSmallClass) {
    // A class small beside its changes is partitioned in order: the staying
    // atoms close up and move behind the leaving ones before them.
    std::uint32_t w = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t sign = m_dirty[a[i]];
      if (sign != 1 && sign != 3) a[w++] = a[i];
    }
    if (less != 0) std::memmove(a + less, a, stay * sizeof(std::uint32_t));
    std::uint32_t before = 0, after = less + stay;
    for (std::uint32_t at : dirty) {
      if (m_dirty[at] == 1) a[before++] = at;
      if (m_dirty[at] == 3) a[after++] = at;
    }
    for (std::uint32_t i = 0; i < count; ++i) m_position[a[i]] = first + i;
  } else {
    // The leaving atoms trade places with the atoms at the ends of the
    // stretch, in their kept order: those before to the front, those after
    // to the back. The staying atoms are put back in order later.
    PlaceLeaving(first, count, greater);
    rec.shuffled = 1;
  }
  for (std::uint32_t at : dirty) m_dirty[at] = 0;
  // The runs of the leaving atoms: their keys read the class ids as they
  // were before this split.
  if (less > 1) SortRuns(first, less, key);
  if (less == 1) atoms[a[0]].classSize = 1;
  if (greater > 1) SortRuns(first + count - greater, greater, key);
  if (greater == 1) atoms[a[count - 1]].classSize = 1;
  for (std::uint32_t i = 0; i < less; ++i) m_position[a[i]] = first + i;
  for (std::uint32_t i = count - greater; i < count; ++i) m_position[a[i]] = first + i;
  rec.start = first + less;
  rec.size = stay;
  m_classAt[first + less] = cls;
  NoteChanged(cls);
  if (less > 0) MakeRunClasses(first, less, kNone);
  if (greater > 0) MakeRunClasses(first + count - greater, greater, kNone);
  if (!propagate) return;
  MarkOutsideLargestRun(first, count, less, stay, marked);
}

// Moves the dirty atoms that rank before the class (dirty mark 1) to the
// front of its stretch and those that rank after it (mark 3) to the back,
// each trading places with the atom there, in the order of the dirty list.
void ZQSmilesWriteContext::PlaceLeaving(std::uint32_t first, std::uint32_t count, std::uint32_t greater) {
  auto place = [&](std::uint32_t at, std::uint32_t target) {
    const std::uint32_t from = m_position[at];
    if (from == target) return;
    const std::uint32_t other = order[target];
    order[target] = at;
    order[from] = other;
    m_position[at] = target;
    m_position[other] = from;
  };
  std::uint32_t before = first, after = first + count - greater;
  for (std::uint32_t at : m_dirtyList)
    if (m_dirty[at] == 1) place(at, before++);
  for (std::uint32_t at : m_dirtyList)
    if (m_dirty[at] == 3) place(at, after++);
}

// After a class split into the runs before it, the staying atoms and the
// runs after it: marks the neighbours of every run but the first of the
// largest.
void ZQSmilesWriteContext::MarkOutsideLargestRun(std::uint32_t first, std::uint32_t count, std::uint32_t less,
                                                 std::uint32_t stay, bool& marked) {
  const std::uint32_t* a = order.data() + first;
  const std::uint32_t greater = count - less - stay;
  std::uint32_t largestStart = 0, largestLen = 0;
  for (std::uint32_t r = 0; r < count;) {
    const std::uint32_t len = r == less ? stay : m_classes[m_classOf[a[r]]].size;
    if (len > largestLen) {
      largestStart = r;
      largestLen = len;
    }
    r += len;
  }
  if (largestStart == less) {
    for (std::uint32_t y = 0; y < less; ++y) MarkDirtyNeighbours(a[y], marked);
    for (std::uint32_t y = count - greater; y < count; ++y) MarkDirtyNeighbours(a[y], marked);
    return;
  }
  for (std::uint32_t y = 0; y < count; ++y)
    if (y < largestStart || y >= largestStart + largestLen) MarkDirtyNeighbours(a[y], marked);
}

void ZQSmilesWriteContext::MakeRunClasses(std::uint32_t first, std::uint32_t count, std::uint32_t cls) {
  const std::uint32_t* a = order.data() + first;
  for (std::uint32_t r = 0; r < count;) {
    const std::uint32_t len = atoms[a[r]].classSize;
    if (r != 0 || cls == kNone) {
      const std::uint32_t target = NewClass(first + r, len);
      for (std::uint32_t y = r; y < r + len; ++y) m_classOf[a[y]] = target;
    } else {
      m_classes[cls].size = len;
    }
    // The sort left the sizes on the heads; a run that changes again in
    // this refinement is written out once more when it ends.
    for (std::uint32_t y = r; y < r + len; ++y) atoms[a[y]].classId = static_cast<int>(first + r);
    r += len;
  }
}

// The atom's neighbours may now differ from their classmates: each is marked
// dirty and its class (when shared) marked for refinement.
void ZQSmilesWriteContext::MarkDirtyNeighbours(std::uint32_t atom, bool& marked) {
  for (const ZQSmilesEdge* e = EdgesBegin(atom); e != EdgesEnd(atom); ++e) {
    const std::uint32_t x = e->nbr;
    const std::uint32_t cls = m_classOf[x];
    ClassRecord& r = m_classes[cls];
    if (r.size < 2) continue;
    if (m_dirty[x] == 0) {
      m_dirty[x] = 1;
      m_dirtyNext[x] = r.dirtyHead;
      r.dirtyHead = x;
      ++r.dirtyCount;
    }
    MarkClass(r.start);
    marked = true;
  }
}

// One pass walks the classes in order and sorts every marked one; with
// propagate, passes repeat until one marks nothing.
//
// When a class splits, the neighbours of all its runs but the largest are
// marked dirty and their classes marked. That is enough: an atom all of
// whose moved neighbours went to the largest run sees its key change just
// as every such classmate's does, so its class needs sorting only because
// of atoms that are marked. Classes whose atoms all still compare equal sort
// to themselves, so leaving them unmarked changes nothing.
void ZQSmilesWriteContext::Refine(bool propagate, Key key) {
  if (!m_refineKeySet || m_refineKey != key) {
    for (std::uint32_t cls = 1; cls < m_classCount; ++cls) m_classes[cls].sortWhole = 1;
    m_refineKey = key;
    m_refineKeySet = true;
  }
  if ((key == Key::RingProfiles || key == Key::TopologyRingProfiles) && !m_groupsFound) FindProfileGroups();
  for (;;) {
    bool marked = false;
    // The marked classes in order of position: those marked behind the
    // walk wait for the next pass.
    for (std::uint32_t p = NextMarkedClass(0); p != kNone;) {
      const std::uint32_t cls = m_classAt[p];
      const std::uint32_t size = m_classes[cls].size;
      UnmarkClass(p);
      const bool whole = m_classes[cls].sortWhole != 0;
      m_classes[cls].sortWhole = 0;
      SortClass(cls, key, whole, propagate, marked);
      p = NextMarkedClass(p + size);
    }
    if (!propagate || !marked) break;
  }
  PublishChangedClasses();
}

// ---- comparators ----

int ZQSmilesWriteContext::Compare(Key key, std::uint32_t a, std::uint32_t b) {
  switch (key) {
    case Key::Atoms:
    case Key::AtomsWithIsotopes: {
      const ZQAtomBase* x = m_atomPtr[a];
      const ZQAtomBase* y = m_atomPtr[b];
      const unsigned px = x->GetReactionPart(), py = y->GetReactionPart();
      if (px != py) return px < py ? -1 : 1;
      if (m_z[a] != m_z[b]) return m_z[a] < m_z[b] ? -1 : 1;
      if (m_z[a] == 0 && (options == 0 || (options & ZQSmilesRLabels) != 0)) {
        const unsigned mx = x->GetMapNumber(), my = y->GetMapNumber();
        if (mx != my) return mx < my ? -1 : 1;
      }
      const ZQSmilesAtomRecord& ra = atoms[a];
      const ZQSmilesAtomRecord& rb = atoms[b];
      if (ra.writtenDegree != rb.writtenDegree) return ra.writtenDegree < rb.writtenDegree ? -1 : 1;
      if (AtomInRing(a) != AtomInRing(b)) return AtomInRing(a) ? -1 : 1;
      if (AtomAromatic(a) != AtomAromatic(b)) return AtomAromatic(a) ? -1 : 1;
      if ((options & ZQSmilesAtomStereo) != 0) {
        const bool sx = x->HasStereoSpecified(ZQTagAtomStereo);
        const bool sy = y->HasStereoSpecified(ZQTagAtomStereo);
        if (sx != sy) return sx ? -1 : 1;
      }
      if (ra.hCount != rb.hCount) return ra.hCount > rb.hCount ? -1 : 1;
      const int cx = x->GetFormalCharge(), cy = y->GetFormalCharge();
      if (cx != cy) return cx < cy ? -1 : 1;
      if (key == Key::AtomsWithIsotopes) {
        const unsigned mx = x->GetMass(), my = y->GetMass();
        if (mx != my) return mx < my ? -1 : 1;
      }
      return 0;
    }
    case Key::Neighbours:
      return CompareNeighbourLists(a, b, false);
    case Key::TopologyNeighbours:
      return CompareNeighbourLists(a, b, true);
    case Key::RingProfiles: {
      const int c = CompareNeighbourLists(a, b, false);
      return c != 0 ? c : CompareRingProfiles(a, b);
    }
    case Key::TopologyRingProfiles: {
      const int c = CompareNeighbourLists(a, b, true);
      return c != 0 ? c : CompareRingProfiles(a, b);
    }
    case Key::Topology: {
      if (m_z[a] != m_z[b]) return m_z[a] < m_z[b] ? -1 : 1;
      if (m_hvyDegree[a] != m_hvyDegree[b]) return m_hvyDegree[a] < m_hvyDegree[b] ? -1 : 1;
      if (atoms[a].writtenDegree != atoms[b].writtenDegree)
        return atoms[a].writtenDegree < atoms[b].writtenDegree ? -1 : 1;
      if (AtomInRing(a) != AtomInRing(b)) return AtomInRing(a) ? -1 : 1;
      if (AtomAromatic(a) != AtomAromatic(b)) return AtomAromatic(a) ? -1 : 1;
      return 0;
    }
    case Key::AtomStereo:
      return CompareAtomStereoKey(a, b);
    case Key::BondStereo:
      return CompareBondStereoKey(a, b);
    case Key::ReactionPart: {
      const unsigned px = m_atomPtr[a]->GetReactionPart(), py = m_atomPtr[b]->GetReactionPart();
      return px == py ? 0 : (px < py ? -1 : 1);
    }
  }
  return 0;
}

void ZQSmilesWriteContext::PrepareNeighbourKeys(const std::uint32_t* list, std::uint32_t count, bool topology) {
  if (m_keyStart.size() < atoms.size()) m_keyStart.resize(atoms.size());
  // Room for every neighbour of the listed atoms, written in place.
  std::size_t room = 0;
  for (std::uint32_t i = 0; i < count; ++i) room += 2 * static_cast<std::size_t>(Degree(list[i]));
  if (m_keyPool.size() < room) m_keyPool.resize(room);
  int* pool = m_keyPool.data();
  std::size_t used = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t at = list[i];
    const std::size_t start = used;
    m_keyStart[at] = static_cast<std::uint32_t>(start);
    for (const ZQSmilesEdge* e = EdgesBegin(at); e != EdgesEnd(at); ++e) {
      const int s = bonds[e->bond].state;
      if (s != ZQSmilesBondFree && s != ZQSmilesBondAttachment) continue;
      const int w = topology ? (BondAromatic(e->bond) ? 3 : 2) : BondWeight(e->bond);
      pool[used++] = ClassIdOf(e->nbr);
      pool[used++] = w;
    }
    const std::size_t n = (used - start) / 2;
    NbrPair* p = reinterpret_cast<NbrPair*>(pool + start);
    if (n >= 2) {
      if (n > 8)
        std::sort(p, p + n, NbrPairLess);
      else
        InsertionSort(p, static_cast<unsigned>(n));
    }
  }
  m_keysReady = true;
}

int ZQSmilesWriteContext::CompareNeighbourLists(std::uint32_t a, std::uint32_t b, bool topology) {
  const unsigned n = static_cast<unsigned>(atoms[a].writtenDegree);
  if (n == 0) return 0;
  if (m_keysReady) return CompareReadyKeys(a, b);
  NbrPair stackA[8], stackB[8];
  std::vector<NbrPair> heapA, heapB;
  NbrPair* la = stackA;
  NbrPair* lb = stackB;
  if (n > 8) {
    heapA.resize(std::max<std::size_t>(n, Degree(a)));
    heapB.resize(std::max<std::size_t>(n, Degree(b)));
    la = heapA.data();
    lb = heapB.data();
  }
  auto fill = [&](std::uint32_t at, NbrPair* out) {
    unsigned k = 0;
    for (const ZQSmilesEdge* e = EdgesBegin(at); e != EdgesEnd(at) && k < n; ++e) {
      const int s = bonds[e->bond].state;
      if (s != ZQSmilesBondFree && s != ZQSmilesBondAttachment) continue;
      const int w = topology ? (BondAromatic(e->bond) ? 3 : 2) : BondWeight(e->bond);
      out[k++] = {ClassIdOf(e->nbr), w};
    }
    return k;
  };
  const unsigned ka = fill(a, la);
  const unsigned kb = fill(b, lb);
  if (n >= 2) {
    if (n > 8) {
      std::sort(la, la + ka, NbrPairLess);
      std::sort(lb, lb + kb, NbrPairLess);
    } else {
      InsertionSort(la, ka);
      InsertionSort(lb, kb);
    }
  }
  const unsigned m = std::min(ka, kb);
  for (unsigned i = 0; i < m; ++i) {
    if (la[i].cls != lb[i].cls) return la[i].cls - lb[i].cls;
    if (la[i].weight != lb[i].weight) return lb[i].weight - la[i].weight;
  }
  return 0;
}

// Breadth-first layers of ring atoms from start: layers gets the number of
// ring atoms in each layer from the second on; the result is the smallest
// ring size met.
//
// From an atom of a simple cycle of m atoms the layers are known without the
// search: two ring atoms at each distance below m/2, one more at distance
// m/2 when m is even, and the smallest ring is the cycle itself. A long
// ring would otherwise cost a search of the whole ring per atom.
int ZQSmilesWriteContext::RingLayers(std::uint32_t start, std::vector<int>& layers) {
  const std::uint32_t limit = static_cast<std::uint32_t>(atoms.size());
  if (!m_cyclesFound) FindSimpleCycles();
  if (const std::uint32_t m = m_cycleSize[start]; m >= 3) {
    layers.assign((m - 1) / 2, 2);
    if (m % 2 == 0) layers.push_back(1);
    return static_cast<int>(m);
  }
  if (m_depth.size() < limit) m_depth.assign(limit, 0);
  m_queue.clear();
  m_queue.push_back(start);
  std::vector<std::uint32_t>& touched = m_touched;
  touched.clear();
  touched.push_back(start);
  m_depth[start] = 1;
  int smallest = static_cast<int>(limit);
  layers.clear();
  std::size_t head = 0;
  int k = 1;
  std::size_t layerEnd = 1;
  while (head < m_queue.size()) {
    int inNext = 0;
    for (; head < layerEnd; ++head) {
      const std::uint32_t at = m_queue[head];
      for (const ZQSmilesEdge* e = EdgesBegin(at); e != EdgesEnd(at); ++e) {
        int& d = m_depth[e->nbr];
        if (d == 0) {
          d = k + 1;
          touched.push_back(e->nbr);
          if (AtomInRing(e->nbr)) {
            m_queue.push_back(e->nbr);
            ++inNext;
          }
        } else if (d >= k) {
          smallest = std::min(smallest, d + k - 1);
        }
      }
    }
    if (inNext == 0) break;
    layers.push_back(inNext);
    layerEnd = m_queue.size();
    ++k;
  }
  for (std::uint32_t t : touched) m_depth[t] = 0;
  return smallest;
}

// A ring-atom component (ring atoms joined by any bond) is a simple cycle
// when each of its atoms has exactly two neighbours in it; no atom outside
// may touch it twice, or the search would close a ring through that atom.
void ZQSmilesWriteContext::FindSimpleCycles() {
  m_cyclesFound = true;
  const std::uint32_t limit = static_cast<std::uint32_t>(atoms.size());
  m_cycleSize.assign(limit, 0);
  std::vector<std::uint8_t> seen(limit, 0);
  std::vector<std::uint32_t> component, outside;
  for (std::uint32_t s = 0; s < limit; ++s) {
    if (seen[s] != 0 || !AtomInRing(s) || m_atomPtr[s] == nullptr) continue;
    component.clear();
    component.push_back(s);
    seen[s] = 1;
    bool simple = true;
    std::size_t edges = 0;
    for (std::size_t head = 0; head < component.size(); ++head) {
      const std::uint32_t at = component[head];
      unsigned inside = 0;
      for (const ZQSmilesEdge* e = EdgesBegin(at); e != EdgesEnd(at); ++e) {
        if (!AtomInRing(e->nbr)) {
          // An outside atom with a second neighbour in the component.
          if (seen[e->nbr] == 2) simple = false;
          seen[e->nbr] = 2;
          outside.push_back(e->nbr);
          continue;
        }
        ++inside;
        if (seen[e->nbr] == 0) {
          seen[e->nbr] = 1;
          component.push_back(e->nbr);
        }
      }
      if (inside != 2) simple = false;
      edges += inside;
    }
    for (std::uint32_t o : outside) seen[o] = 0;
    outside.clear();
    if (!simple || edges != 2 * component.size() || component.size() < 3) continue;
    for (std::uint32_t at : component) m_cycleSize[at] = static_cast<std::uint32_t>(component.size());
  }
}

// The ring profile of an atom depends only on the bonds at ring atoms: the
// search from it walks ring atoms only and looks at every bond of each. A
// permutation of the atoms that keeps ring atoms ring atoms and maps the
// bonds at each ring atom onto the bonds at its image carries the search from
// one atom onto the search from its image, layer by layer, so the two
// profiles are equal. True when sigma is such a permutation (an involution).
bool ZQSmilesWriteContext::IsRingSymmetry(const std::vector<std::uint32_t>& sigma) {
  const std::uint32_t limit = static_cast<std::uint32_t>(atoms.size());
  for (std::uint32_t x : m_atomOrder)
    if (AtomInRing(sigma[x]) != AtomInRing(x)) return false;
  // Bond multiplicities around each ring atom and its image must agree:
  // counts up for the images of the atom's neighbours, down for the
  // neighbours of its image. A neighbour outside the rings with no other
  // bond (a hydrogen, folded or not) is met once by any search and closes
  // no ring, so it is left out on both sides.
  auto counted = [&](std::uint32_t x) { return AtomInRing(x) || Degree(x) >= 2; };
  std::vector<std::int32_t>& count = m_symmetryCount;
  count.assign(limit, 0);
  for (std::uint32_t u : m_atomOrder) {
    const std::uint32_t v = sigma[u];
    if (!AtomInRing(u)) continue;
    std::uint32_t degreeU = 0, degreeV = 0;
    for (const ZQSmilesEdge* e = EdgesBegin(u); e != EdgesEnd(u); ++e)
      if (counted(e->nbr)) {
        ++degreeU;
        ++count[sigma[e->nbr]];
      }
    for (const ZQSmilesEdge* e = EdgesBegin(v); e != EdgesEnd(v); ++e)
      if (counted(e->nbr)) {
        ++degreeV;
        --count[e->nbr];
      }
    bool same = degreeU == degreeV;
    for (const ZQSmilesEdge* e = EdgesBegin(v); e != EdgesEnd(v); ++e) {
      if (count[e->nbr] != 0) same = false;
      count[e->nbr] = 0;
    }
    for (const ZQSmilesEdge* e = EdgesBegin(u); e != EdgesEnd(u); ++e) count[sigma[e->nbr]] = 0;
    if (!same) return false;
  }
  return true;
}

// Groups of ring atoms whose profiles are equal because a symmetry of the
// molecule maps one onto another. The candidates are read off the classes
// the neighbour refinement left, each class listed in its order: the class
// reversed (first with last, and so on), which is the mirror of a molecule
// alike at both ends, and neighbours in the class swapped two by two in the
// classes of four or more, which turns over each of several rings alike
// at once (the two CH2 of a cyclopropane at each end of a string of them).
// Each candidate that checks out joins the atoms it swaps. A long string of
// rings, whose profiles span the whole string, then compares few profiles.
// A fixed atom (a class of one) matches an atom fixed by the symmetry
// checked for, so atoms swapped are always atoms of one class.
void ZQSmilesWriteContext::FindProfileGroups() {
  m_groupsFound = true;
  const std::uint32_t limit = static_cast<std::uint32_t>(atoms.size());
  const std::uint32_t n = static_cast<std::uint32_t>(order.size());
  // The profiles of a few ring atoms cost less than the search.
  std::uint32_t ringAtoms = 0;
  for (std::uint32_t a : order) ringAtoms += AtomInRing(a) ? 1 : 0;
  if (ringAtoms < kFewRingAtoms) return;
  m_profileGroup.resize(limit);
  for (std::uint32_t x = 0; x < limit; ++x) m_profileGroup[x] = x;
  auto find = [&](std::uint32_t x) {
    while (m_profileGroup[x] != x) {
      m_profileGroup[x] = m_profileGroup[m_profileGroup[x]];
      x = m_profileGroup[x];
    }
    return x;
  };
  std::vector<std::uint32_t> sigma(limit);
  for (int candidate = 0; candidate < 2; ++candidate) {
    for (std::uint32_t x = 0; x < limit; ++x) sigma[x] = x;
    bool moves = false;
    for (std::uint32_t p = 0; p < n;) {
      const std::uint32_t size = std::max<std::uint32_t>(atoms[order[p]].classSize, 1);
      if (size > n - p) break;
      const std::uint32_t* cls = order.data() + p;
      if (candidate == 0) {
        for (std::uint32_t i = 0; i < size; ++i) sigma[cls[i]] = cls[size - 1 - i];
        moves = moves || size >= 2;
      } else if (size >= 4 && size % 2 == 0) {
        for (std::uint32_t i = 0; i < size; i += 2) {
          sigma[cls[i]] = cls[i + 1];
          sigma[cls[i + 1]] = cls[i];
        }
        moves = true;
      }
      p += size;
    }
    if (!moves || !IsRingSymmetry(sigma)) continue;
    for (std::uint32_t x : m_atomOrder) {
      const std::uint32_t rx = find(x), ry = find(sigma[x]);
      if (rx != ry) m_profileGroup[std::max(rx, ry)] = std::min(rx, ry);
    }
  }
  for (std::uint32_t x = 0; x < limit; ++x) m_profileGroup[x] = find(x);
}

// Records the profile's length, and its entries when they fit the pool:
// run-length encoded, the smallest ring size then (count, times) pairs. The
// pool has a budget, so that a molecule whose every ring atom sees thousands
// of layers (a long string of rings) keeps memory in proportion to its size;
// profiles beyond it are computed again when compared.
void ZQSmilesWriteContext::KeepRingProfile(std::uint32_t start, const std::vector<int>& layers, int smallest) {
  ZQSmilesAtomRecord& r = atoms[start];
  r.profileLength = static_cast<std::uint32_t>(1 + layers.size());
  if (r.profileLength <= 2) return;
  std::size_t runs = 0;
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (i == 0 || layers[i] != layers[i - 1]) ++runs;
  if (m_profilePool.size() + 1 + 2 * runs > kProfilePoolBudget) {
    r.profileStart = kNone;
    return;
  }
  r.profileStart = static_cast<std::uint32_t>(m_profilePool.size());
  m_profilePool.push_back(smallest);
  std::size_t i = 0;
  while (i < layers.size()) {
    std::size_t j = i + 1;
    while (j < layers.size() && layers[j] == layers[i]) ++j;
    m_profilePool.push_back(layers[i]);
    m_profilePool.push_back(static_cast<int>(j - i));
    i = j;
  }
}

// The profile of an atom of a simple cycle of m atoms, as RingLayers finds
// it, kept in the same encoding without listing its layers.
void ZQSmilesWriteContext::KeepCycleProfile(std::uint32_t atom, std::uint32_t m) {
  ZQSmilesAtomRecord& r = atoms[atom];
  const std::uint32_t pairs = (m - 1) / 2;
  r.profileLength = 1 + pairs + (m % 2 == 0 ? 1 : 0);
  if (r.profileLength <= 2) return;
  if (m_profilePool.size() + 5 > kProfilePoolBudget) {
    r.profileStart = kNone;
    return;
  }
  r.profileStart = static_cast<std::uint32_t>(m_profilePool.size());
  m_profilePool.push_back(static_cast<int>(m));
  m_profilePool.push_back(2);
  m_profilePool.push_back(static_cast<int>(pairs));
  if (m % 2 == 0) {
    m_profilePool.push_back(1);
    m_profilePool.push_back(1);
  }
}

// The entries of a profile longer than 2 as one plain array: layers gets
// the layer counts; the result is the smallest ring size.
int ZQSmilesWriteContext::PlainRingProfile(std::uint32_t atom, std::vector<int>& layers) {
  const ZQSmilesAtomRecord& r = atoms[atom];
  if (r.profileStart == kNone) return RingLayers(atom, layers);
  layers.clear();
  const int* run = m_profilePool.data() + r.profileStart + 1;
  for (std::size_t n = 0; n + 1 < r.profileLength; run += 2) {
    layers.insert(layers.end(), static_cast<std::size_t>(run[1]), run[0]);
    n += static_cast<std::size_t>(run[1]);
  }
  return m_profilePool[r.profileStart];
}

int ZQSmilesWriteContext::CompareRingProfiles(std::uint32_t a, std::uint32_t b) {
  if (!AtomInRing(a)) return 0;
  if (!m_profileGroup.empty() && m_profileGroup[a] == m_profileGroup[b]) return 0;
  // A profile computed here by a search is compared from its plain form at
  // once; that of an atom of a simple cycle is written down directly.
  int smallestA = 0, smallestB = 0;
  auto compute = [&](std::uint32_t x, std::vector<int>& layers, int& smallest) {
    if (atoms[x].profileLength != 0) return false;
    if (!m_cyclesFound) FindSimpleCycles();
    if (m_cycleSize[x] >= 3) {
      KeepCycleProfile(x, m_cycleSize[x]);
      return false;
    }
    smallest = RingLayers(x, layers);
    KeepRingProfile(x, layers, smallest);
    return true;
  };
  const bool freshA = compute(a, m_profileA, smallestA);
  const bool freshB = compute(b, m_profileB, smallestB);
  const ZQSmilesAtomRecord& ra = atoms[a];
  const ZQSmilesAtomRecord& rb = atoms[b];
  if (ra.profileLength != rb.profileLength)
    return static_cast<int>(ra.profileLength) - static_cast<int>(rb.profileLength);
  if (ra.profileLength <= 2) return 0;
  // Entries 2 onwards are the layer counts after the first layer count; both
  // profiles hold the same number of them.
  if (ra.profileStart == kNone || rb.profileStart == kNone) {
    if (!freshA) smallestA = PlainRingProfile(a, m_profileA);
    if (!freshB) smallestB = PlainRingProfile(b, m_profileB);
    for (std::size_t i = 1; i < m_profileA.size(); ++i)
      if (m_profileA[i] != m_profileB[i]) return m_profileA[i] - m_profileB[i];
    return smallestA - smallestB;
  }
  const int* pa = m_profilePool.data() + ra.profileStart;
  const int* pb = m_profilePool.data() + rb.profileStart;
  const int* runA = pa + 1;
  const int* runB = pb + 1;
  int leftA = runA[1] - 1;
  int leftB = runB[1] - 1;
  std::uint32_t remaining = ra.profileLength - 2;
  while (remaining > 0) {
    if (leftA == 0) {
      runA += 2;
      leftA = runA[1];
    }
    if (leftB == 0) {
      runB += 2;
      leftB = runB[1];
    }
    if (runA[0] != runB[0]) return runA[0] - runB[0];
    const int step = std::min({leftA, leftB, static_cast<int>(remaining)});
    leftA -= step;
    leftB -= step;
    remaining -= static_cast<std::uint32_t>(step);
  }
  return pa[0] - pb[0];
}

// Neighbours in bond-list order, sorted: non-hydrogens by class id
// descending, hydrogens last. 0 when two non-hydrogen neighbours share a
// class, else the list size.
unsigned ZQSmilesWriteContext::CollectStereoNeighbours(std::uint32_t a, std::vector<ZQAtomBase*>& list) {
  list.clear();
  std::vector<std::uint32_t> heavy, hyd;
  for (const ZQSmilesEdge* e = EdgesBegin(a); e != EdgesEnd(a); ++e) {
    if (m_z[e->nbr] == 1) {
      hyd.push_back(e->nbr);
      continue;
    }
    const int c = ClassIdOf(e->nbr);
    if (m_stereoScratch[c] != 0) {
      for (std::uint32_t h : heavy) m_stereoScratch[ClassIdOf(h)] = 0;
      return 0;
    }
    m_stereoScratch[c] = 1;
    heavy.push_back(e->nbr);
  }
  for (std::uint32_t h : heavy) m_stereoScratch[ClassIdOf(h)] = 0;
  std::stable_sort(heavy.begin(), heavy.end(),
                   [&](std::uint32_t x, std::uint32_t y) { return ClassIdOf(x) > ClassIdOf(y); });
  for (std::uint32_t h : heavy) list.push_back(m_atomPtr[h]);
  for (std::uint32_t h : hyd) list.push_back(m_atomPtr[h]);
  return static_cast<unsigned>(list.size());
}

int ZQSmilesWriteContext::CompareAtomStereoKey(std::uint32_t a, std::uint32_t b) {
  const int c = CompareNeighbourLists(a, b, false);
  if (c != 0) return c;
  const bool sa = m_atomPtr[a]->HasStereoSpecified(ZQTagAtomStereo);
  const bool sb = m_atomPtr[b]->HasStereoSpecified(ZQTagAtomStereo);
  if (sa != sb) return sa ? 1 : -1;
  if (!sa) return 0;
  if (CollectStereoNeighbours(a, m_listA) == 0) return 0;
  if (CollectStereoNeighbours(b, m_listB) == 0) return 0;
  const unsigned va = m_atomPtr[a]->GetStereo(m_listA, ZQTagAtomStereo);
  const unsigned vb = m_atomPtr[b]->GetStereo(m_listB, ZQTagAtomStereo);
  if (va == 3 && vb == 2) return 1;
  if (va == 2 && vb == 3) return -1;
  return 0;
}

bool ZQSmilesWriteContext::BondStereoReferences(std::uint32_t bond, std::vector<ZQAtomBase*>& refs) {
  refs.clear();
  const std::uint32_t ends[2] = {BeginIdx(bond), EndIdx(bond)};
  for (int side = 0; side < 2; ++side) {
    const std::uint32_t at = ends[side];
    const std::uint32_t other = ends[1 - side];
    std::uint32_t best = kNone;
    bool tie = false;
    for (const ZQSmilesEdge* e = EdgesBegin(at); e != EdgesEnd(at); ++e) {
      if (e->nbr == other || m_z[e->nbr] == 1) continue;
      if (best == kNone || ClassIdOf(e->nbr) > ClassIdOf(best)) {
        best = e->nbr;
        tie = false;
      } else if (ClassIdOf(e->nbr) == ClassIdOf(best)) {
        tie = true;
      }
    }
    if (best == kNone || tie) return false;
    refs.push_back(m_atomPtr[best]);
  }
  return true;
}

int ZQSmilesWriteContext::CompareBondStereoKey(std::uint32_t a, std::uint32_t b) {
  const int c = CompareNeighbourLists(a, b, false);
  if (c != 0) return c;
  auto firstStereoDouble = [&](std::uint32_t at) {
    for (const ZQSmilesEdge* e = EdgesBegin(at); e != EdgesEnd(at); ++e)
      if (m_order[e->bond] == 2 && m_bondPtr[e->bond]->HasStereoSpecified(ZQTagBondStereo)) return e->bond;
    return kNone;
  };
  const std::uint32_t ba = firstStereoDouble(a);
  const std::uint32_t bb = firstStereoDouble(b);
  if (ba != kNone && bb == kNone) return 1;
  if (ba == kNone && bb != kNone) return -1;
  if (ba == kNone) return 0;
  unsigned va = 0, vb = 0;
  if (BondStereoReferences(ba, m_listA)) va = m_bondPtr[ba]->GetStereo(m_listA, ZQTagBondStereo);
  if (BondStereoReferences(bb, m_listB)) vb = m_bondPtr[bb]->GetStereo(m_listB, ZQTagBondStereo);
  if (va == 3 && vb == 4) return 1;
  if (va == 4 && vb == 3) return -1;
  return 0;
}

bool ZQSmilesWriteContext::HasAmbiguousBondStereo() {
  std::vector<std::uint32_t> stereoDoubles;
  for (std::uint32_t b : m_bondOrder) {
    if (m_order[b] != 2 || !BondHasStereo(b)) continue;
    stereoDoubles.push_back(b);
    const std::uint32_t ends[2] = {BeginIdx(b), EndIdx(b)};
    for (int side = 0; side < 2; ++side) {
      const std::uint32_t at = ends[side];
      if (m_atomPtr[at]->GetConnectivity() <= 2) continue;
      int seen[8];
      unsigned nseen = 0;
      std::vector<int> seenHeap;
      for (const ZQSmilesEdge* e = EdgesBegin(at); e != EdgesEnd(at); ++e) {
        if (e->nbr == ends[1 - side] || m_z[e->nbr] == 1) continue;
        const int c = atoms[e->nbr].classId;
        for (unsigned i = 0; i < nseen; ++i)
          if (seen[i] == c) return true;
        for (int s : seenHeap)
          if (s == c) return true;
        if (nseen < 8)
          seen[nseen++] = c;
        else
          seenHeap.push_back(c);
      }
    }
  }
  for (std::size_t i = 0; i < stereoDoubles.size(); ++i)
    for (std::size_t j = i + 1; j < stereoDoubles.size(); ++j) {
      const int b1 = atoms[BeginIdx(stereoDoubles[i])].classId, e1 = atoms[EndIdx(stereoDoubles[i])].classId;
      const int b2 = atoms[BeginIdx(stereoDoubles[j])].classId, e2 = atoms[EndIdx(stereoDoubles[j])].classId;
      if ((b1 == b2 && e1 == e2) || (b1 == e2 && e1 == b2)) return true;
    }
  return false;
}

int ZQSmilesWriteContext::CountAmbiguousAtomStereo() {
  int count = 0;
  for (std::uint32_t a : m_atomOrder) {
    if (!AtomHasStereo(a)) continue;
    unsigned hydrogens = 0;
    bool ambiguous = false;
    std::vector<int> noted;
    for (const ZQSmilesEdge* e = EdgesBegin(a); e != EdgesEnd(a); ++e) {
      const int c = atoms[e->nbr].classId;
      if (m_z[e->nbr] == 1 && c == 0) {
        ++hydrogens;
        continue;
      }
      if (m_stereoScratch[c] != 0) ambiguous = true;
      m_stereoScratch[c] = 1;
      noted.push_back(c);
    }
    for (int c : noted) m_stereoScratch[c] = 0;
    if (hydrogens >= 2) ambiguous = true;
    if (ambiguous) {
      atoms[a].stereoMark = 8;
      ++count;
    }
  }
  return count;
}

// ---- drivers ----

void ZQSmilesWriteContext::RankAtoms() {
  CountWrittenBonds();
  ResetClasses();
  Refine(false, Key::Atoms);
  MarkSharedClasses();
  Refine(true, Key::Neighbours);
  MarkSharedClasses();
  Refine(true, Key::RingProfiles);
}

void ZQSmilesWriteContext::RankAtomsWithIsotopes() {
  CountWrittenBonds();
  ResetClasses();
  Refine(false, Key::AtomsWithIsotopes);
  MarkSharedClasses();
  Refine(true, Key::Neighbours);
  MarkSharedClasses();
  Refine(true, Key::RingProfiles);
}

void ZQSmilesWriteContext::RankAtomsByTopology() {
  CountWrittenBonds();
  ResetClasses();
  Refine(false, Key::Topology);
  MarkSharedClasses();
  Refine(true, Key::TopologyNeighbours);
  MarkSharedClasses();
  Refine(true, Key::TopologyRingProfiles);
}

bool ZQSmilesWriteContext::ComputeCanonicalRanks(unsigned opts) {
  CountWrittenBonds();
  ResetClasses();
  Refine(false, (opts & ZQSmilesIsotopes) != 0 ? Key::AtomsWithIsotopes : Key::Atoms);
  MarkSharedClasses();
  Refine(true, Key::Neighbours);
  if (AllSingle()) return true;
  MarkSharedClasses();
  Refine(true, Key::RingProfiles);
  if ((opts & (ZQSmilesAtomStereo | ZQSmilesBondStereo)) == 0) return true;
  if (AllSingle()) return true;
  bool ok = true;
  if ((opts & ZQSmilesBondStereo) != 0 && bondStereoPresent) {
    MarkSharedClasses();
    Refine(true, Key::BondStereo);
    ok = !HasAmbiguousBondStereo();
  }
  if ((opts & ZQSmilesAtomStereo) != 0 && atomStereoPresent) {
    m_stereoScratch.assign(atoms.size(), 0);
    MarkSharedClasses();
    Refine(true, Key::AtomStereo);
    const int n = CountAmbiguousAtomStereo();
    m_stereoScratch.clear();
    m_stereoScratch.shrink_to_fit();
    ok = ok && n == 0;
  }
  return ok;
}

void ZQSmilesWriteContext::BreakTies(Key key) {
  const std::uint32_t n = static_cast<std::uint32_t>(order.size());
  std::uint32_t i = 0;
  while (i < n) {
    // Every class stands in its kept order here: each refinement ends by
    // writing it back.
    const std::uint32_t cls = m_classAt[i];
    const std::uint32_t size = m_classes[cls].size;
    if (size == 1) {
      ++i;
      continue;
    }
    const std::uint32_t last = i + size - 1;
    const std::uint32_t sep = order[last];
    m_classes[cls].size = size - 1;
    m_classOf[sep] = NewClass(last, 1);
    atoms[sep].classId = static_cast<int>(last);
    atoms[sep].classSize = 1;
    atoms[order[i]].classSize = size - 1;
    bool marked = false;
    MarkDirtyNeighbours(sep, marked);
    Refine(true, key);
  }
}

// ---- molecule reordering and symmetry classes ----

void ZQSortAtomsCanonically(ZQMolBase& mol, bool stereo) {
  if (mol.AtomCount() < 2) return;
  ZQSmilesWriteContext ctx(mol, stereo ? ZQSmilesAtomStereo | ZQSmilesBondStereo : 0);
  ctx.CountHydrogensAsIs();
  ctx.FillOrder(false);
  if (stereo)
    ctx.ComputeCanonicalRanks(ctx.options);
  else
    ctx.RankAtoms();
  ctx.BreakTies(ZQSmilesWriteContext::Key::Neighbours);
  std::vector<ZQAtomBase*> list;
  list.reserve(ctx.order.size());
  for (std::uint32_t a : ctx.order) list.push_back(ctx.Atom(a));
  mol.OrderAtoms(list);
}

void ZQSortBondsCanonically(ZQMolBase& mol) {
  if (mol.AtomIdxLimit() <= 1) return;
  std::vector<ZQAtomBase*> atomList;
  ZQForEachAtomOfMol(mol, [&](ZQAtomBase* a) { atomList.push_back(a); });
  std::vector<std::uint32_t> position(mol.AtomIdxLimit(), 0);
  for (std::size_t i = 0; i < atomList.size(); ++i) position[atomList[i]->GetIdx()] = static_cast<std::uint32_t>(i + 1);

  struct SavedAtom {
    ZQAtomBase* atom;
    std::vector<ZQAtomBase*> nbrs;
    unsigned value;
  };
  struct SavedBond {
    ZQBondBase* bond;
    std::vector<ZQAtomBase*> refs;
    unsigned value;
  };
  std::vector<SavedAtom> savedAtoms;
  std::vector<SavedBond> savedBonds;
  for (ZQAtomBase* a : atomList) {
    if (!a->HasStereoSpecified(ZQTagAnyStereo)) continue;
    SavedAtom s{a, {}, 0};
    ZQForEachBondOfAtom(a, [&](ZQBondBase* b) {
      ZQAtomBase* o = b->OtherEnd(a);
      if (o != nullptr) s.nbrs.push_back(o);
    });
    s.value = a->GetStereo(s.nbrs, ZQTagAtomStereo);
    savedAtoms.push_back(std::move(s));
  }
  std::vector<ZQBondBase*> bondList;
  ZQForEachBondOfMol(mol, [&](ZQBondBase* b) { bondList.push_back(b); });
  for (ZQBondBase* b : bondList) {
    if (!b->HasStereoSpecified(ZQTagAnyStereo)) continue;
    ZQAtomBase* r1 = nullptr;
    ZQAtomBase* r2 = nullptr;
    if (!ZQDoubleBondStereoReferences(*b, r1, r2)) continue;
    SavedBond s{b, {r1, r2}, 0};
    s.value = b->GetStereo(s.refs, ZQTagBondStereo);
    savedBonds.push_back(std::move(s));
  }
  // The bonds by the places of their ends, the nearer end first; each key is
  // found once, and equal keys keep their order.
  struct KeyedBond {
    std::uint64_t key;
    std::uint32_t at;
    ZQBondBase* bond;
  };
  std::vector<KeyedBond> keyed;
  keyed.reserve(bondList.size());
  for (std::size_t i = 0; i < bondList.size(); ++i) {
    const ZQBondBase* b = bondList[i];
    const ZQAtomBase* x = b->GetBeginAtom();
    const ZQAtomBase* y = b->GetEndAtom();
    std::uint32_t px = x != nullptr ? position[x->GetIdx()] : 0;
    std::uint32_t py = y != nullptr ? position[y->GetIdx()] : 0;
    if (px > py) std::swap(px, py);
    keyed.push_back({(static_cast<std::uint64_t>(px) << 32) | py, static_cast<std::uint32_t>(i), bondList[i]});
  }
  std::sort(keyed.begin(), keyed.end(), [](const KeyedBond& p, const KeyedBond& q) {
    return p.key != q.key ? p.key < q.key : p.at < q.at;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) bondList[i] = keyed[i].bond;
  mol.OrderBonds(bondList);
  // Around one atom the order of the end keys is that of the places of the
  // other ends (an absent end counting as place 0): each atom's bonds are
  // sorted by that, stably, and left alone where they are in order already.
  std::vector<ZQBondBase*> own;
  std::vector<std::uint32_t> place;
  for (ZQAtomBase* a : atomList) {
    own.clear();
    place.clear();
    ZQForEachBondOfAtom(a, [&](ZQBondBase* b) {
      const ZQAtomBase* o = b->OtherEnd(a);
      own.push_back(b);
      place.push_back(o != nullptr ? position[o->GetIdx()] : 0);
    });
    bool sorted = true;
    for (std::size_t i = 1; i < own.size(); ++i) {
      if (place[i] >= place[i - 1]) continue;
      sorted = false;
      const std::uint32_t p = place[i];
      ZQBondBase* b = own[i];
      std::size_t j = i;
      for (; j > 0 && place[j - 1] > p; --j) {
        place[j] = place[j - 1];
        own[j] = own[j - 1];
      }
      place[j] = p;
      own[j] = b;
    }
    if (!sorted) a->OrderBonds(own);
  }
  for (const SavedAtom& s : savedAtoms)
    if (s.value == 2 || s.value == 3) s.atom->SetStereo(s.nbrs, ZQTagAtomStereo, s.value);
  for (const SavedBond& s : savedBonds)
    if (s.value == 3 || s.value == 4) s.bond->SetStereo(s.refs, ZQTagBondStereo, s.value);
}

bool ZQAssignSymmetryClasses(ZQMolBase& mol, bool hydrogensAsAtoms, bool topologyOnly) {
  if (mol.AtomCount() == 0) return false;
  ZQSmilesWriteContext ctx(mol, 0);
  if (hydrogensAsAtoms)
    ctx.CountHydrogensAsIs();
  else
    ctx.FoldHydrogens(true, false, false);
  ctx.FillOrder(false);
  if (ctx.order.empty()) return true;
  if (topologyOnly)
    ctx.RankAtomsByTopology();
  else
    ctx.RankAtomsWithIsotopes();
  unsigned number = 0;
  for (std::size_t i = 0; i < ctx.order.size(); ++i) {
    const std::uint32_t a = ctx.order[i];
    if (ctx.atoms[a].classSize != 0) number = static_cast<unsigned>(i + 1);
    ctx.Atom(a)->SetSymmetryClass(number);
  }
  return true;
}

}  // namespace ROVeza
