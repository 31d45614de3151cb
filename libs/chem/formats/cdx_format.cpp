#include "chem/formats/cdx_format.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mdl_stereo.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/notation/chirality.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/kekule.h"
#include "chem/perceive/ring_perception.h"
#include "platform/byte_order.h"
#include "platform/stream.h"
#include "system/error_handler.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

using ZQSystem::ZQGlobalErrorHandler;
using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

constexpr char kHeader[28] = {'V', 'j', 'C', 'D', '0', '1', '0', '0', 4, 3, 2, 1};

enum : uint16_t {
  kTagEnd = 0x0000,
  kObjectBit = 0x8000,
  kDocument = 0x8000,
  kPage = 0x8001,
  kGroup = 0x8002,
  kFragment = 0x8003,
  kNode = 0x8004,
  kBond = 0x8005,
  kCreationProgram = 0x0003,
  kName = 0x0008,
  kPosition2D = 0x0200,
  kPosition3D = 0x0201,
  kNodeType = 0x0400,
  kElement = 0x0402,
  kElementList = 0x0403,
  kIsotope = 0x0420,
  kCharge = 0x0421,
  kHydrogens = 0x042B,
  kHDot = 0x042E,
  kHDash = 0x042F,
  kGeometry = 0x0430,
  kAtomNumber = 0x0439,
  kShowQuery = 0x043A,
  kShowStereo = 0x043B,
  kShowAtomNumber = 0x043C,
  kBondOrder = 0x0600,
  kBondDisplay = 0x0601,
  kBondBegin = 0x0604,
  kBondEnd = 0x0605,
  kBondShowQuery = 0x060C,
  kBondShowStereo = 0x060D,
  kBondLength = 0x0805,
};

constexpr const char* kAtomNumberData = "CDX Atom Number";
constexpr const char* kShowQueryData = "CDX Show Query";
constexpr const char* kShowStereoData = "CDX Show Stereo";
constexpr const char* kShowAtomNumberData = "CDX Show Atom Number";

// Text is read in pieces of this size, so that what a file announces cannot
// reserve more memory than the bytes that actually arrive.
constexpr uint32_t kTextChunk = 64 * 1024;

void SwapElements(void* buffer, size_t size, size_t count) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  for (size_t i = 0; i < count; ++i) std::reverse(bytes + i * size, bytes + (i + 1) * size);
}

// The per-read state: the byte stream, the node and the molecule being
// filled, and what has been seen so far.
class CDXReader {
 public:
  CDXReader(zqmolistream& in, ZQPlatform::zqistream& stream, ZQMolBase& mol)
      : m_in(in), m_stream(stream), m_mol(mol) {}

  bool Read();

 private:
  // Reads count elements of size bytes, swapped on a big-endian host.
  bool ReadData(void* buffer, size_t size, size_t count) {
    if (!buffer || size == 0 || count == 0) {
      ZQGlobalErrorHandler.Warning("Error: ReadData failed due to 0 valued parameter");
      return false;
    }
    if (ZQPlatform::ZQHostIsBigEndian() && size != 1 && size != 2 && size != 4 && size != 8) {
      ZQGlobalErrorHandler.Warning("Error: undefined block size - %d", static_cast<int>(size));
      return false;
    }
    const int64_t position = m_in.tell();
    const uint32_t want = static_cast<uint32_t>(size * count);
    const uint32_t got = m_stream.ReadBytes(buffer, want);
    if (got != 0) m_in.NoteRecordText();
    if (got != want) {
      ZQGlobalErrorHandler.Warning("Error: %s failed at position: %d", "ReadData", static_cast<int>(position));
      return false;
    }
    if (ZQPlatform::ZQHostIsBigEndian() && size > 1) SwapElements(buffer, size, count);
    return true;
  }

  template <class T>
  bool ReadValue(T& value) {
    return ReadData(&value, sizeof value, 1);
  }

