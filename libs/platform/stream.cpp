/*
 * Buffered byte streams over a window [m_start, m_end) with a cursor, where m_position is the
 * stream offset of the window's start. Input copies from the window and calls Fill when it runs
 * dry. The line and word readers write through BufferOut or StringOut, so one template serves char
 * buffers and strings. A line that loses control bytes is damaged: its raw bytes are kept, and the
 * first such line is held until TakeDamagedLine. Output fills the window and calls Flush when it
 * is full; numbers go through vsnprintf, strtol and strtod.
 */
#include "platform/stream.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZQPlatform {

namespace {

// Bytes moved per round by the stream-to-stream copy operators, in a block on the stack.
constexpr uint32_t kCopyBlock = 4096;
// Words read for number extraction are at most this long.
constexpr uint32_t kNumberWordLimit = 65536;
// Large enough for any "%f" of a double (DBL_MAX prints 309 digits).
constexpr size_t kNumberTextSize = 512;

// Offset of p from base when p lies in [base, base + kBufferSize], else 0.
ptrdiff_t OffsetInBuffer(const unsigned char* p, const unsigned char* base) {
  // The end pointer of a full window (offset kBufferSize) is accepted; a pointer outside the
  // buffer gives 0, so that copy starts at the buffer's first byte.
  if (p >= base && p <= base + zqstream::kBufferSize) return p - base;
  return 0;
}

// First byte in [p, end) that a line reader must look at: a byte below 32
// other than tab (line ends and dropped control bytes). end when none.
inline const unsigned char* FindLineControl(const unsigned char* p, const unsigned char* end) {
#if defined(__SSE2__)
  // Sixteen bytes at a time: bytes at most 31 are found by an unsigned minimum against 31, then
  // tabs are masked out.
  const __m128i limit = _mm_set1_epi8(31);
  const __m128i tab = _mm_set1_epi8(9);
  // The scalar loop after this block checks the fewer than 16 bytes left, or every byte when SSE2
  // is absent.
  while (end - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // v <= 31 (unsigned) exactly when min(v, 31) == v.
    __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, limit), v);
    __m128i hit = _mm_andnot_si128(_mm_cmpeq_epi8(v, tab), low);
    int mask = _mm_movemask_epi8(hit);
    // The lowest set mask bit is the first hit in memory order; for example, mask 0x0008 gives p +
    // 3.
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (p < end && (*p >= 32 || *p == 9)) ++p;
  return p;
}

// Byte classes of the word reader: white space of the C locale ends a word,
// bytes 33-255 are stored, other control bytes are dropped.
enum : unsigned char { kWordDrop = 0, kWordStore = 1, kWordSpace = 2 };

// Built at compile time, so the word reader classifies each byte with one table lookup.
struct WordClassTable {
  unsigned char cls[256];
  constexpr WordClassTable() : cls{} {
    for (int c = 0; c < 256; ++c) {
      // Space and the bytes 9 to 13 (tab, line feed, vertical tab, form feed, carriage return) end
      // a word; byte 32 is not stored.
      if (c == ' ' || (c >= 9 && c <= 13))
        cls[c] = kWordSpace;
      else if (c >= 33)
        cls[c] = kWordStore;
      else
        cls[c] = kWordDrop;
    }
  }
};
constexpr WordClassTable kWordClass;

// Output of the line and word readers into a caller's buffer of cap + 1 bytes.
struct BufferOut {
  // Must have room for the cap bytes the readers append plus the zero that Finish writes after
  // them.
  char* buf;
  uint32_t size = 0;
  void Append(const unsigned char* p, size_t n) {
    if (n == 0) return;  // p may be null (an empty pushed-back line)
    std::memcpy(buf + size, p, n);
    size += static_cast<uint32_t>(n);
  }
  void Push(unsigned char c) { buf[size++] = static_cast<char>(c); }
  uint32_t Size() const { return size; }
  const char* Data() const { return buf; }
  void Finish() { buf[size] = '\0'; }
};

