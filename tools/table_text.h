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

// The count written after the first skip characters of a line such as
// "keys 12"; refuses anything but a non-negative decimal number.
inline long CountAfter(const std::string& text, std::size_t skip, const std::string& path,
                       int line) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str() + skip, &end, 10);
  if (end == text.c_str() + skip || *end != '\0' || value < 0) Fail(path, line, "bad count");
  return value;
}

// The code point of the UTF-8 character that begins at text[i]; advances i
// past it. Refuses malformed UTF-8.
inline unsigned long DecodeUtf8(const std::string& text, std::size_t& i, const std::string& path,
                                int line) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
  if (length == 0 || i + length > text.size())
    Fail(path, line, "malformed UTF-8 in \"" + text + "\"");
  unsigned long code = c & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto d = static_cast<unsigned char>(text[i + k]);
    if ((d & 0xC0) != 0x80) Fail(path, line, "malformed UTF-8 in \"" + text + "\"");
    code = (code << 6) | (d & 0x3F);
  }
  i += length;
  return code;
}

// A C++ string literal of the bytes: printable ASCII as it stands, every
// other byte as a three-digit octal escape, which never takes in the
// characters after it.
inline std::string CppLiteral(const std::string& bytes) {
  std::string out = "\"";
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c > 0x7E) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\%03o", c);
      out += buffer;
    } else if (c == '"' || c == '\\' || c == '?') {
      out.push_back('\\');  // "\?" keeps trigraph-like sequences inert
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out + "\"";
}

}  // namespace table_text
