// Molecule-level records (title, energy, dimension), the residue record of
// every atom, and the SD and PDB tag-value pairs.

#include <cmath>
#include <cstring>
#include <string>

#include "chem/binary/mol_record_support.h"
#include "chem/binary/mol_records.h"
#include "chem/binary/scratch_streams.h"
#include "chem/model/atom_base.h"
#include "chem/model/conformer.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mol_base.h"
#include "chem/model/residue.h"
#include "chem/model/tag_data.h"
#include "chem/perceive/residue_seam.h"
#include "system/base_data.h"
#include "system/iterator.h"
#include "system/tag_registry.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using ZQPlatform::zqistream;
using ZQPlatform::zqostream;

// The set tag under which PDB header pairs are kept; reached by name so
// that this library does not depend on the file formats above it.
int PDBSetTag() {
  // The tag is looked up on the first call only and then kept. Writers and readers both use it, so
  // PDB pairs read back land in the same set they were written from.
  static const int tag = ZQSystem::ZQGetTag("PDBTagData");
  return tag;
}

int SDSetTag() {
  // The SD set tag is looked up once in the same way, by the name ZQSDTagDataName gives.
  static const int tag = ZQSystem::ZQGetTag(ZQSDTagDataName());
  return tag;
}

// Pairs of the set tag as key, value length and value bytes.
bool WritePairsPayload(const ZQSystem::ZQBase& obj, int setTag, zqostream& out, const std::string& recordTag) {
  // An object with no pairs of this set writes nothing. Every path of this function returns true,
  // including those that drop the record.
  if (!ZQHasTagDataSets(obj, setTag)) return true;
  // One scratch stream is reused for every key. It is cleared before each key, so only the current
  // key's encoded bytes are appended to the payload.
  ZQBScratchOut key;
  // The pairs are gathered in memory first, because the record's size has to be written before
  // them.
  std::string payload;
  for (ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> e(ZQGetTagDataSets(obj, setTag)); !e.AtEnd(); ++e) {
    // Only string-valued entries are written. Entries of other value types are skipped, as are
    // entries whose tag has no name.
    const auto* entry = dynamic_cast<const ZQSystem::ZQBaseDataT<std::string>*>(e.Target());
    if (entry == nullptr) continue;
    const char* name = ZQSystem::ZQGetTagName(entry->GetTag());
    if (name == nullptr || name[0] == '\0') continue;
    // A key that cannot be written as a tag (1024 bytes or more) would
    // leave its value without a key: the pair is left out.
    key.Stream().Clear();
    if (!ZQBWriteTagName(key.Stream(), name)) continue;
    payload += key.Stream().GetString();
    // The value length uses the record-size encoding. A 4-byte value gives the single byte 0x84 (4
    // | 0x80). A 200-byte value gives 0x48 then 0x81, since 200 & 0x7F is 72 and 200 >> 7 is 1.
    ZQBAppendLength(payload, entry->GetValue().size());
    payload += entry->GetValue();
  }
  // When every entry was skipped, nothing is written at all, not even an empty record.
  if (payload.empty()) return true;
  // With an empty record tag, only the bare pairs go out, with no tag or size before them.
  if (!recordTag.empty()) {
    // A payload that needs more than a 32-bit size, or a tag that cannot be written, drops the
    // whole record while still returning true.
    if (payload.size() > 0xFFFFFFFFu || !ZQBWriteTagName(out, recordTag.c_str())) return true;
    ZQBWriteDataLength32(out, static_cast<uint32_t>(payload.size()));
  }
  out.WriteBytes(payload.data(), static_cast<uint32_t>(payload.size()));
  return true;
}

// A size in the record-size encoding; false when the data end inside it.
bool ReadLength(zqistream& in, uint64_t& value) {
  // This reads the same encoding as ZQBAppendLength, but directly from the stream. For example,
  // bytes 0x48, 0x81 give 0x48 | (1 << 7) = 200. After ten bytes without the end bit 0x80 it
  // fails, so an eleventh byte is never read.
  value = 0;
  for (unsigned i = 0; i < 10; ++i) {
    const int b = in.GetByte();
    if (b < 0) return false;
    value |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
    if (b & 0x80) return true;
  }
  return false;
}

template <class Add>
ZQBReturn ReadPairsPayload(zqistream& in, Add add) {
  // The key buffer has the fixed tag-buffer size. The value string is reused for every pair.
  char name[ZQBTagBufferSize];
  std::string value;
  // The stream must hold nothing but pairs, and reading stops at its end. An empty stream succeeds
  // and adds nothing.
  while (!in.AtEnd()) {
    // An unreadable or empty key fails the whole read. Pairs already added before the failure stay
    // on the object.
    if (!ZQBReadTagName(in, name) || name[0] == '\0') return ZQBReadTagFailed;
    uint64_t n = 0;
    // A length that needs more than 32 bits is refused before any value byte is read.
    if (!ReadLength(in, n) || n > 0xFFFFFFFFu) return ZQBIncorrectSize;
    if (!ZQBReadPayload(in, n, value)) return ZQBIncorrectSize;
    // The value ends at its first zero byte.
    value.resize(std::strlen(value.c_str()));
    // Each pair is handed to the callback in stream order, as soon as it is read.
    add(name, value);
  }
  return ZQBSuccess;
}

