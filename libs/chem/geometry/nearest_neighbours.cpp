/*
 * Finds atoms of one molecule lying strictly within a maximum distance of a point, an atom, each
 * atom of a query molecule, or one another. ZQNearestNbrs copies the molecule's coordinates once,
 * at construction, into one of three indexes chosen by ChooseMethod: a linear scan, an array
 * sorted by z with a binary search, or a hash of cubic cells. Each query gathers ZQNbrs records
 * (indexed atom, query atom, squared distance) into a vector that the returned iterator owns, so
 * results outlive the search. The self-pair functions use the same three strategies without
 * keeping an index.
 */
#include "chem/geometry/nearest_neighbours.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "chem/geometry/contingency_statistics.h"
#include "chem/model/work_array.h"
#include "platform/merge_sort.h"
#include "system/error_handler.h"
#include "system/object_cache.h"

namespace ROVeza {

using ZQSystem::ZQGlobalErrorHandler;
using ZQSystem::ZQIterBase;
using ZQSystem::ZQIterHolder;

namespace {

constexpr unsigned kAllByAll = 1;
constexpr unsigned kZSorted = 2;
constexpr unsigned kSpatialHash = 3;

// Method 0 picks by size: over 100 atoms the hash, 13 to 100 the z-sorted array, 2 to 12 the scan,
// fewer the hash. Methods 1 and 2 are kept, and any other value means the hash; e.g. 50 atoms with
// method 0 use the z-sorted array.
unsigned ChooseMethod(unsigned method, unsigned atomCount) {
  if (method == kAllByAll || method == kZSorted) return method;
  if (method != 0) return kSpatialHash;
  if (atomCount > 100) return kSpatialHash;
  if (atomCount >= 13) return kZSorted;
  if (atomCount >= 2) return kAllByAll;
  return kSpatialHash;
}

// A position and a vector of records; the iterator deletes the vector when
// it owns it, and a copy owns a copy of the vector.
template <class T>
class ZQVectorCacheIter final : public ZQSystem::ZQIndexedIterBase<T, ZQVectorCacheIter<T>> {
 public:
  ZQ_POOLED_OBJECT(ZQVectorCacheIter)
  ZQVectorCacheIter(std::vector<T>* items, bool owns) : items_(items), owns_(owns) {}
  // A copy never shares the vector; it takes and owns its own, so each iterator can be deleted on
  // its own.
  ZQVectorCacheIter(const ZQVectorCacheIter& other)
      : ZQSystem::ZQIndexedIterBase<T, ZQVectorCacheIter>(other),
        items_(new std::vector<T>(*other.items_)),
        owns_(true) {}
  ZQVectorCacheIter& operator=(const ZQVectorCacheIter&) = delete;
  ~ZQVectorCacheIter() override {
    if (owns_) delete items_;
  }

  unsigned Size() const { return static_cast<unsigned>(items_->size()); }
  T* At(unsigned i) const { return &(*items_)[i]; }

