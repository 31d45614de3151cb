#include "iupac/prefixes.h"

#include <algorithm>

#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/bond_walk.h"
#include "iupac/held_names.h"
#include "iupac/numerical_terms.h"
#include "iupac/stereo_numbering.h"
#include "iupac/stereodescriptor_list.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

namespace {

SubstituentNamer g_namer = nullptr;

// The next lower-case letter from pos on, "tert-" skipped as a whole, "sec-"
// skipped as a whole where no letter stands before it, a stereodescriptor
// list ("(1r,4r)", "(3aR,7aS)") skipped as a whole, and every other
// character skipped; the end of the text when there is none. The text is
// read written out ('\0' at the end).
std::size_t SkipToPrefixLetter(NameTextReader& text, std::size_t pos) {
  for (char c; (c = text[pos]) != '\0';) {
    if (c == '(') {
      pos += std::max<std::size_t>(StereodescriptorListLengthAt(text, pos), 1);
      continue;
    }
    if (c == 't' && text[pos + 1] == 'e' && text[pos + 2] == 'r' && text[pos + 3] == 't' &&
        text[pos + 4] == '-') {
      pos += 5;
      continue;
    }
    if (c == 's' && text[pos + 1] == 'e' && text[pos + 2] == 'c' && text[pos + 3] == '-' &&
        (pos == 0 || text[pos - 1] < 'a' || text[pos - 1] > 'z')) {
      pos += 4;
      continue;
    }
    if (c >= 'a' && c <= 'z') return pos;
    ++pos;
  }
  return pos;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipToDigit(NameTextReader& text, std::size_t pos) {
  while (text[pos] != '\0' && !IsDigit(text[pos])) ++pos;
  return pos;
}

// Compares the digit runs starting at i and j (leading zeros do not count),
// moving both past their runs: the difference of their values, first minus
// second; runs too long for an int give only the sign (by length, then
// digit by digit).
int CompareDigitRuns(NameTextReader& a, std::size_t& i, NameTextReader& b, std::size_t& j) {
  while (a[i] == '0' && IsDigit(a[i + 1])) ++i;
  while (b[j] == '0' && IsDigit(b[j + 1])) ++j;
  std::size_t ei = i;
  while (IsDigit(a[ei])) ++ei;
  std::size_t ej = j;
  while (IsDigit(b[ej])) ++ej;
  const auto value = [](NameTextReader& text, std::size_t from, std::size_t to) {
    int v = 0;
    for (std::size_t k = from; k < to; ++k) v = v * 10 + (text[k] - '0');
    return v;
  };
  int result = 0;
  if (ei - i <= 9 && ej - j <= 9) {
    result = value(a, i, ei) - value(b, j, ej);
  } else if (ei - i != ej - j) {
    result = ei - i < ej - j ? -1 : 1;
  } else {
    for (std::size_t k = 0; k < ei - i; ++k)
      if (a[i + k] != b[j + k]) {
        result = a[i + k] - b[j + k];
        break;
      }
  }
  i = ei;
  j = ej;
  return result;
}

bool EndsWithClose(const std::string& text) {
  const char last = LastNameChar(text);
  return last == ')' || last == ']';
}

std::string Enclosed(const GroupName& group, bool& plain) {
  plain = false;
  return group.parentheses ? "(" + group.name + ")" : "[" + group.name + "]";
}

const char* DescriptorLetter(int code) {
  switch (code) {
    case kStereoR: return "R";
    case kStereoS: return "S";
    case kStereoE: return "E";
    case kStereoZ: return "Z";
    case kStereoPseudoR: return "r";
    case kStereoPseudoS: return "s";
    case kStereoPseudoE: return "e";
    case kStereoPseudoZ: return "z";
    default: return "BLAH";
  }
}

void SortPrefixesByName(PrefixList& list) {
  std::stable_sort(list.prefixes.begin(), list.prefixes.end(),
                   [](const SubstituentPrefix& x, const SubstituentPrefix& y) {
                     return ComparePrefixNamesAlphanumerically(x.group.name, y.group.name) < 0;
                   });
}

// A name that begins with an italic prefix ("tert-", "sec-", "p-", "aci-",
// "cis-", or an atom locant such as "N-") takes a hyphen after a glued
// multiplier: "di-tert-butyl", "tri-p-tolyl", never "ditert-butyl" or
// "trip-tolyl".
bool StartsWithItalicPrefix(const std::string& text) {
  for (const char* italic : {"tert-", "sec-", "o-", "m-", "p-", "aci-", "cis-", "trans-"})
    if (NameBeginsWith(text, italic)) return true;
  NameTextReader name(text);
  std::size_t i = 0;
  if (name[i] >= 'A' && name[i] <= 'Z') ++i;
  else return false;
  if (name[i] >= 'a' && name[i] <= 'z') ++i;
  return name[i] == '-' || name[i] == ',';
}

// The multiplier of the two-prefix form: nothing for one occurrence.
std::string TwoPrefixMultiplier(const SubstituentPrefix& p, const StylePreset& style) {
  if (p.count <= 1) return {};
  if (p.group.simpleMultiplier)
    return MultiplyingPrefix(p.count, style) + (StartsWithItalicPrefix(p.group.name) ? "-" : "");
  return ComplexMultiplyingPrefix(p.count, style) + "-";
}

// One record as the assembly prints it after its locants: the multiplier and
// the name, enclosed as its flags and the position ask. Separate words do not
// consult encloseMultiplied for simple multipliers.
void AppendPrefixBody(std::string& text, SubstituentPrefix& p, bool enclose,
                      bool consultEncloseMultiplied, const StylePreset& style, bool& plain) {
  const std::string& name = p.group.name;
  if (EndsWithClose(name)) enclose = false;
  if (p.count > 1) {
    if (p.group.simpleMultiplier) SwitchToComplexMultiplier(p);
    text += p.group.simpleMultiplier ? MultiplyingPrefix(p.count, style)
                                     : ComplexMultiplyingPrefix(p.count, style);
    if (EndsWithClose(name)) {
      text += name;
    } else if ((p.group.encloseMultiplied &&
                (consultEncloseMultiplied || !p.group.simpleMultiplier)) ||
               enclose) {
      text += Enclosed(p.group, plain);
    } else {
      if (!p.group.simpleMultiplier || StartsWithItalicPrefix(name)) text += '-';
      text += name;
    }
    return;
  }
  text += enclose ? Enclosed(p.group, plain) : name;
}

unsigned AddPrefixesOfAtom(PrefixList& list, ZQAtomBase* atom, NamingContext& context,
                           LocantCode locant, bool* plain) {
  std::uint8_t& mark = context.atoms[atom->GetIdx()].mark;
  const std::uint8_t saved = mark;
  mark = 1;
  std::vector<ZQAtomBase*> nbrs;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    if (ZQAtomBase* nbr = bond->OtherEnd(atom)) nbrs.push_back(nbr);
  });
  unsigned added = 0;
  for (ZQAtomBase* nbr : nbrs) {
    if (context.atoms[nbr->GetIdx()].mark != 0) continue;
    const bool parentheses = AddSubstituentPrefix(list, atom, nbr, context, locant);
    if (plain != nullptr && !parentheses) *plain = false;
    ++added;
  }
  context.atoms[atom->GetIdx()].mark = saved;
  return added;
}

}  // namespace

