#pragma once
// Small characteristic groups that the suffix step and the driver build
// themselves: the one-carbon aldehyde and oxime groups written after a parent
// ("-CARBALDEHYDE", "-CARBALDEHYDE OXIME"), the turning of a carbonyl or acid
// atom into an oxime or hydrazone group ("... OXIME" after a ketone), and the
// anionic acid groups of the "-ATE" suffixes (NameParser::BuildAteGroups).

#include <memory>

#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

class ParseFragment;

// A new fragment of one slot: a carbon with two hydrogens carrying "=O"
// ("CARBALDEHYDE", "CARBOXALDEHYDE"), "=N-NH2" ("HYDRAZONE"; the NH2 is the
// nitrogen atom and the link atom) or "=N-XH" ("OXIME", "THIOOXIME",
// "SELENOOXIME", "TELLUROOXIME"; X has its plain element locant and is the
// link atom). Null for any other token.
std::unique_ptr<ParseFragment> BuildAldehydeOrOximeGroup(ROVeza::ZQMolBase& molecule, TokenCode token);

// Turns the fragment's link atom L into the N of an oxime ("OXIME": X of
// L's element; "THIOOXIME", "SELENOOXIME", "TELLUROOXIME": that chalcogen,
// L oxygen or that chalcogen) or of a hydrazone ("HYDRAZONE": NH2, L
// oxygen). X becomes the link atom (and the nitrogen atom when it is one).
// False, nothing changed, when the token or L's element does not fit.
bool ConvertToOxime(TokenCode token, ROVeza::ZQMolBase& molecule, ParseFragment& fragment);

// Whether the token is one of the anion words of NameParser::BuildAteGroups.
bool IsAteGroupWord(TokenCode token);

}  // namespace ZQIUPAC
