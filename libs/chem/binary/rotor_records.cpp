/*
 * Keeps rotor marks on bonds, torsions on conformers and reference coordinate sets on the molecule
 * as generic data, and reads and writes the records that carry them. The torsion reader rebuilds
 * each conformer from a reference set by turning the marked rotors, in bond order, by the stored
 * angles. For that reason, the bond marks and reference sets must already be on the molecule when
 * the torsion record is read. The compressing writer emits torsions only when every conformer has
 * them; otherwise it emits Cartesian conformers.
 */
#include "chem/binary/rotor_records.h"

#include <cstring>
#include <memory>
#include <string>

#include "chem/binary/mol_record_support.h"
#include "chem/geometry/graph_utilities.h"
#include "chem/geometry/rigid_motions.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "platform/memory_stream.h"
#include "system/error_handler.h"
#include "system/function.h"
#include "system/iterator.h"
#include "system/tag_registry.h"

namespace ROVeza {

using Conf = ZQMCMolBase::Conf;
using ZQPlatform::zqistream;
using ZQPlatform::zqostream;

const char* ZQRotorTagName() { return "__rotorTag__"; }
const char* ZQConfTorsionTagName() { return "ZQConfTorsion"; }
const char* ZQMCMolRotorCartTagName() { return "ZQMCMolRotorCart"; }

// Each tag number is looked up once, on first use, and kept in a function-local static.
int ZQRotorTag() {
  static const int tag = ZQSystem::ZQGetTag(ZQRotorTagName());
  return tag;
}
int ZQConfTorsionTag() {
  static const int tag = ZQSystem::ZQGetTag(ZQConfTorsionTagName());
  return tag;
}
int ZQMCMolRotorCartTag() {
  static const int tag = ZQSystem::ZQGetTag(ZQMCMolRotorCartTagName());
  return tag;
}

namespace {

void WarnMismatch() { ZQSystem::ZQGlobalErrorHandler.Warning("data type mismatch found when using generic data"); }

template <class T>
bool SetTyped(ZQSystem::ZQBase& obj, int tag, const T& value) {
  ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> e(obj.GetDataIter(tag));
  if (!e.AtEnd() && !dynamic_cast<const ZQSystem::ZQBaseDataT<T>*>(e.Target())) {
    WarnMismatch();
    return false;
  }
  return obj.SetData(ZQSystem::ZQBaseDataT<T>(tag, value));
}

template <class T>
const T* GetTyped(const ZQSystem::ZQBase& obj, int tag) {
  ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> e(obj.GetDataIter(tag));
  if (e.AtEnd()) return nullptr;
  if (auto* typed = dynamic_cast<const ZQSystem::ZQBaseDataT<T>*>(e.Target())) return &typed->GetValue();
  WarnMismatch();
  return nullptr;
}

std::vector<Conf*> ConfList(const ZQMCMolBase& mol) {
  // Conformers in the molecule's iteration order; the torsion writer's active index counts in this
  // order.
  std::vector<Conf*> confs;
  for (ZQSystem::ZQIterHolder<Conf> c(mol.GetConfs()); !c.AtEnd(); ++c) confs.push_back(c.Target());
  return confs;
}

// A rotor of the torsion reader: its two atoms and the atoms that move.
struct Rotor {
  // Atom indices; each names three consecutive doubles in the work coordinates.
  unsigned first;
  unsigned second;
  std::vector<unsigned> moving;
};

// The rotors in bond order; false when a mark names an atom the molecule
// does not have.
bool BuildRotors(const ZQMolBase& mol, std::vector<Rotor>& rotors) {
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b) {
    if (!b->HasData(ZQRotorTag())) continue;
    const ZQRotorPair* pair = ZQGetRotorPair(*b.Target());
    // A marked bond whose mark is not a ZQRotorPair fails the whole build, as a missing atom does.
    if (!pair) return false;
    const ZQAtomBase* first = mol.FindAtom(ZQSystem::ZQHasIdx<ZQAtomBase>(pair->first));
    const ZQAtomBase* second = mol.FindAtom(ZQSystem::ZQHasIdx<ZQAtomBase>(pair->second));
    if (!first || !second) return false;
    Rotor rotor{pair->first, pair->second, {}};
    // The moving indices are gathered once per rotor and reused for every conformer.
    for (ZQSystem::ZQIterHolder<ZQAtomBase> a(ZQAtomsBeyondBond(first, second)); !a.AtEnd(); ++a)
      rotor.moving.push_back(a->GetIdx());
    rotors.push_back(std::move(rotor));
  }
  return true;
}

// Turns the moving atoms right-handed by t about the direction from the
// first atom to the second, the second atom fixed. Nothing when the two
// atoms coincide.
void TurnRotor(double* work, const Rotor& rotor, double t) {
  const double* p1 = work + std::size_t{rotor.first} * 3;
  const double* p2 = work + std::size_t{rotor.second} * 3;
  if (p1[0] == p2[0] && p1[1] == p2[1] && p1[2] == p2[2]) return;
  const double a[3] = {p2[0], p2[1], p2[2]};
  const double b[3] = {p1[0], p1[1], p1[2]};
  double m[9], shift[3];
  // The matrix and shift are applied, rotation first, only to the moving atoms.
  ZQAxisRotationDouble(m, shift, a, b, t);
  const unsigned n = static_cast<unsigned>(rotor.moving.size());
  ZQRotateCoords(work, rotor.moving.data(), n, m);
  ZQTranslateCoords(work, rotor.moving.data(), n, shift);
}

}  // namespace

