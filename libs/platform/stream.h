#pragma once
// Buffered byte streams: the root zqstream with its 65536-byte window inside
// the object, the reading side zqistream and the writing side zqostream.
//
// The streams have no locale, no formatting state and no exceptions. Every
// operation reports failure through its result and through the end flag.
// Concrete streams only change how the window is refilled (Fill) or emptied
// (Flush) and how the stream is positioned (Reposition, Size, Tell); these are
// the only virtual calls on the byte path.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace ZQPlatform {

class zqistream;
class zqostream;

class zqstream {
 public:
  // Selects the constructors of constant-initialised streams.
  struct ConstantInit {};
  static constexpr uint32_t kBufferSize = 65536;

  // Moves the stream to an absolute offset outside the current window.
  // The base stream cannot be positioned.
  virtual bool Reposition(int64_t offset);
  // Size of the whole data; 0 when unknown.
  virtual int64_t Size();
  // Offset in the whole data of the next byte.
  virtual int64_t Tell() const;
  virtual ~zqstream();

  // Inside the current window only the cursor moves (and the end flag is
  // cleared); anywhere else the stream is repositioned.
  bool Seek(int64_t offset);
  // False only when the window is used up and the end flag is set.
  bool IsGood() const { return !(m_cursor == m_end && m_endFlag); }
  bool AtEnd() const { return m_cursor == m_end && m_endFlag; }

  // Window access for code that works on the buffer byte by byte
  // (record readers peek at the next byte and call Fill when it runs out).
  unsigned char* Cursor() const { return m_cursor; }
  unsigned char* WindowEnd() const { return m_end; }
  bool EndFlag() const { return m_endFlag; }
  // Bytes moved by the most recent ReadBytes or WriteBytes.
  uint32_t LastCount() const { return m_lastCount; }
  bool SizeKnown() const { return m_sizeKnown; }
  // The size found by the last size query (low 32 bits).
  uint32_t CachedSize() const { return m_cachedSize; }

  // Copies the counters, the flags and all buffer bytes; the copy's window
  // is its own buffer with cursor and end at the same offsets.
  zqstream(const zqstream& other);
  // As the copy constructor, keeping this stream's window start.
  zqstream& operator=(const zqstream& other);

 protected:
  // The closed state: empty window on the inside buffer, end flag set.
  constexpr zqstream() : m_cursor(m_buffer), m_start(m_buffer), m_end(m_buffer) {}
  // The same state with a zeroed buffer, for objects that are constant
  // initialised (the process-wide standard streams).
  constexpr explicit zqstream(ConstantInit)
      : m_buffer{}, m_cursor(m_buffer), m_start(m_buffer), m_end(m_buffer) {}

  // The reset done by Open and Close: cursor = end = the inside buffer (start
  // keeps its value), position and cached size 0, size unknown, end flag set.
  void ResetWindow();
  // Cursor at start, end = start + kBufferSize (an output window ready for writing).
  void ArmWindow() {
    m_cursor = m_start;
    m_end = m_start + kBufferSize;
  }
  // cursor = end = start.
  void EmptyWindow() { m_cursor = m_end = m_start; }

  unsigned char m_buffer[kBufferSize];
  unsigned char* m_cursor;
  unsigned char* m_start;
  unsigned char* m_end;
  uint32_t m_lastCount = 0;
  int64_t m_position = 0;
  uint32_t m_cachedSize = 0;
  bool m_sizeKnown = false;
  bool m_endFlag = true;
};

class zqistream : public zqstream {
 public:
  using Manipulator = zqistream& (*)(zqistream&);
  using BaseManipulator = zqstream& (*)(zqstream&);

  // A plain input stream has no data: it is closed and stays at its end.
  constexpr zqistream() = default;
  zqistream(const zqistream& other) = default;
  zqistream& operator=(const zqistream& other) = default;
  ~zqistream() override;

  virtual bool DoOpen(const char* path);
  // Drops the pushed-back line; true.
  virtual bool DoClose();
  // Loads the next window; false (with the end flag set) when no data is left.
  virtual bool Fill();

  // DoClose; when that succeeds, reset and DoOpen with the path. The end
  // flag stays set exactly when DoOpen failed.
  bool Open(const char* path);
  bool Open(const std::string& path) { return Open(path.c_str()); }
  void Close();

  // Copies up to count bytes, refilling as needed; the number copied is
  // returned and kept as the last count.
  uint32_t ReadBytes(void* dest, uint32_t count);
  bool SkipBytes(int64_t count);
  // Moves past the next line end (LF, CR or CR LF).
  bool SkipToNextLine();

