#pragma once
// Shared pieces of the binary-record tests: hex byte strings, a concrete
// data object, and small reader and writer function objects that stand in
// for the records of the molecule, header and grid classes.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "chem/binary/binary_io_handler.h"
#include "chem/binary/record.h"
#include "chem/binary/standard_records.h"
#include "platform/memory_stream.h"
#include "system/base.h"
#include "system/type_id.h"

namespace binary_test {

// A handler with the whole standard record set, made on first use.
inline ROVeza::ZQBinaryIOHandler& StandardSetHandler() {
  static ROVeza::ZQBinaryIOHandler handler = [] {
    ROVeza::ZQBinaryIOHandler h;
    ROVeza::ZQStandardBinaryIOInitialiser(h);
    return h;
  }();
  return handler;
}

// "01 8A 3F" -> the three bytes (blanks ignored).
inline std::string Bytes(const std::string& hex) {
  std::string out;
  int high = -1;
  for (char c : hex) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<char>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

// The bytes as upper-case hex pairs separated by blanks.
inline std::string Hex(const std::string& bytes) {
  std::string out;
  char pair[4];
  for (unsigned char c : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", c);
    if (!out.empty()) out += ' ';
    out += pair;
  }
  return out;
}

// An input stream over a copy of the bytes.
inline ZQPlatform::zqisstream In(const std::string& bytes) {
  ZQPlatform::zqisstream in;
  if (!bytes.empty()) in.OpenBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
  return in;
}

// A plain data object.
class TestObject : public ZQSystem::ZQBase {
 public:
  int TypeId() const override { return ZQSystem::ZQTypeIdOf<TestObject>(); }
  bool IsA(int id) const override { return id == TypeId() || ZQSystem::ZQBase::IsA(id); }
  TestObject* CreateCopy() const override { return new TestObject(*this); }
};

// Kept records on an object, in order.
inline std::vector<const ROVeza::ZQUnknownZQBData*> KeptRecords(const ZQSystem::ZQBase& object) {
  std::vector<const ROVeza::ZQUnknownZQBData*> kept;
  for (ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> i(object.GetDataIter(ROVeza::ZQBUnknownDataTag())); i.IsValid();
       ++i)
    if (auto* e = dynamic_cast<ZQSystem::ZQBaseDataT<ROVeza::ZQUnknownZQBData>*>(&*i)) kept.push_back(&e->GetValue());
  return kept;
}

// A reader of T registered under any tag and type id: consumes the payload,
// records it in a log shared by its copies, and returns a fixed result.
template <class T>
class LogReader : public ZQSystem::ZQReadFxn<T> {
 public:
  LogReader(std::string tag, std::string* log, ROVeza::ZQBReturn result = ROVeza::ZQBSuccess,
            int typeId = ZQSystem::ZQTypeIdOf<T>())
      : m_tag(std::move(tag)), m_log(log), m_result(result), m_typeId(typeId) {}
  const char* Tag() const override { return m_tag.c_str(); }
  int TypeId() const override { return m_typeId; }
  LogReader* CreateCopy() const override { return new LogReader(*this); }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, T&, uint32_t low, uint32_t, ROVeza::ZQBinaryIOHandler&) const override {
    std::string payload(low, '\0');
    const uint32_t n = in.ReadBytes(payload.data(), low);
    if (m_log) *m_log += m_tag + "[" + Hex(payload.substr(0, n)) + "]";
    return n == low ? m_result : ROVeza::ZQBIncorrectSize;
  }

 private:
  std::string m_tag;
  std::string* m_log;
  ROVeza::ZQBReturn m_result;
  int m_typeId;
};

// A writer of T that writes fixed bytes (when any) and returns a fixed
// result; every call is appended to a shared log.
template <class T>
class FixedWriter : public ZQSystem::ZQWriteFxn<T> {
 public:
  FixedWriter(std::string tag, std::string bytes, bool result = true, std::string* log = nullptr,
              int typeId = ZQSystem::ZQTypeIdOf<T>())
      : m_tag(std::move(tag)), m_bytes(std::move(bytes)), m_result(result), m_log(log), m_typeId(typeId) {}
  const char* Tag() const override { return m_tag.c_str(); }
  int TypeId() const override { return m_typeId; }
  FixedWriter* CreateCopy() const override { return new FixedWriter(*this); }
  bool Write(ZQPlatform::zqostream& out, const T&, ROVeza::ZQBinaryIOHandler&) const override {
    if (m_log) *m_log += m_tag + ";";
    out.WriteBytes(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()));
    return m_result;
  }

 private:
  std::string m_tag;
  std::string m_bytes;
  bool m_result;
  std::string* m_log;
  int m_typeId;
};

}  // namespace binary_test
