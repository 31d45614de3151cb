/*
 * ZQGraphMol and ZQQMol each hold one heap molecule in m_mol, made by a factory call or by
 * duplicating a source, and delete it in the destructor. Assignment takes two routes: from a
 * handle of the same kind or from the matching base molecule it replaces m_mol with a new
 * duplicate, deleting the old one only once the copy exists; from any other source it keeps the
 * held molecule and calls CopyFrom on it.
 */
#include "chem/model/graph_handles.h"

#include "chem/model/mc_mol_handle.h"
#include "chem/model/query_mol.h"

namespace ROVeza {

ZQGraphMol::ZQGraphMol(unsigned type) : m_mol(ZQNewMol(type)) {}

// CreateCopy keeps the source's dynamic molecule type; the constructors taking a type instead pass
// the wanted factory type to ZQNewMolCopy.
ZQGraphMol::ZQGraphMol(const ZQGraphMol& other)
    : m_mol(static_cast<ZQMolBase*>(other.m_mol->CreateCopy())) {}

ZQGraphMol::ZQGraphMol(const ZQGraphMol& other, unsigned type)
    : m_mol(ZQNewMolCopy(*other.m_mol, type)) {}

ZQGraphMol::ZQGraphMol(const ZQQMol& other, unsigned type) : m_mol(ZQNewMolCopy(*other, type)) {}

ZQGraphMol::ZQGraphMol(const ZQMolBase& mol) : m_mol(mol.DuplicateMol()) {}

ZQGraphMol::ZQGraphMol(const ZQMolBase& mol, unsigned type) : m_mol(ZQNewMolCopy(mol, type)) {}

ZQGraphMol::ZQGraphMol(const ZQQMolBase& mol, unsigned type) : m_mol(ZQNewMolCopy(mol, type)) {}

ZQGraphMol::ZQGraphMol(const ZQMol& other, unsigned type) : m_mol(ZQNewMolCopy(*other, type)) {}

ZQGraphMol::ZQGraphMol(const ZQMCMolBase& mol, unsigned type) : m_mol(ZQNewMolCopy(mol, type)) {}

ZQGraphMol::~ZQGraphMol() { delete m_mol; }

// CopyFrom fills the existing molecule, so the handle keeps its own molecule type and only takes
// over other's contents.
ZQGraphMol& ZQGraphMol::operator=(const ZQMol& other) {
  m_mol->CopyFrom(*other);
  return *this;
}

ZQGraphMol& ZQGraphMol::operator=(const ZQMCMolBase& mol) {
  // Comparing with m_mol skips copying the held molecule onto itself.
  if (&mol != m_mol) m_mol->CopyFrom(mol);
  return *this;
}

// The copy is made before the delete, so if CreateCopy fails the handle still holds its old
// molecule.
ZQGraphMol& ZQGraphMol::operator=(const ZQGraphMol& other) {
  if (this != &other) {
    ZQMolBase* copy = static_cast<ZQMolBase*>(other.m_mol->CreateCopy());
    delete m_mol;
    m_mol = copy;
  }
  return *this;
}

ZQGraphMol& ZQGraphMol::operator=(const ZQMolBase& mol) {
  if (&mol != m_mol) {
    // The duplicate is made first: mol may live inside the held molecule
    // (a conformer of it, say).
    ZQMolBase* copy = mol.DuplicateMol();
    delete m_mol;
    m_mol = copy;
  }
  return *this;
}

ZQGraphMol& ZQGraphMol::operator=(const ZQQMol& other) {
  m_mol->CopyFrom(static_cast<const ZQMolBase&>(*other));
  return *this;
}

ZQGraphMol& ZQGraphMol::operator=(const ZQQMolBase& mol) {
  m_mol->CopyFrom(static_cast<const ZQMolBase&>(mol));
  return *this;
}

ZQQMol::ZQQMol(unsigned type) : m_mol(ZQNewQMol(type)) {}

// DuplicateQMol keeps the source's query type, while the constructors taking a type use
// ZQNewQMolCopyQ for query sources and ZQNewQMolCopy for the others.
ZQQMol::ZQQMol(const ZQQMol& other) : m_mol(other.m_mol->DuplicateQMol()) {}

ZQQMol::ZQQMol(const ZQQMol& other, unsigned type) : m_mol(ZQNewQMolCopyQ(*other.m_mol, type)) {}

ZQQMol::ZQQMol(const ZQGraphMol& other, unsigned type) : m_mol(ZQNewQMolCopy(*other, type)) {}

ZQQMol::ZQQMol(const ZQQMolBase& mol) : m_mol(mol.DuplicateQMol()) {}

ZQQMol::ZQQMol(const ZQQMolBase& mol, unsigned type) : m_mol(ZQNewQMolCopyQ(mol, type)) {}

ZQQMol::ZQQMol(const ZQMolBase& mol, unsigned type) : m_mol(ZQNewQMolCopy(mol, type)) {}

ZQQMol::ZQQMol(const ZQMol& other, unsigned type) : m_mol(ZQNewQMolCopy(*other, type)) {}

ZQQMol::ZQQMol(const ZQMCMolBase& mol, unsigned type) : m_mol(ZQNewQMolCopy(mol, type)) {}

ZQQMol::~ZQQMol() { delete m_mol; }

ZQQMol& ZQQMol::operator=(const ZQMol& other) {
  m_mol->CopyFrom(static_cast<const ZQMolBase&>(*other));
  return *this;
}

ZQQMol& ZQQMol::operator=(const ZQMCMolBase& mol) {
  m_mol->CopyFrom(static_cast<const ZQMolBase&>(mol));
  return *this;
}

ZQQMol& ZQQMol::operator=(const ZQQMol& other) {
  if (this != &other) {
    ZQQMolBase* copy = other.m_mol->DuplicateQMol();
    delete m_mol;
    m_mol = copy;
  }
  return *this;
}

ZQQMol& ZQQMol::operator=(const ZQQMolBase& mol) {
  // As with the graph handle, the duplicate is made before the held query molecule is deleted.
  if (&mol != m_mol) {
    ZQQMolBase* copy = mol.DuplicateQMol();
    delete m_mol;
    m_mol = copy;
  }
  return *this;
}

ZQQMol& ZQQMol::operator=(const ZQGraphMol& other) {
  m_mol->CopyFrom(static_cast<const ZQMolBase&>(*other));
  return *this;
}

// Unlike ZQGraphMol, assignment from a plain ZQMolBase copies into the existing query molecule
// instead of duplicating, so the handle still holds a query molecule.
ZQQMol& ZQQMol::operator=(const ZQMolBase& mol) {
  if (&mol != m_mol) m_mol->CopyFrom(mol);
  return *this;
}

}  // namespace ROVeza
