/*
 * Reads an ISIS Sketch byte stream into one molecule. Read checks the header, then feeds each
 * record at nesting depth 0 or 1 to Record. Record builds atoms at once but only collects bond
 * records and the state of the current arrow object. After the last record, FinishObject,
 * CompleteBonds, ImplicitHydrogens, PerceiveStereo and, for a single recorded arrow, SplitReaction
 * run in that order. Bonds wait until the end because their ends are object numbers, which must
 * all be known first.
 */
#include "chem/formats/skc_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "chem/formats/mdl_stereo.h"
#include "chem/formats/mol_comment.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/notation/chirality.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/ring_perception.h"
#include "platform/byte_order.h"
#include "platform/stream.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

// Object types, matched against the type byte of an opcode 3 record.
constexpr int kAtomObject = 33;
constexpr int kBondObject = 32;
constexpr int kGroupObject = 12;
constexpr int kGraphicObject = 4;
constexpr int kArrowObject = 14;
// Convert uses this scale. A file position (0, 0) becomes (-6, 4), and a larger v moves the point
// down because v is subtracted.
constexpr float kUnit = 0.004166667f;

struct Point {
  float x = 0, y = 0;
};

// A 2D drawing position in the molecule's coordinates.
Point Convert(float u, float v) { return {u * kUnit - 6.0f, 4.0f - v * kUnit}; }

// A bond as its records give it; made once every object is known.
struct BondRecord {
  // Object numbers into m_objects, already shifted by the group base in effect when the record was
  // read.
  int first;
  int second;
  // Stays 1 unless an opcode 40 record gives 2 or 3.
  unsigned order = 1;
  int type = 0;
  // Tells a type record that holds 0 apart from no type record at all. Only typed bonds get
  // SetIntType.
  bool typed = false;
};

// One reader serves one read. Per-object fields are reset by FinishObject whenever an object ends.
class SKCReader {
 public:
  SKCReader(zqmolistream& in, ZQPlatform::zqistream& stream, ZQMolBase& mol) : m_in(in), m_s(stream), m_mol(mol) {}

  bool Read();

 private:
  int ReadByte() { return m_s.GetByte(); }
  // Returns -1 on a short read, so callers test for a negative value. Otherwise the result is 0 to
  // 65535, in the byte order the header chose.
  int ReadUInt16() {
    unsigned char b[2];
    if (m_s.ReadBytes(b, 2) != 2) return -1;
    return m_bigEndian ? (b[0] << 8) | b[1] : (b[1] << 8) | b[0];
  }
  bool ReadUInt32(uint32_t& value) {
    unsigned char b[4];
    if (m_s.ReadBytes(b, 4) != 4) return false;
    value = m_bigEndian ? (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3]
                        : (uint32_t{b[3]} << 24) | (uint32_t{b[2]} << 16) | (uint32_t{b[1]} << 8) | b[0];
    return true;
  }
  bool ReadFloat(float& value) {
    uint32_t bits = 0;
    if (!ReadUInt32(bits)) return false;
    // The four bytes are copied bit for bit into the float, in the same byte order as ReadUInt32.
    std::memcpy(&value, &bits, sizeof value);
    return true;
  }
  // A zero or negative count succeeds without touching the stream.
  bool Skip(int count) { return count <= 0 || m_s.SkipBytes(count); }
  // A text record: a length byte and that many bytes, filling the payload.
  bool ReadText(int payload, std::string& text) {
    const int n = ReadByte();
    // Besides end of stream, a length byte that disagrees with the record's payload fails. For
    // example, payload 5 needs a length byte of 4.
    if (n < 0 || n + 1 != payload) return false;
    text.resize(static_cast<size_t>(n));
    return n == 0 || m_s.ReadBytes(text.data(), static_cast<uint32_t>(n)) == static_cast<uint32_t>(n);
  }
  // Succeeds only for a one-byte payload and a byte actually read.
  bool ReadSmallByte(int payload, int& value) {
    if (payload != 1) return false;
    value = ReadByte();
    return value >= 0;
  }

