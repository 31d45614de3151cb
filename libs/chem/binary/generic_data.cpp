#include "chem/binary/generic_data.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "chem/binary/record_dispatch.h"
#include "chem/binary/scratch_streams.h"
#include "platform/memory_stream.h"
#include "system/error_handler.h"
#include "system/message_text.h"
#include "system/tag_registry.h"

namespace ROVeza {

using ZQPlatform::zqisstream;
using ZQPlatform::zqistream;
using ZQPlatform::zqosstream;
using ZQPlatform::zqostream;
using ZQSystem::ZQBase;
using ZQSystem::ZQBaseData;
using ZQSystem::ZQBaseDataT;
using ZQSystem::ZQBaseDataTPtr;
using ZQSystem::ZQGlobalErrorHandler;
using ZQSystem::ZQTypeIdOf;

namespace {

enum ItemType : unsigned char {
  kInt = 1,
  kTrue = 2,
  kBoolArray = 3,
  kFloat = 4,
  kFloatArray = 5,
  kCharArray = 6,
  kUCharArray = 7,
  kDouble = 8,
  kString = 16,
  kDoubleArray = 17,
  kIntArray = 32,
  kUIntArray = 64,
  kBoolVector = 80,
  kCharVector = 81,
  kUCharVector = 82,
  kShortVector = 83,
  kUShortVector = 84,
  kIntVector = 85,
  kUIntVector = 86,
  kFloatVector = 87,
  kDoubleVector = 88,
  kObject = 96,
};

constexpr unsigned char kObjectMarker = 81;  // 'Q'
constexpr char kHandledPrefix[] = "!HandledZQBTag:";
constexpr size_t kHandledPrefixLength = sizeof kHandledPrefix - 1;
constexpr char kUnknownItemPrefix[] = "UnknownZQB";
constexpr size_t kUnknownItemPrefixLength = sizeof kUnknownItemPrefix - 1;
constexpr char kKeptRecordPrefix[] = "ZQUnknownZQB";

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// ---------------------------------------------------------------------------
// Writing

void PutRaw(zqostream& out, const void* data, size_t n) {
  out.WriteBytes(data, static_cast<uint32_t>(n));
}

// A value of T in the entry, or null when the entry holds something else.
template <class T>
const T* SingleValue(const ZQBaseData& entry) {
  auto* e = dynamic_cast<const ZQBaseDataT<T>*>(&entry);
  return e ? &e->GetValue() : nullptr;
}

template <class T>
const ZQBaseDataTPtr<T*>* ArrayOf(const ZQBaseData& entry) {
  return dynamic_cast<const ZQBaseDataTPtr<T*>*>(&entry);
}

// Number arrays: the length in bytes, then the elements.
template <class T>
bool PutNumberArray(zqostream& out, const ZQBaseData& entry, unsigned char type) {
  const auto* a = ArrayOf<T>(entry);
  if (!a) return false;
  out.PutByte(type);
  ZQBWriteDataLength(out, uint64_t{a->Size()} * sizeof(T));
  PutRaw(out, a->GetArray(), size_t{a->Size()} * sizeof(T));
  return true;
}

// Byte and bool arrays: the element count, then one byte each.
template <class T>
bool PutByteArray(zqostream& out, const ZQBaseData& entry, unsigned char type) {
  const auto* a = ArrayOf<T>(entry);
  if (!a) return false;
  out.PutByte(type);
  ZQBWriteDataLength(out, a->Size());
  for (unsigned i = 0; i < a->Size(); ++i) out.PutByte(static_cast<unsigned char>(a->GetArray()[i]));
  return true;
}

template <class T>
bool PutNumberVector(zqostream& out, const ZQBaseData& entry, unsigned char type) {
  const auto* v = SingleValue<std::vector<T>>(entry);
  if (!v) return false;
  out.PutByte(type);
  if constexpr (sizeof(T) == 2) out.PutByte(ZQBShortByteOrderMark());
  ZQBWriteDataLength(out, uint64_t{v->size()} * sizeof(T));
  PutRaw(out, v->data(), v->size() * sizeof(T));
  return true;
}

template <class T>
bool PutByteVector(zqostream& out, const ZQBaseData& entry, unsigned char type) {
  const auto* v = SingleValue<std::vector<T>>(entry);
  if (!v) return false;
  out.PutByte(type);
  ZQBWriteDataLength(out, v->size());
  for (const T x : *v) out.PutByte(static_cast<unsigned char>(x));
  return true;
}

template <class T>
bool PutNumber(zqostream& out, const ZQBaseData& entry, unsigned char type) {
  const T* v = SingleValue<T>(entry);
  if (!v) return false;
  out.PutByte(type);
  PutRaw(out, v, sizeof(T));
  return true;
}

// Writes type byte and value of a plain entry into `value`. False when the
// entry is not of a plain type (or is a false bool).
bool PutPlainValue(zqostream& out, const ZQBaseData& entry) {
  const int id = entry.TypeId();
  if (id == ZQTypeIdOf<int>()) {
    // A single unsigned int reports the id of int and is written as one.
    return PutNumber<int>(out, entry, kInt) || PutNumber<unsigned int>(out, entry, kInt);
  }
  if (id == ZQTypeIdOf<bool>()) {
    const bool* v = SingleValue<bool>(entry);
    if (!v || !*v) return false;
    out.PutByte(kTrue);
    out.PutByte(1);
    return true;
  }
  if (id == ZQTypeIdOf<float>()) return PutNumber<float>(out, entry, kFloat);
  if (id == ZQTypeIdOf<double>()) return PutNumber<double>(out, entry, kDouble);
  if (id == ZQTypeIdOf<std::string>()) {
    const std::string* s = SingleValue<std::string>(entry);
    if (!s) return false;
    out.PutByte(kString);
    ZQBWriteDataLength(out, s->size());
    PutRaw(out, s->data(), s->size());
    return true;
  }
  if (id == ZQTypeIdOf<bool*>()) return PutByteArray<bool>(out, entry, kBoolArray);
  if (id == ZQTypeIdOf<float*>()) return PutNumberArray<float>(out, entry, kFloatArray);
  if (id == ZQTypeIdOf<char*>()) return PutByteArray<char>(out, entry, kCharArray);
  if (id == ZQTypeIdOf<unsigned char*>()) return PutByteArray<unsigned char>(out, entry, kUCharArray);
  if (id == ZQTypeIdOf<double*>()) return PutNumberArray<double>(out, entry, kDoubleArray);
  if (id == ZQTypeIdOf<int*>()) return PutNumberArray<int>(out, entry, kIntArray);
  if (id == ZQTypeIdOf<unsigned int*>()) return PutNumberArray<unsigned int>(out, entry, kUIntArray);
  if (id == ZQTypeIdOf<std::vector<bool>>()) return PutByteVector<bool>(out, entry, kBoolVector);
  if (id == ZQTypeIdOf<std::vector<char>>()) return PutByteVector<char>(out, entry, kCharVector);
  if (id == ZQTypeIdOf<std::vector<unsigned char>>()) return PutByteVector<unsigned char>(out, entry, kUCharVector);
  if (id == ZQTypeIdOf<std::vector<short>>()) return PutNumberVector<short>(out, entry, kShortVector);
  if (id == ZQTypeIdOf<std::vector<unsigned short>>())
    return PutNumberVector<unsigned short>(out, entry, kUShortVector);
  if (id == ZQTypeIdOf<std::vector<int>>()) return PutNumberVector<int>(out, entry, kIntVector);
  if (id == ZQTypeIdOf<std::vector<unsigned int>>()) return PutNumberVector<unsigned int>(out, entry, kUIntVector);
  if (id == ZQTypeIdOf<std::vector<float>>()) return PutNumberVector<float>(out, entry, kFloatVector);
  if (id == ZQTypeIdOf<std::vector<double>>()) return PutNumberVector<double>(out, entry, kDoubleVector);
  return false;
}

enum class ItemTag { kWritten, kLeftOut, kFailed };

// The code that the reader gives a name "UnknownZQB<n>": exactly the
// reader's own form ("%d" of a code 1-127 without a built-in name).
// Returns -1 when the name is not of that form, 1000 for a number above
// 127 in any form.
int UnknownItemCode(const char* name) {
  if (!StartsWith(name, kUnknownItemPrefix)) return -1;
  const char* digits = name + kUnknownItemPrefixLength;
  if (*digits == '\0') return -1;
  unsigned value = 0;
  for (const char* p = digits; *p; ++p) {
    if (*p < '0' || *p > '9') return -1;
    value = std::min(1000u, value * 10 + static_cast<unsigned>(*p - '0'));
  }
  if (value > 127) return 1000;
  char canonical[16];
  std::snprintf(canonical, sizeof canonical, "%u", value);
  if (value == 0 || std::strcmp(canonical, digits) != 0) return -1;
  char builtin[ZQBTagBufferSize];
  ZQBTagNameOfCode(static_cast<unsigned char>(value), builtin);
  return builtin[0] == '\0' ? static_cast<int>(value) : -1;
}

// Whether an item of this name can be written, and with an object item
// also its inner tag; a name that cannot be written as a tag would leave
// the type byte and value without one.
ItemTag CheckItemName(const char* name, bool objectItem) {
  const int code = UnknownItemCode(name);
  if (code == 1000) return ItemTag::kFailed;
  // The reader takes a tag of this form for the inner tag of an object
  // item, so an item under such a name would not read back as itself.
  if (StartsWith(name, kHandledPrefix)) return ItemTag::kLeftOut;
  const size_t length = std::strlen(name);
  if (code < 0 && length > ZQBMaxTagLength) return ItemTag::kLeftOut;
  if (objectItem && length + kHandledPrefixLength > ZQBMaxTagLength) return ItemTag::kLeftOut;
  return ItemTag::kWritten;
}

void PutItemTag(zqostream& out, const char* name) {
  const int code = UnknownItemCode(name);
  if (code > 0)
    out.PutByte(static_cast<unsigned char>(code));
  else
    ZQBWriteTagName(out, name);
}

// Name, type byte 96, inner tag, marker, nested record length and bytes.
void PutObjectItem(zqostream& out, const char* name, const void* nested, uint64_t length) {
  PutItemTag(out, name);
  out.PutByte(kObject);
  const std::string inner = std::string(kHandledPrefix) + name;
  ZQBWriteTagName(out, inner.c_str(), inner.size());
  out.PutByte(kObjectMarker);
  ZQBWriteDataLength(out, length);
  PutRaw(out, nested, static_cast<size_t>(length));
}

// ---------------------------------------------------------------------------
// Reading

// Decodes the items of one payload held in memory.
class ItemReader {
 public:
  ItemReader(zqisstream& in, const std::string& payload, ZQBase& target, ZQBinaryIOHandler& handler)
      : m_in(in),
        m_bytes(reinterpret_cast<const unsigned char*>(payload.data())),
        m_size(payload.size()),
        m_target(target),
        m_handler(handler) {}

