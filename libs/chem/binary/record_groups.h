#pragma once
// Group records: a record whose payload is a sequence of complete nested
// records, with no count and no terminator. Every composite object is
// written as a group; groups nest ("ZQMCMolBase" holds "ZQMolBase", which
// holds "ZQBase", ...).
//
// ZQGroupReadFxn<T,Base> reads a group's nested records into the object,
// dispatching them as Base. ZQCollectWriteFxn<T> runs its sub-writers into
// a buffer and emits one group (gzip-compressed for "zZQMCMolBase"), or
// nothing when they wrote nothing or one failed. ZQTransmogWriteFxn<T,Base>
// writes the object's Base group inside T's group, and
// ZQUnknownDataWriteFxn<T> writes back the records kept while reading a T.

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "chem/binary/binary_io_handler.h"
#include "chem/binary/record_dispatch.h"
#include "chem/binary/scratch_streams.h"
#include "platform/memory_stream.h"

namespace ROVeza {

// The payload of a group: a view of the bytes when they already lie in the
// stream's window (no copy; the stream has moved past them), otherwise a
// copy read in pieces. False when the payload could not be read in full.
class ZQBGroupPayload {
 public:
  bool Load(ZQPlatform::zqistream& in, uint32_t size);
  // A stream over the payload, borrowing it.
  ZQPlatform::zqisstream& Stream() { return m_stream.Stream(); }

 private:
  std::string m_copy;
  ZQBScratchIn m_stream;
};

// Writes a collected group: tag, size (of the compressed block when asked)
// and payload. False, with nothing written, when the payload cannot be
// framed (a size beyond 32 bits, a tag that cannot be written).
bool ZQBWriteGroup(ZQPlatform::zqostream& out, const std::string& tag, const std::string& payload, bool compress);

// Writes every record kept while reading an object as type `typeId` back
// with its tag as read, its size and its bytes; false when a kept payload
// could not be written whole (the others are still written).
bool ZQBWriteKeptRecords(ZQPlatform::zqostream& out, const ZQSystem::ZQBase& object, int typeId);

}  // namespace ROVeza

namespace ZQSystem {

template <class T, class Base>
class ZQGroupReadFxn : public ZQReadFxn<T> {
 public:
  // The tag text is not copied and must outlive the object.
  explicit ZQGroupReadFxn(const char* tag) : m_tag(tag) {}
  const char* Tag() const override { return m_tag; }
  int TypeId() const override { return ZQTypeIdOf<T>(); }
  ZQGroupReadFxn* CreateCopy() const override { return new ZQGroupReadFxn(*this); }

  // Reads exactly the payload; every nested record is applied to the
  // object, read as Base. The first failing nested record ends the read;
  // records before it stay applied.
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, T& object, uint32_t sizeLow, uint32_t sizeHigh,
                         ROVeza::ZQBinaryIOHandler& handler) const override {
    if (sizeHigh != 0) return ROVeza::ZQBIncorrectSize;
    ROVeza::ZQBGroupPayload payload;
    if (!payload.Load(in, sizeLow)) return ROVeza::ZQBIncorrectSize;
    ZQPlatform::zqisstream& nested = payload.Stream();
    ROVeza::ZQBReturn result = ROVeza::ZQBSuccess;
    while (result == ROVeza::ZQBSuccess && !nested.AtEnd())
      result = ROVeza::ZQBReadObjectRecord<Base>(nested, static_cast<Base&>(object), handler);
    return result;
  }

 private:
  const char* m_tag;
};

template <class T>
class ZQCollectWriteFxn : public ZQWriteFxn<T> {
 public:
  ZQCollectWriteFxn(const char* tag, bool compress) : m_compress(compress), m_tag(tag) {}
  ZQCollectWriteFxn(const ZQCollectWriteFxn& other)
      : ZQWriteFxn<T>(other), m_compress(other.m_compress), m_tag(other.m_tag) {
    m_writers.reserve(other.m_writers.size());
    for (const ZQWriteFxnBase* w : other.m_writers) m_writers.push_back(w->CreateCopy());
  }
  ZQCollectWriteFxn& operator=(const ZQCollectWriteFxn&) = delete;
  ~ZQCollectWriteFxn() override {
    for (ZQWriteFxnBase* w : m_writers) delete w;
  }

  // Appends a sub-writer made on the heap; the group writer owns it.
  void Append(ZQWriteFxnBase* writer) { m_writers.push_back(writer); }
  const std::vector<ZQWriteFxnBase*>& SubWriters() const { return m_writers; }
  bool Compress() const { return m_compress; }

  const char* Tag() const override { return m_tag.c_str(); }
  int TypeId() const override { return ZQTypeIdOf<T>(); }
  ZQCollectWriteFxn* CreateCopy() const override { return new ZQCollectWriteFxn(*this); }

  // The sub-writers in order into a buffer; once one fails the rest are not
  // called and nothing is written. A group is never written empty.
  bool Write(ZQPlatform::zqostream& out, const T& object, ROVeza::ZQBinaryIOHandler& handler) const override {
    ROVeza::ZQBScratchOut collected;
    for (const ZQWriteFxnBase* w : m_writers)
      if (!WriteOne(*w, collected.Stream(), object, handler)) return false;
    const std::string payload = collected.Stream().GetString();
    if (payload.empty()) return true;
    return ROVeza::ZQBWriteGroup(out, m_tag, payload, m_compress);
  }

 private:
  // A sub-writer of T, or of ZQBase for the generic data of any object.
  static bool WriteOne(const ZQWriteFxnBase& w, ZQPlatform::zqostream& out, const T& object,
                       ROVeza::ZQBinaryIOHandler& handler) {
    if (auto* typed = dynamic_cast<const ZQWriteFxn<T>*>(&w)) return typed->Write(out, object, handler);
    if constexpr (!std::is_same_v<T, ZQBase>)
      if (auto* base = dynamic_cast<const ZQWriteFxn<ZQBase>*>(&w)) return base->Write(out, object, handler);
    return false;  // a sub-writer for another class cannot write this object
  }

  bool m_compress;
  std::string m_tag;
  std::vector<ZQWriteFxnBase*> m_writers;
};

// Writes the object as Base through the handler's writer for Base.
template <class T, class Base>
class ZQTransmogWriteFxn : public ZQWriteFxn<T> {
 public:
  const char* Tag() const override { return ""; }
  int TypeId() const override { return ZQTypeIdOf<T>(); }
  ZQTransmogWriteFxn* CreateCopy() const override { return new ZQTransmogWriteFxn(*this); }
  bool Write(ZQPlatform::zqostream& out, const T& object, ROVeza::ZQBinaryIOHandler& handler) const override {
    return ROVeza::ZQBWriteObjectRecord<Base>(out, static_cast<const Base&>(object), handler);
  }
};

// Writes back, in the order they were met, the records kept while reading
// an object as T.
template <class T>
class ZQUnknownDataWriteFxn : public ZQWriteFxn<T> {
 public:
  const char* Tag() const override { return ""; }
  int TypeId() const override { return ZQTypeIdOf<T>(); }
  ZQUnknownDataWriteFxn* CreateCopy() const override { return new ZQUnknownDataWriteFxn(*this); }
  bool Write(ZQPlatform::zqostream& out, const T& object, ROVeza::ZQBinaryIOHandler&) const override {
    return ROVeza::ZQBWriteKeptRecords(out, object, ZQTypeIdOf<T>());
  }
};

}  // namespace ZQSystem
