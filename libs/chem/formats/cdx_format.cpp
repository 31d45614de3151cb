#include "chem/formats/cdx_format.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <unordered_map>
#include <vector>

#include "chem/formats/coordinate_stereo.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mdl_stereo.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/stereo_projection.h"
#include "chem/geometry/null_geometry.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/notation/chirality.h"
#include "chem/perceive/element_table.h"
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

// The largest charge magnitude a node may carry, as in the other formats.
constexpr int kChargeLimit = 15;

void SwapElements(void* buffer, size_t size, size_t count) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  for (size_t i = 0; i < count; ++i) std::reverse(bytes + i * size, bytes + (i + 1) * size);
}

// Where the reading of a file stands between its records: every fragment
// of a document is a record of its own, so a read ends inside the document,
// with the tag of the next fragment read.
struct CDXPlace : zqmolistream::ReaderState {
  // 0 between documents, 1 at the top level of a document (the document
  // object itself adds no level), one more for each page or group open
  // around the next item.
  int depth = 0;
  // The document's name: the title of its molecules that have none.
  std::string title;
  // The tag of the next fragment has been read; its position.
  bool fragmentNext = false;
  int64_t fragmentPosition = 0;
  // The data after the last molecule could not be read: the next read
  // reports them as a record that failed.
  bool damaged = false;
};

// One read: the byte stream, the place in the file, and the molecule being
// filled with what has been seen of it so far.
class CDXReader {
 public:
  CDXReader(zqmolistream& in, ZQPlatform::zqistream& stream, CDXPlace& place)
      : m_in(in), m_stream(stream), m_place(place) {}

  // The 28 header bytes, with their messages.
  bool ReadHeader();
  // Moves to the next fragment of the file: true with the place's
  // fragmentNext set when one was found, true without it at the end of the
  // data (or at bytes after a document that do not start another), false
  // when the data could not be read.
  bool Advance();
  // The fragment whose tag was read last, as a molecule: read, refused for
  // a field out of its range (the data after it still in step), or not
  // readable (the data out of step).
  enum class Outcome { Read, Refused, Damaged };
  Outcome ReadMolecule(ZQMolBase& mol);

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

  bool ReadFragment(int64_t tagPosition, std::string* name = nullptr);
  bool ReadNode(int64_t tagPosition);
  bool ReadBond();
  bool ReadNodeProperty(uint16_t tag, ZQAtomBase* atom, bool& positioned);
  ZQAtomBase* AtomOfNode(uint32_t id, bool node);
  void NoteFault(const std::string& fault);
  void AddHydrogen(ZQAtomBase* atom, unsigned stereo);
  void FinishMolecule();

  zqmolistream& m_in;
  ZQPlatform::zqistream& m_stream;
  CDXPlace& m_place;
  ZQMolBase* m_mol = nullptr;
  // The atom of each node id, and whether the node itself was read (a bond
  // may name a node before it).
  struct NodeAtom {
    ZQAtomBase* atom;
    bool read;
  };
  std::unordered_map<uint32_t, NodeAtom> m_nodes;
  // Why the fragment cannot be taken as drawn: the first field out of its
  // range. The fragment is still read to its end, so the next one is found.
  std::string m_fault;
  int m_dimension = 0;
  int m_depth = 0;
};

bool CDXReader::ReadHeader() {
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
  return true;
}

