#pragma once
// Molecule streams: the objects through which molecules enter and leave the
// system. A zqmolistream reads molecules and a zqmolostream writes them; both
// carry the current format number and one flavor word per format
// (format_table.h). A molecule stream parses and prints nothing itself: it
// chooses and owns the byte streams (a file, the process-wide standard
// input or output, an in-memory block or string, and a gzip layer over any
// of these) that the reader and writer dispatch use, and, on the input side,
// keeps a queue of molecules that a reader produced ahead of time.
//
// Paths: null or "-" is standard input/output in SMILES; ".sdf" (a '.' and
// an extension, also ".sdf.gz") is standard input/output in that format; a
// final ".gz" (lower case) puts a gzip layer over the file; otherwise the
// format comes from the extension.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/stream.h"

namespace ZQPlatform {
class zqifstream;
class zqofstream;
class zqisstream;
class zqosstream;
class zqigzstream;
class zqogzstream;
}  // namespace ZQPlatform

namespace ZQSystem {
class ZQProgressTracer;
}

namespace ROVeza {

class ZQMolBase;
class ZQConfTestBase;
class ZQBinaryIOHandler;

class zqmolstreambase {
 public:
  zqmolstreambase();
  // A copy gets a handler of its own, built from clones of everything the
  // source's handler holds.
  zqmolstreambase(const zqmolstreambase& other);
  zqmolstreambase& operator=(const zqmolstreambase& other);
  virtual bool open(const char* path) = 0;
  virtual ~zqmolstreambase();
  virtual bool SetFormat(unsigned format) = 0;
  virtual bool SetFlavor(unsigned format, int flavor) = 0;
  virtual void close() = 0;

  bool open(const std::string& path) { return open(path.c_str()); }
  unsigned GetFormat() const { return m_format; }
  // The flavor of a format; 0 for numbers above 20.
  int GetFlavor(unsigned format) const;
  // The flavor of the current format.
  int GetFlavor() const { return GetFlavor(m_format); }
  bool GetGzip() const { return m_gzip; }
  // The binary record handler of this stream: made on first use and filled
  // by every handler initialiser of the process; deleted with the stream.
  ZQBinaryIOHandler& GetBinaryIOHandler();

 protected:
  unsigned m_format = 0;
  std::array<int, 21> m_flavors{};
  bool m_gzip = false;

 private:
  ZQBinaryIOHandler* m_binaryHandler = nullptr;
};

class zqmolistream : public zqmolstreambase {
 public:
  // Standard input in SMILES.
  zqmolistream();
  // Reads from the given byte stream in SMILES (deleted with this stream
  // when owns is set); no file is opened.
  zqmolistream(ZQPlatform::zqistream* stream, bool owns);
  explicit zqmolistream(const char* path);
  explicit zqmolistream(const std::string& path) : zqmolistream(path.c_str()) {}
  zqmolistream(const zqmolistream&) = delete;
  zqmolistream& operator=(const zqmolistream&) = delete;
  ~zqmolistream() override;

  using zqmolstreambase::open;
  bool open(const char* path) override;
  bool SetFormat(unsigned format) override;
  bool SetFlavor(unsigned format, int flavor) override;
  void close() override;

  // Puts a gzip layer over stream (or over the active stream when stream is
  // null) or removes it; false only when on is set and no layer exists
  // afterwards.
  bool SetGzip(bool on, ZQPlatform::zqistream* stream = nullptr, bool owns = false);
  // Reads a private copy of the block; false (with a warning) for an empty
  // or null block.
  bool openstring(const void* data, uint32_t length);
  bool openstring(const std::string& text);