  ZQBReturn Run() {
    int mark = m_in.GetByte();
    m_swapInt = mark < 0 || ZQBIntNeedsSwap(static_cast<unsigned char>(mark));
    mark = m_in.GetByte();
    m_swapFloat = mark < 0 || ZQBFloatNeedsSwap(static_cast<unsigned char>(mark));
    ZQBReturn result = ZQBSuccess;
    while (result == ZQBSuccess && !m_in.AtEnd()) result = Item();
    return result;
  }

 private:
  uint64_t Remaining() const { return m_size - static_cast<uint64_t>(m_in.Tell()); }

  // A length (of bytes or elements, one byte each) whose bytes all follow
  // in the payload; false when the data end inside the length or too few
  // bytes follow. A length of 0 is told from a failed read by its byte.
  bool Length(uint64_t& length) {
    const int64_t start = m_in.Tell();
    length = ZQBReadDataLength(m_in);
    if (length == 0) {
      const int64_t end = m_in.Tell();
      return end == start + 1 && m_bytes[start] == 0x80;
    }
    return length <= Remaining();
  }

  ZQBReturn Item() {
    char name[ZQBTagBufferSize + 16];
    unsigned char code = 0;
    if (!ZQBReadTag(m_in, name, code)) return ZQBReadTagFailed;
    if (name[0] == '\0') {
      // An unknown code keeps its byte through a name of the reader's form;
      // an empty name of code 0 or above 127 is not stored.
      if (code == 0 || code > 127) return ZQBReadTagFailed;
      std::snprintf(name, sizeof name, "UnknownZQB%d", code);
    }
    const int typeByte = m_in.GetByte();
    if (typeByte < 0) return ZQBIncorrectSize;
    if (StartsWith(name, kHandledPrefix)) return ObjectItem(true);
    switch (typeByte) {
      case kInt: return Number<int>(name, m_swapInt);
      case kTrue: {
        const int b = m_in.GetByte();
        if (b < 0) return ZQBIncorrectSize;
        m_target.AddData<bool>(name, b != 0);
        return ZQBSuccess;
      }
      case kBoolArray: return ByteArray<bool>(name);
      case kFloat: return Number<float>(name, m_swapFloat);
      case kFloatArray: return NumberArray<float>(name, m_swapFloat);
      case kCharArray: return ByteArray<char>(name);
      case kUCharArray: return ByteArray<unsigned char>(name);
      case kDouble: return Number<double>(name, m_swapFloat);
      case kString: {
        uint64_t length = 0;
        if (!Length(length)) return ZQBIncorrectSize;
        std::string text(static_cast<size_t>(length), '\0');
        if (m_in.ReadBytes(text.data(), static_cast<uint32_t>(length)) != length) return ZQBIncorrectSize;
        m_target.AddData<std::string>(name, text);
        return ZQBSuccess;
      }
      case kDoubleArray: return NumberArray<double>(name, m_swapFloat);
      case kIntArray: return NumberArray<int>(name, m_swapInt);
      case kUIntArray: return NumberArray<unsigned int>(name, m_swapInt);
      case kBoolVector: return ByteVector<bool>(name);
      case kCharVector: return ByteVector<char>(name);
      case kUCharVector: return ByteVector<unsigned char>(name);
      case kShortVector: return ShortVector<short>(name);
      case kUShortVector: return ShortVector<unsigned short>(name);
      case kIntVector: return NumberVector<int>(name, m_swapInt);
      case kUIntVector: return NumberVector<unsigned int>(name, m_swapInt);
      case kFloatVector: return NumberVector<float>(name, m_swapFloat);
      case kDoubleVector: return NumberVector<double>(name, m_swapFloat);
      case kObject: return ObjectItem(false);
      default:
        // No value: the next byte is taken as the next item's tag.
        return ZQBSuccess;
    }
  }