bool CDXReader::Advance() {
  m_place.fragmentNext = false;
  for (;;) {
    if (m_place.depth == 0) {
      // Between documents: another document may follow (files of several
      // documents, one after the other); anything else ends the data, and
      // is said to be left unread: an end tag too many closes the document
      // before its last fragments.
      const int next = m_stream.PeekByte();
      if (next < 0) return true;
      if (next != kHeader[0]) {
        ZQGlobalErrorHandler.Warning("CDX data after the end of the document, from position %d, is not read.",
                                     static_cast<int>(m_in.tell()));
        return true;
      }
      if (!ReadHeader()) return false;
      m_place.title.clear();
      m_place.depth = 1;
    }
    uint16_t tag = 0;
    int64_t position = 0;
    if (!ReadTag(tag, position)) {
      // A document cut short after its last object ends here, as if it
      // were complete; one cut inside a page or group is damaged.
      if (m_place.depth > 1) return false;
      m_place.depth = 0;
      return true;
    }
    if (tag == kTagEnd) {
      --m_place.depth;
      continue;
    }
    if (!(tag & kObjectBit)) {
      uint32_t length = 0;
      if (!ReadLength(length)) return false;
      if (tag == kName && m_place.depth == 1) {
        if (!ReadString(length, m_place.title)) return false;
      } else if (!Skip(length)) {
        return false;
      }
      continue;
    }
    if (tag == kFragment) {
      m_place.fragmentNext = true;
      m_place.fragmentPosition = position;
      return true;
    }
    if (tag > kFragment) {
      if (!SkipObject()) return false;
      continue;
    }
    // The document, a page or a group: entered. The document's start is
    // part of the top level, as its end tag closes it.
    if (tag == kDocument && m_place.depth == 1) {
      uint32_t id = 0;
      if (!ReadValue(id)) return false;
      continue;
    }
    if (m_place.depth - 1 >= ZQCDXNestingLimit) {
      ZQGlobalErrorHandler.Warning("Error: ReadCDX failed at position: %d", static_cast<int>(position));
      return false;
    }
    uint32_t id = 0;
    if (!ReadValue(id)) return false;
    ++m_place.depth;
  }
}

CDXReader::Outcome CDXReader::ReadMolecule(ZQMolBase& mol) {
  m_mol = &mol;
  m_depth = std::max(m_place.depth - 1, 0);
  std::string name;
  if (!ReadFragment(m_place.fragmentPosition, &name)) return Outcome::Damaged;
  mol.SetTitle(name.empty() ? m_place.title : name);
  // A bond to a node the fragment never holds would make an atom of it.
  uint32_t missing = 0;
  bool anyMissing = false;
  for (const auto& [id, node] : m_nodes)
    if (!node.read && (!anyMissing || id < missing)) {
      missing = id;
      anyMissing = true;
    }
  if (anyMissing) NoteFault("a bond to node " + std::to_string(missing) + ", which the fragment does not have");
  if (!m_fault.empty()) {
    const std::string label = ZQRecordBeingReadLabel(m_in, mol);
    ZQGlobalErrorHandler.Warning("Molecule %s in CDX format has %s and is not read.", label.c_str(), m_fault.c_str());
    m_in.NoteRecordRefused();
    return Outcome::Refused;
  }
  FinishMolecule();
  return Outcome::Read;
}

// A fragment: its nodes and bonds; the name of the outermost fragment of a
// molecule is the molecule's title.
bool CDXReader::ReadFragment(int64_t tagPosition, std::string* name) {
  return ReadObject(tagPosition, [this, name](uint16_t tag, int64_t position) {
    if (!(tag & kObjectBit)) {
      if (tag != kName || !name) return SkipProperty();
      uint32_t length = 0;
      return ReadLength(length) && ReadString(length, *name);
    }
    if (tag == kNode) return ReadNode(position);
    if (tag == kBond) return ReadBond();
    return SkipObject();
  });
}

// The atom of a node id, made as a carbon of unknown hydrogen count when
// the id is new (a bond may name a node before the node itself appears).
ZQAtomBase* CDXReader::AtomOfNode(uint32_t id, bool node) {
  auto found = m_nodes.find(id);
  if (found != m_nodes.end()) {
    found->second.read = found->second.read || node;
    return found->second.atom;
  }
  ZQAtomBase* atom = m_mol->NewAtom(6u);
  atom->SetIntType(-1);
  m_nodes.emplace(id, NodeAtom{atom, node});
  return atom;
}

void CDXReader::NoteFault(const std::string& fault) {
  if (m_fault.empty()) m_fault = fault;
}

