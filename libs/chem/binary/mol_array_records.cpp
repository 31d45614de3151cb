// Records that carry one value per atom or bond in position order (numbers
// led by a byte-order mark, or zero-terminated texts), and the records of
// the generic data of single atoms and bonds.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "chem/binary/generic_data.h"
#include "chem/binary/mol_record_support.h"
#include "chem/binary/mol_records.h"
#include "chem/binary/scratch_streams.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mol_base.h"
#include "system/error_handler.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;
using ZQPlatform::zqistream;
using ZQPlatform::zqostream;

// Tag, size, mark and the 4-byte values.
template <class V>
void WriteNumberArray(zqostream& out, const char* tag, unsigned char mark, const std::vector<V>& values) {
  // The payload is the mark byte followed by the values' bytes exactly as they sit in memory, so
  // the reader's mark check decides whether to swap. Three floats make a 13-byte payload.
  std::string payload;
  payload.reserve(values.size() * sizeof(V) + 1);
  payload.push_back(static_cast<char>(mark));
  payload.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(V));
  ZQBWriteCollectedRecord(out, tag, payload);
}

// Loads a number array of `perItem` 4-byte words for each of `count`
// items; 4 with the warning when the size does not fit. On success `words`
// holds the values in the reader's byte order.
template <class V>
ZQBReturn ReadNumberArray(zqistream& in, uint32_t sizeLow, uint32_t sizeHigh, uint64_t count, unsigned perItem,
                          bool isFloat, const char* warning, std::vector<V>& words) {
  ZQBPayloadBytes payload;
  if (!payload.Load(in, sizeLow, sizeHigh)) return ZQBIncorrectSize;
  // The mark is the first payload byte. Float and integer arrays use separate mark checks, chosen
  // by isFloat.
  const unsigned char mark = payload.Data()[0];
  const bool swap = isFloat ? ZQBFloatNeedsSwap(mark) : ZQBIntNeedsSwap(mark);
  // The size must be exactly one mark byte plus count × perItem words of 4 bytes, computed in 64
  // bits. For 5 atoms with 3 coordinates each that is 1 + 60 = 61 bytes. Any other size returns
  // ZQBIncorrectSize after the warning, and `words` is left untouched.
  if (static_cast<uint64_t>(payload.Size()) - 1 != count * perItem * 4) {
    ZQSystem::ZQGlobalErrorHandler.Warning(std::string(warning));
    return ZQBIncorrectSize;
  }
  words.resize(static_cast<size_t>(count) * perItem);
  // The copy skips the mark byte. The guard keeps memcpy from being handed the data pointer of an
  // empty vector.
  if (!words.empty()) std::memcpy(words.data(), payload.Data() + 1, words.size() * 4);
  // Swapping reverses each 4-byte word in place, so V is expected to be 4 bytes wide.
  if (swap) {
    for (V& w : words) {
      unsigned char b[4];
      std::memcpy(b, &w, 4);
      std::reverse(b, b + 4);
      std::memcpy(&w, b, 4);
    }
  }
  return ZQBSuccess;
}

// NaN compares unequal to everything, so it is tested separately to count as a value worth
// writing. -0.0 compares equal to 0 and does not count here.
bool NotZero(float v) { return v != 0.0f || std::isnan(v); }

// The atoms (bonds) in position order.
std::vector<ZQAtomBase*> AtomsInOrder(const ZQMolBase& mol) {
  // Position order is the molecule's iteration order. The readers pair the i-th stored value with
  // the i-th entry of this list.
  std::vector<ZQAtomBase*> atoms;
  atoms.reserve(mol.AtomCount());
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(a.Target());
  return atoms;
}

std::vector<ZQBondBase*> BondsInOrder(const ZQMolBase& mol) {
  std::vector<ZQBondBase*> bonds;
  bonds.reserve(mol.BondCount());
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) bonds.push_back(b.Target());
  return bonds;
}

