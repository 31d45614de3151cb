/*
 * Implements threaded molecule streams built on a bounded, monitor-guarded ring queue. On input, a
 * reader thread tokenizes the input into record strings; on output, a writer thread writes
 * formatted texts in queue order. zqmolithread and zqmolothread open a byte stream (file, standard
 * stream or memory, optionally gzip-wrapped), pick the format, create a queue and start their
 * thread. StopThread closes the queue, joins the thread and frees leftover records, and close does
 * this before freeing the byte stream. ThreadRead parses popped records with the calling thread's
 * parse stream, and ThreadWrite formats into the calling thread's memory stream and queues text
 * plus held-back output.
 */
#include "chem/formats/mol_thread.h"

#include <cstring>
#include <memory>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_writer.h"
#include "chem/formats/record_tokenizer.h"
#include "platform/file_stream.h"
#include "platform/gzip_stream.h"
#include "platform/memory_stream.h"
#include "platform/standard_streams.h"
#include "system/error_handler.h"

namespace ROVeza {

using ZQPlatform::zqistream;
using ZQPlatform::zqostream;
using ZQSystem::ZQGlobalErrorHandler;

namespace {

// Producers block once this many records wait. The wake mark is half of it, 2048, so consumers are
// woken after the 2049th stored record and producers once fewer than 2048 remain.
constexpr uint32_t kQueueCapacity = 4096;

// Takes the monitor for one scope.
class MonitorLock {
 public:
  // The lock is released on every exit path, including the early returns in Push.
  explicit MonitorLock(ZQPlatform::ZQMonitor& monitor) : m_monitor(monitor) { m_monitor.Lock(); }
  ~MonitorLock() { m_monitor.Unlock(); }
  MonitorLock(const MonitorLock&) = delete;
  MonitorLock& operator=(const MonitorLock&) = delete;

 private:
  ZQPlatform::ZQMonitor& m_monitor;
};

// Cuts the input into records and queues them until the input ends or the
// queue is closed; then closes the queue.
class ZQThreadedReader : public ZQPlatform::ZQThread {
 public:
  ZQThreadedReader(zqistream* input, ZQRecordQueue* queue, ZQTokenizerBase* tokenizer)
      : m_input(input), m_queue(queue), m_tokenizer(tokenizer) {}
  int32_t Run(int32_t) override {
    // Without a tokenizer (a format that has none) nothing is read.
    if (m_tokenizer && m_input) {
      // Each call yields a heap record, or null at the end of input. Ownership passes to the queue
      // only when Push succeeds.
      while (std::string* record = m_tokenizer->NextRecord(*m_input)) {
        // A refused push means the queue was closed from the other side, so the unqueued record is
        // freed and reading stops.
        if (!m_queue->Push(record)) {
          delete record;
          break;
        }
      }
    }
    // The tokenizer goes with the thread that used it.
    m_tokenizer.reset();
    // Closing after the last record makes Pop return null once the queue is empty, which is how
    // consumers see the end of input.
    m_queue->Push(nullptr);
    return 0;
  }

 private:
  zqistream* m_input;
  ZQRecordQueue* m_queue;
  std::unique_ptr<ZQTokenizerBase> m_tokenizer;
};

// Writes the queued texts in order until the queue is closed and empty.
// Held output is joined here, as the plain stream joins it: a record's held
// part continues the one held before it, or ends it and is held instead.
class ZQThreadedWriter : public ZQPlatform::ZQThread {
 public:
  ZQThreadedWriter(zqostream* output, ZQBasicRecordQueue<ZQOutputRecord>* queue, const std::string& name)
      : m_output(output), m_queue(queue), m_name(name) {}
  int32_t Run(int32_t) override {
    std::unique_ptr<zqmolostream::HeldOutput> held;
    std::string text;
    // Pop returns null only when the queue is closed and empty, which ends the loop.
    while (ZQOutputRecord* popped = m_queue->Pop()) {
      std::unique_ptr<ZQOutputRecord> record(popped);
      text.clear();
      // Example: the pending held part hA is followed by record B with no held part. B is written
      // as hA's final text followed by B's text, and nothing stays held.
      if (held && record->held && held->Continue(*record->held, text)) {
        text += record->text;
      } else {
        if (held) text = held->FinalText();
        text += record->text;
        held = std::move(record->held);
      }
      if (!WriteAll(text)) {
        // The output takes no more bytes: say so once, refuse further
        // records (waking blocked writers) and drop what is queued.
        ZQGlobalErrorHandler.Warning("Error writing molecules to %s", m_name.c_str());
        m_queue->Push(nullptr);
        while (ZQOutputRecord* left = m_queue->Pop()) delete left;
        return 0;
      }
    }
    // Output still held when the queue ends is finished here; a failed write is only reported.
    if (held && !WriteAll(held->FinalText()))
      ZQGlobalErrorHandler.Warning("Error writing molecules to %s", m_name.c_str());
    return 0;
  }