  // Skips count bytes; a short skip is a short read.
  bool Skip(uint64_t count) {
    if (count == 0) return true;
    const int64_t position = m_in.tell();
    if (!m_stream.SkipBytes(static_cast<int64_t>(count))) {
      ZQGlobalErrorHandler.Warning("Error: %s failed at position: %d", "ReadData", static_cast<int>(position));
      return false;
    }
    return true;
  }

  bool ReadLength(uint32_t& length) {
    uint16_t shortLength = 0;
    if (!ReadValue(shortLength)) return false;
    if (shortLength != 0xFFFF) {
      length = shortLength;
      return true;
    }
    return ReadValue(length);
  }

  // A property value of a fixed size: read when the property holds at
  // least that many bytes (the rest skipped), else the property is skipped
  // whole and false is stored in found.
  template <class T>
  bool ReadProperty(uint32_t length, T& value, bool& found) {
    found = length >= sizeof(T);
    if (!found) return Skip(length);
    return ReadValue(value) && Skip(length - sizeof(T));
  }

  // A string property: the style-run count, the style runs, then the text
  // up to the end of the property.
  bool ReadString(uint32_t length, std::string& text) {
    text.clear();
    if (length < 2) return Skip(length);
    uint16_t runs = 0;
    if (!ReadValue(runs)) return false;
    const uint64_t styles = 10ull * runs;
    const uint64_t rest = length - 2;
    if (styles >= rest) return Skip(rest);
    if (!Skip(styles)) return false;
    uint64_t remaining = rest - styles;
    char chunk[4096];
    while (remaining > 0) {
      const uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(remaining, kTextChunk));
      for (uint32_t done = 0; done < piece;) {
        const uint32_t n = std::min<uint32_t>(piece - done, sizeof chunk);
        if (!ReadData(chunk, 1, n)) return false;
        text.append(chunk, n);
        done += n;
      }
      remaining -= piece;
    }
    return true;
  }

  // After an object's tag: skips its id and everything up to its end tag,
  // nested objects included, by counting depth.
  bool SkipObject() {
    if (!Skip(4)) return false;
    uint64_t depth = 1;
    while (depth > 0) {
      uint16_t tag = 0;
      if (!ReadValue(tag)) return false;
      if (tag & kObjectBit) {
        if (!Skip(4)) return false;
        ++depth;
      } else if (tag != kTagEnd) {
        uint32_t length = 0;
        if (!ReadLength(length) || !Skip(length)) return false;
      } else {
        --depth;
      }
    }
    return true;
  }

  bool SkipProperty() {
    uint32_t length = 0;
    return ReadLength(length) && Skip(length);
  }

  // Entering a nested object: refused beyond the nesting limit, reported at
  // the position of the object's tag.
  bool Enter(int64_t tagPosition) {
    if (m_depth >= ZQCDXNestingLimit) {
      ZQGlobalErrorHandler.Warning("Error: ReadCDX failed at position: %d", static_cast<int>(tagPosition));
      return false;
    }
    ++m_depth;
    return true;
  }

  bool ReadTag(uint16_t& tag, int64_t& position) {
    position = m_in.tell();
    return ReadValue(tag);
  }

  // An object after its tag: its id (handed to start), then each item up
  // to its end tag handed to child with the item's position.
  template <class Child, class Start>
  bool ReadObject(int64_t tagPosition, Child&& child, Start&& start) {
    if (!Enter(tagPosition)) return false;
    uint32_t id = 0;
    if (!ReadValue(id)) return false;
    start(id);
    for (;;) {
      uint16_t tag = 0;
      int64_t position = 0;
      if (!ReadTag(tag, position)) return false;
      if (tag == kTagEnd) break;
      if (!child(tag, position)) return false;
    }
    --m_depth;
    return true;
  }
  template <class Child>
  bool ReadObject(int64_t tagPosition, Child&& child) {
    return ReadObject(tagPosition, child, [](uint32_t) {});
  }

  bool ReadContainer(int64_t tagPosition);
  bool ReadFragment(int64_t tagPosition);
  bool ReadNode(int64_t tagPosition);
  bool ReadBond();
  bool ReadNodeProperty(uint16_t tag, ZQAtomBase* atom, bool& positioned);
  ZQAtomBase* AtomOfNode(uint32_t id);
  void AddHydrogen(ZQAtomBase* atom, unsigned stereo);
  void FinishDocument();

  zqmolistream& m_in;
  ZQPlatform::zqistream& m_stream;
  ZQMolBase& m_mol;
  std::unordered_map<uint32_t, ZQAtomBase*> m_nodes;
  int m_dimension = 0;
  int m_depth = 0;
};

