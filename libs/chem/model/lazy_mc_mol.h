#pragma once
// The lazily unpacked multi-conformer molecule (multi-conformer factory
// type 4): a multi-conformer molecule that can give up its conformers and
// graph and keep only one compressed multi-conformer binary record
// ("zZQMCMolBase"), rebuilt on demand. Compress packs, UnCompress unpacks;
// the record is written and read through the binary services that the
// binary-format library installs (binary_seam.h).
//
// Every change of the molecule marks it modified (see ZQMCMolCore), so that
// packing an unchanged molecule only drops its records and keeps the bytes.
// While packed the molecule also gives up its generic data, which the
// record holds.

#include <string>

#include "chem/model/mc_mol.h"

namespace ROVeza {

template <class T, int D, class Conf>
class ZQDBMCMolTmplt;

template <>
class ZQDBMCMolTmplt<float, 3, ZQCartConf> final : public ZQMCMolCore {
 public:
  // Empty bytes and one empty active conformer (which marks it modified).
  ZQDBMCMolTmplt();
  // The copy of a lazily unpacked multi-conformer molecule: a packed one
  // gives a packed copy with the same bytes and mark; an unpacked one a
  // copy of its conformers as from any multi-conformer molecule.
  ZQDBMCMolTmplt(const ZQDBMCMolTmplt& other);
  // Generic data, graph and copies of the live conformers, the image of the
  // active one made active.
  explicit ZQDBMCMolTmplt(const ZQMCMolBaseT<float, 3>& other);
  // Generic data and graph of any molecule and one conformer from it, made
  // active; the SD data move to the conformer with the title.
  explicit ZQDBMCMolTmplt(const ZQMolBase& source);
  // The generic data of any object; empty graph, one empty conformer.
  static ZQDBMCMolTmplt* FromData(const ZQSystem::ZQBase& data);
  ZQDBMCMolTmplt& operator=(const ZQDBMCMolTmplt&) = delete;
  ~ZQDBMCMolTmplt() override = default;

  int TypeId() const override;
  bool IsA(int typeId) const override;
  ZQMCMolBaseT* DuplicateMCMol() const override { return new ZQDBMCMolTmplt(*this); }
  // As the default kind's, and the bytes are emptied.
  void Clear() override;

  // Writes the record when the molecule is modified (or has atoms and no
  // bytes yet), then drops the records and the generic data. False, with
  // nothing changed, when the record cannot be written.
  bool Compress() override;
  // Rebuilds the records from the bytes: one empty active conformer when
  // there are none. False when the record does not read back whole (the
  // molecule keeps what was read).
  bool UnCompress() override;

  bool IsPacked() const { return !HasRecords(); }
  bool IsModified() const { return m_modified; }
  const std::string& Bytes() const { return m_bytes; }

 private:
  struct FromDataTag {};
  ZQDBMCMolTmplt(FromDataTag, const ZQSystem::ZQBase& data);

  std::string m_bytes;
};

using ZQLazyMCMol = ZQDBMCMolTmplt<float, 3, ZQCartConf>;

}  // namespace ROVeza
