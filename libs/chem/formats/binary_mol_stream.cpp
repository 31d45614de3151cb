/*
 * Routes each molecule kind by the output stream's format. The binary v2 format hands the molecule
 * to its record writer with the stream's active byte stream and handler. XYZ goes straight to the
 * XYZ writer. Every other format copies the molecule into a default type and passes the copy to
 * the ordinary stream writer.
 */
#include "chem/formats/binary_mol_stream.h"

#include <memory>

#include "chem/binary/record_dispatch.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/formats/xyz_writer_seam.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mc_mol_handle.h"
#include "chem/model/mol_factory.h"

namespace ROVeza {

namespace {

// Format 15: a record writer on the stream's active byte stream with the
// stream's handler.
template <class M, class Writer>
unsigned WriteRecord(zqmolostream& out, const M& mol, Writer writer) {
  ZQPlatform::zqostream* bytes = out.GetActiveStream();
  // A missing active byte stream is reported with the same failure code as a failing record
  // writer.
  if (bytes && writer(*bytes, mol, out.GetBinaryIOHandler())) return ZQWriteSuccess;
  return ZQWriteBinaryFailed;
}

unsigned WriteXYZ(zqmolostream& out, const ZQMolBase& mol) {
  // The XYZ writer's outcome is not looked at, so this path returns success in every case.
  ZQCallXYZWriter(out, mol, true, true);
  return ZQWriteSuccess;
}

}  // namespace

unsigned ZQStreamWriteMolDirect(zqmolostream& out, const ZQGraphMol& mol) {
  switch (out.GetFormat()) {
    case ZQFormatBinaryV2:
      return WriteRecord(out, mol, &ZQBWriteZQGraphMol);
    case ZQFormatXYZ:
      return WriteXYZ(out, mol.Mol());
    default: {
      ZQGraphMol copy(mol);
      return ZQStreamWriteMol(out, copy);
    }
  }
}

unsigned ZQStreamWriteMolDirect(zqmolostream& out, const ZQMolBase& mol) {
  switch (out.GetFormat()) {
    case ZQFormatBinaryV2:
      return WriteRecord(out, mol, &ZQBWriteMolRecord);
    case ZQFormatXYZ:
      return WriteXYZ(out, mol);
    default: {
      std::unique_ptr<ZQMolBase> copy(ZQNewMolCopy(mol));
      return ZQStreamWriteMol(out, *copy);
    }
  }
}

unsigned ZQStreamWriteMolDirect(zqmolostream& out, const ZQMCMolBase& mol) {
  switch (out.GetFormat()) {
    case ZQFormatBinaryV2:
      return WriteRecord(out, mol, &ZQBWriteMCMolRecord);
    case ZQFormatXYZ:
      return WriteXYZ(out, mol);
    default: {
      // The duplicate is owned here and freed when the write returns.
      std::unique_ptr<ZQMCMolBase> copy(mol.DuplicateMCMol());
      return ZQStreamWriteMCMol(out, *copy);
    }
  }
}

unsigned ZQStreamWriteMolDirect(zqmolostream& out, const ZQMol& mol) {
  switch (out.GetFormat()) {
    case ZQFormatBinaryV2:
      return WriteRecord(out, mol, &ZQBWriteZQMol);
    case ZQFormatXYZ:
      return WriteXYZ(out, mol.Mol());
    default: {
      ZQMol copy(mol);
      // A ZQMol goes to the multi-conformer writer through its inner molecule, whereas a
      // ZQGraphMol uses the single-molecule writer.
      return ZQStreamWriteMCMol(out, copy.Mol());
    }
  }
}

}  // namespace ROVeza