bool CDXReader::Read() {
  char header[28];
  const uint32_t got = m_stream.ReadBytes(header, sizeof header);
  if (got != 0) m_in.NoteRecordText();
  if (got != sizeof header) {
    ZQGlobalErrorHandler.Warning("CDX file header truncated!\n");
    return false;
  }
  if (std::memcmp(header, "VjCD", 4) != 0) {
    ZQGlobalErrorHandler.Warning("Incorrect CDX file magic number\n");
    return false;
  }
  if (std::memcmp(header + 4, "0100", 4) != 0) ZQGlobalErrorHandler.Warning("Unrecognized CDX file version number\n");
  for (;;) {
    uint16_t tag = 0;
    int64_t position = 0;
    // A document cut short before its end tag ends here, as if it were
    // complete.
    if (!ReadTag(tag, position)) tag = kTagEnd;
    if (tag == kTagEnd) {
      FinishDocument();
      return true;
    }
    if (tag == kDocument) {
      uint32_t id = 0;
      if (!ReadValue(id)) return false;
    } else if (!(tag & kObjectBit)) {
      uint32_t length = 0;
      if (!ReadLength(length)) return false;
      if (tag == kName) {
        std::string title;
        if (!ReadString(length, title)) return false;
        m_mol.SetTitle(title);
      } else if (!Skip(length)) {
        ZQGlobalErrorHandler.Warning("Error: ReadCDX failed at position: %d", static_cast<int>(m_in.tell()));
        return false;
      }
    } else if (!ReadContainer(position)) {
      return false;
    }
  }
}

bool CDXReader::ReadContainer(int64_t tagPosition) {
  return ReadObject(tagPosition, [this](uint16_t tag, int64_t position) {
    if (!(tag & kObjectBit)) return SkipProperty();
    if (tag < kFragment) return ReadContainer(position);
    if (tag == kFragment) return ReadFragment(position);
    return SkipObject();
  });
}

bool CDXReader::ReadFragment(int64_t tagPosition) {
  return ReadObject(tagPosition, [this](uint16_t tag, int64_t position) {
    if (!(tag & kObjectBit)) return SkipProperty();
    if (tag == kNode) return ReadNode(position);
    if (tag == kBond) return ReadBond();
    return SkipObject();
  });
}

// The atom of a node id, made as a carbon of unknown hydrogen count when
// the id is new (a bond may name a node before the node itself appears).
ZQAtomBase* CDXReader::AtomOfNode(uint32_t id) {
  auto found = m_nodes.find(id);
  if (found != m_nodes.end()) return found->second;
  ZQAtomBase* atom = m_mol.NewAtom(6u);
  atom->SetIntType(-1);
  m_nodes.emplace(id, atom);
  return atom;
}

void CDXReader::AddHydrogen(ZQAtomBase* atom, unsigned stereo) {
  ZQAtomBase* hydrogen = m_mol.NewAtom(1u);
  ZQBondBase* bond = m_mol.NewBond(atom, hydrogen, 1);
  bond->SetIntType(1);
  bond->SetData<unsigned int>(ZQTagWedgeStereo, stereo);
}

bool CDXReader::ReadNode(int64_t tagPosition) {
  ZQAtomBase* atom = nullptr;
  bool positioned = false;
  return ReadObject(
      tagPosition,
      [&](uint16_t tag, int64_t position) {
        if (!(tag & kObjectBit)) return ReadNodeProperty(tag, atom, positioned);
        if (tag == kFragment) return ReadFragment(position);
        return SkipObject();
      },
      [&](uint32_t id) { atom = AtomOfNode(id); });
}

