// The cyclic-parent step: at the start of a word it tries the ring
// nomenclatures in a fixed order (replacement prefixes before a von Baeyer or
// spiro skeleton, a named ring system, a Hantzsch-Widman name, then a
// prefixed ring or cycloalkane) and leaves the built parent in
// assemblyFragment with its parent kind: 1 and 2 complete words, 3 and 4
// stems completed by "E"; 2 and 4 take indicated hydrogen.

#include <array>
#include <cstdint>
#include <memory>

#include "chem/model/graph_handles.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/perceive/bond_walk.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/chain_word.h"
#include "iupac/parse/locant_reader.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/ring_names.h"

namespace ZQIUPAC {

namespace {

// How a ring word is read; the numbers follow the dispatch table.
enum class Row : std::uint8_t {
  // Zero, so the value-initialized table gives this row to every token not entered in RowTable;
  // such a token reaches the Hantzsch-Widman reader at the end of ParseRingSystemName, after the
  // elided-"O" fusion attempt, which for this row needs a mancude ring.
  kOther = 0,       // not a ring word: a Hantzsch-Widman name may start here
  kDefault9 = 2,    // read, prefix, default 9, build; kind 4
  kPrefixOnly = 3,  // a fusion prefix and nothing else
  kDefault1 = 4,    // read, prefix, default 1, build; kind 4
  kFuran = 5,       // read, prefix, build; kind 2
  kPyran = 6,       // read, prefix, default 2, build; kind 2
  kYlium = 7,       // ionic, read, build; kind 2
  kPlain2 = 8,      // read, build; kind 2
  kPlain3 = 9,      // read, build; kind 3
  kPlain1 = 10,     // read, build; kind 1
  kBenzopyran = 11,  // read, prefix, default 1, build; kind 2
  kPlain4 = 12,     // read, build; kind 4
  // Refused when an acid suffix follows, like kAcidAware; otherwise built with kind 2 and never
  // tried as a fusion prefix.
  kAnthranil = 13,
  kDefault4 = 14,   // read, prefix, default 4, build; kind 4
  // Only ever tried as the first component of a fusion name; when that fails the word goes on to
  // the Hantzsch-Widman reader.
  kBenzo = 15,
  kDefault2 = 16,   // read, prefix, default 2, build; kind 4
  // "CYCLO" followed by a ring-size stem, read as an aromatic carbocycle of that size.
  kCyclo = 17,
  kSteroid = 18,
  kDefault5 = 19,   // read, default 5, build; kind 4
  kGlyoxaline = 20,  // read, default 1, build; kind 2
  kDefault7 = 21,   // read, prefix, default 7, build; kind 4
  kDefault10 = 22,  // read, prefix, default 10, build; kind 4
  kDefault10K2 = 23,  // read, prefix, default 10, build; kind 2
  kAcidAware = 24,  // as kStem unless an acid suffix follows
  kStem = 25,       // read, prefix, build; kind 4
  kTheophylline = 26,  // read, prefix, default 7, build; kind 2
  kPorphine = 27,   // read, default 21 and 23, build; kind 4
  kPorphyrin = 28,  // read, default 21 and 23, build; kind 2
  // Only the "[" token maps here; InfoOf gives it no info, since its case reads the size from the
  // text itself.
  kBracket = 1,     // "[" n "]ANNULEN"
};

// Retained polycycles numbered around a default indicated hydrogen at 9.
constexpr TokenCode kList2[] = {
    Tok::BETA_CARBOLIN,
    Tok::ADENIN,
    Tok::CARBAZOL,
    Tok::FLUOREN,
    Tok::SELENOXANTHEN,
    Tok::TELLUROXANTHEN,
    Tok::THIOXANTHEN,
    Tok::XANTHEN,
};

// Fusion-prefix forms, which carry their connecting vowel.
constexpr TokenCode kList3[] = {
    Tok::L1_3_BENZIMIDAZO,
    Tok::L1_BENZOFURO,
    Tok::L1_BENZOTHIENO,
    Tok::L2_BENZOFURO,
    Tok::L2_BENZOTHIENO,
    Tok::ACENAPHTHO,
    Tok::ANTHRA,
    Tok::BENZIMIDAZO,
    Tok::BENZOFURO,
    Tok::FURO,
    Tok::IMIDAZO,
    Tok::ISOBENZOFURO,
    Tok::ISOQUINO,
    Tok::NAPHTHO,
    Tok::PERYLO,
    Tok::PHENANTHRO,
    Tok::PYRIDO,
    Tok::PYRIMIDO,
    Tok::QUINO,
    Tok::THIENO,
};

// Default indicated hydrogen at 1.
constexpr TokenCode kList4[] = {
    Tok::L1_3_BENZIMIDAZOL,
    Tok::L1_PYRINDEN,
    Tok::L1_PYRINDIN,
    Tok::L2_PYRINDEN,
    Tok::L2_PYRINDIN,
    Tok::ARSINDOL,
    Tok::BENZIMIDAZOL,
    Tok::GUANAZOL,
    Tok::IMIDAZOL,
    Tok::INDAZOL,
    Tok::INDEN,
    Tok::INDOL,
    Tok::ISOCHROMEN,
    Tok::ISOSELENOCHROMEN,
    Tok::ISOTELLUROCHROMEN,
    Tok::ISOTHIOCHROMEN,
    Tok::PERIMIDIN,
    Tok::PHENALEN,
    Tok::PHOSPHINDOL,
    Tok::PYRAZOL,
    Tok::PYRINDEN,
    Tok::PYRINDIN,
    Tok::PYRROL,
    Tok::PYRROLIZIN,
    Tok::TETRAZOL,
};

// The furans.
constexpr TokenCode kList5[] = {
    Tok::L1_BENZOFURAN,
    Tok::L2_BENZOFURAN,
    Tok::BENZOFURAN,
    Tok::BENZOTHIOFURAN,
    Tok::FURAN,
    Tok::ISOBENZOFURAN,
    Tok::THIOFURAN,
};

// The pyrans: default indicated hydrogen at 2.
constexpr TokenCode kList6[] = {
    Tok::L1_BENZOPYRAN,
    Tok::L1_BENZOSELENOPYRAN,
    Tok::L1_BENZOTELLUROPYRAN,
    Tok::L1_BENZOTHIOPYRAN,
    Tok::BENZOPYRAN,
    Tok::BENZOSELENOPYRAN,
    Tok::BENZOTELLUROPYRAN,
    Tok::BENZOTHIOPYRAN,
    Tok::PYRAN,
    Tok::SELENOPYRAN,
    Tok::TELLUROPYRAN,
    Tok::THIOPYRAN,
};

// Cations ending in "YLIUM".
constexpr TokenCode kList7[] = {
    Tok::L1_BENZOPYRYLIUM,
    Tok::L1_BENZOSELENOPYRYLIUM,
    Tok::L1_BENZOTELLUROPYRYLIUM,
    Tok::L1_BENZOTHIOPYRYLIUM,
    Tok::L2_BENZOPYRYLIUM,
    Tok::L2_BENZOSELENOPYRYLIUM,
    Tok::L2_BENZOTELLUROPYRYLIUM,
    Tok::L2_BENZOTHIOPYRYLIUM,
    Tok::BENZOPYRYLIUM,
    Tok::BENZOSELENOPYRYLIUM,
    Tok::BENZOTELLUROPYRYLIUM,
    Tok::BENZOTHIOPYRYLIUM,
    Tok::CHROMENYLIUM,
    Tok::FLAVYLIUM,
    Tok::ISOBENZOPYRYLIUM,
    Tok::ISOBENZOSELENOPYRYLIUM,
    Tok::ISOBENZOTELLUROPYRYLIUM,
    Tok::ISOBENZOTHIOPYRYLIUM,
    Tok::ISOCHROMENYLIUM,
    Tok::ISOSELENOCHROMENYLIUM,
    Tok::ISOTELLUROCHROMENYLIUM,
    Tok::ISOTHIOCHROMENYLIUM,
    Tok::PYRYLIUM,
    Tok::SELENOCHROMENYLIUM,
    Tok::SELENOFLAVYLIUM,
    Tok::SELENOPYRYLIUM,
    Tok::SELENOXANTHYLIUM,
    Tok::TELLUROCHROMENYLIUM,
    Tok::TELLUROFLAVYLIUM,
    Tok::TELLUROPYRYLIUM,
    Tok::TELLUROXANTHYLIUM,
    Tok::THIOCHROMENYLIUM,
    Tok::THIOFLAVYLIUM,
    Tok::THIOPYRYLIUM,
    Tok::THIOXANTHYLIUM,
    Tok::TROPYLIUM,
    Tok::XANTHYLIUM,
};

// Complete names without indicated hydrogen.
constexpr TokenCode kList8[] = {
    Tok::L1_PYRINDANE,
    Tok::L2_PYRIDON,
    Tok::L2_PYRINDANE,
    Tok::L2_THIOURACIL,
    Tok::L4_PYRIDON,
    Tok::L4_THIOURACIL,
    Tok::FULLERENE_C60,
    Tok::FULLERENE_C70,
    Tok::ANILINE,
    Tok::ANISOLE,
    Tok::BENZENE,
    Tok::BENZIDINE,
    Tok::BENZOFURAZAN,
    Tok::BENZOFUROXAN,
    Tok::BENZOL,
    Tok::BENZOPHENONE,
    Tok::BIPHENYL,
    Tok::CARBOSTYRIL,
    Tok::CHROMAN,
    Tok::CORRIN,
    Tok::COUMARAN,
    Tok::COUMARONE,
    Tok::CUMENE,
    Tok::DIBENZO_P_DIOXIN,
    Tok::DIBENZOFURAN,
    Tok::FLAVAN,
    Tok::FURAZAN,
    Tok::FUROXAN,
    Tok::GUANINE,
    Tok::INDAN,
    Tok::INDOXYL,
    Tok::ISOCARBOSTYRIL,
    Tok::ISOCHROMAN,
    Tok::ISOCOUMARIN,
    Tok::ISOFLAVAN,
    Tok::ISOSELENOCHROMAN,
    Tok::ISOTELLUROCHROMAN,
    Tok::ISOTHIOCHROMAN,
    Tok::MESITYLENE,
    Tok::NEOFLAVAN,
    Tok::O_DIOXIN,
    Tok::P_DIOXIN,
    Tok::PHENETOLE,
    Tok::PHENOXASELENIN,
    Tok::PHENOXATELLURIN,
    Tok::PHENOXATHIIN,
    Tok::PHTHALAN,
    Tok::PROPIOPHENONE,
    Tok::PSEUDOINDOXYL,
    Tok::PYRINDAN,
    Tok::SELENOCHROMAN,
    Tok::STILBENE,
    Tok::STYRENE,
    Tok::TELLUROCHROMAN,
    Tok::TETRALIN,
    Tok::THIOANISOLE,
    Tok::THIOCHROMAN,
    Tok::THIOGUANINE,
    Tok::THIOPHENOL,
    Tok::THYMINE,
    Tok::TOLAN,
    Tok::TOLUENE,
    Tok::TOLUOL,
    Tok::URACIL,
};

// Saturated stems completed by "E".
constexpr TokenCode kList9[] = {
    Tok::L1_PYRAZOLIN,
    Tok::L1_PYRROLIN,
    Tok::L2_IMIDAZOLIN,
    Tok::L2_ISOTHIAZOLIN,
    Tok::L2_ISOXAZOLIN,
    Tok::L2_OXAZOLIN,
    Tok::L2_PYRAZOLIN,
    Tok::L2_PYRROLIN,
    Tok::L2_THIAZOLIN,
    Tok::L3_IMIDAZOLIN,
    Tok::L3_ISOTHIAZOLIN,
    Tok::L3_ISOXAZOLIN,
    Tok::L3_OXAZOLIN,
    Tok::L3_PYRAZOLIN,
    Tok::L3_PYRROLIN,
    Tok::L3_THIAZOLIN,
    Tok::L4_IMIDAZOLIN,
    Tok::L4_ISOTHIAZOLIN,
    Tok::L4_ISOXAZOLIN,
    Tok::L4_OXAZOLIN,
    Tok::L4_THIAZOLIN,
    Tok::C60_IH_5_6_FULLERAN,
    Tok::L60_IH_FULLERAN,
    Tok::C70_D5H_6_5_6_FULLERAN,
    Tok::L70_D5H_FULLERAN,
    Tok::ADAMANTAN,
    Tok::ARSINDOLIZIDIN,
    Tok::AZECAN,
    Tok::AZETAN,
    Tok::AZETIDIN,
    Tok::AZIRIDIN,
    Tok::AZOCAN,
    Tok::AZONAN,
    Tok::BORNAN,
    Tok::BORNYLAN,
    Tok::CADMOCEN,
    Tok::CAMPHAN,
    Tok::CHROMOCEN,
    Tok::COBALTOCEN,
    Tok::CUBAN,
    Tok::DODECAHEDRAN,
    Tok::ETHYLENIMIN,
    Tok::EUROPOCEN,
    Tok::FERROCEN,
    Tok::GERMANOCEN,
    Tok::HAFNOCEN,
    Tok::IMIDAZOLIDIN,
    Tok::INDAZOLIDIN,
    Tok::INDOLIZIDIN,
    Tok::ISOSELENAZOLIDIN,
    Tok::ISOTELLURAZOLIDIN,
    Tok::ISOTHIAZOLIDIN,
    Tok::ISOVIOLANTHREN,
    Tok::ISOXAZOLIDIN,
    Tok::MANGANOCEN,
    Tok::MOLYBDENOCEN,
    Tok::MOLYBDOCEN,
    Tok::MORPHOLIN,
    Tok::NICKELOCEN,
    Tok::NIOBOCEN,
    Tok::NORBORNAN,
    Tok::NORBORNYLAN,
    Tok::NORCAMPHAN,
    Tok::NORCARAN,
    Tok::NORPINAN,
    Tok::OSMOCEN,
    Tok::OXAZOLIDIN,
    Tok::OXETAN,
    Tok::OXIRAN,
    Tok::PHOSPHINDOLIZIDIN,
    Tok::PIPERAZIN,
    Tok::PIPERIDIN,
    Tok::PRISMAN,
    Tok::PYRAZOLIDIN,
    Tok::PYRROLIDIN,
    Tok::PYRROLIZIDIN,
    Tok::QUINOLIZIDIN,
    Tok::QUINUCLIDIN,
    Tok::RHODOCEN,
    Tok::RUTHENOCEN,
    Tok::SAMAROCEN,
    Tok::SCANDOCEN,
    Tok::SELENAZOLIDIN,
    Tok::SELENOMORPHOLIN,
    Tok::TELLURAZOLIDIN,
    Tok::TELLUROMORPHOLIN,
    Tok::TETRAZOLIDIN,
    Tok::THIAZOLIDIN,
    Tok::THIETAN,
    Tok::THIIRAN,
    Tok::THIOLAN,
    Tok::THIOMORPHOLIN,
    Tok::TITANOCEN,
    Tok::URANOCEN,
    Tok::VANADOCEN,
    Tok::VIOLANTHREN,
    Tok::YTTROCEN,
    Tok::ZIRCONOCEN,
};

// Complete saturated names.
constexpr TokenCode kList10[] = {
    Tok::L2_1H_PYRIDON,
    Tok::L2_3H_PYRIDON,
    Tok::L2_5H_PYRIDON,
    Tok::L3_2H_PYRIDON,
    Tok::L3_4H_PYRIDON,
    Tok::L3_6H_PYRIDON,
    Tok::L4_1H_PYRIDON,
    Tok::L4_3H_PYRIDON,
    Tok::FULLERANE_C60,
    Tok::FULLERANE_C70,
    Tok::ALLOXAN,
    Tok::AZEPAN,
    Tok::CEPHAM,
    Tok::CEPHEM,
    Tok::DECALIN,
    Tok::HYDANTOIN,
    Tok::PENAM,
    Tok::PENEM,
};

// The 2-benzopyrans: default indicated hydrogen at 1.
constexpr TokenCode kList11[] = {
    Tok::L2_BENZOPYRAN,
    Tok::L2_BENZOSELENOPYRAN,
    Tok::L2_BENZOTELLUROPYRAN,
    Tok::L2_BENZOTHIOPYRAN,
    Tok::ISOBENZOPYRAN,
    Tok::ISOBENZOSELENOPYRAN,
    Tok::ISOBENZOTELLUROPYRAN,
    Tok::ISOBENZOTHIOPYRAN,
};

// Stems that take indicated hydrogen but may not be fusion prefixes.
constexpr TokenCode kList12[] = {
    Tok::L2_OXINDOL,
    Tok::L2_THIOCYTOSIN,
    Tok::L3_OXINDOL,
    Tok::C60_IH_5_6_FULLEREN,
    Tok::L60_IH_FULLEREN,
    Tok::C70_D5H_6_5_6_FULLEREN,
    Tok::L70_D5H_FULLEREN,
    Tok::BILIN,
    Tok::CHOLANTHREN,
    Tok::CYTOSIN,
    Tok::DIOXINDOL,
    Tok::OXINDOL,
    Tok::THEOBROMIN,
    Tok::THIOCYTOSIN,
};

// Stems that take indicated hydrogen without a default.
constexpr TokenCode kList25[] = {
    Tok::L1_2_BENZISOTHIAZOL,
    Tok::L1_2_BENZISOXAZOL,
    Tok::L1_5_NAPHTHYRIDIN,
    Tok::L1_6_NAPHTHYRIDIN,
    Tok::L1_7_NAPHTHYRIDIN,
    Tok::L1_7_PHENANTHROLIN,
    Tok::L1_8_NAPHTHYRIDIN,
    Tok::L1_8_PHENANTHROLIN,
    Tok::L1_9_PHENANTHROLIN,
    Tok::L1_10_PHENANTHROLIN,
    Tok::L1_BENZOSELENOPHEN,
    Tok::L1_BENZOTELLUROPHEN,
    Tok::L1_BENZOTHIOPHEN,
    Tok::L2_1_BENZISOTHIAZOL,
    Tok::L2_1_BENZISOXAZOL,
    Tok::L2_6_NAPHTHYRIDIN,
    Tok::L2_7_NAPHTHYRIDIN,
    Tok::L2_7_PHENANTHROLIN,
    Tok::L2_8_PHENANTHROLIN,
    Tok::L2_9_PHENANTHROLIN,
    Tok::L2_BENZOSELENOPHEN,
    Tok::L2_BENZOTELLUROPHEN,
    Tok::L2_BENZOTHIOPHEN,
    Tok::L3_7_PHENANTHROLIN,
    Tok::L3_8_PHENANTHROLIN,
    Tok::L4_7_PHENANTHROLIN,
    Tok::L6_CIRCULEN,
    Tok::ACEANTHREN,
    Tok::ACEANTHRYLEN,
    Tok::ACENAPHTHEN,
    Tok::ACENAPHTHYLEN,
    Tok::ACEPHENANTHREN,
    Tok::ACEPHENANTHRYLEN,
    Tok::ACRIDARSIN,
    Tok::ACRIDIN,
    Tok::ACRIDOPHOSPHIN,
    Tok::ANTHRACEN,
    Tok::ANTHYRIDIN,
    Tok::ARSANTHREN,
    Tok::ARSANTHRIDIN,
    Tok::ARSINDOLIN,
    Tok::ARSINDOLIZIN,
    Tok::ARSINOLIN,
    Tok::AS_INDACEN,
    Tok::AZANTHREN,
    Tok::AZULEN,
    Tok::BENZISOTHIAZOL,
    Tok::BENZISOXAZOL,
    Tok::BENZOIMIDAZOL,
    Tok::BENZOSELENOPHEN,
    Tok::BENZOTELLUROPHEN,
    Tok::BENZOTHIOPHEN,
    Tok::BIPHENYLEN,
    Tok::BORANTHREN,
    Tok::CHRYSEN,
    Tok::CINNOLIN,
    Tok::CORONEN,
    Tok::DIBENZOSELENOPHEN,
    Tok::DIBENZOTELLUROPHEN,
    Tok::DIBENZOTHIOPHEN,
    Tok::FLUORANTHEN,
    Tok::HEPTACEN,
    Tok::HEPTALEN,
    Tok::HEPTAPHEN,
    Tok::HEXACEN,
    Tok::HEXAHELICEN,
    Tok::HEXAPHEN,
    Tok::INDAZOLIN,
    Tok::INDOLIN,
    Tok::INDOLIZIN,
    Tok::INDOXAZEN,
    Tok::ISOARSINDOLIN,
    Tok::ISOARSINOLIN,
    Tok::ISOBENZOSELENOPHEN,
    Tok::ISOBENZOTELLUROPHEN,
    Tok::ISOBENZOTHIOPHEN,
    Tok::ISOINDOLIN,
    Tok::ISOPHOSPHINDOLIN,
    Tok::ISOPHOSPHINOLIN,
    Tok::ISOQUINOLIN,
    Tok::ISOSELENAZOL,
    Tok::ISOTELLURAZOL,
    Tok::ISOTHIAZOL,
    Tok::ISOXAZOL,
    Tok::NAPHTHACEN,
    Tok::NAPHTHALEN,
    Tok::OCTALEN,
    Tok::OVALEN,
    Tok::OXANTHREN,
    Tok::OXAZOL,
    Tok::PARAXANTHIN,
    Tok::PENTACEN,
    Tok::PENTALEN,
    Tok::PENTAPHEN,
    Tok::PERYLEN,
    Tok::PHENANTHREN,
    Tok::PHENANTHRIDIN,
    Tok::PHENARSAZIN,
    Tok::PHENAZIN,
    Tok::PHENOPHOSPHAZIN,
    Tok::PHOSPHANTHREN,
    Tok::PHOSPHANTHRIDIN,
    Tok::PHOSPHINDOLIN,
    Tok::PHOSPHINDOLIZIN,
    Tok::PHOSPHINOLIN,
    Tok::PHTHALAZIN,
    Tok::PIASELENOL,
    Tok::PIAZTHIOL,
    Tok::PICEN,
    Tok::PLEIADEN,
    Tok::PTERIDIN,
    Tok::PYRANTHREN,
    Tok::PYREN,
    Tok::PYRIDAZIN,
    Tok::PYRIDIN,
    Tok::PYRIMIDIN,
    Tok::QUINAZOLIN,
    Tok::QUINDOLIN,
    Tok::QUININDOLIN,
    Tok::QUINOXALIN,
    Tok::RUBICEN,
    Tok::S_INDACEN,
    Tok::S_TRIAZIN,
    Tok::SELENANTHREN,
    Tok::SELENAZOL,
    Tok::SELENOPHANTHREN,
    Tok::SELENOPHEN,
    Tok::SILANTHREN,
    Tok::TELLURANTHREN,
    Tok::TELLURAZOL,
    Tok::TELLUROPHANTHREN,
    Tok::TELLUROPHEN,
    Tok::TETRACEN,
    Tok::TETRAPHENYLEN,
    Tok::THEBENIDIN,
    Tok::THIANAPHTHEN,
    Tok::THIANTHREN,
    Tok::THIAZOL,
    Tok::THIONAPHTHEN,
    Tok::THIOPHANTHREN,
    Tok::THIOPHEN,
    Tok::TRINAPHTHYLEN,
    Tok::TRIPHENYLEN,
};

// The per-row facts the default case of ParseRingSystemName needs; rows with their own case get
// all zeros from InfoOf.
struct RowInfo {
  bool prefix;       // tried as a fusion prefix when "O" follows
  std::uint8_t def;  // default indicated-hydrogen position, 0 none
  // The parent kind the build returns: 1 and 2 complete words, 3 and 4 stems completed by "E".
  std::uint8_t kind;
  std::uint8_t def2 = 0;  // a second default position, 0 none
};

// kPrefixOnly and kBenzo get prefix false here, so the elided-"O" attempt at the top of
// ParseRingSystemName skips them; their own cases treat them as prefixes instead.
RowInfo InfoOf(Row row) {
  switch (row) {
    case Row::kDefault9: return {true, 9, 4};
    case Row::kDefault1: return {true, 1, 4};
    case Row::kFuran: return {true, 0, 2};
    case Row::kPyran: return {true, 2, 2};
    case Row::kYlium: return {false, 0, 2};
    case Row::kPlain2: return {false, 0, 2};
    case Row::kPlain3: return {false, 0, 3};
    case Row::kPlain1: return {false, 0, 1};
    case Row::kBenzopyran: return {true, 1, 2};
    case Row::kPlain4: return {false, 0, 4};
    case Row::kAnthranil: return {false, 0, 2};
    case Row::kDefault4: return {true, 4, 4};
    case Row::kDefault2: return {true, 2, 4};
    // Only reached when ParseRingSystemName is called with fusion set; the position goes out
    // through StoreDefault.
    case Row::kSteroid: return {false, 15, 4};
    case Row::kDefault5: return {false, 5, 4};
    case Row::kGlyoxaline: return {false, 1, 2};
    case Row::kDefault7: return {true, 7, 4};
    case Row::kDefault10: return {true, 10, 4};
    case Row::kDefault10K2: return {true, 10, 2};
    case Row::kAcidAware:
    // kAcidAware shares kStem's info; its refusal before an acid suffix is made in its own case,
    // not here.
    case Row::kStem: return {true, 0, 4};
    case Row::kTheophylline: return {true, 7, 2};
    // The porphyrins need two indicated hydrogens: 21H,23H.
    case Row::kPorphine: return {false, 23, 4, 21};
    case Row::kPorphyrin: return {false, 23, 2, 21};
    // Reached for kOther, kBracket, kPrefixOnly, kBenzo and kCyclo, whose cases never use kind.
    default: return {false, 0, 0};
  }
}

// Overwrites any row the token already had, so for a token in two lists, the list entered later in
// RowTable wins.
template <std::size_t N>
void Enter(std::array<Row, kTokenCodeCount>& rows, const TokenCode (&list)[N], Row row) {
  for (TokenCode token : list) rows[token] = row;
}

// Built once, on the first call, by the lambda initializing the function-local static. It is
// indexed directly by token code, so every TokenCode looked up must be below kTokenCodeCount.
const std::array<Row, kTokenCodeCount>& RowTable() {
  static const std::array<Row, kTokenCodeCount> rows = [] {
    // Value-initialization sets every entry to kOther before the lists are entered.
    std::array<Row, kTokenCodeCount> r{};
    r[Tok::OPEN_BRACKET] = Row::kBracket;
    Enter(r, kList2, Row::kDefault9);
    Enter(r, kList3, Row::kPrefixOnly);
    Enter(r, kList4, Row::kDefault1);
    Enter(r, kList5, Row::kFuran);
    Enter(r, kList6, Row::kPyran);
    Enter(r, kList7, Row::kYlium);
    Enter(r, kList8, Row::kPlain2);
    Enter(r, kList9, Row::kPlain3);
    Enter(r, kList10, Row::kPlain1);
    Enter(r, kList11, Row::kBenzopyran);
    Enter(r, kList12, Row::kPlain4);
    Enter(r, kList25, Row::kStem);
    r[Tok::ANTHRANIL] = Row::kAnthranil;
    // These single rows come after the Enter calls, so they override any list entry for the same
    // token.
    for (TokenCode t : {Tok::ARSINOLIZIN, Tok::PHOSPHINOLIZIN, Tok::QUINOLIZIN}) r[t] = Row::kDefault4;
    for (TokenCode t : {Tok::BENZ, Tok::BENZO}) r[t] = Row::kBenzo;
    for (TokenCode t : {Tok::CHROMEN, Tok::ISOARSINDOL, Tok::ISOINDOL, Tok::ISOPHOSPHINDOL, Tok::SELENOCHROMEN,
                        Tok::TELLUROCHROMEN, Tok::THIOCHROMEN})
      r[t] = Row::kDefault2;
    r[Tok::CYCLO] = Row::kCyclo;
    r[Tok::CYCLOPENTA_A_PHENANTHREN] = Row::kSteroid;
    for (TokenCode t : {Tok::DIBENZARSOL, Tok::DIBENZOARSOL, Tok::DIBENZOPHOSPHOL, Tok::DIBENZOPYRROL})
      r[t] = Row::kDefault5;
    r[Tok::GLYOXALINE] = Row::kGlyoxaline;
    for (TokenCode t : {Tok::HYPOXANTHIN, Tok::PURIN, Tok::XANTHIN}) r[t] = Row::kDefault7;
    for (TokenCode t : {Tok::PHENOSELENAZIN, Tok::PHENOTELLURAZIN, Tok::PHENOTHIAZIN, Tok::PHENOXAZIN})
      r[t] = Row::kDefault10;
    for (TokenCode t : {Tok::PHENOTHIARSIN, Tok::PHENOXANTIMONIN, Tok::PHENOXAPHOSPHIN, Tok::PHENOXARSIN,
                        Tok::PHENOXASTIBIN})
      r[t] = Row::kDefault10K2;
    // PYRAZIN and QUINOLIN are set last so they take kAcidAware even if a list above named them.
    for (TokenCode t : {Tok::PYRAZIN, Tok::QUINOLIN}) r[t] = Row::kAcidAware;
    r[Tok::THEOPHYLLIN] = Row::kTheophylline;
    for (TokenCode t : {Tok::PORPHIN, Tok::PORPHYRAZIN}) r[t] = Row::kPorphine;
    r[Tok::PORPHYRIN] = Row::kPorphyrin;
    return r;
  }();
  return rows;
}

// The suffix tokens before which a kAcidAware or kAnthranil stem is not taken as a ring parent;
// IsAcidSuffixToken scans them in order.
constexpr TokenCode kAcidSuffixes[] = {
    Tok::ALDEHYDE, Tok::ALDEHYDIC, Tok::AMIC, Tok::AMIDE, Tok::AMIDINE, Tok::AMIDIUM, Tok::AMOYL, Tok::ATE,
    Tok::IC, Tok::IMIDAMIDE, Tok::IMIDATE, Tok::IMIDE, Tok::IMIDIC, Tok::IMIDIDE, Tok::IMIDIUM, Tok::IMIDO,
    Tok::IMIDOHYDRAZIDE, Tok::IMIDOPEROXOIC, Tok::IMIDOSELENOIC, Tok::IMIDOTELLUROIC, Tok::IMIDOTHIOIC,
    Tok::IMIDOYL, Tok::OHYDRAZIDE, Tok::OHYDRAZONATE, Tok::OHYDRAZONIC, Tok::OHYDRAZONOPEROXOATE,
    Tok::OHYDRAZONOPEROXOIC, Tok::OHYDRAZONOSELENOATE, Tok::OHYDRAZONOSELENOIC, Tok::OHYDRAZONOTELLUROATE,
    Tok::OHYDRAZONOTELLUROIC, Tok::OHYDRAZONOTHIOATE, Tok::OHYDRAZONOTHIOIC, Tok::OHYDROXAMATE,
    Tok::OHYDROXAMIC, Tok::OHYDROXIMATE, Tok::OHYDROXIMIC, Tok::ONITRILE, Tok::ONITRILE_OXIDE,
    Tok::ONITRILIUM, Tok::OYL,
};

// Annulenes beyond the largest multiplying prefix are refused: the ring
// would be built atom by atom from a number of the text.
constexpr std::int32_t kLargestAnnulene = 999;

// Writes the unsigned negation of the plain locant, so the stored value wraps around to 2^32 minus
// the locant. It writes nothing when the caller passed no slot or the row has no default (position
// 0).
void StoreDefault(std::uint32_t* value, unsigned position) {
  if (value != nullptr && position != 0) *value = 0u - PlainLocant(position);
}

// The private molecule in which fusion components are built and joined; made
// on first use so that words without a fusion attempt cost nothing.
class WorkMolecule {
 public:
  // Creates the molecule on the first call only; later calls return the same one. The unique_ptr
  // frees it, and every fragment built in it, when the WorkMolecule goes out of scope.
  ROVeza::ZQMolBase& Get() {
    if (!mol_) mol_ = std::make_unique<ROVeza::ZQGraphMol>(1u);
    return **mol_;
  }