 private:
  std::vector<T>* items_;
  bool owns_;
};

using Records = std::vector<ZQNbrs>;

// Moves ownership of the records into the iterator, which deletes them with itself.
ZQIterBase<ZQNbrs>* Hand(std::unique_ptr<Records> records) {
  return new ZQVectorCacheIter<ZQNbrs>(records.release(), true);
}

ZQIterBase<ZQNbrs>* Empty() { return new ZQSystem::ZQEmptyIter<ZQNbrs>; }

// The squared distance of two positions when it is strictly below max2,
// formed axis by axis with an early exit after x and after y.
inline bool Close(const float* p, float x, float y, float z, double max2, double& d2) {
  const double dx = static_cast<double>(p[0]) - x;
  double sum = dx * dx;
  if (sum > max2) return false;
  const double dy = static_cast<double>(p[1]) - y;
  sum += dy * dy;
  if (sum > max2) return false;
  const double dz = static_cast<double>(p[2]) - z;
  sum += dz * dz;
  // The early exits use > and the last test !(sum < max2), so a distance of exactly the maximum is
  // rejected. A NaN sum passes both early exits and is rejected here; e.g. max2 = 4 with dx = 2
  // and dy = dz = 0 ends at 4 and is not a neighbour.
  if (!(sum < max2)) return false;
  d2 = sum;
  return true;
}

std::vector<ZQAtomBase*> AtomsOf(const ZQMolBase& mol) {
  std::vector<ZQAtomBase*> atoms;
  atoms.reserve(mol.AtomCount());
  for (ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(a.Target());
  return atoms;
}

// Temporary coordinates by atom index: up to 340 indices on the stack.
using CoordBuffer = ZQWorkArray<float, 3 * 340>;

// The molecule's coordinates into a zero-filled buffer; a molecule that
// cannot give them leaves zeros, after the warning.
void FetchIndexedCoords(const ZQMolBase& mol, float* coords) {
  if (!mol.GetCoords(coords))
    ZQGlobalErrorHandler.Warning("%s", "Coordinates needed to perform nearest neighbor search.");
}

// Entries of the z-sorted array; atoms with a NaN z are left out, since no
// distance to them is ever below the maximum and they would break the order.
struct ZEntry {
  ZQAtomBase* atom;
  float xyz[3];
};

std::vector<ZEntry> SortedByZ(const std::vector<ZQAtomBase*>& atoms, const float* coords) {
  std::vector<ZEntry> entries;
  entries.reserve(atoms.size());
  for (ZQAtomBase* atom : atoms) {
    // coords holds three floats per atom index; the entry copies the position, so the buffer may
    // be freed after sorting.
    const float* p = coords + 3 * atom->GetIdx();
    if (std::isnan(p[2])) continue;
    entries.push_back({atom, {p[0], p[1], p[2]}});
  }
  ZQPlatform::ZQMergeSort(entries.data(), static_cast<uint32_t>(entries.size()), sizeof(ZEntry),
                          [](const void* a, const void* b) {
                            const float za = static_cast<const ZEntry*>(a)->xyz[2];
                            const float zb = static_cast<const ZEntry*>(b)->xyz[2];
                            return za < zb ? -1 : za > zb ? 1 : 0;
                          });
  return entries;
}

// The spatial hash: cells of edge equal to the maximum distance, keyed
// 239 tx + 137 ty + 13 tz in a power-of-two number of buckets. Cell numbers
// are clamped so that keys of any coordinate fit in 32 bits; a point beyond
// the clamp shares the outermost cell, which keeps every search complete.
class SpatialHash {
 public:
  // With selfPairs, each atom first collects its pairs with the atoms
  // already linked, then is linked itself.
  SpatialHash(const std::vector<ZQAtomBase*>& atoms, const float* coords, double maxDist,
              Records* selfPairs)
      : m_max2(maxDist * maxDist), m_reciprocal(1.0 / maxDist) {
    // The bucket count is a power of two derived from the atom count, and at least 2, so masking a
    // key selects a bucket.
    const int bits = ZQHighestBit(static_cast<unsigned>(atoms.size()));
    const std::size_t buckets = bits < 1 ? 2 : std::size_t{1} << bits;
    m_mask = buckets - 1;
    m_heads.assign(buckets, nullptr);
    // The entries are sized once, before any is linked, because heads and next pointers point into
    // this vector. It must not reallocate afterwards, and a copied table would point into the
    // original.
    m_entries.resize(atoms.size());
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      Entry& e = m_entries[i];
      const float* p = coords + 3 * atoms[i]->GetIdx();
      std::copy(p, p + 3, e.xyz);
      e.atom = atoms[i];
      const std::int64_t key = KeyOf(p[0], p[1], p[2]);
      // Clamped cells keep |key| at most 389 × 2^20, about 4.1e8, so it fits 32 bits, as do the
      // neighbouring keys that Query forms.
      e.key = static_cast<std::int32_t>(key);
      // Querying before linking pairs each atom only with earlier ones, so each pair appears once,
      // earlier atom first, and no atom pairs with itself.
      if (selfPairs) Query(p[0], p[1], p[2], atoms[i], *selfPairs);
      Entry*& head = m_heads[static_cast<std::uint64_t>(key) & m_mask];
      e.next = head;
      head = &e;
    }
  }

  void Query(float x, float y, float z, ZQAtomBase* queryAtom, Records& out) const {
    const std::int64_t key = KeyOf(x, y, z);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          // Searches the 27 cells around the point. Casting the signed key to unsigned before
          // masking gives every key, negative ones included, one fixed bucket.
          const std::int64_t k = key + 239 * dx + 137 * dy + 13 * dz;
          for (const Entry* e = m_heads[static_cast<std::uint64_t>(k) & m_mask]; e; e = e->next) {
            double d2;
            // A bucket mixes cells; the key test skips other keys, and distinct cells sharing a
            // key are still filtered by the distance.
            if (e->key == k && Close(e->xyz, x, y, z, m_max2, d2))
              out.push_back({e->atom, queryAtom, d2});
          }
        }
  }