// Output of the line and word readers into a std::string.
struct StringOut {
  std::string& s;
  void Append(const unsigned char* p, size_t n) { s.append(reinterpret_cast<const char*>(p), n); }
  void Push(unsigned char c) { s.push_back(static_cast<char>(c)); }
  uint32_t Size() const { return static_cast<uint32_t>(s.size()); }
  const char* Data() const { return s.data(); }
  // A std::string keeps its own terminator, so nothing is written.
  void Finish() {}
};

// Converts a word as atoi/atol of a 32-bit C library do, with a range error
// giving 0.
int32_t WordToInt32(const std::string& word) {
  // errno is cleared first, as strtol only sets it on failure. Where long has 64 bits, a value
  // beyond 32 bits passes strtol but fails the range check; for example, "3000000000" gives 0.
  errno = 0;
  long v = std::strtol(word.c_str(), nullptr, 10);
  if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return 0;
  return static_cast<int32_t>(v);
}

double WordToDouble(const std::string& word) {
  errno = 0;
  double v = std::strtod(word.c_str(), nullptr);
  // Any ERANGE result, an overflow or an underflow that reports it, gives 0.0.
  if (errno == ERANGE) return 0.0;
  return v;
}

}  // namespace

// ---------------------------------------------------------------- zqstream

bool zqstream::Reposition(int64_t) { return false; }

int64_t zqstream::Size() { return 0; }

// The cursor's offset into the window is added to the window's start; for example, position 8192
// with the cursor 100 bytes in gives 8292.
int64_t zqstream::Tell() const { return m_position + (m_cursor - m_start); }

zqstream::~zqstream() {
  m_cursor = nullptr;
  m_end = nullptr;
}

bool zqstream::Seek(int64_t offset) {
  // Only an offset inside the window moves just the cursor: with the window at 4096 holding 1000
  // bytes, 4096 to 5095 stay here, while 5096 (the window's end) goes to Reposition. The end flag
  // is cleared, since bytes remain after the cursor.
  if (m_position <= offset && offset - m_position < m_end - m_start) {
    m_cursor = m_start + (offset - m_position);
    m_endFlag = false;
    return true;
  }
  return Reposition(offset);
}

// Pointers are rebased by their offset onto this object's own buffer; a copied pointer would still
// point into the other stream.
zqstream::zqstream(const zqstream& other)
    : m_cursor(m_buffer + OffsetInBuffer(other.m_cursor, other.m_buffer)),
      m_start(m_buffer),
      m_end(m_buffer + OffsetInBuffer(other.m_end, other.m_buffer)),
      m_lastCount(other.m_lastCount),
      m_position(other.m_position),
      m_cachedSize(other.m_cachedSize),
      m_sizeKnown(other.m_sizeKnown),
      m_endFlag(other.m_endFlag) {
  std::memcpy(m_buffer, other.m_buffer, kBufferSize);
  // The clamp keeps the cursor inside the window when the two offsets disagree, as when only one
  // of them lay outside the other's buffer.
  if (m_cursor > m_end) m_cursor = m_end;
}

zqstream& zqstream::operator=(const zqstream& other) {
  // Self-assignment returns at once, as memcpy of a buffer onto itself is undefined.
  if (this == &other) return *this;
  std::memcpy(m_buffer, other.m_buffer, kBufferSize);
  m_cursor = m_buffer + OffsetInBuffer(other.m_cursor, other.m_buffer);
  m_end = m_buffer + OffsetInBuffer(other.m_end, other.m_buffer);
  if (m_cursor > m_end) m_cursor = m_end;
  m_lastCount = other.m_lastCount;
  m_position = other.m_position;
  m_cachedSize = other.m_cachedSize;
  m_sizeKnown = other.m_sizeKnown;
  m_endFlag = other.m_endFlag;
  return *this;
}

