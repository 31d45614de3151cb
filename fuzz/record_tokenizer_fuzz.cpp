// Record tokenizers: the first byte chooses a format that has one; the rest
// is cut into records through an in-memory stream, and every record is
// parsed with the plain reader of that format. Cutting must end, every
// record must be made of input bytes only, and nothing may crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/record_tokenizer.h"
#include "chem/model/mol_impl.h"
#include "platform/memory_stream.h"
#include "system/error_handler.h"

namespace {
constexpr unsigned kFormats[] = {1, 2, 3, 4, 7, 8, 9, 10, 12, 15, 16, 18};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    ZQSystem::ZQGlobalErrorHandler.SetLevel(9);
    ZQSystem::ZQGlobalErrorHandler.SetErrorsFatal(false);
    return true;
  }();
  (void)quiet;
  if (size < 1 || size > (1u << 16)) return 0;
  const unsigned format = kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])];
  // The second bit of the PDB choice byte picks a flavor that cuts at TER
  // and ENDM lines as well.
  const int flavor = format == 3 && (data[0] & 0x80) ? 0x5 : ROVeza::ZQDefaultInputFlavor(format);
  std::unique_ptr<ROVeza::ZQTokenizerBase> tokenizer(ROVeza::ZQMakeTokenizer(format, flavor));
  if (!tokenizer) __builtin_trap();
  ZQPlatform::zqisstream in(data + 1, static_cast<uint32_t>(size - 1), false);
  size_t records = 0;
  while (std::unique_ptr<std::string> record{tokenizer->NextRecord(in)}) {
    // A record carries at most the input plus one line end per input byte
    // (and the MOL2 start line put back once).
    if (record->size() > 2 * size + 32) __builtin_trap();
    if (++records > size + 1) __builtin_trap();
    ROVeza::zqmolistream parse;
    if (record->empty() || !parse.openstring(*record)) continue;
    parse.SetFormat(format);
    parse.SetFlavor(format, flavor);
    ROVeza::ZQDefaultMol mol;
    size_t read = 0;
    while (ROVeza::ZQStreamReadMol(parse, mol)) {
      if (++read > record->size() + 1) __builtin_trap();
    }
  }
  return 0;
}
