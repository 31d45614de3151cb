// Prefixes of substituents whose first atom lies in no zone: heteroatoms
// (linked, amide, hydride and catenation forms), isotopic hydrogen,
// R-groups and metals. The first-pass group code of the atom decides.

#include <cstdio>
#include <cstring>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/neighbour_queries.h"
#include "iupac/cip.h"
#include "iupac/held_names.h"
#include "iupac/locants.h"
#include "iupac/monocycle_names.h"
#include "iupac/name_structure.h"
#include "iupac/naming_core_seam.h"
#include "iupac/numerical_terms.h"
#include "iupac/ring_parent.h"
#include "iupac/substituent_marks.h"
#include "iupac/substituent_names.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

namespace {

// Multiplying prefixes are built from numerical terms, which end at 9,999.
constexpr unsigned kLongestNamedRun = 9999;

// Writes the four enclosure and multiplier flags of a group name in one call, in the order
// simpleMultiplier, noEnclosure, parentheses, encloseMultiplied; each int is stored as a byte, so
// callers pass 0 or 1.
void SetFlags(GroupName& out, int simple, int bare, int parentheses, int encloseMultiplied) {
  out.simpleMultiplier = static_cast<std::uint8_t>(simple);
  out.noEnclosure = static_cast<std::uint8_t>(bare);
  out.parentheses = static_cast<std::uint8_t>(parentheses);
  out.encloseMultiplied = static_cast<std::uint8_t>(encloseMultiplied);
}

// The four codes that count as a substituted nitrogen. A neighbour with one of them turns a
// nitrogen–nitrogen link into a hydrazine-type name ("hydrazono", "hydrazino") instead of an amino
// or imino one.
bool IsSubstitutedNitrogenCode(int code) {
  return code == 27 || code == 28 || code == 29 || code == 38;
}

// Bond order between a and b, read from the bond that a finds to b. It is 0 when they are not
// bonded; Single() treats 0 as not single, and HydrideSubstituentName refuses it.
unsigned OrderOf(const ZQAtomBase* a, const ZQAtomBase* b) {
  const ZQBondBase* bond = a->FindBond(b);
  return bond != nullptr ? bond->GetOrder() : 0;
}

// The rules of one request: S bonded to P by a bond of order `order`.
class HeteroNamer {
 public:
  // order_ is fixed here from the P–S bond, and enclose_ starts from style flag 13. Several rules
  // then set enclose_ to true before calling Linked, which brackets the group and the word
  // together.
  HeteroNamer(NamingContext& context, ZQAtomBase* p, ZQAtomBase* s, GroupName& out)
      : context_(context), style_(*context.style), p_(p), s_(s), out_(out),
        order_(OrderOf(p, s)), enclose_(style_.Flag(13)) {}

  // Dispatches on the first-pass code of S and returns what the chosen rule returns; false means
  // no rule produced a name.
  bool Name();

 private:
  bool Flag(unsigned k) const { return style_.Flag(k); }
  bool Single() const { return order_ == 1; }
  // The first-pass code of an atom; every case choice below rests on it.
  int Code(const ZQAtomBase* atom) const { return Pass1Of(context_, atom); }
  // The first neighbour of S other than P, or null when S has no other neighbour; callers treat
  // null as a bare hydride group.
  ZQAtomBase* Other() const { return ROVeza::ZQFirstOtherNbr(s_, p_); }

  // Linked form: the group seen from `from` (marked meanwhile) towards q,
  // followed by word.
  bool Linked(const std::string& word, ZQAtomBase* q = nullptr, ZQAtomBase* from = nullptr);
  bool Amide(const std::string& word, LocantCode locant, bool force, bool stereo,
             ZQAtomBase* c = nullptr, ZQAtomBase* n = nullptr) {
    // C and N default to P and S, so most calls name S as seen from P. Sulfinyl, Sulfonyl and the
    // hydrazine cases pass S and its neighbour, so the naming starts one step further in.
    return NameAmideTypeGroup(context_, c != nullptr ? c : p_, n != nullptr ? n : s_, out_, word,
                              locant, force, stereo);
  }
  // The fallback of most rules: a name built from the element, valence and charge of S alone.
  bool Hydride() { return HydrideSubstituentName(context_, p_, s_, out_); }
  // The last doubly bonded neighbour other than P whose code is accepted.
  template <class Accept>
  ZQAtomBase* OxoSearch(Accept accept) const;
  bool Anilino(ZQAtomBase* t, PrefixList& list, bool plain);
  bool Ether(ZQAtomBase* w);
  bool Sulfinyl();
  bool Sulfonyl();
  bool Chalcogenyl(const char* word, int oxoNeeded);
  bool PnictogenOxo(const char* w19, const char* w45, const char* w114, const char* w188,
                    const char* w253, bool stereo);
  bool RGroupOrUnknown();
  // Records the R/S descriptor of the central atom under style flag 6.
  void RecordAtomStereo();
  // Records the E/Z descriptor of a double bond under style flag 6.
  void RecordBondStereo(const ZQBondBase* bond);

