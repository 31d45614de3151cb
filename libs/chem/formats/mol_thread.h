#pragma once
// Threaded molecule streams. A zqmolithread starts a reader thread that cuts
// its input into whole records (record_tokenizer.h) and queues them as text;
// every thread that reads a molecule takes the next record and parses it
// with a molecule stream of its own. A zqmolothread is the mirror: writing
// threads format molecules into text with streams of their own and queue
// it, and one writer thread writes the texts in queue order.
//
// Molecules cross threads here: a process that reads on one thread and
// frees on another must use the mutexed memory-pool mode (ZQSetMemPoolMode
// with ZQMemPoolMode::Mutexed), and never the single-threaded mode of the
// command-line program.
//
// Opening, closing, SetFormat, SetFlavor, GetString and destruction must not
// overlap with reads or writes. Threads that read or wrote through a stream
// must end before the stream is destroyed: their per-thread streams are
// deleted when the thread ends, through the stream's thread-local slot.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "chem/formats/mol_stream.h"
#include "chem/model/mc_mol.h"
#include "platform/memory_stream.h"
#include "platform/monitor.h"
#include "platform/thread.h"
#include "platform/thread_local.h"

namespace ROVeza {

class ZQMolBase;

// A bounded first-in first-out queue of heap records. Waiters are woken in
// batches at half the capacity; closing wakes everyone.
template <class Record>
class ZQBasicRecordQueue {
 public:
  explicit ZQBasicRecordQueue(uint32_t capacity);
  // Records still waiting must have been taken by the owner.
  ~ZQBasicRecordQueue();
  ZQBasicRecordQueue(const ZQBasicRecordQueue&) = delete;
  ZQBasicRecordQueue& operator=(const ZQBasicRecordQueue&) = delete;

  // Stores the record, waiting while the queue is full; false when the queue
  // is closed (the record stays the caller's). Null closes the queue.
  bool Push(Record* record);
  // The oldest record, waiting while the queue is empty and open; null when
  // closed and empty.
  Record* Pop();
  // The same without taking it.
  Record* Peek();
  uint32_t Count();
  bool IsClosed();

 private:
  void WakeAfterTake();

  uint32_t m_capacity;
  uint32_t m_count = 0;
  Record** m_ring;
  Record** m_write;
  Record** m_read;
  ZQPlatform::ZQMonitor m_monitor;
  uint32_t m_mark;
  bool m_closed = false;
};

// The queue of record texts that a reader thread cuts.
using ZQRecordQueue = ZQBasicRecordQueue<std::string>;

// What a writing thread queues for one molecule: the text its stream wrote,
// and what the stream then held back (null for most formats).
struct ZQOutputRecord {
  std::string text;
  std::unique_ptr<zqmolostream::HeldOutput> held;
};

// A per-thread stream starts over a private memory stream: never over the
// process-wide standard streams, which all threads share.
template <class Stream>
Stream* ZQNewPerThreadStream();
template <>
inline zqmolistream* ZQNewPerThreadStream<zqmolistream>() {
  return new zqmolistream(new ZQPlatform::zqisstream, true);
}
template <>
inline zqmolostream* ZQNewPerThreadStream<zqmolostream>() {
  return new zqmolostream(new ZQPlatform::zqosstream, true);
}

// A thread-local slot holding one stream per thread, made on the thread's
// first use and deleted when the thread ends. The slot's owner deletes its
// own thread's stream when the slot goes; other threads must have ended.
template <class Stream>
class ZQStreamSlot {
 public:
  ZQStreamSlot() {
    if (!ZQPlatform::ZQThreadLocalAlloc(&m_index, &Destroy)) std::perror("Unable to initialize an ZQThreadLocal<>");
  }
  ~ZQStreamSlot() {
    if (m_index == ZQPlatform::ZQThreadLocalNoSlot) return;
    delete static_cast<Stream*>(ZQPlatform::ZQThreadLocalGetValue(m_index));
    ZQPlatform::ZQThreadLocalSetValue(m_index, nullptr);
    if (!ZQPlatform::ZQThreadLocalFree(m_index)) std::perror("Unable to destroy an ZQThreadLocal<>");
  }
  ZQStreamSlot(const ZQStreamSlot&) = delete;
  ZQStreamSlot& operator=(const ZQStreamSlot&) = delete;

  Stream* Get() {
    if (void* value = ZQPlatform::ZQThreadLocalGetValue(m_index)) return static_cast<Stream*>(value);
    Stream* stream = ZQNewPerThreadStream<Stream>();
    if (m_index == ZQPlatform::ZQThreadLocalNoSlot || !ZQPlatform::ZQThreadLocalSetValue(m_index, stream)) {
      std::perror("Unable to assign a value to ZQThreadLocal<>");
      delete stream;
      return nullptr;
    }
    return stream;
  }

