/*
 * Stores file-parameter values as in-memory streams kept next to their name texts. Loading opens
 * each named file, reads it whole into a stream and adds it to the value or default list; the
 * typed setters store private copies of given streams instead. HasValue, HasDefault, the getters
 * and HasSetting all count streams, so a name becomes a value only after LoadValue or LoadDefault.
 * WriteBinary writes the value list and then the default list, and ReadBinary reads them back in
 * that order. ZQParamFileParameter reuses all of this and changes only its type name, its clone
 * and its type id.
 */
#include "system/interface/file_parameter.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/byte_order.h"
#include "platform/file_stream.h"
#include "system/error_handler.h"
#include "system/interface/stl_iter.h"
#include "system/interface/string_parameter.h"
#include "system/type_id.h"

namespace ZQSystem {

namespace {

using ZQPlatform::zqisstream;

// A stream holding its own copy of the source's whole block, at its start.
zqisstream OwnedCopy(const zqisstream& source) {
  std::string block;
  source.GetString(block);
  zqisstream copy;
  // An empty source gives a default-constructed stream, not one opened on an empty string.
  if (!block.empty()) copy.OpenString(block);
  return copy;
}

// A directory opens for reading on this system, but holds no file data (its
// "size" is a huge sentinel): it is a name that cannot be opened as a file.
bool IsDirectory(const ZQPlatform::zqifstream& file) {
  struct stat info;
  // fstat runs on the descriptor of the file already opened, so the test concerns that very file;
  // a failed fstat counts as not a directory.
  return ::fstat(file.Descriptor(), &info) == 0 && S_ISDIR(info.st_mode);
}

size_t ListSize(const std::vector<zqisstream>& streams) {
  // Follows WriteList's layout: 4 bytes of count, then for each stream 4 bytes of length plus its
  // cached size. Streams of 10 and 0 bytes give 4 + 14 + 4 = 22.
  size_t size = 4;
  for (const zqisstream& stream : streams) size += 4 + size_t(stream.CachedSize());
  return size;
}

size_t WriteList(unsigned char* p, const std::vector<zqisstream>& streams) {
  const uint32_t count = static_cast<uint32_t>(streams.size());
  size_t at = ZQPlatform::ZQPackBigEndian(p, &count, 4, 1);
  std::string block;
  for (const zqisstream& stream : streams) {
    stream.GetString(block);
    at += ZQPlatform::ZQPackString(p + at, block);
  }
  return at;
}

// Reads one list at buffer[at..length) into `streams`, which is replaced
// only when the whole list could be read; `at` then moves past it.
bool ReadList(const unsigned char* buffer, size_t length, size_t& at,
              std::vector<zqisstream>& streams) {
  // The count needs 4 bytes, and this check comes before any byte is read.
  if (length - at < 4) return false;
  uint32_t count = 0;
  size_t pos = at + ZQPlatform::ZQUnpackBigEndian(buffer + at, &count, 4, 1);
  // Each block takes at least its 4-byte length.
  if (count > (length - pos) / 4) return false;
  // With 10 bytes left after the count, any count above 2 was refused, so a huge count in a short
  // buffer never reaches this allocation.
  std::vector<std::string> blocks(count);
  for (std::string& block : blocks) {
    if (length - pos < 4) return false;
    uint32_t size = 0;
    ZQPlatform::ZQUnpackBigEndian(buffer + pos, &size, 4, 1);
    // The length is read before unpacking, so a block that claims more bytes than remain is
    // refused without reading past length.
    if (size > length - pos - 4) return false;
    pos += ZQPlatform::ZQUnpackString(buffer + pos, block);
  }
  // Streams are built only after every block was read, so a failure anywhere leaves the caller's
  // list and `at` untouched. An empty block leaves its stream default-constructed.
  std::vector<zqisstream> read(count);
  for (uint32_t i = 0; i < count; ++i)
    if (!blocks[i].empty()) read[i].OpenString(blocks[i]);
  streams.swap(read);
  at = pos;
  return true;
}

}  // namespace

bool ZQFileParameter::ClearValues() {
  // The base clears the texts; the streams must go too, because HasValue looks only at them.
  ZQTypedParameterImpl<Stream>::ClearValues();
  m_value_streams.clear();
  return true;
}

bool ZQFileParameter::ClearDefaults() {
  ZQTypedParameterImpl<Stream>::ClearDefaults();
  m_default_streams.clear();
  return true;
}

bool ZQFileParameter::HasValue(unsigned i) const { return i < m_value_streams.size(); }

bool ZQFileParameter::HasDefault(unsigned i) const { return i < m_default_streams.size(); }

bool ZQFileParameter::LoadStreams(const std::vector<std::string>& names,
                                  std::vector<Stream>& streams, bool stop_at_empty,
                                  const char* short_read_message) {
  // The list is rebuilt on each load, so loading twice does not duplicate streams.
  streams.clear();
  for (const std::string& name : names) {
    if (name.empty()) {
      if (stop_at_empty) return true;
      continue;
    }
    ZQPlatform::zqifstream file(name.c_str());
    // Returns before a stream is added, so no stream stands for the bad name.
    if (!file.IsGood() || IsDirectory(file)) {
      ZQGlobalErrorHandler.Error("Unable to open file %s specified by parameter %s", name.c_str(),
                                 GetName().c_str());
      return false;
    }
    streams.emplace_back();
    // A size of zero keeps the default-constructed stream added above, so an empty file still
    // counts as a value.
    const uint64_t size = file.SizeKnown() ? file.CachedSize() : static_cast<uint64_t>(file.Size());
    if (size != 0) {
      // Zero-filled, so that a short read leaves defined bytes behind the
      // part that was read; the block keeps the file's size.
      std::vector<unsigned char> block(size);
      const uint32_t read = file.ReadBytes(block.data(), static_cast<uint32_t>(size));
      // A short read is reported with the caller's message, but loading goes on.
      if (read != size) ZQGlobalErrorHandler.Error("%s", short_read_message);
      streams.back().OpenBuffer(block.data(), static_cast<uint32_t>(size), true);
    }
  }
  return true;
}

bool ZQFileParameter::LoadValue() {
  return LoadStreams(ValueTexts(), m_value_streams, false, "ZQFileParameter::LoadValue, i != size");
}

bool ZQFileParameter::LoadDefault() {
  return LoadStreams(DefaultTexts(), m_default_streams, true,
                     "ZQFileParameter::LoadDefault, i != size");
}

bool ZQFileParameter::IsLegal(const std::string& text) const {
  return ZQMatchLegalPatterns(text, LegalValueTexts(), IllegalValueTexts());
}

bool ZQFileParameter::HasSetting(const std::string& text) const {
  if (HasValue(0)) {
    for (unsigned i = 0; HasValue(i); ++i)
      if (text == GetValue(i)) return true;
    return false;
  }
  for (unsigned i = 0; HasDefault(i); ++i)
    if (text == GetDefault(i)) return true;
  return false;
}

std::string ZQFileParameter::GetTypeName() const { return TypeName; }

int ZQFileParameter::BinarySize() const {
  return static_cast<int>(ListSize(m_value_streams) + ListSize(m_default_streams));
}

int ZQFileParameter::WriteBinary(unsigned char* buffer, unsigned length) const {
  const size_t size = ListSize(m_value_streams) + ListSize(m_default_streams);
  // Nothing is written and 0 is returned when the buffer is null or shorter than both lists
  // together.
  if (buffer == nullptr || size > length) return 0;
  size_t at = WriteList(buffer, m_value_streams);
  at += WriteList(buffer + at, m_default_streams);
  return static_cast<int>(at);
}

int ZQFileParameter::ReadBinary(const unsigned char* buffer, unsigned length) {
  // A null buffer reads as an empty one, so ReadList refuses at once and 0 is returned.
  if (buffer == nullptr) length = 0;
  size_t at = 0;
  // Defaults are read only after the values succeed. The result counts the bytes consumed, so
  // broken defaults after good values return just the values' size and leave the default streams
  // as they were.
  if (ReadList(buffer, length, at, m_value_streams))
    ReadList(buffer, length, at, m_default_streams);
  return static_cast<int>(at);
}

ZQParameter* ZQFileParameter::Clone() const { return new ZQFileParameter(*this); }

bool ZQFileParameter::AddTypedValue(const Stream& value) {
  m_value_streams.push_back(OwnedCopy(value));
  return true;
}

bool ZQFileParameter::AddTypedDefault(const Stream& value) {
  m_default_streams.push_back(OwnedCopy(value));
  return true;
}

bool ZQFileParameter::SetTypedValue(const Stream& value) {
  // The copy is taken before ClearValues because value may be one of this parameter's own streams,
  // which the clear would destroy.
  Stream copy = OwnedCopy(value);
  ClearValues();
  m_value_streams.push_back(copy);
  return true;
}

bool ZQFileParameter::SetTypedDefault(const Stream& value) {
  Stream copy = OwnedCopy(value);
  ClearDefaults();
  m_default_streams.push_back(copy);
  return true;
}

bool ZQFileParameter::GetTypedValue(Stream& out, unsigned i) const {
  if (!HasValue(i)) return false;
  out = m_value_streams[i];
  out.Rewind();
  return true;
}

bool ZQFileParameter::GetTypedDefault(Stream& out, unsigned i) const {
  if (!HasDefault(i)) return false;
  out = m_default_streams[i];
  out.Rewind();
  return true;
}

ZQIterBase<const ZQFileParameter::Stream>* ZQFileParameter::GetTypedValues() const {
  return new ZQSTLIter<ConstIterGuts<std::vector<Stream>>>(&m_value_streams);
}

ZQIterBase<const ZQFileParameter::Stream>* ZQFileParameter::GetTypedDefaults() const {
  return new ZQSTLIter<ConstIterGuts<std::vector<Stream>>>(&m_default_streams);
}

int ZQFileParameter::GetClassTypeId() const { return ZQTypeIdOf<ZQFileParameter>(); }

bool ZQFileParameter::IsLegalValue(const Stream&) const { return true; }

std::string ZQParamFileParameter::GetTypeName() const { return TypeName; }

ZQParameter* ZQParamFileParameter::Clone() const { return new ZQParamFileParameter(*this); }

int ZQParamFileParameter::GetClassTypeId() const { return ZQTypeIdOf<ZQParamFileParameter>(); }

}  // namespace ZQSystem