// An empty window at the buffer's start, position 0, size unknown and end flag set: the state of a
// closed stream and where Open starts.
void zqstream::ResetWindow() {
  m_cursor = m_end = m_buffer;
  m_position = 0;
  m_cachedSize = 0;
  m_sizeKnown = false;
  m_endFlag = true;
}

// --------------------------------------------------------------- zqistream

zqistream::~zqistream() = default;

bool zqistream::DoOpen(const char*) { return false; }

bool zqistream::DoClose() {
  // Closing drops any pushed-back line, so it cannot surface from the next file.
  ClearPushedBackLine();
  return true;
}

// Here there is no source: the window is marked used up, the end flag set, and no data is
// reported.
bool zqistream::Fill() {
  m_cursor = m_end;
  m_endFlag = true;
  return false;
}

bool zqistream::Open(const char* path) {
  // A close that fails aborts the open and leaves the stream as it was.
  if (!DoClose()) return false;
  ResetWindow();
  bool ok = DoOpen(path);
  m_endFlag = !ok;
  return ok;
}

void zqistream::Close() {
  // The window is reset only when the close succeeded.
  if (DoClose()) ResetWindow();
}

uint32_t zqistream::ReadBytes(void* dest, uint32_t count) {
  // m_lastCount counts the bytes copied by this call, also when the data ends early.
  m_lastCount = 0;
  if (count == 0) return 0;
  auto* out = static_cast<unsigned char*>(dest);
  for (;;) {
    size_t left = static_cast<size_t>(m_end - m_cursor);
    // Whole windows are copied and refilled until the rest fits; for example, 10 bytes asked with
    // 4 in the window copies 4, calls Fill, then takes 6.
    if (count <= left) break;
    if (left != 0) {
      std::memcpy(out, m_cursor, left);
      m_cursor += left;
      out += left;
      m_lastCount += static_cast<uint32_t>(left);
      count -= static_cast<uint32_t>(left);
    }
    // When the data ends, the partial count is returned.
    if (!Fill()) return m_lastCount;
  }
  std::memcpy(out, m_cursor, count);
  m_cursor += count;
  m_lastCount += count;
  return m_lastCount;
}

bool zqistream::SkipBytes(int64_t count) {
  if (count < 0) return false;
  // Each window is passed over and refilled; false, with the cursor at the end, when the data ends
  // before count bytes are skipped.
  while (count > m_end - m_cursor) {
    count -= m_end - m_cursor;
    m_cursor = m_end;
    if (!Fill()) return false;
  }
  m_cursor += count;
  return true;
}

bool zqistream::SkipToNextLine() {
  // False only when no data is left at the start; once a byte exists, the skip succeeds even when
  // the data ends inside the line.
  if (m_cursor == m_end && !Fill()) return false;
  for (;;) {
    if (m_cursor == m_end && !Fill()) return true;
    const unsigned char* hit = FindLineControl(m_cursor, m_end);
    m_cursor = const_cast<unsigned char*>(hit);
    // No control byte in this window: refill and keep looking.
    if (m_cursor == m_end) continue;
    unsigned char c = *m_cursor++;
    if (c == '\n') return true;
    if (c == '\r') {
      // A line feed after the carriage return, even at the start of the next window, is taken too,
      // so CR LF counts as one line end.
      if (m_cursor == m_end && !Fill()) return true;
      if (m_cursor < m_end && *m_cursor == '\n') ++m_cursor;
      return true;
    }
  }
}

