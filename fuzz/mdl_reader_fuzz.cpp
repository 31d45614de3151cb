// MDL molfiles, SD and RD files through a molecule input stream, and RXN
// files through their own reader: any bytes are read record by record until
// the end, and every molecule read is written back as an SD record. The
// reading loop must end, use each line for at most one record and never
// crash. The reader's record-end mode, run side by side with the reader,
// must end every record where the reader does: the same bytes taken, the
// same line put back, the same result (except for a record whose lines are
// whole but whose aromatic bonds no Kekulé structure fits, which only
// reading finds).
#include <cstddef>
#include <cstdint>
#include <string>

#include "chem/formats/format_table.h"
#include "chem/formats/mdl_molfile.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/formats/sd_file.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/object_walk.h"
#include "platform/memory_stream.h"
#include "system/error_handler.h"

namespace {

// The line the stream has put back (read and put back again), or nothing.
std::string PutBack(ZQPlatform::zqistream& in) {
  std::string line;
  if (!in.HasPushedBackLine()) return "-";
  in.ReadLine(line, UINT32_MAX);
  in.PushBackLine(line);
  return "+" + line;
}

bool HasAromaticBond(const ROVeza::ZQMolBase& mol) {
  bool any = false;
  ROVeza::ZQForEachBondOfMol(mol, [&any](const ROVeza::ZQBondBase* bond) { any = any || bond->GetIntType() == 5; });
  return any;
}

void CheckRecordEnds(const uint8_t* data, size_t size, size_t lines) {
  ZQPlatform::zqisstream full(data, static_cast<uint32_t>(size), false);
  ZQPlatform::zqisstream skip(data, static_cast<uint32_t>(size), false);
  ROVeza::ZQDefaultMol mol;
  for (size_t records = 0; full.HasPushedBackLine() || full.PeekByte() >= 0; ++records) {
    if (records > lines + 1) __builtin_trap();
    mol.Clear();
    const bool read = ROVeza::ZQReadMDLMol(full, mol);
    const bool skipped = ROVeza::ZQSkipMDLRecord(skip);
    if ((skipped != read && !(skipped && HasAromaticBond(mol))) || skip.Tell() != full.Tell() ||
        PutBack(skip) != PutBack(full))
      __builtin_trap();
  }
  if (skip.HasPushedBackLine() || skip.PeekByte() >= 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    ZQSystem::ZQGlobalErrorHandler.SetLevel(9);
    ZQSystem::ZQGlobalErrorHandler.SetErrorsFatal(false);
    return true;
  }();
  (void)quiet;
  if (size == 0 || size > (1u << 20)) return 0;
  size_t lines = 1;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n' || data[i] == '\r';
  ROVeza::zqmolistream in;
  if (!in.openstring(data, static_cast<uint32_t>(size))) return 0;
  in.SetFormat(ROVeza::ZQFormatSDF);
  ROVeza::zqmolostream out;
  out.openstring();
  out.SetFormat(ROVeza::ZQFormatSDF);
  ROVeza::ZQDefaultMol mol;
  size_t read = 0;
  while (ROVeza::ZQStreamReadMol(in, mol)) {
    ROVeza::ZQStreamWriteMol(out, mol);
    ++read;
  }
  // Every record takes at least a title and a counts line.
  if (read + in.GetBadRecordCount() > lines) __builtin_trap();
  CheckRecordEnds(data, size, lines);

  ROVeza::zqmolistream rxn;
  if (!rxn.openstring(data, static_cast<uint32_t>(size))) return 0;
  ROVeza::ZQDefaultMol reaction;
  ROVeza::ZQReadRXNFile(rxn, reaction, nullptr, size % 2 == 0);
  return 0;
}