 private:
  struct Entry {
    Entry* next;
    ZQAtomBase* atom;
    std::int32_t key;
    float xyz[3];
  };

  std::int64_t CellOf(float coordinate) const {
    // Truncation toward zero makes cell 0 twice as wide, which only widens it, so points within
    // the maximum differ by at most one cell per axis. E.g. with maxDist 2, x = 5.3 gives cell 2
    // and x = -3 gives cell -1; NaN gives cell 0.
    const double t = static_cast<double>(coordinate) * m_reciprocal;
    constexpr double kLimit = 1 << 20;
    if (!(t == t)) return 0;
    if (t > kLimit) return static_cast<std::int64_t>(kLimit);
    if (t < -kLimit) return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(t);
  }
  std::int64_t KeyOf(float x, float y, float z) const {
    return 239 * CellOf(x) + 137 * CellOf(y) + 13 * CellOf(z);
  }

  double m_max2;
  double m_reciprocal;
  std::uint64_t m_mask = 1;
  std::vector<Entry> m_entries;
  std::vector<Entry*> m_heads;
};

class ZQNearestNbrErrorImpl final : public ZQNearestNbrsImpl {
 public:
  ZQNearestNbrErrorImpl() : ZQNearestNbrsImpl(0.0) {}
  ZQIterBase<ZQNbrs>* GetNbrs(float, float, float) const override { return Nothing(); }
  ZQIterBase<ZQNbrs>* GetNbrs(const ZQAtomBase*) const override { return Nothing(); }
  ZQIterBase<ZQNbrs>* GetNbrs(const ZQMolBase&) const override { return Nothing(); }

 private:
  // Each query on a failed construction warns and returns an empty iterator, not null.
  static ZQIterBase<ZQNbrs>* Nothing() {
    ZQGlobalErrorHandler.Warning("%s", "No ZQNbrs to return");
    return Empty();
  }
};

// The three queries over one per-point search.
class PointSearchImpl : public ZQNearestNbrsImpl {
 public:
  ZQIterBase<ZQNbrs>* GetNbrs(float x, float y, float z) const override {
    auto out = std::make_unique<Records>();
    Collect(x, y, z, nullptr, *out);
    return Hand(std::move(out));
  }
  ZQIterBase<ZQNbrs>* GetNbrs(const ZQAtomBase* atom) const override {
    float p[3] = {0.0f, 0.0f, 0.0f};
    // The position comes from the owning molecule, or the origin without one; an indexed atom that
    // has not moved matches itself at squared distance 0.
    if (const ZQMolBase* owner = atom->OwnerMol()) owner->GetCoords(atom, p);
    auto out = std::make_unique<Records>();
    Collect(p[0], p[1], p[2], const_cast<ZQAtomBase*>(atom), *out);
    return Hand(std::move(out));
  }
  ZQIterBase<ZQNbrs>* GetNbrs(const ZQMolBase& query) const override {
    // A query molecule without coordinates gives null; otherwise all matches go into one vector,
    // grouped by query atom in iteration order.
    CoordBuffer coords(3 * static_cast<std::size_t>(query.AtomIdxLimit()), 0.0f);
    if (!query.GetCoords(coords.data())) return nullptr;
    auto out = std::make_unique<Records>();
    for (ZQIterHolder<ZQAtomBase> a(query.IterAtoms()); !a.AtEnd(); ++a) {
      const float* p = coords.data() + 3 * a->GetIdx();
      Collect(p[0], p[1], p[2], a.Target(), *out);
    }
    return Hand(std::move(out));
  }

 protected:
  using ZQNearestNbrsImpl::ZQNearestNbrsImpl;
  virtual void Collect(float x, float y, float z, ZQAtomBase* queryAtom, Records& out) const = 0;
};

class ZQAllByAllImpl final : public PointSearchImpl {
 public:
  ZQAllByAllImpl(const ZQMolBase& mol, double maxDist)
      : PointSearchImpl(maxDist),
        m_atoms(mol.IterAtoms()),
        m_coords(3 * static_cast<std::size_t>(mol.AtomIdxLimit()), 0.0f) {
    FetchIndexedCoords(mol, m_coords.data());
  }

 private:
  void Collect(float x, float y, float z, ZQAtomBase* queryAtom, Records& out) const override {
    // Collect is const but rewinds and steps the held iterator, hence the mutable member.
    for (m_atoms.ToFirst(); !m_atoms.AtEnd(); ++m_atoms) {
      // Atoms added to the molecule after the copy have no coordinates here.
      const std::size_t at = 3 * static_cast<std::size_t>(m_atoms->GetIdx());
      double d2;
      if (at < m_coords.size() && Close(&m_coords[at], x, y, z, m_maxDist2, d2))
        out.push_back({m_atoms.Target(), queryAtom, d2});
    }
  }