  NamingContext& context_;
  const StylePreset& style_;
  ZQAtomBase* p_;
  ZQAtomBase* s_;
  GroupName& out_;
  // Order of the P–S bond; 1 selects the single-bond words, e.g. "silyl" rather than "silylidyne".
  unsigned order_;
  // When true, Linked encloses the group and the word as one unit; it is never reset to false once
  // set.
  bool enclose_;
  int stereo_ = 0;  // 1 R, 2 S, 3 E, 4 Z
};

// Names the group on the far side of S and appends word. q defaults to the first neighbour of S
// other than P, and from defaults to S; with no q there is nothing to link, so the hydride name is
// used instead.
bool HeteroNamer::Linked(const std::string& word, ZQAtomBase* q, ZQAtomBase* from) {
  if (from == nullptr) from = s_;
  if (q == nullptr) q = ROVeza::ZQFirstOtherNbr(s_, p_);
  if (q == nullptr) return Hydride();
  // A configuration of the double bond between the group and the linking
  // atom ("[(E)-ethylideneammonio]") is cited before the group, as the
  // linking atom's own is.
  if (stereo_ == 0) RecordBondStereo(from->FindBond(q));
  GroupName g;
  {
    // Marking `from` keeps the cached group from walking back through the linking atom into S and
    // P; the scope drops the mark before out_ is built.
    ScopedMark mark(context_, from);
    CacheFunctionalGroup(context_, from, q, g);
  }
  // Under style flag 13 the group's own prefixes are hyphenated
  // ("(4-methoxy-phenyl)-methyl"), so that before the word such a group takes
  // its own marks: "[(4-methoxy-phenyl)-methyl]amino" is the amino group on
  // the methyl, which "(4-methoxy-phenyl)-methylamino" is not.
  std::string group = g.name;
  // plain starts from whether the cached group takes parentheses; EnclosedGroupName chooses its
  // marks from it.
  bool plain = g.parentheses != 0;
  // LastNameChar reads through held-name references, so a group whose text ends in a reference to
  // a name that closes with a bracket still counts as already enclosed.
  const char last = LastNameChar(group);
  if (Flag(13) && g.noEnclosure == 0 && last != ')' && last != ']') {
    group = EnclosedGroupName(group, plain);
    plain = false;
  }
  // Three forms. With a descriptor, the whole is opened with "[(X)-" and closed with "]": stereo_
  // 2, group "methyl" and word "sulfinyl" give "[(S)-methylsulfinyl]". Under enclose_, group and
  // word are enclosed together. Otherwise the cached name takes the word bare.
  if (stereo_ != 0) {
    // Indexed by stereo_, following the field's coding 1 R, 2 S, 3 E, 4 Z.
    static const char* const kOpen[] = {"[(BLAH)-", "[(R)-", "[(S)-", "[(E)-", "[(Z)-"};
    out_.name = std::string(stereo_ >= 1 && stereo_ <= 4 ? kOpen[stereo_] : kOpen[0]) + group +
                word + "]";
    // The result is already bracketed, so it takes no further enclosure but is enclosed when
    // multiplied.
    SetFlags(out_, 0, 1, 0, 1);
  } else if (enclose_) {
    out_.name = EnclosedGroupName(group + word, plain);
    SetFlags(out_, 0, 1, 0, 1);
  } else {
    // Reached only when flag 13 is off, because enclose_ starts from that flag and is never
    // cleared; group therefore equals g.name here, and the cached flags carry over.
    out_.name = g.name + word;
    SetFlags(out_, 0, g.noEnclosure, g.parentheses, 1);
  }
  return true;
}

// Visits every bond of S and keeps the last accepted neighbour, so a later visit wins over an
// earlier one. P is never a candidate, and only the code decides acceptance.
template <class Accept>
ZQAtomBase* HeteroNamer::OxoSearch(Accept accept) const {
  ZQAtomBase* found = nullptr;
  ROVeza::ZQForEachBondOfAtom(s_, [&](ZQBondBase* bond) {
    ZQAtomBase* v = bond->OtherEnd(s_);
    if (v != p_ && accept(Code(v))) found = v;
  });
  return found;
}

// Gives "anilino" only when t lies in a ring zone whose system is named with the stem "benzene";
// otherwise it returns false with out_ untouched, and the caller falls back. The ring's own
// prefixes are collected into list, which may already hold a substituent of the nitrogen.
bool HeteroNamer::Anilino(ZQAtomBase* t, PrefixList& list, bool plain) {
  const int zone = ZoneOfAtom(context_, t);
  if (!IsRingZone(context_, zone)) return false;
  NameFragment fragment;
  std::string prefixes;
  bool ringPlain = true;
  {
    // S is marked while the ring is named, so the walk over the ring's substituents does not come
    // back through the nitrogen.
    ScopedMark mark(context_, s_);
    NameRingSystem(context_, fragment, static_cast<unsigned>(zone));
    if (fragment.stem != "benzene") return false;
    prefixes = CollectRingParentPrefixes(context_, static_cast<unsigned>(zone), ringPlain, list,
                                         Flag(17));
  }
  out_.name = "anilino";
  // A substituent on the nitrogen that is itself enclosed counts like one
  // on the ring: the marks around the whole then become brackets.
  AttachPrefixesToGroupName(prefixes, ringPlain && plain, out_, false);
  return true;
}

// Names S and its other neighbour w as an oxy group. The default is the cached name of the group
// on w seen from S; the zone of w may pick a better form: zone 0 appends "oxy", a chain is renamed
// with an "oxy" ending, and a ring may use its alternative stem.
bool HeteroNamer::Ether(ZQAtomBase* w) {
  ScopedMark mark(context_, s_);
  GroupName g;
  CacheFunctionalGroup(context_, s_, w, g);
  // The cached flags are copied first, so every branch that changes only the name keeps them.
  out_.name = g.name;
  out_.simpleMultiplier = g.simpleMultiplier;
  out_.noEnclosure = g.noEnclosure;
  out_.parentheses = g.parentheses;
  out_.encloseMultiplied = g.encloseMultiplied;
  const int zone = ZoneOfAtom(context_, w);
  ZQBondBase* sw = s_->FindBond(w);
  if (zone == 0) {
    out_.name = g.name + "oxy";
  } else if (!IsRingZone(context_, zone)) {
    // The chain is named once with "yl" to check that it reproduces the cached name, and only then
    // with "oxy". Both calls receive out_, which is why the else branch puts the cached flags
    // back. SameNameText compares through held-name references.
    if (SameNameText(ChainSubstituentName(context_, w, sw, out_, "yl", true), g.name)) {
      out_.name = ChainSubstituentName(context_, w, sw, out_, "oxy", true);
    } else {
      // The chain's own name was only compared: the cached name and its
      // flags stand ("2-ethylbutanoyloxy" is not enclosed as the chain
      // "(2-ethyl-1-oxobutyl)" would be).
      out_.name = g.name + "oxy";
      out_.simpleMultiplier = g.simpleMultiplier;
      out_.noEnclosure = g.noEnclosure;
      out_.parentheses = g.parentheses;
      out_.encloseMultiplied = g.encloseMultiplied;
    }
  } else {
    NameFragment fragment;
    PrefixList list;
    bool plain = true;
    NameRingSystem(context_, fragment, static_cast<unsigned>(zone));
    const std::string prefixes =
        CollectRingParentPrefixes(context_, static_cast<unsigned>(zone), plain, list, Flag(17));
    const std::string& alternative = fragment.alternativeStem;
    // A ring without an alternative stem ("cyclohexan") keeps its "yl"
    // name: the stem alone would lose the free valence.
    if (!alternative.empty() &&
        (alternative == "phen" || (fragment.allPositionsEquivalent != 0 && Flag(1)))) {
      out_.name = alternative + "oxy";
      AttachPrefixesToGroupName(prefixes, plain, out_, fragment.locantFirst != 0);
    } else if (Flag(3) && alternative == "naphth") {
      // Under flag 3 the stem "naphth" is written with the locant of w in front, e.g.
      // "2-naphthoxy". The name then begins with a locant, so the prefixes are attached with the
      // locant-first option.
      out_.name = FormatLocant(context_.atoms[w->GetIdx()].locant, false) + "-naphthoxy";
      // parentheses keeps the value copied from the cached group.
      SetFlags(out_, 0, 0, out_.parentheses, 1);
      AttachPrefixesToGroupName(prefixes, plain, out_, true);
    } else {
      out_.name = g.name + "oxy";
    }
  }
  return true;
}

// Sorts the neighbours of S other than P. Codes 19, 45 and 114 set the kind; a doubly bonded 27
// sets kind 27 and is kept as y; anything else becomes r. Within a class the last visited wins.
// Without an r, or with no known kind, the hydride name is used.
bool HeteroNamer::Sulfinyl() {
  if (!Single()) return Hydride();
  int kind = 0;
  ZQAtomBase* r = nullptr;
  ZQAtomBase* y = nullptr;
  ROVeza::ZQForEachBondOfAtom(s_, [&](ZQBondBase* bond) {
    ZQAtomBase* z = bond->OtherEnd(s_);
    if (z == p_) return;
    const int c = Code(z);
    if (c == 19 || c == 45 || c == 114) {
      kind = c;
    } else if (c == 27 && bond->GetOrder() == 2) {
      kind = 27;
      y = z;
    } else {
      r = z;
    }
  });
  if (r == nullptr) return Hydride();
  switch (kind) {
    case 45:
      // An r of code 29 or 38 makes the group amide-style from S towards r ("sulfinamoyl").
      // Otherwise the group is linked, and an R/S descriptor of S may lead the name.
      if (Code(r) == 29 || Code(r) == 38) return Amide("sulfinamoyl", 0, false, false, s_, r);
      RecordAtomStereo();
      return Linked("sulfinyl", r);
    case 114:
      return Linked("sulfinothioyl", r);
    case 19:
      enclose_ = true;
      RecordAtomStereo();
      return Linked("sulfinimidoyl", r);
    // The imino nitrogen y carries its own substituents. The group on r is cited with an S locant
    // and those on y with an N locant, in one prefix list assembled with the word; plain turns
    // false as soon as a prefix needs enclosure.
    case 27: {
      PrefixList list;
      bool plain = true;
      {
        ScopedMark mark(context_, s_);
        if (!AddSubstituentPrefix(list, s_, r, context_, MakeLocant(kLocantKindS, 0)))
          plain = false;
        AddSubstituentPrefixesOfAtomTracked(list, y, context_, MakeLocant(kLocantKindN, 0), plain);
      }
      return AssembleGroupWithWord(context_, list, out_, "sulfinimidoyl", plain, true);
    }
    default:
      return Hydride();
  }
}

// Collects at most two kind neighbours (codes 19, 45, 114, or a doubly bonded 27), remembering
// each 27 as an imino atom. A third kind neighbour falls through to r. Two kinds and an r are
// required; otherwise the hydride name is used.
bool HeteroNamer::Sulfonyl() {
  if (!Single()) return Hydride();
  int kinds[2] = {0, 0};
  ZQAtomBase* imino[2] = {nullptr, nullptr};
  unsigned count = 0;
  ZQAtomBase* r = nullptr;
  ROVeza::ZQForEachBondOfAtom(s_, [&](ZQBondBase* bond) {
    ZQAtomBase* z = bond->OtherEnd(s_);
    if (z == p_) return;
    const int c = Code(z);
    const bool kindAtom = c == 19 || c == 45 || c == 114 || (c == 27 && bond->GetOrder() == 2);
    if (kindAtom && count < 2) {
      kinds[count] = c;
      imino[count] = c == 27 ? z : nullptr;
      ++count;
    } else {
      r = z;
    }
  });
  if (count < 2 || r == nullptr) return Hydride();
  // Sorting the two kinds, with their imino atoms, lets each pair be matched once. For example,
  // kinds 45 and 19 become k1 19 and k2 45, which gives "sulfonimidoyl".
  if (kinds[0] > kinds[1]) {
    std::swap(kinds[0], kinds[1]);
    std::swap(imino[0], imino[1]);
  }
  const int k1 = kinds[0], k2 = kinds[1];
  // As in the imino case of Sulfinyl, but with up to two imino nitrogens. The second is given a
  // locant built with a final argument of 1, so that its prefixes are kept apart from those of the
  // first.
  auto withImino = [&](const char* word) {
    PrefixList list;
    bool plain = true;
    {
      ScopedMark mark(context_, s_);
      if (!AddSubstituentPrefix(list, s_, r, context_, MakeLocant(kLocantKindS, 0)))
        plain = false;
      if (imino[0] != nullptr)
        AddSubstituentPrefixesOfAtomTracked(list, imino[0], context_,
                                            MakeLocant(kLocantKindN, 0), plain);
      if (imino[1] != nullptr)
        AddSubstituentPrefixesOfAtomTracked(list, imino[1], context_,
                                            MakeLocant(kLocantKindN, 0, 0, 1), plain);
    }
    return AssembleGroupWithWord(context_, list, out_, word, plain, true);
  };
  // Two code-45 kinds with an r of code 29 or 38 give the amide-style "sulfamoyl". noEnclosure is
  // then cleared unless the written-out name ends in a bracket, so a bare result can still be
  // enclosed where it is cited.
  if (k1 == 45 && k2 == 45) {
    if (Code(r) == 29 || Code(r) == 38) {
      Amide("sulfamoyl", 0, false, false, s_, r);
      const char last = LastNameChar(out_.name);
      if (last != ')' && last != ']') out_.noEnclosure = 0;
      return true;
    }
    return Linked("sulfonyl", r);
  }
  if (k1 == 45 && k2 == 114) return Linked("sulfonothioyl", r);
  if (k1 == 19 && k2 == 45) {
    enclose_ = true;
    RecordAtomStereo();
    return Linked("sulfonimidoyl", r);
  }
  if (k1 == 19 && k2 == 19) {
    enclose_ = true;
    return Linked("sulfonodiimidoyl", r);
  }
  if (k1 == 19 && k2 == 27) return withImino("sulfonodiimidoyl");
  if (k1 == 27 && k2 == 45) return withImino("sulfonimidoyl");
  if (k1 == 27 && k2 == 27) return withImino("sulfonodiimidoyl");
  if (k1 == 114 && k2 == 114) return Linked("sulfonodithioyl", r);
  // Any pair not matched above, e.g. 19 with 114, falls back to the hydride name.
  return Hydride();
}

// Se and Te with one (oxoNeeded 1) or two (2) doubly bonded oxygens.
bool HeteroNamer::Chalcogenyl(const char* word, int oxoNeeded) {
  // Unlike the sulfur rules, this returns false instead of falling back to the hydride name when
  // the bond is not single or too few code-45 neighbours are found.
  if (!Single()) return false;
  int oxo = 0;
  ZQAtomBase* r = nullptr;
  ROVeza::ZQForEachBondOfAtom(s_, [&](ZQBondBase* bond) {
    ZQAtomBase* z = bond->OtherEnd(s_);
    if (z == p_) return;
    // Every code-45 neighbour is counted whatever its bond order; any other neighbour becomes r,
    // and the last one visited wins.
    if (Code(z) == 45)
      ++oxo;
    else
      r = z;
  });
  if (oxo < oxoNeeded || r == nullptr) return false;
  // Only the one-oxo forms ("seleninyl", "tellurinyl") take an R/S descriptor.
  if (oxoNeeded == 1) RecordAtomStereo();
  return Linked(word, r);
}

void HeteroNamer::RecordAtomStereo() {
  // Acts only under style flag 6 and when S has a stereo specification. A descriptor other than R
  // or S leaves stereo_ as it was.
  if (!Flag(6) || !s_->HasStereoSpecified(ROVeza::ZQTagAnyStereo)) return;
  const char d = CIPAtomDescriptor(*context_.mol, s_);
  if (d == 'R') stereo_ = 1;
  if (d == 'S') stereo_ = 2;
}

void HeteroNamer::RecordBondStereo(const ZQBondBase* bond) {
  // Acts only on a double bond with a stereo specification, mapping E to 3 and Z to 4.
  if (!Flag(6) || bond == nullptr || bond->GetOrder() != 2 ||
      !bond->HasStereoSpecified(ROVeza::ZQTagAnyStereo))
    return;
  const char d = CIPBondDescriptor(*context_.mol, bond);
  if (d == 'E') stereo_ = 3;
  if (d == 'Z') stereo_ = 4;
}

// The P, As and Sb atoms of valence 5 with a doubly bonded heteroatom X.
bool HeteroNamer::PnictogenOxo(const char* w19, const char* w45, const char* w114,
                               const char* w188, const char* w253, bool stereo) {
  if (!Single()) return Hydride();
  // Maps a code to the word given for it. A null word means OxoSearch does not accept that code,
  // so the arsenic and antimony cases accept fewer codes; for 243 only code 45 qualifies.
  auto word = [&](int code) -> const char* {
    switch (code) {
      case 19: return w19;
      case 45: return w45;
      case 114: return w114;
      case 188: return w188;
      case 253: return w253;
      default: return nullptr;
    }
  };
  ZQAtomBase* x = OxoSearch([&](int code) { return word(code) != nullptr; });
  if (x == nullptr) return Hydride();
  // X is marked so that it is not named again as a substituent of S: its word already stands for
  // it, and marked atoms are passed over.
  ScopedMark mark(context_, x);
  return Amide(word(Code(x)), 0, false, stereo);
}

bool HeteroNamer::RGroupOrUnknown() {
  const AtomRecord& record = context_.atoms[s_->GetIdx()];
  // An atom of atomic number 0 with a saved map number n is an R-group: map number 3 gives the
  // name "R3" and the key "[*:3]".
  if (s_->GetAtomicNumber() == 0 && record.savedMapNumber != 0) {
    out_.name = "R" + std::to_string(record.savedMapNumber);
    out_.key = "[*:" + std::to_string(record.savedMapNumber) + "]";
    SetFlags(out_, 0, 1, 1, 0);
    return true;
  }
  // Otherwise the hydride name is tried; only when that fails is the atom reported, under the
  // debug level.
  if (Hydride()) return true;
  if (NamingDebugLevel != 0)
    std::printf("Unknown Linker: elem=%d charge=%d hcount=%d val=%d deg=%d\n",
                static_cast<int>(s_->GetAtomicNumber()), s_->GetFormalCharge(),
                static_cast<int>(s_->GetImplicitHCount()), static_cast<int>(s_->GetValence()),
                static_cast<int>(s_->GetDegree()));
  return false;
}

bool HeteroNamer::Name() {
  const int code = Code(s_);
  // f16 picks the "-io" words ("ammonio", "iminio") over the "-aniumyl" forms. f23, flag 2 or 3,
  // allows the "-ino" linked and amide words for P, As, Sb and Bi.
  const bool f16 = Flag(16);
  const bool f23 = Flag(2) || Flag(3);
  switch (code) {
    case 1: {
      static const char* const kNames[][2] = {{"protio", "[1H]"}, {"deuterio", "[2H]"},
                                              {"tritio", "[3H]"}};
      // Mass 1, 2 or 3 picks the row: mass 2 gives "deuterio" with the key "[2H]". Any other mass,
      // including 0, is refused.
      const unsigned mass = s_->GetMass();
      if (mass < 1 || mass > 3) return false;
      out_.name = kNames[mass - 1][0];
      out_.key = kNames[mass - 1][1];
      SetFlags(out_, 1, 1, 1, 0);
      return true;
    }
    case 27:
    case 28: {
      ZQAtomBase* q = Other();
      if (q == nullptr) return Hydride();
      ZQBondBase* sq = s_->FindBond(q);
      if (Single()) {
        RecordBondStereo(sq);
        // When q has code 27 and is joined to S by a double bond, S=q is an azo link. The group
        // beyond q (q2) is named with q as its starting atom.
        if (Code(q) == 27 && sq != nullptr && sq->GetOrder() == 2) {
          ZQAtomBase* q2 = ROVeza::ZQFirstOtherNbr(q, s_);
          if (q2 == nullptr) return Hydride();
          // Enclosed in both words: "4-phenylazoaniline" would read as a
          // phenyl and an azo group on the ring.
          enclose_ = true;
          return Linked(Flag(1) || Flag(2) ? "azo" : "diazenyl", q2, q);
        }
        enclose_ = true;
        return Linked("amino", q);
      }
      // The P–S bond is not single here: a substituted nitrogen q makes a hydrazone-type ylidene,
      // named amide-style from S towards q.
      if (IsSubstitutedNitrogenCode(Code(q)))
        return Amide(Flag(1) || Flag(15) ? "hydrazono" : "hydrazinylidene", 0, true, false, s_, q);
      // Under flag 3, a code-54 neighbour that has a further neighbour gives "oximino", named from
      // q towards that neighbour.
      if (Code(q) == 54 && Flag(3)) {
        ZQAtomBase* q2 = ROVeza::ZQFirstOtherNbr(q, s_);
        if (q2 != nullptr) return Linked("oximino", q2, q);
      }
      if (Flag(15)) enclose_ = true;
      return Linked("imino", q);
    }
    case 29: {
      ZQAtomBase* q = Other();
      if (q == nullptr) return Hydride();
      const int qc = Code(q);
      if (qc == 29 && Flag(2)) return Amide("hydrazo", 0, true, false, s_, q);
      if (IsSubstitutedNitrogenCode(qc)) {
        if (Flag(3))
          return Amide("hydrazino", MakeLocant(kLocantKindN, 0, 0, 1), false, false, s_, q);
        return Amide(Flag(1) || Flag(15) ? "hydrazino" : "hydrazinyl", PlainLocant(2), false,
                     false, s_, q);
      }
      // Unless flag 4 is on, an NH on a benzene ring is named "anilino"; when Anilino declines,
      // the plain amino form follows.
      if (!Flag(4)) {
        PrefixList list;
        if (Anilino(q, list, true)) return true;
      }
      enclose_ = true;
      return Linked("amino", q);
    }
    case 32:
      return Linked(f16 ? "iminio" : "azaniumylidene");
    case 33:
      if (Single()) return Linked(f16 ? "ammonio" : "azaniumyl");
      return Linked(f16 ? "nitrilio" : "azaniumylidyne");
    case 34:
      if (Single()) return Linked(f16 ? "ammonio" : "azaniumyl");
      return Linked(f16 ? "iminio" : "azaniumylidene");
    case 35:
      enclose_ = true;
      return Linked(f16 ? "ammonio" : "azaniumyl");
    case 38: {
      if (!Flag(4)) {
        // Collects the first two neighbours other than P. Each is tried in turn as the ring, with
        // the other one (rest) cited as an N-substituent.
        ZQAtomBase* others[2] = {nullptr, nullptr};
        unsigned n = 0;
        ROVeza::ZQForEachBondOfAtom(s_, [&](ZQBondBase* bond) {
          ZQAtomBase* v = bond->OtherEnd(s_);
          if (v != p_ && n < 2) others[n++] = v;
        });
        // The n == 2 test stops the loop when S has fewer than two other neighbours; with more
        // than two, only the first two visited are tried.
        for (unsigned i = 0; i < n && n == 2; ++i) {
          ZQAtomBase* t = others[i];
          ZQAtomBase* rest = others[1 - i];
          const int zone = ZoneOfAtom(context_, t);
          if (!IsRingZone(context_, zone)) continue;
          NameFragment probe;
          {
            ScopedMark mark(context_, s_);
            // A probe naming checks the stem before rest is added to the list; Anilino then names
            // the ring again with that list.
            NameRingSystem(context_, probe, static_cast<unsigned>(zone));
          }
          if (probe.stem != "benzene") continue;
          PrefixList list;
          bool plain;
          {
            ScopedMark mark(context_, s_);
            plain = AddSubstituentPrefix(list, s_, rest, context_, MakeLocant(kLocantKindN, 0));
          }
          if (Anilino(t, list, plain)) return true;
        }
      }
      return Amide("amino", 0, true, false);
    }
    case 39:
    case 43: {
      if (!Single()) return Hydride();
      // Both codes need a code-45 neighbour on a single P–S bond. Only code 39 passes stereo to
      // the amide naming.
      ZQAtomBase* x = OxoSearch([](int c) { return c == 45; });
      if (x == nullptr) return Hydride();
      ScopedMark mark(context_, x);
      return code == 39 ? Amide("azonoyl", 0, false, true) : Amide("azoryl", 0, false, false);
    }
    case 40:
      if (Single()) return Amide(f16 ? "ammonio" : "azaniumyl", 0, false, false);
      return Amide(f16 ? "iminio" : "azaniumylidene", 0, false, false);
    case 41:
    case 44:
      return Amide(f16 ? "ammonio" : "azaniumyl", 0, true, true);
    case 54: {
      ZQAtomBase* w = Other();
      if (w == nullptr) return Hydride();
      if (Code(w) == 54) {
        ZQAtomBase* w2 = ROVeza::ZQFirstOtherNbr(w, s_);
        if (w2 == nullptr) return Hydride();
        // Two code-54 atoms in a row form a peroxide link, named from w towards w2.
        return Linked(Flag(2) ? "dioxy" : "peroxy", w2, w);
      }
      return Ether(w);
    }
    case 55:
      return Linked(Single() ? "oxonio" : "oxoniumylidene");
    case 56:
      return Linked("oxonio");
    case 57:
      return Amide("oxonio", 0, false, false);
    case 62:
      return Linked("fluoronio");
    case 78:
      return Linked("silylidene");
    case 79:
      return Linked(Single() ? "silyl" : "silylidyne");
    case 80:
      return Linked(Single() ? "silyl" : "silylidene");
    case 81:
      return Linked("silyl");
    case 82:
      return Amide(Single() ? "silyl" : "silylidene", 0, false, false);
    case 83:
    case 84:
      return Amide("silyl", 0, false, false);
    case 95:
    case 170:
    case 235: {
      // The three pnictogen hydrides share one rule. A neighbour q with the same code starts a
      // catenated chain, which terminal may close. Otherwise the "-ino" word is used under f23, or
      // else the hydride name.
      const int terminal = code == 95 ? 88 : (code == 170 ? 163 : 229);
      const char* chain = code == 95 ? "phosphanyl" : (code == 170 ? "arsanyl" : "stibanyl");
      const char* linked = code == 95 ? "phosphino" : (code == 170 ? "arsino" : "stibino");
      ZQAtomBase* q = Other();
      if (q != nullptr && Code(q) == code)
        return CatenatedHydrideSubstituentName(context_, out_, s_, q, chain, code, terminal, true);
      // With a null q, Linked itself falls back to the hydride name.
      if (f23) return Linked(linked, q);
      return Hydride();
    }
    case 102:
      return f23 ? Amide("phosphino", 0, false, false) : Hydride();
    case 177:
      return f23 ? Amide("arsino", 0, false, false) : Hydride();
    case 242:
      return f23 ? Amide("stibino", 0, false, false) : Hydride();
    case 299:
    case 304:
      return f23 ? Amide("bismuthino", 0, false, false) : Hydride();
    case 103:
      return PnictogenOxo("phosphinimyl", "phosphonoyl", "phosphinothioyl", "phosphinoselenoyl",
                          "phosphinotelluroyl", true);
    case 108: {
      // Flag 3 swaps in the "thiophosphoryl"-style words for code 108 only.
      const bool f3 = Flag(3);
      return PnictogenOxo("phosphinimyl", "phosphoryl",
                          f3 ? "thiophosphoryl" : "phosphinothioyl",
                          f3 ? "selenophosphoryl" : "phosphinoselenoyl",
                          f3 ? "tellurophosphoryl" : "phosphinotelluroyl", true);
    }
    case 178:
      return PnictogenOxo("arsinimyl", "arsonoyl", "arsinothioyl", nullptr, nullptr, false);
    case 183:
      return PnictogenOxo("arsinimyl", "arsoryl", "arsinothioyl", nullptr, nullptr, false);
    case 243:
      return PnictogenOxo(nullptr, "stibonoyl", nullptr, nullptr, nullptr, false);
    case 248:
      return PnictogenOxo(nullptr, "stiboryl", nullptr, nullptr, nullptr, false);
    case 123:
    case 197:
    case 262: {
      const int terminal = code == 123 ? 116 : (code == 197 ? 190 : 255);
      const char* chain = code == 123 ? "sulfanyl" : (code == 197 ? "selanyl" : "tellanyl");
      const char* old = code == 123 ? "thio" : (code == 197 ? "seleno" : "telluro");
      ZQAtomBase* q = Other();
      if (q != nullptr && Code(q) == code)
        return CatenatedHydrideSubstituentName(context_, out_, s_, q, chain, code, terminal,
                                               false);
      // The older words "thio", "seleno" and "telluro" are used under flags 2 or 3, or for code
      // 123 under flag 15; they are enclosed with their group.
      if (Flag(2) || Flag(3) || (code == 123 && Flag(15))) {
        enclose_ = true;
        return Linked(old, q);
      }
      return Linked(chain, q);
    }
    case 124:
      return Linked(Single() ? "sulfonio" : "sulfoniumylidene");
    case 125:
      return Linked("sulfonio");
    case 127:
      return Amide("sulfonio", 0, false, false);
    case 128:
      return Sulfinyl();
    case 130:
      return Sulfonyl();
    case 137:
      return Linked("chloronio");
    case 153:
      return Linked("germylidene");
    case 154:
      return Linked(Single() ? "germyl" : "germylidyne");
    case 155:
      return Linked(Single() ? "germyl" : "germylidene");
    case 156:
      return Linked("germyl");
    case 157:
      return Amide(Single() ? "germyl" : "germylidene", 0, false, false);
    case 158:
    case 159:
      return Amide("germyl", 0, false, false);
    case 176:
      return Linked("arsoniumyl");
    case 181:
    case 185:
      return Amide("arsoniumyl", 0, false, false);
    case 202:
      return Chalcogenyl("seleninyl", 1);
    case 204:
      return Chalcogenyl("selenonyl", 2);
    case 267:
      return Chalcogenyl("tellurinyl", 1);
    case 269:
      return Chalcogenyl("telluronyl", 2);
    case 209:
      return Linked("bromonio");
    case 223:
      return Linked("stannyl");
    case 224:
    case 225:
      return Amide("stannyl", 0, false, false);
    case 241:
      return Linked("stiboniumyl");
    case 246:
    case 250:
      return Amide("stiboniumyl", 0, false, false);
    case 274:
      return Linked("iodonio");
    case 288:
      return Linked("plumbyl");
    case 289:
    case 290:
      return Amide("plumbyl", 0, false, false);
    case 303:
      return Linked("bismuthoniumyl");
    case 306:
    case 307:
      return Amide("bismuthoniumyl", 0, false, false);
    case 322:
      // The hydride name comes first; MetalPrefixName runs only when that fails.
      return Hydride() || MetalPrefixName(context_, p_, s_, out_);
    default:
      // Every code not listed above is treated as an R-group or as unknown.
      return RGroupOrUnknown();
  }
}

}  // namespace

