/*
 * Checks the naming tables at start-up or on demand and reports what it finds as text: warnings on
 * standard output, parse and round-trip failures on standard error. SelfCheckNameTables drives the
 * checks in a fixed order. It first checks that each table's keys are sorted and prints the table
 * sizes. It then re-reads every structure key and numbering template with the SMILES reader, and
 * finally compares the style conditions of repeated keys. An optional lexicon check, set through
 * SetNameLexiconCheck and kept in one function-local static, runs last.
 */
#include "iupac/name_table_check.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/ring_perception.h"
#include "iupac/fusion_names.h"
#include "iupac/name_dictionary.h"
#include "iupac/ring_tables.h"
#include "system/error_handler.h"

namespace ZQIUPAC {

namespace {

// Null until SetNameLexiconCheck stores a callback; the static lives for the whole process.
NameLexiconCheck& LexiconCheck() {
  static NameLexiconCheck check = nullptr;
  return check;
}

// The highest perception code and the highest group kind, and the number of
// tokens of the name parser's lexer.
constexpr int kAtomTypes = 1048;
constexpr int kPrincipalSuffixes = 585;
constexpr int kTokens = 2633;

// Walks a table up to its closing record, the one whose key is null; that record is not collected.
template <class Record>
std::vector<const char*> KeysOf(const Record* table) {
  std::vector<const char*> keys;
  for (const Record* r = table; r->key != nullptr; ++r) keys.push_back(r->key);
  return keys;
}

// The fusion seniority tables have no closing record, so their length comes from the separate
// count.
std::vector<const char*> KeysOf(const FusionSeniorityRecord* table, unsigned count) {
  std::vector<const char*> keys;
  for (unsigned i = 0; i < count; ++i) keys.push_back(table[i].key);
  return keys;
}

template <class Record>
std::vector<ConditionRecord> ConditionsOf(const Record* table) {
  std::vector<ConditionRecord> records;
  for (const Record* r = table; r->key != nullptr; ++r)
    records.push_back({r->key, static_cast<int>(r->condition), 0});
  return records;
}

// Unlike ConditionsOf, which sets the mark to 0, this keeps each record's fusion component mark
// for the exception in SelfCheckStyleConditions.
std::vector<ConditionRecord> RingConditionsOf(const RingNameRecord* table) {
  std::vector<ConditionRecord> records;
  for (const RingNameRecord* r = table; r->key != nullptr; ++r)
    records.push_back({r->key, r->condition, r->fusionComponentMark});
  return records;
}

// Reads a key or template; the reader's own diagnostics stay silent, the
// check reports its findings itself.
bool ReadKey(ROVeza::ZQMolBase& mol, const char* text) {
  const unsigned saved = ZQSystem::ZQGlobalErrorHandler.GetLevel();
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  const bool read = ROVeza::ZQReadSmilesString(mol, text, false, false);
  ZQSystem::ZQGlobalErrorHandler.SetLevel(saved);
  return read;
}

}  // namespace

// Returns the callback it replaces, so a caller can restore it later; passing null turns the
// lexicon check off.
NameLexiconCheck SetNameLexiconCheck(NameLexiconCheck check) {
  const NameLexiconCheck previous = LexiconCheck();
  LexiconCheck() = check;
  return previous;
}

// Compares neighbours only and warns once per descending pair. Equal keys pass, and a table of
// zero or one key prints nothing.
void SelfCheckKeyOrder(const char* table, const std::vector<const char*>& keys) {
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (std::strcmp(keys[i - 1], keys[i]) > 0)
      std::printf("Warning: %s %s > %s\n", table, keys[i - 1], keys[i]);
}

// A key counts as good only if it comes back unchanged. It is parsed, given ring and aromatic
// perception as a named part would get, and rewritten with the flags WriteNamingKey uses under
// style flag 6.
void SelfCheckTableKey(const char* table, const char* key) {
  ROVeza::ZQDefaultMol mol;
  if (!ReadKey(mol, key)) {
    std::fprintf(stderr, "%s: %s unparseable!\n", table, key);
    return;
  }
  ROVeza::ZQPerceiveRingMembership(mol);
  ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 6, false);
  std::string rewritten;
  ROVeza::ZQWriteSmilesString(rewritten, mol, 0x59);
  if (rewritten != key) std::fprintf(stderr, "%s: %s != %s\n", table, key, rewritten.c_str());
}

