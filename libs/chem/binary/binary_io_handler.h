#pragma once
// The binary I/O handler: the registry of reader, writer and object-writer
// function objects that decides how records are read and written. A reader
// or writer is identified by its record tag and the type id of its target
// class; lookups compare the type id for equality only, never through IsA.
// The handler owns a clone of everything registered, so callers may register
// temporaries.
//
// A process-wide list of handler initialisers, filled during static
// start-up, is run on every handler that a molecule stream creates.

#include <cstdint>
#include <vector>

#include "chem/binary/record.h"
#include "system/base.h"
#include "system/iterator.h"

namespace ZQSystem {

// Root of every reader function object.
class ZQReadFxnBase {
 public:
  virtual ~ZQReadFxnBase() = default;
  // The record tag handled (owned by the object).
  virtual const char* Tag() const = 0;
  // Type id of the target class.
  virtual int TypeId() const = 0;
  virtual ZQReadFxnBase* CreateCopy() const = 0;

 protected:
  ZQReadFxnBase() = default;
  ZQReadFxnBase(const ZQReadFxnBase&) = default;
  ZQReadFxnBase& operator=(const ZQReadFxnBase&) = default;
};

// Root of every writer function object.
class ZQWriteFxnBase {
 public:
  virtual ~ZQWriteFxnBase() = default;
  virtual const char* Tag() const = 0;
  virtual int TypeId() const = 0;
  virtual ZQWriteFxnBase* CreateCopy() const = 0;

 protected:
  ZQWriteFxnBase() = default;
  ZQWriteFxnBase(const ZQWriteFxnBase&) = default;
  ZQWriteFxnBase& operator=(const ZQWriteFxnBase&) = default;
};

// A reader of records into a T. Called with the stream at the first payload
// byte; it must consume exactly the payload.
template <class T>
class ZQReadFxn : public ZQReadFxnBase {
 public:
  virtual ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, T& target, uint32_t sizeLow, uint32_t sizeHigh,
                                 ROVeza::ZQBinaryIOHandler& handler) const = 0;
};

// A writer of a T: writes whole records (tag, size, payload); true on success.
// ZQWriteFxn<ZQBaseData> is the base of the object writers, whose TypeId is
// the type id of the value type that the entry holds.
template <class T>
class ZQWriteFxn : public ZQWriteFxnBase {
 public:
  virtual bool Write(ZQPlatform::zqostream& out, const T& source, ROVeza::ZQBinaryIOHandler& handler) const = 0;
};

// The interfaces of the handler's default reader and writer.
class ZQDefaultReadFxn {
 public:
  virtual ~ZQDefaultReadFxn() = default;
  virtual ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, uint32_t sizeLow, uint32_t sizeHigh, const void*,
                                 const void*) const = 0;
};

class ZQDefaultWriteFxn {
 public:
  virtual ~ZQDefaultWriteFxn() = default;
  virtual bool Write(ZQPlatform::zqostream& out, ROVeza::ZQBinaryIOHandler& handler) const = 0;
};

// Tag "", type id 0; skips the payload and succeeds.
class ZQDefaultReader final : public ZQDefaultReadFxn, public ZQReadFxnBase {
 public:
  const char* Tag() const override { return ""; }
  int TypeId() const override { return 0; }
  ZQDefaultReader* CreateCopy() const override { return new ZQDefaultReader; }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, uint32_t sizeLow, uint32_t sizeHigh, const void*,
                         const void*) const override;
};

// Tag "", type id 0; writes nothing and succeeds.
class ZQDefaultWriter final : public ZQDefaultWriteFxn, public ZQWriteFxnBase {
 public:
  const char* Tag() const override { return ""; }
  int TypeId() const override { return 0; }
  ZQDefaultWriter* CreateCopy() const override { return new ZQDefaultWriter; }
  bool Write(ZQPlatform::zqostream& out, ROVeza::ZQBinaryIOHandler& handler) const override;
};

}  // namespace ZQSystem