 private:
  // Loops because WriteBytes may write fewer bytes than asked; a zero return is taken as failure.
  bool WriteAll(const std::string& record) {
    size_t done = 0;
    while (done < record.size()) {
      const uint32_t n = m_output->WriteBytes(record.data() + done, static_cast<uint32_t>(record.size() - done));
      if (n == 0) return false;
      done += n;
    }
    return true;
  }

  zqostream* m_output;
  ZQBasicRecordQueue<ZQOutputRecord>* m_queue;
  std::string m_name;
};

// Null and "-" both become the bare extension ".smi", so the extension-only test selects the
// standard stream and the format lookup yields SMILES.
const char* StandardPath(const char* path) {
  return !path || std::strcmp(path, "-") == 0 ? ".smi" : path;
}

}  // namespace

// ---------------------------------------------------------------- queue

template <class Record>
ZQBasicRecordQueue<Record>::ZQBasicRecordQueue(uint32_t capacity)
    : m_capacity(capacity ? capacity : 1),
      m_ring(new Record*[m_capacity]()),
      m_write(m_ring),
      m_read(m_ring),
      m_mark(m_capacity / 2) {}

// Deletes only the ring of pointers, never the records in it. That is why StopThread drains the
// queue before deleting it.
template <class Record>
ZQBasicRecordQueue<Record>::~ZQBasicRecordQueue() {
  delete[] m_ring;
}

template <class Record>
bool ZQBasicRecordQueue<Record>::Push(Record* record) {
  MonitorLock lock(m_monitor);
  // Null is the close signal: it wakes every waiter on both sides and returns false, since nothing
  // was stored.
  if (!record) {
    m_closed = true;
    m_monitor.Broadcast();
    return false;
  }
  while (m_count == m_capacity && !m_closed) m_monitor.Wait();
  // After the wait the queue has room or is closed. A closed queue stores nothing, and the record
  // stays with the caller.
  bool stored = false;
  if (!m_closed) {
    *m_write = record;
    ++m_count;
    // The write cursor wraps to the start of the ring.
    if (++m_write == m_ring + m_capacity) m_write = m_ring;
    stored = true;
  }
  // Consumers are woken in batches: with capacity 4096 this first fires when the count reaches
  // 2049.
  if (m_count > m_mark) m_monitor.Broadcast();
  return stored;
}

template <class Record>
void ZQBasicRecordQueue<Record>::WakeAfterTake() {
  // Called with the monitor held: wakes producers once the count drops below half the capacity.
  if (m_count < m_mark) m_monitor.Broadcast();
}

template <class Record>
Record* ZQBasicRecordQueue<Record>::Pop() {
  MonitorLock lock(m_monitor);
  while (m_count == 0 && !m_closed) m_monitor.Wait();
  Record* record = nullptr;
  // A zero count here means the queue is closed and empty, so null is returned.
  if (m_count != 0) {
    record = *m_read;
    --m_count;
    if (++m_read == m_ring + m_capacity) m_read = m_ring;
  }
  WakeAfterTake();
  return record;
}

template <class Record>
Record* ZQBasicRecordQueue<Record>::Peek() {
  MonitorLock lock(m_monitor);
  while (m_count == 0 && !m_closed) m_monitor.Wait();
  // The record stays in the queue and owned by it.
  Record* record = m_count != 0 ? *m_read : nullptr;
  WakeAfterTake();
  return record;
}

template <class Record>
uint32_t ZQBasicRecordQueue<Record>::Count() {
  MonitorLock lock(m_monitor);
  return m_count;
}

template <class Record>
bool ZQBasicRecordQueue<Record>::IsClosed() {
  MonitorLock lock(m_monitor);
  return m_closed;
}

template class ZQBasicRecordQueue<std::string>;
template class ZQBasicRecordQueue<ZQOutputRecord>;

// ---------------------------------------------------------------- base

template <class Record>
bool zqmolthreadbase<Record>::LaunchThread(ZQPlatform::ZQThread& thread) {
  // A non-zero result from Start is taken as success.
  return thread.Start(0) != 0;
}

template <class Record>
bool zqmolthreadbase<Record>::StartThread(ZQPlatform::ZQThread* thread) {
  m_thread = thread;
  if (LaunchThread(*thread)) {
    m_open = true;
    return true;
  }
  // The thread never ran: nothing will ever fill or drain the queue.
  m_queue->Push(nullptr);
  // The thread object is deleted here. The queue stays open-closed for close to drain and free.
  delete m_thread;
  m_thread = nullptr;
  m_open = false;
  return false;
}

template <class Record>
void zqmolthreadbase<Record>::StopThread() {
  if (m_thread) {
    // Closing the queue first is what lets the thread finish: the reader's Push fails, and the
    // writer's Pop returns null after the last record, so Join returns.
    m_queue->Push(nullptr);
    m_thread->Join();
    delete m_thread;
    m_thread = nullptr;
  }
  if (m_queue) {
    // Closing again changes nothing. Records no thread took, such as unread input, are freed
    // before the queue itself.
    m_queue->Push(nullptr);
    while (Record* record = m_queue->Pop()) delete record;
    delete m_queue;
    m_queue = nullptr;
  }
  m_open = false;
}

template class zqmolthreadbase<std::string>;
template class zqmolthreadbase<ZQOutputRecord>;

// ---------------------------------------------------------------- input

zqmolithread::zqmolithread() {
  // Stores each format's default flavor; the order list ends at a zero entry.
  for (const unsigned* f = ZQDefaultInputFlavorOrder(); *f; ++f) SetFlavor(*f, ZQDefaultInputFlavor(*f));
}

zqmolithread::zqmolithread(const char* path) : zqmolithread() { open(path); }

zqmolithread::~zqmolithread() { close(); }

bool zqmolithread::open(const char* path) {
  // Any previous input, thread and queue are torn down first.
  close();
  path = StandardPath(path);
  if (ZQIsExtensionOnly(path)) {
    if (ZQIsGzipPath(path)) {
      m_gzip = true;
      m_input = new ZQPlatform::zqigzstream(&ZQPlatform::zqstdin, false);
    } else {
      m_input = &ZQPlatform::zqstdin;
    }
  } else {
    auto* file = new ZQPlatform::zqifstream;
    file->Open(path);
    if (!file->IsGood()) {
      ZQGlobalErrorHandler.Warning("Unable to open \"%s\" for reading molecules.", path);
      delete file;
      return false;
    }
    if (ZQIsGzipPath(path)) {
      m_gzip = true;
      m_input = new ZQPlatform::zqigzstream(file, true);
    } else {
      m_input = file;
    }
  }
  // A format with no tokenizer fails here; the opened input stays in m_input until the next close.
  if (!SetFormat(ZQFormatFromExtension(ZQPathExtension(path)))) return false;
  return Launch();
}

bool zqmolithread::openstring(const void* data, uint32_t length, bool gzip) {
  close();
  // openstring keeps the format already set, since there is no path to derive one from.
  auto* text = new ZQPlatform::zqisstream(data, length, true);
  m_gzip = gzip;
  m_input = gzip ? static_cast<zqistream*>(new ZQPlatform::zqigzstream(text, true)) : text;
  return Launch();
}

bool zqmolithread::Launch() {
  // Each open gets a new queue; close frees the previous one.
  m_queue = new ZQRecordQueue(kQueueCapacity);
  // A format without a tokenizer gets the factory's warning and a reader
  // thread that closes the queue at once.
  return StartThread(new ZQThreadedReader(m_input, m_queue, ZQMakeTokenizer(m_format, GetFlavor(m_format))));
}

bool zqmolithread::SetFormat(unsigned format) {
  if (!ZQCheckInputFormat(format)) return false;
  // Only formats with a record tokenizer can be split by the reader thread.
  if (!ZQFormatHasTokenizer(format)) {
    ZQGlobalErrorHandler.Warning("Unsupported format (%s) for zqmolithread", ZQFormatName(format).c_str());
    return false;
  }
  m_format = format;
  return true;
}

bool zqmolithread::SetFlavor(unsigned format, int flavor) {
  if (!ZQCheckInputFlavor(format, flavor)) return false;
  // Flavors are stored per format, read at Launch for the tokenizer and by each parse.
  m_flavors[format] = flavor;
  return true;
}

void zqmolithread::close() {
  StopThread();
  // Standard input is never closed or deleted; any other input, including a gzip layer over
  // standard input, is.
  if (m_input && m_input != &ZQPlatform::zqstdin) {
    m_input->Close();
    delete m_input;
  }
  m_input = nullptr;
  m_gzip = false;
}

// ---------------------------------------------------------------- output

void zqmolothread::SetDefaultFlavors() {
  for (const unsigned* f = ZQDefaultOutputFlavorOrder(); *f; ++f) SetFlavor(*f, ZQDefaultOutputFlavor(*f));
}

zqmolothread::zqmolothread() {
  SetDefaultFlavors();
  // A default-constructed stream starts its writer thread on standard output at once.
  open(nullptr);
}

zqmolothread::zqmolothread(const char* path) {
  SetDefaultFlavors();
  open(path);
}

zqmolothread::~zqmolothread() { close(); }

bool zqmolothread::open(const char* path) {
  close();
  path = StandardPath(path);
  if (ZQIsExtensionOnly(path)) {
    // m_name is what the writer's warnings name.
    m_name = "standard output";
    if (ZQIsGzipPath(path)) {
      m_gzip = true;
      m_output = new ZQPlatform::zqogzstream(&ZQPlatform::zqstdout, false);
    } else {
      m_output = &ZQPlatform::zqstdout;
    }
  } else {
    m_name = path;
    auto* file = new ZQPlatform::zqofstream(path);
    if (!file->IsGood()) {
      ZQGlobalErrorHandler.Warning("Unable to open \"%s\" for writing molecules.", path);
      delete file;
      return false;
    }
    if (ZQIsGzipPath(path)) {
      m_gzip = true;
      m_output = new ZQPlatform::zqogzstream(file, true);
    } else {
      m_output = file;
    }
  }
  if (!SetFormat(ZQFormatFromExtension(ZQPathExtension(path)))) return false;
  return Launch();
}

bool zqmolothread::openstring(bool gzip) {
  close();
  m_name = "string";
  // m_string is kept so GetString can read the collected text and DropOutput can free it.
  m_string = new ZQPlatform::zqosstream;
  m_gzip = gzip;
  m_output = gzip ? static_cast<zqostream*>(new ZQPlatform::zqogzstream(m_string, false)) : m_string;
  return Launch();
}

bool zqmolothread::Launch() {
  m_queue = new ZQBasicRecordQueue<ZQOutputRecord>(kQueueCapacity);
  // The writer stores its own copy of the name.
  return StartThread(new ZQThreadedWriter(m_output, m_queue, m_name));
}

std::string& zqmolothread::GetString(std::string& result) {
  result.clear();
  // Stopping makes the writer write every queued record and end, so the text is complete. IsOpen
  // is then false, and further writes return 3.
  StopThread();
  if (!m_string) return result;
  if (m_gzip && m_output != m_string) {
    // Closing the gzip layer writes the end of its data into the string.
    m_output->Close();
    delete m_output;
    // Pointing m_output at the string makes DropOutput free the string only once.
    m_output = m_string;
  }
  result = m_string->GetString();
  return result;
}

bool zqmolothread::SetFormat(unsigned format) {
  if (!ZQCheckOutputFormat(format)) return false;
  // Only a running writer needs the end marker; before opening, the format is simply stored.
  if (format != m_format && m_open) {
    // An empty record ends what the writer holds back.
    auto* end = new ZQOutputRecord;
    // If the queue is already closed, the marker is freed here.
    if (!PushRecord(end)) delete end;
  }
  m_format = format;
  return true;
}

bool zqmolothread::SetFlavor(unsigned format, int flavor) {
  if (!ZQCheckOutputFlavor(format, flavor)) return false;
  m_flavors[format] = flavor;
  return true;
}

void zqmolothread::DropOutput() {
  // Standard output is left open. A gzip layer over the string is closed and deleted, then the
  // string stream is deleted separately.
  if (m_output && m_output != &ZQPlatform::zqstdout) {
    m_output->Close();
    if (m_output != m_string) delete m_output;
  }
  delete m_string;
  m_string = nullptr;
  m_output = nullptr;
}

void zqmolothread::close() {
  // The writer writes every record still queued before it ends.
  StopThread();
  // The output is dropped only after the writer has joined, since the writer uses it until then.
  DropOutput();
  m_gzip = false;
}

// ---------------------------------------------------------------- reading and writing

namespace {

template <class Mol, class Read>
bool ThreadRead(zqmolithread& in, Mol& mol, Read read) {
  if (!in.IsOpen()) return false;
  zqmolistream* parse = in.GetParseStream();
  if (!parse) return false;
  // The further molecules of a record stay with the thread that read it:
  // those queued, and those that follow in its text (a record whose
  // closing line is missing holds the next molecule too).
  if (parse->QueuedCount() != 0) return read(*parse, mol);
  // Text left in the current record is tried next; only when that yields nothing is a new record
  // popped.
  if (!parse->AtEnd() && read(*parse, mol)) return true;
  for (;;) {
    // Blocks until a record arrives; null means the queue is closed and empty, which ends reading.
    std::unique_ptr<std::string> record(in.PopRecord());
    if (!record) return false;
    // A record the parse stream cannot open is skipped.
    if (!parse->openstring(*record)) continue;
    const unsigned format = in.GetFormat();
    // The per-thread parse stream copies the zqmolithread's current format and flavor for each
    // record.
    parse->SetFormat(format);
    parse->SetFlavor(format, in.GetFlavor(format));
    // A record that yields no molecule is dropped, and the next one is popped.
    if (read(*parse, mol)) return true;
  }
}

template <class Mol, class Write>
unsigned ThreadWrite(zqmolothread& out, Mol& mol, Write write) {
  // 3 covers both a stream that is not open and a missing per-thread stream.
  if (!out.IsOpen()) return 3;
  zqmolostream* format = out.GetFormatStream();
  if (!format) return 3;
  // Reopening the per-thread stream as a fresh string means each record holds only this molecule's
  // text.
  format->openstring(false);
  const unsigned f = out.GetFormat();
  format->SetFormat(f);
  format->SetFlavor(f, out.GetFlavor(f));
  const unsigned result = write(*format, mol);
  // What the format holds back goes with the text, to be joined in queue
  // order by the writer thread.
  std::unique_ptr<zqmolostream::HeldOutput> held = format->TakeHeld();
  // On a writer error, the held part is freed with nothing queued.
  if (result != 0) return result;
  auto* record = new ZQOutputRecord;
  record->held = std::move(held);
  record->text = format->GetString();
  // A closed queue refuses the record, which is then freed here and reported as 3.
  if (out.PushRecord(record)) return 0;
  delete record;
  return 3;
}

}  // namespace

// Each wrapper binds the plain stream function for its molecule kind to the shared threaded read
// or write loop.
bool ZQThreadReadMol(zqmolithread& in, ZQMolBase& mol) {
  return ThreadRead(in, mol, [](zqmolistream& s, ZQMolBase& m) { return ZQStreamReadMol(s, m); });
}

bool ZQThreadReadMCMol(zqmolithread& in, ZQMCMolBase& mol) {
  return ThreadRead(in, mol, [](zqmolistream& s, ZQMCMolBase& m) { return ZQStreamReadMCMol(s, m); });
}

unsigned ZQThreadWriteMol(zqmolothread& out, ZQMolBase& mol) {
  return ThreadWrite(out, mol, [](zqmolostream& s, ZQMolBase& m) { return ZQStreamWriteMol(s, m); });
}

unsigned ZQThreadWriteMCMol(zqmolothread& out, ZQMCMolBase& mol) {
  return ThreadWrite(out, mol, [](zqmolostream& s, ZQMCMolBase& m) { return ZQStreamWriteMCMol(s, m); });
}

}  // namespace ROVeza