void CDXReader::AddHydrogen(ZQAtomBase* atom, unsigned stereo) {
  ZQAtomBase* hydrogen = m_mol->NewAtom(1u);
  ZQBondBase* bond = m_mol->NewBond(atom, hydrogen, 1);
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
      [&](uint32_t id) { atom = AtomOfNode(id, true); });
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
        // y comes first, and points down the page.
        xyz[0] = raw[1] / 65536.0;
        xyz[1] = -(raw[0] / 65536.0);
        if (m_dimension == 0) m_dimension = 2;
      } else {
        for (int i = 0; i < 3; ++i) xyz[i] = raw[i] / 65536.0;
        m_dimension = 3;
      }
      m_mol->SetCoords(atom, xyz);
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
      if (!found) return true;
      // 0 is the writer's mark of an atom of no element; anything else must
      // be an element the toolkit knows.
      if (element < 0 || (element > 0 && *ZQElementSymbolByNumber(static_cast<unsigned>(element)) == '\0')) {
        NoteFault("a node of element number " + std::to_string(element) + ", which is no element");
        return true;
      }
      atom->SetAtomicNumber(static_cast<unsigned>(element));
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
      if (!found) return true;
      if (charge < -kChargeLimit || charge > kChargeLimit) {
        NoteFault("a node of charge " + std::to_string(charge) + ", beyond what an atom holds");
        return true;
      }
      atom->SetFormalCharge(charge);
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
        // One bit says one order; several say any of them (a query), and
        // none says nothing.
        if (order == 0 || (order & (order - 1)) != 0) {
          NoteFault("a bond of order code " + std::to_string(order) + ", which is no single order");
          break;
        }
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
        if (found) ends[tag == kBondBegin ? 0 : 1] = AtomOfNode(node, false);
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
    // The fragment is refused; the objects after the bond are still in step.
    NoteFault("a bond without both its ends");
    return true;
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
  ZQBondBase* bond = m_mol->NewBond(ends[0], ends[1], 1);
  bond->SetIntType(type);
  if (stereo != 0) bond->SetData<unsigned int>(ZQTagWedgeStereo, stereo);
  if (showQuery >= 0) bond->SetData<bool>(kShowQueryData, showQuery != 0);
  if (showStereo >= 0) bond->SetData<bool>(kShowStereoData, showStereo != 0);
  return true;
}

void CDXReader::FinishMolecule() {
  ZQMolBase& mol = *m_mol;
  ZQAssignKekuleBondOrders(mol);
  std::vector<ZQAtomBase*> unknown;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetIntType() == -1) unknown.push_back(a.Target());
  for (ZQAtomBase* atom : unknown) {
    const unsigned count = ZQMDLValenceHydrogenCount(atom);
    if (count != 0) atom->SetImplicitHCount(count);
  }
  ZQPerceiveRingMembership(mol);
  // Atoms all at one point were written from a molecule without
  // coordinates: neither wedges nor double bonds show a configuration.
  if (ZQHasNullGeometry(mol)) {
    mol.SetDimension(0);
    return;
  }
  mol.SetDimension(m_dimension);
  // Wedges are read on a drawing; 3D coordinates give the configurations
  // themselves (a drawing for readers of 2D may come with them).
  if (m_dimension != 3) ZQAtomStereoFromWedges(mol);
  ZQSetBondStereoFromCoordinates(mol, nullptr);
}

// A fragment written alone: its bytes with object ids counted from 0, and
// where every id (of an object, or of a node named by a bond) sits in them,
// so that the fragment can take its place in a document at any id.
struct CDXFragmentBytes {
  std::string bytes;
  std::vector<uint32_t> idAt;
  uint32_t ids = 0;
};

// Little-endian items appended to a byte string.
class CDXBytes {
 public:
  explicit CDXBytes(std::string& out) : m_out(out) {}

  template <class T>
  void Value(T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if (ZQPlatform::ZQHostIsBigEndian()) std::reverse(bytes, bytes + sizeof(T));
    m_out.append(reinterpret_cast<const char*>(bytes), sizeof(T));
  }
  void Length(uint32_t length) {
    if (length < 0xFFFF) {
      Value(static_cast<uint16_t>(length));
    } else {
      Value(static_cast<uint16_t>(0xFFFF));
      Value(length);
    }
  }
  template <class T>
  void Property(uint16_t tag, T value) {
    Value(tag);
    Length(sizeof value);
    Value(value);
  }
  void StringProperty(uint16_t tag, const std::string& text) {
    Value(tag);
    Length(static_cast<uint32_t>(text.size() + 2));
    Value(static_cast<uint16_t>(0));  // no style runs
    m_out += text;
  }
  void End() { Value(static_cast<uint16_t>(kTagEnd)); }
  size_t Size() const { return m_out.size(); }