  bool Record(int opcode, int payload);
  void FinishObject();
  bool CompleteBonds();
  void ImplicitHydrogens();
  void PerceiveStereo();
  void SplitReaction();

  zqmolistream& m_in;
  ZQPlatform::zqistream& m_s;
  ZQMolBase& m_mol;
  bool m_bigEndian = false;
  // Nesting level kept by opcodes 19 and 20. Records deeper than level 1 are skipped unread.
  int m_depth = 0;
  // Stays -1 until the first opcode 3 record; titles and comments are accepted only while it is
  // -1.
  int m_objectType = -1;
  ZQAtomBase* m_atom = nullptr;
  // Index into m_bonds of the current bond object's record, or -1 when there is none. Opcodes 40
  // and 41 need it.
  int m_bond = -1;
  // One slot per object in file order: an atom, or null for any other non-group object, including
  // bond objects. Bond ends index into it.
  std::vector<ZQAtomBase*> m_objects;
  // Slot count when the latest group object began, added to each later bond end.
  int m_base = 0;
  std::vector<BondRecord> m_bonds;
  // The arrow state of the current object and the arrow recorded.
  int m_rectangle = 0;
  int m_kind = 1;
  bool m_head = false;
  uint16_t m_points[4] = {0, 0, 0, 0};
  uint16_t m_arrowPoints[4] = {0, 0, 0, 0};
  int m_arrowKind = 1;
  // 0 with no arrow, 1 with one usable arrow, -1 once a second arrow object appears.
  int m_arrows = 0;
};

bool SKCReader::Read() {
  unsigned char header[4];
  const uint32_t got = m_s.ReadBytes(header, 4);
  // A stream that yields even part of a header counts as having record text. A stream at its end
  // does not.
  if (got != 0) m_in.NoteRecordText();
  if (got != 4 || header[0] != 1) return false;
  if (header[1] == 3 && header[2] == 0) m_bigEndian = false;
  else if (header[1] == 0 && header[2] == 3) m_bigEndian = true;
  else return false;
  m_mol.SetDimension(2);
  for (;;) {
    if (m_in.AtEnd()) break;
    int opcode = ReadByte();
    if (opcode < 0) break;
    if (opcode == 255) {
      const int second = ReadByte();
      if (second < 0) return false;
      opcode += second;
    }
    const int length = ReadUInt16();
    // The length counts its own two bytes, so a length of 2 means an empty payload.
    if (length < 2) return false;
    const int payload = length - 2;
    // Deep records are skipped, but opcodes 19 and 20 still adjust the depth so that parsing
    // resumes at the right level.
    if (m_depth > 1) {
      if (!Skip(payload)) return false;
      if (opcode == 19) ++m_depth;
      else if (opcode == 20) --m_depth;
      continue;
    }
    if (!Record(opcode, payload)) return false;
  }
  // Ends the last object so that its arrow state is judged like that of every other object.
  FinishObject();
  if (!CompleteBonds()) return false;
  ImplicitHydrogens();
  PerceiveStereo();
  // A drawing with no arrow, or with more than one, is read as a plain molecule.
  if (m_arrows == 1) SplitReaction();
  return true;
}

