// The anion words of salt names ("SODIUM CHLORIDE", "CALCIUM 2 NITRATE" ...)
// and of "HYDROGEN <anion>": a sorted table of codes, searched by halves.

#include <algorithm>
#include <array>

#include "iupac/parse/chain_word.h"

namespace ZQIUPAC {
namespace {

// 120 words; the British spellings ("BISULPHATE", "SULPHIDE" ...) and
// "O-SILICATE" share the codes of the words they spell.
constexpr std::array kAnionWords = std::to_array<TokenCode>({
    Tok::L2_FUROATE, Tok::L2_THENOATE, Tok::L3_FUROATE, Tok::L3_THENOATE, Tok::ARSORATE,
    Tok::ARSORITE, Tok::ASTATIDE, Tok::AZIDE, Tok::BESYLATE, Tok::BICARBONATE, Tok::BINOXALATE,
    Tok::BIOXALATE, Tok::BISULFATE, Tok::BISULFIDE, Tok::BISULFITE, Tok::BORATE, Tok::BROMATE,
    Tok::BROMIDE, Tok::BROMITE, Tok::BROMOCARBONATE, Tok::BROSYLATE, Tok::CACODYLATE,
    Tok::CARBAMOPEROXOATE, Tok::CARBONATE, Tok::CARBONIODIDATE, Tok::CARBONOBROMIDATE,
    Tok::CARBONOCHLORIDATE, Tok::CARBONODIPEROXOATE, Tok::CARBONOFLUORIDATE, Tok::CARBONOIODIDATE,
    Tok::CARBONOTRISELENOATE, Tok::CARBONOTRITELLUROATE, Tok::CARBONOTRITHIOATE, Tok::CHLORATE,
    Tok::CHLORIDE, Tok::CHLORITE, Tok::CHLOROCARBONATE, Tok::CITRATE, Tok::CYANATE, Tok::CYANIDE,
    Tok::DANSATE, Tok::ESYLATE, Tok::FLUORATE, Tok::FLUORIDE, Tok::FLUORITE, Tok::FLUOROBORATE,
    Tok::FLUOROCARBONATE, Tok::FULMINATE, Tok::HEXAFLUOROPHOSPHATE, Tok::HYDROXIDE,
    Tok::HYPOBROMITE, Tok::HYPOCHLORITE, Tok::HYPOFLUORITE, Tok::HYPOIODITE, Tok::IODATE,
    Tok::IODIDE, Tok::IODITE, Tok::IODOCARBONATE, Tok::ISOCYANATE, Tok::ISOCYANIDE,
    Tok::ISOFULMINATE, Tok::ISOSELENOCYANATE, Tok::ISOTELLUROCYANATE, Tok::ISOTHIOCYANATE,
    Tok::MESYLATE, Tok::NAPHTHIONATE, Tok::NITRATE, Tok::NITRITE, Tok::NOSYLATE,
    Tok::ORTHOSILICATE, Tok::OXALDEHYDATE, Tok::PERBROMATE, Tok::PERCHLORATE, Tok::PERFLUORATE,
    Tok::PERIODATE, Tok::PERMANGANATE, Tok::PEROXIDE, Tok::PEROXYCYANATE, Tok::PHOSPHATE,
    Tok::PHOSPHITE, Tok::PHOSPHORATE, Tok::PHOSPHORITE, Tok::PICRATE, Tok::SELENATE, Tok::SELENIDE,
    Tok::SELENITE, Tok::SELENOCYANATE, Tok::SELENOHYPOBROMITE, Tok::SELENOHYPOCHLORITE,
    Tok::SELENOHYPOFLUORITE, Tok::SELENOHYPOIODITE, Tok::SELENOPHOSPHATE, Tok::SILICATE,
    Tok::STIBORATE, Tok::STIBORITE, Tok::SULFAMATE, Tok::SULFATE, Tok::SULFIDE, Tok::SULFITE,
    Tok::SULFURAMIDATE, Tok::TARTRATE, Tok::TELLURATE, Tok::TELLURIDE, Tok::TELLURITE,
    Tok::TELLUROCYANATE, Tok::TELLUROHYPOBROMITE, Tok::TELLUROHYPOCHLORITE,
    Tok::TELLUROHYPOFLUORITE, Tok::TELLUROHYPOIODITE, Tok::TELLUROPHOSPHATE,
    Tok::TETRAFLUOROBORATE, Tok::THIOCYANATE, Tok::THIOHYPOBROMITE, Tok::THIOHYPOCHLORITE,
    Tok::THIOHYPOFLUORITE, Tok::THIOHYPOIODITE, Tok::THIOPHOSPHATE, Tok::TOSYLATE, Tok::TRIFLATE,
    Tok::TRIIODIDE,
});

// Counted as anions only in a salt name: "... HYDROCHLORIDE" is a salt with
// hydrogen chloride, while "HYDROGEN HYDROCHLORIDE" means nothing.
constexpr std::array kHydroForms = std::to_array<TokenCode>({
    Tok::HYDRATE, Tok::HYDROBROMIDE, Tok::HYDROCHLORIDE, Tok::HYDROFLUORIDE, Tok::HYDROIODIDE,
    Tok::HYDROTRIIODIDE, Tok::METHIODIDE,
});

// The table above is listed in any order, so a sorted copy is built at compile time; binary_search
// below depends on this order.
constexpr auto kSortedAnionWords = [] {
  auto sorted = kAnionWords;
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}();

// Once sorted, any code listed twice sits next to its copy, so a single adjacent_find catches
// every duplicate and stops the build rather than leaving a silently redundant entry.
static_assert(std::adjacent_find(kSortedAnionWords.begin(), kSortedAnionWords.end()) == kSortedAnionWords.end(),
              "an anion word is listed twice");

}  // namespace

// Words of the main table are always anions, and the hydro forms only when the caller allows them.
// For example, HYDROCHLORIDE gives true with hydro_forms set and false without it, while CHLORIDE
// gives true either way.
bool IsAnionToken(TokenCode token, bool hydro_forms) {
  // A search by halves over the 120 sorted codes takes about seven comparisons.
  if (std::binary_search(kSortedAnionWords.begin(), kSortedAnionWords.end(), token)) return true;
  // The hydro list has only seven codes and is unsorted, so a plain linear scan is used, and only
  // when the caller asks for hydro forms.
  return hydro_forms && std::find(kHydroForms.begin(), kHydroForms.end(), token) != kHydroForms.end();
}

}  // namespace ZQIUPAC