bool HeteroSubstituentName(NamingContext& context, ZQAtomBase* parent, ZQAtomBase* first,
                           GroupName& out) {
  // A fresh namer serves each request, because its enclose_ and stereo_ change while it names.
  return HeteroNamer(context, parent, first, out).Name();
}

namespace {

// Under the older stems ("phosphine", "arsine", "stibine") the free-valence
// forms "phosphinyl", "phosphinylidene" and "phosphinylidyne" are the names
// of the oxides H2P(=O)-, HP(=O)= and P(=O)#; the groups without oxygen are
// written "phosphino", "phosphinidene" and "phosphinidyne" in that
// vocabulary, as the linked and amide forms and the prefix dictionary write
// them.
std::string OlderPnictogenSubstituentName(const std::string& name) {
  static const char* const kStems[] = {"phosphin", "arsin", "stibin"};
  static const char* const kEndings[][2] = {{"yl", "o"}, {"ylidene", "idene"}, {"ylidyne", "idyne"}};
  for (const char* stem : kStems) {
    const std::size_t n = std::strlen(stem);
    // The stem must start the name, and the ending must match the whole rest of it: "phosphinyl"
    // becomes "phosphino" and "arsinylidene" becomes "arsinidene". Any other name is returned
    // unchanged.
    if (name.compare(0, n, stem) != 0) continue;
    for (const auto& ending : kEndings)
      if (name.compare(n, std::string::npos, ending[0]) == 0) return stem + std::string(ending[1]);
  }
  return name;
}

}  // namespace