SubstituentNamer SetSubstituentNamer(SubstituentNamer namer) {
  const SubstituentNamer old = g_namer;
  g_namer = namer;
  return old;
}

bool AddSubstituentPrefix(PrefixList& list, ZQAtomBase* parent, ZQAtomBase* first,
                          NamingContext& context, LocantCode locant) {
  ZQBondBase* bond = parent->FindBond(first);
  if (context.style->Flag(6) && bond != nullptr && bond->GetOrder() == 2 &&
      bond->HasStereoSpecified(ROVeza::ZQTagAnyStereo)) {
    const int code = BondDescriptorCode(CachedBondDescriptor(context, bond));
    if (code != 0) list.stereo.push_back({locant == 0 ? kLocantUnspecified : locant, code});
  }

  GroupName group;
  std::uint8_t& mark = context.atoms[parent->GetIdx()].mark;
  const std::uint8_t saved = mark;
  mark = 1;
  if (g_namer != nullptr)
    g_namer(context, parent, first, group);
  else
    group.name = "BLAH";
  context.atoms[parent->GetIdx()].mark = saved;

  for (SubstituentPrefix& p : list.prefixes) {
    if (SameNameText(p.group.name, group.name)) {
      p.locants.push_back(locant);
      ++p.count;
      return p.group.parentheses != 0;
    }
  }
  SubstituentPrefix added;
  added.locants.push_back(locant);
  added.group = std::move(group);
  list.prefixes.push_back(std::move(added));
  return list.prefixes.back().group.parentheses != 0;
}