// Reads one line of at most cap bytes, ending at LF, CR or CR LF, keeping tabs and dropping other
// bytes below 32. In a damaged line, m_lineBytes holds the raw bytes with at most
// kKeptControlBytes of the dropped ones.
template <class Out>
bool zqistream::ReadLineInto(Out& out, uint32_t cap) {
  m_lineHadNul = false;
  m_lineDamaged = false;
  m_damageFromLastLine = false;
  m_lineBytes.clear();
  // A pushed-back line is returned first, cut to cap - 1 bytes, with the damage it carried when it
  // was pushed back.
  if (m_hasPushedLine) {
    size_t n = m_pushedLine.size();
    if (cap == 0)
      n = 0;
    else if (n > cap - 1)
      n = cap - 1;
    out.Append(reinterpret_cast<const unsigned char*>(m_pushedLine.data()), n);
    out.Finish();
    m_lineDamaged = m_pushedDamaged;
    if (m_pushedDamaged) {
      // The raw bytes are cut to those that hold the n text bytes returned, so the record matches
      // the cut line.
      m_pushedBytes.resize(BytesHoldingText(m_pushedBytes.data(), m_pushedBytes.size(), n));
      m_lineBytes.swap(m_pushedBytes);
      NoteDamagedLine();
    }
    ClearPushedBackLine();
    return true;
  }
  // With cap 0 or no data left, out is terminated (an empty string in a buffer) and the result is
  // false.
  if (cap == 0 || (m_cursor == m_end && !Fill())) {
    out.Finish();
    return false;
  }
  // Whether the line is damaged, kept in a local while the line is read.
  bool damaged = false;
  for (;;) {
    if (m_cursor == m_end && !Fill()) break;  // the data ends inside the line
    const unsigned char* p = m_cursor;
    const unsigned char* hit = FindLineControl(p, m_end);
    size_t run = static_cast<size_t>(hit - p);
    // room is what out may still take; a run that reaches it cuts the line.
    uint32_t room = cap - out.Size();
    if (run >= room) {
      // The line is cut after cap bytes; the rest of it is skipped.
      out.Append(p, room);
      if (damaged) m_lineBytes.insert(m_lineBytes.end(), p, p + room);
      m_cursor += room;
      out.Finish();
      SkipToNextLine();
      if (damaged) NoteDamagedLine();
      return true;
    }
    out.Append(p, run);
    if (damaged) m_lineBytes.insert(m_lineBytes.end(), p, p + run);
    m_cursor = const_cast<unsigned char*>(hit);
    // The window ended without a control byte: refill and go on with the same line.
    if (m_cursor == m_end) continue;
    unsigned char c = *m_cursor++;
    if (c == '\n') break;
    if (c == '\r') {
      // A line feed right after the carriage return belongs to the same line
      // end, also when it starts the next window.
      if (m_cursor == m_end && !Fill()) break;
      if (m_cursor < m_end && *m_cursor == '\n') ++m_cursor;
      break;
    }
    // Any other control byte is dropped, and damages the line.
    if (c == '\0') m_lineHadNul = true;
    // A byte 26 that is the last of the data ends the line without damaging it; elsewhere it is
    // dropped like any other control byte.
    if (c == 26 && m_cursor == m_end && !Fill()) break;  // the end-of-file mark
    if (!damaged) {
      damaged = m_lineDamaged = true;
      // Until the first dropped byte, the text in out is the raw line, so it seeds the record at
      // that point.
      m_lineBytes.assign(out.Data(), out.Data() + out.Size());
    }
    // The record grows past the text by at most kKeptControlBytes dropped bytes per line.
    if (m_lineBytes.size() < out.Size() + kKeptControlBytes)
      m_lineBytes.push_back(static_cast<char>(c));
  }
  out.Finish();
  // Only the first damaged line is recorded until TakeDamagedLine clears it.
  if (damaged) NoteDamagedLine();
  return true;
}

// Counts the raw bytes needed to hold `text` text bytes, passing over each byte IsDamagingByte
// flags without counting it. For example, if the third of five bytes is flagged, text 3 gives 4.
size_t zqistream::BytesHoldingText(const char* bytes, size_t size, size_t text) {
  size_t n = 0;
  for (; n < size; ++n) {
    if (IsDamagingByte(static_cast<unsigned char>(bytes[n]))) continue;
    if (text == 0) break;
    --text;
  }
  return n;
}

// m_damageFromLastLine marks that the record comes from the line just read, so PushBackLine can
// withdraw it.
void zqistream::NoteDamagedLine() {
  if (m_hasDamagedLine) return;
  m_damagedLine = m_lineBytes;
  m_hasDamagedLine = true;
  m_damageFromLastLine = true;
}

