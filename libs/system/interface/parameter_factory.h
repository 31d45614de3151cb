#pragma once
// The process-wide parameter factory: a registry from type names ("int",
// "file", ...) to workers that make new default parameters of one class.
// Every interface registers the seven parameter types before it reads its
// definition; "unsigned_int" is never registered.

#include <map>
#include <string>

#include "system/interface/parameter.h"

namespace ZQSystem {

// Makes new default objects of one class derived from B.
template <class B>
class ZQFactoryWorkerBase {
 public:
  // A new default-constructed object; the caller owns it.
  virtual B* Create() const = 0;
  // A new worker of the same class.
  virtual ZQFactoryWorkerBase* CreateCopy() const = 0;
  virtual ~ZQFactoryWorkerBase() = default;
};

template <class B, class X>
class ZQFactoryWorker final : public ZQFactoryWorkerBase<B> {
 public:
  B* Create() const override { return new X(); }
  ZQFactoryWorkerBase<B>* CreateCopy() const override { return new ZQFactoryWorker<B, X>(); }
};

class ZQSimpleFactory {
 public:
  ZQSimpleFactory() = default;
  ZQSimpleFactory(const ZQSimpleFactory&) = delete;
  ZQSimpleFactory& operator=(const ZQSimpleFactory&) = delete;
  ~ZQSimpleFactory();

  // Stores a worker for class X under the name; false (and the existing
  // worker kept) when the name is already registered.
  template <class X>
  bool Register(const std::string& name) {
    if (m_workers.count(name) != 0) return false;
    m_workers.emplace(name, new ZQFactoryWorker<ZQParameter, X>());
    return true;
  }

  // A new parameter of the class registered under exactly this name (case
  // and blanks significant), owned by the caller. An unknown name gives the
  // warning "ZQSimpleFactory.  Unknown classid %s" and null.
  ZQParameter* Create(const std::string& name) const;

  // Deletes every worker and empties the registry.
  void Clear();

  // Number of registered type names.
  unsigned Count() const { return static_cast<unsigned>(m_workers.size()); }
  bool IsRegistered(const std::string& name) const { return m_workers.count(name) != 0; }

 private:
  std::map<std::string, ZQFactoryWorkerBase<ZQParameter>*> m_workers;
};

// The process-wide factory, made empty on the first call (safely under
// concurrent first calls) and deleted at exit.
ZQSimpleFactory& ZQGetParameterFactory();

// Registers "file", "param_file", "string", "double", "float", "bool" and
// "int", in this order; names already present are kept. The result is that
// of the last registration.
bool ZQRegisterParameterTypes(ZQSimpleFactory& factory);

}  // namespace ZQSystem