  // Reads length bytes as whole elements of T, swapped when asked.
  template <class T>
  bool Elements(std::vector<T>& out, uint64_t length, bool swap) {
    std::string bytes;
    if (!ZQBReadPayload(m_in, length, bytes)) return false;
    out.resize(bytes.size() / sizeof(T));
    if (swap && sizeof(T) > 1)
      for (size_t i = 0; i < out.size(); ++i)
        std::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(i * sizeof(T)),
                     bytes.begin() + static_cast<std::ptrdiff_t>((i + 1) * sizeof(T)));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
    return true;
  }

  template <class T>
  ZQBReturn Number(const char* name, bool swap) {
    T value;
    const bool ok = sizeof(T) == 4 ? ZQBReadValue32(m_in, &value, swap) : ZQBReadValue64(m_in, &value, swap);
    if (!ok) return ZQBIncorrectSize;
    m_target.AddData<T>(name, value);
    return ZQBSuccess;
  }

  template <class T>
  ZQBReturn NumberArray(const char* name, bool swap) {
    uint64_t length = 0;
    std::vector<T> values;
    if (!Length(length) || !Elements(values, length, swap)) return ZQBIncorrectSize;
    m_target.AddData<T>(name, values.data(), static_cast<unsigned>(values.size()));
    return ZQBSuccess;
  }