// With a null line the record is just dropped; false when none is held.
bool zqistream::TakeDamagedLine(std::string* line) {
  if (!m_hasDamagedLine) return false;
  if (line) line->assign(m_damagedLine.begin(), m_damagedLine.end());
  m_hasDamagedLine = false;
  m_damageFromLastLine = false;
  m_damagedLine.clear();
  return true;
}

bool zqistream::ReadLine(char* buf, uint32_t cap) {
  // A null buffer gives false without reading.
  if (buf == nullptr) return false;
  BufferOut out{buf};
  return ReadLineInto(out, cap);
}

bool zqistream::ReadLine(std::string& line, uint32_t cap) {
  line.clear();
  StringOut out{line};
  return ReadLineInto(out, cap);
}

// Leading white space is not skipped: a space as the first byte gives an empty word and true. The
// white-space byte that ends a word is consumed.
template <class Out>
bool zqistream::ReadWordInto(Out& out, uint32_t cap) {
  if (cap == 0 || (m_cursor == m_end && !Fill())) {
    out.Finish();
    return false;
  }
  for (;;) {
    if (m_cursor == m_end && !Fill()) break;  // the data ends inside the word
    unsigned char c = *m_cursor++;
    unsigned char cls = kWordClass.cls[c];
    if (cls == kWordSpace) break;
    if (cls == kWordDrop) continue;
    out.Push(c);
    // For example, cap 4 on "abcdef g\n" gives "abcd", and the next read starts after the line
    // feed.
    if (out.Size() == cap) {
      // The word is cut after cap bytes; the rest of its line is skipped.
      out.Finish();
      SkipToNextLine();
      return true;
    }
  }
  out.Finish();
  return true;
}

bool zqistream::ReadWord(char* buf, uint32_t cap) {
  if (buf == nullptr) return false;
  BufferOut out{buf};
  return ReadWordInto(out, cap);
}

bool zqistream::ReadWord(std::string& word, uint32_t cap) {
  word.clear();
  StringOut out{word};
  bool ok = ReadWordInto(out, cap);
  if (!ok) word.clear();
  return ok;
}

void zqistream::PushBackLine(const char* line) {
  if (line == nullptr) {
    ClearPushedBackLine();
    return;
  }
  // The text is copied, so the caller's line need not outlive the call.
  m_pushedLine.assign(line, line + std::strlen(line));
  m_hasPushedLine = true;
  // The line goes back with its damage, which then belongs to the text read
  // after it.
  m_pushedDamaged = m_lineDamaged;
  if (m_lineDamaged) m_pushedBytes = m_lineBytes;
  // A record made by the line just read is withdrawn, so reading the line back records its damage
  // once, not twice.
  if (m_damageFromLastLine) TakeDamagedLine(nullptr);
}

void zqistream::PushBackLine(const std::string& line) { PushBackLine(line.c_str()); }

zqistream& zqistream::operator>>(zqostream& out) {
  unsigned char block[kCopyBlock];
  // Tested with IsGood, not the end flag alone: a memory stream holds all its
  // data in the window with the end flag already set.
  while (IsGood() && out.IsGood()) {
    // A short block means the data ended; the next round's 0 ends the loop.
    uint32_t n = ReadBytes(block, kCopyBlock);
    if (n == 0) break;
    out.WriteBytes(block, n);
  }
  return *this;
}

int32_t zqistream::ReadInt32() {
  std::string word;
  // A missing word gives 0, as does one that is not a number, since strtol then gives 0.
  if (!ReadWord(word, kNumberWordLimit)) return 0;
  return WordToInt32(word);
}

zqistream& zqistream::operator>>(double& value) {
  std::string word;
  value = ReadWord(word, kNumberWordLimit) ? WordToDouble(word) : 0.0;
  return *this;
}

