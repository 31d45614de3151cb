/*
 * Reads and writes the binary records of a multi-conformer molecule: the group record, plain or as
 * one gzip member, plus the conformer coordinates, per-conformer data, energies and dimensions
 * inside it. Writers run in the order ZQMCMolBaseGroupWriter appends them; the compressed group
 * gathers every sub-writer's output in a scratch stream and deflates it once. Readers load each
 * payload whole; a compressed group is first inflated within a byte limit, then its nested records
 * are read into the molecule. Conformers are named by their position in ConfsInOrder, and the
 * coordinate reader remakes them so that position equals index. Each thread keeps one zlib state
 * per direction, reset on every call, so a caller must finish with one state before asking for it
 * again.
 */
#include "chem/binary/mc_mol_records.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chem/binary/generic_data.h"
#include "chem/binary/mol_record.h"
#include "chem/binary/mol_record_support.h"
#include "chem/binary/mol_records.h"
#include "chem/binary/rotor_records.h"
#include "chem/binary/scratch_streams.h"
#include "chem/model/mol_factory.h"
#include "platform/byte_order.h"
#include "platform/memory_stream.h"
#include "system/error_handler.h"
#include "system/function.h"
#include "system/iterator.h"

namespace ROVeza {

using Conf = ZQMCMolBase::Conf;
using ZQPlatform::zqistream;
using ZQPlatform::zqostream;

namespace {

// Positions written into records and looked up when reading refer to this iteration order of the
// molecule's conformers.
std::vector<Conf*> ConfsInOrder(const ZQMCMolBase& mol) {
  std::vector<Conf*> confs;
  for (ZQSystem::ZQIterHolder<Conf> c(mol.GetConfs()); !c.AtEnd(); ++c) confs.push_back(c.Target());
  return confs;
}

// Reverses four bytes in place, turning a 32-bit value from one byte order into the other.
void Swap4(unsigned char* p) {
  std::swap(p[0], p[3]);
  std::swap(p[1], p[2]);
}

// Result of InflateBounded; the group reader turns both failures into ZQBIncorrectSize, but only
// TooLarge also gives a warning.
enum class Inflated { Ok, Corrupt, TooLarge };

// zlib states kept per thread and reset for every record: setting one up
// takes a few hundred kilobytes, far more than a conformer group.
class ZStream {
 public:
  // Window bits of 16 + MAX_WBITS select the gzip wrapper in both directions; m_ok records whether
  // zlib set the state up, so the destructor ends only a state that exists.
  explicit ZStream(bool deflating) : m_deflating(deflating) {
    m_ok = deflating ? deflateInit2(&m_z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                                    Z_DEFAULT_STRATEGY) == Z_OK
                     : inflateInit2(&m_z, 16 + MAX_WBITS) == Z_OK;
  }
  ~ZStream() {
    if (m_ok) m_deflating ? deflateEnd(&m_z) : inflateEnd(&m_z);
  }
  // The z_stream holds internal state that zlib allocated and the destructor frees, so a copy
  // would free it twice.
  ZStream(const ZStream&) = delete;
  ZStream& operator=(const ZStream&) = delete;
  // The state, reset; null when zlib could not set it up.
  z_stream* Reset() {
    // Once an init or a reset has failed, this state stays unusable for the rest of the thread and
    // every later call returns null.
    if (!m_ok) return nullptr;
    m_ok = (m_deflating ? deflateReset(&m_z) : inflateReset(&m_z)) == Z_OK;
    return m_ok ? &m_z : nullptr;
  }