  // The read-ahead queue. PushMol takes the molecule over; PopMol hands the
  // head's molecule to the caller (null when empty); PeekMol looks at it.
  void PushMol(ZQMolBase* mol, int64_t position);
  ZQMolBase* PopMol();
  ZQMolBase* PeekMol() const;
  size_t QueuedCount() const { return m_queue.size(); }
  // What a reader keeps between the records of one input, such as its place
  // inside a document that holds several records. Dropped, like the queue,
  // whenever the data are opened, closed or repositioned.
  class ReaderState {
   public:
    virtual ~ReaderState() = default;
  };
  ReaderState* GetReaderState() const { return m_readerState.get(); }
  void SetReaderState(std::unique_ptr<ReaderState> state) { m_readerState = std::move(state); }
  // The head entry's position while the queue is not empty, else the active
  // stream's position.
  int64_t tell() const;
  // Repositions the active stream, then empties the queue.
  bool seek(int64_t position);
  bool rewind() { return seek(0); }

  // Format set and (active stream good or queue not empty).
  bool IsValid() const;
  // Active stream exhausted and queue empty.
  bool AtEnd() const;
  // The data ended because the gzip layer found them corrupt or cut short,
  // not at their true end; still so once a reader has closed the stream on
  // meeting the damage, until data are opened or repositioned.
  bool InputDamaged() const;

  // Stores a copy of the test; the stream's conformer test decides which
  // consecutive molecules are conformers of one molecule.
  bool SetConfTest(const ZQConfTestBase& test);
  const ZQConfTestBase& GetConfTest() const { return *m_confTest; }
  // Wraps the active stream in a progress-reporting stream.
  bool SetTracer(ZQSystem::ZQProgressTracer* tracer, bool ownsTracer);

  ZQPlatform::zqistream* GetActiveStream() const { return Active(); }
  unsigned GetBadRecordCount() const { return m_badRecords; }
  void CountBadRecord() { ++m_badRecords; }
  // Records met since the data were opened or rewound, good and bad: the
  // number of the record in hand once the reader has been through it.
  unsigned GetRecordNumber() const { return m_records; }
  void CountRecord() { ++m_records; }
  // A reader notes that the attempt in hand has met the text of a record, so
  // that a record cut short by the end of the data is reported like any
  // other unreadable record; taking the note clears it.
  void NoteRecordText() { m_recordText = true; }
  bool TakeRecordText() {
    const bool noted = m_recordText;
    m_recordText = false;
    return noted;
  }
  // A reader notes that it has refused the record in hand with a warning of
  // its own, which names the record and says why; the record is then counted
  // as unreadable without a second, general warning. Taking the note clears
  // it.
  void NoteRecordRefused() { m_recordRefused = true; }
  bool TakeRecordRefused() {
    const bool noted = m_recordRefused;
    m_recordRefused = false;
    return noted;
  }

 private:
  void ClearQueue();
  void ReplaceBase(ZQPlatform::zqistream* stream, bool owns);
  void DropLayers();
  void SetDefaultFlavors();
  ZQPlatform::zqistream* Active() const;

  struct ReadAheadEntry {
    ZQMolBase* mol;
    int64_t position;
  };

  ZQPlatform::zqifstream* m_file = nullptr;
  ZQPlatform::zqisstream* m_string = nullptr;
  // The stream the data come from (file, string or the caller's), the gzip
  // layer over it and a progress layer over both; the active stream is the
  // topmost of the three. The layers borrow what is beneath them.
  ZQPlatform::zqistream* m_base = nullptr;
  bool m_ownsBase = false;
  ZQPlatform::zqigzstream* m_gzipStream = nullptr;
  ZQPlatform::zqistream* m_tracer = nullptr;
  std::deque<ReadAheadEntry> m_queue;
  std::unique_ptr<ReaderState> m_readerState;
  ZQConfTestBase* m_confTest = nullptr;
  unsigned m_badRecords = 0;
  unsigned m_records = 0;
  bool m_recordText = false;
  bool m_recordRefused = false;
  // The gzip layer had found the data damaged when close dropped it.
  bool m_closedDamaged = false;
};

class zqmolostream : public zqmolstreambase {
 public:
  // Standard output in SMILES.
  zqmolostream();
  // Writes to the given byte stream in SMILES (deleted with this stream when
  // owns is set).
  zqmolostream(ZQPlatform::zqostream* stream, bool owns);
  explicit zqmolostream(const char* path);
  explicit zqmolostream(const std::string& path) : zqmolostream(path.c_str()) {}
  zqmolostream(const zqmolostream&) = delete;
  zqmolostream& operator=(const zqmolostream&) = delete;
  // Completes a gzip member, flushes, reports a failed write.
  ~zqmolostream() override;