  // Reads one line: LF, CR and CR LF end it; tab and bytes 32-255 are kept,
  // other control bytes dropped, and a line that held one is damaged (see
  // below). At most cap bytes are stored followed by a NUL, so buf must hold
  // cap + 1 bytes; the rest of a longer line is skipped unread.
  bool ReadLine(char* buf, uint32_t cap);
  // The same into a string (cleared first); at most cap bytes are kept.
  bool ReadLine(std::string& line, uint32_t cap);
  // Reads one word: it ends at the first white-space byte, which is
  // consumed; leading white space is not skipped. Bytes 33-255 are kept,
  // other control bytes dropped. A word longer than cap is cut and the rest
  // of its line skipped. buf must hold cap + 1 bytes.
  bool ReadWord(char* buf, uint32_t cap);
  // The same into a string (empty when the result is false).
  bool ReadWord(std::string& word, uint32_t cap);
  // The next ReadLine returns this text instead of reading. The stream keeps
  // its own copy; a null pointer drops the pushed-back line. The text is the
  // last line read (or a part of it), put back for the next reader: when
  // that line was damaged, it is damaged again when read again, and is no
  // longer the damaged line of the text read so far.
  void PushBackLine(const char* line);
  void PushBackLine(const std::string& line);
  bool HasPushedBackLine() const { return m_hasPushedLine; }
  // Whether the last ReadLine dropped a NUL byte: a reader for which a NUL
  // inside its text is damage, not noise, refuses that line.
  bool LastLineHadNul() const { return m_lineHadNul; }

  // A damaged line is one that held a control byte other than tab, CR and
  // LF: in a text the byte is no text, and the line without it is another
  // line (a digit gone, columns shifted). A SUB byte (26) as the last byte
  // of the data is the end-of-file mark of old text files and no damage.
  static bool IsDamagingByte(unsigned char c) {
    return c < 32 && c != '\t' && c != '\n' && c != '\r';
  }
  // Whether the last ReadLine returned a damaged line.
  bool LastLineDamaged() const { return m_lineDamaged; }
  // The bytes of the last line when it was damaged, its control bytes kept
  // (after the first kKeptControlBytes of them, further ones are dropped),
  // as far as ReadLine stored the line; its text without the control bytes
  // is the line that ReadLine returned. Empty for a whole line.
  const std::vector<char>& LastLineBytes() const { return m_lineBytes; }
  static constexpr size_t kKeptControlBytes = 16;
  // The length of the longest start of a damaged line's bytes that holds at
  // most `text` bytes of text (its control bytes do not count).
  static size_t BytesHoldingText(const char* bytes, size_t size, size_t text);
  // The first damaged line read since the last call, as LastLineBytes gave
  // it, into line (when not null); false, with line untouched, when none
  // was. Either way the stream then has none.
  bool TakeDamagedLine(std::string* line);

  // The next byte (0-255) without consuming it, refilling as needed; -1 at
  // the end of the data.
  int PeekByte() {
    if (m_cursor == m_end && !Fill()) return -1;
    return m_cursor < m_end ? *m_cursor : -1;
  }
  // The next byte (0-255), consumed; -1 at the end of the data.
  int GetByte() {
    if (m_cursor == m_end && !Fill()) return -1;
    return m_cursor < m_end ? *m_cursor++ : -1;
  }

  // Copies the rest of this stream into out.
  zqistream& operator>>(zqostream& out);
  // Numbers: one word converted as the C library's atof/atol/atoi do; a
  // value out of range, or no word at all, gives 0. Integer forms are
  // converted as signed 32-bit values (16-bit forms keep the low 16 bits).
  zqistream& operator>>(double& value);
  zqistream& operator>>(float& value);
  zqistream& operator>>(unsigned long& value);
  zqistream& operator>>(unsigned int& value);
  zqistream& operator>>(unsigned short& value);
  zqistream& operator>>(long& value);
  zqistream& operator>>(int& value);
  zqistream& operator>>(short& value);
  // Appends every remaining byte of the stream.
  zqistream& operator>>(std::string& text);
  // One raw byte; 255 at the end of the data.
  zqistream& operator>>(unsigned char& value);
  zqistream& operator>>(signed char& value);
  zqistream& operator>>(char& value);
  // One byte: '0' is false, any other byte true; false at the end of the data.
  zqistream& operator>>(bool& value);
  zqistream& operator>>(Manipulator manip) { return manip(*this); }
  zqistream& operator>>(BaseManipulator manip) {
    manip(*this);
    return *this;
  }

 protected:
  // Constructor for constant-initialised objects (zeroed buffer).
  constexpr explicit zqistream(ConstantInit tag) : zqstream(tag) {}
  // Ends a refill that put count fresh bytes at the window start: the
  // passed window counts in the position (also when no data follows, so Tell
  // at the end of the data is the number of bytes read); no bytes empty the
  // window and set the end flag. Returns whether there are bytes.
  bool NewWindow(size_t count) {
    m_position += m_cursor - m_start;
    if (count == 0) {
      EmptyWindow();
      m_endFlag = true;
      return false;
    }
    m_cursor = m_start;
    m_end = m_start + count;
    return true;
  }
  void ClearPushedBackLine() {
    m_hasPushedLine = false;
    m_pushedLine.clear();
    m_pushedDamaged = false;
    m_pushedBytes.clear();
  }

 private:
  template <class Out>
  bool ReadLineInto(Out& out, uint32_t cap);
  template <class Out>
  bool ReadWordInto(Out& out, uint32_t cap);
  int32_t ReadInt32();
  // Keeps the last line as the first damaged one when there is none yet.
  void NoteDamagedLine();

