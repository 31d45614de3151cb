// MacroModel records: what is read writes back and reads again with as many
// atoms, unless the writer refuses it (a molecule whose perceived charges
// or hydrogens no atom type carries), and then it writes nothing. The
// reading loop must end and nothing may crash; every record takes at least
// one line.
#include "chem/formats/format_table.h"
#include "format_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ROVeza::zqmolistream in;
  if (!FuzzOpenInput(in, data, size, ROVeza::ZQFormatMacroModel)) return 0;
  size_t lines = 1;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n' || data[i] == '\r';
  ROVeza::ZQDefaultMol mol;
  size_t read = 0;
  while (ROVeza::ZQStreamReadMol(in, mol)) {
    ++read;
    ROVeza::zqmolostream out;
    out.openstring();
    out.SetFormat(ROVeza::ZQFormatMacroModel);
    ROVeza::ZQStreamWriteMol(out, static_cast<const ROVeza::ZQMolBase&>(mol));
    const std::string written = out.GetString();
    if (written.empty()) continue;
    ROVeza::zqmolistream again;
    if (!again.openstring(written.data(), static_cast<uint32_t>(written.size()))) __builtin_trap();
    again.SetFormat(ROVeza::ZQFormatMacroModel);
    ROVeza::ZQDefaultMol back;
    if (!ROVeza::ZQStreamReadMol(again, back) || back.AtomCount() != mol.AtomCount()) __builtin_trap();
  }
  if (read + in.GetBadRecordCount() > lines) __builtin_trap();
  return 0;
}
