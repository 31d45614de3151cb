/*
 * Decodes one record of the version-1 binary molecule format into a multi-conformer molecule.
 * ZQReadZQBinaryV1 reads a big-endian length and the payload, then walks the payload with the
 * bounds-checked Body cursor. In order it reads the title, the atom and bond counts, the elements,
 * the bonds and a coordinate frame. Next come either plain packed coordinate sets or base sets
 * reshaped by torsion codes, then optional aromatic bitmaps. Every bound check fails the read
 * rather than going past the payload, and implicit hydrogen counts are filled on success and after
 * a plain-set overrun.
 */
#include "chem/binary/binary_v1_reader.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "chem/binary/mc_mol_records.h"
#include "chem/binary/record.h"
#include "chem/geometry/coordinate_measures.h"
#include "chem/geometry/graph_utilities.h"
#include "chem/geometry/rigid_motions.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "platform/byte_order.h"
#include "platform/stream.h"
#include "system/error_handler.h"
#include "system/function.h"
#include "system/iterator.h"

namespace ROVeza {

using Conf = ZQMCMolBase::Conf;

namespace {

// Bounded reads from the record body.
class Body {
 public:
  Body(const unsigned char* data, std::size_t size) : m_p(data), m_end(data + size) {}
  std::size_t Left() const { return static_cast<std::size_t>(m_end - m_p); }
  bool Byte(unsigned& value) {
    if (m_p >= m_end) return false;
    value = *m_p++;
    return true;
  }
  // Words are stored most significant byte first, so the bytes are reversed on a little-endian
  // host before being copied into the value.
  bool Word(uint32_t& value) {
    if (Left() < 4) return false;
    unsigned char b[4] = {m_p[0], m_p[1], m_p[2], m_p[3]};
    if (ZQPlatform::ZQHostIsLittleEndian) std::swap(b[0], b[3]), std::swap(b[1], b[2]);
    std::memcpy(&value, b, 4);
    m_p += 4;
    return true;
  }
  // A word of which only the bytes left in the body are present; the
  // missing low-order bytes count as zero.
  uint32_t PartialWord() {
    // For example, with only the bytes 0xAB and 0xCD left, the result is 0xABCD0000 and the body
    // ends up empty.
    uint32_t value = 0;
    for (int shift = 24; shift >= 0; shift -= 8)
      if (m_p < m_end) value |= uint32_t{*m_p++} << shift;
    return value;
  }
  const unsigned char* Take(std::size_t n) {
    if (Left() < n) return nullptr;
    const unsigned char* at = m_p;
    m_p += n;
    return at;
  }