  template <class T>
  ZQBReturn NumberVector(const char* name, bool swap) {
    uint64_t length = 0;
    std::vector<T> values;
    if (!Length(length) || !Elements(values, length, swap)) return ZQBIncorrectSize;
    m_target.AddData<std::vector<T>>(name, values);
    return ZQBSuccess;
  }

  template <class T>
  ZQBReturn ShortVector(const char* name) {
    const int mark = m_in.GetByte();
    if (mark < 0) return ZQBIncorrectSize;
    return NumberVector<T>(name, ZQBShortNeedsSwap(static_cast<unsigned char>(mark)));
  }

  // Element count, then one byte per element.
  template <class T>
  bool Bytes(std::vector<T>& values) {
    uint64_t count = 0;
    std::vector<unsigned char> bytes;
    if (!Length(count) || !Elements(bytes, count, false)) return false;
    values.assign(bytes.begin(), bytes.end());
    return true;
  }

  template <class T>
  ZQBReturn ByteArray(const char* name) {
    std::vector<unsigned char> bytes;
    if (!Bytes(bytes)) return ZQBIncorrectSize;
    std::unique_ptr<T[]> values(new T[bytes.size() + 1]);
    for (size_t i = 0; i < bytes.size(); ++i) values[i] = static_cast<T>(bytes[i]);
    m_target.AddData<T>(name, values.get(), static_cast<unsigned>(bytes.size()));
    return ZQBSuccess;
  }