template <class Add>
ZQBReturn ReadPairsRecord(zqistream& in, uint32_t sizeLow, uint32_t sizeHigh, Add add) {
  // A zero-size record reads nothing and succeeds.
  if (sizeLow == 0 && sizeHigh == 0) return ZQBSuccess;
  ZQBPayloadBytes payload;
  // The whole payload is loaded first and then parsed from its own stream. A malformed pair
  // therefore ends at this record's bytes and cannot consume the next record.
  if (!payload.Load(in, sizeLow, sizeHigh)) return ZQBIncorrectSize;
  ZQBScratchIn stream(payload.Data(), payload.Size());
  return ReadPairsPayload(stream.Stream(), add);
}

// A residue entry: name and zero byte, two floats, five ints, four bytes.
void AppendResidue(std::string& out, const ZQResidue& r) {
  // An entry is the name length plus 33 bytes: 1 zero byte, 8 float bytes, 20 int bytes and 4
  // single bytes. A residue named "ALA" takes 36 bytes. Numbers are written in host order; the
  // payload's leading marks tell the reader whether to swap them.
  out += r.name;
  out.push_back('\0');
  ZQBAppendValue(out, r.occupancy);
  ZQBAppendValue(out, r.temperatureFactor);
  for (int v : {r.residueNumber, r.serialNumber, r.modelNumber, r.fragmentNumber, r.reserved})
    ZQBAppendValue(out, static_cast<int32_t>(v));
  out.push_back(r.alternateLocation);
  out.push_back(r.chain);
  out.push_back(r.insertionCode);
  // The het flag is stored as 0 or 1. The reader treats any nonzero byte as set.
  out.push_back(r.hetAtom ? 1 : 0);
}

constexpr size_t kMaxResidueName = 2047;

template <class V>
bool TakeValue(const unsigned char*& p, const unsigned char* end, bool swap, V& value) {
  // Four bytes are copied and, when swap is set, reversed. For example, bytes 01 02 03 04 are read
  // as 04 03 02 01. p advances only on success.
  if (end - p < 4) return false;
  unsigned char b[4];
  std::memcpy(b, p, 4);
  if (swap) std::swap(b[0], b[3]), std::swap(b[1], b[2]);
  std::memcpy(&value, b, 4);
  p += 4;
  return true;
}

bool TakeResidue(const unsigned char*& p, const unsigned char* end, bool swapInt, bool swapFloat, ZQResidue& r) {
  // The search for the name's zero byte is bounded by end. A name with no terminator inside the
  // payload fails instead of reading past it.
  const auto* zero = static_cast<const unsigned char*>(std::memchr(p, '\0', static_cast<size_t>(end - p)));
  if (zero == nullptr) return false;
  // Names are kept up to 2047 bytes; the rest up to the zero byte is skipped.
  r.name.assign(reinterpret_cast<const char*>(p),
                std::min(static_cast<size_t>(zero - p), kMaxResidueName));
  // The cursor moves past the whole stored name, including any part beyond 2047 bytes that was not
  // kept.
  p = zero + 1;
  int32_t ints[5];
  // Floats are swapped by the float mark and ints by the int mark. Both marks come from the head
  // of the payload.
  if (!TakeValue(p, end, swapFloat, r.occupancy) || !TakeValue(p, end, swapFloat, r.temperatureFactor))
    return false;
  for (int32_t& v : ints)
    if (!TakeValue(p, end, swapInt, v)) return false;
  // The five ints are stored into r only once the four trailing bytes are known to be present.
  // Name and floats may already have been set.
  if (end - p < 4) return false;
  r.residueNumber = ints[0];
  r.serialNumber = ints[1];
  r.modelNumber = ints[2];
  r.fragmentNumber = ints[3];
  r.reserved = ints[4];
  r.alternateLocation = static_cast<char>(p[0]);
  r.chain = static_cast<char>(p[1]);
  r.insertionCode = static_cast<char>(p[2]);
  r.hetAtom = p[3] != 0;
  p += 4;
  return true;
}

// Consumes a payload whose size is wrong for its record.
ZQBReturn Refuse(zqistream& in, uint32_t sizeLow, uint32_t sizeHigh) {
  // The 64-bit size is formed from its halves and its sign bit is masked off, so the skip count is
  // never negative. Skipping the payload keeps the stream at the next record's tag.
  in.SkipBytes(static_cast<int64_t>((uint64_t{sizeHigh} << 32) | sizeLow) & INT64_MAX);
  return ZQBIncorrectSize;
}

}  // namespace

