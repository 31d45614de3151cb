#pragma once
// The generic-data record "ZQBasePOD" (code 1): an object's generic data as
// a self-describing list of items. Payload: the integer mark (1), the
// floating-point mark ('?'), then per entry its tag, a type byte and the
// value. Plain values (numbers, bools, strings, arrays and vectors of them)
// are encoded directly; entries holding whole objects become object items,
// a nested record written by the handler's object writer for their value
// type. Entries that cannot be encoded are left out; items that cannot be
// decoded are kept as unknown data and written back.
//
// Type bytes (decimal): 1 int, 2 true bool, 3 bool array, 4 float, 5 float
// array, 6 char array, 7 unsigned char array, 8 double, 16 string, 17
// double array, 32 int array, 64 unsigned int array, 80 to 88 the vectors of
// bool, char, unsigned char, short, unsigned short, int, unsigned int, float
// and double, 96 ('`') object item.

#include <cstdint>
#include <string>

#include "chem/binary/binary_io_handler.h"

namespace ROVeza {

// Writes the record (tag, size, payload) of the source's generic data; an
// empty record tag writes the payload alone. An object with no encodable
// entry writes nothing. False, with nothing written, only for an entry
// named "UnknownZQB" with a number above 127.
bool ZQBWriteGenericData(ZQPlatform::zqostream& out, const ZQSystem::ZQBase& source, const std::string& recordTag,
                         ZQBinaryIOHandler& handler);
// Reads a payload of the given size into the target's generic data. Items
// decoded before a failure stay on the target.
ZQBReturn ZQBReadGenericData(ZQPlatform::zqistream& in, ZQSystem::ZQBase& target, uint32_t sizeLow,
                             uint32_t sizeHigh, ZQBinaryIOHandler& handler);
// One object item's nested record (the stream holds exactly that record):
// read by the first reader of its tag for the type of ZQBase, or kept whole
// as unknown data under the entry's name.
ZQBReturn ZQBReadHandledItem(ZQPlatform::zqistream& in, ZQSystem::ZQBase& target, ZQBinaryIOHandler& handler);
// The same with handlers that have nothing registered: object items are
// read as unknown data, and object entries are left out when writing.
ZQBReturn ZQBReadPlainGenericData(ZQPlatform::zqistream& in, ZQSystem::ZQBase& target, uint32_t sizeLow,
                                  uint32_t sizeHigh);
bool ZQBWritePlainGenericData(ZQPlatform::zqostream& out, const ZQSystem::ZQBase& source,
                              const std::string& recordTag);

}  // namespace ROVeza

namespace ZQSystem {

// Writes the generic data of a T as a "ZQBasePOD" record.
template <class T>
class ZQBaseWriteFxn : public ZQWriteFxn<T> {
 public:
  const char* Tag() const override { return "ZQBasePOD"; }
  int TypeId() const override { return ZQTypeIdOf<T>(); }
  ZQBaseWriteFxn* CreateCopy() const override { return new ZQBaseWriteFxn(*this); }
  bool Write(ZQPlatform::zqostream& out, const T& source, ROVeza::ZQBinaryIOHandler& handler) const override {
    return ROVeza::ZQBWriteGenericData(out, source, Tag(), handler);
  }
};

// The writer of the generic data of any object written as a ZQBase.
class ZQBasePODWriteFxn final : public ZQBaseWriteFxn<ZQBase> {
 public:
  ZQBasePODWriteFxn* CreateCopy() const override { return new ZQBasePODWriteFxn(*this); }
};

// Reads a "ZQBasePOD" record into the generic data of a T.
template <class T>
class ZQBasePODReadFxn final : public ZQReadFxn<T> {
 public:
  const char* Tag() const override { return "ZQBasePOD"; }
  int TypeId() const override { return ZQTypeIdOf<T>(); }
  ZQBasePODReadFxn* CreateCopy() const override { return new ZQBasePODReadFxn(*this); }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, T& target, uint32_t sizeLow, uint32_t sizeHigh,
                         ROVeza::ZQBinaryIOHandler& handler) const override {
    return ROVeza::ZQBReadGenericData(in, static_cast<ZQBase&>(target), sizeLow, sizeHigh, handler);
  }
};

}  // namespace ZQSystem
