/*
 * Implements the handler's registry. Each reader, writer or object writer that is registered is
 * cloned into vectors owned by a private Impl. The Impl also holds a default reader, which skips a
 * record's payload, and a default writer, which writes nothing. Copying, assignment and Clear
 * rebuild these lists through the same cloning, so no two handlers share a function object. A
 * process-wide array of initialiser functions is filled during static start-up, with the standard
 * record set placed first, and is run in order on a handler on request.
 */
#include "chem/binary/binary_io_handler.h"

#include <cstdlib>
#include <cstring>

#include "chem/binary/standard_records.h"
#include "platform/stream.h"
#include "system/error_handler.h"
#include "system/type_id.h"

namespace ZQSystem {

ROVeza::ZQBReturn ZQDefaultReader::Read(ZQPlatform::zqistream& in, uint32_t sizeLow, uint32_t, const void*,
                                        const void*) const {
  in.SkipBytes(sizeLow);
  return ROVeza::ZQBSuccess;
}

bool ZQDefaultWriter::Write(ZQPlatform::zqostream&, ROVeza::ZQBinaryIOHandler&) const { return true; }

}  // namespace ZQSystem

namespace ROVeza {

using ZQSystem::ZQGlobalErrorHandler;
using ZQSystem::ZQReadFxnBase;
using ZQSystem::ZQWriteFxnBase;

// Every pointer here is owned and deleted by the destructor or by Clear. Both defaults are made at
// construction and are only ever replaced, never left null.
struct ZQBinaryIOHandler::Impl {
  std::vector<ZQReadFxnBase*> readers;
  std::vector<ZQWriteFxnBase*> writers;
  ZQReadFxnBase* defaultReader = new ZQSystem::ZQDefaultReader;
  ZQWriteFxnBase* defaultWriter = new ZQSystem::ZQDefaultWriter;
  std::vector<ZQObjectWriteFxn*> objectWriters;