bool SKCReader::Record(int opcode, int payload) {
  // Atom records count only inside an atom object that created an atom.
  const bool atom = m_objectType == kAtomObject && m_atom;
  const bool graphic = m_objectType == kGraphicObject || m_objectType == kArrowObject;
  int byte = 0;
  std::string text;
  switch (opcode) {
    case 3: {
      if (!ReadSmallByte(payload, byte)) return false;
      // Ends the previous object first, so its arrow state is judged before the new object resets
      // it.
      FinishObject();
      m_objectType = byte;
      if (byte == kAtomObject) {
        // A new atom starts as carbon until an element record changes it.
        m_atom = m_mol.NewAtom(6u);
        m_objects.push_back(m_atom);
      } else if (byte == kGroupObject) {
        // A group object takes no slot of its own. Its bond ends count from the objects that
        // follow it.
        m_base = static_cast<int>(m_objects.size());
      } else {
        m_objects.push_back(nullptr);
        // An arrow object after an arrow was already recorded cancels the reaction split, even if
        // this one proves unusable.
        if (byte == kArrowObject && m_arrows == 1) m_arrows = -1;
      }
      return true;
    }
    case 13:
      if (!graphic) return Skip(payload);
      if (payload != 8) return false;
      for (uint16_t& p : m_points) {
        const int v = ReadUInt16();
        if (v < 0) return false;
        p = static_cast<uint16_t>(v);
      }
      // An object already ruled out (-1) stays ruled out.
      if (m_rectangle == 0) m_rectangle = 1;
      return true;
    case 19:
      ++m_depth;
      return Skip(payload);
    case 20:
      --m_depth;
      return Skip(payload);
    case 22: {
      float u = 0, v = 0;
      if (!atom || payload != 8 || !ReadFloat(u) || !ReadFloat(v)) return false;
      const Point p = Convert(u, v);
      const float xyz[3] = {p.x, p.y, 0.0f};
      m_mol.SetCoords(m_atom, xyz);
      return true;
    }
    case 23: {
      if (!atom) return false;
      if (payload == 2) {
        const int element = ReadUInt16();
        if (element < 0) return false;
        // Element numbers above 103 give atomic number 0.
        m_atom->SetAtomicNumber(element > 103 ? 0u : static_cast<unsigned>(element));
        return true;
      }
      if (payload != 6) return false;
      const int first = ReadUInt16(), second = ReadUInt16(), map = ReadUInt16();
      // Only the six-byte form 275, 1, map is accepted. It makes the atom a numbered placeholder
      // with that map number.
      if (first != 275 || second != 1 || map < 0) return false;
      m_atom->SetAtomicNumber(0);
      m_atom->SetMapNumber(static_cast<unsigned>(map));
      return true;
    }
    case 25:
      if (!atom || !ReadText(payload, text)) return false;
      ZQSetAtomComment(m_atom, text);
      return true;
    case 27:
      if (!atom || !ReadSmallByte(payload, byte)) return false;
      // The byte is offset by 16, so 17 gives +1 and 14 gives -2.
      m_atom->SetFormalCharge(byte - 16);
      return true;
    case 28:
      if (!atom || !ReadSmallByte(payload, byte)) return false;
      // Negative types are later added to the MDL hydrogen count: -2 removes two hydrogens and -1
      // removes one. Opcode 30 overwrites the type if it comes later.
      if (byte == 1 || byte == 3) m_atom->SetIntType(-2);
      else if (byte == 2) m_atom->SetIntType(-1);
      return true;
    case 29: {
      if (!atom || !ReadSmallByte(payload, byte)) return false;
      // The byte is relative to 19. For carbon with a most common isotope of 12, byte 20 gives
      // mass 13, and any result of 0 or less is stored as 0.
      const int mass = byte + ZQMostCommonIsotope(m_atom->GetAtomicNumber()) - 19;
      m_atom->SetMass(mass > 0 ? static_cast<unsigned>(mass) : 0u);
      return true;
    }
    case 30:
      if (!atom || !ReadSmallByte(payload, byte)) return false;
      m_atom->SetIntType(byte);
      return true;
    case 39: {
      if (m_objectType != kBondObject || payload != 4) return false;
      const int first = ReadUInt16(), second = ReadUInt16();
      // The numbers are signed 16-bit values in the file.
      if (first < 0 || second < 0 || first >= 0x8000 || second >= 0x8000) return false;
      // Ends are taken as they stand, plus the group base. Whether they name atoms is checked only
      // in CompleteBonds.
      m_bonds.push_back({first + m_base, second + m_base});
      m_bond = static_cast<int>(m_bonds.size()) - 1;
      return true;
    }
    case 40:
      if (m_objectType != kBondObject || m_bond < 0 || !ReadSmallByte(payload, byte)) return false;
      // Any other value leaves the order at 1.
      if (byte == 2 || byte == 3) m_bonds[static_cast<size_t>(m_bond)].order = static_cast<unsigned>(byte);
      return true;
    case 41:
      if (m_objectType != kBondObject || m_bond < 0 || !ReadSmallByte(payload, byte)) return false;
      m_bonds[static_cast<size_t>(m_bond)].type = byte;
      m_bonds[static_cast<size_t>(m_bond)].typed = true;
      return true;
    case 56:
      if (!graphic) return Skip(payload);
      if (!ReadSmallByte(payload, byte)) return false;
      if (byte == 1 || byte == 2) m_kind = byte;
      else m_rectangle = -1;
      return true;
    case 57:
      if (!graphic) return Skip(payload);
      if (!ReadSmallByte(payload, byte)) return false;
      if (byte != 4) m_rectangle = -1;
      m_head = true;
      return true;
    case 64:
    case 65:
      if (m_objectType != -1 || !ReadText(payload, text)) return false;
      if (opcode == 64) m_mol.SetTitle(text);
      else ZQSetMolComment(m_mol, text);
      return true;
    case 92:
      if (m_objectType != kGroupObject || !ReadSmallByte(payload, byte)) return false;
      // Any nonzero flag marks the molecule as 3D.
      if (byte != 0) m_mol.SetDimension(3);
      return true;
    case 96: {
      if (!atom || payload != 2) return false;
      const int map = ReadUInt16();
      if (map < 0) return false;
      m_atom->SetMapNumber(static_cast<unsigned>(map));
      return true;
    }
    case 223: {
      float xyz[3];
      // Three-dimensional coordinates are stored as read, without Convert, and mark the molecule
      // as 3D.
      if (!atom || payload != 12 || !ReadFloat(xyz[0]) || !ReadFloat(xyz[1]) || !ReadFloat(xyz[2])) return false;
      m_mol.SetCoords(m_atom, xyz);
      m_mol.SetDimension(3);
      return true;
    }
    case 232:
      if (!atom || !ReadText(payload, text)) return false;
      // Names are kept only for atoms whose atomic number is 0, such as placeholders set by an
      // opcode 23 record.
      if (m_atom->GetAtomicNumber() == 0) m_atom->SetName(text);
      return true;
    default:
      // Unknown opcodes are skipped by their length.
      return Skip(payload);
  }
}