unsigned AddSubstituentPrefixesOfAtom(PrefixList& list, ZQAtomBase* atom, NamingContext& context,
                                      LocantCode locant) {
  return AddPrefixesOfAtom(list, atom, context, locant, nullptr);
}

unsigned AddSubstituentPrefixesOfAtomTracked(PrefixList& list, ZQAtomBase* atom,
                                             NamingContext& context, LocantCode locant,
                                             bool& plain) {
  return AddPrefixesOfAtom(list, atom, context, locant, &plain);
}

bool AddAtomCIPDescriptor(PrefixList& list, ZQAtomBase* atom, NamingContext& context,
                          LocantCode locant) {
  int code = 0;
  switch (CachedAtomDescriptor(context, atom)) {
    case 'R': code = kStereoR; break;
    case 'S': code = kStereoS; break;
    case 'r': code = kStereoPseudoR; break;
    case 's': code = kStereoPseudoS; break;
    default: return false;
  }
  list.stereo.push_back({locant, code});
  return true;
}

bool AddBondCIPDescriptor(PrefixList& list, ZQBondBase* bond, NamingContext& context,
                          LocantCode locant) {
  const int code = BondDescriptorCode(CachedBondDescriptor(context, bond));
  if (code == 0) return false;
  list.stereo.push_back({locant, code});
  return true;
}

int BondDescriptorCode(char letter) {
  switch (letter) {
    case 'E': return kStereoE;
    case 'Z': return kStereoZ;
    case 'e': return kStereoPseudoE;
    case 'z': return kStereoPseudoZ;
    default: return 0;
  }
}

