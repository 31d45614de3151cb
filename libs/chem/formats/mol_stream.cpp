/*
 * Implements the molecule input and output streams, which only pick, stack and own byte streams
 * for the readers and writers. On input, the active stream is the topmost of the base (a file,
 * standard input, a string or the caller's stream), an optional gzip layer and an optional
 * progress layer. Each open, close, seek or gzip change empties the read-ahead queue and reader
 * state, and drops the layers before the base changes. On output, each open, close, string switch
 * or gzip change writes held text, flushes and finishes the gzip member on the old sink, in that
 * order.
 */
#include "chem/formats/mol_stream.h"

#include <cstdio>
#include <cstring>

#include "chem/binary/binary_io_handler.h"
#include "chem/formats/format_table.h"
#include "chem/model/conf_test.h"
#include "chem/model/mol_base.h"
#include "platform/file_stream.h"
#include "platform/gzip_stream.h"
#include "platform/memory_stream.h"
#include "platform/standard_streams.h"
#include "system/error_handler.h"
#include "system/message_text.h"
#include "system/progress_stream.h"

namespace ROVeza {

using ZQPlatform::zqifstream;
using ZQPlatform::zqigzstream;
using ZQPlatform::zqisstream;
using ZQPlatform::zqistream;
using ZQPlatform::zqofstream;
using ZQPlatform::zqogzstream;
using ZQPlatform::zqosstream;
using ZQPlatform::zqostream;
using ZQSystem::ZQGlobalErrorHandler;

namespace {

bool IsStdPath(const char* path) { return !path || std::strcmp(path, "-") == 0; }

// A descriptor handed to a stream that does not write to it: a file stream
// of its own takes it, to close it.
void CloseUntaken(int fd) {
  // A temporary file stream takes the descriptor only so that its Close releases it; -1 means
  // nothing was taken.
  if (fd != -1) zqofstream{fd}.Close();
}

// The format a path names: SMILES for standard input/output, else the
// format of its extension.
unsigned FormatOfPath(const char* path) {
  if (IsStdPath(path)) return ZQFormatSmiles;
  // ZQIsExtensionOnly paths such as ".sdf" also reach here through open's standard branch, which
  // calls ZQFormatFromExtension directly.
  return ZQFormatFromExtension(ZQPathExtension(path));
}

// Ends an output gzip member: the window, the end of the deflate data and
// the trailer reach the sink.
void FinishAndDelete(zqogzstream*& gz) {
  if (!gz) return;
  // Close must come before delete so the member's trailer is written while the sink beneath, which
  // the layer borrows, still exists.
  gz->Close();
  delete gz;
  gz = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// zqmolstreambase

zqmolstreambase::zqmolstreambase() = default;

zqmolstreambase::zqmolstreambase(const zqmolstreambase& other)
    : m_format(other.m_format), m_flavors(other.m_flavors), m_gzip(other.m_gzip) {
  // The clone is built from the source handler's contents, so the two streams never share or
  // double-delete one handler.
  if (other.m_binaryHandler)
    m_binaryHandler = new ZQBinaryIOHandler(static_cast<const ZQBinaryIOHandlerBase&>(*other.m_binaryHandler));
}

zqmolstreambase& zqmolstreambase::operator=(const zqmolstreambase& other) {
  if (this == &other) return *this;
  m_format = other.m_format;
  m_flavors = other.m_flavors;
  m_gzip = other.m_gzip;
  // The new handler is built before the old one is deleted, and the self-assignment test above
  // keeps other's handler from being deleted before it is cloned.
  ZQBinaryIOHandler* handler = nullptr;
  if (other.m_binaryHandler)
    handler = new ZQBinaryIOHandler(static_cast<const ZQBinaryIOHandlerBase&>(*other.m_binaryHandler));
  delete m_binaryHandler;
  m_binaryHandler = handler;
  return *this;
}

zqmolstreambase::~zqmolstreambase() { delete m_binaryHandler; }

ZQBinaryIOHandler& zqmolstreambase::GetBinaryIOHandler() {
  // Lazily built, then filled by every registered initialiser once; later calls return the same
  // object.
  if (!m_binaryHandler) {
    m_binaryHandler = new ZQBinaryIOHandler;
    ZQRunBinaryIOHandlerInitialisers(*m_binaryHandler);
  }
  return *m_binaryHandler;
}

int zqmolstreambase::GetFlavor(unsigned format) const {
  // m_flavors has 21 slots, so format numbers 0 to 20 are stored and any higher number reads as
  // flavor 0.
  return format < m_flavors.size() ? m_flavors[format] : 0;
}

// ---------------------------------------------------------------------------
// zqmolistream

zqmolistream::zqmolistream() : m_file(new zqifstream), m_confTest(new ZQDefaultConfTest) {
  m_base = m_file;
  // open(nullptr) swaps the fresh file stream for standard input in SMILES; the default flavors
  // are set after it.
  open(static_cast<const char*>(nullptr));
  SetDefaultFlavors();
}

zqmolistream::zqmolistream(zqistream* stream, bool owns)
    : m_file(new zqifstream), m_base(stream), m_ownsBase(owns), m_confTest(new ZQDefaultConfTest) {
  // The caller's stream is used as is: no open runs, so the format is set here and m_file stays an
  // unopened file stream.
  m_format = ZQFormatSmiles;
  SetDefaultFlavors();
}

zqmolistream::zqmolistream(const char* path) : m_file(new zqifstream), m_confTest(new ZQDefaultConfTest) {
  m_base = m_file;
  SetDefaultFlavors();
  open(path);
}

zqmolistream::~zqmolistream() {
  // The layers borrow the base, so they go first; standard input is process-wide and never
  // deleted, and queued molecules are owned and deleted here.
  DropLayers();
  if (m_ownsBase) delete m_base;
  if (m_file != &ZQPlatform::zqstdin) delete m_file;
  delete m_string;
  delete m_confTest;
  ClearQueue();
}

void zqmolistream::SetDefaultFlavors() {
  // The order list ends at a zero entry.
  for (const unsigned* f = ZQDefaultInputFlavorOrder(); *f; ++f) SetFlavor(*f, ZQDefaultInputFlavor(*f));
}

zqistream* zqmolistream::Active() const {
  if (m_tracer) return m_tracer;
  if (m_gzipStream) return m_gzipStream;
  return m_base;
}

void zqmolistream::ClearQueue() {
  // Queued molecules are owned by the stream until PopMol hands them out, so dropping the queue
  // deletes them.
  for (ReadAheadEntry& e : m_queue) delete e.mol;
  m_queue.clear();
  m_readerState.reset();
  m_closedDamaged = false;
}

void zqmolistream::DropLayers() {
  delete m_tracer;
  m_tracer = nullptr;
  delete m_gzipStream;
  m_gzipStream = nullptr;
}

void zqmolistream::ReplaceBase(zqistream* stream, bool owns) {
  // The owned base is deleted only when a different stream replaces it, so re-setting the same
  // stream does not destroy it; the record count restarts for the new data.
  if (m_ownsBase && m_base != stream) delete m_base;
  m_base = stream;
  m_ownsBase = owns;
  m_records = 0;
}

bool zqmolistream::open(const char* path) {
  ClearQueue();
  // The layers read from the file stream, which is about to be reopened or
  // replaced.
  DropLayers();
  // A real file path opens the file stream; null, "-" or a bare extension such as ".sdf" read
  // standard input.
  if (!IsStdPath(path) && !ZQIsExtensionOnly(path)) {
    if (m_file == &ZQPlatform::zqstdin) m_file = new zqifstream;
    const bool opened = m_file->Open(path);
    // The format is taken from the path even when the open fails below.
    SetFormat(FormatOfPath(path));
    if (!opened) {
      ZQGlobalErrorHandler.Warning("Unable to open \"%s\" for reading molecules.", path);
      return false;
    }
  } else {
    if (m_file != &ZQPlatform::zqstdin) {
      // Clears m_base so it cannot point at the file stream about to be deleted.
      if (m_base == m_file) m_base = nullptr;
      delete m_file;
    }
    m_file = &ZQPlatform::zqstdin;
    SetFormat(IsStdPath(path) ? ZQFormatSmiles : ZQFormatFromExtension(ZQPathExtension(path)));
  }
  ReplaceBase(m_file, false);
  if (ZQIsGzipPath(path)) {
    // A path ending ".gz" puts a gzip layer over the base just set; m_gzip is cleared otherwise so
    // an earlier layer does not return.
    if (!SetGzip(true, m_file, false)) {
      ZQGlobalErrorHandler.Warning("Unable to open %s as gzipped stream.", path ? path : "");
      return false;
    }
  } else {
    m_gzip = false;
  }
  // Standard input counts as opened even when it does not report good.
  if (Active()->IsGood() || m_file == &ZQPlatform::zqstdin) return true;
  ZQGlobalErrorHandler.Warning("Unable to open \"%s\" for reading molecules.", path ? path : "");
  return false;
}

bool zqmolistream::SetFormat(unsigned format) {
  // A rejected format leaves the current one in place.
  if (!ZQCheckInputFormat(format)) return false;
  m_format = format;
  return true;
}

bool zqmolistream::SetFlavor(unsigned format, int flavor) {
  if (!ZQCheckInputFlavor(format, flavor)) return false;
  m_flavors[format] = flavor;
  return true;
}

void zqmolistream::close() {
  // Read before ClearQueue clears the flag and DropLayers deletes the gzip layer whose error it
  // reports, then restored at the end.
  const bool damaged = InputDamaged();
  ClearQueue();
  DropLayers();
  m_gzip = false;
  if (m_file == &ZQPlatform::zqstdin) {
    // Standard input is never closed: an unopened file stream takes its place.
    m_file = new zqifstream;
    if (m_base == &ZQPlatform::zqstdin) m_base = m_file;
  } else {
    m_file->Close();
  }
  if (m_string) m_string->Close();
  // An owned base is closed but kept; it is deleted only on replacement or destruction.
  if (m_ownsBase) m_base->Close();
  m_closedDamaged = damaged;
}

bool zqmolistream::SetGzip(bool on, zqistream* stream, bool owns) {
  // Asking for the current state with no new stream changes nothing, so the layers and queue stay.
  if (on == m_gzip && !stream) return true;
  if (stream) ReplaceBase(stream, owns);
  // This also deletes any progress layer, so a tracer must be set again after changing gzip.
  DropLayers();
  m_closedDamaged = false;
  m_gzip = on;
  if (!on) return true;
  if (m_base) m_gzipStream = new zqigzstream(m_base, false);
  // With no base there is nothing to wrap, so turning gzip on then returns false.
  return m_gzipStream != nullptr;
}

bool zqmolistream::openstring(const void* data, uint32_t length) {
  ClearQueue();
  if (!m_string) m_string = new zqisstream;
  // The third argument asks for a private copy, so the caller's buffer may be freed after this
  // call.
  if (!m_string->OpenBuffer(data, length, true)) {
    ZQGlobalErrorHandler.Warning(std::string("Unable to open zqmolistream string from buffer"));
    return false;
  }
  DropLayers();
  ReplaceBase(m_string, false);
  if (m_gzip) {
    // The gzip flag left by an earlier open or SetGzip decides whether the string is read through
    // gzip.
    m_gzipStream = new zqigzstream(m_string, false);
    if (!m_gzipStream->IsGood()) {
      ZQGlobalErrorHandler.Warning(std::string("Unable to open zqmolistream string as gzipped stream."));
      return false;
    }
  }
  return true;
}

bool zqmolistream::openstring(const std::string& text) {
  return openstring(text.data(), static_cast<uint32_t>(text.size()));
}

void zqmolistream::PushMol(ZQMolBase* mol, int64_t position) { m_queue.push_back({mol, position}); }

ZQMolBase* zqmolistream::PopMol() {
  if (m_queue.empty()) return nullptr;
  ZQMolBase* mol = m_queue.front().mol;
  m_queue.pop_front();
  return mol;
}

ZQMolBase* zqmolistream::PeekMol() const { return m_queue.empty() ? nullptr : m_queue.front().mol; }

int64_t zqmolistream::tell() const {
  // After a reader has read ahead, this reports where the next molecule to be handed out began,
  // not where the byte stream now is.
  if (!m_queue.empty()) return m_queue.front().position;
  const zqistream* active = Active();
  return active ? active->Tell() : 0;
}

bool zqmolistream::seek(int64_t position) {
  zqistream* active = Active();
  const bool ok = active && active->Seek(position);
  // The queue and reader state are dropped even when the seek fails, since they no longer match
  // the stream position.
  ClearQueue();
  // Only a successful seek to 0 restarts record numbering; seek(1200) keeps the count.
  if (ok && position == 0) m_records = 0;
  return ok;
}

bool zqmolistream::IsValid() const {
  // Format 0 means no format, so the stream is invalid even with data.
  if (m_format == 0) return false;
  const zqistream* active = Active();
  return (active && active->IsGood()) || !m_queue.empty();
}

bool zqmolistream::AtEnd() const {
  const zqistream* active = Active();
  // No active stream counts as exhausted.
  return (!active || active->AtEnd()) && m_queue.empty();
}

bool zqmolistream::InputDamaged() const { return m_closedDamaged || (m_gzipStream && m_gzipStream->HasError()); }

bool zqmolistream::SetConfTest(const ZQConfTestBase& test) {
  ZQConfTestBase* copy = test.CreateCopy();
  // A test that cannot be copied leaves the current one in place.
  if (!copy) return false;
  delete m_confTest;
  m_confTest = copy;
  return true;
}

bool zqmolistream::SetTracer(ZQSystem::ZQProgressTracer* tracer, bool ownsTracer) {
  // Wraps the gzip layer or the base, never an older progress layer, which is replaced; open and
  // SetGzip delete it, so set it after them.
  zqistream* below = m_gzipStream ? static_cast<zqistream*>(m_gzipStream) : m_base;
  if (!below) {
    ZQGlobalErrorHandler.Error(std::string("Cannot set a tracer until a stream is opened"));
    return false;
  }
  delete m_tracer;
  m_tracer = new ZQSystem::zqprogressstream(below, false, tracer, ownsTracer);
  return true;
}

// ---------------------------------------------------------------------------
// zqmolostream

zqmolostream::zqmolostream() : m_file(new zqofstream), m_string(new zqosstream) {
  // Output starts on standard output, while m_file is a separate unopened file stream kept for
  // later opens.
  m_base = &ZQPlatform::zqstdout;
  m_format = ZQFormatSmiles;
  SetDefaultFlavors();
}

zqmolostream::zqmolostream(zqostream* stream, bool owns)
    : m_file(new zqofstream), m_string(new zqosstream), m_base(stream), m_ownsBase(owns) {
  m_format = ZQFormatSmiles;
  m_name = "output stream";
  SetDefaultFlavors();
}

zqmolostream::zqmolostream(const char* path) : zqmolostream() { open(path); }

zqmolostream::~zqmolostream() {
  // Held text must go through the gzip layer before that member is finished; owned streams are
  // deleted only afterwards.
  WriteHeld();
  Flush();
  FinishGzip();
  if (m_ownsBase) delete m_base;
  if (!IsStandard(m_file)) delete m_file;
  delete m_string;
}

void zqmolostream::SetDefaultFlavors() {
  for (const unsigned* f = ZQDefaultOutputFlavorOrder(); *f; ++f)
    SetFlavor(*f, ZQDefaultOutputFlavor(*f));
}

bool zqmolostream::IsStandard(const zqostream* s) const {
  return s == &ZQPlatform::zqstdout || s == &ZQPlatform::zqstderr;
}

zqostream* zqmolostream::GetActiveStream() const {
  if (m_gzipStream) return m_gzipStream;
  return m_base;
}

void zqmolostream::ReplaceBase(zqostream* stream, bool owns) {
  if (m_ownsBase && m_base != stream) delete m_base;
  m_base = stream;
  m_ownsBase = owns;
}

void zqmolostream::NoteFlushResult(bool ok) {
  // Only the first failure is reported; the flag stays until the next open or openstring.
  if (ok || m_writeFailed) return;
  m_writeFailed = true;
  ZQGlobalErrorHandler.Warning("Error writing molecules to %s", m_name.c_str());
}

void zqmolostream::FinishGzip() {
  if (!m_gzipStream) return;
  FinishAndDelete(m_gzipStream);
  // The finished member now sits in the stream beneath; a failed write of
  // that stream shows in its flush.
  if (m_base) NoteFlushResult(m_base->Flush());
}

void zqmolostream::WriteHeld() {
  if (!m_held) return;
  // The held output is taken out first, so it is dropped even when the last open failed and
  // nothing is written.
  const std::unique_ptr<HeldOutput> held = std::move(m_held);
  if (m_openFailed) return;
  if (zqostream* active = GetActiveStream()) {
    // Held output may be binary: written byte for byte, NULs included.
    const std::string text = held->FinalText();
    active->WriteBytes(text.data(), static_cast<uint32_t>(text.size()));
    NoteFlushResult(active->Flush());
  }
}

void zqmolostream::EndLine() {
  zqostream* active = GetActiveStream();
  if (!active || m_openFailed) return;
  active->PutByte('\n');
  NoteFlushResult(active->Flush());
}

bool zqmolostream::Flush() {
  if (m_openFailed) return false;
  if (zqostream* active = GetActiveStream()) {
    NoteFlushResult(active->Flush());
    // Beneath a gzip layer, the base is flushed too so that compressed bytes reach the file.
    if (m_gzipStream && m_base) NoteFlushResult(m_base->Flush());
  }
  return !m_writeFailed;
}

bool zqmolostream::open(const char* path) { return open(path, -1); }

// Opens path, or takes fd (when not -1) for the file path names.
bool zqmolostream::open(const char* path, int fd) {
  // Files that are read but never written (reactions, RD files, drawings,
  // old binary records) are refused before anything is written, rather than
  // filled with records of another format.
  if (const ZQUnwrittenFiles* files = ZQUnwrittenOutput(path)) {
    // The descriptor is closed even on refusal, as the header promises.
    CloseUntaken(fd);
    ZQGlobalErrorHandler.Error("%s files (%s) are not written; write molecules as %s.", files->kind, path,
                               files->instead);
    return false;
  }
  // Held text and a gzip member under way belong to the old file: complete
  // them there.
  WriteHeld();
  // Held text, flush and gzip member are finished on the old sink before the sink changes.
  Flush();
  FinishGzip();
  unsigned format = ZQFormatSmiles;
  if (!IsStdPath(path) && !ZQIsExtensionOnly(path)) {
    if (IsStandard(m_file)) {
      // The standard stream in m_file is not deleted; a new file stream replaces it, while an own
      // file stream is reopened in place.
      m_file = fd != -1 ? new zqofstream(fd) : new zqofstream(path);
    } else if (fd != -1) {
      static_cast<zqofstream*>(m_file)->OpenDescriptor(fd, true);
    } else {
      m_file->Open(path);
    }
    m_name = path;
    format = FormatOfPath(path);
  } else {
    // Standard output is used, so a given descriptor is not needed and is closed here.
    CloseUntaken(fd);
    if (!IsStandard(m_file)) {
      if (m_base == m_file) m_base = nullptr;
      delete m_file;
    }
    m_file = &ZQPlatform::zqstdout;
    m_name = "standard output";
    if (!IsStdPath(path)) format = ZQFormatFromExtension(ZQPathExtension(path));
  }
  m_writeFailed = false;
  // Stays set on every failing return below, so Flush, EndLine and WriteHeld then do nothing until
  // a later open succeeds.
  m_openFailed = true;
  SetFormat(format);
  ReplaceBase(m_file, false);
  if (ZQIsGzipPath(path)) {
    if (!SetGzip(true, m_file, false)) {
      ZQGlobalErrorHandler.Warning("Unable to open %s as gzipped stream.", path ? path : "");
      return false;
    }
  } else {
    m_gzip = false;
  }
  // A file stream with a negative descriptor has not opened even if it reports good; standard
  // streams skip that test.
  if (!GetActiveStream()->IsGood() || (m_file != &ZQPlatform::zqstdout && m_file != &ZQPlatform::zqstderr &&
                                       static_cast<zqofstream*>(m_file)->Descriptor() < 0)) {
    ZQGlobalErrorHandler.Warning("Unable to open \"%s\" for writing molecules.", path ? path : "");
    return false;
  }
  m_openFailed = false;
  return true;
}

bool zqmolostream::SetFormat(unsigned format) {
  if (!ZQCheckOutputFormat(format)) return false;
  // Held text belongs to the old format, so it is written before the switch.
  if (format != m_format) WriteHeld();
  m_format = format;
  return true;
}

bool zqmolostream::SetFlavor(unsigned format, int flavor) {
  if (!ZQCheckOutputFlavor(format, flavor)) return false;
  m_flavors[format] = flavor;
  return true;
}

void zqmolostream::close() {
  WriteHeld();
  Flush();
  FinishGzip();
  m_gzip = false;
  if (!IsStandard(m_file)) m_file->Close();
  // Also flushes the C library's stdout buffer, since standard output may be the sink.
  std::fflush(stdout);
  m_string->Close();
  if (m_ownsBase) delete m_base;
  m_ownsBase = false;
  // With no base, later writes, flushes and EndLine calls find no active stream and do nothing.
  m_base = nullptr;
}

bool zqmolostream::SetGzip(bool on, zqostream* stream, bool owns) {
  WriteHeld();
  if (stream) {
    // Finishes the current member even when gzip stays on, so SetGzip(true) on a gzip stream ends
    // one member and starts another.
    FinishGzip();
    ReplaceBase(stream, owns);
  } else {
    FinishGzip();
  }
  m_gzip = on;
  if (!on) return true;
  if (m_base) m_gzipStream = new zqogzstream(m_base, false);
  // A null layer here means there was no base to wrap.
  if (!m_gzipStream) {
    ZQGlobalErrorHandler.Warning(std::string("Failed to allocate gzstream"));
    return false;
  }
  return true;
}

bool zqmolostream::openstring(bool gzip) {
  m_gzip = gzip;
  // No data means the string starts empty.
  return openstring(static_cast<const void*>(nullptr), 0);
}

bool zqmolostream::openstring(const char* text) {
  return openstring(static_cast<const void*>(text), text ? static_cast<uint32_t>(std::strlen(text)) : 0);
}

bool zqmolostream::openstring(const void* data, uint32_t length) {
  WriteHeld();
  Flush();
  FinishGzip();
  ReplaceBase(m_string, false);
  m_string->Clear();
  // The string is emptied first, then seeded only for a non-null, non-empty block.
  if (data && length) m_string->SetString(data, length);
  m_name = "string";
  m_writeFailed = false;
  m_openFailed = false;
  if (m_gzip) {
    m_gzipStream = new zqogzstream(m_string, false);
    if (!m_gzipStream->IsGood()) {
      ZQGlobalErrorHandler.Warning(std::string("Unable to openstring with gzip"));
      return false;
    }
  }
  return true;
}

std::string zqmolostream::GetString() {
  WriteHeld();
  // Without openstring the string stream's contents are still returned; the warning is skipped
  // when gzip is on.
  if (m_base != m_string) {
    if (!m_gzip)
      ZQGlobalErrorHandler.Warning(
          std::string("Called zqmolostream::GetString without zqmolostream::openstring."));
    return m_string->GetString();
  }
  if (m_gzipStream) {
    // Finish the member so that the text holds complete gzip data; later
    // writes go into a new member.
    FinishAndDelete(m_gzipStream);
    std::string text = m_string->GetString();
    m_gzipStream = new zqogzstream(m_string, false);
    return text;
  }
  return m_string->GetString();
}

bool zqmolostream::IsValid() const {
  const zqostream* active = GetActiveStream();
  // After close the base is null, so the stream is invalid until reopened.
  return active && active->IsGood();
}

std::string ZQRecordBeingReadLabel(const zqmolistream& in, const ZQMolBase& mol) {
  const char* title = mol.GetTitle();
  // ZQMessageText is applied to the title before it is quoted.
  if (title && *title) return '"' + ZQSystem::ZQMessageText(title) + '"';
  // The count covers records already met, so with 3 counted the record being read is labelled "4".
  return std::to_string(in.GetRecordNumber() + 1);
}

}  // namespace ROVeza