 private:
  std::string& m_out;
};

// A coordinate in 16.16 fixed point, truncated toward zero and held within
// the range of the field.
int32_t FixedPoint(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Writes one molecule as a fragment.
class CDXFragmentWriter {
 public:
  explicit CDXFragmentWriter(CDXFragmentBytes& fragment) : m_fragment(fragment), m_bytes(fragment.bytes) {}

  // A molecule with 3D coordinates that give configurations is also drawn
  // in 2D, with wedges, for readers that take configurations from drawings
  // only: each node gets the drawing's 2D position after its 3D one, and
  // the bonds the drawing's wedges in place of the molecule's.
  void Fragment(const ZQMolBase& mol) {
    ObjectStart(kFragment);
    const char* title = mol.GetTitle();
    if (title && *title) m_bytes.StringProperty(kName, title);
    m_nodeIds.assign(mol.AtomIdxLimit(), 0);
    const bool twoD = mol.GetDimension() == 2;
    m_drawn = !twoD && ZQProjectStereo(mol, m_drawing);
    for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) Node(mol, *a, twoD);
    for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) Bond(*b);
    m_bytes.End();
  }

 private:
  // An id: where it sits is noted, so that it can be moved.
  void Id(uint32_t id) {
    m_fragment.idAt.push_back(static_cast<uint32_t>(m_bytes.Size()));
    m_bytes.Value(id);
  }
  void ObjectStart(uint16_t tag) {
    m_bytes.Value(tag);
    Id(m_fragment.ids++);
  }
  void Node(const ZQMolBase& mol, const ZQAtomBase& atom, bool twoD);
  void Bond(const ZQBondBase& bond);

  // A 2D position: y first, pointing down the page, in points.
  void Position2D(double x, double y) {
    constexpr float kPointsPerAngstrom = 1276675.375f;  // 65536 x 30 / 1.54
    m_bytes.Value(static_cast<uint16_t>(kPosition2D));
    m_bytes.Length(8);
    m_bytes.Value(FixedPoint(-static_cast<float>(y) * kPointsPerAngstrom));
    m_bytes.Value(FixedPoint(static_cast<float>(x) * kPointsPerAngstrom));
  }

  CDXFragmentBytes& m_fragment;
  CDXBytes m_bytes;
  std::vector<uint32_t> m_nodeIds;
  ZQStereoProjection m_drawing;
  bool m_drawn = false;
};

void CDXFragmentWriter::Node(const ZQMolBase& mol, const ZQAtomBase& atom, bool twoD) {
  if (atom.GetIdx() < m_nodeIds.size()) m_nodeIds[atom.GetIdx()] = m_fragment.ids;
  ObjectStart(kNode);
  double xyz[3] = {0, 0, 0};
  mol.GetCoords(&atom, xyz);
  if (twoD) {
    Position2D(xyz[0], xyz[1]);
  } else {
    m_bytes.Value(static_cast<uint16_t>(kPosition3D));
    m_bytes.Length(12);
    for (double v : xyz) m_bytes.Value(FixedPoint(v * 65536.0));
    if (m_drawn && atom.GetIdx() < mol.AtomIdxLimit())
      Position2D(m_drawing.xy[std::size_t{atom.GetIdx()} * 2], m_drawing.xy[std::size_t{atom.GetIdx()} * 2 + 1]);
  }
  if (atom.GetAtomicNumber() != 6) m_bytes.Property<int16_t>(kElement, static_cast<int16_t>(atom.GetAtomicNumber()));
  // The charge as a 32-bit number: readers take that width, and a reader
  // of the one-byte form finds the charge in the first byte.
  if (atom.GetFormalCharge() != 0) m_bytes.Property<int32_t>(kCharge, atom.GetFormalCharge());
  if (atom.GetMass() != 0) m_bytes.Property<int16_t>(kIsotope, static_cast<int16_t>(atom.GetMass()));
  if (atom.GetImplicitHCount() != 0)
    m_bytes.Property<int16_t>(kHydrogens, static_cast<int16_t>(atom.GetImplicitHCount()));
  if (atom.HasData(kAtomNumberData)) m_bytes.StringProperty(kAtomNumber, *atom.GetData<std::string>(kAtomNumberData));
  const struct {
    uint16_t tag;
    const char* name;
  } flags[] = {{kShowQuery, kShowQueryData}, {kShowStereo, kShowStereoData}, {kShowAtomNumber, kShowAtomNumberData}};
  for (const auto& flag : flags)
    if (atom.HasData(flag.name) && *atom.GetData<bool>(flag.name)) m_bytes.Property<uint8_t>(flag.tag, 1);
  m_bytes.End();
}

