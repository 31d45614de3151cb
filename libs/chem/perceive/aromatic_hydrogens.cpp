#include "chem/perceive/aromatic_hydrogens.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/work_array.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/kekule.h"
#include "chem/perceive/ring_perception.h"

namespace ROVeza {

namespace {

constexpr std::size_t kStackEntries = 999;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// Atoms of one aromatic system that may carry the hydrogen or the charge:
// every subset is weighed up to this number; beyond it, the fewest first.
constexpr unsigned kMaxCandidates = 16;
// A choice's key keeps its bits in the low 16 bits.
static_assert(kMaxCandidates <= 16);
// Matchings tried per aromatic system before giving up: the work stays in
// proportion to the molecule however many systems it holds.
constexpr long kMaxTrials = 4096;
// Rings weighed by their pi electrons: 5 to 7 members.
constexpr unsigned kSmallestRing = 5;
constexpr unsigned kLargestRing = 7;
// Steps of the ring walk and rings found per system: a graph of aromatic
// bonds far denser than any ring system's is given up on rather than walked.
constexpr long kMaxRingSteps = 1L << 16;
constexpr std::size_t kMaxRings = 1024;

// An atom's part in its system: off (no aromatic bond), no double bond, one
// double bond, one double bond or a hydrogen, no double bond or one with a
// positive charge.
enum Kind : unsigned char { kOff, kSatisfied, kRequired, kCandidate, kCationCandidate };

bool IsAromaticBond(const ZQBondBase* bond) { return bond->GetIntType() == 5; }

// Valence with every aromatic bond counted as single, as the Kekulé step
// starts from.
unsigned StartValence(const ZQAtomBase* atom) {
  unsigned v = atom->GetImplicitHCount();
  ZQForEachBondOfAtom(atom, [&](const ZQBondBase* bond) {
    const int type = bond->GetIntType();
    v += type == 5 ? 1u : static_cast<unsigned>(std::max(type, 0));
  });
  return v;
}

// Pi electrons of a ring atom that takes no double bond in the ring: a lone
// pair for a heteroatom or carbanion with single bonds only, none for an
// atom with an exocyclic multiple bond or an empty orbital.
unsigned LonePairElectrons(const ZQAtomBase* atom) {
  bool multiple = false;
  ZQForEachBondOfAtom(atom, [&](const ZQBondBase* bond) {
    if (bond->GetIntType() == 2 || bond->GetIntType() == 3) multiple = true;
  });
  if (multiple) return 0;
  const unsigned z = atom->GetAtomicNumber();
  const int charge = atom->GetFormalCharge();
  if (charge == 0) {
    switch (z) {
      case 7: case 8: case 15: case 16: case 33: case 34: case 52: return 2;
      default: return 0;
    }
  }
  if (charge == -1 && (z == 6 || z == 7 || z == 15)) return 2;
  return 0;
}

// Whether the atom has a neighbour with a double bond to oxygen or sulfur
// that is no aromatic bond: a hydrogen on it makes a lactam (or thiolactam)
// in place of a lactim.
bool BesideCarbonyl(const ZQAtomBase* atom) {
  bool found = false;
  ZQForEachBondOfAtom(atom, [&](const ZQBondBase* bond) {
    const ZQAtomBase* next = bond->OtherEnd(atom);
    ZQForEachBondOfAtom(next, [&](const ZQBondBase* outer) {
      const unsigned z = outer->OtherEnd(next)->GetAtomicNumber();
      if (outer->GetIntType() == 2 && (z == 8 || z == 16)) found = true;
    });
  });
  return found;
}

// Perfect matchings on a small graph (Edmonds' blossom algorithm, breadth
// first, no recursion), with some vertices left out.
class Matcher {
 public:
  void Reset(const std::vector<std::uint32_t>* start, const std::vector<std::uint32_t>* adj, unsigned n) {
    m_start = start;
    m_adj = adj;
    m_n = n;
    m_match.assign(n, kNone);
    m_parent.assign(n, kNone);
    m_base.assign(n, 0);
    m_used.assign(n, 0);
    m_blossom.assign(n, 0);
    m_onPath.assign(n, 0);
    m_queue.reserve(n);
  }

  // The vertex matched to v by the last Perfect() that succeeded.
  std::uint32_t Mate(unsigned v) const { return m_match[v]; }

