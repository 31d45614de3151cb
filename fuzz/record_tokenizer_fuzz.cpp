// Record tokenizers: the first byte chooses a format that has one; the rest
// is cut into records through an in-memory stream, and every record is
// parsed with the plain reader of that format. Cutting must end, every
// record must be made of input bytes only, and nothing may crash. In the SD
// formats the molecules of the records read one by one must be those of the
// whole input read by the plain stream: same atoms, bonds, title and data.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/record_tokenizer.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/tag_data.h"
#include "platform/memory_stream.h"
#include "system/error_handler.h"
#include "system/iterator.h"

namespace {
constexpr unsigned kFormats[] = {1, 2, 3, 4, 7, 8, 9, 10, 12, 15, 16, 18};

bool IsSD(unsigned format) { return format == 2 || format == 9 || format == 18; }

// What a molecule carries: title, atoms, bonds and SD data.
std::string Describe(const ROVeza::ZQMolBase& mol) {
  std::string text = std::string(mol.GetTitle()) + "\n";
  for (ZQSystem::ZQIterHolder<ROVeza::ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    text += std::to_string(a->GetAtomicNumber()) + ":" + std::to_string(a->GetFormalCharge()) + " ";
  for (ZQSystem::ZQIterHolder<ROVeza::ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    text += std::to_string(b->GetBeginIdx()) + "-" + std::to_string(b->GetEndIdx()) + ":" +
            std::to_string(b->GetOrder()) + " ";
  for (ZQSystem::ZQIterHolder<ROVeza::ZQSDDataPair> p(ROVeza::ZQGetSDDataPairs(mol)); !p.AtEnd(); ++p)
    text += "\n<" + p->first + ">=" + p->second;
  return text + "\n\n";
}
}  // namespace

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
  std::string whole, cut;
  if (IsSD(format)) {
    ROVeza::zqmolistream plain;
    if (plain.openstring(data + 1, static_cast<uint32_t>(size - 1))) {
      plain.SetFormat(format);
      ROVeza::ZQDefaultMol mol;
      while (ROVeza::ZQStreamReadMol(plain, mol)) whole += Describe(mol);
    }
  }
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
      if (IsSD(format)) cut += Describe(mol);
    }
  }
  if (cut != whole) __builtin_trap();
  return 0;
}
