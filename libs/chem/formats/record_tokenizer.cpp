#include "chem/formats/record_tokenizer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chem/binary/record.h"
#include "chem/formats/macromodel_format.h"
#include "chem/formats/mdl_molfile.h"
#include "chem/formats/xyz_format.h"
#include "platform/memory_stream.h"
#include "platform/stream.h"
#include "platform/wrapper_stream.h"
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

// The MDL reader reads the first line of a record with a limit of 80
// characters; a line it has put back comes out as its first 79.
constexpr size_t kPutBackLineKept = 79;

// Reads its source through its own window and keeps every byte the reader
// takes, so that a record is exactly the bytes read for it.
class CapturingStream : public ZQPlatform::zqiwrapperstream {
 public:
  bool Fill() override {
    Keep();
    const bool filled = zqiwrapperstream::Fill();
    m_mark = m_cursor;
    return filled;
  }
  // The bytes taken since the last call.
  std::string Take() {
    Keep();
    m_mark = m_cursor;
    std::string taken;
    taken.swap(m_taken);
    return taken;
  }

 private:
  void Keep() {
    if (m_mark != nullptr && m_mark < m_cursor) m_taken.append(reinterpret_cast<const char*>(m_mark), m_cursor - m_mark);
  }

  const unsigned char* m_mark = nullptr;
  std::string m_taken;
};

// The length of the text without its last line (and that line's end: LF,
// CR or CR LF; the last line may have none).
size_t WithoutLastLine(const std::string& text) {
  size_t end = text.size();
  if (end > 0 && text[end - 1] == '\n') --end;
  if (end > 0 && text[end - 1] == '\r' && (end == text.size() || end + 1 == text.size())) --end;
  while (end > 0 && text[end - 1] != '\n' && text[end - 1] != '\r') --end;
  return end;
}

}  // namespace

struct ZQSDFTokenizer::Reading {
  CapturingStream input;
  // The start of the next record: the line the reader put back.
  std::string next;
  // Whether a record was handed out: only the first one is at the start of
  // the data, where the reader drops a byte-order mark.
  bool started = false;
};

ZQSDFTokenizer::ZQSDFTokenizer() : m_reading(new Reading) {}

ZQSDFTokenizer::~ZQSDFTokenizer() = default;

bool ZQTokenizerBase::ReadRawLine(ZQPlatform::zqistream& input, size_t used, size_t limit,
                                  size_t& length) {
  // Room for the line, a line feed and the NUL the line reader adds.
  while (m_buffer.size() - used < limit + 2) m_buffer.resize(m_buffer.size() * 2);
  char* line = m_buffer.data() + used;
  if (!input.ReadLine(line, static_cast<uint32_t>(limit))) return false;
  length = std::strlen(line);
  return true;
}

size_t ZQTokenizerBase::StoreLine(const ZQPlatform::zqistream& input, size_t used, size_t length) {
  if (!input.LastLineDamaged()) return length;
  const std::vector<char>& bytes = input.LastLineBytes();
  while (m_buffer.size() - used < bytes.size() + 2) m_buffer.resize(m_buffer.size() * 2);
  std::copy(bytes.begin(), bytes.end(), m_buffer.begin() + static_cast<std::ptrdiff_t>(used));
  return bytes.size();
}

void ZQTokenizerBase::KeepLine(const ZQPlatform::zqistream& input, size_t& used, size_t length,
                               size_t reserve) {
  used += StoreLine(input, used, length);
  m_buffer[used++] = '\n';
  while (m_buffer.size() - used < reserve) m_buffer.resize(m_buffer.size() * 2);
}

std::string* ZQSMILESTokenizer::NextRecord(ZQPlatform::zqistream& input) {
  size_t length = 0;
  while (ReadRawLine(input, 0, m_buffer.size() - 2, length)) {
    const char first = m_buffer[0];
    // A damaged line is a record, refused when read, unless it is a
    // comment (after blanks), as the SMILES reader takes it.
    if (input.LastLineDamaged() ? m_buffer[std::strspn(m_buffer.data(), " \t")] == '#'
                                : (length == 0 || first == '\t' || first == ' ' || first == '#'))
      continue;
    return Take(StoreLine(input, 0, length));
  }
  return nullptr;
}