zqistream& zqistream::operator>>(float& value) {
  double d;
  *this >> d;
  value = static_cast<float>(d);
  return *this;
}

zqistream& zqistream::operator>>(unsigned long& value) {
  // Negative values wrap through uint32_t; for example, -1 gives 4294967295 also where unsigned
  // long has 64 bits.
  value = static_cast<unsigned long>(static_cast<uint32_t>(ReadInt32()));
  return *this;
}

zqistream& zqistream::operator>>(unsigned int& value) {
  value = static_cast<unsigned int>(ReadInt32());
  return *this;
}

zqistream& zqistream::operator>>(unsigned short& value) {
  // Cut to 16 bits; for example, 70000 gives 4464.
  value = static_cast<unsigned short>(ReadInt32());
  return *this;
}

zqistream& zqistream::operator>>(long& value) {
  value = ReadInt32();
  return *this;
}

zqistream& zqistream::operator>>(int& value) {
  value = ReadInt32();
  return *this;
}

zqistream& zqistream::operator>>(short& value) {
  value = static_cast<short>(ReadInt32());
  return *this;
}

zqistream& zqistream::operator>>(std::string& text) {
  for (;;) {
    if (m_cursor < m_end) {
      // Appends all the rest of the data, window by window, without clearing text first.
      text.append(reinterpret_cast<const char*>(m_cursor), static_cast<size_t>(m_end - m_cursor));
      m_cursor = m_end;
    }
    if (!Fill()) break;
  }
  return *this;
}

zqistream& zqistream::operator>>(unsigned char& value) {
  int c = GetByte();
  // A negative GetByte result gives 255.
  value = c < 0 ? 255 : static_cast<unsigned char>(c);
  return *this;
}

zqistream& zqistream::operator>>(signed char& value) {
  unsigned char c;
  *this >> c;
  value = static_cast<signed char>(c);
  return *this;
}

zqistream& zqistream::operator>>(char& value) {
  unsigned char c;
  *this >> c;
  value = static_cast<char>(c);
  return *this;
}

zqistream& zqistream::operator>>(bool& value) {
  int c = GetByte();
  // Any byte but '0' reads as true; a negative GetByte result reads as false.
  value = c >= 0 && c != '0';
  return *this;
}

// --------------------------------------------------------------- zqostream

zqostream::~zqostream() = default;

bool zqostream::DoOpen(const char*) { return false; }

void zqostream::DoClose() {}

// Here there is no sink: the window's bytes are counted into m_position and dropped. With no
// window (start equal to end), the end flag is set and Flush fails.
bool zqostream::Flush() {
  m_position += m_cursor - m_start;
  m_cursor = m_start;
  if (m_start == m_end) m_endFlag = true;
  return !m_endFlag;
}

bool zqostream::Open(const char* path) {
  // Pending output goes to the old sink before it is closed.
  Flush();
  DoClose();
  ResetWindow();
  if (!DoOpen(path)) return false;
  ArmWindow();
  m_endFlag = false;
  return true;
}

void zqostream::Close() {
  Flush();
  DoClose();
  ResetWindow();
}

uint32_t zqostream::PutBytes(const unsigned char* src, uint32_t n) {
  uint32_t done = 0;
  // A full window is flushed first; 0 when that flush fails or leaves no room.
  if (m_cursor == m_end && (!Flush() || m_cursor == m_end)) return 0;
  for (;;) {
    size_t room = static_cast<size_t>(m_end - m_cursor);
    if (n <= room) break;
    // Fills the window, flushes, and goes on; for example, 10 bytes with 4 of room copies 4,
    // flushes, then copies 6.
    std::memcpy(m_cursor, src, room);
    m_cursor += room;
    src += room;
    done += static_cast<uint32_t>(room);
    n -= static_cast<uint32_t>(room);
    // A Flush that succeeds without making room would loop for ever.
    if (!Flush() || m_cursor == m_end) return done;
  }
  if (n != 0) std::memcpy(m_cursor, src, n);
  m_cursor += n;
  return done + n;
}

