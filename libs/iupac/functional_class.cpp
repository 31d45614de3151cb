/*
 * Builds functional-class and inorganic-style names for a molecule whose senior group kind is
 * already known. NameByFunctionalClass tries every atom whose final code maps to that kind as the
 * central atom, and SubstituentNaming collects each candidate's substituents into a prefix list,
 * giving locants and sometimes a text fragment according to the kind. The best candidate's list
 * and text are then joined to a word for the kind. That word comes from the anion and acid tables,
 * the class-word table, the lambda and hydride words, or the charge-based element name, and the
 * style flags choose its spelling and word order. The per-atom marks in NamingContext are the
 * shared state: the centre and some partner atoms are marked while they are named, and those marks
 * are reset afterwards.
 */
#include "iupac/functional_class.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/neighbour_queries.h"
#include "iupac/group_kinds.h"
#include "iupac/held_names.h"
#include "iupac/locants.h"
#include "iupac/naming_core_seam.h"
#include "iupac/numerical_terms.h"

namespace ZQIUPAC {
namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

// ---------------------------------------------------------------------------
// Class words.

// Kinds lo..hi have the word; when one of the flags altA, altB (0 none) is
// set, the alternative word.
struct ClassWord {
  // Inclusive range of kinds. FunctionalClassWord stops at the first entry whose range holds the
  // kind, and none of the ranges here overlap.
  short lo;
  short hi;
  const char* word;
  // Style flag numbers for the alternative word. They are read only when alternative is non-null,
  // and altB is tested only when it is nonzero.
  unsigned char altA;
  unsigned char altB;
  const char* alternative;
};

// Listed in ascending kind order with gaps. A kind in no range makes FunctionalClassWord return
// "BLAH". Kind 1 maps to an empty word, so for it NameByFunctionalClass returns the prefixes
// alone.
constexpr ClassWord kClassWords[] = {
    {1, 1, "", 0, 0, nullptr},
    {38, 38, "carbamate", 0, 0, nullptr},
    {39, 39, "carbamoperoxoate", 0, 0, nullptr},
    {40, 40, "carbamothioate", 3, 0, "thiocarbamate"},
    {41, 41, "carbamoselenoate", 3, 0, "selenocarbamate"},
    {42, 42, "carbamotelluroate", 3, 0, "tellurocarbamate"},
    {43, 43, "carbamodithioate", 0, 0, nullptr},
    {44, 44, "carbamodiselenoate", 0, 0, nullptr},
    {45, 45, "carbamoditelluroate", 0, 0, nullptr},
    {46, 46, "carbamimidate", 0, 0, nullptr},
    {47, 47, "carbamimidothioate", 0, 0, nullptr},
    {48, 48, "carbamimidoselenoate", 0, 0, nullptr},
    {49, 49, "carbamimidotelluroate", 0, 0, nullptr},
    {50, 51, "azinate", 0, 0, nullptr},
    {52, 53, "phosphinate", 0, 0, nullptr},
    {54, 55, "phosphinite", 0, 0, nullptr},
    {56, 57, "arsinate", 0, 0, nullptr},
    {58, 59, "arsinite", 0, 0, nullptr},
    {60, 61, "stibinate", 0, 0, nullptr},
    {62, 63, "stibinite", 0, 0, nullptr},
    {64, 65, "borinate", 0, 0, nullptr},
    {73, 73, "sulfamate", 0, 0, nullptr},
    {83, 83, "azanide", 0, 0, nullptr},
    {84, 84, "phosphanide", 0, 0, nullptr},
    {85, 85, "arsanide", 0, 0, nullptr},
    {86, 86, "stibanide", 0, 0, nullptr},
    {87, 87, "bismuthanide", 0, 0, nullptr},
    {88, 88, "silanide", 0, 0, nullptr},
    {89, 89, "germanide", 0, 0, nullptr},
    {90, 90, "stannanide", 0, 0, nullptr},
    {91, 91, "plumbanide", 0, 0, nullptr},
    {92, 92, "boranide", 0, 0, nullptr},
    {93, 93, "alumanide", 0, 0, nullptr},
    {94, 94, "gallanide", 0, 0, nullptr},
    {95, 95, "indiganide", 0, 0, nullptr},
    {96, 96, "thallanide", 0, 0, nullptr},
    {103, 103, "azanium", 16, 0, "ammonium"},
    {104, 104, "phosphanium", 16, 0, "phosphonium"},
    {105, 105, "arsanium", 16, 0, "arsonium"},
    {106, 106, "stibanium", 16, 0, "stibonium"},
    {107, 107, "bismuthanium", 16, 0, "bismuthonium"},
    {108, 108, "oxidanium", 16, 0, "oxonium"},
    {109, 109, "sulfanium", 16, 0, "sulfonium"},
    {110, 110, "selanium", 16, 0, "selenonium"},
    {111, 111, "tellanium", 16, 0, "telluronium"},
    {112, 112, "fluoranium", 16, 0, "fluoronium"},
    {113, 113, "chloranium", 16, 0, "chloronium"},
    {114, 114, "bromanium", 16, 0, "bromonium"},
    {115, 115, "iodanium", 16, 0, "iodonium"},
    {153, 153, "carbonimidic acid", 0, 0, nullptr},
    {154, 154, "carbamic acid", 0, 0, nullptr},
    {155, 155, "carbamoperoxoic acid", 0, 0, nullptr},
    {156, 156, "carbamothioic O-acid", 3, 0, "thiocarbamic O-acid"},
    {157, 157, "carbamothioic S-acid", 3, 0, "thiocarbamic S-acid"},
    {158, 158, "carbamoselenoic O-acid", 3, 0, "selenocarbamic O-acid"},
    {159, 159, "carbamoselenoic Se-acid", 3, 0, "selenocarbamic Se-acid"},
    {160, 160, "carbamotelluroic O-acid", 3, 0, "tellurocarbamic O-acid"},
    {161, 161, "carbamotelluroic Te-acid", 3, 0, "tellurocarbamic Te-acid"},
    {162, 162, "carbamodithioic acid", 0, 0, nullptr},
    {163, 163, "carbamodiselenoic acid", 0, 0, nullptr},
    {164, 164, "carbamoditelluroic acid", 0, 0, nullptr},
    {165, 165, "carbamimidic acid", 0, 0, nullptr},
    {166, 166, "carbamimidothioic acid", 0, 0, nullptr},
    {167, 167, "carbamimidoselenoic acid", 0, 0, nullptr},
    {168, 168, "carbamimidotelluroic acid", 0, 0, nullptr},
    {169, 169, "azonic acid", 0, 0, nullptr},
    {170, 170, "azinic acid", 0, 0, nullptr},
    {171, 171, "phosphonic acid", 0, 0, nullptr},
    {172, 174, "phosphonamidic acid", 0, 0, nullptr},
    {175, 175, "phosphonous acid", 0, 0, nullptr},
    {176, 178, "phosphonamidous acid", 0, 0, nullptr},
    {179, 179, "phosphinic acid", 0, 0, nullptr},
    {180, 182, "phosphinous acid", 0, 0, nullptr},
    {183, 185, "phosphinothious acid", 0, 0, nullptr},
    {186, 188, "phosphinoselenous acid", 0, 0, nullptr},
    {189, 191, "phosphinotellurous acid", 0, 0, nullptr},
    {192, 192, "arsonic acid", 0, 0, nullptr},
    {193, 195, "arsonamidic acid", 0, 0, nullptr},
    {196, 196, "arsonous acid", 0, 0, nullptr},
    {197, 199, "arsonamidous acid", 0, 0, nullptr},
    {200, 200, "arsinic acid", 0, 0, nullptr},
    {201, 203, "arsinous acid", 0, 0, nullptr},
    {204, 206, "arsinothious acid", 0, 0, nullptr},
    {207, 209, "arsinoselenous acid", 0, 0, nullptr},
    {210, 212, "arsinotellurous acid", 0, 0, nullptr},
    {213, 213, "stibonic acid", 0, 0, nullptr},
    {214, 216, "stibonamidic acid", 0, 0, nullptr},
    {217, 217, "stibonous acid", 0, 0, nullptr},
    {218, 220, "stibonamidous acid", 0, 0, nullptr},
    {221, 221, "stibinic acid", 0, 0, nullptr},
    {222, 224, "stibinous acid", 0, 0, nullptr},
    {225, 227, "stibinothious acid", 0, 0, nullptr},
    {228, 230, "stibinoselenous acid", 0, 0, nullptr},
    {231, 233, "stibinotellurous acid", 0, 0, nullptr},
    {234, 234, "boronic acid", 0, 0, nullptr},
    {235, 237, "boronamidic acid", 0, 0, nullptr},
    {238, 240, "borinic acid", 0, 0, nullptr},
    {241, 243, "borinothioic acid", 0, 0, nullptr},
    {244, 246, "borinoselenoic acid", 0, 0, nullptr},
    {247, 249, "borinotelluroic acid", 0, 0, nullptr},
    {250, 250, "sulfamic acid", 0, 0, nullptr},
    {457, 457, "carbamoyl fluoride", 0, 0, nullptr},
    {458, 458, "carbamoyl chloride", 0, 0, nullptr},
    {459, 459, "carbamoyl bromide", 0, 0, nullptr},
    {460, 460, "carbamoyl iodide", 0, 0, nullptr},
    {461, 461, "carbamothioyl fluoride", 3, 0, "thiocarbamoyl fluoride"},
    {462, 462, "carbamothioyl chloride", 3, 0, "thiocarbamoyl chloride"},
    {463, 463, "carbamothioyl bromide", 3, 0, "thiocarbamoyl bromide"},
    {464, 464, "carbamothioyl iodide", 3, 0, "thiocarbamoyl iodide"},
    {465, 465, "carbamoselenoyl fluoride", 3, 0, "selenocarbamoyl fluoride"},
    {466, 466, "carbamoselenoyl chloride", 3, 0, "selenocarbamoyl chloride"},
    {467, 467, "carbamoselenoyl bromide", 3, 0, "selenocarbamoyl bromide"},
    {468, 468, "carbamoselenoyl iodide", 3, 0, "selenocarbamoyl iodide"},
    {469, 469, "carbamotelluroyl fluoride", 3, 0, "tellurocarbamoyl fluoride"},
    {470, 470, "carbamotelluroyl chloride", 3, 0, "tellurocarbamoyl chloride"},
    {471, 471, "carbamotelluroyl bromide", 3, 0, "tellurocarbamoyl bromide"},
    {472, 472, "carbamotelluroyl iodide", 3, 0, "tellurocarbamoyl iodide"},
    {473, 473, "carbamimidoyl fluoride", 0, 0, nullptr},
    {474, 474, "carbamimidoyl chloride", 0, 0, nullptr},
    {475, 475, "carbamimidoyl bromide", 0, 0, nullptr},
    {476, 476, "carbamimidoyl iodide", 0, 0, nullptr},
    {477, 477, "sulfamoyl fluoride", 0, 0, nullptr},
    {478, 478, "sulfamoyl chloride", 0, 0, nullptr},
    {479, 479, "sulfamoyl bromide", 0, 0, nullptr},
    {480, 480, "sulfamoyl iodide", 0, 0, nullptr},
    {482, 486, "urea", 0, 0, nullptr},
    {487, 488, "isourea", 0, 0, nullptr},
    {490, 494, "thiourea", 0, 0, nullptr},
    {495, 496, "isothiourea", 0, 0, nullptr},
    {498, 502, "selenourea", 0, 0, nullptr},
    {503, 504, "isoselenourea", 0, 0, nullptr},
    {506, 510, "tellurourea", 0, 0, nullptr},
    {511, 512, "isotellurourea", 0, 0, nullptr},
    {516, 516, "methanimidamide", 1, 0, "formamidine"},
    {517, 517, "guanidine", 0, 0, nullptr},
    {524, 524, "cyanamide", 0, 0, nullptr},
    {525, 525, "nitramide", 0, 0, nullptr},
    {526, 526, "nitrous amide", 0, 0, nullptr},
    {549, 550, "hydroxylamine", 0, 0, nullptr},
    {552, 553, "thiohydroxylamine", 0, 0, nullptr},
    {555, 556, "selenohydroxylamine", 0, 0, nullptr},
    {558, 559, "tellurohydroxylamine", 0, 0, nullptr},
    {560, 561, "amine", 0, 0, nullptr},
    {562, 562, "hydrazine", 4, 0, "diazane"},
    {563, 563, "diazene", 0, 0, nullptr},
    {565, 565, "phosphane", 2, 3, "phosphine"},
    {567, 567, "arsane", 2, 3, "arsine"},
    {569, 569, "stibane", 2, 3, "stibine"},
    {570, 570, "bismuthane", 2, 3, "bismuthine"},
    {571, 571, "silane", 0, 0, nullptr},
    {572, 572, "germane", 0, 0, nullptr},
    {573, 573, "stannane", 0, 0, nullptr},
    {574, 574, "plumbane", 0, 0, nullptr},
    {575, 575, "borane", 0, 0, nullptr},
    {576, 576, "alumane", 0, 0, nullptr},
    {577, 577, "gallane", 0, 0, nullptr},
    {578, 578, "indigane", 0, 0, nullptr},
    {579, 579, "thallane", 0, 0, nullptr},
};

// The pentavalent pnictogen hydrides 564, 566 and 568: the lambda form,
// its flag-13 spelling and the traditional "-orane" word.
struct LambdaWord {
  // The kind looked up, then the word in markup, the word in flag-13 spelling and the word that
  // flags 3, 15 and 2 select.
  short kind;
  const char* lambda;
  const char* lambdaSpelled;
  const char* orane;
};
// FunctionalClassWord searches this table before kClassWords. These three kinds sit in no
// class-word range, so only this table names them.
constexpr LambdaWord kLambdaWords[] = {
    {564, "$l^{5}-phosphane", "lambda*5*-phosphane", "phosphorane"},
    {566, "$l^{5}-arsane", "lambda*5*-arsane", "arsorane"},
    {568, "$l^{5}-stibane", "lambda*5*-stibane", "stiborane"},
};

// ---------------------------------------------------------------------------
// Anion and acid words of the inorganic esters and salts.

struct PlainAnionWord {
  // Each word begins with a space because InorganicAnionWord appends it straight to the ester
  // text. For example, text T with kind 66 gives "T phosphate".
  short kind;
  const char* word;
};
// Several kinds share one word (66 and 68 both give " phosphate"), so the kind alone picks the
// entry.
constexpr PlainAnionWord kPlainAnionWords[] = {
    {37, " carbonate"},         {66, " phosphate"},           {67, " hydrogen phosphate"},
    {68, " phosphate"},         {69, " phosphite"},           {70, " hydrogen phosphite"},
    {71, " phosphite"},         {72, " sulfate"},             {74, " sulfite"},
    {75, " selenate"},          {76, " selenite"},            {77, " tellurate"},
    {78, " tellurite"},         {303, " hydrogen phosphate"}, {304, " dihydrogen phosphate"},
    {306, " hydrogen phosphite"}, {307, " dihydrogen phosphite"}, {308, " arsorate"},
    {309, " arsorite"},         {310, " stiborate"},          {311, " stiborite"},
    {312, " silicate"},         {313, " borate"},
};

// A pair of words with its flag-3 pair (null when the same).
struct WordPair {
  // The kind, then the two words in the order the table's user expects, then the same pair under
  // flag 3. When traditionalFirst is null, the plain pair is used even under flag 3.
  short kind;
  const char* first;
  const char* second;
  const char* traditionalFirst;
  const char* traditionalSecond;
};

// (anion word, acid word) for AcidEsterWords; 330..357 are generated.
constexpr WordPair kAnionAcidWords[] = {
    {276, "carbonate", "carbonic", nullptr, nullptr},
    {277, "hydrogen carbonate", "carbonic", nullptr, nullptr},
    {278, "carbonofluoridate", "carbonofluoridic", "fluorocarbonate", "fluorocarbonic"},
    {279, "carbonochloridate", "carbonochloridic", "chlorocarbonate", "chlorocarbonic"},
    {280, "carbonobromidate", "carbonobromidic", "bromocarbonate", "bromocarbonic"},
    {281, "carboniodidate", "carboniodidic", "iodocarbonate", "iodocarbonic"},
    {297, "cyanate", "cyanic", nullptr, nullptr},
    {298, "peroxycyanate", "peroxycyanic", nullptr, nullptr},
    {299, "thiocyanate", "thiocyanic", nullptr, nullptr},
    {300, "selenocyanate", "selenocyanic", nullptr, nullptr},
    {301, "tellurocyanate", "tellurocyanic", nullptr, nullptr},
    {302, "phosphate", "phosphoric", nullptr, nullptr},
    {305, "phosphite", "phosphorous", nullptr, nullptr},
    {314, "sulfate", "sulfuric", nullptr, nullptr},
    {315, "hydrogen sulfate", "sulfuric", nullptr, nullptr},
    {317, "sulfamate", "sulfamic", nullptr, nullptr},
    {318, "sulfite", "sulfurous", nullptr, nullptr},
    {319, "hydrogen sulfite", "sulfurous", nullptr, nullptr},
    {320, "selenate", "selenic", nullptr, nullptr},
    {321, "hydrogen selenate", "selenic", nullptr, nullptr},
    {322, "selenite", "selenous", nullptr, nullptr},
    {323, "hydrogen selenite", "selenous", nullptr, nullptr},
    {324, "tellurate", "telluric", nullptr, nullptr},
    {325, "hydrogen tellurate", "telluric", nullptr, nullptr},
    {326, "tellurite", "tellurous", nullptr, nullptr},
    {327, "hydrogen tellurite", "tellurous", nullptr, nullptr},
    {328, "nitrate", "nitric", nullptr, nullptr},
    {329, "nitrite", "nitrous", nullptr, nullptr},
};

// (acid word, anion word) for AcidEsterWordsWithPrefixes.
constexpr WordPair kAcidAnionWords[] = {
    {282, "carbamic", "carbamate", nullptr, nullptr},
    {283, "carbamoperoxoic", "carbamoperoxoate", nullptr, nullptr},
    {284, "carbamothioic", "carbamothioate", "thiocarbamic", "thiocarbamate"},
    {285, "carbamothioic", "carbamothioate", "thiocarbamic", "thiocarbamate"},
    {286, "carbamoselenoic", "carbamoselenoate", "selenocarbamic", "selenocarbamate"},
    {287, "carbamoselenoic", "carbamoselenoate", "selenocarbamic", "selenocarbamate"},
    {288, "carbamotelluroic", "carbamotelluroate", "tellurocarbamic", "tellurocarbamate"},
    {289, "carbamotelluroic", "carbamotelluroate", "tellurocarbamic", "tellurocarbamate"},
    {290, "carbamodithioic", "carbamodithioate", nullptr, nullptr},
    {291, "carbamodiselenoic", "carbamodiselenoate", nullptr, nullptr},
    {292, "carbamoditelluroic", "carbamoditelluroate", nullptr, nullptr},
    {293, "carbamimidic", "carbamimidate", nullptr, nullptr},
    {294, "carbamimidothioic", "carbamimidothioate", nullptr, nullptr},
    {295, "carbamimidoselenoic", "carbamimidoselenoate", nullptr, nullptr},
    {296, "carbamimidotelluroic", "carbamimidotelluroate", nullptr, nullptr},
    {316, "sulfamic", "sulfamate", nullptr, nullptr},
};

// The halogen oxoacids 330..357: seven kinds for each of F, Cl, Br, I.
constexpr const char* kHalogenStems[4] = {"fluor", "chlor", "brom", "iod"};
// Kind k in 330..357 takes form (k - 330) % 7 and stem (k - 330) / 7. For k = 341: 11 % 7 = 4
// gives "thiohypo" and 11 / 7 = 1 gives "chlor", so the words are "thiohypochlorite" and
// "thiohypochlorous".
struct HalogenForm {
  const char* before;
  const char* anionEnding;
  const char* acidEnding;
};
// The seven forms must stay in this order, since the remainder of the kind indexes them directly.
constexpr HalogenForm kHalogenForms[7] = {
    {"per", "ate", "ic"},         {"", "ate", "ic"},          {"", "ite", "ous"},
    {"hypo", "ite", "ous"},       {"thiohypo", "ite", "ous"}, {"selenohypo", "ite", "ous"},
    {"tellurohypo", "ite", "ous"},
};

// Linear scan of a small table that returns the first entry with the kind, or null when there is
// none.
template <std::size_t N>
const WordPair* FindPair(const WordPair (&table)[N], int kind) {
  for (const WordPair& pair : table)
    if (pair.kind == kind) return &pair;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Substituents of the central atom.

LocantCode ElementLocant(unsigned kind, unsigned primes = 0) {
  // Builds the locant from a kind and a prime count only, passing 0 for MakeLocant's two middle
  // arguments. kLocantNPrime is N with one prime.
  return MakeLocant(kind, 0, 0, primes);
}
// These are the N, N' and chalcogen locants that Run hands to remembered atoms and to prefixes
// added directly.
const LocantCode kLocantN = ElementLocant(kLocantKindN);
const LocantCode kLocantNPrime = ElementLocant(kLocantKindN, 1);
const LocantCode kLocantO = ElementLocant(kLocantKindO);
const LocantCode kLocantS = ElementLocant(kLocantKindS);
const LocantCode kLocantSe = ElementLocant(kLocantKindSe);
const LocantCode kLocantTe = ElementLocant(kLocantKindTe);

// Inclusive at both ends, so InRange(k, 66, 72) accepts 66 and 72.
bool InRange(int kind, int lo, int hi) { return kind >= lo && kind <= hi; }

// Run treats these pass-1 codes as nitrogen neighbours. Code 38 also changes locants in Hydrazine
// and in the urea branch.
bool IsNitrogenCode(int code) { return code == 29 || code == 38 || code == 27 || code == 28; }
// The codes whose neighbour starts the bridged group that ChalcogenAcid names. Each has a locant
// text in BridgeLocantText.
bool IsBridgeCode(int code) { return code == 54 || code == 123 || code == 197 || code == 262; }

// Every code other than 54, 123 and 197 falls to "Te-", so only codes that pass IsBridgeCode
// should reach this function.
const char* BridgeLocantText(int code) {
  switch (code) {
    case 54: return "O-";
    case 123: return "S-";
    case 197: return "Se-";
    default: return "Te-";
  }
}

// An atom whose own substituents go into the list with a locant.
struct Remembered {
  // A neighbour kept for later, together with the locant its own substituents will carry when
  // AddRememberedTo lists them.
  ZQAtomBase* atom;
  LocantCode locant;
};

// Names the substituents of one central atom in a single Run. Run looks at the kind and decides
// which neighbours to remember with which locants, which ones to add as prefixes at once, and
// whether the text fragment comes from a bridged group or from the finished list. Finally it lists
// the remembered atoms and puts back the marks it changed.
class SubstituentNaming {
 public:
  // Takes the senior kind and the style from the context, so context.style must be non-null before
  // naming starts.
  SubstituentNaming(NamingContext& context, ZQAtomBase* centre, PrefixList& list,
                    std::string& text)
      : context_(context), style_(*context.style), centre_(centre), list_(list), text_(text),
        kind_(context.seniorKind) {}

  void Run();

 private:
  // Reads the pass-1 code by atom index, so context_.atoms must have a record for every atom
  // index.
  int Code(const ZQAtomBase* atom) const { return context_.atoms[atom->GetIdx()].pass1Code; }
  // Returns a reference so callers can set the mark and later restore it.
  std::uint8_t& Mark(const ZQAtomBase* atom) { return context_.atoms[atom->GetIdx()].mark; }

  // Holds at most four atoms and silently drops any beyond that. The order of remembering is the
  // order in which prefixes are added, and it is the index space that nitrogenA_ and nitrogenB_
  // use.
  void Remember(ZQAtomBase* atom, LocantCode locant) {
    if (count_ < remembered_.size()) remembered_[count_++] = {atom, locant};
  }
  // Saves the old mark of each atom it records, up to four, so that the end of Run can put them
  // back.
  void MarkInUse(ZQAtomBase* atom) {
    if (marked_ < markedAtoms_.size()) {
      markedAtoms_[marked_] = atom;
      markedWas_[marked_++] = Mark(atom);
    }
    Mark(atom) = 1;
  }

  // The substituent beyond atom, reached from the atom before it.
  GroupName PieceBeyond(ZQAtomBase* atom, const ZQAtomBase* from) {
    // Names the group that starts at atom and continues to the first neighbour other than from.
    // The atom's mark is held at 1 during CacheFunctionalGroup and then set back to its previous
    // value, even when that value was already 1.
    GroupName group;
    ZQAtomBase* next = ROVeza::ZQFirstOtherNbr(atom, from);
    // When atom has no other neighbour, the group's name is "BLAH" and its other fields keep their
    // defaults.
    if (next == nullptr) {
      group.name = "BLAH";
      return group;
    }
    std::uint8_t& mark = Mark(atom);
    const std::uint8_t was = mark;
    mark = 1;
    CacheFunctionalGroup(context_, atom, next, group);
    Mark(atom) = was;
    return group;
  }

  // Visits each bond of the centre together with the atom at its far end. The bond order decides
  // which neighbour counts as "first" in Run's found and haveFirst logic.
  template <class F>
  void ForEachNeighbour(F&& visit) {
    ROVeza::ZQForEachBondOfAtom(centre_, [&](ZQBondBase* bond) { visit(Partner(bond), bond); });
  }
  // The atom at the far end of a bond of the centre, whichever end the centre is.
  ZQAtomBase* Partner(const ZQBondBase* bond) const {
    ZQAtomBase* begin = bond->GetBeginAtom();
    return begin == centre_ ? bond->GetEndAtom() : begin;
  }

  // Adds a prefix with locant 0 for every neighbour whose code is not a member of the senior
  // kind's group. Member neighbours are assumed to be named by the class word.
  void AddNonMembers() {
    ForEachNeighbour([&](ZQAtomBase* nbr, ZQBondBase*) {
      if (!IsGroupMemberCode(kind_, Code(nbr))) AddSubstituentPrefix(list_, centre_, nbr, context_, 0);
    });
  }

  void ChalcogenAcid(bool enclose);
  void Hydrazine();
  void TwoNitrogenList(std::size_t first, std::size_t second);
  void AddRememberedTo(PrefixList& list, std::size_t firstOverride, LocantCode firstLocant,
                       std::size_t secondOverride, LocantCode secondLocant,
                       unsigned* firstAdded);

  NamingContext& context_;
  const StylePreset& style_;
  ZQAtomBase* centre_;
  PrefixList& list_;
  std::string& text_;
  int kind_;
  // Fixed room for four remembered atoms. count_ is how many are in use.
  std::array<Remembered, 4> remembered_{};
  std::size_t count_ = 0;
  std::array<ZQAtomBase*, 4> markedAtoms_{};
  std::array<std::uint8_t, 4> markedWas_{};
  std::size_t marked_ = 0;
  // When set, the end of Run replaces text_ with the list assembled as separate words, after the
  // remembered prefixes are in it.
  bool textFromList_ = false;
  // Two-nitrogen mode: indexes of the two nitrogens among the remembered.
  bool twoNitrogen_ = false;
  // Indexes into remembered_, meaningful only while twoNitrogen_ is set.
  std::size_t nitrogenA_ = 0;
  std::size_t nitrogenB_ = 0;
};

// For the acid kinds, each bridge neighbour sets text_ to the name of the group beyond it. With
// several bridge neighbours, the last one visited wins. Each nitrogen neighbour is remembered with
// locant N.
void SubstituentNaming::ChalcogenAcid(bool enclose) {
  ForEachNeighbour([&](ZQAtomBase* nbr, ZQBondBase*) {
    const int code = Code(nbr);
    if (IsBridgeCode(code)) {
      const GroupName group = PieceBeyond(nbr, centre_);
      // With enclose, the locant text comes before the group. An unenclosed group follows it
      // directly; otherwise the group goes in round or square brackets as its parentheses field
      // says. For example, code 123 with group G and parentheses set gives "S-(G)".
      if (!enclose || group.noEnclosure) {
        text_ = enclose ? std::string(BridgeLocantText(code)) + group.name : group.name;
      } else {
        text_ = BridgeLocantText(code);
        text_ += group.parentheses ? "(" : "[";
        text_ += group.name;
        text_ += group.parentheses ? ")" : "]";
      }
    } else if (IsNitrogenCode(code)) {
      Remember(nbr, kLocantN);
    }
  });
}

// Numbers the two nitrogens 1 and 2. A partner with code 38 gets 1 when the centre's code is not
// 38; otherwise the centre gets 1. When either atom has code 21, only the other one is remembered,
// with locant 1 when its code is 38 and 0 otherwise.
void SubstituentNaming::Hydrazine() {
  MarkInUse(centre_);
  ZQAtomBase* other = nullptr;
  ForEachNeighbour([&](ZQAtomBase* nbr, ZQBondBase*) {
    const int code = Code(nbr);
    // Only the first neighbour with code 21 or a nitrogen code becomes the partner. Any later one
    // is not remembered.
    if (other == nullptr && (code == 21 || IsNitrogenCode(code))) other = nbr;
  });
  // With no partner, the centre alone is remembered at locant 1.
  if (other == nullptr) {
    Remember(centre_, PlainLocant(1));
    return;
  }
  MarkInUse(other);
  const int centreCode = Code(centre_);
  const int otherCode = Code(other);
  if (centreCode == 21) {
    Remember(other, otherCode == 38 ? PlainLocant(1) : 0);
  } else if (otherCode == 21) {
    Remember(centre_, centreCode == 38 ? PlainLocant(1) : 0);
  } else if (otherCode == 38 && centreCode != 38) {
    Remember(centre_, PlainLocant(2));
    Remember(other, PlainLocant(1));
  } else {
    Remember(centre_, PlainLocant(1));
    Remember(other, PlainLocant(2));
  }
}

// Adds the prefixes of every remembered atom, in order, to list; the atoms
// at the two override indexes take the given locants. Counts what the first
// override atom added.
void SubstituentNaming::AddRememberedTo(PrefixList& list, std::size_t firstOverride,
                                        LocantCode firstLocant, std::size_t secondOverride,
                                        LocantCode secondLocant, unsigned* firstAdded) {
  // Index count_ is never reached, so passing it as an override index turns that override off.
  // This is how Run adds the list plainly.
  for (std::size_t i = 0; i < count_; ++i) {
    LocantCode locant = remembered_[i].locant;
    if (i == firstOverride) locant = firstLocant;
    if (i == secondOverride) locant = secondLocant;
    const unsigned added = AddSubstituentPrefixesOfAtom(list, remembered_[i].atom, context_, locant);
    // Reports only the count of the first override atom, which is what TwoNitrogenList compares.
    if (i == firstOverride && firstAdded != nullptr) *firstAdded = added;
  }
}

// A stable sort, so prefixes with equal names keep their insertion order and the later list
// comparison stays deterministic.
void SortPrefixesByName(PrefixList& list) {
  std::stable_sort(list.prefixes.begin(), list.prefixes.end(),
                   [](const SubstituentPrefix& a, const SubstituentPrefix& b) {
                     return ComparePrefixNamesAlphanumerically(a.group.name, b.group.name) < 0;
                   });
}

// Trial list A with the first nitrogen at 1 and the second at 3, B with the
// locants exchanged; the list whose locant-1 nitrogen carries more
// prefixes, else the preferred of the sorted lists (B on a tie).
void SubstituentNaming::TwoNitrogenList(std::size_t first, std::size_t second) {
  // Both trials start from copies of the prefixes already in list_, so the non-member prefixes
  // added earlier appear in each.
  PrefixList a = list_;
  PrefixList b = list_;
  unsigned addedA = 0;
  unsigned addedB = 0;
  AddRememberedTo(a, first, PlainLocant(1), second, PlainLocant(3), &addedA);
  AddRememberedTo(b, second, PlainLocant(1), first, PlainLocant(3), &addedB);
  bool useA;
  // Example: if the first nitrogen adds two prefixes at locant 1 and the second adds one, addedA =
  // 2 and addedB = 1, so A is used and the more substituted nitrogen keeps locant 1.
  if (addedA != addedB) {
    useA = addedA > addedB;
  } else {
    SortPrefixesByName(a);
    SortPrefixesByName(b);
    // Only the tie path stores a sorted list. A list chosen by its counts keeps its insertion
    // order.
    useA = CompareSubstituentPrefixLists(b, a) < 0;
  }
  list_ = useA ? std::move(a) : std::move(b);
}

void SubstituentNaming::Run() {
  const int k = kind_;
  const LocantCode unspecified = kLocantUnspecified;
  // Esters bonded through oxygen, among them the per/ate/ite/hypo esters of
  // every halogen (330..333, 337..340, 344..347, 351..354): the alkyl of each
  // ester oxygen is the alcohol part.
  if (k == 37 || InRange(k, 66, 72) || InRange(k, 74, 78) || InRange(k, 276, 281) || k == 297 ||
      InRange(k, 302, 315) || InRange(k, 317, 333) || InRange(k, 337, 340) ||
      InRange(k, 344, 347) || InRange(k, 351, 354)) {
    // Each neighbour with code 54 is remembered without a locant. Its prefixes later form the text
    // that AssembleSeparatePrefixWords builds.
    ForEachNeighbour([&](ZQAtomBase* nbr, ZQBondBase*) {
      if (Code(nbr) == 54) Remember(nbr, 0);
    });
    textFromList_ = true;
  } else if (InRange(k, 38, 45) || k == 73 || InRange(k, 457, 472) || InRange(k, 477, 480)) {
    // Only the first nitrogen neighbour in bond order is remembered, at locant N. Any other
    // nitrogen neighbour is not named here.
    bool found = false;
    ForEachNeighbour([&](ZQAtomBase* nbr, ZQBondBase*) {
      if (!found && IsNitrogenCode(Code(nbr))) {
        Remember(nbr, kLocantN);
        found = true;
      }
    });
  } else if (InRange(k, 153, 164) || k == 250 || k == 524) {
    // Same as above, but the nitrogen's prefixes take no locant.
    bool found = false;
    ForEachNeighbour([&](ZQAtomBase* nbr, ZQBondBase*) {
      if (!found && IsNitrogenCode(Code(nbr))) {
        Remember(nbr, 0);
        found = true;
      }
    });
  } else if (InRange(k, 46, 49) || InRange(k, 165, 168) || InRange(k, 473, 476) || k == 516) {
    // A double-bonded neighbour takes N'. Any other neighbour takes N when the kind is 516 or its
    // code is a nitrogen code, and neighbours that are neither are skipped.
    ForEachNeighbour([&](ZQAtomBase* nbr, ZQBondBase* bond) {
      if (bond->GetOrder() == 2)
        Remember(nbr, kLocantNPrime);
      else if (k == 516 || IsNitrogenCode(Code(nbr)))
        Remember(nbr, kLocantN);
    });
  } else if (InRange(k, 103, 107) || InRange(k, 109, 111) || InRange(k, 564, 580)) {
    // Onium ions of nitrogen, phosphorus, arsenic, antimony, bismuth and
    // the chalcogens, sulfoxides, and the hydrides of the boron, carbon and
    // nitrogen groups and their higher valences ("lambda5-phosphane",
    // "lambda6-sulfane", silanes, arsanes): a stereogenic central atom takes
    // its descriptor.
    if (style_.Flag(6)) AddAtomCIPDescriptor(list_, centre_, context_, unspecified);
    // Runs after the descriptor is added, so under flag 6 the descriptor comes before the
    // substituent prefixes in list_.
    AddNonMembers();
  } else if (InRange(k, 172, 174) || InRange(k, 176, 178) || InRange(k, 193, 195) ||
             InRange(k, 197, 199) || InRange(k, 214, 216) || InRange(k, 218, 220) ||
             InRange(k, 235, 237)) {
    // Nitrogens are remembered at N. Other non-member neighbours become prefixes at once, with no
    // locant.
    ForEachNeighbour([&](ZQAtomBase* nbr, ZQBondBase*) {
      const int code = Code(nbr);
      if (IsNitrogenCode(code))
        Remember(nbr, kLocantN);
      else if (!IsGroupMemberCode(k, code))
        AddSubstituentPrefix(list_, centre_, nbr, context_, 0);
    });
  } else if (k == 282 || k == 290 || k == 291 || k == 292 || k == 316) {
    // The plain acid kinds take the bridged group name without a locant or brackets. Kinds
    // 284..289 enclose it.
    ChalcogenAcid(false);
  } else if (InRange(k, 284, 289)) {
    ChalcogenAcid(true);
  } else if (k == 283 || k == 298) {
    ForEachNeighbour([&](ZQAtomBase* nbr, ZQBondBase*) {
      const int code = Code(nbr);
      // For an oxygen neighbour, the group is named from the atom beyond that oxygen. The oxygen
      // is marked for the rest of Run, and the last such oxygen sets text_.
      if (code == 54) {
        ZQAtomBase* next = ROVeza::ZQFirstOtherNbr(nbr, centre_);
        if (next != nullptr) {
          MarkInUse(nbr);
          text_ = PieceBeyond(next, nbr).name;
        }
      } else if (k == 283 && IsNitrogenCode(code)) {
        Remember(nbr, kLocantN);
      }
    });
  } else if (InRange(k, 293, 296)) {
    ForEachNeighbour([&](ZQAtomBase* nbr, ZQBondBase* bond) {
      const int code = Code(nbr);
      // A double-bonded neighbour takes N' and a nitrogen takes N. Any other neighbour except code
      // 21 names the group that becomes text_.
      if (bond->GetOrder() == 2)
        Remember(nbr, kLocantNPrime);
      else if (IsNitrogenCode(code))
        Remember(nbr, kLocantN);
      else if (code != 21)
        text_ = PieceBeyond(nbr, centre_).name;
    });
  } else if (k == 299 || k == 334 || k == 341 || k == 348 || k == 355 || k == 300 || k == 335 ||
             k == 342 || k == 349 || k == 356 || k == 301 || k == 336 || k == 343 || k == 350 ||
             k == 357) {
    // The chalcogen code is chosen by column of the kind list: the first five kinds want 123, the
    // next five want 197 and the rest want 262, the same codes that BridgeLocantText reads as S,
    // Se and Te.
    const int wanted = (k == 299 || k == 334 || k == 341 || k == 348 || k == 355) ? 123
                       : (k == 300 || k == 335 || k == 342 || k == 349 || k == 356) ? 197
                                                                                   : 262;
    ForEachNeighbour([&](ZQAtomBase* nbr, ZQBondBase*) {
      if (Code(nbr) == wanted) Remember(nbr, 0);
    });
    textFromList_ = true;
  } else if (InRange(k, 482, 486) || InRange(k, 490, 494) || InRange(k, 498, 502) ||
             InRange(k, 506, 510)) {
    ForEachNeighbour([&](ZQAtomBase* nbr, ZQBondBase*) {
      const int code = Code(nbr);
      // These codes are skipped. The first remaining neighbour gets locant 1 when its code is 38
      // or flag 4 is set, and 0 otherwise.
      if (code == 21 || code == 46 || code == 115 || code == 189 || code == 254) return;
      if (count_ == 0) {
        Remember(nbr, (code == 38 || style_.Flag(4)) ? PlainLocant(1) : 0);
        nitrogenA_ = 0;
      } else if (!twoNitrogen_) {
        nitrogenB_ = count_;
        Remember(nbr, PlainLocant(3));
        twoNitrogen_ = true;
      }
    });
  } else if (k == 487 || k == 488 || k == 495 || k == 496 || k == 503 || k == 504 || k == 511 ||
             k == 512) {
    ForEachNeighbour([&](ZQAtomBase* nbr, ZQBondBase* bond) {
      const int code = Code(nbr);
      // Fixed locants: the double-bonded neighbour 3, a nitrogen 1, and any other neighbour except
      // code 21 gets 2.
      if (bond->GetOrder() == 2)
        Remember(nbr, PlainLocant(3));
      else if (IsNitrogenCode(code))
        Remember(nbr, PlainLocant(1));
      else if (code != 21)
        Remember(nbr, PlainLocant(2));
    });
  } else if (k == 517) {
    bool haveFirst = false;
    ForEachNeighbour([&](ZQAtomBase* nbr, ZQBondBase* bond) {
      const int code = Code(nbr);
      // A double-bonded neighbour other than code 20 takes 2. nitrogenA_ records count_ rather
      // than 0 because such a neighbour may already be at index 0.
      if (bond->GetOrder() == 2) {
        if (code != 20) Remember(nbr, PlainLocant(2));
      } else if (code != 21) {
        if (!haveFirst) {
          nitrogenA_ = count_;
          Remember(nbr, PlainLocant(1));
          haveFirst = true;
        } else if (!twoNitrogen_) {
          // A third single-bonded neighbour other than code 21 is ignored once two are remembered.
          nitrogenB_ = count_;
          Remember(nbr, PlainLocant(3));
          twoNitrogen_ = true;
        }
      }
    });
  } else if (k == 525 || k == 526) {
    bool found = false;
    ForEachNeighbour([&](ZQAtomBase* nbr, ZQBondBase*) {
      const int code = Code(nbr);
      // Only the first neighbour whose code is neither 45 nor 49 is remembered, at locant N.
      if (!found && code != 45 && code != 49) {
        Remember(nbr, kLocantN);
        found = true;
      }
    });
  } else if (k == 549 || k == 550 || k == 552 || k == 553 || k == 555 || k == 556 || k == 558 ||
             k == 559) {
    int skip = 21;
    LocantCode locant = kLocantN;
    // Kinds alternate in pairs. 549, 552, 555 and 558 skip a kind-specific code and use locant N;
    // 550, 553, 556 and 559 skip code 21 and use O, S, Se or Te. For example, 553 skips 21 and
    // gives each other neighbour a prefix at S.
    switch (k) {
      case 549: skip = 47; break;
      case 550: locant = kLocantO; break;
      case 552: skip = 116; break;
      case 553: locant = kLocantS; break;
      case 555: skip = 190; break;
      case 556: locant = kLocantSe; break;
      case 558: skip = 255; break;
      default: locant = kLocantTe; break;
    }
    ForEachNeighbour([&](ZQAtomBase* nbr, ZQBondBase*) {
      if (Code(nbr) != skip) AddSubstituentPrefix(list_, centre_, nbr, context_, locant);
    });
  } else if (k == 562) {
    Hydrazine();
  } else if (k == 563) {
    // Both ends of the double bond are marked and remembered without locants. Without a double
    // bond, only the centre is remembered.
    ZQBondBase* bond = ROVeza::ZQFirstDoubleBond(centre_);
    MarkInUse(centre_);
    Remember(centre_, 0);
    if (bond != nullptr) {
      ZQAtomBase* other = Partner(bond);
      MarkInUse(other);
      Remember(other, 0);
      // Added to list_ before AddRememberedTo runs, so the bond descriptor comes before the
      // prefixes of both ends.
      if (style_.Flag(6)) AddBondCIPDescriptor(list_, bond, context_, unspecified);
    }
  } else {
    AddNonMembers();
  }

  // Two-nitrogen mode picks the 1 and 3 locants by trial. Otherwise the remembered atoms keep
  // their own locants.
  if (twoNitrogen_) {
    TwoNitrogenList(nitrogenA_, nitrogenB_);
  } else {
    AddRememberedTo(list_, count_, 0, count_, 0, nullptr);
  }
  if (textFromList_) text_ = AssembleSeparatePrefixWords(list_, context_);
  // Marks are put back in reverse order, so an atom recorded twice ends with the value it had
  // before Run.
  while (marked_ > 0) {
    --marked_;
    Mark(markedAtoms_[marked_]) = markedWas_[marked_];
  }
}

bool EndsWithDigit(const std::string& text) {
  const char last = LastNameChar(text);
  return last >= '0' && last <= '9';
}

// The name of an element as the central atom of an anion ("silicate",
// "ferrate", "platinate"): Latin stems where the element has one, otherwise
// "ium", "um", "on" or "ine" give way to "ate" and other names take it
// directly ("cobaltate"). Empty for an isotope-labelled atom and for
// hydrogen and oxygen, which keep their element names.
std::string ElementAnionName(const ZQAtomBase* atom) {
  // Latin stems first, then the ending rule. A mass number, atomic number 0, hydrogen or oxygen
  // gives an empty string, and the caller then uses ElementName.
  const unsigned z = atom->GetAtomicNumber();
  if (atom->GetMass() != 0 || z == 0 || z == 1 || z == 8) return {};
  switch (z) {
    case 6: return "carbonate";
    case 7: return "nitrate";
    case 15: return "phosphate";
    case 16: return "sulfate";
    case 25: return "manganate";
    case 26: return "ferrate";
    case 29: return "cuprate";
    case 33: return "arsenate";
    case 42: return "molybdate";
    case 47: return "argentate";
    case 50: return "stannate";
    case 51: return "stibate";
    case 74: return "tungstate";
    case 79: return "aurate";
    case 80: return "mercurate";
    case 82: return "plumbate";
    default: break;
  }
  std::string name = ElementName(atom);
  // An element name of "BLAH" gives an empty result, so no "BLAHate" is formed.
  if (name == "BLAH") return {};
  // Only the first matching ending is removed, and "ium" is tried before "um". "titanium" loses
  // "ium" to give "titanate". The size check keeps a name that equals an ending from becoming
  // empty.
  for (const char* ending : {"ium", "um", "on", "ine"}) {
    const std::size_t n = std::char_traits<char>::length(ending);
    if (name.size() > n && name.compare(name.size() - n, n, ending) == 0) {
      name.erase(name.size() - n);
      break;
    }
  }
  return name + "ate";
}

}  // namespace

void NameFunctionalClassSubstituents(NamingContext& context, ZQAtomBase* centre, PrefixList& list,
                                     std::string& text) {
  // A fresh object is made for each centre, so remembered atoms and saved marks never carry over
  // between candidates.
  SubstituentNaming naming(context, centre, list, text);
  naming.Run();
}

std::string AcidEsterWords(const std::string& anion, const std::string& acid,
                           const std::string& text, const StylePreset& style) {
  // For anion "sulfate", acid "sulfuric" and text T: flags 5 and 10 give "sulfuric acid, T ester",
  // flag 5 alone gives "sulfuric acid T ester", flag 10 alone gives "sulfate, T", and neither
  // gives "T sulfate".
  if (style.Flag(5)) return acid + (style.Flag(10) ? " acid, " : " acid ") + text + " ester";
  if (style.Flag(10)) return anion + ", " + text;
  return text + " " + anion;
}

std::string AcidEsterWordsWithPrefixes(const std::string& acid, const std::string& anion,
                                       const std::string& text, PrefixList& list,
                                       const NamingContext& context) {
  const StylePreset& style = *context.style;
  bool plain = true;
  // The prefix string is joined to the anion or acid without a space, as in "T " + prefixes +
  // "carbamate". plain is only an output of AssemblePrefixString and is not read afterwards.
  const std::string prefixes = AssemblePrefixString(list, context, plain, style.Flag(17));
  if (!style.Flag(5)) return text + " " + prefixes + anion;
  if (style.Flag(10)) {
    std::string name = acid + " acid, ";
    // In the inverted form the prefixes follow the acid after a comma and are left out when empty.
    if (!prefixes.empty()) name += prefixes + ", ";
    return name + text + " ester";
  }
  return prefixes + acid + " acid " + text + " ester";
}

std::string InorganicAnionWord(const std::string& text, PrefixList& list,
                               const NamingContext& context) {
  const StylePreset& style = *context.style;
  const int kind = context.seniorKind;
  // Silicate under flag 3 is checked before the plain table, which would otherwise give "
  // silicate" for kind 312.
  if (kind == 312 && style.Flag(3)) return text + " orthosilicate";
  for (const PlainAnionWord& entry : kPlainAnionWords)
    if (entry.kind == kind) return text + entry.word;
  if (const WordPair* pair = FindPair(kAnionAcidWords, kind)) {
    const bool traditional = style.Flag(3) && pair->traditionalFirst != nullptr;
    return AcidEsterWords(traditional ? pair->traditionalFirst : pair->first,
                          traditional ? pair->traditionalSecond : pair->second, text, style);
  }
  // Kinds 330..357 have no table entries. Their words are built from the stem and form arrays.
  if (kind >= 330 && kind <= 357) {
    const HalogenForm& form = kHalogenForms[(kind - 330) % 7];
    const std::string stem = std::string(form.before) + kHalogenStems[(kind - 330) / 7];
    return AcidEsterWords(stem + form.anionEnding, stem + form.acidEnding, text, style);
  }
  if (const WordPair* pair = FindPair(kAcidAnionWords, kind)) {
    const bool traditional = style.Flag(3) && pair->traditionalFirst != nullptr;
    return AcidEsterWordsWithPrefixes(traditional ? pair->traditionalFirst : pair->first,
                                      traditional ? pair->traditionalSecond : pair->second, text,
                                      list, context);
  }
  // An empty result tells NameByFunctionalClass that the kind has no inorganic word, so it goes on
  // to the class or hydride word.
  return std::string();
}

std::string FunctionalClassWord(const StylePreset& style, int kind, bool& hyphen) {
  for (const LambdaWord& entry : kLambdaWords) {
    if (entry.kind != kind) continue;
    // Flags 3, 15 and 2 give the "-orane" word and leave hyphen unset. The lambda forms set hyphen
    // so the prefixes join with '-'.
    if (style.Flag(3) || style.Flag(15) || style.Flag(2)) return entry.orane;
    hyphen = true;
    return style.Flag(13) ? entry.lambdaSpelled : entry.lambda;
  }
  for (const ClassWord& entry : kClassWords) {
    if (kind < entry.lo || kind > entry.hi) continue;
    // Example: kind 40 under flag 3 gives "thiocarbamate", and kind 565 under flag 2 or 3 gives
    // "phosphine".
    if (entry.alternative != nullptr &&
        (style.Flag(entry.altA) || (entry.altB != 0 && style.Flag(entry.altB))))
      return entry.alternative;
    return entry.word;
  }
  // Reached for kinds in neither table.
  return "BLAH";
}

std::string HydrideGroupName(int kind, const ZQAtomBase* atom, const StylePreset& style,
                             bool& hyphen) {
  // Indexed by kind - 580, so kinds 580..584 map to these five words in order.
  static constexpr const char* kBaseWords[5] = {"sulfane", "fluorane", "chlorane", "bromane",
                                                "iodane"};
  if (kind < 580 || kind > 584) return FunctionalClassWord(style, kind, hyphen);
  const unsigned valence = atom->GetValence();
  // Only kind 580 with valence 4 under flag 3 takes this word. Every other case of 580 goes
  // through the valence rule below.
  if (kind == 580 && style.Flag(3) && valence == 4) return "sulfurane";
  const char* base = kBaseWords[kind - 580];
  // Valence 0 gives the bare word. Any other valence is written in: kind 581 with valence 3 gives
  // "$l^{3}-chlorane", or "lambda*3*-chlorane" under flag 13, and sets hyphen.
  if (valence == 0) return base;
  hyphen = true;
  char buffer[64];
  if (style.Flag(13))
    std::snprintf(buffer, sizeof buffer, "lambda*%u*-%s", valence, base);
  else
    std::snprintf(buffer, sizeof buffer, "$l^{%u}-%s", valence, base);
  return buffer;
}

std::string ChargeWords(const ZQAtomBase* atom, PrefixList& list, const StylePreset& style,
                        bool& hyphen) {
  // A charge or implicit hydrogens first try the hydride parent name. The element or anion name
  // with hydrido prefixes is used only when that name comes back empty.
  const int charge = atom->GetFormalCharge();
  const unsigned hydrogens = atom->GetImplicitHCount();
  std::string name;
  if (charge != 0 || hydrogens != 0)
    name = ElementHydrideParentName(atom->GetAtomicNumber(), atom->GetValence(), charge, style,
                                    hyphen, kHydrideParent);
  if (!name.empty()) return name;
  // An anionic centre takes its "-ate" name ("hexafluorosilicate(2-)"), so
  // that the anion does not read as the neutral element.
  if (charge < 0) name = ElementAnionName(atom);
  if (name.empty()) name = ElementName(atom);
  char buffer[24];
  // The sign goes after the magnitude: +2 gives "(2+)" and -2 prints -charge to give "(2-)".
  if (charge > 0) {
    std::snprintf(buffer, sizeof buffer, "(%d+)", charge);
    name += buffer;
  } else if (charge < 0) {
    std::snprintf(buffer, sizeof buffer, "(%d-)", -charge);
    name += buffer;
  }
  // The implicit hydrogens become one hydrido prefix whose count is the hydrogen count. It is
  // pushed onto the list the caller will assemble.
  if (hydrogens > 0) {
    SubstituentPrefix hydrido;
    hydrido.count = hydrogens;
    hydrido.group.name = "hydrido";
    hydrido.group.simpleMultiplier = 1;
    hydrido.group.noEnclosure = 1;
    hydrido.group.parentheses = 1;
    hydrido.group.encloseMultiplied = 0;
    list.prefixes.push_back(std::move(hydrido));
  }
  return name;
}

std::string NameByFunctionalClass(NamingContext& context) {
  const StylePreset& style = *context.style;
  const int senior = context.seniorKind;
  ZQAtomBase* best = nullptr;
  PrefixList bestList;
  std::string bestText;
  // Every atom whose final code maps to the senior kind is a candidate. A later candidate replaces
  // the best only when its list compares strictly greater, so the first one in atom order wins a
  // tie.
  ROVeza::ZQForEachAtomOfMol(*context.mol, [&](ZQAtomBase* atom) {
    AtomRecord& record = context.atoms[atom->GetIdx()];
    if (senior == 0 || GroupKindOfAtomCode(record.finalCode, style) != senior) return;
    PrefixList list;
    std::string text;
    // The candidate is marked 1 while its substituents are named, then set to 0 rather than to its
    // earlier mark.
    record.mark = 1;
    NameFunctionalClassSubstituents(context, atom, list, text);
    context.atoms[atom->GetIdx()].mark = 0;
    if (best == nullptr || CompareParentCandidatesByPrefixes(list, bestList) > 0) {
      best = atom;
      bestList = std::move(list);
      bestText = std::move(text);
    }
  });
  // Senior kind 0, or no atom of that kind, gives "BLAH".
  if (best == nullptr) return "BLAH";

  // The chosen centre stays marked after this call, both for assembling its prefixes and for
  // whatever reads the marks later.
  context.atoms[best->GetIdx()].mark = 1;
  std::string name = InorganicAnionWord(bestText, bestList, context);
  if (!name.empty()) return name;

  bool hyphen = false;
  // Seniors 2 and 3 take the charge-based name, which may add hydrido prefixes to bestList before
  // it is assembled. All other kinds take the hydride or class word.
  const std::string word = (senior == 2 || senior == 3) ? ChargeWords(best, bestList, style, hyphen)
                                                        : HydrideGroupName(senior, best, style, hyphen);
  bool plain = true;
  std::string prefixes = AssemblePrefixString(bestList, context, plain, style.Flag(17));
  // Without prefixes the word alone is the name.
  if (prefixes.empty()) return word;
  // In the inverted form the prefixes always end in '-'. Senior 1, whose class word is empty,
  // returns them alone; other kinds give "word, prefixes-".
  if (style.Flag(10)) {
    if (LastNameChar(prefixes) != '-') prefixes += '-';
    if (senior == 1) return prefixes;
    return word + ", " + prefixes;
  }
  // A lambda word always gets '-' between the prefixes and itself. Otherwise the '-' is added only
  // after prefixes whose last character is a digit.
  if (hyphen && LastNameChar(prefixes) != '-')
    prefixes += '-';
  else if (EndsWithDigit(prefixes))
    prefixes += '-';
  return prefixes + word;
}

}  // namespace ZQIUPAC