  // Held as a vector: unlike std::string it is constant-initialisable with
  // every compiler this builds with (the standard input stream needs that).
  std::vector<char> m_pushedLine;
  bool m_hasPushedLine = false;
  bool m_lineHadNul = false;
  // The damage of the last line, of the pushed-back line, and the first
  // damaged line not yet taken (which came from the last line read when
  // m_damageFromLastLine is set).
  bool m_lineDamaged = false;
  bool m_pushedDamaged = false;
  bool m_hasDamagedLine = false;
  bool m_damageFromLastLine = false;
  std::vector<char> m_lineBytes;
  std::vector<char> m_pushedBytes;
  std::vector<char> m_damagedLine;
};

class zqostream : public zqstream {
 public:
  using Manipulator = zqostream& (*)(zqostream&);
  using BaseManipulator = zqstream& (*)(zqstream&);

  // A plain output stream is an open counting sink: it accepts any number of
  // bytes, keeps none, and Tell reports how many were written.
  constexpr zqostream() : zqostream(Armed{}) {}
  zqostream(const zqostream& other) = default;
  zqostream& operator=(const zqostream& other) = default;
  ~zqostream() override;

  virtual bool DoOpen(const char* path);
  virtual void DoClose();
  // Empties the window; the base stream discards the bytes and counts them.
  // Returns the negation of the end flag.
  virtual bool Flush();

  // Flush, DoClose, reset, DoOpen with the path; on success the window is
  // armed and the end flag cleared.
  bool Open(const char* path);
  bool Open(const std::string& path) { return Open(path.c_str()); }
  // Flush, DoClose, reset; the end flag is left set.
  void Close();

  // Copies count bytes into the stream, flushing whenever the window is
  // full; the number accepted is returned and kept as the last count.
  uint32_t WriteBytes(const void* src, uint32_t count);
  // One byte by the single-byte rule: stored when there is room or a Flush
  // makes room; dropped otherwise. False when dropped.
  bool PutByte(unsigned char byte) {
    if (m_cursor == m_end && (!Flush() || m_cursor == m_end)) return false;
    *m_cursor++ = byte;
    return true;
  }

  // Copies the rest of in into this stream.
  zqostream& operator<<(zqistream& in);
  // Numbers as printf prints them: "%f", "%lu", "%ld", "%u", "%d", "%hu", "%hd".
  zqostream& operator<<(double value);
  zqostream& operator<<(float value);
  zqostream& operator<<(unsigned long value);
  zqostream& operator<<(long value);
  zqostream& operator<<(unsigned int value);
  zqostream& operator<<(int value);
  zqostream& operator<<(unsigned short value);
  zqostream& operator<<(short value);
  // One raw byte.
  zqostream& operator<<(unsigned char value) {
    PutByte(value);
    return *this;
  }
  zqostream& operator<<(signed char value) {
    PutByte(static_cast<unsigned char>(value));
    return *this;
  }
  zqostream& operator<<(char value) {
    PutByte(static_cast<unsigned char>(value));
    return *this;
  }
  // The byte '1' or '0'.
  zqostream& operator<<(bool value) {
    PutByte(value ? '1' : '0');
    return *this;
  }
  // The string's bytes up to its first NUL.
  zqostream& operator<<(const std::string& text);
  // The bytes before the NUL; nothing for a null pointer.
  zqostream& operator<<(const char* text);
  zqostream& operator<<(const unsigned char* text) {
    return *this << reinterpret_cast<const char*>(text);
  }
  zqostream& operator<<(const signed char* text) {
    return *this << reinterpret_cast<const char*>(text);
  }
  zqostream& operator<<(Manipulator manip) { return manip(*this); }
  zqostream& operator<<(BaseManipulator manip) {
    manip(*this);
    return *this;
  }

 protected:
  // Constructor for constant-initialised objects (zeroed buffer, armed).
  constexpr explicit zqostream(ConstantInit tag) : zqstream(tag) { Arm(); }
  // Writes n bytes by the single-byte rule, a window at a time; stops at the
  // first byte that cannot be stored. Returns the number stored.
  uint32_t PutBytes(const unsigned char* src, uint32_t n);
  // PutBytes for any length; stops at the first byte dropped.
  void PutText(const char* text, size_t n);

 private:
  // Prints into a work buffer sized for the whole text and writes it.
  void PutPrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  struct Armed {};
  constexpr explicit zqostream(Armed) : zqstream() { Arm(); }
  constexpr void Arm() {
    m_end = m_start + kBufferSize;
    m_sizeKnown = true;
    m_endFlag = false;
  }
};

// Manipulators.
// A line feed, then Flush whether or not the byte could be written.
zqostream& ZQEndLine(zqostream& out);
// One NUL byte.
zqostream& ZQEndString(zqostream& out);
// Flush.
zqostream& ZQFlushStream(zqostream& out);

// The standard manipulators: std::endl writes a line feed and flushes,
// std::ends writes a NUL byte, std::flush flushes; any other function
// behaves as std::endl.
zqostream& operator<<(zqostream& out, std::ostream& (*manip)(std::ostream&));

}  // namespace ZQPlatform