// A per-atom float array: written when some value is not 0.
template <class Get>
bool WriteAtomFloats(zqostream& out, const char* tag, const ZQMolBase& mol, Get get) {
  // A molecule without atoms, or one whose values are all zero, gets no record at all. The return
  // value is true in every case.
  if (!mol.HasAtoms()) return true;
  std::vector<float> values;
  values.reserve(mol.AtomCount());
  bool any = false;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    values.push_back(get(*a));
    // Once one value is non-zero the whole array is written, zeros included, since each value's
    // position is what pairs it with its atom.
    any = any || NotZero(values.back());
  }
  if (any) WriteNumberArray(out, tag, ZQBFloatByteOrderMark(), values);
  return true;
}

// Each item's 4-byte value to the items in position order.
template <class Item, class Set, class V>
void ApplyValues(const std::vector<Item*>& items, const std::vector<V>& values, Set set) {
  // `values` must hold at least items.size() entries. ReadItemValues ensures this because
  // ReadNumberArray sized it to items.size() with one word per item.
  for (size_t i = 0; i < items.size(); ++i) set(*items[i], values[i]);
}

// The integer types of the items; written when one is not 0.
template <class Item>
void WriteIntTypes(zqostream& out, const char* tag, const std::vector<Item*>& items) {
  // Callers pass the list already in position order. An empty list leaves `any` false and writes
  // nothing.
  std::vector<int32_t> values;
  values.reserve(items.size());
  bool any = false;
  for (const Item* item : items) {
    values.push_back(item->GetIntType());
    any = any || values.back() != 0;
  }
  if (any) WriteNumberArray(out, tag, ZQBIntByteOrderMark(), values);
}

// A one-value-per-item array read and applied in position order.
template <class V, class Item, class Set>
ZQBReturn ReadItemValues(zqistream& in, uint32_t sizeLow, uint32_t sizeHigh, const std::vector<Item*>& items,
                         const char* warning, Set set) {
  // A record of size zero is accepted as empty and the stream is not read.
  if (sizeLow == 0 && sizeHigh == 0) return ZQBSuccess;
  std::vector<V> values;
  // Float element types check the float byte-order mark and integer types the integer mark. The
  // item count fixes the expected size, so a record written for a different number of items is
  // refused with ZQBIncorrectSize and nothing is applied.
  const ZQBReturn r = ReadNumberArray(in, sizeLow, sizeHigh, items.size(), 1, std::is_floating_point_v<V>,
                                      warning, values);
  if (r == ZQBSuccess) ApplyValues(items, values, set);
  return r;
}

// A text per atom, each ended by a zero byte; written when one is not empty.
template <class Get>
bool WriteAtomTexts(zqostream& out, const char* tag, const ZQMolBase& mol, Get get) {
  // Texts "C1", "" and "O2" give the 8-byte payload "C1\0\0O2\0". An empty text still takes its
  // zero byte, so later texts keep their positions.
  if (!mol.HasAtoms()) return true;
  std::string payload;
  bool any = false;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const char* text = get(*a);
    any = any || text[0] != '\0';
    payload += text;
    payload.push_back('\0');
  }
  if (any) ZQBWriteCollectedRecord(out, tag, payload);
  return true;
}

// Pairs the payload's texts with the atoms in position order and stops at whichever runs out
// first. Extra texts are ignored, and atoms past the last text keep their current value. No count
// check is made against the atoms.
template <class Set>
ZQBReturn ReadAtomTexts(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh, Set set) {
  if (sizeLow == 0 && sizeHigh == 0) return ZQBSuccess;
  ZQBPayloadBytes payload;
  if (!payload.Load(in, sizeLow, sizeHigh)) return ZQBIncorrectSize;
  const char* p = reinterpret_cast<const char*>(payload.Data());
  const char* end = reinterpret_cast<const char*>(payload.End());
  std::string last;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd() && p < end; ++a) {
    // memchr is bounded by the payload end, so a text without a terminator cannot be read past the
    // loaded bytes.
    const char* zero = static_cast<const char*>(std::memchr(p, '\0', static_cast<size_t>(end - p)));
    if (zero != nullptr) {
      set(*a, p);
      p = zero + 1;
    } else {
      // The last text without its zero byte ends at the payload end.
      last.assign(p, end);
      set(*a, last.c_str());
      p = end;
    }
  }
  return ZQBSuccess;
}

