// Fuzzes the whole name output of the program for one molecule: SMILES
// reading, naming under one of the ten style presets, translation, first
// letter capitalisation and the character-set encoders. The first byte
// chooses the preset, the second the language and the character set.

#include <cstddef>
#include <cstdint>
#include <string>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "iupac/name_structure.h"
#include "system/error_handler.h"
#include "vokrani/name_encoders.h"
#include "vokrani/name_postprocess.h"
#include "vokrani/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Warnings are counted, not printed.
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  // Long inputs only measure the canonical ranking of long chains.
  if (size < 2 || size > 256) return 0;
  const ZQIUPAC::StylePreset* style = &ZQIUPAC::kStylePresets[data[0] % ZQIUPAC::kStylePresetCount];
  const unsigned language = (data[1] & 0x1f) % ZQIUPAC::kLanguageCount;
  const unsigned charset = (data[1] >> 5) % 6;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  ROVeza::ZQDefaultMol mol;
  if (!ROVeza::ZQReadSmilesString(mol, text.c_str())) return 0;
  std::string name = ZQIUPAC::NameStructure(mol, style);
  name = ZQIUPAC::TranslateNameInto(name.c_str(), language);
  name = ZQIUPAC::UppercaseFirstLetter(name.c_str());
  switch (charset) {
    case ZQIUPAC::kCharsetAscii: name = ZQIUPAC::EncodeNameAscii(name.c_str()); break;
    case ZQIUPAC::kCharsetHtml: name = ZQIUPAC::EncodeNameHtml(name.c_str()); break;
    case ZQIUPAC::kCharsetUtf8: name = ZQIUPAC::EncodeNameUtf8(name.c_str()); break;
    case ZQIUPAC::kCharsetShiftJis: name = ZQIUPAC::EncodeNameShiftJis(name.c_str()); break;
    case ZQIUPAC::kCharsetEucJp: name = ZQIUPAC::EncodeNameEucJp(name.c_str()); break;
    default: break;
  }
  return 0;
}