  // True when every vertex not left out is matched to another such vertex.
  bool Perfect(const std::vector<unsigned char>& out) {
    std::fill(m_match.begin(), m_match.end(), kNone);
    for (unsigned v = 0; v < m_n; ++v) {
      if (out[v] || m_match[v] != kNone) continue;
      for (std::uint32_t i = (*m_start)[v]; i < (*m_start)[v + 1]; ++i) {
        const std::uint32_t w = (*m_adj)[i];
        if (!out[w] && m_match[w] == kNone) {
          m_match[v] = w;
          m_match[w] = v;
          break;
        }
      }
    }
    for (unsigned v = 0; v < m_n; ++v) {
      if (out[v] || m_match[v] != kNone) continue;
      // An exposed vertex without an augmenting path stays exposed in a
      // maximum matching.
      std::uint32_t end = FindPath(v, out);
      if (end == kNone) return false;
      while (end != kNone) {
        const std::uint32_t pv = m_parent[end];
        const std::uint32_t ppv = m_match[pv];
        m_match[end] = pv;
        m_match[pv] = end;
        end = ppv;
      }
    }
    return true;
  }

 private:
  std::uint32_t CommonBase(std::uint32_t a, std::uint32_t b) {
    std::fill(m_onPath.begin(), m_onPath.end(), 0);
    for (;;) {
      a = m_base[a];
      m_onPath[a] = 1;
      if (m_match[a] == kNone) break;
      a = m_parent[m_match[a]];
    }
    for (;;) {
      b = m_base[b];
      if (m_onPath[b]) return b;
      b = m_parent[m_match[b]];
    }
  }

  void MarkPath(std::uint32_t v, std::uint32_t b, std::uint32_t child) {
    while (m_base[v] != b) {
      m_blossom[m_base[v]] = 1;
      m_blossom[m_base[m_match[v]]] = 1;
      m_parent[v] = child;
      child = m_match[v];
      v = m_parent[m_match[v]];
    }
  }

  std::uint32_t FindPath(std::uint32_t root, const std::vector<unsigned char>& out) {
    std::fill(m_used.begin(), m_used.end(), 0);
    std::fill(m_parent.begin(), m_parent.end(), kNone);
    for (unsigned i = 0; i < m_n; ++i) m_base[i] = i;
    m_used[root] = 1;
    m_queue.clear();
    m_queue.push_back(root);
    for (std::size_t head = 0; head < m_queue.size(); ++head) {
      const std::uint32_t v = m_queue[head];
      for (std::uint32_t i = (*m_start)[v]; i < (*m_start)[v + 1]; ++i) {
        std::uint32_t to = (*m_adj)[i];
        if (out[to] || m_base[v] == m_base[to] || m_match[v] == to) continue;
        if (to == root || (m_match[to] != kNone && m_parent[m_match[to]] != kNone)) {
          const std::uint32_t base = CommonBase(v, to);
          std::fill(m_blossom.begin(), m_blossom.end(), 0);
          MarkPath(v, base, to);
          MarkPath(to, base, v);
          for (unsigned j = 0; j < m_n; ++j) {
            if (!m_blossom[m_base[j]]) continue;
            m_base[j] = base;
            if (!m_used[j]) {
              m_used[j] = 1;
              m_queue.push_back(j);
            }
          }
        } else if (m_parent[to] == kNone) {
          m_parent[to] = v;
          if (m_match[to] == kNone) return to;
          to = m_match[to];
          m_used[to] = 1;
          m_queue.push_back(to);
        }
      }
    }
    return kNone;
  }

