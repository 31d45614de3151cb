#include "iupac/held_names.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "iupac/naming_core_seam.h"
#include "iupac/naming_presets.h"
#include "iupac/prefixes.h"
#include "iupac/ring_support.h"
#include "support/test_data.h"
#include "system/error_handler.h"

namespace ZQIUPAC {
namespace {

// Sets the length from which names are held for the life of the object.
class ShortestHeld {
 public:
  explicit ShortestHeld(std::size_t length) : saved_(SetShortestHeldName(length)) {}
  ~ShortestHeld() { SetShortestHeldName(saved_); }

 private:
  std::size_t saved_;
};

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(HeldNamesTest, TextWithReferencesReadsAsWrittenOut) {
  const ShortestHeld every(1);
  std::vector<GroupName> cache(3);
  const HeldNameScope scope(cache);
  cache[0].name = "sec-butyl";
  cache[1].name = "2-(" + HeldNameReference(cache, 0) + ")ethoxy";
  cache[2].name = HeldNameReference(cache, 1) + "carbonyl-1-";
  const std::string outer = "tert-" + HeldNameReference(cache, 2);
  const std::string written = "tert-2-(sec-butyl)ethoxycarbonyl-1-";
  ASSERT_TRUE(HasHeldNames(outer));
  EXPECT_EQ(WriteOutHeldNames(outer), written);
  EXPECT_EQ(LastNameChar(outer), '-');
  EXPECT_EQ(LastNameChar(HeldNameReference(cache, 1)), 'y');
  EXPECT_EQ(LastNameChar(std::string()), '\0');
  EXPECT_TRUE(NameBeginsWith(HeldNameReference(cache, 1), "2-(sec"));
  EXPECT_FALSE(NameBeginsWith(HeldNameReference(cache, 1), "2-(sex"));
  EXPECT_TRUE(SameNameText(outer, written));
  EXPECT_TRUE(SameNameText(HeldNameReference(cache, 1) + "carbonyl-1-", cache[2].name));
  EXPECT_FALSE(SameNameText(outer, written + "x"));
  EXPECT_FALSE(SameNameText(outer, "tert-2-(sec-butyl)ethoxycarbonyl-2-"));

  // The alphanumerical order sees the written-out text: "tert-" and "sec-"
  // skipped, digits last.
  const std::vector<std::string> others = {written, "butyl", "ethoxy", "tert-2-(butyl)ethoxy",
                                           "2-(sec-butyl)ethoxycarbonyl-2-", "zinc", ""};
  for (const std::string& other : others) {
    EXPECT_EQ(Sign(ComparePrefixNamesAlphanumerically(outer, other)),
              Sign(ComparePrefixNamesAlphanumerically(written, other)))
        << other;
    EXPECT_EQ(Sign(ComparePrefixNamesAlphanumerically(other, outer)),
              Sign(ComparePrefixNamesAlphanumerically(other, written)))
        << other;
  }

  // No reference is made for a cache that is not in scope, or for a name
  // shorter than the limit.
  std::vector<GroupName> another(1);
  another[0].name = "methyl";
  EXPECT_EQ(HeldNameReference(another, 0), "");
  const ShortestHeld longer(100);
  EXPECT_EQ(HeldNameReference(cache, 1), "");
}

// The bytes of name text that the cache of a part holds after the
// polyether methoxy-(ethoxy)n-ethanol's substituent on its methyl is named.
std::size_t CacheBytesOfPolyether(int units, bool held, std::string& name) {
  std::string smiles = "C";
  for (int i = 0; i < units; ++i) smiles += "OCC";
  iupac_test::PerceivedPart part = iupac_test::PrepareRingPart(smiles + "O");
  GroupName out;
  std::size_t bytes = 0;
  if (held) {
    const HeldNameScope scope(part.context->substituentCache);
    CacheFunctionalGroup(*part.context, part.Atom(0), part.Atom(1), out);
    EXPECT_TRUE(HasHeldNames(out.name));
    name = WriteOutHeldNames(out.name);
  } else {
    CacheFunctionalGroup(*part.context, part.Atom(0), part.Atom(1), out);
    name = out.name;
  }
  for (const GroupName& record : part.context->substituentCache) bytes += record.name.size();
  return bytes;
}

TEST(HeldNamesTest, NestedNamesAreHeldOnceSoTheCacheGrowsLinearly) {
  std::string whole, held500, held1000;
  const std::size_t copied = CacheBytesOfPolyether(500, false, whole);
  const std::size_t bytes500 = CacheBytesOfPolyether(500, true, held500);
  const std::size_t bytes1000 = CacheBytesOfPolyether(1000, true, held1000);
  EXPECT_EQ(held500, whole);
  EXPECT_LT(bytes1000, bytes500 * 22 / 10);
  // Every level of the whole names copies the levels inside it.
  EXPECT_GT(copied, 20 * bytes500);
  std::size_t ethoxy = 0;
  for (std::size_t at = held1000.find("ethoxy"); at != std::string::npos;
       at = held1000.find("ethoxy", at + 1))
    ++ethoxy;
  EXPECT_EQ(ethoxy, 1000u);
}

// Names of real molecules under several styles are the same whether every
// nested name is held by reference or only the long ones.
TEST(HeldNamesTest, NamesAreTheSameWhateverIsHeld) {
  std::ifstream source(vk_test_support::TestDataPath("nci5k.smi"), std::ios::binary);
  ASSERT_TRUE(source.good());
  std::vector<std::string> smiles;
  unsigned number = 0;
  for (std::string line; std::getline(source, line);)
    if (++number % 20 == 7) smiles.push_back(line.substr(0, line.find_first_of(" \t\r")));
  smiles.push_back("CC(C)(C)OC(=O)N[C@@H](CC(C)C)C(=O)N[C@@H](Cc1ccccc1)C(=O)OC");
  smiles.push_back("CCCCCCCCCCCCCCCC(=O)OCC(COP(=O)(O)OCCN)OC(=O)CCCCCCC/C=C\\CCCCCCCC");
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  for (const char* style : {"default", "traditional", "cas", "casindex", "autonom", "iupac"}) {
    for (const std::string& s : smiles) {
      ROVeza::ZQDefaultMol mol;
      if (s.empty() || !ROVeza::ZQReadSmilesString(mol, s)) continue;
      const std::string usual = NameStructure(mol, &iupac_test::Preset(style));
      const ShortestHeld every(1);
      EXPECT_EQ(NameStructure(mol, &iupac_test::Preset(style)), usual) << style << " " << s;
    }
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(2);
}

}  // namespace
}  // namespace ZQIUPAC