 private:
  static void Destroy(void* value) { delete static_cast<Stream*>(value); }
  unsigned m_index = ZQPlatform::ZQThreadLocalNoSlot;
};

template <class Record>
class zqmolthreadbase : public zqmolstreambase {
 public:
  zqmolthreadbase() = default;
  zqmolthreadbase(const zqmolthreadbase&) = delete;
  zqmolthreadbase& operator=(const zqmolthreadbase&) = delete;
  ~zqmolthreadbase() override = default;

  bool IsOpen() const { return m_open; }
  // The queue operations of the stream; null or false without a queue.
  Record* PopRecord() { return m_queue ? m_queue->Pop() : nullptr; }
  Record* PeekRecord() { return m_queue ? m_queue->Peek() : nullptr; }
  bool PushRecord(Record* record) { return m_queue && m_queue->Push(record); }
  ZQPlatform::ZQThread* GetThread() const { return m_thread; }

 protected:
  // Starts the thread; a thread that cannot be started leaves the stream
  // closed (with the queue closed and the thread object gone), so that no
  // reader or writer waits for it forever.
  bool StartThread(ZQPlatform::ZQThread* thread);
  // Starts a thread; a derived class may stand in a failing start in tests.
  virtual bool LaunchThread(ZQPlatform::ZQThread& thread);
  // Closes the queue, joins and deletes the thread, frees what still waits.
  void StopThread();

  ZQPlatform::ZQThread* m_thread = nullptr;
  ZQBasicRecordQueue<Record>* m_queue = nullptr;
  bool m_open = false;
};

extern template class ZQBasicRecordQueue<std::string>;
extern template class ZQBasicRecordQueue<ZQOutputRecord>;
extern template class zqmolthreadbase<std::string>;
extern template class zqmolthreadbase<ZQOutputRecord>;

class zqmolithread : public zqmolthreadbase<std::string> {
 public:
  zqmolithread();
  explicit zqmolithread(const char* path);
  explicit zqmolithread(const std::string& path) : zqmolithread(path.c_str()) {}
  ~zqmolithread() override;

  using zqmolstreambase::open;
  // "-" or null is standard input in SMILES; a bare extension (".sdf",
  // ".sdf.gz") is standard input in that format.
  bool open(const char* path) override;
  // Reads a private copy of the bytes (gunzipped when gzip is set) in the
  // stream's current format.
  bool openstring(const void* data, uint32_t length, bool gzip = false);
  bool openstring(const std::string& text, bool gzip = false) {
    return openstring(text.data(), static_cast<uint32_t>(text.size()), gzip);
  }
  bool SetFormat(unsigned format) override;
  bool SetFlavor(unsigned format, int flavor) override;
  void close() override;

  // The calling thread's parse stream, made on its first use; null when the
  // thread-local slot refuses it.
  zqmolistream* GetParseStream() { return m_parse.Get(); }
  ZQPlatform::zqistream* GetInput() const { return m_input; }

 private:
  bool Launch();

  ZQPlatform::zqistream* m_input = nullptr;
  ZQStreamSlot<zqmolistream> m_parse;
};

class zqmolothread : public zqmolthreadbase<ZQOutputRecord> {
 public:
  // Standard output in SMILES.
  zqmolothread();
  explicit zqmolothread(const char* path);
  explicit zqmolothread(const std::string& path) : zqmolothread(path.c_str()) {}
  // Writes every queued record, then closes.
  ~zqmolothread() override;

  using zqmolstreambase::open;
  bool open(const char* path) override;
  // Collects the output in memory (as gzip data when gzip is set).
  bool openstring(bool gzip = false);
  // Stops the writer once every queued record is written and returns the
  // collected text; the stream takes no more molecules. Empty for a stream
  // not opened by openstring.
  std::string& GetString(std::string& result);
  // A change of format ends output held back for the old one, as on the
  // plain stream.
  bool SetFormat(unsigned format) override;
  bool SetFlavor(unsigned format, int flavor) override;
  void close() override;

  zqmolostream* GetFormatStream() { return m_format_streams.Get(); }
  ZQPlatform::zqostream* GetOutput() const { return m_output; }
  // What failed writes are reported against: the path given to open.
  const std::string& GetName() const { return m_name; }

 private:
  void SetDefaultFlavors();
  bool Launch();
  void DropOutput();

  ZQPlatform::zqostream* m_output = nullptr;
  ZQPlatform::zqosstream* m_string = nullptr;
  std::string m_name = "standard output";
  ZQStreamSlot<zqmolostream> m_format_streams;
};

// Reads the next molecule on the calling thread; false at the end.
bool ZQThreadReadMol(zqmolithread& in, ZQMolBase& mol);
bool ZQThreadReadMCMol(zqmolithread& in, ZQMCMolBase& mol);
// Formats the molecule on the calling thread and queues the text: 0 when
// queued, the writer's non-zero result (nothing queued), or 3 when the
// stream is not open or takes no more records.
unsigned ZQThreadWriteMol(zqmolothread& out, ZQMolBase& mol);
unsigned ZQThreadWriteMCMol(zqmolothread& out, ZQMCMolBase& mol);

}  // namespace ROVeza