 private:
  // Zero-initialised so zalloc, zfree and opaque are null and zlib uses its default allocator.
  z_stream m_z{};
  bool m_deflating;
  bool m_ok;
};

// Built on the first call in each thread and destroyed at thread exit; every call resets it, so a
// second call on the same thread would disturb an inflation still in progress.
z_stream* Inflater() {
  thread_local ZStream state(false);
  return state.Reset();
}

z_stream* Deflater() {
  thread_local ZStream state(true);
  return state.Reset();
}

// Inflates the gzip members of a compressed group with zlib, straight into
// the output, stopping as soon as it passes ZQBMaxInflatedRecord bytes.
// As with ZQUncompressBuffer, data that is not gzip (from the start, or
// after a member) is taken as it is; a corrupt or incomplete member, or a
// check value that does not match, makes the whole payload unreadable.
Inflated InflateBounded(const unsigned char* data, uint32_t size, std::string& out) {
  // A gzip member starts with the two magic bytes 0x1F 0x8B.
  const auto isMember = [](const unsigned char* p, std::size_t n) { return n >= 2 && p[0] == 0x1F && p[1] == 0x8B; };
  // Appends raw bytes only when the total stays within the limit; a total exactly at
  // ZQBMaxInflatedRecord is accepted.
  const auto passThrough = [&out](const unsigned char* p, std::size_t n) {
    if (out.size() + n > ZQBMaxInflatedRecord) return Inflated::TooLarge;
    out.append(reinterpret_cast<const char*>(p), n);
    return Inflated::Ok;
  };
  // A payload that does not start with a member is taken as it is, without any zlib state.
  if (!isMember(data, size)) return passThrough(data, size);
  z_stream* zs = Inflater();
  // If zlib could not set up the thread's state, the payload is treated as unreadable.
  if (!zs) return Inflated::Corrupt;
  z_stream& z = *zs;
  // zlib's next_in is not const, but inflate only reads from it.
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = size;
  // The member's trailer tells its length (modulo 2^32): room for it is
  // made at once, within the limit, so that one inflate call usually does,
  // and the output is neither copied nor cleared beyond what it needs.
  std::size_t piece = std::size_t{1} << 18;
  // 18 bytes is the smallest gzip member, a 10-byte header plus an 8-byte trailer; the last four
  // bytes are read as a little-endian length.
  if (size >= 18) {
    const unsigned char* t = data + size - 4;
    const uint64_t told = t[0] | uint64_t{t[1]} << 8 | uint64_t{t[2]} << 16 | uint64_t{t[3]} << 24;
    // Deflate shrinks data at most about 1032 times: a trailer that claims
    // more is not believed.
    const uint64_t possible = uint64_t{size} * 1032;
    // Example: a 500-byte payload whose trailer claims 1000 gives min(1000, 516000, limit) + 1 =
    // 1001; a claim of 2^30 for a 2,000,000-byte payload is capped at 256 MiB + 1, so a full
    // buffer takes the total past the limit and is refused.
    piece = static_cast<std::size_t>(std::min({told, possible, ZQBMaxInflatedRecord}) + 1);
    out.reserve(out.size() + piece);
  }
  Inflated result = Inflated::Ok;
  // Each pass grows out by piece, lets inflate write into the new tail, then trims out back to
  // what inflate actually produced.
  for (;;) {
    const std::size_t before = out.size();
    out.resize(before + piece);
    z.next_out = reinterpret_cast<Bytef*>(&out[before]);
    z.avail_out = static_cast<uInt>(piece);
    const int r = inflate(&z, Z_NO_FLUSH);
    out.resize(before + (piece - z.avail_out));
    // Only the first pass uses the trailer's estimate; later passes grow by 256 KiB each.
    piece = std::size_t{1} << 18;
    // Because out is resized past the limit before inflate runs, it may briefly hold up to one
    // piece more than the limit before being refused.
    if (out.size() > ZQBMaxInflatedRecord) {
      result = Inflated::TooLarge;
      break;
    }
    // A member has ended: stop if no input is left, take non-gzip bytes as they are, or reset and
    // go on with the next member; inflateReset keeps next_in and avail_in, so input continues
    // where the last member stopped.
    if (r == Z_STREAM_END) {
      if (z.avail_in == 0) break;
      if (!isMember(z.next_in, z.avail_in)) {
        result = passThrough(z.next_in, z.avail_in);
        break;
      }
      inflateReset(&z);
      continue;
    }
    // Z_OK means inflate made progress, so the next pass gives it fresh output space.
    if (r == Z_OK) continue;
    // Z_BUF_ERROR with input left and output space free is retried; with no input left it means
    // the member is cut short, which falls through to Corrupt.
    if (r == Z_BUF_ERROR && z.avail_out != 0 && z.avail_in != 0) continue;
    result = Inflated::Corrupt;  // a data error, or the member ends early
    break;
  }
  return result;
}

// Reads nested records until the stream ends or one fails.
template <class Target, class ReadOne>
ZQBReturn ReadNested(zqistream& nested, Target& target, ReadOne readOne) {
  // An empty nested stream yields success; the first failing record stops the loop and its result
  // is returned.
  ZQBReturn result = ZQBSuccess;
  while (result == ZQBSuccess && !nested.AtEnd()) result = readOne(nested, target);
  return result;
}

// The payload after the leading conformer position, and that conformer.
struct ConfPayload {
  // rest points into the loaded payload's bytes, so it is valid only while that ZQBPayloadBytes
  // lives.
  const unsigned char* rest = nullptr;
  uint32_t restSize = 0;
  Conf* conf = nullptr;
};

// ZQBTakeLength advances p past the leading position; a malformed length gives ZQBIncorrectSize,
// while a position above 32 bits or with no conformer at that index gives ZQBNoParentClass.
ZQBReturn FindConfOfPayload(const ZQBPayloadBytes& payload, const ZQMCMolBase& mol, ConfPayload& found) {
  const unsigned char* p = payload.Data();
  uint64_t position = 0;
  if (!ZQBTakeLength(p, payload.End(), position)) return ZQBIncorrectSize;
  if (position > 0xFFFFFFFFu) return ZQBNoParentClass;
  found.conf = mol.GetConf(ZQSystem::ZQHasIdx<Conf>(static_cast<unsigned>(position)));
  if (!found.conf) return ZQBNoParentClass;
  found.rest = p;
  found.restSize = static_cast<uint32_t>(payload.End() - p);
  return ZQBSuccess;
}

// Writes one record per conformer whose payload is not empty: tag, size,
// position and payload.
template <class WritePayload>
bool WritePerConf(zqostream& out, const ZQMCMolBase& mol, const char* tag, WritePayload writePayload) {
  // Counts every conformer, including those that get no record, so positions stay aligned; with
  // three conformers where only the third has data, one record is written with position 2.
  unsigned position = 0;
  for (Conf* conf : ConfsInOrder(mol)) {
    // A fresh scratch stream for each conformer, so an empty payload is judged per conformer.
    ZQBScratchOut collected;
    writePayload(*conf, collected.Stream());
    const std::string payload = collected.Stream().GetString();
    if (!payload.empty()) {
      std::string record;
      ZQBAppendLength(record, position);
      record += payload;
      ZQBWriteCollectedRecord(out, tag, record);
    }
    ++position;
  }
  return true;
}

}  // namespace

// Layout: tag, 32-bit size, conformer count, active position, one float byte-order mark byte, then
// one row of three floats per atom for each conformer; the size excludes the size field itself.
bool ZQBWriteCartConfRecord(zqostream& out, const ZQMCMolBase& mol, const char* tag) {
  const std::vector<Conf*> confs = ConfsInOrder(mol);
  if (confs.empty()) return true;
  const unsigned atoms = mol.AtomCount();
  std::vector<const ZQAtomBase*> order;
  order.reserve(atoms);
  // Contiguous only when atoms have no index gaps and iterate as 0, 1, 2 ..., in which case
  // CoordArray is written directly instead of being gathered atom by atom.
  bool contiguous = atoms == mol.AtomIdxLimit();
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    if (a->GetIdx() != order.size()) contiguous = false;
    order.push_back(a.Target());
  }
  unsigned active = 0;
  if (const Conf* current = mol.GetActiveConf()) {
    // With dense conformer indices the index serves as the position; otherwise a search is needed,
    // e.g. indices 0, 2, 5 with 5 active give position 2. With no active conformer, 0 is written.
    if (mol.NumConfs() == mol.ConfIdxLimit()) {
      active = current->GetIdx();
    } else {
      for (unsigned p = 0; p < confs.size(); ++p)
        if (confs[p] == current) active = p;
    }
  }
  // 12 bytes per atom are three 4-byte floats; 10 atoms and 3 conformers give 360 bytes of rows,
  // plus the two lengths and the mark.
  const uint64_t rowBytes = uint64_t{atoms} * 12;
  const uint64_t size = confs.size() * rowBytes + ZQBDataLengthBytes32(active) +
                        ZQBDataLengthBytes32(static_cast<uint32_t>(confs.size())) + 1;
  // A payload too large for a 32-bit size writes nothing at all; in that case, as on a failed tag
  // write, the function still returns true.
  if (size > 0xFFFFFFFFu || !ZQBWriteTagName(out, tag)) return true;
  ZQBWriteDataLength32(out, static_cast<uint32_t>(size));
  ZQBWriteDataLength32(out, static_cast<uint32_t>(confs.size()));
  ZQBWriteDataLength32(out, active);
  const unsigned char mark = ZQBFloatByteOrderMark();
  out.WriteBytes(&mark, 1);
  // The gather buffer is allocated only when rows cannot be copied directly.
  std::vector<float> row(contiguous ? 0 : std::size_t{atoms} * 3);
  for (const Conf* conf : confs) {
    if (contiguous) {
      out.WriteBytes(conf->CoordArray(), static_cast<uint32_t>(rowBytes));
      continue;
    }
    for (std::size_t i = 0; i < order.size(); ++i) conf->GetCoords(order[i], &row[i * 3]);
    out.WriteBytes(row.data(), static_cast<uint32_t>(rowBytes));
  }
  return true;
}

