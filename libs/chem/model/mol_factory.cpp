/*
 * Turns a factory type number into a concrete molecule allocated with new: an empty molecule, a
 * copy of a given one, or a multi-conformer molecule built from an object's data. Each function
 * first tests for the non-default types it supports. Every other type goes through a warning
 * helper and then always yields the default class, so an unknown type still returns a usable
 * object. Query molecules have only the default class, so every query function takes the warning
 * path.
 */
#include "chem/model/mol_factory.h"

#include "chem/model/lazy_mc_mol.h"
#include "chem/model/lazy_mol.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mini_mol.h"
#include "chem/model/mol_impl.h"
#include "chem/model/query_mol.h"
#include "system/error_handler.h"

namespace ROVeza {

namespace {

// True for type 1; for any other type sends the interface's warning, after
// which the caller makes the type-1 object.
bool KnownOrWarn(unsigned type, const char* text) {
  // The default type returns before the handler is reached, so only other types produce a warning.
  if (type == ZQMolTypeDefault) return true;
  ZQSystem::ZQGlobalErrorHandler.Warning(std::string(text));
  return false;
}

// Each interface has its own text, so the warning names which family of factory functions was
// given the unknown type.
constexpr const char* kMolTypeWarning = "nonexistent ZQMolBase type requested";
constexpr const char* kQMolTypeWarning = "nonexistent ZQQMolBase type requested";
constexpr const char* kMCMolTypeWarning = "nonexistent ZQMCMolBase type requested";

// True for the multi-conformer types the factory makes.
bool KnownMCOrWarn(unsigned type) {
  if (type == ZQMolTypeDefault) return true;
  ZQSystem::ZQGlobalErrorHandler.Warning(std::string(kMCMolTypeWarning));
  return false;
}

}  // namespace

ZQMolBase* ZQNewMol(unsigned type) {
  if (type == ZQMolTypeLazy) return new ZQLazyMol;
  if (type == ZQMolTypeMini) return new ZQMiniMol;
  // Only type 1 and unknown types reach this point, and the helper's result is not used: the two
  // cases differ only by the warning, and both build the default molecule.
  KnownOrWarn(type, kMolTypeWarning);
  return new ZQDefaultMol;
}

ZQMolBase* ZQNewMolCopy(const ZQMolBase& source, unsigned type) {
  if (type == ZQMolTypeLazy) return new ZQLazyMol(source);
  if (type == ZQMolTypeMini) return new ZQMiniMol(source);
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

ZQMCMolBase* ZQNewMCMol(unsigned type) {
  if (type == ZQMCMolTypeLazy) return new ZQLazyMCMol;
  KnownMCOrWarn(type);
  return new ZQDefaultMCMol;
}

ZQMCMolBase* ZQNewMCMolCopy(const ZQMolBase& source, unsigned type) {
  if (type == ZQMCMolTypeLazy) return new ZQLazyMCMol(source);
  KnownMCOrWarn(type);
  return new ZQDefaultMCMol(source);
}

ZQMCMolBase* ZQNewMCMolCopy2(const ZQMCMolBase& source, unsigned type) {
  // For type 4, a source of another concrete class is converted by the lazy multi-conformer
  // constructor.
  if (type == ZQMCMolTypeLazy) {
    // A lazily unpacked source, packed or not, is copied as such.
    if (source.TypeId() == ZQSystem::ZQTypeIdOf<ZQLazyMCMol>()) return source.DuplicateMCMol();
    return new ZQLazyMCMol(source);
  }
  KnownMCOrWarn(type);
  return new ZQDefaultMCMol(source);
}

ZQMCMolBase* ZQNewMCMolFromBase(const ZQSystem::ZQBase& source, unsigned type) {
  if (type == ZQMCMolTypeLazy) return ZQLazyMCMol::FromData(source);
  KnownMCOrWarn(type);
  return ZQDefaultMCMol::FromData(source);
}

}  // namespace ROVeza