 private:
  std::unique_ptr<ROVeza::ZQGraphMol> mol_;
};

// Whether every atom of the molecule is aromatic or has a double bond.
bool IsMancude(ROVeza::ZQMolBase& mol) {
  // An empty molecule counts as mancude. The flag also ends the scan early, since the lambda
  // cannot break out of the atom walk.
  bool mancude = true;
  ROVeza::ZQForEachAtomOfMol(mol, [&](ROVeza::ZQAtomBase* atom) {
    // Once a non-mancude atom is found, later atoms are skipped; an aromatic atom passes without
    // looking at its bonds.
    if (!mancude || atom->IsAromatic()) return;
    bool unsaturated = false;
    ROVeza::ZQForEachBondOfAtom(atom, [&](ROVeza::ZQBondBase* bond) {
      // An isolated, non-aromatic atom has no bonds, stays false, and so makes the molecule
      // non-mancude.
      unsaturated = unsaturated || bond->IsAromatic() || bond->GetOrder() > 1;
    });
    mancude = unsaturated;
  });
  return mancude;
}

}  // namespace

// A linear scan of kAcidSuffixes; any token not listed, including one that ends the text, returns
// false.
bool IsAcidSuffixToken(TokenCode token) {
  for (TokenCode t : kAcidSuffixes)
    if (t == token) return true;
  return false;
}

int NameParser::ParseCyclicParent(std::uint32_t& value) {
  // Cleared on every call, so a second default from an earlier word never carries over to this
  // one.
  secondDefaultHydrogen = 0;
  const char* const a = lexer.GetCursor();
  std::vector<ReplacementPrefix> list;
  // b is the cursor after any replacement prefixes, and equals a when there are none. Each attempt
  // below starts again from a or b, because a failed reader may have moved the cursor.
  const char* const b = ParseReplacementPrefixes(a, list);

  lexer.SetCursor(b);
  // A von Baeyer skeleton must also accept the prefixes and be followed by an unsaturation ending
  // to count; the result is kind 3, a stem completed by "E".
  if (ParseVonBaeyerSkeleton() && ApplyReplacementPrefixes(*assemblyFragment, list, &givenBondingAtoms) &&
      ParseUnsaturationEnding())
    return 3;
  lexer.SetCursor(b);
  if (ParseSpiroSkeleton() && ApplyReplacementPrefixes(*assemblyFragment, list, &givenBondingAtoms) &&
      ParseUnsaturationEnding())
    return 3;

  // A ring name at the entry cursor wins over replacement prefixes.
  lexer.SetCursor(a);
  // Gets the default indicated-hydrogen value. The caller's value is replaced only when one was
  // stored, so it keeps its own otherwise.
  std::uint32_t found = 0;
  if (const int k = ParseRingSystemName(*molecule, true, &found); k != 0) {
    if (found != 0) value = found;
    return k;
  }
  // Only when prefixes were read: a ring name or a cycloalkane after them must also accept the
  // whole prefix list.
  if (b != a) {
    lexer.SetCursor(b);
    found = 0;
    const int k = ParseRingSystemName(*molecule, true, &found);
    if (k != 0 && assemblyFragment != nullptr &&
        ApplyReplacementPrefixes(*assemblyFragment, list, &givenBondingAtoms)) {
      if (found != 0) value = found;
      return k;
    }
    lexer.SetCursor(b);
    if (ParseCycloalkaneSkeleton() && ApplyReplacementPrefixes(*assemblyFragment, list, &givenBondingAtoms)) {
      // The endings after a prefixed cycloalkane. A chalcogen "-one" or plain "ONE" returns kind 1
      // with that token still unread. "EN"/"YN" puts a double or triple bond between locants 1 and
      // 2. Anything else must be an unsaturation ending.
      const char* const before = lexer.GetCursor();
      TokenCode next = lexer.PeekToken();
      if (next == Tok::A) {
        lexer.NextToken();
        next = lexer.PeekToken();
        if (next == Tok::SELENONE || next == Tok::TELLURONE || next == Tok::THIONE) return 1;
        // Not a chalcogen ketone: the "A" is put back, and next is set to A so that neither the
        // ANONE, ONE nor EN/YN tests match and only ParseUnsaturationEnding is tried.
        lexer.SetCursor(before);
        next = Tok::A;
      }
      if (next == Tok::ANONE) {
        // Advances two characters into the ANONE token rather than past it, so the remaining
        // characters are read again as a later token.
        lexer.SetCursor(before + 2);
        return 1;
      }
      if (next == Tok::ONE) return 1;
      if (next == Tok::EN || next == Tok::YN) {
        const unsigned order = next == Tok::EN ? 2 : 3;
        ROVeza::ZQBondBase* bond = assemblyFragment->FindLocantBond(PlainLocant(1), PlainLocant(2));
        // Without a bond between locants 1 and 2, this path fails and falls through to restoring
        // the entry cursor.
        if (bond != nullptr) {
          SetBondOrderAdjustingHydrogens(bond, order);
          lexer.NextToken();
          return 3;
        }
      } else if (ParseUnsaturationEnding()) {
        return 3;
      }
    }
  }
  // Every failing path ends here with the cursor back at the word start, so the caller can try
  // other readers.
  lexer.SetCursor(a);
  return 0;
}

// Dispatches on the RowTable row of the next token. It returns a parent kind 1 to 4, the result of
// a fusion name whose first component this word is, or the Hantzsch-Widman reader's result. With
// fusion false no fusion attempt is made. value may be null; then no default is stored and
// secondDefaultHydrogen is left alone.
int NameParser::ParseRingSystemName(ROVeza::ZQMolBase& mol, bool fusion, std::uint32_t* value) {
  // One work molecule per call: the components of fusion attempts are built there, not in mol, so
  // a failed attempt adds nothing to mol and is freed on return.
  WorkMolecule work;
  const TokenCode token = lexer.PeekToken();
  const Row row = RowTable()[token];

  // Builds `prefix` (a fragment in the work molecule, or null) as the first
  // component of a fusion name whose descriptor follows at the cursor.
  auto tryFusion = [&](std::unique_ptr<ParseFragment> prefix) -> int {
    // A prefix that could not be built counts as a failed attempt without reading anything.
    if (prefix == nullptr) return 0;
    return ParseFusionName(work.Get(), *prefix);
  };
  // The "O" of a fusion prefix after the word just read.
  auto tryPrefixWithO = [&](auto build) -> int {
    // Runs after the word's token has been consumed; it needs fusion set and an "O" next. On
    // failure the cursor goes back before the "O", so the plain build can follow.
    if (!fusion || lexer.PeekToken() != Tok::O) return 0;
    const char* const beforeO = lexer.GetCursor();
    lexer.NextToken();
    const int k = tryFusion(build());
    if (k == 0) lexer.SetCursor(beforeO);
    return k;
  };
  auto build = [&](unsigned kind) -> int {
    // The old fragment is released before the new one is built in the caller's molecule, never in
    // the work molecule.
    assemblyFragment.reset();
    assemblyFragment = BuildNamedRingSystem(mol, token, 0);
    return static_cast<int>(kind);
  };
  auto namedInWork = [&] { return BuildNamedRingSystem(work.Get(), token, 0); };

  // A fusion prefix whose connecting "O" is elided before the descriptor,
  // as the traditional names write it before a vowel ("PYRID[4,3-B]INDOLE",
  // "THIEN[3,4-D]IMIDAZOLE"): the words that take the "O" below, and the
  // other ring stems when their ring is mancude (a saturated or partly
  // saturated ring such as "MORPHOLIN" or "TETRALIN" is no fusion prefix).
  // The attempt has a work molecule of its own, so that a failed one leaves
  // nothing in the one the rows below build in.
  if (fusion && (row == Row::kOther || InfoOf(row).prefix)) {
    // Whatever the outcome, the cursor goes back to the word start before the row's own case runs.
    const char* const start = lexer.GetCursor();
    lexer.NextToken();
    if (lexer.PeekToken() == Tok::OPEN_BRACKET) {
      WorkMolecule elided;
      std::unique_ptr<ParseFragment> prefix = BuildNamedRingSystem(elided.Get(), token, 0);
      // Rows marked as prefixes skip the mancude test; only kOther stems, which the lists do not
      // vouch for, must build an all-unsaturated ring.
      if (prefix != nullptr && (row != Row::kOther || IsMancude(elided.Get()))) {
        if (const int k = ParseFusionName(elided.Get(), *prefix); k != 0) return k;
      }
    }
    lexer.SetCursor(start);
  }

  switch (row) {
    case Row::kBracket: {
      const char* const start = lexer.GetCursor();
      // Skips the "[", then needs a number, "]" and a following ANNULEN in that order.
      lexer.NextToken();
      if (lexer.NextToken() == Tok::NUMBER) {
        const std::int32_t n = lexer.GetNumber();
        if (lexer.NextToken() == Tok::CLOSE_BRACKET && lexer.PeekToken() == Tok::ANNULEN) {
          // For example "[2]ANNULEN" and "[1000]ANNULEN" are refused with the cursor restored, and
          // 0 is returned without trying Hantzsch-Widman.
          if (n < 3 || n > kLargestAnnulene) {
            lexer.SetCursor(start);
            return 0;
          }
          const unsigned size = static_cast<unsigned>(n);
          // Consumes ANNULEN, so the fusion attempt sees an "O" directly after it.
          lexer.NextToken();
          if (const int k = tryPrefixWithO([&] { return BuildAromaticCarbocycle(work.Get(), size); }); k != 0)
            return k;
          // An odd ring such as size 7 gets default indicated hydrogen at 1; an even ring such as
          // 6 gets none.
          if (size % 2 == 1) StoreDefault(value, 1);
          assemblyFragment.reset();
          assemblyFragment = BuildAromaticCarbocycle(mol, size);
          return 4;
        }
      }
      // Any other bracket shape falls through to the Hantzsch-Widman reader with the cursor back
      // on the "[".
      lexer.SetCursor(start);
      break;
    }
    case Row::kPrefixOnly:
      if (fusion) {
        const char* const start = lexer.GetCursor();
        lexer.NextToken();
        if (const int k = tryFusion(namedInWork()); k != 0) return k;
        lexer.SetCursor(start);
      }
      // Returns 0 without trying Hantzsch-Widman, unlike kBenzo, which falls through to it.
      return 0;
    case Row::kBenzo:
      if (fusion) {
        const char* const start = lexer.GetCursor();
        lexer.NextToken();
        if (const int k = tryFusion(namedInWork()); k != 0) return k;
        lexer.SetCursor(start);
      }
      break;
    case Row::kCyclo: {
      const char* const c = lexer.GetCursor();
      lexer.NextToken();
      const TokenCode stem = lexer.PeekToken();
      // Consumes the size stem. The stem token was peeked first so that a multiplying stem can be
      // recognized.
      unsigned size = ReadRingSizeStem(*this);
      // A multiplying stem giving a size of 4 or less is not taken as a ring size, so "CYCLO" is
      // not read as a ring parent there.
      if (IsMultiplierStem(stem) && size <= 4) size = 0;
      if (size != 0) {
        const TokenCode e = lexer.PeekToken();
        // "IN" always completes the ring; "EN" does so only outside fusion, where it cannot begin
        // a fusion descriptor.
        if (e == Tok::IN || (!fusion && e == Tok::EN)) {
          lexer.NextToken();
          assemblyFragment.reset();
          assemblyFragment = BuildAromaticCarbocycle(mol, size);
          return 4;
        }
        if (fusion) {
          // A connecting "A" is consumed before the fusion descriptor.
          if (e == Tok::A) lexer.NextToken();
          if (const int k = tryFusion(BuildAromaticCarbocycle(work.Get(), size)); k != 0) return k;
        }
      }
      // When no ring was built the cursor goes back before "CYCLO", and the Hantzsch-Widman reader
      // gets the word.
      lexer.SetCursor(c);
      break;
    }
    case Row::kSteroid:
      // Only read where fusion is allowed; otherwise 0, with the cursor untouched.
      if (!fusion) return 0;
      lexer.NextToken();
      StoreDefault(value, InfoOf(row).def);
      return build(4);
    case Row::kAnthranil:
    case Row::kAcidAware: {
      const char* const start = lexer.GetCursor();
      lexer.NextToken();
      // Before an acid suffix the stem is put back and 0 is returned, so no Hantzsch-Widman
      // attempt is made either.
      if (IsAcidSuffixToken(lexer.PeekToken())) {
        lexer.SetCursor(start);
        return 0;
      }
      // The anthranil row builds at once as kind 2, with no "O" prefix attempt and no default.
      if (row == Row::kAnthranil) return build(2);
      if (const int k = tryPrefixWithO(namedInWork); k != 0) return k;
      return build(4);
    }
    case Row::kOther:
      break;
    default: {
      const RowInfo info = InfoOf(row);
      // The cation rows mark the whole parse ionic before anything is built.
      if (row == Row::kYlium) ionic = true;
      lexer.NextToken();
      if (info.prefix) {
        if (const int k = tryPrefixWithO(namedInWork); k != 0) return k;
      }
      // Rows with no default store nothing, so the caller's value is kept.
      StoreDefault(value, info.def);
      // Cleared unless the row has a second default, so only the porphyrin rows leave a nonzero
      // value.
      if (value != nullptr) secondDefaultHydrogen = info.def2 != 0 ? PlainLocant(info.def2) : 0;
      return build(info.kind);
    }
  }
  // Reached by kOther, kBenzo and the failed kBracket and kCyclo cases, each with the cursor at
  // the word start.
  return ParseHantzschWidmanName(mol, fusion);
}

}  // namespace ZQIUPAC