uint32_t zqostream::WriteBytes(const void* src, uint32_t count) {
  m_lastCount = 0;
  if (src == nullptr) return 0;
  m_lastCount = PutBytes(static_cast<const unsigned char*>(src), count);
  return m_lastCount;
}

zqostream& zqostream::operator<<(zqistream& in) {
  unsigned char block[kCopyBlock];
  // Copies until the input ends or this stream's end flag is set.
  while (in.IsGood() && !m_endFlag) {
    uint32_t n = in.ReadBytes(block, kCopyBlock);
    if (n == 0) break;
    WriteBytes(block, n);
  }
  return *this;
}

void zqostream::PutPrintf(const char* format, ...) {
  char text[kNumberTextSize];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // A format error (negative) or empty text writes nothing.
  if (n <= 0) return;
  if (static_cast<size_t>(n) < sizeof text) {
    PutText(text, static_cast<size_t>(n));
    return;
  }
  // Longer than any number prints; kept for completeness.
  std::string big(static_cast<size_t>(n) + 1, '\0');
  // The argument list is started afresh, since the first vsnprintf used up the previous one.
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  PutText(big.data(), static_cast<size_t>(n));
}

void zqostream::PutText(const char* text, size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (n > 0) {
    // Written in parts of at most UINT32_MAX bytes, since PutBytes counts in 32 bits; a short
    // write drops the rest.
    uint32_t part = n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n);
    if (PutBytes(p, part) != part) return;
    p += part;
    n -= part;
  }
}

zqostream& zqostream::operator<<(double value) {
  // %f prints six decimals (1.5 gives 1.500000) and every integer digit, which is why the text
  // buffer holds 512 bytes.
  PutPrintf("%f", value);
  return *this;
}

zqostream& zqostream::operator<<(float value) { return *this << static_cast<double>(value); }

zqostream& zqostream::operator<<(unsigned long value) {
  PutPrintf("%lu", value);
  return *this;
}

zqostream& zqostream::operator<<(long value) {
  PutPrintf("%ld", value);
  return *this;
}

zqostream& zqostream::operator<<(unsigned int value) {
  PutPrintf("%u", value);
  return *this;
}

zqostream& zqostream::operator<<(int value) {
  PutPrintf("%d", value);
  return *this;
}

zqostream& zqostream::operator<<(unsigned short value) {
  PutPrintf("%hu", value);
  return *this;
}

zqostream& zqostream::operator<<(short value) {
  PutPrintf("%hd", value);
  return *this;
}

zqostream& zqostream::operator<<(const std::string& text) {
  // The text stops at its first zero byte, as a C string would.
  const void* nul = std::memchr(text.data(), 0, text.size());
  PutText(text.data(),
          nul ? static_cast<size_t>(static_cast<const char*>(nul) - text.data()) : text.size());
  return *this;
}

zqostream& zqostream::operator<<(const char* text) {
  if (text != nullptr) PutText(text, std::strlen(text));
  return *this;
}

// ------------------------------------------------------------ manipulators

zqostream& ZQEndLine(zqostream& out) {
  out.PutByte('\n');
  // Ending a line also flushes, so each line is delivered at once.
  out.Flush();
  return out;
}

zqostream& ZQEndString(zqostream& out) {
  out.PutByte('\0');
  return out;
}

zqostream& ZQFlushStream(zqostream& out) {
  out.Flush();
  return out;
}

zqostream& operator<<(zqostream& out, std::ostream& (*manip)(std::ostream&)) {
  using StdManip = std::ostream& (*)(std::ostream&);
  // std::ends and std::flush are matched by address; every other standard manipulator, std::endl
  // included, writes a line end and flushes.
  if (manip == static_cast<StdManip>(std::ends)) return ZQEndString(out);
  if (manip == static_cast<StdManip>(std::flush)) return ZQFlushStream(out);
  return ZQEndLine(out);
}

}  // namespace ZQPlatform