bool HydrideSubstituentName(NamingContext& context, ZQAtomBase* parent, ZQAtomBase* first,
                            GroupName& out) {
  const unsigned k = OrderOf(parent, first);
  // Only bond orders 1 to 3 are named; 0 (no bond) is refused.
  if (k < 1 || k > 3) return false;
  bool lambda = false;
  std::string name =
      ElementHydrideParentName(first->GetAtomicNumber(), first->GetValence(),
                               first->GetFormalCharge(), *context.style, lambda, k);
  if (name.empty()) return false;
  // lambda is reported by ElementHydrideParentName; a lambda name keeps the newer stem.
  if (!lambda) name = OlderPnictogenSubstituentName(name);
  // With degree 1, S has no neighbour but P, so the bare name stands and no prefixes are needed.
  if (first->GetDegree() == 1) {
    out.name = name;
    SetFlags(out, 0, 1, 1, 1);
    return true;
  }
  // A hyphen goes before a lambda name, so that it is set off from the prefixes cited before it.
  if (lambda) name = "-" + name;
  // A stereogenic phosphorus or sulfur ("(R)-methyl-oxo-phenyl-lambda6-
  // sulfanylidene") takes its R/S descriptor; the E/Z of a double bond to
  // the parent is the parent's.
  const unsigned z = first->GetAtomicNumber();
  // The forcing argument follows lambda, and atomic numbers 15 and 16 (P and S) take an R/S
  // descriptor.
  return NameAmideTypeGroup(context, parent, first, out, name, 0, lambda, false,
                            z == 15 || z == 16);
}

