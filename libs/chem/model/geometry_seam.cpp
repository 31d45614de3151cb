/*
 * The torsion services are two process-wide atomic function pointers, set by ZQSetConfTorsionFns
 * and read by the two torsion calls, which give 0 or false while unset. The chain owns its
 * transforms as raw pointers in a deque: copying, Add and Append store new CreateCopy results,
 * Clear and the destructor delete them, and ZQApplyTransformChain visits them in order through the
 * iterator from Transforms.
 */
#include "chem/model/geometry_seam.h"

#include <atomic>

namespace ROVeza {

namespace {

// Release stores paired with acquire loads let one thread install the services for others; the two
// pointers are stored one after the other, so a reader may see the first set before the second.
std::atomic<ZQConfTorsionFn> g_torsion{nullptr};
std::atomic<ZQConfSetTorsionFn> g_setTorsion{nullptr};

}  // namespace

ZQTransformChain::ZQTransformChain(const ZQTransformChain& other) {
  for (const ZQTransBase* t : other.m_transforms) m_transforms.push_back(t->CreateCopy());
}

// The copy is built before Clear, so if copying fails the old transforms remain; after the swap
// the temporary holds the emptied deque and deletes nothing.
ZQTransformChain& ZQTransformChain::operator=(const ZQTransformChain& other) {
  if (this != &other) {
    ZQTransformChain copy(other);
    Clear();
    m_transforms.swap(copy.m_transforms);
  }
  return *this;
}

void ZQTransformChain::Add(const ZQTransBase& transform) { Adopt(transform.CreateCopy()); }

void ZQTransformChain::Adopt(ZQTransBase* transform) {
  if (transform != nullptr) m_transforms.push_back(transform);
}

void ZQTransformChain::Append(const ZQTransformChain& other) {
  // A copy first, so that appending a chain to itself doubles it.
  std::deque<ZQTransBase*> copies;
  for (const ZQTransBase* t : other.m_transforms) copies.push_back(t->CreateCopy());
  m_transforms.insert(m_transforms.end(), copies.begin(), copies.end());
}

// For a chain T1, T2, T3, out gains T3⁻¹, T2⁻¹, T1⁻¹; if T2 has no inverse, out gains only T3⁻¹
// and the result is false.
bool ZQTransformChain::Invert(ZQTransformChain& out) const {
  // Inverses of this chain are collected first, so that a chain may invert
  // into itself.
  std::deque<ZQTransBase*> inverses;
  bool complete = true;
  for (auto it = m_transforms.rbegin(); it != m_transforms.rend(); ++it) {
    ZQTransBase* inverse = (*it)->Inverse();
    if (inverse == nullptr) {
      complete = false;
      break;
    }
    inverses.push_back(inverse);
  }
  // Appending rather than replacing keeps whatever out already held in front of the inverses.
  out.m_transforms.insert(out.m_transforms.end(), inverses.begin(), inverses.end());
  return complete;
}

void ZQTransformChain::Clear() {
  for (ZQTransBase* t : m_transforms) delete t;
  m_transforms.clear();
}

ZQSystem::ZQIterBase<ZQTransBase>* ZQTransformChain::Transforms() const {
  return new ZQSystem::ZQDequePtrIter<ZQTransBase>(&m_transforms);
}

void ZQApplyTransformChain(const ZQTransformChain& chain, float* coords, unsigned n,
                           int dimension) {
  // Any other dimension returns before an iterator is requested, so the chain is not walked at
  // all.
  if (dimension != 2 && dimension != 3) return;
  for (ZQSystem::ZQIterHolder<ZQTransBase> t(chain.Transforms()); !t.AtEnd(); ++t) {
    if (dimension == 3)
      t->Transform(coords, n);
    else
      t->Transform2D(coords, n);
  }
}

// Passing null for either pointer returns that service to its 0 or false fallback.
void ZQSetConfTorsionFns(ZQConfTorsionFn torsion, ZQConfSetTorsionFn setTorsion) {
  g_torsion.store(torsion, std::memory_order_release);
  g_setTorsion.store(setTorsion, std::memory_order_release);
}

double ZQConfTorsionOfAtoms(const ZQConfBaseT<float, 3>& conf, const ZQAtomBase* a,
                            const ZQAtomBase* b, const ZQAtomBase* c, const ZQAtomBase* d) {
  const ZQConfTorsionFn fn = g_torsion.load(std::memory_order_acquire);
  // The pointer is loaded once, so the test and the call use the same function even if another
  // thread installs new services meanwhile.
  return fn != nullptr ? fn(conf, a, b, c, d) : 0.0;
}

bool ZQConfSetTorsion(ZQConfBaseT<float, 3>& conf, const ZQAtomBase* a, const ZQAtomBase* b,
                      const ZQAtomBase* c, const ZQAtomBase* d, double angle) {
  const ZQConfSetTorsionFn fn = g_setTorsion.load(std::memory_order_acquire);
  return fn != nullptr && fn(conf, a, b, c, d, angle);
}

}  // namespace ROVeza
