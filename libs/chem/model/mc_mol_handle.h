#pragma once
// ZQMol: the owning handle of one multi-conformer molecule made by the
// multi-conformer factory. Assigning from a ZQMol or a multi-conformer
// molecule replaces the held molecule by a copy of the argument; assigning
// from a graph or query handle or molecule copies into the held molecule
// with CopyFrom, which keeps its kind.

#include "chem/model/graph_handles.h"
#include "chem/model/mc_mol.h"

namespace ROVeza {

class ZQMol {
 public:
  explicit ZQMol(unsigned type = ZQMolTypeDefault);
  // The factory's molecule for the type with a copy of the object's
  // generic data in place of its own.
  ZQMol(const ZQSystem::ZQBase& data, unsigned type);
  ZQMol(const ZQMolBase& mol, unsigned type);
  ZQMol(const ZQQMolBase& mol, unsigned type);
  ZQMol(const ZQMCMolBase& mol, unsigned type);
  // The other molecule's CreateCopy.
  ZQMol(const ZQMol& other);
  ZQMol(const ZQGraphMol& other, unsigned type);
  ZQMol(const ZQQMol& other, unsigned type);
  ZQMol(const ZQMol& other, unsigned type);
  // The molecule's DuplicateMCMol.
  explicit ZQMol(const ZQMCMolBase& mol);
  ~ZQMol();

  ZQMol& operator=(const ZQMol& other);
  ZQMol& operator=(const ZQMCMolBase& mol);
  ZQMol& operator=(const ZQGraphMol& other);
  ZQMol& operator=(const ZQQMol& other);
  ZQMol& operator=(const ZQMolBase& mol);
  ZQMol& operator=(const ZQQMolBase& mol);

  ZQMCMolBase& operator*() const { return *m_mol; }
  ZQMCMolBase* operator->() const { return m_mol; }
  operator ZQMCMolBase&() const { return *m_mol; }
  ZQMCMolBase& Mol() const { return *m_mol; }

 private:
  ZQMCMolBase* m_mol;
};

}  // namespace ROVeza