std::string AssemblePrefixString(PrefixList& list, const NamingContext& context, bool& plain,
                                 bool inverted) {
  const StylePreset& style = *context.style;
  std::string text;
  if (!list.stereo.empty()) {
    std::stable_sort(list.stereo.begin(), list.stereo.end(),
                     [](const StereoDescriptor& x, const StereoDescriptor& y) {
                       return LocantCodeLess(x.locant, y.locant);
                     });
    text += '(';
    for (std::size_t i = 0; i < list.stereo.size(); ++i) {
      if (i != 0) text += ',';
      text += FormatLocant(list.stereo[i].locant, false);
      text += DescriptorLetter(list.stereo[i].descriptor);
    }
    text += ")-";
    plain = false;
  }
  if (list.prefixes.empty()) return text;

  SortPrefixesByName(list);

  if (list.prefixes.size() == 2 && !inverted && !style.Flag(13) &&
      HasNoSpecifiedLocants(list.prefixes[0]) && HasNoSpecifiedLocants(list.prefixes[1])) {
    SubstituentPrefix& a = list.prefixes[0];
    SubstituentPrefix& b = list.prefixes[1];
    SwitchToComplexMultiplier(a);
    SwitchToComplexMultiplier(b);
    auto fits = [](const SubstituentPrefix& p) {
      return p.group.parentheses && (p.count == 1 || !p.group.encloseMultiplied);
    };
    if (fits(a) && fits(b)) {
      text += TwoPrefixMultiplier(a, style);
      text += a.group.name;
      text += '(';
      text += TwoPrefixMultiplier(b, style);
      text += b.group.name;
      text += ')';
      plain = false;
      return text;
    }
  }

  // Enclosing marks go to a prefix with locants or after another prefix.
  // Under style flag 13 hyphens stand inside prefix names ("carbamoyl-methyl")
  // and after every prefix, so that a prefix which may take marks takes them
  // also first and without locants: "(carbamoyl-methyl)-ammonium", not the
  // carbamoyl and methyl of "carbamoyl-methyl-ammonium".
  const bool encloseFirst = style.Flag(13);
  bool written = false;
  for (SubstituentPrefix& p : list.prefixes) {
    const std::string locants = FormatLocantList(p.locants, style.Flag(18));
    const bool enclose =
        !p.group.noEnclosure && (!locants.empty() || written || encloseFirst);
    if (written) text += inverted ? "-, " : "-";
    text += locants;
    AppendPrefixBody(text, p, enclose, true, style, plain);
    written = true;
  }

  if (style.Flag(13))
    text += '-';
  else if (list.prefixes.size() >= 2 && style.Flag(7) && !EndsWithClose(text))
    text += '-';
  return text;
}

std::string JoinParentName(const StylePreset& style, std::string prefixes,
                           const std::string& parent, const std::string& lead, bool hyphen) {
  if (style.Flag(10)) {
    if (prefixes.empty()) return parent + lead;
    if (LastNameChar(prefixes) != '-') prefixes += '-';
    return parent + ", " + prefixes + lead;
  }
  if (!prefixes.empty()) {
    const char last = LastNameChar(prefixes);
    if ((hyphen && last != '-') || (last >= '0' && last <= '9')) prefixes += '-';
  }
  return lead + prefixes + parent;
}

std::string AssembleSeparatePrefixWords(PrefixList& list, const NamingContext& context,
                                        const std::string& after) {
  const StylePreset& style = *context.style;
  SortPrefixesByName(list);
  std::string text;
  bool plain = true;  // not reported by this form
  for (std::size_t i = 0; i < list.prefixes.size(); ++i) {
    SubstituentPrefix& p = list.prefixes[i];
    if (i != 0) text += ' ';
    const std::string locants = FormatLocantList(p.locants, style.Flag(18));
    const bool enclose = !p.group.noEnclosure && !locants.empty();
    text += locants;
    AppendPrefixBody(text, p, enclose, false, style, plain);
    text += after;
  }
  return text;
}

namespace {

// Lower locants to the Z descriptors, then to R, then to r (1 when a's are
// lower, -1 when b's, 0 when alike). The lists are read in ascending order
// side by side: the first unequal pair decides, and where one list runs
// out the other, which cites one more such descriptor, has the lower
// locants (a descriptor not cited stands at no locant at all).
int CompareDescriptorLocants(const std::vector<StereoDescriptor>& a,
                             const std::vector<StereoDescriptor>& b) {
  const auto locants = [](const std::vector<StereoDescriptor>& list) {
    StereoLocants out;
    for (const StereoDescriptor& d : list) {
      if (d.descriptor == kStereoZ) out.z.push_back(d.locant);
      if (d.descriptor == kStereoR) out.r.push_back(d.locant);
      if (d.descriptor == kStereoPseudoR) out.pseudoR.push_back(d.locant);
    }
    out.Sort();
    return out;
  };
  const auto lower = [](const LocantList& x, const LocantList& y) {
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i)
      if (x[i] != y[i]) return LocantCodeLess(x[i], y[i]) ? 1 : -1;
    if (x.size() != y.size()) return x.size() > y.size() ? 1 : -1;
    return 0;
  };
  const StereoLocants x = locants(a);
  const StereoLocants y = locants(b);
  if (const int c = lower(x.z, y.z)) return c;
  if (const int c = lower(x.r, y.r)) return c;
  return lower(x.pseudoR, y.pseudoR);
}

}  // namespace