// The item at a position: the iterator moved forward, else the one whose
// index is the position.
template <class T>
T* ItemAt(ZQSystem::ZQIterBase<T>* items, uint64_t position) {
  ZQSystem::ZQIterHolder<T> it(items);
  // Positions above 32 bits are refused before the forward step's unsigned cast could wrap them.
  if (position > 0xFFFFFFFFu || it.AtEnd()) return nullptr;
  {
    // Forward works on a copy, so `it` still starts at the first item for the fallback scan.
    // Either path returns only an item whose index equals `position`. With indices 0, 1 and 3,
    // position 3 runs past the end on the walk and is found by the scan. Position 2 lands on index
    // 3, the scan finds nothing, and the result is null.
    ZQSystem::ZQIterHolder<T> walk(it);
    walk.Get()->Forward(static_cast<unsigned>(position));
    if (walk.IsValid() && walk->GetIdx() == position) return walk.Target();
  }
  for (; !it.AtEnd(); ++it)
    if (it->GetIdx() == position) return it.Target();
  return nullptr;
}

// Each item with generic data gets a record of its own: tag, length, the running count `i` in
// iteration order, then the data. Items that produce no bytes are skipped, but `i` still counts
// them, so the stored number is the item's position in iteration order, not its index.
template <class T>
bool WritePODRecords(zqostream& out, const char* tag, ZQSystem::ZQIterBase<T>* items, ZQBinaryIOHandler& handler) {
  ZQBScratchOut scratch;
  std::string collected;
  uint32_t i = 0;
  for (ZQSystem::ZQIterHolder<T> it(items); !it.AtEnd(); ++it, ++i) {
    // The scratch stream is cleared for each item so one item's bytes never carry into the next
    // record.
    scratch.Stream().Clear();
    ZQBWriteGenericData(scratch.Stream(), *it, "", handler);
    collected = scratch.Stream().GetString();
    if (collected.empty()) continue;
    ZQBWriteTagName(out, tag);
    // The length covers the encoded `i` plus the data, so the reader can take `i` and treat the
    // rest as the data's size.
    ZQBWriteDataLength32(out, static_cast<uint32_t>(ZQBDataLengthBytes32(i) + collected.size()));
    ZQBWriteDataLength32(out, i);
    out.WriteBytes(collected.data(), static_cast<uint32_t>(collected.size()));
  }
  return true;
}

template <class T>
ZQBReturn ReadPODRecord(zqistream& in, ZQSystem::ZQIterBase<T>* items, uint32_t sizeLow, uint32_t sizeHigh) {
  // The holder is made before the early returns. Release then passes the iterator to ItemAt, which
  // holds it from there.
  ZQSystem::ZQIterHolder<T> hold(items);
  if (sizeLow == 0 && sizeHigh == 0) return ZQBSuccess;
  ZQBPayloadBytes payload;
  if (!payload.Load(in, sizeLow, sizeHigh)) return ZQBIncorrectSize;
  const unsigned char* p = payload.Data();
  uint64_t position = 0;
  // The leading length-coded number is the stored position. A payload too short for it is refused.
  if (!ZQBTakeLength(p, payload.End(), position)) return ZQBIncorrectSize;
  T* item = ItemAt<T>(hold.Release(), position);
  // A position that matches no item's index yields ZQBNoParentClass, and nothing is read into the
  // molecule.
  if (item == nullptr) return ZQBNoParentClass;
  // Everything after the position is generic data, read from a scratch stream over exactly those
  // bytes.
  const uint32_t rest = static_cast<uint32_t>(payload.End() - p);
  ZQBScratchIn stream(p, rest);
  return ZQBReadPlainGenericData(stream.Stream(), *item, rest, 0);
}

}  // namespace

}  // namespace ROVeza