void SKCReader::FinishObject() {
  // An object is an arrow only if it had points, no kind or head record ruled it out, and it had a
  // head record.
  if (m_rectangle == 1 && m_head) {
    if (m_arrows == 0) {
      std::copy(std::begin(m_points), std::end(m_points), std::begin(m_arrowPoints));
      m_arrowKind = m_kind;
      m_arrows = 1;
    } else {
      m_arrows = -1;
    }
  }
  // Clears all per-object state so that later records cannot reach into this object.
  m_atom = nullptr;
  m_bond = -1;
  m_rectangle = 0;
  m_kind = 1;
  m_head = false;
}

// Makes the bonds; an end beyond the objects, or one without an atom,
// fails the read. A bond of an atom to itself, or a second bond between two
// atoms, is passed over as the other readers do.
bool SKCReader::CompleteBonds() {
  const auto atomOf = [&](int number) -> ZQAtomBase* {
    return number < static_cast<int>(m_objects.size()) ? m_objects[static_cast<size_t>(number)] : nullptr;
  };
  // All ends are checked before any bond is made, so a failed read adds no bonds.
  for (const BondRecord& r : m_bonds) {
    ZQAtomBase* a = atomOf(r.first);
    ZQAtomBase* b = atomOf(r.second);
    if (!a || !b) return false;
  }
  for (const BondRecord& r : m_bonds) {
    ZQAtomBase* a = atomOf(r.first);
    ZQAtomBase* b = atomOf(r.second);
    if (a == b || a->FindBond(b)) continue;
    ZQBondBase* bond = m_mol.NewBond(a, b, r.order);
    // The type is stored on the bond so that PerceiveStereo can read it afterwards.
    if (r.typed) bond->SetIntType(r.type);
  }
  return true;
}