namespace ROVeza {

using ZQObjectWriteFxn = ZQSystem::ZQWriteFxn<ZQSystem::ZQBaseData>;

// The handler's interface.
class ZQBinaryIOHandlerBase : public ZQSystem::ZQBase {
 public:
  // Registers a clone, appended to its list or, with asDefault, in place of
  // the default. A tag of 1024 bytes or more is fatal. True.
  virtual bool AddReader(const ZQSystem::ZQReadFxnBase& reader, bool asDefault = false) = 0;
  virtual bool AddWriter(const ZQSystem::ZQWriteFxnBase& writer, bool asDefault = false) = 0;
  virtual ZQSystem::ZQReadFxnBase* GetDefaultReader() const = 0;
  virtual ZQSystem::ZQWriteFxnBase* GetDefaultWriter() const = 0;
  // Replaces the first registered object of equal tag and type id by a
  // clone of the argument; false (nothing changed) when there is none.
  virtual bool ReplaceReader(const ZQSystem::ZQReadFxnBase& reader) = 0;
  virtual bool ReplaceWriter(const ZQSystem::ZQWriteFxnBase& writer) = 0;
  // New iterators over the lists, first registered first; owned by the
  // caller, and valid only while the list is unchanged.
  virtual ZQSystem::ZQIterBase<ZQSystem::ZQReadFxnBase>* GetReaders() const = 0;
  virtual ZQSystem::ZQIterBase<ZQSystem::ZQWriteFxnBase>* GetWriters() const = 0;
  virtual bool AddObjectWriter(const ZQObjectWriteFxn& writer) = 0;
  virtual ZQSystem::ZQIterBase<ZQObjectWriteFxn>* GetObjectWriters() const = 0;
};

class ZQBinaryIOHandler : public ZQBinaryIOHandlerBase {
 public:
  // Empty lists and fresh defaults; no initialiser runs.
  ZQBinaryIOHandler();
  ZQBinaryIOHandler(const ZQBinaryIOHandler& other);
  // Clones of everything the other handler delivers through its interface.
  explicit ZQBinaryIOHandler(const ZQBinaryIOHandlerBase& other);
  ZQBinaryIOHandler& operator=(const ZQBinaryIOHandler& other);
  ZQBinaryIOHandler& operator=(const ZQBinaryIOHandlerBase& other);
  ~ZQBinaryIOHandler() override;

  // Back to the empty state: fresh defaults, empty lists.
  void Clear() override;
  int TypeId() const override;
  bool IsA(int id) const override;
  ZQBinaryIOHandler* CreateCopy() const override;

  bool AddReader(const ZQSystem::ZQReadFxnBase& reader, bool asDefault = false) override;
  bool AddWriter(const ZQSystem::ZQWriteFxnBase& writer, bool asDefault = false) override;
  ZQSystem::ZQReadFxnBase* GetDefaultReader() const override;
  ZQSystem::ZQWriteFxnBase* GetDefaultWriter() const override;
  bool ReplaceReader(const ZQSystem::ZQReadFxnBase& reader) override;
  bool ReplaceWriter(const ZQSystem::ZQWriteFxnBase& writer) override;
  ZQSystem::ZQIterBase<ZQSystem::ZQReadFxnBase>* GetReaders() const override;
  ZQSystem::ZQIterBase<ZQSystem::ZQWriteFxnBase>* GetWriters() const override;
  bool AddObjectWriter(const ZQObjectWriteFxn& writer) override;
  ZQSystem::ZQIterBase<ZQObjectWriteFxn>* GetObjectWriters() const override;

  // The lists themselves, for the record dispatch's lookups (no iterator
  // object per record).
  const std::vector<ZQSystem::ZQReadFxnBase*>& Readers() const;
  const std::vector<ZQSystem::ZQWriteFxnBase*>& Writers() const;
  const std::vector<ZQObjectWriteFxn*>& ObjectWriters() const;

 private:
  struct Impl;
  void CopyFrom(const ZQBinaryIOHandlerBase& other);
  Impl* m_impl;
};

using ZQBinaryIOHandlerInitialiser = bool (*)(ZQBinaryIOHandler& handler);
// Appends to the process-wide list (no lock: filled during static start-up).
void ZQAddBinaryIOHandlerInitialiser(ZQBinaryIOHandlerInitialiser initialiser);
// Runs every initialiser on the handler, first added first.
void ZQRunBinaryIOHandlerInitialisers(ZQBinaryIOHandler& handler);

}  // namespace ROVeza