bool ZQSetRotorPair(ZQSystem::ZQBase& bond, const ZQRotorPair& pair) { return SetTyped(bond, ZQRotorTag(), pair); }
const ZQRotorPair* ZQGetRotorPair(const ZQSystem::ZQBase& bond) {
  return GetTyped<ZQRotorPair>(bond, ZQRotorTag());
}
bool ZQSetConfTorsion(ZQSystem::ZQBase& conf, const ZQConfTorsion& torsion) {
  return SetTyped(conf, ZQConfTorsionTag(), torsion);
}
const ZQConfTorsion* ZQGetConfTorsion(const ZQSystem::ZQBase& conf) {
  return GetTyped<ZQConfTorsion>(conf, ZQConfTorsionTag());
}

const float* ZQGetRotorReferenceSets(const ZQSystem::ZQBase& mol, unsigned& floats) {
  // floats is zero whenever null is returned; the array stays owned by the molecule's data.
  floats = 0;
  ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> e(mol.GetDataIter(ZQMCMolRotorCartTag()));
  if (e.AtEnd()) return nullptr;
  auto* array = dynamic_cast<const ZQSystem::ZQBaseDataTPtr<float*>*>(e.Target());
  if (!array) {
    WarnMismatch();
    return nullptr;
  }
  floats = array->Size();
  return array->GetArray();
}

bool ZQRemoveRotorCompressionTags(ZQMCMolBase& mol) {
  // Removes all three kinds of data: conformer torsions, reference sets and bond marks. Always
  // true.
  for (Conf* conf : ConfList(mol)) conf->DeleteData(ZQConfTorsionTag());
  mol.DeleteData(ZQMCMolRotorCartTag());
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b) b->DeleteData(ZQRotorTag());
  return true;
}

}  // namespace ROVeza