namespace ZQSystem {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using ROVeza::ZQBReturn;
using ROVeza::ZQMolBase;
using ZQPlatform::zqistream;
using ZQPlatform::zqostream;

bool ZQMolFloatCoordWriteFxn::Write(zqostream& out, const ZQMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  // Conformers carry their own coordinates.
  if (!mol.HasAtoms() || mol.IsA(ZQTypeIdOf<ROVeza::ZQMCMolBase>())) return true;
  // GetCoords fills a buffer indexed by atom index, 3 floats per index up to AtomIdxLimit. This
  // can exceed the atom count when indices have gaps, so only live atoms are then packed, in
  // position order. Two atoms give 6 floats and a 25-byte payload.
  std::vector<float> all(static_cast<size_t>(mol.AtomIdxLimit()) * 3, 0.0f);
  mol.GetCoords(all.data());
  std::vector<float> values;
  values.reserve(static_cast<size_t>(mol.AtomCount()) * 3);
  bool any = false;
  for (ROVeza::AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const float* xyz = &all[static_cast<size_t>(a->GetIdx()) * 3];
    for (int k = 0; k < 3; ++k) {
      // The bit pattern is tested rather than the value, so NaN also counts and only +0.0 is
      // treated as unset.
      uint32_t bits;
      std::memcpy(&bits, &xyz[k], 4);
      any = any || bits != 0;  // -0.0 counts as a coordinate
      values.push_back(xyz[k]);
    }
  }
  if (any) ROVeza::WriteNumberArray(out, Tag(), ROVeza::ZQBFloatByteOrderMark(), values);
  return true;
}

ZQBReturn ZQMolFloatCoordReadFxn::Read(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                       ROVeza::ZQBinaryIOHandler&) const {
  if (sizeLow == 0 && sizeHigh == 0) return ROVeza::ZQBSuccess;
  std::vector<float> values;
  // The record must hold exactly three floats per atom. Any other size leaves the coordinates
  // untouched.
  const ZQBReturn r = ROVeza::ReadNumberArray(in, sizeLow, sizeHigh, mol.AtomCount(), 3, true,
                                              "size of coordinate array appears to be corrupt", values);
  if (r != ROVeza::ZQBSuccess) return r;
  std::vector<float> all(static_cast<size_t>(mol.AtomIdxLimit()) * 3, 0.0f);
  // The current coordinates are read first so that slots for unused indices keep their values when
  // the whole buffer is written back.
  mol.GetCoords(all.data());
  size_t i = 0;
  for (ROVeza::AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a, i += 3)
    std::memcpy(&all[static_cast<size_t>(a->GetIdx()) * 3], &values[i], 3 * sizeof(float));
  mol.SetCoords(all.data());
  // The dimension becomes 3 after a successful read, even when every coordinate read was zero.
  mol.SetDimension(3);
  return ROVeza::ZQBSuccess;
}

bool ZQMolPartialChargeWriteFxn::Write(zqostream& out, const ZQMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  // Values are stored as 4-byte floats whatever width the getter returns.
  return ROVeza::WriteAtomFloats(out, Tag(), mol,
                                 [](const ZQAtomBase& a) { return static_cast<float>(a.GetPartialCharge()); });
}

ZQBReturn ZQMolPartialChargeReadFxn::Read(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                     ROVeza::ZQBinaryIOHandler&) const {
  // The atom list is built at read time, so the record must hold exactly one float per atom of the
  // molecule as it stands.
  return ROVeza::ReadItemValues<float>(in, sizeLow, sizeHigh, ROVeza::AtomsInOrder(mol), "size of partial charge array appears to be corrupt",
                                  [](ZQAtomBase& a, float v) { a.SetPartialCharge(v); });
}

bool ZQMolRadiiWriteFxn::Write(zqostream& out, const ZQMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  return ROVeza::WriteAtomFloats(out, Tag(), mol,
                                 [](const ZQAtomBase& a) { return static_cast<float>(a.GetRadius()); });
}

ZQBReturn ZQMolRadiiReadFxn::Read(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                     ROVeza::ZQBinaryIOHandler&) const {
  return ROVeza::ReadItemValues<float>(in, sizeLow, sizeHigh, ROVeza::AtomsInOrder(mol), "size of radii array appears to be corrupt",
                                  [](ZQAtomBase& a, float v) { a.SetRadius(static_cast<double>(v)); });
}

bool ZQMolAtomIntTypeWriteFxn::Write(zqostream& out, const ZQMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  // The HasAtoms check keeps a molecule without atoms from producing a record. Atom types that are
  // 0 everywhere also produce none.
  if (mol.HasAtoms()) ROVeza::WriteIntTypes(out, Tag(), ROVeza::AtomsInOrder(mol));
  return true;
}

ZQBReturn ZQMolAtomIntTypeReadFxn::Read(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                     ROVeza::ZQBinaryIOHandler&) const {
  return ROVeza::ReadItemValues<int32_t>(in, sizeLow, sizeHigh, ROVeza::AtomsInOrder(mol), "size of integer type array appears to be corrupt",
                                  [](ZQAtomBase& a, int32_t v) { a.SetIntType(v); });
}

bool ZQMolBondIntTypeWriteFxn::Write(zqostream& out, const ZQMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  // Bond types are gated on atoms too. A molecule with atoms but no bonds passes an empty list and
  // writes nothing.
  if (mol.HasAtoms()) ROVeza::WriteIntTypes(out, Tag(), ROVeza::BondsInOrder(mol));
  return true;
}

ZQBReturn ZQMolBondIntTypeReadFxn::Read(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                     ROVeza::ZQBinaryIOHandler&) const {
  // The read side sizes the expected array by the current bond count.
  return ROVeza::ReadItemValues<int32_t>(in, sizeLow, sizeHigh, ROVeza::BondsInOrder(mol), "size of integer type array appears to be corrupt",
                                  [](ZQBondBase& b, int32_t v) { b.SetIntType(v); });
}

bool ZQMolAtomNamesWriteFxn::Write(zqostream& out, const ZQMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  // All atom names go into one record, or into none when every name is empty.
  return ROVeza::WriteAtomTexts(out, Tag(), mol, [](const ZQAtomBase& a) { return a.GetName(); });
}

ZQBReturn ZQMolAtomNamesReadFxn::Read(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                      ROVeza::ZQBinaryIOHandler&) const {
  return ROVeza::ReadAtomTexts(in, mol, sizeLow, sizeHigh, [](ZQAtomBase& a, const char* t) { a.SetName(t); });
}

bool ZQMolAtomTypesWriteFxn::Write(zqostream& out, const ZQMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  return ROVeza::WriteAtomTexts(out, Tag(), mol, [](const ZQAtomBase& a) { return a.GetStringType(); });
}

ZQBReturn ZQMolAtomTypesReadFxn::Read(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                      ROVeza::ZQBinaryIOHandler&) const {
  return ROVeza::ReadAtomTexts(in, mol, sizeLow, sizeHigh,
                               [](ZQAtomBase& a, const char* t) { a.SetStringType(t); });
}

bool ZQMolAtomPODWriteFxn::Write(zqostream& out, const ZQMolBase& mol, ROVeza::ZQBinaryIOHandler& handler) const {
  return ROVeza::WritePODRecords(out, Tag(), mol.IterAtoms(), handler);
}

ZQBReturn ZQMolAtomPODReadFxn::Read(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                    ROVeza::ZQBinaryIOHandler&) const {
  // Each record names its atom by the stored number, which ItemAt matches against atom indices.
  return ROVeza::ReadPODRecord(in, mol.IterAtoms(), sizeLow, sizeHigh);
}

bool ZQMolBondPODWriteFxn::Write(zqostream& out, const ZQMolBase& mol, ROVeza::ZQBinaryIOHandler& handler) const {
  return ROVeza::WritePODRecords(out, Tag(), mol.IterBonds(), handler);
}

ZQBReturn ZQMolBondPODReadFxn::Read(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                    ROVeza::ZQBinaryIOHandler&) const {
  // Bond records are looked up among the bonds by bond index, just as atom records are among the
  // atoms.
  return ROVeza::ReadPODRecord(in, mol.IterBonds(), sizeLow, sizeHigh);
}

}  // namespace ZQSystem