void CDXFragmentWriter::Bond(const ZQBondBase& bond) {
  ObjectStart(kBond);
  const auto id = [&](const ZQAtomBase* atom) {
    return atom && atom->GetIdx() < m_nodeIds.size() ? m_nodeIds[atom->GetIdx()] : 0u;
  };
  const bool drawn = m_drawn && bond.GetIdx() < m_drawing.wedge.size();
  // A wedge of the drawing starts at its bond's begin node.
  const bool swap = drawn && m_drawing.fromEnd[bond.GetIdx()];
  const ZQAtomBase* begin = swap ? bond.GetEndAtom() : bond.GetBeginAtom();
  const ZQAtomBase* end = swap ? bond.GetBeginAtom() : bond.GetEndAtom();
  for (const auto& [tag, atom] : {std::pair{kBondBegin, begin}, std::pair{kBondEnd, end}}) {
    m_bytes.Value(static_cast<uint16_t>(tag));
    m_bytes.Length(4);
    Id(id(atom));
  }
  // The bond order property holds the order itself, one bit per order; an
  // aromatic bond is written with its Kekule order, as readers that take
  // the bits 0x80 and 0x100 for orders 1.5 and 2.5 need it.
  uint16_t order = 1;
  switch (bond.GetOrder()) {
    case 2: order = 2; break;
    case 3: order = 4; break;
    case 4: order = 8; break;
    case 5: order = 16; break;
    case 6: order = 32; break;
    default: break;
  }
  m_bytes.Property<uint16_t>(kBondOrder, order);
  if (drawn) {
    const unsigned stereo = m_drawing.wedge[bond.GetIdx()];
    if (stereo != 0) m_bytes.Property<int16_t>(kBondDisplay, stereo == 1 ? 3 : 6);
  } else if (bond.HasData(ZQTagWedgeStereo)) {
    const unsigned stereo = *bond.GetData<unsigned int>(ZQTagWedgeStereo);
    m_bytes.Property<int16_t>(kBondDisplay, stereo == 1 ? 3 : stereo == 2 ? 6 : 0);
  }
  if (bond.HasData(kShowQueryData) && *bond.GetData<bool>(kShowQueryData)) m_bytes.Property<uint8_t>(kBondShowQuery, 1);
  if (bond.HasData(kShowStereoData) && *bond.GetData<bool>(kShowStereoData))
    m_bytes.Property<uint8_t>(kBondShowStereo, 1);
  m_bytes.End();
}

// The document's ids: 0 the document, 1 its page, fragments from 2.
constexpr uint32_t kFirstFragmentId = 2;

// What the CDX writer holds back on its output stream: every molecule
// written to one output is a fragment of one document on one page, so the
// ends of page and document wait for the end of the output. The first
// molecule's bytes wait too, so that a molecule formatted on another thread
// (written alone, with a document of its own) joins the document instead.
class HeldCDX : public zqmolostream::HeldOutput {
 public:
  explicit HeldCDX(CDXFragmentBytes fragment) : m_fragment(std::move(fragment)) {
    CDXBytes bytes(m_pending);
    m_pending.append(kHeader, sizeof kHeader);
    bytes.Value(static_cast<uint16_t>(kDocument));
    bytes.Value(uint32_t{0});
    bytes.StringProperty(kCreationProgram, "ROVeza");
    bytes.Property<int32_t>(kBondLength, 30 << 16);  // 30.0 in 16.16 fixed point
    bytes.Value(static_cast<uint16_t>(kPage));
    bytes.Value(uint32_t{1});
    Append(m_pending, m_fragment);
  }

  // The ends of the page and the document.
  std::string FinalText() const override { return m_pending + std::string(4, '\0'); }
  bool Continue(HeldOutput& next, std::string& text) override {
    auto* more = dynamic_cast<HeldCDX*>(&next);
    if (!more) return false;
    text += m_pending;
    std::string().swap(m_pending);
    Append(text, more->m_fragment);
    return true;
  }