  ~Impl() {
    for (ZQReadFxnBase* r : readers) delete r;
    for (ZQWriteFxnBase* w : writers) delete w;
    delete defaultReader;
    delete defaultWriter;
    for (ZQObjectWriteFxn* w : objectWriters) delete w;
  }
};

namespace {

// Tags of 1024 bytes or more cannot be written as records: registering
// such a function object is a programming error.
void CheckTagLength(const char* tag, const char* kind) {
  // The length must leave room in a buffer of ZQBTagBufferSize bytes, so a tag exactly that long
  // is already refused.
  if (std::strlen(tag) >= ZQBTagBufferSize)
    ZQGlobalErrorHandler.Fatal("Attempt to register %s function which has a tag length of > 1024 bytes", kind);
}

// Only the first entry whose tag text and type id both match is replaced. The clone is made before
// the old entry is deleted, so passing an object that is itself registered still reads from live
// memory.
template <class F>
bool ReplaceIn(std::vector<F*>& list, const F& fxn) {
  for (F*& entry : list) {
    if (std::strcmp(entry->Tag(), fxn.Tag()) == 0 && entry->TypeId() == fxn.TypeId()) {
      F* copy = fxn.CreateCopy();
      delete entry;
      entry = copy;
      return true;
    }
  }
  return false;
}

// The process-wide initialiser list: room for 1024 on the first addition,
// doubled when full, never freed.
ZQBinaryIOHandlerInitialiser* g_initialisers = nullptr;
// These globals and the seeded flag are constant-initialised to zero. They are therefore valid
// before any dynamic initialiser runs, whatever the order in which static objects across files are
// made.
size_t g_initialiserCount = 0;
size_t g_initialiserCapacity = 0;

}  // namespace

ZQBinaryIOHandler::ZQBinaryIOHandler() : m_impl(new Impl) {}

// Starts from a fresh Impl, with empty lists and new defaults, then appends clones of the other
// handler's contents.
ZQBinaryIOHandler::ZQBinaryIOHandler(const ZQBinaryIOHandler& other)
    : ZQBinaryIOHandlerBase(), m_impl(new Impl) {
  CopyFrom(other);
}

ZQBinaryIOHandler::ZQBinaryIOHandler(const ZQBinaryIOHandlerBase& other) : m_impl(new Impl) { CopyFrom(other); }

ZQBinaryIOHandler& ZQBinaryIOHandler::operator=(const ZQBinaryIOHandler& other) {
  // Forwards to the base-class overload, which does the clearing and copying.
  return *this = static_cast<const ZQBinaryIOHandlerBase&>(other);
}

ZQBinaryIOHandler& ZQBinaryIOHandler::operator=(const ZQBinaryIOHandlerBase& other) {
  // Without this check, Clear would destroy the very lists that CopyFrom is about to read.
  if (this == &other) return *this;
  // Clearing first makes the copied clones replace the current contents instead of being appended
  // to them.
  Clear();
  CopyFrom(other);
  return *this;
}

ZQBinaryIOHandler::~ZQBinaryIOHandler() { delete m_impl; }

void ZQBinaryIOHandler::CopyFrom(const ZQBinaryIOHandlerBase& other) {
  // The default is replaced only when the other handler reports one; the lists are then appended
  // in the other handler's order.
  if (ZQReadFxnBase* r = other.GetDefaultReader()) {
    delete m_impl->defaultReader;
    m_impl->defaultReader = r->CreateCopy();
  }
  if (ZQWriteFxnBase* w = other.GetDefaultWriter()) {
    delete m_impl->defaultWriter;
    m_impl->defaultWriter = w->CreateCopy();
  }
  for (ZQSystem::ZQIterHolder<ZQReadFxnBase> i(other.GetReaders()); i.IsValid(); ++i)
    m_impl->readers.push_back(i->CreateCopy());
  for (ZQSystem::ZQIterHolder<ZQWriteFxnBase> i(other.GetWriters()); i.IsValid(); ++i)
    m_impl->writers.push_back(i->CreateCopy());
  for (ZQSystem::ZQIterHolder<ZQObjectWriteFxn> i(other.GetObjectWriters()); i.IsValid(); ++i)
    m_impl->objectWriters.push_back(static_cast<ZQObjectWriteFxn*>(i->CreateCopy()));
}

void ZQBinaryIOHandler::Clear() {
  delete m_impl->defaultReader;
  m_impl->defaultReader = new ZQSystem::ZQDefaultReader;
  delete m_impl->defaultWriter;
  m_impl->defaultWriter = new ZQSystem::ZQDefaultWriter;
  for (ZQReadFxnBase* r : m_impl->readers) delete r;
  m_impl->readers.clear();
  for (ZQWriteFxnBase* w : m_impl->writers) delete w;
  m_impl->writers.clear();
  for (ZQObjectWriteFxn* w : m_impl->objectWriters) delete w;
  m_impl->objectWriters.clear();
}

int ZQBinaryIOHandler::TypeId() const { return ZQSystem::ZQTypeIdOf<ZQBinaryIOHandler>(); }

bool ZQBinaryIOHandler::IsA(int id) const { return id == TypeId() || ZQSystem::ZQBase::IsA(id); }

ZQBinaryIOHandler* ZQBinaryIOHandler::CreateCopy() const { return new ZQBinaryIOHandler(*this); }

bool ZQBinaryIOHandler::AddReader(const ZQReadFxnBase& reader, bool asDefault) {
  CheckTagLength(reader.Tag(), "reader");
  if (asDefault) {
    // The clone is made before the old default is deleted, so passing the current default back in
    // stays valid.
    ZQReadFxnBase* copy = reader.CreateCopy();
    delete m_impl->defaultReader;
    m_impl->defaultReader = copy;
  } else {
    m_impl->readers.push_back(reader.CreateCopy());
  }
  return true;
}

bool ZQBinaryIOHandler::AddWriter(const ZQWriteFxnBase& writer, bool asDefault) {
  CheckTagLength(writer.Tag(), "writer");
  if (asDefault) {
    ZQWriteFxnBase* copy = writer.CreateCopy();
    delete m_impl->defaultWriter;
    m_impl->defaultWriter = copy;
  } else {
    m_impl->writers.push_back(writer.CreateCopy());
  }
  return true;
}

ZQReadFxnBase* ZQBinaryIOHandler::GetDefaultReader() const { return m_impl->defaultReader; }

ZQWriteFxnBase* ZQBinaryIOHandler::GetDefaultWriter() const { return m_impl->defaultWriter; }

bool ZQBinaryIOHandler::ReplaceReader(const ZQReadFxnBase& reader) { return ReplaceIn(m_impl->readers, reader); }

bool ZQBinaryIOHandler::ReplaceWriter(const ZQWriteFxnBase& writer) { return ReplaceIn(m_impl->writers, writer); }

ZQSystem::ZQIterBase<ZQReadFxnBase>* ZQBinaryIOHandler::GetReaders() const {
  // The iterator holds a pointer to the live vector, so adding a reader can invalidate it.
  return new ZQSystem::ZQVectorPtrIter<ZQReadFxnBase>(&m_impl->readers);
}

ZQSystem::ZQIterBase<ZQWriteFxnBase>* ZQBinaryIOHandler::GetWriters() const {
  return new ZQSystem::ZQVectorPtrIter<ZQWriteFxnBase>(&m_impl->writers);
}

bool ZQBinaryIOHandler::AddObjectWriter(const ZQObjectWriteFxn& writer) {
  CheckTagLength(writer.Tag(), "writer");
  m_impl->objectWriters.push_back(static_cast<ZQObjectWriteFxn*>(writer.CreateCopy()));
  return true;
}

ZQSystem::ZQIterBase<ZQObjectWriteFxn>* ZQBinaryIOHandler::GetObjectWriters() const {
  return new ZQSystem::ZQVectorPtrIter<ZQObjectWriteFxn>(&m_impl->objectWriters);
}

const std::vector<ZQReadFxnBase*>& ZQBinaryIOHandler::Readers() const { return m_impl->readers; }

const std::vector<ZQWriteFxnBase*>& ZQBinaryIOHandler::Writers() const { return m_impl->writers; }

const std::vector<ZQObjectWriteFxn*>& ZQBinaryIOHandler::ObjectWriters() const { return m_impl->objectWriters; }

namespace {

// The list starts with the standard record set, whatever the order in which
// the static objects of the program are made: a handler made at any time
// receives it first.
void SeedInitialisers();

}  // namespace

void ZQAddBinaryIOHandlerInitialiser(ZQBinaryIOHandlerInitialiser initialiser) {
  // Seeding first guarantees that the standard initialiser takes slot 0, even when another static
  // object registers before this file's own start-up runs.
  SeedInitialisers();
  if (g_initialiserCount == g_initialiserCapacity) {
    // Capacity goes from 0 to 1024 on the first addition, then from 1024 to 2048, and so on.
    const size_t capacity = g_initialiserCapacity == 0 ? 1024 : g_initialiserCapacity * 2;
    auto* grown = static_cast<ZQBinaryIOHandlerInitialiser*>(
        std::realloc(g_initialisers, capacity * sizeof(ZQBinaryIOHandlerInitialiser)));
    // When realloc fails, the old array is left intact and this initialiser is not added.
    if (!grown) {
      ZQGlobalErrorHandler.Fatal(std::string("Unable to grow the list of binary handler initialisers"));
      return;
    }
    g_initialisers = grown;
    g_initialiserCapacity = capacity;
  }
  g_initialisers[g_initialiserCount++] = initialiser;
}

void ZQRunBinaryIOHandlerInitialisers(ZQBinaryIOHandler& handler) {
  SeedInitialisers();
  // Initialisers run in the order they were added, and their boolean results are ignored.
  for (size_t i = 0; i < g_initialiserCount; ++i) g_initialisers[i](handler);
}

namespace {

void SeedInitialisers() {
  static bool seeded = false;
  if (seeded) return;
  // The flag is set before the call, because ZQAddBinaryIOHandlerInitialiser calls back into
  // SeedInitialisers; the flag ends that recursion at once.
  seeded = true;
  ZQInstallBinaryMolServices();
  ZQAddBinaryIOHandlerInitialiser(&ZQStandardBinaryIOInitialiser);
}

// Static start-up adds the standard initialiser before main runs.
const bool g_standardSeeded = (SeedInitialisers(), true);

}  // namespace

}  // namespace ROVeza
