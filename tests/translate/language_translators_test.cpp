// Each language's translator on the worked examples of its table, each
// compared also with the reference scan over the same compiled rows.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "iupac/translate/translators.h"
#include "translate/reference_scanner.h"

namespace {

using ZQIUPAC::TranslatorTableEntry;

// The examples are written in UTF-8 for reading; the translators write
// Latin-1 letters as single bytes, so every character U+0080..U+00FF of the
// text becomes its byte. "\u" escapes are plain ASCII and stay as written.
std::string Latin1(const char* utf8) {
  std::string out;
  // Walks the NUL-terminated input as unsigned bytes, so the comparisons with C2, C3 and the 0xC0
  // mask hold whether or not char is signed. The loop's own ++p steps past each byte once it is
  // copied.
  for (const auto* p = reinterpret_cast<const unsigned char*>(utf8); *p != 0; ++p) {
    // Only two-byte UTF-8 sequences led by C2 or C3 encode U+0080 to U+00FF, and the second test
    // demands a continuation byte of the form 10xxxxxx. If a lead byte ends the text, p[1] is the
    // terminating zero, which fails that test, so the loop never reads beyond it.
    if ((*p == 0xC2 || *p == 0xC3) && (p[1] & 0xC0) == 0x80) {
      // The lead byte's low two bits become the top two bits of the code point, and the
      // continuation byte's low six bits the rest. For "å", C3 A5, this gives (0x03 << 6) | 0x25 =
      // 0xE5, the single byte the Danish test checks; "æ", C3 A6, gives E6.
      out.push_back(static_cast<char>(((*p & 0x03) << 6) | (p[1] & 0x3F)));
      // Skips the continuation byte here; with the loop's increment the pair is consumed as one
      // character.
      ++p;
    } else {
      out.push_back(static_cast<char>(*p));
    }
  }
  return out;
}

// Finds the compiled table whose function field equals the given translator name, so each
// translator can be checked against the rows it was built from.
const TranslatorTableEntry& Table(const char* function) {
  // Linear scan that returns the first entry with a matching name; later entries of the same name
  // are never reached.
  for (const TranslatorTableEntry& table : ZQIUPAC::CompiledTranslators()) {
    // strcmp compares the texts rather than the pointers, so the caller's literal need not be the
    // one the table holds.
    if (std::strcmp(table.function, function) == 0) return table;
  }
  // ADD_FAILURE records a non-fatal failure, so the test keeps running with the fallback entry
  // below instead of stopping.
  ADD_FAILURE() << "no compiled table " << function;
  // Static, so the returned reference stays valid after the function returns. Its name is empty
  // and its other fields are null or zero, so it equals none of the non-empty names the tests pass
  // in.
  static const TranslatorTableEntry kNone{"", nullptr, 0, nullptr};
  return kNone;
}

// One worked example: the English input and the translation the test demands for it.
struct Example {
  // Passed unchanged both to the translator and to the reference scan; it may hold ";" to test
  // several components at once.
  const char* english;
  const char* expected;  // UTF-8 for Latin-1 letters
};

// Each example gives its expected text and the reference scan's; each pair
// of examples joined with ";", "; " and ";  " obeys the component split.
void ExpectExamples(const char* function, std::string (*translate)(const char*), const std::vector<Example>& examples) {
  // Looked up once per call. On a miss the failure is recorded, and every comparison with the
  // reference scan then runs against the empty fallback entry.
  const TranslatorTableEntry& table = Table(function);
  // Each example runs three checks in order: against its expected text, against the reference
  // scan, then in joined pairs.
  for (const Example& example : examples) {
    // Translated once, so both comparisons judge the same output and a mismatch shows which side
    // disagrees.
    const std::string got = translate(example.english);
    // The expected text goes through Latin1 first; for example, "cæsium" arrives as the bytes c,
    // E6, s, i, u, m.
    EXPECT_EQ(got, Latin1(example.expected)) << function << ": " << example.english;
    // The reference scan over the same table must give the translator's output byte for byte for
    // every listed example.
    EXPECT_EQ(got, vk_test_support::ReferenceTranslate(table, example.english)) << function << ": " << example.english;
    // Pairs each example with every example in the list, including itself and the empty one. For
    // example, "methane" with "" gives "methane;", "methane; " and "methane;  ".
    for (const Example& second : examples) {
      // An example that already holds ";" is never used as the first half, because the break
      // leaves the loop over the second example at once. It can still be the second half, which
      // gives joined texts with two semicolons.
      if (std::strchr(example.english, ';') != nullptr) break;
      // Each join is tried with no blank, with one blank and with two blanks after the semicolon.
      for (const char* separator : {";", "; ", ";  "}) {
        // Counted for Danish: 23 examples, 2 of them with ";", give 21 first halves × 23 second
        // halves × 3 separators = 1449 joined texts.
        const std::string joined = std::string(example.english) + separator + second.english;
        // The translator itself is passed in, so ComponentSplitHolds can run it on the joined
        // text; a failure message names the joined text that broke it.
        EXPECT_TRUE(vk_test_support::ComponentSplitHolds(translate, joined)) << function << ": " << joined;
      }
    }
  }
}

// The Danish rows replace whole words such as "hydrogen cyanide", while "sodium chloride" keeps
// its anion word in English. "hydrogen cyanide salt" takes another form than the bare name, and
// both ";" spellings come out as "; ".
TEST(DanishTranslator, WorkedExamples) {
  ExpectExamples("TranslateToDanish", ZQIUPAC::TranslateToDanish,
                 {
                     {"acetic acid", "eddikesyre"},
                     {"propanoic acid", "propansyre"},
                     {"arsenic acid", "arsenicsyre"},
                     {"arsenic", "arsen"},
                     {"hydrogen cyanide salt", "hydrogencyanid salt"},
                     {"heneicosane", "heneicosan"},
                     {"caesium", "cæsium"},
                     {"cesium", "cæsium"},
                     {"aluminum", "aluminium"},
                     {"methane", "methan"},
                     {"ethene", "ethen"},
                     {"1,2-dichloroethane", "1,2-dichlorethan"},
                     {"ethane-1,2-diol", "ethan-1,2-diol"},
                     {"pyridine", "pyridin"},
                     {"quinoline", "quinolin"},
                     {"2-aminoethanol", "2-aminoethanol"},
                     {"hydrogen cyanide", "blåsyre"},
                     {"hydrogen cyanide; water", "blåsyre; vand"},
                     {"hydrogen cyanide;water", "blåsyre; vand"},
                     {"sodium chloride", "natrium chloride"},
                     {"silver nitrate", "sølv nitrate"},
                     {"iron(3+) chloride", "jern(3+) chloride"},
                     {"", ""},
                 });
  // å is the single byte E5.
  EXPECT_EQ(ZQIUPAC::TranslateToDanish("hydrogen cyanide"), "bl\xE5syre");
}

// The Dutch expectations drop the blank in "sodium sulfate" but keep it in "hydrogen chloride".
// "boron" is translated on its own but left as it is before "trifluoride".
TEST(DutchTranslator, WorkedExamples) {
  ExpectExamples("TranslateToDutch", ZQIUPAC::TranslateToDutch,
                 {
                     {"acetic acid", "azijnzuur"},
                     {"butanedioic acid", "butaandizuur"},
                     {"cyclohexanecarboxylic acid", "cyclohexaancarbonzuur"},
                     {"sodium sulfate", "natriumsulfat"},
                     {"methane", "methaan"},
                     {"ethene", "etheen"},
                     {"propan-2-one", "propan-2-on"},
                     {"ethanol", "ethanol"},
                     {"benzoic acid", "benzoëzuur"},
                     {"benzenesulfonic acid", "benzeensulfonzuur"},
                     {"phthalic acid", "ftaalzuur"},
                     {"naphthalene", "naftaleen"},
                     {"anthracene", "antraceen"},
                     {"2-chloroethanol", "2-chloorethanol"},
                     {"pyrrole", "pyrrool"},
                     {"1H-pyrrole", "1H-pyrrool"},
                     {"boron", "boor"},
                     {"boron trifluoride", "boron trifluoride"},
                     {"hydrogen chloride", "waterstof chloride"},
                     {"", ""},
                 });
  // ë is the single byte EB; the literal needs no split because the next character, z, is not a
  // hexadecimal digit.
  EXPECT_EQ(ZQIUPAC::TranslateToDutch("benzoic acid"), "benzo\xEBzuur");
}

// In French the acid word moves to the front in "benzoic acid" and "hexanoic acid", but not when
// "anhydride" follows. "carbon" and "tin" are translated on their own yet left unchanged before
// another word.
TEST(FrenchTranslator, WorkedExamples) {
  ExpectExamples("TranslateToFrench", ZQIUPAC::TranslateToFrench,
                 {
                     {"benzoic acid", "acide benzoïque"},
                     {"benzoic acid anhydride", "benzoïque acide anhydride"},
                     {"acetic acid; water", "acide acétique; eau"},
                     {"acetic acid;water", "acide acétique; eau"},
                     {"water; acetic acid", "eau; acide acétique"},
                     {"acetic acid anhydride", "acétique acide anhydride"},
                     {"acid", "acide"},
                     {"ethyl acetate", "éthyle acetate"},
                     {"diethyl ether", "diéthyle éther"},
                     {"carbon", "carbone"},
                     {"tin", "étain"},
                     {"carbon dioxide", "carbon dioxide"},
                     {"tin chloride", "tin chloride"},
                     {"acetaldehyde", "aldéhyde acétique"},
                     {"actinium", "actinium"},
                     {"protactinium", "protactinium"},
                     {"methane", "méthane"},
                     {"ethanol", "éthanol"},
                     {"ethene", "éthène"},
                     {"ethylene", "éthylène"},
                     {"2-methylpropan-1-ol", "2-méthylpropan-1-ol"},
                     {"propan-2-one", "propan-2-one"},
                     {"hexanoic acid", "acide hexanoic"},
                     {"selenophene", "sélénophéne"},
                     {"urea", "urée"},
                     {"", ""},
                 });
  // A Latin-1 byte before a hexadecimal digit stays two bytes.
  EXPECT_EQ(ZQIUPAC::TranslateToFrench("urea"), std::string("ur\xE9" "e"));
}

TEST(RomanianTranslator, WorkedExamples) {
  ExpectExamples("TranslateToRomanian", ZQIUPAC::TranslateToRomanian,
                 {
                     {"tin", "staniu"},
                     {"tin; water", R"(staniu; ap\u0103)"},
                     {"tin(4+) chloride", "tin(4+) chloride"},
                     {"boronic acid", "boric acid"},
                     {"antimony", "stibiu"},
                     {"copper", "cupru"},
                     {"gold", "aur"},
                     {"iron", "fier"},
                     {"lead", "plumb"},
                     {"mercury", "mercur"},
                     {"nitrogen", "azot"},
                     {"silver", "argint"},
                     {"tungsten", "wolfram"},
                     {"platinum", R"(platin\u0103)"},
                     {"water", R"(ap\u0103)"},
                     {"lawrencium", R"(lawren\u0163iu)"},
                     {"lutetium", R"(lute\u0163iu)"},
                     {"promethium", R"(prome\u0163iu)"},
                     {"strontium", R"(stron\u0163iu)"},
                     {"technetium", R"(techne\u0163iu)"},
                     {"methane", "methane"},
                     {"benzene", "benzen"},
                     {"4-nitrotoluene", "4-nitrotoluen"},
                     {"chlorobenzene", "chlorobenzen"},
                     {"sodium chloride", "sodiu chloride"},
                     {"iron(3+) oxide", "fier(3+) oxide"},
                     {"silicon dioxide", "siliciu dioxide"},
                     {"platinum(2+)", R"(platin\u0103(2+))"},
                     {"", ""},
                 });
  // An escape is six ASCII bytes.
  EXPECT_EQ(ZQIUPAC::TranslateToRomanian("water"), std::string("\x61\x70\x5C\x75\x30\x31\x30\x33", 8));
}

// In Greek, letters with no Greek row pass through, such as the u in "uracil" and the h in
// "dihydro". Upper-case "BLAH" and the "$" code stay untouched.
TEST(GreekTranslator, WorkedExamples) {
  ExpectExamples(
      "TranslateToGreek", ZQIUPAC::TranslateToGreek,
      {
          {"pyridine", R"(\u03c0\u03c5\u03c1\u03b9\u03b4\u03b9\u03bd\u03b5)"},
          {"uracil", R"(u\u03c1\u03b1\u03ba\u03b9\u03bb)"},
          {"methanol", R"(\u03bc\u03b5\u03b8\u03b1\u03bd\u03cc\u03bb\u03b7)"},
          {"thiophene", R"(\u03b8\u03b9\u03bf\u03c6\u03ad\u03bd\u03b9\u03bf)"},
          // Locant and fusion letters and "$" codes are no words.
          {"-o-", "-o-"},
          {"naphtho[2,3-b]furan", R"(\u03bd\u03b1\u03c6\u03b8\u03bf[2,3-b]\u03c6u\u03c1\u03b1\u03bd)"},
          {"$l", "$l"},
          {"3a,4-dihydro", R"(3a,4-\u03b4\u03b9h\u03c5\u03b4\u03c1\u03bf)"},
          {"BLAH", "BLAH"},
          {"sulfur", R"(\u03b8\u03b5\u03af\u03bf)"},
          {"sulphur", R"(\u03b8\u03b5\u03af\u03bf)"},
          {"methane", R"(\u03bc\u03b5\u03b8\u03ac\u03bd\u03b9\u03bf)"},
          {"hexane", R"(\u03b5\u03be\u03ac\u03bd\u03b9\u03bf)"},
          {"2-methylpropane", R"(2-\u03bc\u03b5\u03b8\u03c5\u03bb\u03bf\u03c0\u03c1\u03bf\u03c0\u03ac\u03bd\u03b9\u03bf)"},
          {"ethanol", R"(\u03b1\u03b9\u03b8\u03b1\u03bd\u03cc\u03bb\u03b7)"},
          {"propan-2-ol", R"(\u03c0\u03c1\u03bf\u03c0\u03b1\u03bd-2-\u03bf\u03bb)"},
          {"1H-indole", R"(1H-\u03b9\u03bd\u03b4\u03bf\u03bb\u03b5)"},
          {"water; ethanol", R"(\u03bd\u03b5\u03c1\u03cc; \u03b1\u03b9\u03b8\u03b1\u03bd\u03cc\u03bb\u03b7)"},
          {"vanillin", R"(v\u03b1\u03bd\u03b9\u03bb\u03bb\u03b9\u03bd)"},
          {"", ""},
      });
}

// In Slovak, "kyselina" goes in front of the acid's adjective except when "anhydride" follows, and
// the bare word "acid" stays English. č and ž lie above U+00FF and appear as escapes, while á and
// í stay single Latin-1 bytes.
TEST(SlovakTranslator, WorkedExamples) {
  ExpectExamples("TranslateToSlovak", ZQIUPAC::TranslateToSlovak,
                 {
                     {"benzoic acid", "kyselina benzoová"},
                     {"2-hydroxypropanoic acid", "kyselina 2-hydroxypropánová"},
                     {"benzoic acid anhydride", "kyselina benzoová anhydride"},
                     {"acid", "acid"},
                     {"ethan-1-ol", "etán-1-ol"},
                     {"ethanol", "etanol"},
                     {"carbon dioxide", "carbon dioxide"},
                     {"hydrogen cyanide", "kyanovodík"},
                     {"copper", "med'"},
                     {"mercury", "ortut'"},
                     {"methane", "metán"},
                     {"2-methylpropane", "2-metylpropán"},
                     {"but-2-ene", "but-2-én"},
                     {"propan-2-one", "propán-2-ón"},
                     {"cyclohexane", "cyklohexán"},
                     {"quinoline", "chinolín"},
                     {"acetic acid; water", "kyselina octová; voda"},
                     {"water; acetic acid", "voda; kyselina octová"},
                     {"sodium chloride", "sodík chloride"},
                     {"copper(2+) sulfate", "med'(2+) sulfate"},
                     {"carbon", "uhlík"},
                     {"sulfur", "síra"},
                     {"tin", "cín"},
                     {"formic acid", R"(kyselina mrav\u010dia)"},
                     {"iron", R"(\u017eelezo)"},
                     {"", ""},
                 });
}

// In Welsh the acid word moves forward as "asid" only after a stem: "acid" alone and "acid water"
// keep it as written. "tin" is translated on its own but not before "chloride".
TEST(WelshTranslator, WorkedExamples) {
  ExpectExamples("TranslateToWelsh", ZQIUPAC::TranslateToWelsh,
                 {
                     {"benzoic acid", "asid bensoic"},
                     {"butanedioic acid", "asid biwtandeuoig"},
                     {"acetic anhydride", "anhydrid asetig"},
                     {"benzoic acid anhydride", "anhydrid asid bensoic"},
                     {"acid", "acid"},
                     {"acid water", "acid d\\u0175r"},
                     {"ethyl acetate", "ethyl asetad"},
                     {"ethyl acetate hydrate", "ethyl asetate hydrad"},
                     {"diethyl ether", "deuethyl ether"},
                     {"pyridine", "pyrideune"},
                     {"sodium chloride", "sodiwm clorid"},
                     {"iron(3+) oxide", "haearn(3+) ocsid"},
                     {"tin", "tun"},
                     {"tin chloride", "tin clorid"},
                     {"methane", "methan"},
                     {"hexane", "hecsan"},
                     {"2-methylpropane", "2-methylpropan"},
                     {"ethanol", "ethanol"},
                     {"1H-indole", "1H-indole"},
                     {"acetic acid; water", "asid asetig; d\\u0175r"},
                     {"acetic acid;water", "asid asetig; d\\u0175r"},
                     {"water; acetic acid", "d\\u0175r; asid asetig"},
                     {"2-methylpropanoic acid", "asid 2-methylpropanoig"},
                     {"benzene-1,2-dicarboxylic acid", "asid bensen-1,2-deugarbocsylig"},
                     {"epoxy", "epocsi"},
                     {"manganese", "manganîs"},
                     {"iodine", "ïodin"},
                     {"", ""},
                 });
  // î and ï are the single bytes EE and EF; the escape stays six bytes.
  EXPECT_EQ(ZQIUPAC::TranslateToWelsh("manganese iodine"), "mangan\xEEs \xEFodin");
  // The output holds a backslash, a u and four digits, so the C++ literal doubles the backslash;
  // Latin1 leaves these ASCII bytes as they are.
  EXPECT_EQ(ZQIUPAC::TranslateToWelsh("water"), "d\\u0175r");
}

// In Irish, alternate spellings such as aluminum and aluminium, cesium and caesium, or
// praseodymium and praeseodymium each give one Irish word. "ammonium" on its own and in "ammonium
// chloride" come out differently.
TEST(IrishTranslator, WorkedExamples) {
  ExpectExamples("TranslateToIrish", ZQIUPAC::TranslateToIrish,
                 {
                     {"benzoic acid", "searbh beinseonach"},
                     {"sulfuric acid", "searbh ruibheach"},
                     {"acid", "acid"},
                     {"formic acid", "aigéad seangánach"},
                     {"propan-2-one", "propan-2-ón"},
                     {"ammonium", "ammoniam"},
                     {"ammonium chloride", "ammonium clóríd"},
                     {"tin", "stán"},
                     {"methyl", "meitil"},
                     {"ethyl", "eitil"},
                     {"aluminum", "alúmanam"},
                     {"aluminium", "alúmanam"},
                     {"cesium", "caeisiam"},
                     {"caesium", "caeisiam"},
                     {"praseodymium", "praiséidimiam"},
                     {"praeseodymium", "praiséidimiam"},
                     {"methane", "meiteán"},
                     {"hexane", "heicseán"},
                     {"2-methylpropane", "2-meitilpropán"},
                     {"ethene", "eitéin"},
                     {"ethanol", "ethanol"},
                     {"ethyne", "ethyne"},
                     {"acetic acid; water", "searbh aiceatach; uisce"},
                     {"water;acetic acid", "uisce; searbh aiceatach"},
                     {"sodium chloride", "sóidiam clóríd"},
                     {"calcium carbonate", "cailciam carbónáit"},
                     {"potassium nitrate", "potaisiam níotráit"},
                     {"pyridine", "pyridín"},
                     {"uranium(6+)", "uráiniam(6+)"},
                     {"", ""},
                 });
  // A Latin-1 byte before a hexadecimal digit stays two bytes.
  EXPECT_EQ(ZQIUPAC::TranslateToIrish("chloride"), std::string("cl\xF3r\xED" "d"));
  // A C++ hexadecimal escape takes every hexadecimal digit that follows it, so "\xE9" is closed
  // before "ad". "\xE1" needs no split because n follows it.
  EXPECT_EQ(ZQIUPAC::TranslateToIrish("formic acid"), std::string("aig\xE9" "ad seang\xE1nach"));
}

// In Swedish, salt and ester names fuse into one word, also after a charge as in "tin(2+)klorid",
// while "iodide ion" keeps its blank. Stems such as "atetra" or "octium" are listed to show they
// pass through unchanged.
TEST(SwedishTranslator, WorkedExamples) {
  ExpectExamples("TranslateToSwedish", ZQIUPAC::TranslateToSwedish,
                 {
                     {"ethyl bromide", "etylbromid"},
                     {"diethyl ether", "dietyleter"},
                     {"sodium chloride", "natriumklorid"},
                     {"carbon dioxide", "koldioxid"},
                     {"propanoic acid", "propansyra"},
                     {"benzoic acid", "bensoesyra"},
                     {"acetic acid", "ättiksyra"},
                     {"iodide ion", "iodid ion"},
                     {"tin(2+) chloride", "tin(2+)klorid"},
                     {"carbon", "kol"},
                     {"tin", "tenn"},
                     {"atetra", "atetra"},
                     {"borono", "borono"},
                     {"coronen", "coronen"},
                     {"octium", "octium"},
                     {"oxyl", "oxyl"},
                     {"quadium", "quadium"},
                     {"silec", "silec"},
                     {"silep", "silep"},
                     {"acephenanthrylen", "acefenatrylen"},
                     {"acephenanthrylene", "acefenatrylen"},
                     {"glycol", "glkol"},
                     {"androgen", "androgener"},
                     {"methane", "metan"},
                     {"cyclohexane", "cyklohexan"},
                     {"octane", "oktan"},
                     {"1H-indole", "1H-indol"},
                     {"2-aminobenzoic acid", "2-aminobensoesyra"},
                     {"ammonium chloride", "ammoniumklorid"},
                     {"sec-butyl alcohol", "sek-butylalkohol"},
                     {"sodium hydride; water", "natriumhydrid; vatten"},
                     {"", ""},
                 });
  // These names have rows with and without their final e that write the
  // same word.
  for (const char* stem : {"acephenanthrylen", "acridin", "coronen", "cuban", "cumen", "phenanthridin",
                           "phenanthrolin", "phenanthrylen", "quinuclidin"}) {
    // Builds the spelling with the final e from the bare stem.
    const std::string with_e = std::string(stem) + "e";
    // Both spellings must translate to the same text.
    EXPECT_EQ(ZQIUPAC::TranslateToSwedish(with_e.c_str()), ZQIUPAC::TranslateToSwedish(stem)) << stem;
    // That text must end in n, so the appended e never appears in the Swedish word.
    EXPECT_EQ(ZQIUPAC::TranslateToSwedish(with_e.c_str()).back(), 'n') << stem;
  }
}

// In Italian, "carbon monoxide" fuses into one word while "ethyl acetate" keeps its blank.
// "arsenic acid" moves the acid word forward but leaves "arsenic" untranslated, whereas the bare
// word becomes "arsenico".
TEST(ItalianTranslator, WorkedExamples) {
  ExpectExamples("TranslateToItalian", ZQIUPAC::TranslateToItalian,
                 {
                     {"acetic acid", "acido acetico"},
                     {"2-hydroxybenzoic acid; water", "acido 2-idrossibenzoico; acqua"},
                     {"water; 2-hydroxybenzoic acid", "acqua; acido 2-idrossibenzoico"},
                     {"acetic acid anhydride", "acetico acido anidride"},
                     {"arsenic acid", "acido arsenic"},
                     {"arsenic", "arsenico"},
                     {"methane", "metano"},
                     {"hexane", "esano"},
                     {"heptane", "eptano"},
                     {"methyl", "metile"},
                     {"ethyl acetate", "etil acetato"},
                     {"ethanol", "etanolo"},
                     {"2-methylpropan-2-ol", "2-metilpropan-2-olo"},
                     {"1H-indole", "1H-indolo"},
                     {"carbon", "carbonio"},
                     {"carbon monoxide", "carboniomonoxide"},
                     {"manganese", "manganese"},
                     {"fluorobenzene", "fluobenzeno"},
                     {"BLAH", "BLAH"},
                     {"", ""},
                 });
}

// In German, prefix-like stems such as "hepta", "oxa" and "zinca" pass unchanged although "zinc"
// is translated. "acetic anhydride" and "acetic acid anhydride" differ only in the umlaut, and
// "sodium chloride hydrate" keeps the blanks that "sodium chloride" loses.
TEST(GermanTranslator, WorkedExamples) {
  ExpectExamples("TranslateToGerman", ZQIUPAC::TranslateToGerman,
                 {
                     {"acetic acid", "essigsäure"},
                     {"ethyl formate", "ethylformiat"},
                     {"sodium chloride", "natriumchlorid"},
                     {"sodium chloride hydrate", "natrium chlorid hydrat"},
                     {"butanoic acid", "butansäure"},
                     {"hydrogen chloride", "chlorwasserstoff"},
                     {"carbonic acid", "kohlensäure"},
                     {"carbon", "kohlenstoff"},
                     {"carbon dioxide", "kohlenstoff dioxid"},
                     {"boron", "bor"},
                     {"borono", "borono"},
                     {"zinc", "zink"},
                     {"zinca", "zinca"},
                     {"aneopentyl", "aneopentyl"},
                     {"carbonyl", "carbonyl"},
                     {"cobalta", "cobalta"},
                     {"hepta", "hepta"},
                     {"hexa", "hexa"},
                     {"heneicos", "heneicos"},
                     {"octa", "octa"},
                     {"oxa", "oxa"},
                     {"oxy", "oxy"},
                     {"penta", "penta"},
                     {"tetra", "tetra"},
                     {"thia", "thia"},
                     {"acetic anhydride", "essigsaureanhydrid"},
                     {"acetic acid anhydride", "essigsäureanhydrid"},
                     {"gadolinium", "gandolinium"},
                     {"nitrosyl chloride", "königwasser"},
                     {"methane", "methan"},
                     {"ethyne", "ethin"},
                     {"but-2-yne", "but-2-in"},
                     {"propan-2-one", "propan-2-on"},
                     {"2-methylpropan-2-ol", "2-methylpropan-2-ol"},
                     {"benzene", "benzol"},
                     {"1,2-dimethylbenzene", "1,2-dimethylbenzol"},
                     {"quinoline", "chinolin"},
                     {"quinolin-2-ol", "chinolin-2-ol"},
                     {"iron(3+) chloride", "eisen(3+)chlorid"},
                     {"tin", "zinn"},
                     {"tin dichloride", "tin dichlorid"},
                     {"ethyl acetate", "ethyl acetat"},
                     {"sodium chloride; water", "natriumchlorid; wasser"},
                     {"", ""},
                 });
}

// In Spanish, a moved anion word is joined to the rest with "de", as in "cloruro de sodio" and
// "óxido de hierro(3+)".
TEST(SpanishTranslator, WorkedExamples) {
  ExpectExamples("TranslateToSpanish", ZQIUPAC::TranslateToSpanish,
                 {
                     // Acid and anion words at the end of a component go in front of it.
                     {"benzoic acid", "ácido benzoico"},
                     {"sodium chloride", "cloruro de sodio"},
                     {"iron(3+) oxide", "óxido de hierro(3+)"},
                     {"pyridine hydrochloride", "clorhidrato de piridina"},
                     {"2-aminoacetic acid", "ácido 2-aminoacético"},
                     {"hydrogen chloride", "cloruro de hidrógeno"},
                     {"acetic acid; water", "ácido acético; agua"},
                     {"calcium oxide; water", "óxido de calcio; agua"},
                     // Elsewhere they are ordinary rows; other salt words keep the English order.
                     {"benzoic acid anhydride", "benzoico ácido anhidruro"},
                     {"potassium hydroxide", "potasio hidróxido"},
                     {"acid", "ácido"},
                     {"ethyl acetate", "etil acétato"},
                     // End and not-end pairs.
                     {"tert-butyl", "terc-butilo"},
                     {"benzyl", "bencilo"},
                     {"benzyl alcohol", "bencil alcohol"},
                     {"chloroform x", "cloroformox"},
                     {"carbon dioxide", "carbono dióxido"},
                     {"tin", "estaño"},
                     // Stored forms.
                     {"bromoform", "bromoform"},
                     {"iodoform", "yodoform"},
                     {"chloroform", "cloroformo"},
                     {"boronic", "borônico"},
                     {"heneicos", "eneicos"},
                     {"myrisit", "mirist"},
                     {"methane", "metano"},
                     {"2-methylpropane", "2-metilpropano"},
                     {"ethene", "eteno"},
                     {"1H-indole", "1H-indol"},
                     {"propan-2-ol", "propan-2-ol"},
                     {"", ""},
                 });
}

// In Hungarian, salt, ether and ester names join with a hyphen, as in "nátrium-klorid", yet
// "methyl benzoate" and "pyridine hydrochloride" keep a blank. ű and ő lie above U+00FF and appear
// as escapes.
TEST(HungarianTranslator, WorkedExamples) {
  ExpectExamples("TranslateToHungarian", ZQIUPAC::TranslateToHungarian,
                 {
                     {"benzoic acid", "benzoesav"},
                     {"acetic acid", "ecetsav"},
                     {"hexanoic acid", "hexánsav"},
                     {"sodium chloride", "nátrium-klorid"},
                     {"diethyl ether", "dietil-éter"},
                     {"carbon", "szén"},
                     {"carbon dioxide", "karbon dioxid"},
                     {"anthracene", "antracén"},
                     {"anthracen-9-yl", "antracén-9-il"},
                     {"heneicos", "heneicos"},
                     {"octium", "octium"},
                     {"methane", "metán"},
                     {"ethanol", "etanol"},
                     {"cyclohexane", "ciklohexán"},
                     {"2-methylbut-2-ene", "2-metilbut-2-én"},
                     {"1-chloropropane", "1-klórpropán"},
                     {"propan-2-one", "propán-2-on"},
                     {"butan-2-one oxime", "bután-2-on-oxim"},
                     {"pyridine", "piridin"},
                     {"pyridine hydrochloride", "piridin hidroklorid"},
                     {"ethyl acetate", "etil-acetát"},
                     {"methyl benzoate", "metil benzoát"},
                     {"curium", R"(k\u0171rium)"},
                     {"succinic acid", R"(borostyánk\u0151sav)"},
                     {"benzene", "benzol"},
                     {"naphthalene", "naftalin"},
                     {"", ""},
                 });
}

// In Polish, the O and S letters of a thioic acid go to the front together with "kwas". "phenyl"
// followed by a stem gains a linking o, as in "fenylometanol".
TEST(PolishTranslator, WorkedExamples) {
  ExpectExamples("TranslateToPolish", ZQIUPAC::TranslateToPolish,
                 {
                     {"benzoic acid", "kwas benzoesowy"},
                     {"acetic acid", "kwas octowy"},
                     {"2-hydroxybenzoic acid; water", "kwas 2-hydroksybenzoesowy; woda"},
                     {"ethanethioic O-acid", "O-kwas etanotiowy"},
                     {"ethanethioic S-acid", "S-kwas etanotiowy"},
                     {"benzoic acid anhydride", "benzoesowy kwas bezwodnik"},
                     {"methyl", "metyl"},
                     {"phenylmethanol", "fenylometanol"},
                     {"2-phenylethanol", "2-fenyloetanol"},
                     {"methane", "metan"},
                     {"ethane-1,2-diol", "etano-1,2-diol"},
                     {"but-2-ene", "but-2-en"},
                     {"hydrogen cyanide", "cyjanowodor"},
                     {"tin chloride", "cynachlorek"},
                     {"lead", R"(o\u0142ów)"},
                     {"BLAH", "BLAH"},
                     {"", ""},
                 });
  // A Latin-1 byte right after an escape's last hexadecimal digit.
  EXPECT_EQ(ZQIUPAC::TranslateToPolish("lead"), std::string("\x6F\x5C\x75\x30\x31\x34\x32\xF3\x77", 9));
}

// In Russian, Latin letters without a row stay, such as the q in "quinoline". "sulfur" on its own
// and before "(2-)" take different endings, and locants, "$" codes and fusion brackets are kept.
TEST(RussianTranslator, WorkedExamples) {
  ExpectExamples(
      "TranslateToRussian", ZQIUPAC::TranslateToRussian,
      {
          {"pyridine", R"(\u043f\u0438\u0440\u0438\u0434\u0438\u043d)"},
          {"quinoline", R"(q\u0443\u0438\u043d\u043e\u043b\u0438\u043d)"},
          {"1H-indole", R"(1H-\u0438\u043d\u0434\u043e\u043b)"},
          {"4aH-carbazole", R"(4aH-\u043a\u0430\u0440\u0431\u0430\u0437\u043e\u043b)"},
          {"2H-pyran", R"(2H-\u043f\u0438\u0440\u0430\u043d)"},
          {"naphtho[2,3-b]furan", R"(\u043d\u0430\u0444\u0442\u043e[2,3-b]\u0444\u0443\u0440\u0430\u043d)"},
          {"$l-alanine", R"($l-\u0430\u043b\u0430\u043d\u0438\u043d)"},
          {"o-xylene", R"(o-\u043a\u0441\u0438\u043b\u0435\u043d\u0435)"},
          {"-o-", "-o-"},
          {"BLAH", "BLAH"},
          {"sulfur", R"(\u0441\u0435\u0440\u0430)"},
          {"sulfur(2-)", R"(\u0441\u0435\u0440\u044b(2-))"},
          {"acetic acid", R"(\u0443\u043a\u0441\u0443\u0441\u043d\u0430\u044f \u043a\u0438\u0441\u043b\u043e\u0442\u0430)"},
          {"sodium chloride", R"(\u043d\u0430\u0442\u0440\u0438\u0439 \u0447\u043b\u043e\u0440\u0438\u0434\u0435)"},
          {"carbon disulfide", R"(\u0441\u0435\u0440\u043e\u0443\u0433\u043b\u0435\u0440\u043e\u0434)"},
          {"methane", R"(\u043c\u0435\u0442\u0430\u043d)"},
          {"ethanol", R"(\u044d\u0442\u0430\u043d\u043e\u043b)"},
          {"hexane", R"(\u0433\u0435\u043a\u0441\u0430\u043d)"},
          {"water; ethanol", R"(\u0432\u043e\u0434\u0430; \u044d\u0442\u0430\u043d\u043e\u043b)"},
          {"", ""},
      });
}

// Every translated character here lies above U+00FF, so each expected text is escapes and ASCII
// only, and Latin1 leaves it unchanged.
TEST(ChineseTranslator, WorkedExamples) {
  ExpectExamples(
      "TranslateToChinese", ZQIUPAC::TranslateToChinese,
      {
          {"methane", R"(\u7532\u70f7)"},
          {"ethanol", R"(\u4e59\u9187)"},
          {"benzene", R"(\u82ef)"},
          {"2-methylpropan-1-ol", R"(2-\u7532\u57fa\u4e19-1-\u9187)"},
          {"propan-2-one", R"(\u4e19-2-\u916e)"},
          {"naphthalen-2-ol", R"(\u8418-2-\u9187)"},
          // cis- and trans- are words; the descriptors E and Z stay as they
          // are in a stereodescriptor list.
          {"(E)-but-2-ene", R"((E)-\u4e01-2-\u70ef)"},
          {"cis-but-2-ene", R"(\u9806-\u4e01-2-\u70ef)"},
          {"(2Z)", "(2Z)"},
          {"Z-but-2-ene", R"(\u9806-\u4e01-2-\u70ef)"},
          // Stems against multiplying prefixes, by longest match.
          {"hexane", R"(\u5df1\u70f7)"},
          {"hexachlorobenzene", R"(\u516d\u6c2f\u82ef)"},
          {"buta-1,3-diene", R"(\u4e01-1,3-\u4e8c\u70ef)"},
          {"undec", R"(\u5341\u4e00\u70f7)"},
          {"octane", R"(\u8f9b\u70f7)"},
          // Blanks: swallowed by rules that begin with one, copied otherwise.
          {"acetic acid", R"(\u918b\u9178)"},
          {"phenyl isocyanate", R"(\u82ef\u57fa\u5f02\u6c30\u9178\u916f)"},
          {"ethyl acetate", R"(\u4e59\u57fa \u918b\u9178\u916f)"},
          // Words without a rule, and end-only rules.
          {"sodium chloride", R"(\u94a0 chloride)"},
          {"carbon dioxide", R"(carbon \u4e8c\u6c27\u5316\u7269)"},
          {"ununhexium", "ununhexium"},
          {"", ""},
      });
}

// In Japanese, "beta" becomes the Greek letter β written as an escape, while letters without a
// row, as in "jqwx" and "BLAH", pass through.
TEST(JapaneseTranslator, WorkedExamples) {
  ExpectExamples(
      "TranslateToJapanese", ZQIUPAC::TranslateToJapanese,
      {
          {"methane", R"(\u30e1\u30bf\u30f3)"},
          {"benzene", R"(\u30d9\u30f3\u30bc\u30f3)"},
          {"ethanol", R"(\u30a8\u30bf\u30ce\u30fc\u30eb)"},
          {"acetic acid", R"(\u9162\u9178)"},
          {"ethanoic acid", R"(\u30a8\u30bf\u30f3\u9178)"},
          // The blank after ";" stays a blank; a lone blank becomes "=".
          {"2-hydroxybenzoic acid; water", R"(2-\u30d2\u30c9\u30ed\u30ad\u30b7\u5b89\u606f\u9999\u9178; \u6c34)"},
          {"ethyl acetate", R"(\u30a8\u30c1\u30eb=\u30a2\u30bb\u30c8\u30a2\u30c8)"},
          {"carbon dioxide", R"(\u70ad\u7d20=\u30b8\u30aa\u30ad\u30b7\u30c9)"},
          {"2-methylpropan-2-ol", R"(2-\u30e1\u30c1\u30eb\u30d7\u30ed\u30d1\u30f3-2-\u30aa\u30fc\u30eb)"},
          {"1H-indole", R"(1H-\u30a4\u30f3\u30c9\u30fc\u30eb)"},
          // Identity rows keep locants and fusion letters.
          {"benzo[b]thiophene", R"(\u30d9\u30f3\u30be[b]\u30c1\u30aa\u30d5\u30a7\u30f3)"},
          {"4a,8a-dihydronaphthalene", R"(4a,8a-\u30b8\u30d2\u30c9\u30ed\u30ca\u30d5\u30bf\u30ec\u30f3)"},
          {"o-tolyl", R"(o-\u30c8\u30ea\u30eb)"},
          {"o-xylene", R"(o-\u30ad\u30b7\u30ec\u30f3)"},
          {"$l^{5}-phosphane", R"($l^{5}-\u30db\u30b9\u30d5\u30a1\u30f3)"},
          {"beta-alanine", R"(\u03b2-\u30a2\u30eb\u30a2\u30cb\u30f3)"},
          {"hydrogen", R"(\u6c34\u7d20)"},
          {"jqwx", "jqwx"},
          {"BLAH", "BLAH"},
          {"", ""},
      });
}

}  // namespace
