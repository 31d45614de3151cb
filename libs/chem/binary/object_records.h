#pragma once
// Whole objects held as generic data, and the run header's record.
//
// An entry whose value is a molecule (ZQGraphMol), a container, a header or
// an annotation is written inside its owner's "ZQBasePOD" record as an
// object record: the record name ("ZQBaseZQGraphMol", "ZQBaseZQContainer",
// "ZQBaseZQHeader", "ZQBaseZQAnnotation"), its size, the entry's tag name
// (a tag with no size after it) and exactly one record holding the value,
// written through the handler's writer for the value's class. Reading adds
// a new entry of that tag holding the value read; bytes after the value's
// record are not read. A value without generic data writes no record of its
// own, so its object record ends after the entry tag; it reads back as an
// empty value of its type.
//
// The run header travels as the group "ZQHeader" holding one "ZQBasePOD"
// record with all its items; its history entries are "ZQBaseZQHeader"
// object records inside it.

#include <cstdint>
#include <string>

#include "chem/binary/binary_io_handler.h"
#include "chem/binary/generic_data.h"
#include "chem/binary/record.h"
#include "chem/binary/record_dispatch.h"
#include "chem/binary/scratch_streams.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mc_mol_handle.h"
#include "system/container.h"
#include "system/object_value_traits.h"

// A molecule held by its handle is appended to and read from other objects'
// generic data like the built-in value types.
template <>
struct ZQSystem::ZQGenericValueTraits<ROVeza::ZQGraphMol> : ZQSystem::ZQObjectValueTraits {};
template <>
struct ZQSystem::ZQGenericValueTraits<ROVeza::ZQMol> : ZQSystem::ZQObjectValueTraits {};

namespace ROVeza {

ZQBReturn ZQBReadHeaderRecord(ZQPlatform::zqistream& in, ZQSystem::ZQHeader& target, ZQBinaryIOHandler& handler);
bool ZQBWriteHeaderRecord(ZQPlatform::zqostream& out, const ZQSystem::ZQHeader& source, ZQBinaryIOHandler& handler);
ZQBReturn ZQBReadContainerRecord(ZQPlatform::zqistream& in, ZQSystem::ZQContainer& target,
                                 ZQBinaryIOHandler& handler);
bool ZQBWriteContainerRecord(ZQPlatform::zqostream& out, const ZQSystem::ZQContainer& source,
                             ZQBinaryIOHandler& handler);

// How the value of each object record is written and read: the one record
// that carries it, through the dispatch of its class.
template <class T>
struct ZQObjectRecordValue;

template <>
struct ZQObjectRecordValue<ZQGraphMol> {
  static bool Write(ZQPlatform::zqostream& out, const ZQGraphMol& v, ZQBinaryIOHandler& h) {
    return ZQBWriteMolRecord(out, v.Mol(), h);
  }
  static ZQBReturn Read(ZQPlatform::zqistream& in, ZQGraphMol& v, ZQBinaryIOHandler& h) {
    return ZQBReadMolRecord(in, v.Mol(), h);
  }
};
template <>
struct ZQObjectRecordValue<ZQMol> {
  static bool Write(ZQPlatform::zqostream& out, const ZQMol& v, ZQBinaryIOHandler& h) {
    return ZQBWriteMCMolRecord(out, v.Mol(), h);
  }
  static ZQBReturn Read(ZQPlatform::zqistream& in, ZQMol& v, ZQBinaryIOHandler& h) {
    return ZQBReadMCMolRecord(in, v.Mol(), h);
  }
};

template <>
struct ZQObjectRecordValue<ZQSystem::ZQContainer> {
  static bool Write(ZQPlatform::zqostream& out, const ZQSystem::ZQContainer& v, ZQBinaryIOHandler& h) {
    return ZQBWriteBaseRecord(out, v, h);
  }
  static ZQBReturn Read(ZQPlatform::zqistream& in, ZQSystem::ZQContainer& v, ZQBinaryIOHandler& h) {
    return ZQBReadContainerRecord(in, v, h);
  }
};
template <>
struct ZQObjectRecordValue<ZQSystem::ZQHeader> {
  static bool Write(ZQPlatform::zqostream& out, const ZQSystem::ZQHeader& v, ZQBinaryIOHandler& h) {
    return ZQBWriteHeaderRecord(out, v, h);
  }
  static ZQBReturn Read(ZQPlatform::zqistream& in, ZQSystem::ZQHeader& v, ZQBinaryIOHandler& h) {
    return ZQBReadHeaderRecord(in, v, h);
  }
};

// The frame shared by every object record: the entry tag, then the value.
// Writes the record name and, when the value was written, the size and the
// payload; the result is the value writer's.
bool ZQBWriteObjectRecordFrame(ZQPlatform::zqostream& out, const char* recordName, int entryTag,
                               bool (*writeValue)(ZQPlatform::zqostream&, const void*, ZQBinaryIOHandler&),
                               const void* value, ZQBinaryIOHandler& handler);
// Reads the payload (sizeLow bytes) up to the value's record: on success
// `name` holds the entry's tag name and `valueBytes`/`valueSize` the rest
// of the payload (empty for a value without a record). 0, 2, 4 or 6.
class ZQBObjectRecordPayload {
 public:
  ZQBReturn Load(ZQPlatform::zqistream& in, uint32_t sizeLow, uint32_t sizeHigh);
  const std::string& EntryName() const { return m_name; }
  const char* ValueBytes() const { return m_data + m_valueStart; }
  uint32_t ValueSize() const { return m_size - m_valueStart; }
  ~ZQBObjectRecordPayload();

