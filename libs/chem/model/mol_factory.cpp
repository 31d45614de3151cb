#include "chem/model/mol_factory.h"

#include "chem/model/mol_impl.h"
#include "chem/model/query_mol.h"
#include "system/error_handler.h"

namespace ROVeza {

namespace {

// True for type 1; for any other type sends the interface's warning, after
// which the caller makes the type-1 object.
bool KnownOrWarn(unsigned type, const char* text) {
  if (type == ZQMolTypeDefault) return true;
  ZQSystem::ZQGlobalErrorHandler.Warning(std::string(text));
  return false;
}

constexpr const char* kMolTypeWarning = "nonexistent ZQMolBase type requested";
constexpr const char* kQMolTypeWarning = "nonexistent ZQQMolBase type requested";

}  // namespace

ZQMolBase* ZQNewMol(unsigned type) {
  KnownOrWarn(type, kMolTypeWarning);
  return new ZQDefaultMol;
}

ZQMolBase* ZQNewMolCopy(const ZQMolBase& source, unsigned type) {
  KnownOrWarn(type, kMolTypeWarning);
  return new ZQDefaultMol(source);
}

ZQQMolBase* ZQNewQMol(unsigned type) {
  KnownOrWarn(type, kQMolTypeWarning);
  return new ZQDefaultQMol;
}

ZQQMolBase* ZQNewQMolCopy(const ZQMolBase& source, unsigned type) {
  KnownOrWarn(type, kQMolTypeWarning);
  return new ZQDefaultQMol(source);
}

ZQQMolBase* ZQNewQMolCopyQ(const ZQQMolBase& source, unsigned type) {
  KnownOrWarn(type, kQMolTypeWarning);
  return new ZQDefaultQMol(source);
}

}  // namespace ROVeza
