#pragma once
// Owning handles: ZQGraphMol holds a graph molecule (ZQMolBase), ZQQMol a
// query molecule. A handle always holds exactly one molecule made through the
// factory and deletes it with itself. Assigning from the same handle class or
// from the handle's own interface replaces the held molecule by a duplicate
// of the argument; assigning from another class copies into the held
// molecule with CopyFrom, which keeps its kind.

#include "chem/model/mol_base.h"
#include "chem/model/mol_factory.h"

namespace ROVeza {

class ZQQMolBase;
class ZQQMol;
class ZQMol;

class ZQGraphMol {
 public:
  explicit ZQGraphMol(unsigned type = ZQMolTypeDefault);
  // A copy of the same kind (CreateCopy).
  ZQGraphMol(const ZQGraphMol& other);
  ZQGraphMol(const ZQGraphMol& other, unsigned type);
  ZQGraphMol(const ZQQMol& other, unsigned type);
  // The molecule's DuplicateMol: the same kind, or a default molecule for
  // query and multi-conformer molecules.
  explicit ZQGraphMol(const ZQMolBase& mol);
  ZQGraphMol(const ZQMolBase& mol, unsigned type);
  ZQGraphMol(const ZQQMolBase& mol, unsigned type);
  ZQGraphMol(const ZQMol& other, unsigned type);
  ZQGraphMol(const ZQMCMolBaseT<float, 3>& mol, unsigned type);
  ~ZQGraphMol();

  ZQGraphMol& operator=(const ZQGraphMol& other);
  ZQGraphMol& operator=(const ZQMolBase& mol);
  ZQGraphMol& operator=(const ZQQMol& other);
  ZQGraphMol& operator=(const ZQQMolBase& mol);
  // CopyFrom of the multi-conformer molecule (its active conformer's
  // coordinates); the held molecule keeps its kind.
  ZQGraphMol& operator=(const ZQMol& other);
  ZQGraphMol& operator=(const ZQMCMolBaseT<float, 3>& mol);

  ZQMolBase& operator*() const { return *m_mol; }
  ZQMolBase* operator->() const { return m_mol; }
  operator ZQMolBase&() const { return *m_mol; }
  ZQMolBase& Mol() const { return *m_mol; }

 private:
  ZQMolBase* m_mol;
};

class ZQQMol {
 public:
  explicit ZQQMol(unsigned type = ZQMolTypeDefault);
  // A query copy with expressions (CreateCopy).
  ZQQMol(const ZQQMol& other);
  ZQQMol(const ZQQMol& other, unsigned type);
  ZQQMol(const ZQGraphMol& other, unsigned type);
  // The molecule's DuplicateQMol.
  explicit ZQQMol(const ZQQMolBase& mol);
  ZQQMol(const ZQQMolBase& mol, unsigned type);
  ZQQMol(const ZQMolBase& mol, unsigned type);
  ZQQMol(const ZQMol& other, unsigned type);
  ZQQMol(const ZQMCMolBaseT<float, 3>& mol, unsigned type);
  ~ZQQMol();

  ZQQMol& operator=(const ZQQMol& other);
  ZQQMol& operator=(const ZQQMolBase& mol);
  ZQQMol& operator=(const ZQGraphMol& other);
  ZQQMol& operator=(const ZQMolBase& mol);
  // CopyFrom without expressions.
  ZQQMol& operator=(const ZQMol& other);
  ZQQMol& operator=(const ZQMCMolBaseT<float, 3>& mol);

  ZQQMolBase& operator*() const { return *m_mol; }
  ZQQMolBase* operator->() const { return m_mol; }
  operator ZQQMolBase&() const { return *m_mol; }
  ZQQMolBase& Mol() const { return *m_mol; }

 private:
  ZQQMolBase* m_mol;
};

}  // namespace ROVeza