  template <class T>
  ZQBReturn ByteVector(const char* name) {
    std::vector<unsigned char> bytes;
    if (!Bytes(bytes)) return ZQBIncorrectSize;
    std::vector<T> values;
    values.reserve(bytes.size());
    for (unsigned char b : bytes) values.push_back(static_cast<T>(b));
    m_target.AddData<std::vector<T>>(name, values);
    return ZQBSuccess;
  }

  // The inner tag and marker (unless the item began with the inner tag),
  // then the nested record, handed to ZQBReadHandledItem.
  ZQBReturn ObjectItem(bool unwrapped) {
    if (!unwrapped) {
      char inner[ZQBTagBufferSize];
      if (!ZQBReadTagName(m_in, inner)) return ZQBIncorrectHandlerType;
      if (m_in.GetByte() < 0) return ZQBIncorrectSize;
    }
    uint64_t length = 0;
    if (!Length(length)) return ZQBIncorrectSize;
    std::string nested;
    if (!ZQBReadPayload(m_in, length, nested)) return ZQBIncorrectSize;
    ZQBScratchIn item(nested.data(), static_cast<uint32_t>(nested.size()));
    return ZQBReadHandledItem(item.Stream(), m_target, m_handler);
  }

  zqisstream& m_in;
  const unsigned char* m_bytes;
  uint64_t m_size;
  ZQBase& m_target;
  ZQBinaryIOHandler& m_handler;
  bool m_swapInt = false;
  bool m_swapFloat = false;
};

// SetData for kept records: replaces the first entry of the tag when it is
// kept data too; an entry of another type is left alone with a warning.
void StoreKeptItem(ZQBase& target, int tag, const ZQUnknownZQBData& kept) {
  ZQSystem::ZQIterHolder<ZQBaseData> first(target.GetDataIter(tag));
  if (first.IsValid() && first->TypeId() != ZQTypeIdOf<ZQUnknownZQBData>()) {
    ZQGlobalErrorHandler.Warning(std::string("data type mismatch found when using generic data"));
    return;
  }
  target.SetData(ZQBaseDataT<ZQUnknownZQBData>(tag, kept));
}

}  // namespace

bool ZQBWriteGenericData(zqostream& out, const ZQBase& source, const std::string& recordTag,
                         ZQBinaryIOHandler& handler) {
  if (!source.HasAnyData()) return true;
  ZQBScratchOut itemStream;
  ZQBScratchOut valueStream;
  zqosstream& items = itemStream.Stream();
  zqosstream& value = valueStream.Stream();
  const int keptId = ZQTypeIdOf<ZQUnknownZQBData>();
  for (ZQSystem::ZQIterHolder<ZQBaseData> i(source.GetDataIter()); i.IsValid(); ++i) {
    const ZQBaseData& entry = *i;
    const char* name = ZQSystem::ZQGetTagName(entry.GetTag());
    if (name[0] == '\0') continue;
    const int id = entry.TypeId();

    if (id == keptId) {
      // Whole kept records are written back by the unknown-data writers of
      // the groups; kept object items go out as the object item they were.
      const ZQUnknownZQBData* kept = SingleValue<ZQUnknownZQBData>(entry);
      if (!kept || StartsWith(name, kKeptRecordPrefix) || !kept->HasData() || kept->GetSizeHigh() != 0) continue;
      const ItemTag check = CheckItemName(name, true);
      if (check == ItemTag::kFailed) return false;
      if (check == ItemTag::kLeftOut) continue;
      PutObjectItem(items, name, kept->GetData(), kept->GetSizeLow());
      continue;
    }

    value.Clear();
    if (PutPlainValue(value, entry)) {
      const ItemTag check = CheckItemName(name, false);
      if (check == ItemTag::kFailed) return false;
      if (check == ItemTag::kLeftOut) continue;
      PutItemTag(items, name);
      const std::string bytes = value.GetString();
      PutRaw(items, bytes.data(), bytes.size());
      continue;
    }

    const ZQObjectWriteFxn* writer = nullptr;
    for (const ZQObjectWriteFxn* w : handler.ObjectWriters())
      if (w->TypeId() == id) {
        writer = w;
        break;
      }
    if (!writer) continue;
    const ItemTag check = CheckItemName(name, true);
    if (check == ItemTag::kFailed) return false;
    if (check == ItemTag::kLeftOut) continue;
    value.Clear();
    if (!writer->Write(value, entry, handler)) {
      ZQGlobalErrorHandler.Warning("Warning: Failed to write ZQBase data for tag %s.  Skipping...",
                                   ZQSystem::ZQMessageText(name).c_str());
      continue;
    }
    const std::string nested = value.GetString();
    PutObjectItem(items, name, nested.data(), nested.size());
  }

  const std::string payload = items.GetString();
  if (payload.empty()) return true;
  if (!recordTag.empty()) {
    if (!ZQBWriteTagName(out, recordTag.c_str(), recordTag.size())) return false;
    ZQBWriteDataLength(out, uint64_t{payload.size()} + 2);
  }
  out.PutByte(ZQBIntByteOrderMark());
  out.PutByte(ZQBFloatByteOrderMark());
  PutRaw(out, payload.data(), payload.size());
  return true;
}