  const std::vector<std::uint32_t>* m_start = nullptr;
  const std::vector<std::uint32_t>* m_adj = nullptr;
  unsigned m_n = 0;
  std::vector<std::uint32_t> m_match, m_parent, m_base, m_queue;
  std::vector<unsigned char> m_used, m_blossom, m_onPath;
};

// The simple cycles through `start` of `shortest` to `longest` atoms (at
// most kLargestRing) of a graph given as adjacency lists (`first` indexes
// `adjacent`), each in both directions: found(path, atoms) for each, where
// a false result ends the walk. Steps to an atom for which skip(atom) holds
// are not taken. The steps are counted into `steps`; false when found()
// ended the walk or the steps pass kMaxRingSteps.
template <class Skip, class Found>
bool WalkCycles(std::uint32_t start, const std::vector<std::uint32_t>& first,
                const std::vector<std::uint32_t>& adjacent, unsigned shortest, unsigned longest, long& steps,
                Skip skip, Found found) {
  std::array<std::uint32_t, kLargestRing> path{};
  std::array<std::uint32_t, kLargestRing> next{};
  unsigned depth = 0;
  path[0] = start;
  next[0] = first[start];
  while (true) {
    if (++steps > kMaxRingSteps) return false;
    const std::uint32_t at = path[depth];
    if (next[depth] == first[at + 1]) {
      if (depth == 0) return true;
      --depth;
      continue;
    }
    const std::uint32_t to = adjacent[next[depth]++];
    if (to == start && depth + 1 >= shortest) {
      if (!found(path, depth + 1)) return false;
      continue;
    }
    if (depth + 1 >= longest || skip(to) || std::find(path.begin(), path.begin() + depth + 1, to) != path.begin() + depth + 1)
      continue;
    ++depth;
    path[depth] = to;
    next[depth] = first[to];
  }
}

struct Ring {
  int base;            // electrons with no candidate chosen
  std::uint32_t mask;  // candidates of the system in the ring
};

// The kind a role given for the atom sets; kOff for kByElement.
Kind KindOfRole(const ZQAromaticPlacement& how, unsigned idx) {
  if (how.roles == nullptr || idx >= how.roles->size()) return kOff;
  switch ((*how.roles)[idx]) {
    case ZQAromaticRole::kNoDouble: return kSatisfied;
    case ZQAromaticRole::kOneDouble: return kRequired;
    case ZQAromaticRole::kDoubleOrHydrogen: return kCandidate;
    case ZQAromaticRole::kSingleOrCation: return kCationCandidate;
    default: return kOff;
  }
}

// The next combination of pick.size() indices below n; false (and the
// first combination again) after the last.
bool NextChoice(std::vector<std::uint32_t>& pick, std::size_t n) {
  const std::size_t k = pick.size();
  for (std::size_t i = k; i-- > 0;) {
    if (pick[i] < n - k + i) {
      ++pick[i];
      for (std::size_t j = i + 1; j < k; ++j) pick[j] = pick[j - 1] + 1;
      return true;
    }
  }
  for (std::size_t i = 0; i < k; ++i) pick[i] = static_cast<std::uint32_t>(i);
  return false;
}

class Placer {
 public:
  Placer(ZQMolBase& mol, const ZQAromaticPlacement& how)
      : m_mol(mol),
        m_how(how),
        m_n(mol.AtomIdxLimit()),
        m_atoms(m_n, nullptr),
        m_kind(m_n, kOff),
        m_system(m_n, kNone),
        m_local(m_n, kNone) {}

  ZQAromaticHydrogens Run(const ZQBondBase** outsideRing);

 private:
  bool BuildGraph(const ZQBondBase** outsideRing);
  bool PlaceInSystem(std::uint32_t seed, std::uint32_t id);
  bool FindRings(const std::vector<std::uint32_t>& candidates);
  bool TryChoice();
  bool Match();
  bool TryFewestFirst();
  void Keep();
  void FindSixRings();
  unsigned BenzenoidRings();