namespace ZQSystem {

using ROVeza::Conf;
using ROVeza::ZQBPayloadBytes;
using ROVeza::ZQBReturn;
using ROVeza::ZQMCMolBase;
using ROVeza::ZQMolBase;
using ZQPlatform::zqistream;
using ZQPlatform::zqostream;

bool ZQMolRotorWriteFxn::Write(zqostream& out, const ZQMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  std::string payload;
  unsigned count = 0;
  unsigned position = 0;
  std::string entries;
  // position advances for every bond, marked or not, so it counts among all bonds in iteration
  // order.
  for (ZQIterHolder<ROVeza::ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b, ++position) {
    if (!b->HasData(ROVeza::ZQRotorTag())) continue;
    const ROVeza::ZQRotorPair* pair = ROVeza::ZQGetRotorPair(*b.Target());
    char end = 0;
    // The flag records which end of the bond is the pair's first atom. For example, a bond at
    // position 2 whose end atom is first gives position 2, then 'e'.
    if (pair && b->GetBeginIdx() == pair->first)
      end = 'b';
    else if (pair && b->GetEndIdx() == pair->first)
      end = 'e';
    // A missing mark, or one whose first atom is neither end of the bond, stops the write.
    if (end == 0) {
      ZQGlobalErrorHandler.Warning("Corrupted rotor data");
      return false;
    }
    ROVeza::ZQBAppendLength(entries, position);
    entries.push_back(end);
    ++count;
  }
  // With no marked bonds, nothing is written at all, not even an empty record.
  if (count == 0) return true;
  // The count must come first, so the entries are gathered separately before it.
  ROVeza::ZQBAppendLength(payload, count);
  payload += entries;
  ROVeza::ZQBWriteCollectedRecord(out, Tag(), payload);
  return true;
}

ZQBReturn ZQMolRotorReadFxn::Read(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                  ROVeza::ZQBinaryIOHandler&) const {
  // An empty record sets no marks and succeeds.
  if (sizeLow == 0 && sizeHigh == 0) return ROVeza::ZQBSuccess;
  ZQBPayloadBytes payload;
  if (!payload.Load(in, sizeLow, sizeHigh)) return ROVeza::ZQBIncorrectSize;
  const unsigned char* p = payload.Data();
  const unsigned char* end = payload.End();
  uint64_t count = 0;
  if (!ROVeza::ZQBTakeLength(p, end, count)) return ROVeza::ZQBIncorrectSize;
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t position = 0;
    // Each entry needs a length and one more byte; marks set by earlier entries stay when a later
    // one is short.
    if (!ROVeza::ZQBTakeLength(p, end, position) || p >= end) return ROVeza::ZQBIncorrectSize;
    const unsigned char which = *p++;
    if (which != 'b' && which != 'e') return ROVeza::ZQBCheckFailed;
    // A position that does not fit in 32 bits is taken as a missing bond rather than cut down.
    ROVeza::ZQBondBase* bond =
        position > 0xFFFFFFFFu ? nullptr
                               : mol.FindBond(ZQHasIdx<ROVeza::ZQBondBase>(static_cast<unsigned>(position)));
    // A bond that is not found is warned about and skipped, not treated as a failure.
    if (!bond) {
      ZQGlobalErrorHandler.Warning("rotor bond not found");
      continue;
    }
    const unsigned b = bond->GetBeginIdx(), e = bond->GetEndIdx();
    // The pair is oriented so that its first atom is the end the flag names: 'b' gives (begin,
    // end), 'e' gives (end, begin).
    ROVeza::ZQSetRotorPair(*bond, which == 'b' ? ROVeza::ZQRotorPair(b, e) : ROVeza::ZQRotorPair(e, b));
  }
  return ROVeza::ZQBSuccess;
}

ZQBReturn ZQMCMolConfTorsionsReadFxn::Read(zqistream& in, ZQMCMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                           ROVeza::ZQBinaryIOHandler&) const {
  std::vector<ROVeza::Rotor> rotors;
  // The payload is loaded before marksValid is checked.
  const bool marksValid = ROVeza::BuildRotors(mol, rotors);
  ZQBPayloadBytes payload;
  if (!payload.Load(in, sizeLow, sizeHigh) || !marksValid) return ROVeza::ZQBIncorrectSize;
  const unsigned char* p = payload.Data();
  const unsigned char* end = payload.End();
  if (p >= end) return ROVeza::ZQBIncorrectSize;
  // The first byte marks the writer's float byte order and decides whether each 4-byte angle is
  // reversed.
  const bool swap = ROVeza::ZQBFloatNeedsSwap(*p++);
  uint64_t count = 0;
  // A record with zero conformers is refused.
  if (!ROVeza::ZQBTakeLength(p, end, count) || count == 0) return ROVeza::ZQBIncorrectSize;
  unsigned floats = 0;
  const float* sets = ROVeza::ZQGetRotorReferenceSets(mol, floats);
  // One reference set holds x, y and z for every atom index below AtomIdxLimit. For example, a
  // limit of 10 gives 30 floats per set, and 90 stored floats give sets 0 to 2.
  const std::size_t setFloats = std::size_t{mol.AtomIdxLimit()} * 3;
  if (!sets || setFloats == 0) return ROVeza::ZQBIncorrectSize;
  // Conformers are made from a few bytes each: refuse sets of conformers
  // that would hold an unreasonable number of positions.
  if (count * mol.AtomIdxLimit() > ROVeza::ZQBMaxConformerPositions) return ROVeza::ZQBIncorrectSize;
  // Floats beyond the last whole set are ignored.
  const std::size_t setCount = floats / setFloats;
  const std::size_t rotorCount = rotors.size();
  // Existing conformers go only after the header checks pass. A later failure leaves just the
  // conformers made so far.
  mol.DeleteAllConfs();
  std::vector<double> work(setFloats);
  std::vector<float> coords(setFloats);
  for (uint64_t k = 0; k < count; ++k) {
    uint64_t ref = 0;
    if (!ROVeza::ZQBTakeLength(p, end, ref)) return ROVeza::ZQBIncorrectSize;
    // Each conformer needs one 4-byte angle per rotor after its reference index.
    if (static_cast<std::size_t>(end - p) < rotorCount * 4) return ROVeza::ZQBIncorrectSize;
    ROVeza::ZQConfTorsion torsion;
    torsion.refConf = static_cast<uint32_t>(ref);
    torsion.count = static_cast<uint32_t>(rotorCount);
    torsion.torsions.resize(rotorCount);
    for (std::size_t r = 0; r < rotorCount; ++r, p += 4) {
      unsigned char bytes[4] = {p[0], p[1], p[2], p[3]};
      if (swap) std::swap(bytes[0], bytes[3]), std::swap(bytes[1], bytes[2]);
      std::memcpy(&torsion.torsions[r], bytes, 4);
    }
    // A reference index is checked only after its angles are consumed, and one without a set fails
    // the read.
    if (ref >= setCount) return ROVeza::ZQBIncorrectSize;
    const float* set = sets + ref * setFloats;
    for (std::size_t i = 0; i < setFloats; ++i) work[i] = set[i];
    // Rotors turn in bond order, each acting on the coordinates left by the one before; zero
    // angles are skipped.
    for (std::size_t r = 0; r < rotorCount; ++r)
      if (torsion.torsions[r] != 0.0f) ROVeza::TurnRotor(work.data(), rotors[r], torsion.torsions[r]);
    for (std::size_t i = 0; i < setFloats; ++i) coords[i] = static_cast<float>(work[i]);
    Conf* conf = mol.NewConf(coords.data());
    conf->SetDimension(3);
    ROVeza::ZQSetConfTorsion(*conf, torsion);
  }
  uint64_t active = 0;
  // The trailing active index is optional. One that is absent, unreadable or not below
  // ConfIdxLimit becomes 0.
  if (p < end && (!ROVeza::ZQBTakeLength(p, end, active) || active >= mol.ConfIdxLimit())) active = 0;
  mol.SetActiveConf(mol.GetConf(ZQHasIdx<Conf>(static_cast<unsigned>(active))));
  return ROVeza::ZQBSuccess;
}

