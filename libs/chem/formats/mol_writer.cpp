#include "chem/formats/mol_writer.h"

#include <memory>
#include <string>

#include "chem/formats/cdx_format.h"
#include "chem/formats/fasta_format.h"
#include "chem/formats/macromodel_format.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mdl_molfile.h"
#include "chem/formats/mol_comment.h"
#include "chem/formats/mol2_format.h"
#include "chem/formats/format_text.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mopac_writer.h"
#include "chem/formats/pdb_atom_order.h"
#include "chem/formats/pdb_format.h"
#include "chem/formats/residue_perception.h"
#include "chem/formats/sln_writer.h"
#include "chem/formats/smiles_format.h"
#include "chem/formats/tripos_types.h"
#include "chem/formats/xyz_format.h"
#include "chem/binary/record_dispatch.h"
#include "chem/model/mc_mol_handle.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_factory.h"
#include "chem/model/residue.h"
#include "chem/model/tag_data.h"
#include "system/error_handler.h"
#include "system/message_text.h"
#include "system/iterator.h"

namespace ROVeza {

using ZQSystem::ZQGlobalErrorHandler;

namespace {

// Format 15: one record through the stream's binary handler. A record that
// cannot be written is reported with the molecule's title and the stream is
// marked as failed, so that a run that lost a molecule does not pass for
// complete.
template <class M, class Writer>
bool WriteBinaryRecord(zqmolostream& out, const M& mol, Writer writer) {
  ZQPlatform::zqostream* bytes = out.GetActiveStream();
  if (bytes && writer(*bytes, mol, out.GetBinaryIOHandler())) return true;
  ZQGlobalErrorHandler.Warning("Error writing molecule \"%s\" in %s format.", ZQSystem::ZQMessageText(mol.GetTitle()).c_str(),
                               ZQFormatName(ZQFormatBinaryV2).c_str());
  out.MarkWriteFailed();
  return false;
}

// The pre-write steps the flavor chooses, then the MOL2 record.
void WriteMOL2Record(zqmolostream& out, ZQMolBase& mol, int flavor) {
  ZQPerceiveByFlavor(flavor, mol, ZQAromaticModelForFlavor(0x20000), true, 0, false);
  if ((flavor & 0x8) && ZQHasResidueData(mol)) ZQOrderAtomsByResidue(mol);
  if (flavor & 0x1) ZQSetTriposAtomTypes(mol);
  if (flavor & 0x2) ZQSetTriposBondTypes(mol);
  if (flavor & 0x4) ZQSetTriposAtomNames(mol);
  ZQWriteMOL2Mol(out, mol, flavor & 0x10, flavor & 0x20);
}

// One formula line: the formula, with flavor bit 0x1 a blank and the title.
void WriteFormulaRecord(zqmolostream& out, const ZQMolBase& mol, int flavor) {
  std::string line;
  ZQMolecularFormulaText(line, mol);
  const char* title = mol.GetTitle();
  if ((flavor & 0x1) && title && *title) {
    line += ' ';
    line += ZQSingleLineText(title);
  }
  line += '\n';
  if (ZQPlatform::zqostream* stream = out.GetActiveStream()) {
    *stream << line;
    out.Flush();
  }
}

// One SLN line with the title as name attribute.
void WriteSLNRecord(zqmolostream& out, ZQMolBase& mol, int flavor) {
  ZQPerceiveByFlavor(flavor, mol, ZQAromaticModelForFlavor(0x20000), true, 0, false);
  std::string line;
  ZQWriteSLNMol(line, mol, ZQSLNTitle);
  if (ZQPlatform::zqostream* stream = out.GetActiveStream()) *stream << line;
  out.EndLine();
}

// PDB output: a molecule without residue data gets residues by template
// first (which leaves the atoms in PDB order); one with residue data is
// sorted into PDB order. A small molecule (no polymer) is written as
// HETATM records with every bond in CONECT records, double and triple
// bonds as repeated partners, and with the formal charges that those
// orders go with, so that it reads back as written. Flavors other than the
// default choose the steps by their bits.
void WritePDBRoute(zqmolostream& out, ZQMolBase& mol, int flavor) {
  const unsigned f = static_cast<unsigned>(flavor);
  if ((f & 0x1fff) == 0x1344) {
    unsigned flags = mol.GetDimension() >= 3 ? 0x1344u : 0x1347u;
    if (!ZQHasResidueData(mol)) {
      if (!ZQAssignResiduesUnlessLigand(mol))
        flags = ZQPDBWriteAllBonds | ZQPDBWriteMultipleBonds | ZQPDBWriteBothEnds |
                ZQPDBWriteElementCharge | ZQPDBWriteHetatmBonds;
    } else {
      ZQSortAtomsPDBOrder(mol);
    }
    ZQWritePDBMol(out, mol, flags);
    return;
  }
  if (f & 0x200) {
    if (!ZQHasResidueData(mol)) ZQAssignResiduesByTemplate(mol, 255);
  } else if (f & 0x400) {
    ZQClearResidueData(mol);
  }
  if (f & 0x1000) ZQSortAtomsPDBOrder(mol);
  unsigned flags = f & 0x1ff;
  if (flags == 0) flags = mol.GetDimension() >= 3 ? 0x144u : 3u;
  ZQWritePDBMol(out, mol, flags);
}

}  // namespace

unsigned ZQCheckAtomLimit(unsigned format, const ZQMolBase& mol) {
  const unsigned atoms = mol.AtomCount();
  if (format == ZQFormatPDB && atoms >= 100000) {
    ZQGlobalErrorHandler.Warning("Molecule \"%s\" has too many atoms (%d) for PDB format.",
                                 ZQSystem::ZQMessageText(mol.GetTitle()).c_str(),
                                 static_cast<int>(atoms));
    return ZQWriteAtomLimit;
  }
  return ZQWriteSuccess;
}

unsigned ZQStreamWriteMol(zqmolostream& out, ZQMolBase& mol) {
  const unsigned format = out.GetFormat();
  const int flavor = out.GetFlavor(format);
  switch (format) {
    case ZQFormatSmiles:
    case ZQFormatIsoSmiles:
    case ZQFormatCanSmiles:
      ZQWriteSmilesRecord(out, mol, flavor);
      break;
    case ZQFormatMDLMol:
    case ZQFormatSDF:
      ZQWriteMDLRecord(out, mol, flavor, format == ZQFormatSDF);
      break;
    case ZQFormatMOL2:
    case ZQFormatMOL2H:
      WriteMOL2Record(out, mol, flavor);
      break;
    case ZQFormatMolFormula:
      WriteFormulaRecord(out, mol, flavor);
      break;
    case ZQFormatXYZ:
      ZQWriteXYZMol(out, mol, flavor & 0x1, flavor & 0x2);
      break;
    case ZQFormatPDB:
      WritePDBRoute(out, mol, flavor);
      break;
    case ZQFormatFASTA:
      if (!ZQHasResidueData(mol)) ZQAssignResiduesByTemplate(mol, 0);
      ZQWriteFASTAMol(out, mol, "Id");
      break;
    case ZQFormatMOPAC:
      ZQWriteMOPACMol(out, mol, static_cast<unsigned>(flavor) & 3u);
      break;
    case ZQFormatCDX:
      ZQPerceiveByFlavor(flavor, mol, ZQAromaticModelForFlavor(0x40000), true, 0, false);
      ZQWriteCDXFile(out, mol);
      break;
    case ZQFormatMacroModel:
      if (!ZQHasResidueData(mol)) ZQAssignResiduesByTemplate(mol, 0);
      if (flavor & 0x1) ZQSetMacroModelIntTypes(mol);
      ZQWriteMacroModelMol(out, mol);
      break;
    case ZQFormatSLN:
      WriteSLNRecord(out, mol, flavor);
      break;
    case ZQFormatBinaryV2:
      // The record's result leaves the call's result as it is; a failure
      // is reported and marked on the stream.
      WriteBinaryRecord(out, mol, &ZQBWriteMolRecord);
      break;
    default:  // 0, 5, 6, 18, 20 and above
      ZQGlobalErrorHandler.Error(std::string("Output molecule format not correctly defined."));
      break;
  }
  return ZQCheckAtomLimit(format, mol);
}

unsigned ZQStreamWriteMol(zqmolostream& out, ZQMolBase* mol) {
  return mol ? ZQStreamWriteMol(out, *mol) : ZQWriteSuccess;
}

unsigned ZQStreamWriteMol(zqmolostream& out, ZQGraphMol& mol) { return ZQStreamWriteMol(out, mol.Mol()); }

unsigned ZQStreamWriteMol(zqmolostream& out, const ZQMolBase& mol) {
  const unsigned format = out.GetFormat();
  if (format == ZQFormatBinaryV2)
    return WriteBinaryRecord(out, mol, &ZQBWriteMolRecord) ? ZQWriteSuccess : ZQWriteBinaryFailed;
  if (format == ZQFormatXYZ) {
    // The XYZ writer leaves the molecule as it is: no copy is needed.
    ZQWriteXYZMol(out, mol, true, true);
    return ZQWriteSuccess;
  }
  std::unique_ptr<ZQMolBase> copy(ZQNewMolCopy(mol));
  return ZQStreamWriteMol(out, *copy);
}

unsigned ZQStreamWriteMol(zqmolostream& out, const ZQGraphMol& mol) {
  return ZQStreamWriteMol(out, static_cast<const ZQMolBase&>(mol.Mol()));
}

unsigned ZQStreamWriteMCMol(zqmolostream& out, ZQMCMolBase& mc) {
  const unsigned format = out.GetFormat();
  if (mc.CountOf(3) == 0) return ZQStreamWriteMol(out, static_cast<ZQMolBase&>(mc));
  if (!ZQIsWritableFormat(format)) {
    ZQGlobalErrorHandler.Warning("Format %s was not writable", ZQFormatName(format).c_str());
    return ZQWriteNotWritable;
  }
  switch (format) {
    case ZQFormatSmiles:
    case ZQFormatIsoSmiles:
    case ZQFormatCanSmiles:
    case ZQFormatMolFormula:
    case ZQFormatFASTA:
      ZQStreamWriteMol(out, static_cast<ZQMolBase&>(mc));
      return ZQCheckAtomLimit(format, mc);
    case ZQFormatBinaryV2:
      return WriteBinaryRecord(out, static_cast<const ZQMCMolBase&>(mc), &ZQBWriteMCMolRecord)
                 ? ZQWriteSuccess
                 : ZQWriteBinaryFailed;
    default:
      break;
  }
  const bool sd = format == ZQFormatMDLMol || format == ZQFormatSDF;
  const std::string keptComment = ZQGetMolComment(mc);
  std::unique_ptr<ZQMolBase> keptData;
  if (sd) {
    keptData.reset(ZQNewMol());
    ZQCopySDData(*keptData, mc);
  }
  std::vector<ZQMCMolBase::Conf*> confs;
  for (ZQSystem::ZQIterHolder<ZQMCMolBase::Conf> c(mc.GetConfs()); !c.AtEnd(); ++c) confs.push_back(&*c);
  for (ZQMCMolBase::Conf* conf : confs) {
    mc.SetActiveConf(conf);
    if (sd) ZQCopySDData(mc, *conf);
    ZQSetMolComment(mc, ZQGetMolComment(*conf));
    ZQStreamWriteMol(out, static_cast<ZQMolBase&>(mc));
    if (sd) {
      ZQClearSDData(mc);
      ZQCopySDData(mc, *keptData);
    }
  }
  ZQSetMolComment(mc, keptComment);
  return ZQCheckAtomLimit(format, mc);
}

unsigned ZQStreamWriteMCMol(zqmolostream& out, const ZQMCMolBase& mc) {
  if (out.GetFormat() == ZQFormatBinaryV2 && mc.CountOf(3) != 0)
    return WriteBinaryRecord(out, mc, &ZQBWriteMCMolRecord) ? ZQWriteSuccess : ZQWriteBinaryFailed;
  std::unique_ptr<ZQMCMolBase> copy(mc.DuplicateMCMol());
  return ZQStreamWriteMCMol(out, *copy);
}

unsigned ZQStreamWriteMol(zqmolostream& out, const ZQMol& mol) {
  if (out.GetFormat() == ZQFormatBinaryV2 && mol->CountOf(3) != 0)
    return WriteBinaryRecord(out, mol.Mol(), &ZQBWriteMCMolRecord) ? ZQWriteSuccess : ZQWriteBinaryFailed;
  ZQMol copy(mol);
  return ZQStreamWriteMCMol(out, copy.Mol());
}

}  // namespace ROVeza
