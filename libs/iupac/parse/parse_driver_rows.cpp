/*
 * Maps each token code to the parse-driver row that handles it. The structural entries listed
 * here, the word entries pulled in from driver_words.inc and the prefix-word list are folded into
 * one array indexed by code, built on the first lookup. DriverRowOf reads that array after a range
 * check, and ClasslessCodeCount counts the slots no source filled.
 */
#include "iupac/parse/parse_driver_rows.h"

#include <algorithm>
#include <array>

#include "iupac/parse/prefix_words.h"

namespace ZQIUPAC {

const DriverRowEntry kDriverRows[] = {
    {Tok::HYPHEN, DriverRow::kHyphen},
    {Tok::END, DriverRow::kEnd},
    {Tok::OPEN_BRACE, DriverRow::kOpenBracket},
    {Tok::OPEN_BRACKET, DriverRow::kOpenBracket},
    {Tok::OPEN_PARENTHESIS, DriverRow::kOpenParenthesis},
    {Tok::NUMBER, DriverRow::kLocantStart},
    {Tok::CLOSE_BRACE, DriverRow::kClose},
    {Tok::CLOSE_BRACKET, DriverRow::kClose},
    {Tok::CLOSE_PARENTHESIS, DriverRow::kClose},
    {Tok::SEPARATOR, DriverRow::kSeparator},
    {Tok::BLANK, DriverRow::kBlank},
    {Tok::ALPHA, DriverRow::kLocantStart},
    {Tok::BETA, DriverRow::kLocantStart},
    {Tok::GAMMA, DriverRow::kLocantStart},
    {Tok::DELTA, DriverRow::kLocantStart},
    {Tok::EPSILON, DriverRow::kLocantStart},
    {Tok::LAMBDA, DriverRow::kLambda},
    {Tok::R_R_R, DriverRow::kRelative},
    {Tok::R_R_S, DriverRow::kRelative},
    {Tok::A, DriverRow::kLocantStart},
    {Tok::ANTHRA, DriverRow::kAnthracene},
    {Tok::B, DriverRow::kLocantStart},
    {Tok::BIS, DriverRow::kBisTris},
    {Tok::C, DriverRow::kLocantStart},
    {Tok::CIS, DriverRow::kStereoPrefix},
    {Tok::E, DriverRow::kStereoPrefix},
    {Tok::M, DriverRow::kPositionMarker},
    {Tok::META, DriverRow::kPositionWord},
    {Tok::N, DriverRow::kLocantStart},
    {Tok::NAPHTH, DriverRow::kNaphthalene},
    {Tok::O, DriverRow::kPositionMarker},
    {Tok::ORTHO, DriverRow::kPositionWord},
    {Tok::P, DriverRow::kPositionMarker},
    {Tok::PARA, DriverRow::kPositionWord},
    {Tok::PER, DriverRow::kPer},
    {Tok::RAC, DriverRow::kRelative},
    {Tok::REL, DriverRow::kRelative},
    {Tok::S, DriverRow::kLocantStart},
    {Tok::SE, DriverRow::kLocantStart},
    {Tok::TE, DriverRow::kLocantStart},
    {Tok::TRANS, DriverRow::kStereoPrefix},
    {Tok::TRIS, DriverRow::kBisTris},
    {Tok::Z, DriverRow::kStereoPrefix},
};
// The counts come from the array bounds, so adding an entry needs no other edit.
const std::size_t kDriverRowCount = std::size(kDriverRows);

const DriverRowEntry kDriverWordRows[] = {
#include "iupac/parse/driver_words.inc"
};
const std::size_t kDriverWordRowCount = std::size(kDriverWordRows);

namespace {

using RowTable = std::array<DriverRow, kTokenCodeCount>;

const RowTable& Rows() {
  // The table is built once on the first call; function-local static initialization runs only once
  // in C++11 and later.
  static const RowTable table = [] {
    RowTable rows{};
    rows.fill(DriverRow::kNone);
    // The three fills run in this order, so later sources win. A code listed in both tables takes
    // its word row, and any code that is a prefix word ends up as kPrefixWord whatever the tables
    // say. Within one table a repeated code keeps its last row.
    for (const DriverRowEntry& entry : kDriverRows) rows[entry.code] = entry.row;
    for (const DriverRowEntry& entry : kDriverWordRows) rows[entry.code] = entry.row;
    for (std::size_t i = 0; i < PrefixWordCount(); ++i) rows[PrefixWordAt(i)] = DriverRow::kPrefixWord;
    return rows;
  }();
  return table;
}

}  // namespace

DriverRow DriverRowOf(TokenCode code) {
  // Codes below HYPHEN or above 2632 answer kNone without touching the table.
  if (code < Tok::HYPHEN || code > 2632) return DriverRow::kNone;
  return Rows()[code];
}

std::size_t ClasslessCodeCount() {
  const RowTable& rows = Rows();
  // Every slot still kNone after the fills is counted, including codes that DriverRowOf's range
  // check rejects.
  return static_cast<std::size_t>(std::count(rows.begin(), rows.end(), DriverRow::kNone));
}

}  // namespace ZQIUPAC