ZQBReturn ZQMCMolConfTorsionsDefaultReadFxn::Read(zqistream& in, ZQMCMolBase& mol, uint32_t sizeLow,
                                                  uint32_t sizeHigh, ROVeza::ZQBinaryIOHandler& handler) const {
  // The rotor data are stripped whatever the result, so only the conformers built from them
  // remain.
  const ZQBReturn result = ZQMCMolConfTorsionsReadFxn::Read(in, mol, sizeLow, sizeHigh, handler);
  ROVeza::ZQRemoveRotorCompressionTags(mol);
  return result;
}

bool ZQMCMolConfTorsionsWriteFxn::Write(zqostream& out, const ZQMCMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  const std::vector<Conf*> confs = ROVeza::ConfList(mol);
  std::string payload;
  // The byte-order mark comes first, then the conformer count.
  payload.push_back(static_cast<char>(ROVeza::ZQBFloatByteOrderMark()));
  ROVeza::ZQBAppendLength(payload, confs.size());
  const Conf* current = mol.GetActiveConf();
  unsigned active = 0;
  static const ROVeza::ZQConfTorsion none;
  for (unsigned p = 0; p < confs.size(); ++p) {
    if (confs[p] == current) active = p;
    const ROVeza::ZQConfTorsion* t = ROVeza::ZQGetConfTorsion(*confs[p]);
    if (!t) t = &none;
    ROVeza::ZQBAppendLength(payload, t->refConf);
    // t->count angles are written, padded with 0 when torsions is shorter. The reader takes
    // exactly one angle per marked bond, so count must match that number.
    for (uint32_t r = 0; r < t->count; ++r)
      ROVeza::ZQBAppendValue<float>(payload, r < t->torsions.size() ? t->torsions[r] : 0.0f);
  }
  // The active index is appended only when it is not the first conformer; the reader takes a
  // missing index as 0.
  if (active != 0) ROVeza::ZQBAppendLength(payload, active);
  ROVeza::ZQBWriteCollectedRecord(out, Tag(), payload);
  return true;
}

bool ZQMCMolRotCompressWriteFxn::Write(zqostream& out, const ZQMCMolBase& mol,
                                       ROVeza::ZQBinaryIOHandler& handler) const {
  const std::vector<Conf*> confs = ROVeza::ConfList(mol);
  // A molecule without conformers writes nothing.
  if (confs.empty()) return true;
  for (const Conf* conf : confs)
    if (!conf->HasData(ROVeza::ZQConfTorsionTag())) return ROVeza::ZQBWriteCartConfRecord(out, mol, Tag());
  static const ZQMCMolConfTorsionsWriteFxn torsions;
  return torsions.Write(out, mol, handler);
}

}  // namespace ZQSystem