void SelfCheckNumberingTemplate(const char* key, const char* templ) {
  ROVeza::ZQDefaultMol skeleton, pattern;
  // Stays silent on an unreadable key, since the key check of the NumberingTable has already
  // reported it.
  if (!ReadKey(skeleton, key)) return;
  if (templ == nullptr || !ReadKey(pattern, templ)) {
    std::fprintf(stderr, "Numbering: %s's template unparseable!\n", key);
    return;
  }
  if (skeleton.AtomCount() != pattern.AtomCount()) {
    std::fprintf(stderr, "Numbering: %s atom count mismatch!\n", key);
    return;
  }
  if (skeleton.BondCount() != pattern.BondCount()) {
    std::fprintf(stderr, "Numbering: %s bond count mismatch!\n", key);
    return;
  }
  const unsigned n = pattern.AtomCount();
  std::set<unsigned> seen;
  bool stop = false;
  ROVeza::ZQForEachAtomOfMol(pattern, [&](ROVeza::ZQAtomBase* atom) {
    if (stop) return;
    // Each template atom carries its locant in the isotope mass. With equal counts, labels that
    // are in range and distinct make a permutation of 1..n. An unlabelled atom reads as 0 and is
    // reported as invalid; after the first bad label the loop skips the remaining atoms.
    const unsigned label = atom->GetMass();
    if (label < 1 || label > n) {
      std::fprintf(stderr, "Numbering: Invalid index %d for %s\n", static_cast<int>(label), key);
      stop = true;
    } else if (!seen.insert(label).second) {
      std::fprintf(stderr, "Numbering: Duplicate index %d for %s\n", static_cast<int>(label),
                   key);
      stop = true;
    }
  });
}

// Expects records sorted by key, so that repeated keys sit next to each other. Only neighbours are
// compared: of three equal keys, the first and third are never checked against each other.
void SelfCheckStyleConditions(const char* table, const std::vector<ConditionRecord>& records,
                              bool ringTable) {
  for (std::size_t i = 1; i < records.size(); ++i) {
    const ConditionRecord& a = records[i - 1];
    const ConditionRecord& b = records[i];
    if (std::strcmp(a.key, b.key) != 0) continue;
    if (StyleConditionsCompatible(a.condition, b.condition)) continue;
    // In ring tables an entry without a fusion mark followed by one with a mark may differ in
    // style, so the pair is accepted.
    if (ringTable && a.mark == 0 && b.mark != 0) continue;
    std::printf("Warning: %s style issue %s\n", table, a.key);
  }
}

void SelfCheckNameTables() {
  SelfCheckKeyOrder("FunGrpName", KeysOf(FunGrpName));
  SelfCheckKeyOrder("ComponentName", KeysOf(ComponentName));
  SelfCheckKeyOrder("PartName", KeysOf(PartName));
  SelfCheckKeyOrder("SimpleRingName", KeysOf(SimpleRingName));
  SelfCheckKeyOrder("ComplexRingName", KeysOf(ComplexRingName));
  SelfCheckKeyOrder("SimpleParentName", KeysOf(SimpleParentName));
  SelfCheckKeyOrder("ComplexParentName", KeysOf(ComplexParentName));
  SelfCheckKeyOrder("NumberingTable", KeysOf(NumberingTable));
  SelfCheckKeyOrder("RingSizesTable", KeysOf(RingSizesTable, RingSizesTableCount));
  SelfCheckKeyOrder("FusionPriority1", KeysOf(FusionPriority1, FusionPriority1Count));
  SelfCheckKeyOrder("FusionPriority2", KeysOf(FusionPriority2, FusionPriority2Count));

  std::printf("%d Atom types\n", kAtomTypes);
  std::printf("%d Principal suffixes\n", kPrincipalSuffixes);
  std::printf("%d Functional group prefixes\n", static_cast<int>(FunGrpNameCount));
  std::printf("%d Ring numbering templates\n", static_cast<int>(NumberingTableCount));
  std::printf("%d Parts\n", static_cast<int>(PartNameCount));
  // Flushes standard output so the counts appear before any messages the parse checks send to
  // standard error.
  std::fflush(stdout);

  auto keys = [](const char* table, const std::vector<const char*>& list) {
    for (const char* key : list) SelfCheckTableKey(table, key);
  };
  keys("FunGrpName", KeysOf(FunGrpName));
  keys("ComponentName", KeysOf(ComponentName));
  keys("PartName", KeysOf(PartName));
  keys("SimpleRingName", KeysOf(SimpleRingName));
  keys("ComplexRingName", KeysOf(ComplexRingName));
  keys("SimpleParentName", KeysOf(SimpleParentName));
  keys("ComplexParentName", KeysOf(ComplexParentName));
  keys("NumberingTable", KeysOf(NumberingTable));

  // Runs after the key checks, which have already reported any unreadable numbering key.
  for (const NumberingRecord* r = NumberingTable; r->key != nullptr; ++r)
    SelfCheckNumberingTemplate(r->key, r->templ);

  SelfCheckStyleConditions("FunGrpName", ConditionsOf(FunGrpName), false);
  SelfCheckStyleConditions("ComponentName", ConditionsOf(ComponentName), false);
  SelfCheckStyleConditions("PartName", ConditionsOf(PartName), false);
  SelfCheckStyleConditions("SimpleRingName", RingConditionsOf(SimpleRingName), true);
  SelfCheckStyleConditions("ComplexRingName", RingConditionsOf(ComplexRingName), true);
  SelfCheckStyleConditions("SimpleParentName", RingConditionsOf(SimpleParentName), true);
  SelfCheckStyleConditions("ComplexParentName", RingConditionsOf(ComplexParentName), true);

  // The lexicon check, if one is set, runs before the token count is printed.
  if (LexiconCheck() != nullptr) LexiconCheck()();
  std::printf("%d Tokens\n", kTokens);
  std::fflush(stdout);
}

}  // namespace ZQIUPAC
