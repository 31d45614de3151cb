#pragma once
// What the chain-stem rule knows about the word it is reading, shared by
// the stem, unsaturation and suffix steps, and the small operations on
// element and Greek locants that these steps use.

#include <cstdint>
#include <vector>

#include "iupac/locant_code.h"
#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQAtomBase;
class ZQBondBase;
}  // namespace ROVeza

namespace ZQIUPAC {

class ParseFragment;

struct ChainWord {
  unsigned n = 0;       // carbons of the stem
  bool cyclic = false;  // a ring instead of a chain
  ROVeza::ZQAtomBase* entry = nullptr;
  // The slots of the fragment that an entry atom belonged to; written back
  // over the new fragment's first slots when the word completes a parent.
  std::uint32_t savedCount = 0;
  std::vector<ROVeza::ZQAtomBase*> saved;
  // The most recent optional locant list inside the word was present.
  bool locantsGiven = false;
};

// Whether the element locant may name the atom of a substituent word that
// ends with `token` (the nitrogens of "AMIDO", the oxygen of "HYDROXIMOYL"
// ...); a locant it rejects belongs to the word's own parent.
bool SuffixAcceptsElementLocant(TokenCode token, LocantCode locant);

// Copies the element locants that `source` knows into `target`, numbered
// by `locant` ("N2" for a group at 2) or named by the copy index (N, N',
// N''). Also hands over the link atom (first copy) and primed slots.
void TransferElementLocants(LocantCode locant, ParseFragment& source, ParseFragment* target, unsigned copy);

// Alpha to epsilon on slots 2 to 6 of the fragment, as far as it reaches;
// with `exclude_last` the last slot gets none.
void SetChainGreekLocants(ParseFragment& fragment, bool exclude_last);

// Gives the bond the order; each end with h > 0 hydrogens keeps
// h - (order - 1), not below 0.
void SetBondOrderAdjustingHydrogens(ROVeza::ZQBondBase* bond, unsigned order);

// The retained acid stems ("ACET", "BENZ", "FORM", ... 64 codes) after
// which a chalcogen, "HYDRAZONO", "IMIDO" or "PEROXY" prefix belongs to
// the acid name.
bool IsAcidStemToken(TokenCode token);

// The anion words of salt names (120 codes: "CHLORIDE", "SULFATE",
// "TOSYLATE" ...); with `hydro_forms` also "HYDRATE", "HYDROBROMIDE",
// "HYDROCHLORIDE", "HYDROFLUORIDE", "HYDROIODIDE", "HYDROTRIIODIDE" and
// "METHIODIDE", which name a salt only after a base.
bool IsAnionToken(TokenCode token, bool hydro_forms);

// The retained diacid stems ("SUCCIN", "MALON", "PHTHAL" ...: 48 codes).
bool IsDiacidStemToken(TokenCode token);

}  // namespace ZQIUPAC