 private:
  const unsigned char* m_p;
  const unsigned char* m_end;
};

struct Frame {
  float origin[3];
  float step[3];
};

// One coordinate set of `atoms` packed words into x, y, z per atom; false
// when the words run past the body.
bool DecodeSet(Body& body, const Frame& frame, unsigned atoms, float* out) {
  for (unsigned i = 0; i < atoms; ++i) {
    uint32_t w = 0;
    if (!body.Word(w)) return false;
    // The arithmetic shift keeps the sign, so x is a 12-bit signed value while y and z are 10-bit
    // unsigned values. For example, w = 0x00100401 gives x = 1, y = 1 and z = 1, and w =
    // 0xFFF00000 gives x = -1, y = 0 and z = 0.
    const int32_t x = static_cast<int32_t>(w) >> 20;
    const int32_t y = static_cast<int32_t>((w >> 10) & 0x3FF);
    const int32_t z = static_cast<int32_t>(w & 0x3FF);
    out[i * 3] = static_cast<float>(x) * frame.step[0] + frame.origin[0];
    out[i * 3 + 1] = static_cast<float>(y) * frame.step[1] + frame.origin[1];
    out[i * 3 + 2] = static_cast<float>(z) * frame.step[2] + frame.origin[2];
  }
  return true;
}

struct Torsion {
  unsigned atoms[4];  // indices, the last on the moving side
  std::vector<unsigned> moving;
};

// Turns the torsion's moving atoms about the axis from its second to its
// third atom by angle as the rotation routine takes it; nothing when the
// two coincide.
void Turn(float* set, const Torsion& t, double angle) {
  const float* p2 = set + t.atoms[1] * 3;
  const float* p3 = set + t.atoms[2] * 3;
  // When the axis ends coincide there is no axis to turn about, so the coordinates are left
  // unchanged.
  if (p2[0] == p3[0] && p2[1] == p3[1] && p2[2] == p3[2]) return;
  const float a[3] = {p2[0], p2[1], p2[2]};
  const float b[3] = {p3[0], p3[1], p3[2]};
  double m[9], shift[3];
  ZQAxisRotation(m, shift, a, b, angle);
  const unsigned n = static_cast<unsigned>(t.moving.size());
  ZQRotateCoords(set, t.moving.data(), n, m);
  ZQTranslateCoords(set, t.moving.data(), n, shift);
}

double AngleOfCode(unsigned code) {
  // For example, code 128 gives about 180.7 degrees, which wraps to about -179.3; codes up to 127
  // stay positive.
  double degrees = code * 1.4117647058823528;
  if (degrees > 180) degrees -= 360;
  return degrees;
}

// Moving-atom lists of all torsions together are bounded like conformer
// positions: they are made from a few bytes each.
bool ReadTorsionDriven(Body& body, ZQMCMolBase& mol, const std::vector<ZQAtomBase*>& atoms, const Frame& frame,
                       unsigned sets, unsigned generated) {
  const unsigned n = static_cast<unsigned>(atoms.size());
  const std::size_t floats = std::size_t{n} * 3;
  // Each base set is decoded into its own slice of this buffer, and every slice must be followed
  // by more bytes, since the torsion count comes after the sets.
  std::vector<float> base(floats * sets);
  for (unsigned s = 0; s < sets; ++s)
    if (!DecodeSet(body, frame, n, &base[s * floats]) || body.Left() == 0) return false;
  uint32_t count = 0;
  // Each torsion takes at least four bytes, so this bound keeps the vector from growing beyond
  // what the body could describe.
  if (!body.Word(count) || body.Left() == 0 || count > body.Left() / 4) return false;
  std::vector<Torsion> torsions(count);
  uint64_t movingTotal = 0;
  for (Torsion& t : torsions) {
    const ZQAtomBase* ends[4];
    for (int k = 0; k < 4; ++k) {
      unsigned number = 0;
      // Atom numbers are 1-based. Data must follow every byte, because at least the
      // generated-conformer bytes come after the torsions.
      if (!body.Byte(number) || number < 1 || number > n || body.Left() == 0) return false;
      ends[k] = atoms[number - 1];
    }
    const ZQBondBase* bond = mol.FindBond(ends[1], ends[2]);
    if (!bond) return false;
    bool reverse = false;
    // The atoms on the smaller side of the bond are the ones that move. If the first torsion atom
    // lies on that side, the four atoms are stored in reverse so that the last one is on the
    // moving side.
    for (ZQSystem::ZQIterHolder<ZQAtomBase> a(ZQSmallerSideOfBond(bond)); !a.AtEnd(); ++a) {
      t.moving.push_back(a->GetIdx());
      if (a.Target() == ends[0]) reverse = true;
    }
    movingTotal += t.moving.size();
    if (movingTotal > ZQBMaxConformerPositions) return false;
    for (int k = 0; k < 4; ++k) t.atoms[k] = ends[reverse ? 3 - k : k]->GetIdx();
  }
  // Every torsion to 0 in every base set.
  for (const Torsion& t : torsions)
    for (unsigned s = 0; s < sets; ++s) {
      float* set = &base[s * floats];
      // Torsions are measured and turned one after another in the same set, so each torsion is
      // measured after the earlier ones have already moved atoms.
      const double phi = ZQSignedTorsionOfPoints(set + t.atoms[0] * 3, set + t.atoms[1] * 3, set + t.atoms[2] * 3,
                                                 set + t.atoms[3] * 3);
      Turn(set, t, phi);
    }
  std::vector<float> conf(floats);
  for (unsigned k = 0; k < generated; ++k) {
    unsigned which = 0;
    if (!body.Byte(which) || which >= sets) return false;
    // Each generated conformer is one byte choosing a base set, then one angle code per torsion,
    // applied in the order the torsions were read.
    std::memcpy(conf.data(), &base[which * floats], floats * sizeof(float));
    for (const Torsion& t : torsions) {
      unsigned code = 0;
      if (!body.Byte(code)) return false;
      // The degree value is converted to radians with its sign flipped before the turn.
      Turn(conf.data(), t, AngleOfCode(code) * -0.0174532925199433);
    }
    if (k == 0) {
      // The first generated conformer overwrites the molecule's conformer 0, and each later one is
      // added as a new conformer.
      Conf* first = mol.GetConf(ZQSystem::ZQHasIdx<Conf>(0));
      if (!first) return false;
      first->SetCoords(conf.data());
    } else {
      mol.NewConf(conf.data());
    }
  }
  return true;
}

// The aromatic bitmaps after the coordinates: bit i marks item i. Words cut
// short by the body's end count as zero bits where bytes are missing.
template <class Item, class Find>
void ReadBitmap(Body& body, unsigned count, Find find) {
  // The loop stops at the end of the body, so the bond bitmap may be partly or wholly absent. Bit
  // b of word w marks item w*32+b, counting from the least significant bit.
  for (unsigned word = 0; word * 32 < count && body.Left() != 0; ++word) {
    const uint32_t bits = body.PartialWord();
    for (unsigned b = 0; b < 32 && word * 32 + b < count; ++b)
      if (bits & (uint32_t{1} << b))
        if (Item* item = find(word * 32 + b)) item->SetAromatic(true);
  }
}

bool Overrun(ZQMCMolBase& mol) {
  ZQSystem::ZQGlobalErrorHandler.Error(std::string("Read beyond record length in old ZQBINARY format"));
  // Hydrogen counts are still filled, so the partly read molecule is left consistent even though
  // the read fails.
  ZQFillImplicitHCounts(mol);
  return false;
}

}  // namespace

bool ZQReadZQBinaryV1(ZQPlatform::zqistream& in, ZQMCMolBase& mol) {
  mol.Clear();
  unsigned char lengthBytes[4];
  if (in.ReadBytes(lengthBytes, 4) != 4) return false;
  uint32_t length = 0;
  // The record length is stored big-endian like every other word, and a length of zero is rejected
  // as an empty record.
  if (ZQPlatform::ZQHostIsLittleEndian)
    std::swap(lengthBytes[0], lengthBytes[3]), std::swap(lengthBytes[1], lengthBytes[2]);
  std::memcpy(&length, lengthBytes, 4);
  std::string data;
  if (length == 0 || !ZQBReadPayload(in, length, data)) return false;
  Body body(reinterpret_cast<const unsigned char*>(data.data()), data.size());

  unsigned titleLength = 0;
  if (!body.Byte(titleLength)) return false;
  const unsigned char* titleBytes = body.Take(titleLength);
  if (!titleBytes) return false;
  const std::string title =
      titleLength == 0 ? std::string("****") : std::string(reinterpret_cast<const char*>(titleBytes), titleLength);

  uint32_t counts = 0;
  if (!body.Word(counts)) return false;
  // For example, counts 0x00030002 means 3 atoms and 2 bonds.
  const unsigned atomCount = counts >> 16;
  const unsigned bondCount = counts & 0xFFFF;
  if (atomCount == 0 || bondCount > ZQV1MaxBonds) return false;
  const unsigned char* elements = body.Take(atomCount);
  if (!elements) return false;
  std::vector<ZQAtomBase*> atoms(atomCount);
  // Each atom takes one byte, its element number.
  for (unsigned i = 0; i < atomCount; ++i) atoms[i] = mol.NewAtom(elements[i]);
  for (unsigned i = 0; i < bondCount; ++i) {
    const unsigned char* triple = body.Take(3);
    // A bond of an atom to itself is refused as well: no molecule has one.
    if (!triple || triple[0] < 1 || triple[0] > atomCount || triple[1] < 1 || triple[1] > atomCount ||
        triple[0] == triple[1] || triple[2] > 5)
      return false;
    mol.NewBond(atoms[triple[0] - 1], atoms[triple[1] - 1], triple[2]);
  }

  Frame frame;
  uint32_t raw[6];
  for (uint32_t& r : raw)
    if (!body.Word(r)) return false;
  for (int k = 0; k < 3; ++k) {
    // Each of the six frame words is a signed integer scaled by one millionth. A step whose scale
    // is no more than 0.01 in magnitude becomes 0, which collapses that axis to its origin.
    frame.origin[k] = static_cast<float>(static_cast<int32_t>(raw[k])) * 0.000001f;
    const float scale = static_cast<float>(static_cast<int32_t>(raw[3 + k])) * 0.000001f;
    frame.step[k] = std::fabs(scale) > 0.01f ? scale * 0.0009775171f : 0.0f;
  }
  uint32_t sets = 0, generated = 0;
  if (!body.Word(sets) || !body.Word(generated)) return false;
  if (sets == 0 || sets > ZQV1MaxCoordSets || generated > ZQV1MaxGenerated) return false;
  // Conformers are made from as little as one byte each.
  const uint64_t conformers = generated != 0 ? generated : sets;
  // The product is taken in 64 bits so it cannot overflow. When there are generated conformers,
  // they rather than the base sets decide how many positions are made.
  if (conformers * atomCount > ZQBMaxConformerPositions) return false;

  if (generated == 0) {
    std::vector<float> set(std::size_t{atomCount} * 3);
    Conf* active = mol.GetActiveConf();
    for (unsigned s = 0; s < sets; ++s) {
      if (!DecodeSet(body, frame, atomCount, set.data())) return Overrun(mol);
      if (s == 0) {
        // With a single set the coordinates go through the molecule per atom; with several, the
        // first set goes to the active conformer, if there is one.
        if (sets == 1) {
          for (unsigned i = 0; i < atomCount; ++i) mol.SetCoords(atoms[i], &set[i * 3]);
        } else if (active) {
          active->SetCoords(set.data());
        }
      } else {
        mol.NewConf(set.data());
      }
    }
  } else if (!ReadTorsionDriven(body, mol, atoms, frame, sets, generated)) {
    return false;
  }

  mol.SetTitle(title.c_str());
  mol.SetDimension(3);
  for (ZQSystem::ZQIterHolder<Conf> c(mol.GetConfs()); !c.AtEnd(); ++c) c->SetDimension(3);

  // Any bytes left after the coordinates are aromatic flags: first the atom bitmap, then the bond
  // bitmap in the molecule's bond-iteration order.
  if (body.Left() != 0) {
    ReadBitmap<ZQAtomBase>(body, mol.AtomCount(), [&atoms](unsigned i) { return atoms[i]; });
    std::vector<ZQBondBase*> bonds;
    for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b) bonds.push_back(b.Target());
    ReadBitmap<ZQBondBase>(body, mol.BondCount(), [&bonds](unsigned i) { return bonds[i]; });
  }
  ZQFillImplicitHCounts(mol);
  return true;
}

}  // namespace ROVeza