// Deflates in one Z_FINISH call into a buffer of deflateBound plus 32 bytes; any result other than
// Z_STREAM_END returns false. Payloads over 4 GiB are refused because zlib's avail_in is 32-bit.
bool ZQBCompressGroupPayload(const std::string& payload, std::string& member) {
  z_stream* z = Deflater();
  if (!z || payload.size() > 0xFFFFFFFFu) return false;
  member.resize(deflateBound(z, static_cast<uLong>(payload.size())) + 32);
  z->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.data()));
  z->avail_in = static_cast<uInt>(payload.size());
  z->next_out = reinterpret_cast<Bytef*>(member.data());
  z->avail_out = static_cast<uInt>(member.size());
  if (deflate(z, Z_FINISH) != Z_STREAM_END) return false;
  // Trims member to the bytes deflate produced.
  member.resize(member.size() - z->avail_out);
  return true;
}

ZQSystem::ZQMCMolGroupWriteFxn ZQMCMolBaseGroupWriter(bool compress) {
  using namespace ZQSystem;
  // The z-prefixed tag marks a compressed group, matching the tag ZQMCMolBaseReadFxn picks by its
  // constructor flag; sub-writers emit in the order appended.
  ZQMCMolGroupWriteFxn group(compress ? "zZQMCMolBase" : "ZQMCMolBase", compress);
  group.Append(new ZQTransmogWriteFxn<ZQMCMolBase, ZQMolBase>);
  group.Append(new ZQMCMolRotCompressWriteFxn);
  group.Append(new ZQMCMolConfSDDataWriteFxn);
  group.Append(new ZQMCMolConfPDBDataWriteFxn);
  group.Append(new ZQMCMolConfPODWriteFxn);
  group.Append(new ZQMCMolConfEnergyWriteFxn);
  group.Append(new ZQMCMolConfDimensionWriteFxn);
  group.Append(new ZQUnknownDataWriteFxn<ZQMCMolBase>);
  return group;
}

}  // namespace ROVeza

