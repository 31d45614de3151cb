#pragma once
// The SMILES reader: one SMILES text (or reaction SMILES) becomes atoms and
// bonds added to a caller's molecule, with hydrogen counts, tetrahedral and
// cis/trans stereo, the text after the first blank as title, ring perception
// and, unless aromatic orders are kept, Kekulé bond orders.
//
// Relaxed mode (the default) accepts a few extensions (bare H/D/T atoms,
// "BR"/"CL", attachment closures "&n", R-group atoms "[R2]", "{..}" marks);
// strict mode rejects them. Problems are reported as warnings with the text
// and a caret under the position where reading stopped. The molecule is
// never cleared, also not on failure.

#include <cstdint>
#include <string>
#include <vector>

namespace ROVeza {

class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;

class ZQSmilesParser {
 public:
  explicit ZQSmilesParser(bool strict);
  ZQSmilesParser(const ZQSmilesParser&) = delete;
  ZQSmilesParser& operator=(const ZQSmilesParser&) = delete;
  virtual ~ZQSmilesParser();

  // Reads the text into the molecule; true when it was read without a
  // problem.
  bool ParseInto(ZQMolBase& mol, const char* text);
  // Reports "Problem parsing SMILES:", the message (when given) and, for
  // texts shorter than 2048 characters, the text and a caret line. Always
  // false.
  bool ReportError(const char* message);

 private:
  struct Attachment {
    ZQAtomBase* atom;
    unsigned number;
    int code;
    int direction;
  };
  struct AtomStereo {
    ZQAtomBase* atom;
    unsigned value;
  };
  struct BondDirection {
    ZQBondBase* bond;
    int direction;
  };

  void Reset();
  bool ParseTokens();
  bool Fail(const char* at);
  ZQAtomBase* NewAtom(unsigned atomicNumber, bool aromatic);
  bool AddAtom(unsigned atomicNumber, bool aromatic);
  void BondToPrevious(ZQAtomBase* atom);
  bool ParseBracketAtom();
  bool ParseBracketSymbol(const char*& p, unsigned& z, bool& aromatic, unsigned& isotope,
                          std::string& name, unsigned& map);
  bool BondSymbol(int code);
  bool Direction(int direction);
  bool RingClosure(unsigned number, const char* at);
  bool AttachmentClosure();
  bool ReactionArrow();
  const char* EndChecks();
  void Finish(bool ok);
  void CloseAttachments();
  void AssignImplicitHydrogens();
  void ApplyAtomStereo();
  bool ApplyBondStereo();

  bool m_strict;
  ZQMolBase* m_mol = nullptr;
  const char* m_start = nullptr;
  const char* m_cursor = nullptr;
  ZQAtomBase* m_previous = nullptr;
  int m_pendingCode = 0;
  int m_pendingDirection = 0;
  std::vector<ZQAtomBase*> m_branches;
  ZQBondBase* m_rings[100] = {};
  unsigned m_ringCount = 0;
  std::vector<Attachment> m_attachments;
  std::vector<AtomStereo> m_atomStereo;
  std::vector<BondDirection> m_bondDirections;
  std::vector<ZQAtomBase*> m_bracketAtoms;
  // The atoms and bonds this parse made, in creation order.
  std::vector<ZQAtomBase*> m_atoms;
  std::vector<ZQBondBase*> m_bonds;
  unsigned m_role = 0;
  bool m_reaction = false;
  bool m_fresh = true;
};

// Reads one SMILES text into the molecule (which is not cleared first).
// keepAromaticOrders gives aromatic bonds order 5 in place of a Kekulé form.
bool ZQReadSmilesString(ZQMolBase& mol, const char* text, bool keepAromaticOrders = false,
                        bool strict = false);
bool ZQReadSmilesString(ZQMolBase& mol, const std::string& text, bool keepAromaticOrders = false,
                        bool strict = false);

// The number of atoms the text describes, counted without building a
// molecule; 0 for a character no SMILES may hold.
unsigned ZQSmilesAtomCount(const char* text);
unsigned ZQSmilesAtomCount(const std::string& text);

}  // namespace ROVeza