bool CatenatedHydrideSubstituentName(NamingContext& context, GroupName& out, ZQAtomBase* a1,
                                     ZQAtomBase* a2, const std::string& word, int c, int t,
                                     bool withLocant) {
  // n counts the atoms in the run, a1 and a2 included. The walk goes on while the next atom has
  // code c.
  unsigned n = 2;
  ZQAtomBase* before = a1;
  ZQAtomBase* last = a2;
  ZQAtomBase* next = ROVeza::ZQFirstOtherNbr(last, before);
  // Atoms of a run's codes are acyclic, so the walk ends; the bound keeps
  // it finite whatever the codes say.
  const unsigned limit = context.atomIdxLimit;
  // n <= limit bounds the walk by the atom count, even if the codes would form a loop.
  while (next != nullptr && Pass1Of(context, next) == c && n <= limit) {
    before = last;
    last = next;
    ++n;
    next = ROVeza::ZQFirstOtherNbr(last, before);
  }
  // A run whose length plus one cannot be written as a numerical term is refused.
  if (n + 1 > kLongestNamedRun) {
    SetFlags(out, 1, 1, 1, 0);
    out.name = "BLAH";
    return false;
  }
  // An atom of the terminal code t counts as one more chain member. Three code-c atoms followed by
  // one of code t give MultiplyingPrefix(4) + word, with no further prefixes.
  if (next != nullptr && Pass1Of(context, next) == t) {
    out.name = MultiplyingPrefix(n + 1, *context.style) + word;
    SetFlags(out, 0, 0, 1, 1);
    return true;
  }
  // Otherwise the run of n atoms is named amide-style from its last atom, which carries any
  // substituents; it gets locant n when withLocant is set.
  return NameAmideTypeGroup(context, before, last, out, MultiplyingPrefix(n, *context.style) + word,
                            withLocant ? PlainLocant(n) : 0, true, false);
}

