// Large molecules through the program's whole path: one SMILES line read
// from a molecule stream (with its flavor's perception), named under the
// default style, and written back as a SMILES record titled with the name,
// as "vokrani -out x.smi" does (the protein is read as PDB). The shapes:
//   Chain/n      a chain of n carbons ("CCC...C");
//   RingString/n n cyclopropane rings in a row ("C1CC1C1CC1...");
//   OxiraneString/n n oxirane rings in a row ("C1OC1C1OC1..."), whose ring
//                zones carry heteroatoms;
//   Peptide/n    a peptide of n L-amino-acid residues, the twenty of
//                "ACDEFGHIKLMNPQRSTVWY" over and over, with every stereo
//                centre written (21 in 20 residues; a proline every 20);
//   Protein      the 4,334 atoms (hydrogens included) of one protein chain
//                of 263 residues, read from a PDB file.
// The sizes double (the last chain and cyclopropane sizes reach the SMILES
// line limit), so the growth of the time from one size to the next shows how
// the cost scales.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bench_main.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/model/mol_impl.h"
#include "iupac/name_structure.h"
#include "system/error_handler.h"

namespace {

// The program's default naming style: flags 1, 6, 7, 14 and 16.
constexpr ZQIUPAC::StylePreset kDefaultStyle{
    {19, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}};

void ReadNameWrite(benchmark::State& state, const std::string& line, unsigned format = 0) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  ROVeza::ZQDefaultMol mol;
  std::size_t bytes = 0;
  for (auto _ : state) {
    ROVeza::zqmolistream in;
    in.openstring(line);
    if (format != 0) in.SetFormat(format);
    if (!ROVeza::ZQStreamReadMol(in, mol)) {
      state.SkipWithError("the line was not read");
      return;
    }
    const std::string name = ZQIUPAC::NameStructure(mol, &kDefaultStyle);
    mol.SetTitle(name);
    ROVeza::zqmolostream out;
    out.openstring();
    ROVeza::ZQStreamWriteMol(out, mol);
    bytes += out.GetString().size();
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["atoms"] = static_cast<double>(mol.AtomCount());
  state.counters["atoms/s"] = benchmark::Counter(static_cast<double>(state.iterations() * mol.AtomCount()),
                                                 benchmark::Counter::kIsRate);
}

void BM_Chain(benchmark::State& state) {
  ReadNameWrite(state, std::string(static_cast<std::size_t>(state.range(0)), 'C') + "\n");
}

void BM_RingString(benchmark::State& state) {
  std::string line;
  for (int64_t i = 0; i < state.range(0); ++i) line += "C1CC1";
  ReadNameWrite(state, line + "\n");
}

void BM_OxiraneString(benchmark::State& state) {
  std::string line;
  for (int64_t i = 0; i < state.range(0); ++i) line += "C1OC1";
  ReadNameWrite(state, line + "\n");
}

// The residue of each one-letter code as written in a chain from its
// nitrogen, the configuration of the natural amino acid marked.
const char* ResidueSmiles(char code) {
  switch (code) {
    case 'A': return "N[C@@H](C)C(=O)";
    case 'C': return "N[C@@H](CS)C(=O)";
    case 'D': return "N[C@@H](CC(=O)O)C(=O)";
    case 'E': return "N[C@@H](CCC(=O)O)C(=O)";
    case 'F': return "N[C@@H](Cc1ccccc1)C(=O)";
    case 'G': return "NCC(=O)";
    case 'H': return "N[C@@H](Cc1cnc[nH]1)C(=O)";
    case 'I': return "N[C@@H]([C@H](CC)C)C(=O)";
    case 'K': return "N[C@@H](CCCCN)C(=O)";
    case 'L': return "N[C@@H](CC(C)C)C(=O)";
    case 'M': return "N[C@@H](CCSC)C(=O)";
    case 'N': return "N[C@@H](CC(=O)N)C(=O)";
    case 'P': return "N1[C@@H](CCC1)C(=O)";
    case 'Q': return "N[C@@H](CCC(=O)N)C(=O)";
    case 'R': return "N[C@@H](CCCNC(=N)N)C(=O)";
    case 'S': return "N[C@@H](CO)C(=O)";
    case 'T': return "N[C@@H]([C@@H](C)O)C(=O)";
    case 'V': return "N[C@@H](C(C)C)C(=O)";
    case 'W': return "N[C@@H](Cc1c[nH]c2ccccc12)C(=O)";
    default: return "N[C@@H](Cc1ccc(O)cc1)C(=O)";  // Y
  }
}

void BM_Peptide(benchmark::State& state) {
  const std::string codes = "ACDEFGHIKLMNPQRSTVWY";
  std::string line;
  for (int64_t i = 0; i < state.range(0); ++i)
    line += ResidueSmiles(codes[static_cast<std::size_t>(i) % codes.size()]);
  ReadNameWrite(state, line + "O\n");
}

void BM_Protein(benchmark::State& state) {
  std::ifstream in(std::string(VK_TEST_DATA_DIR) + "/other-formats/aurka_protein_2c6e.pdb",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  ReadNameWrite(state, text.str(), ROVeza::ZQFormatPDB);
}

BENCHMARK(BM_Chain)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Arg(32760)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingString)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(6500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OxiraneString)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peptide)->Arg(100)->Arg(200)->Arg(400)->Arg(700)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Protein)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
