/*
 * Checks the format table: how a path maps to a format number and gzip wrapping, names and
 * extension lists with the warning for out-of-range numbers, which formats read or write and which
 * flavors each direction accepts, the checks by name, which output extensions are refused, and how
 * flavor bits select an aromaticity model. Each test calls the table's free functions with literal
 * inputs and compares them with expected values; the message capture shows that out-of-range
 * lookups warn rather than fail.
 */
#include "chem/formats/format_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/aromaticity.h"
#include "system/interface/message_capture.h"

using namespace ROVeza;

namespace {

// A path with no extension gives nullptr, which ZQFormatFromExtension maps to 0.
unsigned FormatOfPath(const char* path) { return ZQFormatFromExtension(ZQPathExtension(path)); }

TEST(FormatTable, FormatFromFileName) {
  struct Case {
    const char* path;
    unsigned format;
    bool gzip;
  };
  // "x.SDF" matches ignoring case, but "x.sdf.GZ" is neither gzip nor SDF, since its extension is
  // taken as just "GZ"; a dot in a directory name is no extension; "x.gz" is gzip with no format.
  const Case cases[] = {
      {"x.sdf.gz", 9, true},  {"x.SDF", 9, false},     {"x.sdf.GZ", 0, false}, {"x.mol2h", 8, false},
      {"x.mol2", 4, false},   {"x.mol", 2, false},     {"x.mopac", 14, false}, {"x.mop", 0, false},
      {"x.pdbqt", 3, false},  {"x.smiles", 1, false},  {"dir.d/file", 0, false}, {"a.b\\c", 0, false},
      {"x.smi.gz", 1, true},  {"x.zqb", 15, false},    {"x.tdt", 0, false},    {"x.isosmi", 7, false},
      {"x.rdf", 18, false},   {"x.skc", 20, false},    {"noext", 0, false},    {"x.gz", 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatOfPath(c.path), c.format) << c.path;
    EXPECT_EQ(ZQIsGzipPath(c.path), c.gzip) << c.path;
  }
  EXPECT_STREQ(ZQPathExtension("x.sdf.gz"), "sdf.gz");
  EXPECT_STREQ(ZQPathExtension("x.sdf.GZ"), "GZ");
  EXPECT_EQ(ZQPathExtension("dir.d/file"), nullptr);
  EXPECT_EQ(ZQPathExtension(nullptr), nullptr);
  EXPECT_EQ(ZQFormatFromExtension(nullptr), 0u);
  EXPECT_FALSE(ZQIsGzipPath(nullptr));
}

TEST(FormatTable, ExtensionOnlyNames) {
  EXPECT_TRUE(ZQIsExtensionOnly(".sdf"));
  EXPECT_TRUE(ZQIsExtensionOnly(".sdf.gz"));
  EXPECT_FALSE(ZQIsExtensionOnly("sdf"));
  EXPECT_FALSE(ZQIsExtensionOnly("-"));
  EXPECT_FALSE(ZQIsExtensionOnly(nullptr));
  EXPECT_FALSE(ZQIsExtensionOnly("a.sdf"));
}

TEST(FormatTable, NamesAndOutOfRange) {
  EXPECT_EQ(ZQFormatName(9), "MDL SDF");
  EXPECT_EQ(ZQFormatName(20), "MDL ISIS Sketch File");
  EXPECT_EQ(ZQFormatExtensions(16), "dat,mmd,mmod");
  MessageCapture capture;
  EXPECT_EQ(ZQFormatName(21), "");
  EXPECT_EQ(ZQFormatExtensions(99), "");
  EXPECT_EQ(capture.Take(),
            "Warning: Stream format tag out of range\nWarning: Stream format tag out of range\n");
}

TEST(FormatTable, ReadableWritableAndDefaults) {
  // Format numbers 0 to 20, one mark each.
  const std::string readable = "011111011110110110111";
  const std::string writable = "011110011111111111010";
  for (unsigned f = 0; f <= 20; ++f) {
    EXPECT_EQ(ZQIsReadableFormat(f), readable[f] == '1') << f;
    EXPECT_EQ(ZQIsWritableFormat(f), writable[f] == '1') << f;
    // Every default flavor passes the stream's own check for its direction.
    if (ZQIsReadableFormat(f)) {
      EXPECT_TRUE(ZQIsValidInputFlavor(f, ZQDefaultInputFlavor(f))) << f;
    }
    if (ZQIsWritableFormat(f)) {
      EXPECT_TRUE(ZQIsValidOutputFlavor(f, ZQDefaultOutputFlavor(f))) << f;
    }
  }
  EXPECT_FALSE(ZQIsReadableFormat(21));
  EXPECT_FALSE(ZQIsWritableFormat(21));
  EXPECT_TRUE(ZQIsBinaryFormat(19));
  EXPECT_FALSE(ZQIsBinaryFormat(9));
}

TEST(FormatTable, FlavorChecks) {
  // For format 1, 0x4002 is accepted and 0x4003 refused.
  EXPECT_FALSE(ZQIsValidInputFlavor(1, 0x4003));
  EXPECT_TRUE(ZQIsValidInputFlavor(1, 0x4002));
  for (unsigned f = 0; f <= 20; ++f) {
    EXPECT_FALSE(ZQIsValidInputFlavor(f, 0x18000)) << f;
    // False whenever f is not 1, 4 or 17, so the check only requires those three formats to refuse
    // output flavor 0x18000.
    EXPECT_FALSE(ZQIsValidOutputFlavor(f, 0x18000) && (f == 1 || f == 4 || f == 17)) << f;
  }
  EXPECT_TRUE(ZQIsValidAromaticityFlavor(0x104000));
  EXPECT_TRUE(ZQIsValidInputFlavor(9, 0x104000));
  EXPECT_TRUE(ZQIsValidInputFlavor(3, 0xfff));
  EXPECT_FALSE(ZQIsValidInputFlavor(3, 0x1000));
  EXPECT_TRUE(ZQIsValidInputFlavor(16, 0x4080));
  EXPECT_FALSE(ZQIsValidInputFlavor(16, 0x4040));
  EXPECT_FALSE(ZQIsValidInputFlavor(11, 0));
  EXPECT_FALSE(ZQIsValidInputFlavor(21, 0));

  for (int flavor = 0; flavor < 8; ++flavor) {
    // Of flavors 0 to 7, format 12 accepts only 3 and format 19 only 1.
    EXPECT_EQ(ZQIsValidOutputFlavor(12, flavor), flavor == 3);
    EXPECT_EQ(ZQIsValidOutputFlavor(19, flavor), flavor == 1);
  }
  EXPECT_FALSE(ZQIsValidOutputFlavor(9, 0x7));
  EXPECT_TRUE(ZQIsValidOutputFlavor(9, 0x47));
  EXPECT_TRUE(ZQIsValidOutputFlavor(6, 0x12345));
  EXPECT_FALSE(ZQIsValidOutputFlavor(5, 0));
  EXPECT_FALSE(ZQIsValidOutputFlavor(1, 0x4800));
  EXPECT_TRUE(ZQIsValidOutputFlavor(14, 3));
  EXPECT_FALSE(ZQIsValidOutputFlavor(14, 4));
}

TEST(FormatTable, NameBasedChecks) {
  EXPECT_TRUE(ZQIsReadable("x.sdf"));
  EXPECT_FALSE(ZQIsReadable("x.mf"));
  EXPECT_TRUE(ZQIsReadable("sdf"));
  EXPECT_FALSE(ZQIsReadable("sdfx"));  // "sd" matches, but "sdfx" is not in "sd,sdf"
  EXPECT_TRUE(ZQIsWriteable("mf"));
  EXPECT_FALSE(ZQIsWriteable("skc"));
  EXPECT_TRUE(ZQIsValidInputFlavorFor("smi", 0x4002));
  EXPECT_TRUE(ZQIsValidOutputFlavorFor("xyz", 3));
  EXPECT_FALSE(ZQIsValidOutputFlavorFor("xyz", 1));
}

// Output is refused by its extension exactly where the table's format is
// not written (and for reaction files, whose molfile format is); an
// extension of no format is left to the stream's warning.
TEST(FormatTable, ExtensionsOfFilesThatAreNotWritten) {
  for (unsigned format = 0; format < ZQFormatCount; ++format) {
    const std::string list = ZQFormatExtensions(format);
    for (size_t start = 0; start < list.size();) {
      const size_t end = std::min(list.find(',', start), list.size());
      const std::string ext = list.substr(start, end - start);
      start = end + 1;
      const std::string path = "x." + ext;
      // Refused exactly when the format is not writable or the extension is "rxn", with or without
      // ".gz".
      const bool refused = !ZQIsWritableFormat(format) || ext == "rxn";
      EXPECT_EQ(ZQUnwrittenOutput(path.c_str()) != nullptr, refused) << path;
      EXPECT_EQ(ZQUnwrittenOutput((path + ".gz").c_str()) != nullptr, refused) << path;
    }
  }
  const struct {
    const char* path;
    const char* kind;  // null: not refused
  } cases[] = {
      {"x.RXN", "Reaction"}, {"x.rxn.gz", "Reaction"}, {".skc", "ISIS Sketch"}, {"x.rdfx", "RD"},
      {"x.Bin", "Version 1 binary"}, {"x.tdt", "TDT"}, {"x.rx", nullptr}, {"x.foo", nullptr},
      {"noext", nullptr}, {"-", nullptr}, {"x.rd/y", nullptr}, {nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const ZQUnwrittenFiles* files = ZQUnwrittenOutput(c.path);
    EXPECT_EQ(std::string(files ? files->kind : "-"), std::string(c.kind ? c.kind : "-")) << (c.path ? c.path : "null");
  }
  // Each refusal carries the extensions suggested instead.
  EXPECT_STREQ(ZQUnwrittenOutput("x.rxn")->instead, ".mol or .sdf");
  EXPECT_STREQ(ZQUnwrittenOutput("x.bin")->instead, ".zqb");
}

TEST(FormatTable, PerceiveByFlavorSelectsTheModel) {
  struct Case {
    int flavor;
    const unsigned char* model;
  };
  // Each single bit from 0x8000 to 0x80000 picks one model; with none, the default passed in,
  // CarbonNitrogen here, is used.
  const Case cases[] = {
      {0x4000, ZQAromaticModelCarbonNitrogen},  // no model bits: the caller's default
      {0xc000, ZQAromaticModelNOxide},       {0x14000, ZQAromaticModelFiveSixRing},
      {0x24000, ZQAromaticModelCarbonNitrogen}, {0x44000, ZQAromaticModelDefault},
      {0x84000, ZQAromaticModelAlternate},
      {0x4c000, ZQAromaticModelCarbonNitrogen},  // two model bits select no model
  };
  for (const Case& c : cases) {
    ZQDefaultMol mol;
    ASSERT_TRUE(ZQReadSmilesString(mol, "c1ccccc1O"));
    ZQPerceiveByFlavor(c.flavor, mol, ZQAromaticModelCarbonNitrogen, true, 0, false);
    // The chosen model is stored on the molecule under ZQTagAromaticModel, and the ring flag is
    // set in every case.
    EXPECT_EQ(*mol.GetData<const unsigned char*>(ZQTagAromaticModel), c.model) << std::hex << c.flavor;
    EXPECT_TRUE(mol.TestFlags(ZQMolFlagRings)) << std::hex << c.flavor;
  }
}

}  // namespace