  using zqmolstreambase::open;
  bool open(const char* path) override;
  // As open(path), but when fd is not -1 writes to fd, a file already open
  // for writing, which the stream takes (and closes, also when it refuses
  // the path): the path gives the format, the gzip layer and the name that
  // messages show.
  bool open(const char* path, int fd);
  bool SetFormat(unsigned format) override;
  bool SetFlavor(unsigned format, int flavor) override;
  void close() override;

  bool SetGzip(bool on, ZQPlatform::zqostream* stream = nullptr, bool owns = false);
  // Collects the output in memory (through gzip when the gzip flag is set),
  // starting from the given text.
  bool openstring(bool gzip = false);
  // With initial text; these use the stream's current gzip flag.
  bool openstring(const char* text);
  bool openstring(const void* data, uint32_t length);
  // The bytes written since openstring; with gzip a complete member.
  std::string GetString();

  bool IsValid() const;
  ZQPlatform::zqostream* GetActiveStream() const;

  // Ends a line: a line feed, then a flush of the active stream; a failed
  // write is reported once.
  void EndLine();
  // Flushes the active stream and, below a gzip layer, the file; reports a
  // failed write once. False when some write failed.
  bool Flush();
  // Whether a write of this stream has failed (and been reported).
  bool WriteFailed() const { return m_writeFailed; }
  // Records a write that could not be made (already reported by the caller),
  // so that the stream's owner sees the output as incomplete.
  void MarkWriteFailed() { m_writeFailed = true; }

  // Output that a writer holds back until it knows what follows it: a
  // format whose first record is written one way when it stays alone and
  // another way when more follow (PDB models). The writer takes it back at
  // its next record; when the output ends with it still held (close, open,
  // openstring, GetString, a change of format or of the gzip layer,
  // destruction), its text is written out as it is.
  class HeldOutput {
   public:
    virtual ~HeldOutput() = default;
    // The text that ends the output when nothing more is written.
    virtual std::string FinalText() const = 0;
    // The next record as a stream of its own held it, having written it
    // alone (a molecule formatted on another thread): appends to text what
    // the output gets now, ahead of the text that record wrote, and this
    // then holds what ends the output after that record. False, with nothing done, for a record of another kind:
    // this one then ends as it is and the next one is held in its place.
    virtual bool Continue(HeldOutput& next, std::string& text) {
      (void)next;
      (void)text;
      return false;
    }
  };
  void Hold(std::unique_ptr<HeldOutput> held) { m_held = std::move(held); }
  HeldOutput* GetHeld() const { return m_held.get(); }
  std::unique_ptr<HeldOutput> TakeHeld() { return std::move(m_held); }
  // Writes out the held text, if any, and drops it.
  void WriteHeld();

 private:
  void ReplaceBase(ZQPlatform::zqostream* stream, bool owns);
  void SetDefaultFlavors();
  bool IsStandard(const ZQPlatform::zqostream* s) const;
  void NoteFlushResult(bool ok);
  void FinishGzip();

  ZQPlatform::zqostream* m_file = nullptr;
  ZQPlatform::zqosstream* m_string = nullptr;
  ZQPlatform::zqostream* m_base = nullptr;
  bool m_ownsBase = false;
  ZQPlatform::zqogzstream* m_gzipStream = nullptr;
  // What failed writes are reported against.
  std::string m_name = "standard output";
  bool m_writeFailed = false;
  // The last open failed: nothing is flushed or reported until the next one.
  bool m_openFailed = false;
  std::unique_ptr<HeldOutput> m_held;
};

// How a reader's warning names the record it is reading (not yet counted):
// its title in quotes or, without one, its number in the data.
std::string ZQRecordBeingReadLabel(const zqmolistream& in, const ZQMolBase& mol);

}  // namespace ROVeza
