#pragma once
// The self-check of the naming tables, for maintenance of changed or
// regenerated tables: key order of every SMILES-keyed table, the record
// counts, the canonical form of every key, the numbering templates and the
// style conditions of neighbouring records, then the name parser's own
// lexicon check. "Warning:" lines and the counts go to standard output, key
// and template findings to standard error. No table is ever changed.

#include <cstdint>
#include <vector>

namespace ZQIUPAC {

// The lexicon check of the name parser, which lives above this library and
// installs it when it is linked; none is installed by default. Returns the
// previous check.
using NameLexiconCheck = void (*)();
NameLexiconCheck SetNameLexiconCheck(NameLexiconCheck check);

// Runs every check on the compiled tables.
void SelfCheckNameTables();

// The parts of the check, on any table.

// One key per record, in table order: every neighbouring pair out of byte
// order prints "Warning: <table> <key> > <key>".
void SelfCheckKeyOrder(const char* table, const std::vector<const char*>& keys);
// The key must read as SMILES and be written back unchanged after the
// naming's ring and aromaticity perception.
void SelfCheckTableKey(const char* table, const char* key);
// The template must read, match the key's atom and bond counts and label
// its atoms 1..n once each.
void SelfCheckNumberingTemplate(const char* key, const char* templ);

// A record as the condition check sees it.
struct ConditionRecord {
  const char* key;
  int condition;
  std::uint8_t mark;  // fusion-component mark of the ring tables
};
// Neighbouring records of equal keys whose conditions are not compatible
// print "Warning: <table> style issue <key>"; for the ring tables
// (ringTable) only when the first record carries the mark or the second
// does not.
void SelfCheckStyleConditions(const char* table, const std::vector<ConditionRecord>& records,
                              bool ringTable);

}  // namespace ZQIUPAC