int CompareSubstituentPrefixLists(PrefixList& a, PrefixList& b) {
  std::size_t i = 0;
  for (;; ++i) {
    const bool aEnds = i >= a.prefixes.size();
    const bool bEnds = i >= b.prefixes.size();
    if (aEnds) return bEnds ? 0 : -1;
    if (bEnds) return 1;
    SubstituentPrefix& x = a.prefixes[i];
    SubstituentPrefix& y = b.prefixes[i];
    if (x.count != y.count) return x.count > y.count ? 1 : -1;
    SortLocants(x.locants);
    SortLocants(y.locants);
    const int locants = CompareLocantSets(x.locants, y.locants);
    if (locants != 0) return locants < 0 ? 1 : -1;
    // Names alike but for their stereodescriptors are alike here: the
    // configurations decide only after everything else.
    int names = ComparePrefixLetters(x.group.name, y.group.name);
    if (names == 0) names = ComparePrefixNumbers(x.group.name, y.group.name);
    if (names != 0) return names < 0 ? 1 : -1;
  }
}

namespace {

// The candidates by their prefixes and locants alone: the greater total of
// counts, then the lists sorted by name.
int CompareCandidateStructures(PrefixList& a, PrefixList& b) {
  unsigned long long totalA = 0;
  unsigned long long totalB = 0;
  for (const SubstituentPrefix& p : a.prefixes) totalA += p.count;
  for (const SubstituentPrefix& p : b.prefixes) totalB += p.count;
  if (totalA != totalB) return totalA > totalB ? 1 : -1;
  SortPrefixesByName(a);
  SortPrefixesByName(b);
  return CompareSubstituentPrefixLists(a, b);
}

// Candidates alike in every prefix and locant (the two halves of a molecule
// whose halves differ only in configuration): lower locants to the parent's
// own Z, then R, then r descriptors; then the prefix whose name cites Z, R
// or r where the other cites E, S or s.
int CompareCandidateConfigurations(const PrefixList& a, const PrefixList& b) {
  if (const int c = CompareDescriptorLocants(a.stereo, b.stereo)) return c;
  for (std::size_t i = 0; i < a.prefixes.size() && i < b.prefixes.size(); ++i)
    if (const int c = CompareStereoDescriptorLetters(a.prefixes[i].group.name, b.prefixes[i].group.name))
      return c < 0 ? 1 : -1;
  return 0;
}

}  // namespace

int CompareParentCandidatesByPrefixes(PrefixList& a, PrefixList& b) {
  if (const int c = CompareCandidateStructures(a, b)) return c;
  return CompareCandidateConfigurations(a, b);
}

int CompareParentCandidatesByConfiguration(PrefixList& a, PrefixList& b) {
  if (CompareCandidateStructures(a, b) != 0) return 0;
  return CompareCandidateConfigurations(a, b);
}

int CompareStereoDescriptorLetters(const std::string& x, const std::string& y) {
  if (x == y) return 0;
  // Both read written out: a held name may stand for the part that differs.
  NameTextReader a(x);
  NameTextReader b(y);
  std::size_t i = 0;
  while (a[i] != '\0' && a[i] == b[i]) ++i;
  const char p = a[i];
  const char q = b[i];
  // Preferred first: Z, R, r, z; their counterparts E, S, s, e.
  const auto rank = [](char c) {
    switch (c) {
      case 'Z': return 1;
      case 'E': return 2;
      case 'R': return 3;
      case 'S': return 4;
      case 'r': return 5;
      case 's': return 6;
      case 'z': return 7;
      case 'e': return 8;
      default: return 0;
    }
  };
  const int rx = rank(p);
  const int ry = rank(q);
  if (rx == 0 || ry == 0 || (rx + 1) / 2 != (ry + 1) / 2) return 0;
  // A descriptor letter stands after "(" or "," and before ")" or ",";
  // "S" of an element locant or "s" of a word is no descriptor.
  const char before = i > 0 ? a[i - 1] : '\0';
  const auto closes = [i](NameTextReader& t) { return t[i + 1] == ')' || t[i + 1] == ','; };
  const bool opens = before == '(' || before == ',' || (before >= '0' && before <= '9');
  if (!opens || !closes(a) || !closes(b)) return 0;
  return rx < ry ? -1 : 1;
}