bool CDXReader::ReadNodeProperty(uint16_t tag, ZQAtomBase* atom, bool& positioned) {
  uint32_t length = 0;
  if (!ReadLength(length)) return false;
  bool found = false;
  switch (tag) {
    case kPosition2D:
    case kPosition3D: {
      const unsigned n = tag == kPosition2D ? 2 : 3;
      if (positioned || length < 4 * n) return Skip(length);
      int32_t raw[3] = {0, 0, 0};
      if (!ReadData(raw, 4, n) || !Skip(length - 4 * n)) return false;
      double xyz[3] = {0, 0, 0};
      if (n == 2) {
        xyz[0] = raw[1] / 65536.0;  // y comes first
        xyz[1] = raw[0] / 65536.0;
        if (m_dimension == 0) m_dimension = 2;
      } else {
        for (int i = 0; i < 3; ++i) xyz[i] = raw[i] / 65536.0;
        m_dimension = 3;
      }
      m_mol.SetCoords(atom, xyz);
      positioned = true;
      return true;
    }
    case kNodeType: {
      int16_t type = 0;
      if (!ReadProperty(length, type, found)) return false;
      if (found && type != 1) atom->SetAtomicNumber(0);
      return true;
    }
    case kElement: {
      int16_t element = 0;
      if (!ReadProperty(length, element, found)) return false;
      if (found && element >= 0) atom->SetAtomicNumber(static_cast<unsigned>(element));
      return true;
    }
    case kIsotope: {
      int16_t mass = 0;
      if (!ReadProperty(length, mass, found)) return false;
      if (found) atom->SetMass(static_cast<unsigned>(std::max<int16_t>(mass, 0)));
      return true;
    }
    case kCharge: {
      int8_t charge = 0;
      if (!ReadProperty(length, charge, found)) return false;
      if (found) atom->SetFormalCharge(charge);
      return true;
    }
    case kHydrogens: {
      int16_t count = 0;
      if (!ReadProperty(length, count, found)) return false;
      if (found) {
        if (count > 0) atom->SetImplicitHCount(static_cast<unsigned>(count));
        atom->SetIntType(count);
      }
      return true;
    }
    case kHDot:
    case kHDash:
      if (!Skip(length)) return false;
      AddHydrogen(atom, tag == kHDot ? 2u : 1u);
      return true;
    case kAtomNumber: {
      std::string text;
      if (!ReadString(length, text)) return false;
      atom->SetData<std::string>(kAtomNumberData, text);
      return true;
    }
    case kShowQuery:
    case kShowStereo:
    case kShowAtomNumber: {
      uint8_t value = 0;
      if (!ReadProperty(length, value, found)) return false;
      const char* name = tag == kShowQuery ? kShowQueryData : tag == kShowStereo ? kShowStereoData : kShowAtomNumberData;
      if (found) atom->SetData<bool>(name, value != 0);
      return true;
    }
    default:  // element lists, geometry and everything else
      return Skip(length);
  }
}