ZQBReturn ZQBReadGenericData(zqistream& in, ZQBase& target, uint32_t sizeLow, uint32_t sizeHigh,
                             ZQBinaryIOHandler& handler) {
  // Payloads are limited to 32-bit sizes; a larger one is refused before
  // anything of it is read.
  if (sizeHigh != 0) return ZQBIncorrectSize;
  std::string payload;
  if (!ZQBReadPayload(in, sizeLow, payload)) return ZQBIncorrectSize;
  ZQBScratchIn items(payload.data(), sizeLow);
  return ItemReader(items.Stream(), payload, target, handler).Run();
}

ZQBReturn ZQBReadHandledItem(zqistream& in, ZQBase& target, ZQBinaryIOHandler& handler) {
  ZQBRecordDepthGuard depth;
  if (!depth.Allowed()) return ZQBCheckFailed;
  const int64_t start = in.Tell();
  char tag[ZQBTagBufferSize];
  unsigned char code = 0;
  uint64_t size = 0;
  if (const ZQBReturn r = ZQBReadRecordHeader(in, tag, code, size); r != ZQBSuccess) return r;
  const int baseId = ZQTypeIdOf<ZQBase>();
  for (ZQSystem::ZQReadFxnBase* reader : handler.Readers()) {
    if (reader->TypeId() != baseId || std::strcmp(reader->Tag(), tag) != 0) continue;
    if (auto* typed = dynamic_cast<ZQSystem::ZQReadFxn<ZQBase>*>(reader))
      return typed->Read(in, target, static_cast<uint32_t>(size), static_cast<uint32_t>(size >> 32), handler);
  }
  // No reader: the entry's name leads the payload; the whole record is kept
  // under that name.
  char name[ZQBTagBufferSize];
  unsigned char nameCode = 0;
  if (!ZQBReadTag(in, name, nameCode) || name[0] == '\0') return ZQBIncorrectHandlerType;
  in.Seek(start);
  std::string record;
  char piece[4096];
  while (const uint32_t n = in.ReadBytes(piece, sizeof piece)) record.append(piece, n);
  ZQBScratchIn whole(record.data(), static_cast<uint32_t>(record.size()));
  ZQUnknownZQBData kept(whole.Stream(), baseId, static_cast<uint32_t>(record.size()), 0, tag, code);
  if (!kept.HasData()) return ZQBIncorrectSize;
  StoreKeptItem(target, ZQSystem::ZQGetTag(name), kept);
  return ZQBSuccess;
}

ZQBReturn ZQBReadPlainGenericData(zqistream& in, ZQBase& target, uint32_t sizeLow, uint32_t sizeHigh) {
  ZQBinaryIOHandler empty;
  return ZQBReadGenericData(in, target, sizeLow, sizeHigh, empty);
}

bool ZQBWritePlainGenericData(zqostream& out, const ZQBase& source, const std::string& recordTag) {
  static ZQBinaryIOHandler* const empty = new ZQBinaryIOHandler;
  return ZQBWriteGenericData(out, source, recordTag, *empty);
}

}  // namespace ROVeza