void SKCReader::ImplicitHydrogens() {
  for (AtomIter a(m_mol.IterAtoms()); !a.AtEnd(); ++a) {
    const int t = a->GetIntType();
    int n = 0;
    // A positive type is a total hydrogen-plus-bond valence. For example, 4 with an explicit
    // valence of 3 gives one implicit hydrogen. Type 15 leaves the atom unchanged.
    if (t > 0) {
      if (t == 15) continue;
      n = t - static_cast<int>(a->GetExplicitValence());
    } else {
      n = t + static_cast<int>(ZQMDLValenceHydrogenCount(a.Target()));
    }
    // Counts of zero or below leave the atom's count unset.
    if (n > 0) a->SetImplicitHCount(static_cast<unsigned>(n));
  }
}

void SKCReader::PerceiveStereo() {
  // The array is indexed by bond index and flags the double bonds whose configuration comes from
  // coordinates.
  std::vector<unsigned char> marked(m_mol.BondIdxLimit() + 1, 0);
  for (BondIter b(m_mol.IterBonds()); !b.AtEnd(); ++b) {
    const int type = b->GetIntType();
    if (type == 1) b->SetData<unsigned int>(ZQTagWedgeStereo, 2u);
    else if (type == 6) b->SetData<unsigned int>(ZQTagWedgeStereo, 1u);
    // Double bonds of type 3 are left out of the coordinate stereo.
    if (b->GetOrder() == 2 && type != 3) marked[b->GetIdx()] = 1;
  }
  // Ring membership is perceived before both stereo steps run.
  ZQPerceiveRingMembership(m_mol);
  ZQAtomStereoFromWedges(m_mol);
  ZQSetBondStereoFromCoordinates(m_mol, marked.data());
}

// Reactants lie nearer the arrow's tail A, products nearer its head B; a
// bond across the two sides leaves the drawing unmarked.
void SKCReader::SplitReaction() {
  Point a = Convert(m_arrowPoints[0], m_arrowPoints[1]);
  Point b = Convert(m_arrowPoints[2], m_arrowPoints[3]);
  // Arrow kind 2 swaps tail and head, which reverses the reactant and product sides.
  if (m_arrowKind == 2) std::swap(a, b);
  std::vector<unsigned> side(m_mol.AtomIdxLimit(), 0);
  double xyz[3];
  for (AtomIter atom(m_mol.IterAtoms()); !atom.AtEnd(); ++atom) {
    m_mol.GetCoords(atom.Target(), xyz);
    const double da = (xyz[0] - a.x) * (xyz[0] - a.x) + (xyz[1] - a.y) * (xyz[1] - a.y);
    const double db = (xyz[0] - b.x) * (xyz[0] - b.x) + (xyz[1] - b.y) * (xyz[1] - b.y);
    // Side 1 means nearer the tail and side 3 nearer the head. An atom at equal distance goes to
    // the tail side.
    side[atom->GetIdx()] = da <= db ? 1u : 3u;
  }
  for (BondIter bond(m_mol.IterBonds()); !bond.AtEnd(); ++bond)
    if (side[bond->GetBeginAtom()->GetIdx()] != side[bond->GetEndAtom()->GetIdx()]) return;
  m_mol.MarkReaction(true);
  for (AtomIter atom(m_mol.IterAtoms()); !atom.AtEnd(); ++atom) atom->SetReactionPart(side[atom->GetIdx()]);
}

}  // namespace

bool ZQReadSKCMol(zqmolistream& in, ZQMolBase& mol) {
  // A molecule stream with no active byte stream fails before anything is read.
  ZQPlatform::zqistream* stream = in.GetActiveStream();
  if (!stream) return false;
  SKCReader reader(in, *stream, mol);
  return reader.Read();
}

}  // namespace ROVeza