void SwitchToComplexMultiplier(SubstituentPrefix& prefix) {
  if (!prefix.group.simpleMultiplier || prefix.count < 3) return;
  const std::string& name = prefix.group.name;
  if (NameBeginsWith(name, "dec") || (SameNameText(name, "phenyl") && prefix.count >= 5))
    prefix.group.simpleMultiplier = 0;
}

bool HasNoSpecifiedLocants(const SubstituentPrefix& prefix) {
  return std::all_of(prefix.locants.begin(), prefix.locants.end(), IsUnspecifiedLocant);
}

int ComparePrefixLetters(const std::string& x, const std::string& y) {
  if (x == y) return 0;
  NameTextReader a(x);
  NameTextReader b(y);
  std::size_t i = 0;
  std::size_t j = 0;
  for (;;) {
    i = SkipToPrefixLetter(a, i);
    j = SkipToPrefixLetter(b, j);
    const char ca = a[i];
    const char cb = b[j];
    if (ca == '\0') return cb == '\0' ? 0 : -1;
    if (cb == '\0') return 1;
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
}

int ComparePrefixNumbers(const std::string& x, const std::string& y) {
  if (x == y) return 0;
  NameTextReader a(x);
  NameTextReader b(y);
  std::size_t i = SkipToDigit(a, 0);
  std::size_t j = SkipToDigit(b, 0);
  while (a[i] != '\0') {
    if (b[j] == '\0') return 1;
    const int c = CompareDigitRuns(a, i, b, j);
    if (c != 0) return c;
    i = SkipToDigit(a, i);
    j = SkipToDigit(b, j);
  }
  return b[j] != '\0' ? -1 : 0;
}

int ComparePrefixNamesAlphanumerically(const std::string& a, const std::string& b) {
  const int letters = ComparePrefixLetters(a, b);
  if (letters != 0) return letters;
  if (const int numbers = ComparePrefixNumbers(a, b)) return numbers;
  return CompareStereoDescriptorLetters(a, b);
}

int CompareLocantSets(const LocantList& a, const LocantList& b) {
  for (std::size_t i = 0;; ++i) {
    const bool aEnds = i >= a.size();
    const bool bEnds = i >= b.size();
    if (aEnds) return bEnds ? 0 : -1;
    if (bEnds) return 1;
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
}

int CompareNameLists(const std::vector<const std::string*>& a,
                     const std::vector<const std::string*>& b) {
  for (std::size_t i = 0;; ++i) {
    const bool aEnds = i >= a.size();
    const bool bEnds = i >= b.size();
    if (aEnds) return bEnds ? 0 : -1;
    if (bEnds) return 1;
    int c = ComparePrefixLetters(*a[i], *b[i]);
    if (c == 0) c = ComparePrefixNumbers(*a[i], *b[i]);
    if (c != 0) return c;
  }
}

int CompareNameListDescriptors(const std::vector<const std::string*>& a,
                               const std::vector<const std::string*>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (const int c = CompareStereoDescriptorLetters(*a[i], *b[i])) return c;
  return 0;
}

bool LocantNameLess(const LocantedName& x, const LocantedName& y) {
  if (x.locant != y.locant) return LocantCodeLess(x.locant, y.locant);
  return ComparePrefixNamesAlphanumerically(x.name, y.name) < 0;
}

}  // namespace ZQIUPAC