 private:
  static constexpr uint32_t kStackBytes = 4096;
  char m_stack[kStackBytes];
  std::string m_large;  // a payload too large for the stack buffer
  const char* m_data = nullptr;
  uint32_t m_size = 0;
  uint32_t m_valueStart = 0;
  std::string m_name;
};

}  // namespace ROVeza

namespace ZQSystem {

// Writes one object record for an entry holding a T; any other entry is not
// this writer's (nothing written, true).
template <class T>
class ZQBaseZQBWriteFxn final : public ZQWriteFxn<ZQBaseData> {
 public:
  explicit ZQBaseZQBWriteFxn(const char* name) : m_name(name) {}
  const char* Tag() const override { return m_name.c_str(); }
  int TypeId() const override { return ZQTypeIdOf<T>(); }
  ZQBaseZQBWriteFxn* CreateCopy() const override { return new ZQBaseZQBWriteFxn(*this); }
  bool Write(ZQPlatform::zqostream& out, const ZQBaseData& entry, ROVeza::ZQBinaryIOHandler& handler) const override {
    if (entry.TypeId() != ZQTypeIdOf<T>()) return true;
    const auto* held = dynamic_cast<const ZQBaseDataT<T>*>(&entry);
    if (!held) return true;
    return ROVeza::ZQBWriteObjectRecordFrame(out, m_name.c_str(), entry.GetTag(), &WriteValue, &held->GetValue(),
                                             handler);
  }

 private:
  static bool WriteValue(ZQPlatform::zqostream& out, const void* value, ROVeza::ZQBinaryIOHandler& handler) {
    return ROVeza::ZQObjectRecordValue<T>::Write(out, *static_cast<const T*>(value), handler);
  }
  std::string m_name;
};

// Reads one object record into a new entry of the target.
template <class T>
class ZQBaseZQBReadFxn final : public ZQReadFxn<ZQBase> {
 public:
  explicit ZQBaseZQBReadFxn(const char* name) : m_name(name) {}
  const char* Tag() const override { return m_name.c_str(); }
  int TypeId() const override { return ZQTypeIdOf<ZQBase>(); }
  ZQBaseZQBReadFxn* CreateCopy() const override { return new ZQBaseZQBReadFxn(*this); }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, ZQBase& target, uint32_t sizeLow, uint32_t sizeHigh,
                         ROVeza::ZQBinaryIOHandler& handler) const override {
    if (sizeLow == 0 && sizeHigh == 0) return ROVeza::ZQBSuccess;
    ROVeza::ZQBObjectRecordPayload payload;
    if (const ROVeza::ZQBReturn r = payload.Load(in, sizeLow, sizeHigh); r != ROVeza::ZQBSuccess) return r;
    T value;
    ROVeza::ZQBReturn result = ROVeza::ZQBSuccess;
    if (payload.ValueSize() != 0) {
      ROVeza::ZQBScratchIn valueIn(payload.ValueBytes(), payload.ValueSize());
      result = ROVeza::ZQObjectRecordValue<T>::Read(valueIn.Stream(), value, handler);
    }
    if (result == ROVeza::ZQBSuccess) target.AddData<T>(ZQGetTag(payload.EntryName().c_str()), value);
    return result;
  }

 private:
  std::string m_name;
};

// Registers one object pair: the writer as an object writer, then the
// reader.
template <class T>
void ZQRegisterObjectPair(ROVeza::ZQBinaryIOHandler& handler, const char* name) {
  handler.AddObjectWriter(ZQBaseZQBWriteFxn<T>(name));
  handler.AddReader(ZQBaseZQBReadFxn<T>(name));
}

}  // namespace ZQSystem

namespace ROVeza {

// The run header's records as the standard set registers them: the
// "ZQHeader" group writer, its group and generic-data readers, and its
// object pair.
void ZQAddHeaderRecords(ZQBinaryIOHandler& handler);

// Registers, in the order of the standard set, the container and plain
// "ZQBase" group readers, the molecule and container object pairs, the
// "ZQHeader" group writer, the header group and generic-data readers and
// the header object pair. The molecule records (and the "ZQBase" group
// writer) are registered by ZQRegisterMolRecordIO. True.
bool ZQRegisterContainerRecordIO(ZQBinaryIOHandler& handler);

}  // namespace ROVeza
