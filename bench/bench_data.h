#pragma once
// Real molecules for the benchmarks, read from the shared data folder.

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

namespace vk_bench {

// The SMILES of the drug-like collections (not the file of lines that other
// readers reject), one per line with the title cut off.
inline std::vector<std::string> LoadDrugLikeSmiles() {
  std::vector<std::string> smiles;
  for (const char* name : {"wehi10k.smi", "nci5k.smi", "rdkit-misc.smi", "rdkit-ligands.smi"}) {
    std::ifstream in(std::string(VK_TEST_DATA_DIR) + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t cut = line.find_first_of(" \t\r");
      if (cut != std::string::npos) line.resize(cut);
      if (!line.empty()) smiles.push_back(line);
    }
  }
  return smiles;
}

}  // namespace vk_bench