bool CDXReader::ReadBond() {
  uint32_t id = 0;
  if (!ReadValue(id)) return false;
  ZQAtomBase* ends[2] = {nullptr, nullptr};
  int type = 1;
  int16_t display = 0;
  int showQuery = -1, showStereo = -1;
  for (;;) {
    uint16_t tag = 0;
    int64_t position = 0;
    if (!ReadTag(tag, position)) return false;
    if (tag == kTagEnd) break;
    if (tag & kObjectBit) {
      if (!SkipObject()) return false;
      continue;
    }
    uint32_t length = 0;
    if (!ReadLength(length)) return false;
    bool found = false;
    switch (tag) {
      case kBondOrder: {
        uint16_t order = 0;
        if (!ReadProperty(length, order, found)) return false;
        if (!found) break;
        if (order & 0x180) type = 5;
        else if (order & 0x8) type = 4;
        else if (order & 0x4) type = 3;
        else if (order & 0x2) type = 2;
        else type = 1;
        break;
      }
      case kBondDisplay:
        if (!ReadProperty(length, display, found)) return false;
        if (!found) display = 0;
        break;
      case kBondBegin:
      case kBondEnd: {
        uint32_t node = 0;
        if (!ReadProperty(length, node, found)) return false;
        if (found) ends[tag == kBondBegin ? 0 : 1] = AtomOfNode(node);
        break;
      }
      case kBondShowQuery:
      case kBondShowStereo: {
        uint8_t value = 0;
        if (!ReadProperty(length, value, found)) return false;
        if (found) (tag == kBondShowQuery ? showQuery : showStereo) = value != 0;
        break;
      }
      default:
        if (!Skip(length)) return false;
        break;
    }
  }
  if (!ends[0] || !ends[1]) {
    // A bond without both ends takes the atom it does name with it.
    for (ZQAtomBase* atom : ends) {
      if (!atom) continue;
      for (auto it = m_nodes.begin(); it != m_nodes.end(); ++it)
        if (it->second == atom) {
          m_nodes.erase(it);
          break;
        }
      m_mol.DeleteAtom(atom);
    }
    return false;
  }
  unsigned stereo = 0;
  switch (display) {
    case 2: case 3: stereo = 1; break;
    case 4: std::swap(ends[0], ends[1]); stereo = 1; break;
    case 6: case 9: case 11: stereo = 2; break;
    case 7: case 10: case 12: std::swap(ends[0], ends[1]); stereo = 2; break;
    default: break;
  }
  // A bond of an atom to itself, or a second bond between two atoms, is
  // passed over as the other readers do.
  if (ends[0] == ends[1] || ends[0]->FindBond(ends[1])) return true;
  ZQBondBase* bond = m_mol.NewBond(ends[0], ends[1], 1);
  bond->SetIntType(type);
  if (stereo != 0) bond->SetData<unsigned int>(ZQTagWedgeStereo, stereo);
  if (showQuery >= 0) bond->SetData<bool>(kShowQueryData, showQuery != 0);
  if (showStereo >= 0) bond->SetData<bool>(kShowStereoData, showStereo != 0);
  return true;
}

