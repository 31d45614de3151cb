/*
 * Keeps molecule and atom comments as string data stored under one fixed name per kind of object.
 * Each getter gives "" instead of null when no comment exists, and a null text deletes every entry
 * under that name.
 */
#include "chem/formats/mol_comment.h"

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "system/base.h"

namespace ROVeza {

namespace {

constexpr const char* kMolComment = "ZQMolComment";
constexpr const char* kAtomComment = "ZQAtomComment";

const char* GetComment(const ZQSystem::ZQBase& obj, const char* name) {
  if (!obj.HasData(name)) return "";
  return obj.GetData<std::string>(name)->c_str();
}

// Deletes repeatedly, since more than one entry may sit under the name; the loop also stops when a
// delete fails, so it cannot spin forever.
void DeleteAll(ZQSystem::ZQBase& obj, const char* name) {
  while (obj.HasData(name) && obj.DeleteData(name)) {
  }
}

}  // namespace

const char* ZQGetMolComment(const ZQMolBase& mol) { return GetComment(mol, kMolComment); }

void ZQSetMolComment(ZQMolBase& mol, const std::string& text) {
  mol.SetData<std::string>(kMolComment, text);
}

void ZQSetMolComment(ZQMolBase& mol, const char* text) {
  if (!text) {
    DeleteAll(mol, kMolComment);
    return;
  }
  ZQSetMolComment(mol, std::string(text));
}

const char* ZQGetAtomComment(const ZQAtomBase* atom) {
  return atom ? GetComment(*atom, kAtomComment) : "";
}

void ZQSetAtomComment(ZQAtomBase* atom, const std::string& text) {
  if (atom) atom->SetData<std::string>(kAtomComment, text);
}

void ZQSetAtomComment(ZQAtomBase* atom, const char* text) {
  if (!atom) return;
  if (!text) {
    DeleteAll(*atom, kAtomComment);
    return;
  }
  ZQSetAtomComment(atom, std::string(text));
}

}  // namespace ROVeza