 private:
  // The fragment with its ids moved to the next free ones of the document.
  void Append(std::string& text, const CDXFragmentBytes& fragment) {
    const size_t start = text.size();
    text += fragment.bytes;
    for (uint32_t at : fragment.idAt) {
      uint32_t id = 0;
      unsigned char* p = reinterpret_cast<unsigned char*>(&text[start + at]);
      for (int i = 3; i >= 0; --i) id = id << 8 | p[i];
      id += m_nextId;
      for (int i = 0; i < 4; ++i, id >>= 8) p[i] = static_cast<unsigned char>(id & 0xff);
    }
    m_nextId += fragment.ids;
  }

  CDXFragmentBytes m_fragment;
  std::string m_pending;
  uint32_t m_nextId = kFirstFragmentId;
};

}  // namespace

namespace {

// Data that cannot be read are out of step: nothing after them can be
// found again, which is said rather than passed over.
void CloseDamaged(zqmolistream& in) {
  ZQGlobalErrorHandler.Warning("The CDX data cannot be read on from position %d; the rest of the input is not read.",
                               static_cast<int>(in.tell()));
  in.NoteRecordText();
  in.close();
}

}  // namespace

bool ZQReadCDXMol(zqmolistream& in, ZQMolBase& mol) {
  auto* place = dynamic_cast<CDXPlace*>(in.GetReaderState());
  if (place && place->damaged) {
    // The data after the last molecule could not be read: a record that
    // fails, and the end of the input.
    CloseDamaged(in);
    return false;
  }
  if (in.GetFormat() == ZQFormatUndefined || in.AtEnd()) return false;
  ZQPlatform::zqistream* stream = in.GetActiveStream();
  if (!stream) return false;
  if (!place) {
    // The start of the data: a file header and the way to the first
    // fragment.
    auto made = std::make_unique<CDXPlace>();
    place = made.get();
    in.SetReaderState(std::move(made));
    CDXReader start(in, *stream, *place);
    if (!start.ReadHeader()) {
      in.close();
      return false;
    }
    place->depth = 1;
    if (!start.Advance()) place->damaged = true;
  }
  if (place->damaged) {
    CloseDamaged(in);
    return false;
  }
  if (!place->fragmentNext) {
    // A document without a fragment: a record that fails.
    in.NoteRecordText();
    in.close();
    return false;
  }
  CDXReader reader(in, *stream, *place);
  const CDXReader::Outcome outcome = reader.ReadMolecule(mol);
  if (outcome == CDXReader::Outcome::Damaged) {
    CloseDamaged(in);
    return false;
  }
  // On to the next fragment, so that the end of the data is known now.
  if (!reader.Advance())
    place->damaged = true;
  else if (!place->fragmentNext)
    in.close();
  return outcome == CDXReader::Outcome::Read;
}

bool ZQWriteCDXFile(zqmolostream& out, const ZQMolBase& mol) {
  if (mol.AtomCount() == 0) {
    ZQGlobalErrorHandler.Warning("ZQWriteCDXFile: molecule not written because noatoms were found");
    return false;
  }
  // Without coordinates the configurations have no form here: no wedge
  // or double bond can be drawn on atoms all at one point.
  ZQWarnStereoLostWithoutCoordinates(mol, out.GetFormat());
  ZQWarnOpenDoubleBondsTakeCoordinates(mol, out.GetFormat());
  CDXFragmentBytes fragment;
  CDXFragmentWriter(fragment).Fragment(mol);
  auto next = std::make_unique<HeldCDX>(std::move(fragment));
  auto* held = dynamic_cast<HeldCDX*>(out.GetHeld());
  if (!held) {
    // The first molecule of the output (or one after output of another
    // kind, which now ends): held with the document's start.
    out.WriteHeld();
    out.Hold(std::move(next));
    return true;
  }
  std::string text;
  held->Continue(*next, text);
  ZQPlatform::zqostream* stream = out.GetActiveStream();
  if (!stream) return false;
  stream->WriteBytes(text.data(), static_cast<uint32_t>(text.size()));
  return out.Flush();
}

}  // namespace ROVeza
