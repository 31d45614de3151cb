#pragma once
// What the fuzz targets of the CDX, MacroModel and ISIS Sketch readers
// share. For the formats that can be written back, the input is read
// through a molecule stream in the format with its default input flavor;
// every molecule read is written in the same format and must read back with
// as many atoms. The reading loop must end and nothing may crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/model/mol_impl.h"
#include "system/error_handler.h"

// Silences the error handler once, then opens the input (at most 64 KiB)
// in the format; false when there is nothing to read.
inline bool FuzzOpenInput(ROVeza::zqmolistream& in, const uint8_t* data, size_t size, unsigned format) {
  static const bool quiet = [] {
    ZQSystem::ZQGlobalErrorHandler.SetLevel(9);
    ZQSystem::ZQGlobalErrorHandler.SetErrorsFatal(false);
    return true;
  }();
  (void)quiet;
  if (size > (1u << 16) || !in.openstring(data, static_cast<uint32_t>(size))) return false;
  return in.SetFormat(format);
}

// At most maxMolecules molecules may be read from one input.
inline int FuzzFormatRoundTrip(const uint8_t* data, size_t size, unsigned format, size_t maxMolecules) {
  ROVeza::zqmolistream in;
  if (!FuzzOpenInput(in, data, size, format)) return 0;
  ROVeza::ZQDefaultMol mol;
  size_t read = 0;
  while (ROVeza::ZQStreamReadMol(in, mol)) {
    if (++read > maxMolecules) __builtin_trap();
    ROVeza::zqmolostream out;
    out.openstring();
    out.SetFormat(format);
    ROVeza::ZQStreamWriteMol(out, static_cast<const ROVeza::ZQMolBase&>(mol));
    const std::string written = out.GetString();
    ROVeza::zqmolistream again;
    if (!again.openstring(written.data(), static_cast<uint32_t>(written.size()))) __builtin_trap();
    again.SetFormat(format);
    ROVeza::ZQDefaultMol back;
    if (!ROVeza::ZQStreamReadMol(again, back) || back.AtomCount() != mol.AtomCount()) __builtin_trap();
  }
  return 0;
}
