// Reads chemical names, one per line, from the files given (standard input
// without files) and prints for each a line "RESULT<TAB>SMILES<TAB>NAME":
// RESULT is "ok" when the parser understood the whole name and "fail"
// otherwise, SMILES the canonical isomeric SMILES of what it built (empty
// when nothing was built). The parser's warnings go to standard error.
// Exit code 0 after a complete run, 2 when a file cannot be opened.
//
//   name2smiles [FILE...]

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_writer.h"
#include "iupac/parse/name_parser.h"

namespace {

void ConvertAll(std::istream& in) {
  std::string name;
  while (std::getline(in, name)) {
    if (!name.empty() && name.back() == '\r') name.pop_back();
    ROVeza::ZQDefaultMol mol;
    const bool understood = ZQIUPAC::ParseNameToStructure(mol, name.c_str());
    std::string smiles;
    ROVeza::ZQWriteCanonicalIsomericSmiles(smiles, mol);
    std::printf("%s\t%s\t%s\n", understood ? "ok" : "fail", smiles.c_str(), name.c_str());
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    ConvertAll(std::cin);
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i]);
    if (!in) {
      std::fprintf(stderr, "name2smiles: cannot open %s\n", argv[i]);
      return 2;
    }
    ConvertAll(in);
  }
  return 0;
}