  ZQMolBase& m_mol;
  const ZQAromaticPlacement& m_how;
  unsigned m_n;
  ZQWorkArray<ZQAtomBase*, kStackEntries> m_atoms;
  ZQWorkArray<unsigned char, kStackEntries> m_kind;
  ZQWorkArray<std::uint32_t, kStackEntries> m_system;
  ZQWorkArray<std::uint32_t, kStackEntries> m_local;
  // Aromatic neighbours of every atom (by atom index).
  std::vector<std::uint32_t> m_adjStart, m_adj;
  // The system being placed: its atoms, its atoms that need a double bond
  // (local numbering) and their graph.
  std::vector<std::uint32_t> m_members, m_candidates, m_needing, m_localStart, m_localAdj, m_stack;
  std::vector<Ring> m_rings;
  std::vector<std::array<std::uint32_t, kLargestRing>> m_ringAtoms;
  std::vector<std::uint64_t> m_order;
  std::vector<unsigned char> m_out, m_pick, m_saved;
  // Rings of six atoms of the system that need a double bond (local
  // numbering), six entries each.
  std::vector<std::uint32_t> m_sixRings;
  // The atoms chosen (hydrogens and cations) and the bonds made double.
  std::vector<std::uint32_t> m_chosen;
  std::vector<ZQBondBase*> m_doubles;
  Matcher m_matcher;
  long m_trials = 0;
};

bool Placer::BuildGraph(const ZQBondBase** outsideRing) {
  bool any = false;
  const ZQBondBase* bridge = nullptr;
  ZQForEachBondOfMol(m_mol, [&](ZQBondBase* bond) {
    if (!IsAromaticBond(bond)) return;
    ZQAtomBase* a = bond->GetBeginAtom();
    ZQAtomBase* b = bond->GetEndAtom();
    if (a == nullptr || b == nullptr || a->GetIdx() >= m_n || b->GetIdx() >= m_n) return;
    if (!m_how.bondsOutsideRings && !bond->IsInRing() && bridge == nullptr) bridge = bond;
    m_atoms[a->GetIdx()] = a;
    m_atoms[b->GetIdx()] = b;
    any = true;
  });
  if (bridge != nullptr) {
    if (outsideRing != nullptr) *outsideRing = bridge;
    return false;
  }
  if (!any) return true;
  m_adjStart.assign(m_n + 1u, 0);
  m_adj.clear();
  for (unsigned i = 0; i < m_n; ++i) {
    m_adjStart[i] = static_cast<std::uint32_t>(m_adj.size());
    ZQAtomBase* atom = m_atoms[i];
    if (atom == nullptr) continue;
    ZQForEachBondOfAtom(atom, [&](const ZQBondBase* bond) {
      if (IsAromaticBond(bond)) m_adj.push_back(bond->OtherEnd(atom)->GetIdx());
    });
    const Kind given = KindOfRole(m_how, i);
    if (given != kOff) {
      m_kind[i] = given;
      continue;
    }
    const unsigned v = StartValence(atom);
    const unsigned z = atom->GetAtomicNumber();
    const int charge = atom->GetFormalCharge();
    const unsigned target = ZQKekuleTargetValence(z, charge, v);
    if (target == 0 || v >= target) {
      m_kind[i] = kSatisfied;
      continue;
    }
    const bool lonePair = (charge == 0 && (z == 7 || z == 15 || z == 33)) ||
                          (z == 6 && (charge == 1 || charge == -1));
    m_kind[i] = lonePair && v == 2 && atom->GetDegree() == 2 ? kCandidate : kRequired;
  }
  m_adjStart[m_n] = static_cast<std::uint32_t>(m_adj.size());
  return true;
}

// Rings of kSmallestRing to kLargestRing aromatic bonds through the given
// atoms, each once, with their pi electrons when no candidate is chosen;
// false when the walk takes more than kMaxRingSteps steps or finds more
// than kMaxRings rings.
bool Placer::FindRings(const std::vector<std::uint32_t>& candidates) {
  long steps = 0;
  m_rings.clear();
  m_ringAtoms.clear();
  const auto keep = [this](const std::array<std::uint32_t, kLargestRing>& path, unsigned atoms) {
    std::array<std::uint32_t, kLargestRing> key{};
    key.fill(kNone);
    std::copy(path.begin(), path.begin() + atoms, key.begin());
    std::sort(key.begin(), key.end());
    if (std::find(m_ringAtoms.begin(), m_ringAtoms.end(), key) != m_ringAtoms.end()) return true;
    if (m_ringAtoms.size() == kMaxRings) return false;
    m_ringAtoms.push_back(key);
    return true;
  };
  for (const std::uint32_t start : candidates)
    if (!WalkCycles(start, m_adjStart, m_adj, kSmallestRing, kLargestRing, steps,
                    [](std::uint32_t) { return false; }, keep))
      return false;
  for (const auto& key : m_ringAtoms) {
    Ring ring{0, 0};
    for (const std::uint32_t atom : key) {
      if (atom == kNone) break;
      switch (m_kind[atom]) {
        case kSatisfied: ring.base += static_cast<int>(LonePairElectrons(m_atoms[atom])); break;
        case kRequired: ring.base += 1; break;
        default: {
          ring.base += m_kind[atom] == kCationCandidate ? static_cast<int>(LonePairElectrons(m_atoms[atom])) : 1;
          const auto it = std::find(candidates.begin(), candidates.end(), atom);
          ring.mask |= 1u << static_cast<unsigned>(it - candidates.begin());
        }
      }
    }
    m_rings.push_back(ring);
  }
  return true;
}

// The choice in m_pick (one flag per candidate of m_candidates), as one of
// the trials: a hydrogen candidate chosen and a cation candidate not chosen
// take no double bond; true when every other atom of the system gets one.
bool Placer::TryChoice() { return ++m_trials <= kMaxTrials && Match(); }

// The same test outside the count of trials.
bool Placer::Match() {
  std::fill(m_out.begin(), m_out.end(), 0);
  for (unsigned j = 0; j < m_candidates.size(); ++j) {
    const std::uint32_t a = m_candidates[j];
    if ((m_pick[j] != 0) != (m_kind[a] == kCationCandidate)) m_out[m_local[a]] = 1;
  }
  return m_matcher.Perfect(m_out);
}

// Keeps the choice that was tried last and held: the atoms chosen and, when
// asked for, the double bonds of its matching.
void Placer::Keep() {
  for (unsigned j = 0; j < m_candidates.size(); ++j)
    if (m_pick[j]) m_chosen.push_back(m_candidates[j]);
  if (!m_how.setOrders) return;
  for (unsigned v = 0; v < m_needing.size(); ++v) {
    const std::uint32_t w = m_matcher.Mate(v);
    if (m_out[v] || w == kNone || w < v) continue;
    ZQAtomBase* a = m_atoms[m_needing[v]];
    const ZQAtomBase* b = m_atoms[m_needing[w]];
    ZQForEachBondOfAtom(a, [&](ZQBondBase* bond) {
      if (IsAromaticBond(bond) && bond->OtherEnd(a) == b) m_doubles.push_back(bond);
    });
  }
}

// Too many candidates to weigh every choice: the choices with the fewest
// cations and then the fewest hydrogens come first, each size in index order.
bool Placer::TryFewestFirst() {
  std::vector<std::uint32_t> hydrogens, cations;
  for (unsigned j = 0; j < m_candidates.size(); ++j)
    (m_kind[m_candidates[j]] == kCationCandidate ? cations : hydrogens).push_back(j);
  const std::size_t count = m_needing.size();
  std::vector<std::uint32_t> pickC, pickH;
  for (std::size_t c = 0; c <= cations.size(); ++c)
    for (std::size_t h = 0; h <= hydrogens.size(); ++h) {
      // The atoms left to take a double bond pair off.
      if ((count - h - (cations.size() - c)) % 2 != 0) continue;
      pickC.resize(c);
      pickH.resize(h);
      for (std::size_t i = 0; i < c; ++i) pickC[i] = static_cast<std::uint32_t>(i);
      for (std::size_t i = 0; i < h; ++i) pickH[i] = static_cast<std::uint32_t>(i);
      do {
        m_pick.assign(m_candidates.size(), 0);
        for (std::uint32_t i : pickC) m_pick[cations[i]] = 1;
        for (std::uint32_t i : pickH) m_pick[hydrogens[i]] = 1;
        if (TryChoice()) {
          Keep();
          return true;
        }
        if (m_trials > kMaxTrials) return false;
      } while (NextChoice(pickH, hydrogens.size()) || NextChoice(pickC, cations.size()));
    }
  return false;
}

// The hydrogens of one aromatic system (the atoms joined to `seed` by
// aromatic bonds); false when no choice leaves a Kekulé structure.
bool Placer::PlaceInSystem(std::uint32_t seed, std::uint32_t id) {
  m_trials = 0;
  m_members.clear();
  m_stack.clear();
  m_stack.push_back(seed);
  m_system[seed] = id;
  while (!m_stack.empty()) {
    const std::uint32_t a = m_stack.back();
    m_stack.pop_back();
    m_members.push_back(a);
    for (std::uint32_t i = m_adjStart[a]; i < m_adjStart[a + 1]; ++i) {
      const std::uint32_t b = m_adj[i];
      if (m_system[b] != kNone) continue;
      m_system[b] = id;
      m_stack.push_back(b);
    }
  }
  std::sort(m_members.begin(), m_members.end());
  m_needing.clear();
  std::vector<std::uint32_t>& candidates = m_candidates;
  candidates.clear();
  for (const std::uint32_t a : m_members) {
    if (m_kind[a] == kSatisfied) continue;
    m_local[a] = static_cast<std::uint32_t>(m_needing.size());
    m_needing.push_back(a);
    if (m_kind[a] == kCandidate || m_kind[a] == kCationCandidate) candidates.push_back(a);
  }
  const unsigned count = static_cast<unsigned>(m_needing.size());
  m_localStart.assign(count + 1u, 0);
  m_localAdj.clear();
  for (unsigned v = 0; v < count; ++v) {
    m_localStart[v] = static_cast<std::uint32_t>(m_localAdj.size());
    const std::uint32_t a = m_needing[v];
    for (std::uint32_t i = m_adjStart[a]; i < m_adjStart[a + 1]; ++i)
      if (m_kind[m_adj[i]] != kSatisfied) m_localAdj.push_back(m_local[m_adj[i]]);
  }
  m_localStart[count] = static_cast<std::uint32_t>(m_localAdj.size());
  m_matcher.Reset(&m_localStart, &m_localAdj, count);
  m_out.assign(count, 0);
  if (candidates.size() > kMaxCandidates) return TryFewestFirst();
  m_pick.assign(candidates.size(), 0);
  if (candidates.empty()) {
    if (!TryChoice()) return false;
    Keep();
    return true;
  }

  if (!FindRings(candidates)) return false;
  // Each subset of candidates keyed by its cations, the rings it leaves
  // without 4n+2 pi electrons, its hydrogens, its hydrogens that make no
  // lactam, and then its bits.
  const unsigned c = static_cast<unsigned>(candidates.size());
  std::uint32_t cationBits = 0, lactamBits = 0;
  for (unsigned j = 0; j < c; ++j) {
    if (m_kind[candidates[j]] == kCationCandidate) cationBits |= 1u << j;
    else if (BesideCarbonyl(m_atoms[candidates[j]])) lactamBits |= 1u << j;
  }
  m_order.clear();
  for (std::uint32_t mask = 0; mask < (1u << c); ++mask) {
    const unsigned cations = static_cast<unsigned>(__builtin_popcount(mask & cationBits));
    const unsigned hydrogens = static_cast<unsigned>(__builtin_popcount(mask & ~cationBits));
    const unsigned unchosenCations = static_cast<unsigned>(__builtin_popcount(cationBits)) - cations;
    if ((count - hydrogens - unchosenCations) % 2 != 0) continue;
    std::uint64_t off = 0;
    for (const Ring& ring : m_rings) {
      int electrons = ring.base;
      for (std::uint32_t bits = ring.mask & mask; bits != 0; bits &= bits - 1) {
        const unsigned j = static_cast<unsigned>(__builtin_ctz(bits));
        const ZQAtomBase* atom = m_atoms[candidates[j]];
        if (cationBits >> j & 1u) {
          // A double bond (one electron) in place of the lone pair.
          electrons += 1 - static_cast<int>(LonePairElectrons(atom));
        } else {
          // A lone pair (two electrons) or, for a carbocation, an empty
          // orbital, in place of the one electron of a double bond.
          electrons += atom->GetFormalCharge() > 0 ? -1 : 1;
        }
      }
      if (electrons % 4 != 2) ++off;
    }
    const auto lactims = static_cast<std::uint64_t>(hydrogens) - static_cast<unsigned>(__builtin_popcount(mask & lactamBits));
    m_order.push_back(static_cast<std::uint64_t>(cations) << 56 | off << 40 |
                      static_cast<std::uint64_t>(hydrogens) << 32 | lactims << 16 | mask);
  }
  std::sort(m_order.begin(), m_order.end());
  // Of the choices that hold with the first key's cations, rings and
  // hydrogens, the one with the most benzenoid rings, then the first.
  FindSixRings();
  bool found = false;
  std::uint64_t best = 0;
  unsigned bestRings = 0;
  for (const std::uint64_t key : m_order) {
    if (found && (key >> 32) != (best >> 32)) break;
    const auto mask = static_cast<std::uint32_t>(key);
    for (unsigned j = 0; j < c; ++j) m_pick[j] = static_cast<unsigned char>(mask >> j & 1u);
    if (TryChoice()) {
      const unsigned rings = BenzenoidRings();
      if (!found || rings > bestRings) {
        best = key;
        bestRings = rings;
      }
      found = true;
      if (m_sixRings.empty()) break;
    }
    if (m_trials > kMaxTrials) break;
  }
  if (!found) return false;
  for (unsigned j = 0; j < c; ++j) m_pick[j] = static_cast<unsigned char>(best >> j & 1u);
  // The choice held once: its matching is found again for its orders.
  if (!Match()) return false;
  Keep();
  return true;
}

// The rings of six atoms that need a double bond (whatever the choice),
// each once, by a walk of the local graph from each ring's lowest atom;
// none when the walk grows beyond kMaxRingSteps.
void Placer::FindSixRings() {
  m_sixRings.clear();
  constexpr unsigned kSix = 6;
  long steps = 0;
  // Each ring once: from its lowest atom, in the direction of the lower of
  // that atom's two ring neighbours.
  const auto keep = [this](const std::array<std::uint32_t, kLargestRing>& path, unsigned atoms) {
    if (atoms == kSix && path[1] < path[kSix - 1])
      m_sixRings.insert(m_sixRings.end(), path.begin(), path.begin() + kSix);
    return true;
  };
  const auto count = static_cast<std::uint32_t>(m_needing.size());
  for (std::uint32_t start = 0; start < count; ++start) {
    if (!WalkCycles(start, m_localStart, m_localAdj, kSix, kSix, steps,
                    [start](std::uint32_t to) { return to <= start; }, keep)) {
      m_sixRings.clear();
      return;
    }
  }
}

// The six-membered rings that the choice held in m_out leaves benzenoid:
// all six atoms take a double bond and may take them inside the ring while
// the rest of the system keeps a Kekulé structure (the benzene ring of a
// 1H-indazole, not of a 2H-indazole). One matching for each ring.
unsigned Placer::BenzenoidRings() {
  unsigned count = 0;
  m_saved = m_out;
  for (std::size_t r = 0; r + 6 <= m_sixRings.size(); r += 6) {
    bool open = true;
    for (std::size_t i = r; i < r + 6 && open; ++i) open = !m_saved[m_sixRings[i]];
    if (!open) continue;
    if (++m_trials > kMaxTrials) break;
    m_out = m_saved;
    for (std::size_t i = r; i < r + 6; ++i) m_out[m_sixRings[i]] = 1;
    if (m_matcher.Perfect(m_out)) ++count;
  }
  m_out = m_saved;
  return count;
}

ZQAromaticHydrogens Placer::Run(const ZQBondBase** outsideRing) {
  // The ring marks tell an aromatic bond outside a ring.
  if (!m_how.bondsOutsideRings) ZQPerceiveRingMembership(m_mol);
  if (!BuildGraph(outsideRing)) return ZQAromaticHydrogens::kBondOutsideRing;
  if (m_adjStart.empty()) return ZQAromaticHydrogens::kPlaced;
  std::uint32_t id = 0;
  for (unsigned i = 0; i < m_n; ++i) {
    if (m_atoms[i] == nullptr || m_system[i] != kNone) continue;
    if (!PlaceInSystem(i, id++)) return ZQAromaticHydrogens::kNoKekuleStructure;
  }
  for (const std::uint32_t a : m_chosen) {
    if (m_kind[a] == kCationCandidate)
      m_atoms[a]->SetFormalCharge(1);
    else
      m_atoms[a]->SetImplicitHCount(1);
  }
  if (m_how.setOrders) {
    ZQForEachBondOfMol(m_mol, [](ZQBondBase* bond) {
      if (IsAromaticBond(bond)) bond->SetOrder(1);
    });
    for (ZQBondBase* bond : m_doubles) bond->SetOrder(2);
  }
  return ZQAromaticHydrogens::kPlaced;
}

}  // namespace

ZQAromaticHydrogens ZQPlaceAromaticHydrogens(ZQMolBase& mol, const ZQBondBase** outsideRing,
                                             const ZQAromaticPlacement& how) {
  Placer placer(mol, how);
  return placer.Run(outsideRing);
}

}  // namespace ROVeza