void CDXReader::FinishDocument() {
  ZQAssignKekuleBondOrders(m_mol);
  std::vector<ZQAtomBase*> unknown;
  for (AtomIter a(m_mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetIntType() == -1) unknown.push_back(a.Target());
  for (ZQAtomBase* atom : unknown) {
    const unsigned count = ZQMDLValenceHydrogenCount(atom);
    if (count != 0) atom->SetImplicitHCount(count);
  }
  m_mol.SetDimension(m_dimension);
  ZQPerceiveRingMembership(m_mol);
  ZQAtomStereoFromWedges(m_mol);
  ZQSetBondStereoFromCoordinates(m_mol, nullptr);
}

// The writer's side: every write goes through WriteData, and the first
// failure makes the document fail.
class CDXWriter {
 public:
  CDXWriter(zqmolostream& out, ZQPlatform::zqostream& stream) : m_out(out), m_stream(stream) {}

  bool WriteData(const void* buffer, size_t size, size_t count) {
    if (!buffer || size == 0 || count == 0) {
      ZQGlobalErrorHandler.Warning("Error: WriteData failed due to 0 valued parameter");
      return false;
    }
    const int64_t position = m_stream.Tell();
    const uint32_t bytes = static_cast<uint32_t>(size * count);
    if (ZQPlatform::ZQHostIsBigEndian() && size > 1) {
      std::vector<unsigned char> copy(static_cast<const unsigned char*>(buffer),
                                      static_cast<const unsigned char*>(buffer) + bytes);
      SwapElements(copy.data(), size, count);
      m_stream.WriteBytes(copy.data(), bytes);
    } else {
      m_stream.WriteBytes(buffer, bytes);
    }
    if (!m_out.IsValid()) {
      ZQGlobalErrorHandler.Warning("Error: %s failed at position: %d", "WriteData", static_cast<int>(position));
      return false;
    }
    return true;
  }

  template <class T>
  bool WriteValue(T value) {
    return WriteData(&value, sizeof value, 1);
  }

  bool WriteLength(uint32_t length) {
    if (length < 0xFFFF) return WriteValue(static_cast<uint16_t>(length));
    return WriteValue(static_cast<uint16_t>(0xFFFF)) && WriteValue(length);
  }

  bool ObjectStart(uint16_t tag) { return WriteValue(tag) && WriteValue(m_nextId++); }
  bool ObjectEnd() { return WriteValue(static_cast<uint16_t>(kTagEnd)); }

  template <class T>
  bool Property(uint16_t tag, T value) {
    return WriteValue(tag) && WriteLength(sizeof value) && WriteValue(value);
  }

  bool StringProperty(uint16_t tag, const std::string& text) {
    if (!WriteValue(tag) || !WriteLength(static_cast<uint32_t>(text.size() + 2))) return false;
    return WriteValue(static_cast<uint16_t>(0)) && (text.empty() || WriteData(text.data(), 1, text.size()));
  }

  bool Document(const ZQMolBase& mol);

 private:
  bool Fragment(const ZQMolBase& mol);
  bool Node(const ZQMolBase& mol, const ZQAtomBase& atom, bool twoD);
  bool Bond(const ZQBondBase& bond);

  zqmolostream& m_out;
  ZQPlatform::zqostream& m_stream;
  uint32_t m_nextId = 0;
  std::vector<uint32_t> m_nodeIds;
};

// A coordinate in 16.16 fixed point, truncated toward zero and held within
// the range of the field.
int32_t FixedPoint(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

bool CDXWriter::Document(const ZQMolBase& mol) {
  if (!WriteData(kHeader, 1, sizeof kHeader)) return false;
  if (!ObjectStart(kDocument)) return false;
  if (!StringProperty(kCreationProgram, "ROVeza")) return false;
  const char* title = mol.GetTitle();
  if (title && *title && !StringProperty(kName, title)) return false;
  if (!Property<int32_t>(kBondLength, 30 << 16)) return false;
  if (!ObjectStart(kPage) || !Fragment(mol)) return false;
  return ObjectEnd() && ObjectEnd();
}

bool CDXWriter::Fragment(const ZQMolBase& mol) {
  if (!ObjectStart(kFragment)) return false;
  m_nodeIds.assign(mol.AtomIdxLimit(), 0);
  const bool twoD = mol.GetDimension() == 2;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (!Node(mol, *a, twoD)) return false;
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b)
    if (!Bond(*b)) return false;
  return ObjectEnd();
}

bool CDXWriter::Node(const ZQMolBase& mol, const ZQAtomBase& atom, bool twoD) {
  if (atom.GetIdx() < m_nodeIds.size()) m_nodeIds[atom.GetIdx()] = m_nextId;
  if (!ObjectStart(kNode)) return false;
  double xyz[3] = {0, 0, 0};
  mol.GetCoords(&atom, xyz);
  if (twoD) {
    constexpr float kPointsPerAngstrom = 1276675.375f;  // 65536 x 30 / 1.54
    const int32_t yx[2] = {FixedPoint(static_cast<float>(xyz[1]) * kPointsPerAngstrom),
                           FixedPoint(static_cast<float>(xyz[0]) * kPointsPerAngstrom)};
    if (!WriteValue(static_cast<uint16_t>(kPosition2D)) || !WriteLength(8) || !WriteData(yx, 4, 2)) return false;
  } else {
    const int32_t fixed[3] = {FixedPoint(xyz[0] * 65536.0), FixedPoint(xyz[1] * 65536.0),
                              FixedPoint(xyz[2] * 65536.0)};
    if (!WriteValue(static_cast<uint16_t>(kPosition3D)) || !WriteLength(12) || !WriteData(fixed, 4, 3))
      return false;
  }
  if (atom.GetAtomicNumber() != 6 && !Property<int16_t>(kElement, static_cast<int16_t>(atom.GetAtomicNumber())))
    return false;
  if (atom.GetFormalCharge() != 0 && !Property<int8_t>(kCharge, static_cast<int8_t>(atom.GetFormalCharge())))
    return false;
  if (atom.GetMass() != 0 && !Property<int16_t>(kIsotope, static_cast<int16_t>(atom.GetMass()))) return false;
  if (atom.GetImplicitHCount() != 0 &&
      !Property<int16_t>(kHydrogens, static_cast<int16_t>(atom.GetImplicitHCount())))
    return false;
  if (atom.HasData(kAtomNumberData) &&
      !StringProperty(kAtomNumber, *atom.GetData<std::string>(kAtomNumberData)))
    return false;
  const struct {
    uint16_t tag;
    const char* name;
  } flags[] = {{kShowQuery, kShowQueryData}, {kShowStereo, kShowStereoData}, {kShowAtomNumber, kShowAtomNumberData}};
  for (const auto& flag : flags)
    if (atom.HasData(flag.name) && *atom.GetData<bool>(flag.name) && !Property<uint8_t>(flag.tag, 1)) return false;
  return ObjectEnd();
}

bool CDXWriter::Bond(const ZQBondBase& bond) {
  if (!ObjectStart(kBond)) return false;
  const auto id = [&](const ZQAtomBase* atom) {
    return atom && atom->GetIdx() < m_nodeIds.size() ? m_nodeIds[atom->GetIdx()] : 0u;
  };
  if (!Property<uint32_t>(kBondBegin, id(bond.GetBeginAtom())) ||
      !Property<uint32_t>(kBondEnd, id(bond.GetEndAtom())))
    return false;
  uint16_t order = 1;
  switch (bond.GetOrder()) {
    case 1: order = bond.IsAromatic() ? 0x80 : 1; break;
    case 2: order = bond.IsAromatic() ? 0x100 : 2; break;
    case 3: order = 4; break;
    case 4: order = 8; break;
    case 5: order = 16; break;
    case 6: order = 32; break;
    default: break;
  }
  if (!Property<uint16_t>(kBondOrder, order)) return false;
  if (bond.HasData(ZQTagWedgeStereo)) {
    const unsigned stereo = *bond.GetData<unsigned int>(ZQTagWedgeStereo);
    if (!Property<int16_t>(kBondDisplay, stereo == 1 ? 3 : stereo == 2 ? 6 : 0)) return false;
  }
  if (bond.HasData(kShowQueryData) && *bond.GetData<bool>(kShowQueryData) && !Property<uint8_t>(kBondShowQuery, 1))
    return false;
  if (bond.HasData(kShowStereoData) && *bond.GetData<bool>(kShowStereoData) &&
      !Property<uint8_t>(kBondShowStereo, 1))
    return false;
  return ObjectEnd();
}

}  // namespace

bool ZQReadCDXMol(zqmolistream& in, ZQMolBase& mol) {
  if (in.GetFormat() == ZQFormatUndefined || in.AtEnd()) return false;
  ZQPlatform::zqistream* stream = in.GetActiveStream();
  if (!stream) return false;
  CDXReader reader(in, *stream, mol);
  const bool ok = reader.Read();
  // The writer puts each molecule in a document of its own, one after the
  // other: a document header right after this document starts the next
  // record. Anything else (the end of the data, trailing bytes, a document
  // that could not be read) ends the input.
  if (!ok || stream->PeekByte() != kHeader[0]) in.close();
  return ok;
}

bool ZQWriteCDXFile(zqmolostream& out, const ZQMolBase& mol) {
  if (mol.AtomCount() == 0) {
    ZQGlobalErrorHandler.Warning("ZQWriteCDXFile: molecule not written because noatoms were found");
    return false;
  }
  ZQPlatform::zqostream* stream = out.GetActiveStream();
  if (!stream) return false;
  CDXWriter writer(out, *stream);
  const bool ok = writer.Document(mol);
  out.Flush();
  return ok;
}

}  // namespace ROVeza