bool ZQBWriteSDDataPayload(const ZQSystem::ZQBase& obj, zqostream& out, const std::string& recordTag) {
  return WritePairsPayload(obj, SDSetTag(), out, recordTag);
}

bool ZQBWritePDBDataPayload(const ZQSystem::ZQBase& obj, zqostream& out, const std::string& recordTag) {
  return WritePairsPayload(obj, PDBSetTag(), out, recordTag);
}

ZQBReturn ZQBReadSDDataPayload(zqistream& in, ZQSystem::ZQBase& obj) {
  // The bare-payload readers take the whole stream as pairs. SD pairs go through ZQAddSDData; PDB
  // pairs are added to the PDB set.
  return ReadPairsPayload(in, [&obj](const char* name, const std::string& value) { ZQAddSDData(obj, name, value); });
}

ZQBReturn ZQBReadPDBDataPayload(zqistream& in, ZQSystem::ZQBase& obj) {
  return ReadPairsPayload(
      in, [&obj](const char* name, const std::string& value) { ZQAddTagDataValue(obj, name, value, PDBSetTag()); });
}

}  // namespace ROVeza

namespace ZQSystem {

using ROVeza::ZQBReturn;
using ROVeza::ZQMolBase;
using ZQPlatform::zqistream;
using ZQPlatform::zqostream;

bool ZQMolTitleWriteFxn::Write(zqostream& out, const ZQMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  const char* title = mol.GetTitle();
  // A null or empty title writes no record.
  if (title == nullptr || title[0] == '\0') return true;
  // A multi-conformer molecule whose active conformer carries the same
  // title of its own leaves it to the conformer.
  if (mol.IsA(ZQTypeIdOf<ROVeza::ZQMCMolBase>())) {
    const auto& mc = static_cast<const ROVeza::ZQMCMolBase&>(mol);
    if (const auto* conf = mc.GetActiveConf(); conf != nullptr && conf->HasTitle() &&
                                               std::strcmp(conf->GetTitle(), title) == 0)
      return true;
  }
  // The result of writing the record is not passed on; this method returns true either way.
  ROVeza::ZQBWriteCollectedRecord(out, Tag(), std::string(title));
  return true;
}

ZQBReturn ZQMolTitleReadFxn::Read(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                  ROVeza::ZQBinaryIOHandler&) const {
  // An empty payload leaves the title unchanged.
  if (sizeLow == 0 && sizeHigh == 0) return ROVeza::ZQBSuccess;
  ROVeza::ZQBPayloadBytes payload;
  if (!payload.Load(in, sizeLow, sizeHigh)) return ROVeza::ZQBIncorrectSize;
  const char* text = reinterpret_cast<const char*>(payload.Data());
  // strnlen stops at the first zero byte or at the payload end. "abc\0" gives "abc", and a payload
  // with no terminator gives its full length.
  mol.SetTitle(std::string(text, strnlen(text, payload.Size())).c_str());
  return ROVeza::ZQBSuccess;
}

bool ZQMolEnergyWriteFxn::Write(zqostream& out, const ZQMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  // The energy is narrowed to float before the test. A value too small for a float, such as 1e-50,
  // becomes 0 and is not written; a NaN is written.
  const float energy = static_cast<float>(mol.GetEnergy());
  if (!mol.HasAtoms() || (energy == 0.0f && !std::isnan(energy))) return true;
  // One float-order mark byte plus four float bytes make 5 bytes, the only size the reader
  // accepts.
  std::string payload(1, static_cast<char>(ROVeza::ZQBFloatByteOrderMark()));
  ROVeza::ZQBAppendValue(payload, energy);
  ROVeza::ZQBWriteCollectedRecord(out, Tag(), payload);
  return true;
}

ZQBReturn ZQMolEnergyReadFxn::Read(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                   ROVeza::ZQBinaryIOHandler&) const {
  // Any size other than 5 is skipped and refused.
  if (sizeLow != 5 || sizeHigh != 0) return ROVeza::Refuse(in, sizeLow, sizeHigh);
  ROVeza::ZQBPayloadBytes payload;
  if (!payload.Load(in, sizeLow, sizeHigh)) return ROVeza::ZQBIncorrectSize;
  // The reader steps past the mark byte. Exactly four bytes follow it, so TakeValue has what it
  // needs.
  const unsigned char* p = payload.Data() + 1;
  float energy = 0;
  ROVeza::TakeValue(p, payload.End(), ROVeza::ZQBFloatNeedsSwap(payload.Data()[0]), energy);
  mol.SetEnergy(energy);
  return ROVeza::ZQBSuccess;
}

bool ZQMolDimensionWriteFxn::Write(zqostream& out, const ZQMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  const int dimension = mol.GetDimension();
  // 3 is what the group reader sets before its nested records, so only other dimensions are
  // written. For example, 2 is written as the single byte 0x02.
  if (dimension == 3) return true;
  ROVeza::ZQBWriteCollectedRecord(out, Tag(), std::string(1, static_cast<char>(dimension & 0xFF)));
  return true;
}

ZQBReturn ZQMolDimensionReadFxn::Read(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                      ROVeza::ZQBinaryIOHandler&) const {
  // Only a one-byte payload is accepted.
  if (sizeLow != 1 || sizeHigh != 0) return ROVeza::Refuse(in, sizeLow, sizeHigh);
  // A missing byte leaves the dimension as it is.
  const int b = in.GetByte();
  if (b < 0) return ROVeza::ZQBIncorrectSize;
  mol.SetDimension(b);
  return ROVeza::ZQBSuccess;
}

bool ZQMolResidueWriteFxn::Write(zqostream& out, const ZQMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  // The scan stops at the first atom that carries a residue. If none does, no record is written.
  if (!mol.HasAtoms()) return true;
  bool any = false;
  for (ROVeza::AtomIter a(mol.IterAtoms()); !a.AtEnd() && !any; ++a) any = ROVeza::ZQAtomCarriesResidue(a.Target());
  if (!any) return true;
  std::string payload;
  // Two mark bytes lead the payload: the int byte order first, then the float byte order.
  payload.push_back(static_cast<char>(ROVeza::ZQBIntByteOrderMark()));
  payload.push_back(static_cast<char>(ROVeza::ZQBFloatByteOrderMark()));
  // Once the record is written, every atom gets an entry, including atoms without a residue. The
  // n-th entry therefore belongs to the n-th atom.
  for (ROVeza::AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) ROVeza::AppendResidue(payload, ROVeza::ZQResidueOfAtom(*a));
  ROVeza::ZQBWriteCollectedRecord(out, Tag(), payload);
  return true;
}

ZQBReturn ZQMolResidueReadFxn::Read(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                    ROVeza::ZQBinaryIOHandler&) const {
  // A zero-size record leaves every residue unchanged.
  if (sizeLow == 0 && sizeHigh == 0) return ROVeza::ZQBSuccess;
  // Fewer than two bytes cannot hold the two order marks.
  if (sizeHigh == 0 && sizeLow < 2) return ROVeza::Refuse(in, sizeLow, sizeHigh);
  ROVeza::ZQBPayloadBytes payload;
  if (!payload.Load(in, sizeLow, sizeHigh)) return ROVeza::ZQBIncorrectSize;
  const bool swapInt = ROVeza::ZQBIntNeedsSwap(payload.Data()[0]);
  const bool swapFloat = ROVeza::ZQBFloatNeedsSwap(payload.Data()[1]);
  const unsigned char* p = payload.Data() + 2;
  ROVeza::ZQResidue residue;
  // One entry is taken per atom in iteration order, so the atoms must already exist; the group
  // writer emits the connection table before residues. A short payload fails partway, and earlier
  // atoms keep their residues. Bytes after the last atom's entry are ignored.
  for (ROVeza::AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    if (!ROVeza::TakeResidue(p, payload.End(), swapInt, swapFloat, residue)) return ROVeza::ZQBIncorrectSize;
    ROVeza::ZQStoreAtomResidue(*a, residue);
  }
  return ROVeza::ZQBSuccess;
}

bool ZQMolSDDataWriteFxn::Write(zqostream& out, const ZQMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  // Here the record tag is passed, so the pairs are framed by tag and size.
  return ROVeza::ZQBWriteSDDataPayload(mol, out, Tag());
}

ZQBReturn ZQMolSDDataReadFxn::Read(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                   ROVeza::ZQBinaryIOHandler&) const {
  // The size-framed reader is used here, unlike ZQBReadSDDataPayload, which takes a stream that
  // holds exactly one payload.
  return ROVeza::ReadPairsRecord(in, sizeLow, sizeHigh, [&mol](const char* name, const std::string& value) {
    ROVeza::ZQAddSDData(mol, name, value);
  });
}

bool ZQMolPDBDataWriteFxn::Write(zqostream& out, const ZQMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  return ROVeza::ZQBWritePDBDataPayload(mol, out, Tag());
}

ZQBReturn ZQMolPDBDataReadFxn::Read(zqistream& in, ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                    ROVeza::ZQBinaryIOHandler&) const {
  return ROVeza::ReadPairsRecord(in, sizeLow, sizeHigh, [&mol](const char* name, const std::string& value) {
    ROVeza::ZQAddTagDataValue(mol, name, value, ROVeza::PDBSetTag());
  });
}

}  // namespace ZQSystem