  mutable ZQIterHolder<ZQAtomBase> m_atoms;
  std::vector<float> m_coords;
};

class ZQZCoordSortImpl final : public PointSearchImpl {
 public:
  ZQZCoordSortImpl(const ZQMolBase& mol, double maxDist) : PointSearchImpl(maxDist), m_maxDist(maxDist) {
    CoordBuffer coords(3 * static_cast<std::size_t>(mol.AtomIdxLimit()), 0.0f);
    FetchIndexedCoords(mol, coords.data());
    m_entries = SortedByZ(AtomsOf(mol), coords.data());
  }

 private:
  void Collect(float x, float y, float z, ZQAtomBase* queryAtom, Records& out) const override {
    const double low = static_cast<double>(z) - m_maxDist;
    const double high = static_cast<double>(z) + m_maxDist;
    // Any entry inside [low, high]: the bounds are exclusive and close in on
    // each other until one is found or none is left between them.
    std::ptrdiff_t lo = -1, hi = static_cast<std::ptrdiff_t>(m_entries.size()), found = -1;
    while (hi - lo > 1) {
      const std::ptrdiff_t mid = lo + (hi - lo) / 2;
      const double zm = m_entries[mid].xyz[2];
      if (zm < low) {
        lo = mid;
      } else if (zm > high) {
        hi = mid;
      } else {
        found = mid;
        break;
      }
    }
    // Sorted z makes the entries inside the window contiguous, so scanning down and up from the
    // hit covers them all. E.g. with z values 0, 1, 2, 5, query z 1.5 and maxDist 1, the hit is
    // index 1, the downward scan keeps only it, and the upward scan stops at 5.
    if (found < 0) return;
    double d2;
    for (std::ptrdiff_t i = found; i >= 0 && m_entries[i].xyz[2] >= low; --i)
      if (Close(m_entries[i].xyz, x, y, z, m_maxDist2, d2)) out.push_back({m_entries[i].atom, queryAtom, d2});
    for (std::size_t i = static_cast<std::size_t>(found) + 1;
         i < m_entries.size() && m_entries[i].xyz[2] <= high; ++i)
      if (Close(m_entries[i].xyz, x, y, z, m_maxDist2, d2)) out.push_back({m_entries[i].atom, queryAtom, d2});
  }

  // The z window needs the plain distance; Close uses the squared one.
  double m_maxDist;
  std::vector<ZEntry> m_entries;
};

class ZQLocalHashImpl final : public PointSearchImpl {
 public:
  ZQLocalHashImpl(const ZQMolBase& mol, double maxDist)
      : PointSearchImpl(maxDist), m_table(Build(mol, maxDist)) {}

 private:
  static SpatialHash Build(const ZQMolBase& mol, double maxDist) {
    CoordBuffer coords(3 * static_cast<std::size_t>(mol.AtomIdxLimit()), 0.0f);
    FetchIndexedCoords(mol, coords.data());
    // The table keeps copies of the positions, so the buffer may go; returning it by value builds
    // or moves it, which keeps its pointers valid.
    return SpatialHash(AtomsOf(mol), coords.data(), maxDist, nullptr);
  }
  void Collect(float x, float y, float z, ZQAtomBase* queryAtom, Records& out) const override {
    m_table.Query(x, y, z, queryAtom, out);
  }

  SpatialHash m_table;
};

// Tests each unordered pair once, i < j in molecule order; the work grows with the square of the
// atom count.
void SelfAllByAll(const std::vector<ZQAtomBase*>& atoms, const float* coords, double max2,
                  Records& out) {
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    const float* p = coords + 3 * atoms[i]->GetIdx();
    for (std::size_t j = i + 1; j < atoms.size(); ++j) {
      const float* q = coords + 3 * atoms[j]->GetIdx();
      double d2;
      if (Close(p, q[0], q[1], q[2], max2, d2)) out.push_back({atoms[i], atoms[j], d2});
    }
  }
}

