#pragma once
// Reading the Markdown data files of the build-time table generators: the
// failure report that stops the build, trimming, and splitting a table row
// into its cells.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace table_text {

[[noreturn]] inline void Fail(const std::string& path, int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, message.c_str());
  std::exit(1);
}

inline std::string Trim(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
    --end;
  return text.substr(begin, end - begin);
}

// The trimmed cells of a row "| a | b |"; refuses a row that does not end in
// "|".
inline std::vector<std::string> RowCells(const std::string& row, const std::string& path,
                                         int line) {
  if (row.size() < 2 || row.back() != '|') Fail(path, line, "table row does not end in |");
  std::vector<std::string> cells;
  for (std::size_t pos = 1; pos < row.size();) {
    const std::size_t bar = row.find('|', pos);
    cells.push_back(Trim(row.substr(pos, bar - pos)));
    pos = bar + 1;
  }
  return cells;
}

// The |---|---| row under a header: every cell dashes (and alignment
// colons). An entry may itself begin with '-', so one cell of dashes alone is
// not enough.
inline bool IsRuleRow(const std::vector<std::string>& cells) {
  return std::all_of(cells.begin(), cells.end(), [](const std::string& cell) {
    return !cell.empty() && cell.find_first_not_of("-:") == std::string::npos;
  });
}

}  // namespace table_text
