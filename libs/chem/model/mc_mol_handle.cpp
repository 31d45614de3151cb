/*
 * Owns one multi-conformer molecule, made by whichever of ZQNewMCMol, ZQNewMCMolCopy or
 * ZQNewMCMolCopy2 fits the source, and deletes it with the handle. Handle and multi-conformer
 * assignments build the copy first and only then delete the old molecule; graph and query
 * assignments call CopyFrom on the held molecule instead.
 */
#include "chem/model/mc_mol_handle.h"

#include "chem/model/query_mol.h"

namespace ROVeza {

ZQMol::ZQMol(unsigned type) : m_mol(ZQNewMCMol(type)) {}

ZQMol::ZQMol(const ZQSystem::ZQBase& data, unsigned type) : m_mol(ZQNewMCMol(type)) {
  // Only the ZQBase part is assigned, so the factory molecule's graph and conformers stay as made.
  static_cast<ZQSystem::ZQBase&>(*m_mol) = data;
}

ZQMol::ZQMol(const ZQMolBase& mol, unsigned type) : m_mol(ZQNewMCMolCopy(mol, type)) {}

ZQMol::ZQMol(const ZQQMolBase& mol, unsigned type) : m_mol(ZQNewMCMolCopy(mol, type)) {}

ZQMol::ZQMol(const ZQMCMolBase& mol, unsigned type) : m_mol(ZQNewMCMolCopy2(mol, type)) {}

ZQMol::ZQMol(const ZQMol& other) : m_mol(static_cast<ZQMCMolBase*>(other.m_mol->CreateCopy())) {}

ZQMol::ZQMol(const ZQGraphMol& other, unsigned type) : m_mol(ZQNewMCMolCopy(*other, type)) {}

ZQMol::ZQMol(const ZQQMol& other, unsigned type) : m_mol(ZQNewMCMolCopy(*other, type)) {}

ZQMol::ZQMol(const ZQMol& other, unsigned type) : m_mol(ZQNewMCMolCopy2(*other.m_mol, type)) {}

ZQMol::ZQMol(const ZQMCMolBase& mol) : m_mol(mol.DuplicateMCMol()) {}

ZQMol::~ZQMol() { delete m_mol; }

ZQMol& ZQMol::operator=(const ZQMol& other) {
  if (this != &other) {
    // The copy is made before the delete, so the old molecule is dropped only once its replacement
    // exists.
    auto* copy = static_cast<ZQMCMolBase*>(other.m_mol->CreateCopy());
    delete m_mol;
    m_mol = copy;
  }
  return *this;
}

ZQMol& ZQMol::operator=(const ZQMCMolBase& mol) {
  if (&mol != m_mol) {
    ZQMCMolBase* copy = mol.DuplicateMCMol();
    delete m_mol;
    m_mol = copy;
  }
  return *this;
}

ZQMol& ZQMol::operator=(const ZQGraphMol& other) {
  m_mol->CopyFrom(*other);
  return *this;
}

ZQMol& ZQMol::operator=(const ZQQMol& other) {
  m_mol->CopyFrom(static_cast<const ZQMolBase&>(*other));
  return *this;
}

ZQMol& ZQMol::operator=(const ZQMolBase& mol) {
  // Assigning the held molecule to itself is skipped rather than copied onto itself.
  if (&mol != m_mol) m_mol->CopyFrom(mol);
  return *this;
}

ZQMol& ZQMol::operator=(const ZQQMolBase& mol) {
  if (static_cast<const ZQMolBase*>(&mol) != m_mol) m_mol->CopyFrom(static_cast<const ZQMolBase&>(mol));
  return *this;
}

}  // namespace ROVeza