std::string* ZQSDFTokenizer::NextRecord(ZQPlatform::zqistream& input) {
  Reading& r = *m_reading;
  if (r.input.GetSource() != &input) {
    r.input.Attach(&input, false);
    r.input.Take();
    r.next.clear();
    r.started = false;
  }
  if (!r.input.HasPushedBackLine() && r.input.PeekByte() < 0) return nullptr;
  // The reader's record-end mode takes the record's bytes and reports
  // nothing: the thread that reads the record reports on it.
  ZQSkipMDLRecord(r.input);
  auto* record = new std::string;
  record->swap(r.next);
  *record += r.input.Take();
  if (r.input.HasPushedBackLine()) {
    // The reader read the next record's first line and put it back: that
    // line starts the next record, as the reader will read it (a damaged
    // one with its control bytes).
    std::string line;
    r.input.ReadLine(line, UINT32_MAX);
    std::string kept = line;
    if (r.input.LastLineDamaged())
      kept.assign(r.input.LastLineBytes().begin(), r.input.LastLineBytes().end());
    r.input.PushBackLine(line);
    record->resize(WithoutLastLine(*record));
    kept.resize(ZQPlatform::zqistream::BytesHoldingText(kept.data(), kept.size(), kPutBackLineKept));
    r.next = kept + '\n';
  }
  // A later record read alone starts at the start of its data, where a
  // byte-order mark would be dropped from its title line; a "$MFMT" line
  // before it, which the reader passes over, keeps the mark in the title.
  if (r.started && record->compare(0, 3, "\xEF\xBB\xBF") == 0) record->insert(0, "$MFMT\n");
  r.started = true;
  return record;
}

std::string* ZQPDBTokenizer::NextRecord(ZQPlatform::zqistream& input) {
  size_t used = 0;
  size_t length = 0;
  bool any = false;
  for (;;) {
    if (!ReadRawLine(input, used, m_buffer.size() - used - 2, length)) break;
    any = true;
    const char* line = m_buffer.data() + used;
    bool last = false;
    if (m_flavor & 0x2) {
      last = StartsWith(line, "END");
    } else if (m_flavor & 0x4) {
      last = StartsWith(line, "ENDM");
    }
    if ((m_flavor & 0x1) && StartsWith(line, "TER") && (length == 3 || line[3] == ' ')) last = true;
    KeepLine(input, used, length, 80);
    if (last) break;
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
    if (!ReadRawLine(input, used, m_buffer.size() - used - 2, length)) break;
    any = true;
    if (StartsWith(m_buffer.data() + used, kMolecule)) {
      if (seen) {
        // The next molecule starts here; the rest of this line is dropped.
        input.PushBackLine(kMolecule);
        break;
      }
      seen = true;
    }
    KeepLine(input, used, length, 80);
  }
  return any ? Take(used) : nullptr;
}

std::string* ZQXYZTokenizer::NextRecord(ZQPlatform::zqistream& input) {
  size_t length = 0;
  if (!ReadRawLine(input, 0, 80, length)) return nullptr;
  bool found = false;
  const uint64_t count = ScanCount(m_buffer.data(), found);
  if (!found) return nullptr;
  size_t used = 0;
  // Keeps the line just read, with a line feed, in the record.
  const auto keep = [this, &input, &used, &length] { KeepLine(input, used, length, 80); };
  keep();
  // Cut where the reader stops: a count line among the atoms starts the
  // next record; atom lines (and blank lines) after the last atom belong to
  // this one, up to the next line that is not one.
  for (uint64_t i = 0; i <= count; ++i) {
    if (!ReadRawLine(input, used, 80, length)) return Take(used);
    const char* line = m_buffer.data() + used;
    if (i > 0 && ZQIsXYZCountLine(line)) {
      input.PushBackLine(line);
      return Take(used);
    }
    keep();
  }
  while (ReadRawLine(input, used, 80, length)) {
    const char* line = m_buffer.data() + used;
    if (!ZQIsXYZBlankLine(line) && !ZQIsXYZAtomLine(line)) {
      input.PushBackLine(line);
      break;
    }
    keep();
  }
  return Take(used);
}

std::string* ZQMMODTokenizer::NextRecord(ZQPlatform::zqistream& input) {
  size_t length = 0;
  if (!ReadRawLine(input, 0, 132, length)) return nullptr;
  bool found = false;
  const unsigned count = length > 1 ? ScanCount(m_buffer.data() + 1, found) : 0;
  size_t used = 0;
  KeepLine(input, used, length, 132);
  if (count > 0) {
    for (unsigned i = 0; i < count; ++i) {
      if (!ReadRawLine(input, used, 132, length)) return Take(used);
      KeepLine(input, used, length, 132);
    }
    // Cut where the reader stops: atom lines (and blank lines) after the
    // last atom belong to this record, up to the next line that is not one.
    while (ReadRawLine(input, used, 132, length)) {
      const char* line = m_buffer.data() + used;
      if (!ZQIsXYZBlankLine(line) && !ZQIsMacroModelAtomLine(line, input.LastLineHadNul())) {
        input.PushBackLine(line);
        break;
      }
      KeepLine(input, used, length, 132);
    }
    return Take(used);
  }
  while (ReadRawLine(input, used, 132, length)) {
    if (length < 4) {
      // The short line closes the record and keeps no line end.
      used += StoreLine(input, used, length);
      break;
    }
    KeepLine(input, used, length, 132);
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
