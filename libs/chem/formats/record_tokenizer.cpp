#include "chem/formats/record_tokenizer.h"

#include <cstdio>
#include <cstring>

#include "chem/binary/record.h"
#include "chem/formats/sd_file.h"
#include "platform/memory_stream.h"
#include "platform/stream.h"
#include "system/error_handler.h"

namespace ROVeza {

namespace {

bool StartsWith(const char* line, const char* prefix) {
  return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// The unsigned number scanned from the text as "%u" does; 0 when none.
unsigned ScanCount(const char* text, bool& found) {
  unsigned n = 0;
  found = std::sscanf(text, "%u", &n) == 1;
  return found ? n : 0;
}

constexpr uint32_t kChunk = 1u << 20;

}  // namespace

bool ZQTokenizerBase::ReadRawLine(ZQPlatform::zqistream& input, size_t used, size_t limit,
                                  size_t& length) {
  // Room for the line, a line feed and the NUL the line reader adds.
  while (m_buffer.size() - used < limit + 2) m_buffer.resize(m_buffer.size() * 2);
  char* line = m_buffer.data() + used;
  if (!input.ReadLine(line, static_cast<uint32_t>(limit))) return false;
  length = std::strlen(line);
  return true;
}

bool ZQTokenizerBase::ReadStoredLine(ZQPlatform::zqistream& input, size_t& used, size_t reserve,
                                     size_t& length) {
  const size_t limit = m_buffer.size() - used - 2;
  if (!ReadRawLine(input, used, limit, length)) return false;
  m_buffer[used + length] = '\n';
  used += length + 1;
  while (m_buffer.size() - used < reserve) m_buffer.resize(m_buffer.size() * 2);
  return true;
}

std::string* ZQSMILESTokenizer::NextRecord(ZQPlatform::zqistream& input) {
  size_t length = 0;
  while (ReadRawLine(input, 0, m_buffer.size() - 2, length)) {
    const char first = m_buffer[0];
    if (length == 0 || first == '\t' || first == ' ' || first == '#') continue;
    return Take(length);
  }
  return nullptr;
}

std::string* ZQSDFTokenizer::NextRecord(ZQPlatform::zqistream& input) {
  size_t used = 0;
  size_t length = 0;
  bool any = false;
  for (;;) {
    const size_t start = used;
    if (!ReadStoredLine(input, used, 4096, length)) break;
    any = true;
    const char* line = m_buffer.data() + start;
    if (StartsWith(line, "$$$$")) break;
    if (StartsWith(line, "M  END")) {
      const int next = input.PeekByte();
      if (next == '>') continue;
      // A separator right after the connection table belongs to no record.
      if (next == '$') ZQSkipToMDLRecordStart(input);
      break;
    }
  }
  return any ? Take(used) : nullptr;
}

std::string* ZQPDBTokenizer::NextRecord(ZQPlatform::zqistream& input) {
  size_t used = 0;
  size_t length = 0;
  bool any = false;
  for (;;) {
    const size_t start = used;
    if (!ReadStoredLine(input, used, 80, length)) break;
    any = true;
    const char* line = m_buffer.data() + start;
    if (m_flavor & 0x2) {
      if (StartsWith(line, "END")) break;
    } else if ((m_flavor & 0x4) && StartsWith(line, "ENDM")) {
      break;
    }
    if ((m_flavor & 0x1) && StartsWith(line, "TER") && (length == 3 || line[3] == ' ')) break;
  }
  return any ? Take(used) : nullptr;
}

std::string* ZQMOL2Tokenizer::NextRecord(ZQPlatform::zqistream& input) {
  static const char kMolecule[] = "@<TRIPOS>MOLECULE";
  size_t used = 0;
  size_t length = 0;
  bool any = false;
  bool seen = false;
  for (;;) {
    const size_t start = used;
    if (!ReadStoredLine(input, used, 80, length)) break;
    any = true;
    if (StartsWith(m_buffer.data() + start, kMolecule)) {
      if (seen) {
        // The next molecule starts here; the rest of this line is dropped.
        input.PushBackLine(kMolecule);
        used = start;
        break;
      }
      seen = true;
    }
  }
  return any ? Take(used) : nullptr;
}

std::string* ZQXYZTokenizer::NextRecord(ZQPlatform::zqistream& input) {
  size_t length = 0;
  if (!ReadRawLine(input, 0, 80, length)) return nullptr;
  bool found = false;
  const uint64_t count = ScanCount(m_buffer.data(), found);
  if (!found) return nullptr;
  m_buffer[length] = '\n';
  size_t used = length + 1;
  while (m_buffer.size() - used < 80) m_buffer.resize(m_buffer.size() * 2);
  for (uint64_t i = 0; i <= count; ++i) {
    if (!ReadRawLine(input, used, 80, length)) break;
    m_buffer[used + length] = '\n';
    used += length + 1;
    while (m_buffer.size() - used < 80) m_buffer.resize(m_buffer.size() * 2);
  }
  return Take(used);
}

std::string* ZQMMODTokenizer::NextRecord(ZQPlatform::zqistream& input) {
  size_t length = 0;
  if (!ReadRawLine(input, 0, 132, length)) return nullptr;
  bool found = false;
  const unsigned count = length > 1 ? ScanCount(m_buffer.data() + 1, found) : 0;
  m_buffer[length] = '\n';
  size_t used = length + 1;
  while (m_buffer.size() - used < 132) m_buffer.resize(m_buffer.size() * 2);
  if (count > 0) {
    for (unsigned i = 0; i < count; ++i) {
      if (!ReadRawLine(input, used, 132, length) || length < 4) return nullptr;
      m_buffer[used + length] = '\n';
      used += length + 1;
      while (m_buffer.size() - used < 132) m_buffer.resize(m_buffer.size() * 2);
    }
    return Take(used);
  }
  while (ReadRawLine(input, used, 132, length)) {
    if (length < 4) {
      // The short line closes the record and keeps no line end.
      used += length;
      break;
    }
    m_buffer[used + length] = '\n';
    used += length + 1;
    while (m_buffer.size() - used < 132) m_buffer.resize(m_buffer.size() * 2);
  }
  return Take(used);
}

std::string* ZQZQBTokenizer::NextRecord(ZQPlatform::zqistream& input) {
  if (input.PeekByte() < 0) return nullptr;
  char tag[ZQBTagBufferSize];
  unsigned char code = 0;
  if (!ZQBReadTag(input, tag, code)) {
    if (!input.AtEnd()) ZQSystem::ZQGlobalErrorHandler.Warning("ZQBReadTag failed in ZQZQBTokenizer");
    return nullptr;
  }
  ZQPlatform::zqosstream record;
  if (!ZQBWriteTag(record, tag, code)) {
    if (input.IsGood()) ZQSystem::ZQGlobalErrorHandler.Warning("ZQBWriteTag failed in ZQZQBTokenizer");
    return nullptr;
  }
  const uint64_t size = ZQBReadDataLength(input);
  // An empty record has no data to copy, and one of 4 GiB or more cannot be
  // held: both are unreadable lengths.
  if (size == 0 || size > 0xFFFFFFFFull) {
    if (input.IsGood()) ZQSystem::ZQGlobalErrorHandler.Warning("ZQBReadDataLength failed in ZQZQBTokenizer");
    return nullptr;
  }
  if (!ZQBWriteDataLength(record, size)) {
    if (input.IsGood()) ZQSystem::ZQGlobalErrorHandler.Warning("ZQBWriteDataLength failed in ZQZQBTokenizer");
    return nullptr;
  }
  // The data are copied piece by piece, so that a length that the input does
  // not back takes no more memory than the bytes that came.
  uint64_t left = size;
  while (left > 0) {
    const uint32_t want = left < kChunk ? static_cast<uint32_t>(left) : kChunk;
    if (m_buffer.size() < want) m_buffer.resize(want);
    const uint32_t got = input.ReadBytes(m_buffer.data(), want);
    if (got < want) {
      ZQSystem::ZQGlobalErrorHandler.Warning("Failed to read the required number of bytes");
      return nullptr;
    }
    if (record.WriteBytes(m_buffer.data(), got) != got) {
      if (input.IsGood()) ZQSystem::ZQGlobalErrorHandler.Warning("Failed to write the required number of bytes");
      return nullptr;
    }
    left -= got;
  }
  return new std::string(record.GetString());
}

bool ZQFormatHasTokenizer(unsigned format) {
  switch (format) {
    case 1: case 2: case 3: case 4: case 7: case 8: case 9: case 10: case 12: case 15: case 16: case 18:
      return true;
    default:
      return false;
  }
}

ZQTokenizerBase* ZQMakeTokenizer(unsigned format, int flavor) {
  switch (format) {
    case 1: case 7: case 10:
      return new ZQSMILESTokenizer;
    case 2: case 9: case 18:
      return new ZQSDFTokenizer;
    case 3:
      return new ZQPDBTokenizer(flavor);
    case 4: case 8:
      return new ZQMOL2Tokenizer;
    case 12:
      return new ZQXYZTokenizer;
    case 15:
      return new ZQZQBTokenizer;
    case 16:
      return new ZQMMODTokenizer;
    default:
      ZQSystem::ZQGlobalErrorHandler.Warning("Format (%d) does not have a valid tokenizer", static_cast<int>(format));
      return nullptr;
  }
}

}  // namespace ROVeza