namespace ZQSystem {

using ROVeza::ConfsInOrder;
using ROVeza::ZQBPayloadBytes;
using ROVeza::ZQBReturn;
using ROVeza::ZQMCMolBase;
using ZQPlatform::zqistream;
using ZQPlatform::zqostream;
using Conf = ZQMCMolBase::Conf;

namespace {
// ZQMCMolBaseReadFxn::Read compares m_tag to kPlainTag by pointer, so m_tag must be one of these
// two arrays.
const char kPlainTag[] = "ZQMCMolBase";
const char kCompressedTag[] = "zZQMCMolBase";
}  // namespace

bool ZQMCMolGroupWriteFxn::Write(zqostream& out, const ZQMCMolBase& mol, ROVeza::ZQBinaryIOHandler& handler) const {
  // The compressed path below runs every sub-writer into one scratch stream and only then takes
  // the thread's deflater, so nested compressed groups finish with it first.
  if (!Compress()) return ZQCollectWriteFxn::Write(out, mol, handler);
  ROVeza::ZQBScratchOut collected;
  for (const ZQWriteFxnBase* w : SubWriters()) {
    bool written = false;
    // A sub-writer that is neither a ZQMCMolBase nor a ZQBase writer leaves written false and
    // fails the whole group.
    if (auto* typed = dynamic_cast<const ZQWriteFxn<ZQMCMolBase>*>(w))
      written = typed->Write(collected.Stream(), mol, handler);
    else if (auto* base = dynamic_cast<const ZQWriteFxn<ZQBase>*>(w))
      written = base->Write(collected.Stream(), mol, handler);
    if (!written) return false;
  }
  const std::string payload = collected.Stream().GetString();
  // A group with no records writes nothing and counts as success.
  if (payload.empty()) return true;
  std::string member;
  if (!ROVeza::ZQBCompressGroupPayload(payload, member)) return false;
  return ROVeza::ZQBWriteCollectedRecord(out, Tag(), member);
}

ZQMCMolBaseReadFxn::ZQMCMolBaseReadFxn(bool compressed) : m_tag(compressed ? kCompressedTag : kPlainTag) {}

// Plain groups need a size that fits in 32 bits and are read through ZQBGroupPayload; compressed
// ones are loaded with both size halves, inflated within ZQBMaxInflatedRecord, then read from the
// inflated bytes.
ZQBReturn ZQMCMolBaseReadFxn::Read(zqistream& in, ZQMCMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                   ROVeza::ZQBinaryIOHandler& handler) const {
  const auto readOne = [&handler](zqistream& s, ZQMCMolBase& m) { return ROVeza::ZQBReadMCMolRecord(s, m, handler); };
  if (m_tag == kPlainTag) {
    if (sizeHigh != 0) return ROVeza::ZQBIncorrectSize;
    ROVeza::ZQBGroupPayload payload;
    if (!payload.Load(in, sizeLow)) return ROVeza::ZQBIncorrectSize;
    return ROVeza::ReadNested(payload.Stream(), mol, readOne);
  }
  ZQBPayloadBytes payload;
  if (!payload.Load(in, sizeLow, sizeHigh)) return ROVeza::ZQBIncorrectSize;
  std::string inflated;
  switch (ROVeza::InflateBounded(payload.Data(), payload.Size(), inflated)) {
    case ROVeza::Inflated::TooLarge:
      ZQGlobalErrorHandler.Warning("Compressed record too large");
      return ROVeza::ZQBIncorrectSize;
    case ROVeza::Inflated::Corrupt:
      return ROVeza::ZQBIncorrectSize;
    case ROVeza::Inflated::Ok:
      break;
  }
  // The cast is exact because a successful inflation stays within 256 MiB.
  ROVeza::ZQBScratchIn nested(inflated.data(), static_cast<uint32_t>(inflated.size()));
  return ROVeza::ReadNested(nested.Stream(), mol, readOne);
}

// Reads the nested molecule group by applying plain molecule records to mol's ZQMolBase part.
ZQBReturn ZQMCMolBaseGroupReadFxn::Read(zqistream& in, ZQMCMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                        ROVeza::ZQBinaryIOHandler& handler) const {
  if (sizeHigh != 0) return ROVeza::ZQBIncorrectSize;
  ROVeza::ZQBGroupPayload payload;
  if (!payload.Load(in, sizeLow)) return ROVeza::ZQBIncorrectSize;
  return ROVeza::ReadNested(payload.Stream(), mol, [&handler](zqistream& s, ZQMCMolBase& m) {
    return ROVeza::ZQBReadMolRecord(s, static_cast<ROVeza::ZQMolBase&>(m), handler);
  });
}

ZQBReturn ZQMCMolCartConfReadFxn::Read(zqistream& in, ZQMCMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                       ROVeza::ZQBinaryIOHandler&) const {
  // The graph must already have been read; rows are sized by the atoms.
  if (mol.AtomCount() == 0) return ROVeza::ZQBNoParentClass;
  ZQBPayloadBytes payload;
  if (!payload.Load(in, sizeLow, sizeHigh)) return ROVeza::ZQBIncorrectSize;
  const unsigned char* p = payload.Data();
  const unsigned char* end = payload.End();
  uint64_t count = 0;
  uint64_t active = 0;
  // Count comes before the active position, the order the writer uses; a payload that ends before
  // the mark byte is refused.
  if (!ROVeza::ZQBTakeLength(p, end, count) || !ROVeza::ZQBTakeLength(p, end, active) || p >= end)
    return ROVeza::ZQBIncorrectSize;
  const bool swap = ROVeza::ZQBFloatNeedsSwap(*p++);
  // Deleting first makes the new conformers get indices 0, 1, 2 ..., which the position-based
  // records rely on; conformers made before a failure stay.
  mol.DeleteAllConfs();
  // Rows are sized by AtomIdxLimit: an index limit of 10 gives 30 floats, 120 bytes per row.
  const std::size_t floats = std::size_t{mol.AtomIdxLimit()} * 3;
  const std::size_t rowBytes = floats * 4;
  std::vector<float> row(floats);
  ZQBReturn result = ROVeza::ZQBSuccess;
  uint64_t rows = 0;
  while (p < end && result == ROVeza::ZQBSuccess) {
    // A partial trailing row ends the loop with ZQBIncorrectSize and still counts as a row.
    if (static_cast<std::size_t>(end - p) < rowBytes) {
      result = ROVeza::ZQBIncorrectSize;
      p = end;
    } else {
      std::memcpy(row.data(), p, rowBytes);
      p += rowBytes;
      if (swap)
        for (float& v : row) ROVeza::Swap4(reinterpret_cast<unsigned char*>(&v));
      // A conformer NewConf fails to make is skipped but its row is still counted; each new
      // conformer is given dimension 3.
      if (Conf* conf = mol.NewConf(row.data())) conf->SetDimension(3);
    }
    ++rows;
  }
  // Example: a count of 3 with only two full rows gives rows 2 and ZQBIncorrectSize.
  if (rows != count) result = ROVeza::ZQBIncorrectSize;
  // An active position out of range falls back to position 0.
  if (active >= mol.NumConfs()) active = 0;
  mol.SetActiveConf(mol.GetConf(ZQHasIdx<Conf>(static_cast<unsigned>(active))));
  return result;
}

bool ZQMCMolCartConfWriteFxn::Write(zqostream& out, const ZQMCMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  return ROVeza::ZQBWriteCartConfRecord(out, mol, Tag());
}

bool ZQMCMolConfSDDataWriteFxn::Write(zqostream& out, const ZQMCMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  return ROVeza::WritePerConf(out, mol, Tag(), [](const Conf& conf, zqostream& payload) {
    ROVeza::ZQBWriteSDDataPayload(conf, payload, std::string());
  });
}

bool ZQMCMolConfPDBDataWriteFxn::Write(zqostream& out, const ZQMCMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  return ROVeza::WritePerConf(out, mol, Tag(), [](const Conf& conf, zqostream& payload) {
    ROVeza::ZQBWritePDBDataPayload(conf, payload, std::string());
  });
}

bool ZQMCMolConfPODWriteFxn::Write(zqostream& out, const ZQMCMolBase& mol, ROVeza::ZQBinaryIOHandler& handler) const {
  return ROVeza::WritePerConf(out, mol, Tag(), [&handler](const Conf& conf, zqostream& payload) {
    ROVeza::ZQBWriteGenericData(payload, conf, std::string(), handler);
  });
}

namespace {

// The three conformer-data readers: the conformer named by the leading
// position gets the rest of the payload.
template <class ReadRest>
ZQBReturn ReadConfRecord(zqistream& in, ZQMCMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh, ReadRest readRest) {
  // An empty record is accepted and changes nothing.
  if (sizeLow == 0 && sizeHigh == 0) return ROVeza::ZQBSuccess;
  ZQBPayloadBytes payload;
  if (!payload.Load(in, sizeLow, sizeHigh)) return ROVeza::ZQBIncorrectSize;
  ROVeza::ConfPayload found;
  if (const ZQBReturn r = ROVeza::FindConfOfPayload(payload, mol, found); r != ROVeza::ZQBSuccess) return r;
  // rest reads the bytes after the position inside payload, which outlives it in this scope; only
  // the POD reader uses the size passed on.
  ROVeza::ZQBScratchIn rest(found.rest, found.restSize);
  return readRest(rest.Stream(), *found.conf, found.restSize);
}

}  // namespace

ZQBReturn ZQMCMolConfSDDataReadFxn::Read(zqistream& in, ZQMCMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                         ROVeza::ZQBinaryIOHandler&) const {
  return ReadConfRecord(in, mol, sizeLow, sizeHigh,
                        [](zqistream& rest, Conf& conf, uint32_t) { return ROVeza::ZQBReadSDDataPayload(rest, conf); });
}

ZQBReturn ZQMCMolConfPDBDataReadFxn::Read(zqistream& in, ZQMCMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                          ROVeza::ZQBinaryIOHandler&) const {
  return ReadConfRecord(in, mol, sizeLow, sizeHigh,
                        [](zqistream& rest, Conf& conf, uint32_t) { return ROVeza::ZQBReadPDBDataPayload(rest, conf); });
}

ZQBReturn ZQMCMolConfPODReadFxn::Read(zqistream& in, ZQMCMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                      ROVeza::ZQBinaryIOHandler& handler) const {
  return ReadConfRecord(in, mol, sizeLow, sizeHigh, [&handler](zqistream& rest, Conf& conf, uint32_t size) {
    return ROVeza::ZQBReadGenericData(rest, conf, size, 0, handler);
  });
}

// One energy per conformer, as floats; if every value is 0.0f after conversion, no record is
// written. Three conformers give 1 + 4 + 1 + 12 = 18 bytes.
bool ZQMCMolConfEnergyWriteFxn::Write(zqostream& out, const ZQMCMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  const std::vector<Conf*> confs = ConfsInOrder(mol);
  if (confs.empty()) return true;
  std::vector<float> energies;
  energies.reserve(confs.size());
  bool any = false;
  for (const Conf* conf : confs) {
    energies.push_back(static_cast<float>(conf->GetEnergy()));
    any = any || energies.back() != 0.0f;
  }
  if (!any) return true;
  std::string payload;
  payload.push_back(static_cast<char>(ROVeza::ZQBIntByteOrderMark()));
  ROVeza::ZQBAppendValue<uint32_t>(payload, static_cast<uint32_t>(confs.size()));
  payload.push_back(static_cast<char>(ROVeza::ZQBFloatByteOrderMark()));
  for (float e : energies) ROVeza::ZQBAppendValue<float>(payload, e);
  ROVeza::ZQBWriteCollectedRecord(out, Tag(), payload);
  return true;
}

ZQBReturn ZQMCMolConfEnergyReadFxn::Read(zqistream& in, ZQMCMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                         ROVeza::ZQBinaryIOHandler&) const {
  // The payload is taken whole and checked against its count, so that a bad
  // record cannot misframe the records after it.
  ZQBPayloadBytes payload;
  if (!payload.Load(in, sizeLow, sizeHigh)) return ROVeza::ZQBIncorrectSize;
  const std::vector<Conf*> confs = ConfsInOrder(mol);
  // Six bytes hold the int byte-order mark, the 32-bit count and the float byte-order mark.
  if (payload.Size() < 6) return ROVeza::ZQBIncorrectSize;
  const unsigned char* p = payload.Data();
  const bool swapCount = ROVeza::ZQBIntNeedsSwap(p[0]);
  // Bytes are copied out with memcpy so the values need no alignment in the payload.
  unsigned char countBytes[4];
  std::memcpy(countBytes, p + 1, 4);
  if (swapCount) ROVeza::Swap4(countBytes);
  uint32_t count = 0;
  std::memcpy(&count, countBytes, 4);
  // The 64-bit product cannot overflow; three conformers need exactly 18 bytes, and the count must
  // match the molecule's conformers.
  if (count != mol.NumConfs() || payload.Size() != uint64_t{count} * 4 + 6) return ROVeza::ZQBIncorrectSize;
  const bool swap = ROVeza::ZQBFloatNeedsSwap(p[5]);
  p += 6;
  for (Conf* conf : confs) {
    unsigned char bytes[4];
    std::memcpy(bytes, p, 4);
    p += 4;
    if (swap) ROVeza::Swap4(bytes);
    float energy = 0;
    std::memcpy(&energy, bytes, 4);
    conf->SetEnergy(energy);
  }
  return ROVeza::ZQBSuccess;
}

// One byte per conformer; the record is written only if some dimension is not 3, since the
// coordinate reader gives every conformer dimension 3.
bool ZQMCMolConfDimensionWriteFxn::Write(zqostream& out, const ZQMCMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  const std::vector<Conf*> confs = ConfsInOrder(mol);
  std::string payload;
  bool any = false;
  for (const Conf* conf : confs) {
    payload.push_back(static_cast<char>(conf->GetDimension()));
    any = any || conf->GetDimension() != 3;
  }
  if (any) ROVeza::ZQBWriteCollectedRecord(out, Tag(), payload);
  return true;
}

ZQBReturn ZQMCMolConfDimensionReadFxn::Read(zqistream& in, ZQMCMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                            ROVeza::ZQBinaryIOHandler&) const {
  // The size must equal the conformer count and is checked before the payload is loaded.
  if (sizeHigh != 0 || sizeLow != mol.NumConfs()) return ROVeza::ZQBIncorrectSize;
  ZQBPayloadBytes payload;
  if (!payload.Load(in, sizeLow, sizeHigh)) return ROVeza::ZQBIncorrectSize;
  const unsigned char* p = payload.Data();
  for (Conf* conf : ConfsInOrder(mol)) conf->SetDimension(*p++);
  return ROVeza::ZQBSuccess;
}

namespace {

template <class Made, class ReadOne>
ZQBReturn ReadIntoNew(zqistream& in, ZQBase*& result, Made* made, uint32_t sizeLow, uint32_t sizeHigh,
                      ReadOne readOne) {
  // Set before any check, so the caller gets the new object even when reading fails.
  result = made;
  if (sizeHigh != 0) return ROVeza::ZQBIncorrectSize;
  ROVeza::ZQBGroupPayload payload;
  if (!payload.Load(in, sizeLow)) return ROVeza::ZQBIncorrectSize;
  return ROVeza::ReadNested(payload.Stream(), *made, readOne);
}

}  // namespace

ZQBReturn ZQCreateMolBaseReadFxn::Read(zqistream& in, ZQBase*& result, uint32_t sizeLow, uint32_t sizeHigh,
                                       ROVeza::ZQBinaryIOHandler& handler) const {
  return ReadIntoNew(in, result, ROVeza::ZQNewMol(), sizeLow, sizeHigh, [&handler](zqistream& s, ROVeza::ZQMolBase& m) {
    return ROVeza::ZQBReadMolRecord(s, m, handler);
  });
}

ZQBReturn ZQCreateMCMolBaseReadFxn::Read(zqistream& in, ZQBase*& result, uint32_t sizeLow, uint32_t sizeHigh,
                                         ROVeza::ZQBinaryIOHandler& handler) const {
  return ReadIntoNew(in, result, new ROVeza::ZQDefaultMCMol, sizeLow, sizeHigh,
                     [&handler](zqistream& s, ZQMCMolBase& m) { return ROVeza::ZQBReadMCMolRecord(s, m, handler); });
}

// The handler is owned and freed by the destructor; the copy constructor copies it, and assignment
// is deleted so no two objects share and free one handler.
ZQMCMolZQMolBaseWriteFxn::ZQMCMolZQMolBaseWriteFxn() : m_handler(new ROVeza::ZQBinaryIOHandler) {}

ZQMCMolZQMolBaseWriteFxn::ZQMCMolZQMolBaseWriteFxn(const ZQMCMolZQMolBaseWriteFxn& other)
    : ZQWriteFxn<ROVeza::ZQMCMolBase>(other), m_handler(new ROVeza::ZQBinaryIOHandler(*other.m_handler)) {}

ZQMCMolZQMolBaseWriteFxn::~ZQMCMolZQMolBaseWriteFxn() { delete m_handler; }

// Uses its own handler and ignores the one passed in.
bool ZQMCMolZQMolBaseWriteFxn::Write(zqostream& out, const ZQMCMolBase& mol, ROVeza::ZQBinaryIOHandler&) const {
  return ROVeza::ZQBWriteMolRecord(out, mol, *m_handler);
}

}  // namespace ZQSystem
