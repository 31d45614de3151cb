/*
 * Implements the match object, whose pairs live in a pooled body reached through one owned
 * pointer, plus iterator adapters and copying for any match type. Copies from another ZQMatch copy
 * the pair vectors directly; copies from other match types go through that match's pair iterators.
 * The owning match iterator deletes its matches and deep-copies them when it is copied.
 */
#include "chem/notation/match.h"

namespace ROVeza {

using ZQSystem::ZQIterBase;
using ZQSystem::ZQIterHolder;

ZQMatch::ZQMatch() : m_body(new ZQMatchBody) {}
ZQMatch::ZQMatch(const std::vector<ZQMatchPair<ZQAtomBase>>& atoms) : m_body(new ZQMatchBody) {
  m_body->atoms = atoms;
}
ZQMatch::ZQMatch(const std::vector<ZQMatchPair<ZQBondBase>>& bonds) : m_body(new ZQMatchBody) {
  m_body->bonds = bonds;
}
ZQMatch::ZQMatch(const std::vector<ZQMatchPair<ZQAtomBase>>& atoms,
                 const std::vector<ZQMatchPair<ZQBondBase>>& bonds)
    : m_body(new ZQMatchBody) {
  m_body->atoms = atoms;
  m_body->bonds = bonds;
}
// Deep copy: the new match gets its own body, so later additions to either match leave the other
// unchanged.
ZQMatch::ZQMatch(const ZQMatch& other) : ZQMatchBase(other), m_body(new ZQMatchBody(*other.m_body)) {}
ZQMatch::ZQMatch(const ZQMatchBase& other) : m_body(new ZQMatchBody) { CopyPairs(other); }
ZQMatch& ZQMatch::operator=(const ZQMatch& other) {
  if (this != &other) {
    m_body->atoms = other.m_body->atoms;
    m_body->bonds = other.m_body->bonds;
  }
  return *this;
}
ZQMatch& ZQMatch::operator=(const ZQMatchBase& other) {
  if (this != &other) {
    ZQMatchBody* old = m_body;
    m_body = new ZQMatchBody;
    CopyPairs(other);
    delete old;
  }
  return *this;
}
ZQMatch::~ZQMatch() { delete m_body; }

// Appends without clearing; both callers hand it a freshly allocated, empty body. Reserves only
// when the other match reports pairs.
void ZQMatch::CopyPairs(const ZQMatchBase& other) {
  if (const unsigned n = other.AtomPairCount(); n != 0) {
    m_body->atoms.reserve(n);
    for (ZQIterHolder<ZQMatchPair<ZQAtomBase>> p(other.AtomPairs()); !p.AtEnd(); ++p) m_body->atoms.push_back(*p);
  }
  if (const unsigned n = other.BondPairCount(); n != 0) {
    m_body->bonds.reserve(n);
    for (ZQIterHolder<ZQMatchPair<ZQBondBase>> p(other.BondPairs()); !p.AtEnd(); ++p) m_body->bonds.push_back(*p);
  }
}

// No check for duplicates or for a pattern item already paired; the answer is always true.
bool ZQMatch::AddAtomPair(ZQAtomBase* pattern, ZQAtomBase* target) {
  m_body->atoms.push_back({pattern, target});
  return true;
}
bool ZQMatch::AddBondPair(ZQBondBase* pattern, ZQBondBase* target) {
  m_body->bonds.push_back({pattern, target});
  return true;
}
void ZQMatch::Clear() {
  m_body->atoms.clear();
  m_body->bonds.clear();
}
// Returns a new iterator the caller must delete; it is given the address of the body's vector
// rather than a copy of it.
ZQIterBase<ZQMatchPair<ZQAtomBase>>* ZQMatch::GetAtoms() const {
  return new ZQSystem::ZQVectorIter<ZQMatchPair<ZQAtomBase>>(&m_body->atoms);
}
ZQIterBase<ZQMatchPair<ZQBondBase>>* ZQMatch::GetBonds() const {
  return new ZQSystem::ZQVectorIter<ZQMatchPair<ZQBondBase>>(&m_body->bonds);
}

// Wraps the match's pair iterator so each step yields the pattern item (first); the Target
// variants below yield second.
ZQIterBase<ZQAtomBase>* ZQMatchPatternAtoms(const ZQMatchBase& match) {
  return new ZQSystem::ZQDerefPtrIter<MatchConvertP<ZQAtomBase>>(MatchConvertP<ZQAtomBase>(), match.AtomPairs());
}
ZQIterBase<ZQBondBase>* ZQMatchPatternBonds(const ZQMatchBase& match) {
  return new ZQSystem::ZQDerefPtrIter<MatchConvertP<ZQBondBase>>(MatchConvertP<ZQBondBase>(), match.BondPairs());
}
ZQIterBase<ZQAtomBase>* ZQMatchTargetAtoms(const ZQMatchBase& match) {
  return new ZQSystem::ZQDerefPtrIter<MatchConvertT<ZQAtomBase>>(MatchConvertT<ZQAtomBase>(), match.AtomPairs());
}
ZQIterBase<ZQBondBase>* ZQMatchTargetBonds(const ZQMatchBase& match) {
  return new ZQSystem::ZQDerefPtrIter<MatchConvertT<ZQBondBase>>(MatchConvertT<ZQBondBase>(), match.BondPairs());
}

// A ZQMatch is copied through its copy constructor; any other match type is copied pair by pair
// through its iterators.
ZQMatchBase* ZQCopyMatch(const ZQMatchBase& match) {
  if (const auto* m = dynamic_cast<const ZQMatch*>(&match)) return new ZQMatch(*m);
  return new ZQMatch(match);
}

}  // namespace ROVeza

namespace ROVeza {

ZQOwnedMatchIter::ZQOwnedMatchIter(const ZQOwnedMatchIter& other)
    : ZQSystem::ZQIndexedIterBase<ZQMatchBase, ZQOwnedMatchIter>(other) {
  this->pos_ = 0;
  m_matches.reserve(other.m_matches.size());
  // Each match is duplicated with ZQCopyMatch, so the two iterators never delete the same match.
  for (const ZQMatchBase* m : other.m_matches) m_matches.push_back(ZQCopyMatch(*m));
}

ZQOwnedMatchIter::~ZQOwnedMatchIter() {
  for (ZQMatchBase* m : m_matches) delete m;
}

}  // namespace ROVeza