bool MetalPrefixName(NamingContext& context, ZQAtomBase* parent, ZQAtomBase* first,
                     GroupName& out) {
  // Only a neutral metal on a single bond is named here.
  if (first->GetFormalCharge() != 0 || OrderOf(parent, first) != 1) return false;
  static const struct {
    unsigned z;
    const char* word;
  } kWords[] = {{11, "sodio"},     {22, "titanio"},  {24, "chromio"},   {25, "manganio"},
                {26, "ferrio"},    {27, "cobaltio"}, {29, "cuprio"},    {30, "zincio"},
                {42, "molybdenio"}, {45, "rhodio"},  {47, "argentio"},  {48, "cadmio"},
                {74, "tungstenio"}, {75, "rhenio"},  {77, "iridio"},    {78, "platinio"},
                {79, "aurio"},     {80, "mercurio"}, {89, "actinio"}};
  std::string word = "BLAH";
  // The word is found by atomic number; the last matching entry wins.
  for (const auto& entry : kWords)
    if (entry.z == first->GetAtomicNumber()) word = entry.word;

  PrefixList list;
  bool plain = true;
  {
    ScopedMark mark(context, first);
    // Every neighbour other than the parent that is not marked becomes a prefix without a locant.
    // first is marked so that no walk from a neighbour comes back through the metal.
    ROVeza::ZQForEachBondOfAtom(first, [&](ZQBondBase* bond) {
      ZQAtomBase* v = bond->OtherEnd(first);
      if (v == parent || context.atoms[v->GetIdx()].mark != 0) return;
      if (!AddSubstituentPrefix(list, first, v, context, 0)) plain = false;
    });
  }
  // h implicit hydrogens become one "hydrido" prefix with count h and h zero locants.
  const unsigned h = first->GetImplicitHCount();
  if (h > 0) {
    SubstituentPrefix hydrido;
    hydrido.locants.assign(h, 0);
    hydrido.count = h;
    hydrido.group.name = "hydrido";
    SetFlags(hydrido.group, 1, 1, 1, 0);
    list.prefixes.push_back(std::move(hydrido));
  }
  const bool inverted = context.style->Flag(17);
  // The prefix count decides the form: none gives the bare word; one gives prefixes + word, with
  // the parentheses flag taken from the value left after AssemblePrefixString; several are
  // enclosed together with the word.
  if (list.prefixes.empty()) {
    out.name = word;
    SetFlags(out, 1, 1, 1, 0);
  } else if (list.prefixes.size() == 1) {
    bool parentheses = plain;
    out.name = AssemblePrefixString(list, context, parentheses, inverted) + word;
    SetFlags(out, 0, 0, parentheses ? 1 : 0, 1);
  } else {
    const std::string text = AssemblePrefixString(list, context, plain, inverted);
    out.name = EnclosedGroupName(text + word, plain);
    SetFlags(out, 0, 1, 0, 1);
  }
  return true;
}

}  // namespace ZQIUPAC