void SelfZSorted(const std::vector<ZQAtomBase*>& atoms, const float* coords, double maxDist,
                 Records& out) {
  const std::vector<ZEntry> entries = SortedByZ(atoms, coords);
  const double max2 = maxDist * maxDist;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Later entries only rise in z, so the scan stops at the first one past z_i + maxDist; each
    // pair is tested once, from its lower-z member.
    const double reach = static_cast<double>(entries[i].xyz[2]) + maxDist;
    for (std::size_t j = i + 1; j < entries.size() && entries[j].xyz[2] <= reach; ++j) {
      const float* q = entries[j].xyz;
      double d2;
      if (Close(entries[i].xyz, q[0], q[1], q[2], max2, d2))
        out.push_back({entries[i].atom, entries[j].atom, d2});
    }
  }
}

}  // namespace

ZQNearestNbrs::ZQNearestNbrs(const ZQMolBase& mol, double maxDist, unsigned method) {
  // An empty molecule or a maximum that is not positive (NaN included) selects the error
  // implementation.
  if (!mol.HasAtoms()) {
    ZQGlobalErrorHandler.Warning("%s", "No atoms in molecule passed to ZQNearestNbrs");
    m_impl = new ZQNearestNbrErrorImpl;
  } else if (!(maxDist > 0.0)) {
    ZQGlobalErrorHandler.Warning("%s", "maxdist passed to ZQNearestNbrs must be greater than 0.0");
    m_impl = new ZQNearestNbrErrorImpl;
  } else {
    switch (ChooseMethod(method, mol.AtomCount())) {
      case kAllByAll:
        m_impl = new ZQAllByAllImpl(mol, maxDist);
        break;
      case kZSorted:
        m_impl = new ZQZCoordSortImpl(mol, maxDist);
        break;
      default:
        m_impl = new ZQLocalHashImpl(mol, maxDist);
        break;
    }
  }
}

ZQNearestNbrs::~ZQNearestNbrs() { delete m_impl; }

ZQIterBase<ZQNbrs>* ZQNearestNbrs::GetNbrs(float x, float y, float z) const {
  return m_impl->GetNbrs(x, y, z);
}
ZQIterBase<ZQNbrs>* ZQNearestNbrs::GetNbrs(const ZQAtomBase* atom) const { return m_impl->GetNbrs(atom); }
ZQIterBase<ZQNbrs>* ZQNearestNbrs::GetNbrs(const ZQMolBase& query) const { return m_impl->GetNbrs(query); }

ZQIterBase<ZQNbrs>* ZQGetNbrs(const ZQMolBase& indexed, const ZQMolBase& query, double maxDist,
                              unsigned method) {
  // The index lives only for this call; the returned iterator owns its records.
  const ZQNearestNbrs search(indexed, maxDist, method);
  return search.GetNbrs(query);
}

ZQIterBase<ZQNbrs>* ZQGetSelfNbrs(const ZQMolBase& mol, const float* coords, double maxDist,
                                  unsigned method) {
  const unsigned n = mol.AtomCount();
  // coords must hold three floats per atom index up to AtomIdxLimit; atoms with a NaN z are
  // skipped only by the z-sorted method.
  if (n < 2 || !(maxDist > 0.0)) return Empty();
  const std::vector<ZQAtomBase*> atoms = AtomsOf(mol);
  auto out = std::make_unique<Records>();
  switch (ChooseMethod(method, n)) {
    case kAllByAll:
      SelfAllByAll(atoms, coords, maxDist * maxDist, *out);
      break;
    case kZSorted:
      SelfZSorted(atoms, coords, maxDist, *out);
      break;
    default:
      // Building the table fills out through its self-pair mode; the table itself is discarded at
      // once.
      const SpatialHash table(atoms, coords, maxDist, out.get());
      break;
  }
  return Hand(std::move(out));
}

ZQIterBase<ZQNbrs>* ZQGetSelfNbrs(const ZQMolBase& mol, const double* coords, double maxDist,
                                  unsigned method) {
  // Reads 3 × AtomIdxLimit doubles, so coords must be that long; the values are narrowed to float.
  const std::size_t count = 3 * static_cast<std::size_t>(mol.AtomIdxLimit());
  CoordBuffer narrow(count);
  for (std::size_t i = 0; i < count; ++i) narrow[i] = static_cast<float>(coords[i]);
  return ZQGetSelfNbrs(mol, narrow.data(), maxDist, method);
}

ZQIterBase<ZQNbrs>* ZQGetSelfNbrs(const ZQMolBase& mol, double maxDist, unsigned method) {
  CoordBuffer coords(3 * static_cast<std::size_t>(mol.AtomIdxLimit()), 0.0f);
  // A molecule without coordinates gives null here, while too few atoms give an empty iterator.
  if (!mol.GetCoords(coords.data())) return nullptr;
  return ZQGetSelfNbrs(mol, coords.data(), maxDist, method);
}

}  // namespace ROVeza
