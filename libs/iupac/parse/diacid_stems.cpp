// Retained diacid stems ("SUCCIN", "MALON", "PHTHAL" ...): the skeleton with
// its two acid carbons a and b, then the groups of the suffix word on both
// (the same group twice for most words, two different ones for the mixed
// forms), the atom bonded to both for the cyclic forms, and for the -ate
// forms the choice between ester and anion on each side.

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/acid_skeleton_builder.h"
#include "iupac/parse/acid_stems.h"
#include "iupac/parse/diacid_stems.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/scratch_atoms.h"
#include "iupac/parse/chain_word.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_builder_hooks.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;

namespace {

// Builds the skeleton in the base builder's fragment_ and records the acid carbons in result_.
// Build moves both out, so each builder serves one skeleton.
class DiacidSkeletonBuilder : public AcidSkeletonBuilder {
 public:
  explicit DiacidSkeletonBuilder(ZQMolBase& mol) : AcidSkeletonBuilder(mol) {}

  DiacidSkeleton Build(TokenCode stem);

 private:
  // The chain builder's chain of n with the acid carbons at both ends.
  void Ends(unsigned n) {
    // For example Ends(4), as for SUCCIN, makes a four-atom chain whose acid carbons are R(1) and
    // R(4), numbered 1 and 4.
    Chain(n);
    Acids(R(1), R(n), 1, n);
  }
  // na and nb number the O and N locant entries of the groups, and pa and pb the fragment
  // positions an -ate anion takes. Both pairs start equal; callers that pass zero numbers set pa
  // (and pb) afterwards.
  void Acids(ZQAtomBase* a, ZQAtomBase* b, unsigned na, unsigned nb) {
    result_.a = a;
    result_.b = b;
    result_.na = na;
    result_.nb = nb;
    result_.pa = na;
    result_.pb = nb;
  }
  // Benzene with the acid carbons on ring atoms i and j.
  void BenzeneAcids(unsigned i, unsigned j) {
    Benzene();
    Acids(AcidOn(R(i)), AcidOn(R(j)), i, j);
  }
  // Pyridine from the benzene builder (N1 entry, nitrogen atom) with the
  // acid carbons on ring atoms i and j.
  void PyridineAcids(unsigned i, unsigned j) {
    // The ring stays numbered as benzene, so i and j keep their ring positions.
    Benzene();
    RingNitrogen(0, true, true);
    Acids(AcidOn(R(i)), AcidOn(R(j)), i, j);
  }

  DiacidSkeleton result_;
};

DiacidSkeleton DiacidSkeletonBuilder::Build(TokenCode stem) {
  switch (stem) {
    case Tok::ACRID:
      // Any stem whose named ring cannot be built returns an empty skeleton; BuildDiacidStem then
      // returns null.
      if (!NamedRing(Tok::QUINOLIN)) return {};
      f().SetLocant(NLocant(1), R(1));
      f().nitrogenAtom = R(1);
      Acids(AcidOn(R(2)), AcidOn(R(3)), 2, 3);
      break;
    case Tok::ADIP: Ends(6); break;
    case Tok::AZELA: Ends(9); break;
    case Tok::BRASSYL: Ends(13); break;
    case Tok::GLUTAR: Ends(5); break;
    case Tok::JAPAN: Ends(21); break;
    case Tok::MALON: Ends(3); break;
    case Tok::OXAL: Ends(2); break;
    case Tok::PIMEL: Ends(7); break;
    case Tok::SEBAC: Ends(10); break;
    case Tok::SUBER: Ends(8); break;
    case Tok::SUCCIN: Ends(4); break;
    case Tok::THAPS: Ends(16); break;
    case Tok::CAMPHOR:
      // Two methyls go on R(2) and one on R(1). The numbers are 0, so numbered group entries are
      // skipped; pa 1 places the first anion at position 1, and pb stays 0.
      Cycloalkane(5);
      Methyl(R(1));
      Methyl(R(2));
      Methyl(R(2));
      Acids(AcidOn(R(1)), AcidOn(R(3)), 0, 0);
      result_.pa = 1;
      break;
    case Tok::CARON:
      Cycloalkane(3);
      Methyl(R(3));
      Methyl(R(3));
      Acids(AcidOn(R(1)), AcidOn(R(2)), 0, 0);
      result_.pa = 1;
      break;
    case Tok::CINCHOMERON: PyridineAcids(3, 4); break;
    case Tok::DINICOTIN: PyridineAcids(3, 5); break;
    case Tok::DIPICOLIN: PyridineAcids(2, 6); break;
    case Tok::ISOCINCHOMERON: PyridineAcids(2, 5); break;
    case Tok::LUTIDIN: PyridineAcids(2, 4); break;
    case Tok::QUINOLIN: PyridineAcids(2, 3); break;
    case Tok::HOMOQUINOLIN:
      Benzene();
      RingNitrogen(0, true, true);
      Acids(AcidOn(R(2)), AcidOn(On(R(3), 6, 2)), 2, 3);
      break;
    case Tok::CITRACON:
    case Tok::MESACON:
      Ends(4);
      // The stereo flag is true for CITRACON and false for MESACON; the methyl goes on chain atom
      // 2 in both.
      SetChainDoubleBond(2, f(), stem == Tok::CITRACON);
      Methyl(R(2));
      break;
    case Tok::FUMAR:
    case Tok::MALE:
    case Tok::MALEIN:
    case Tok::MALEN:
    case Tok::TOXIL:
      Ends(4);
      // Every stem of this case but FUMAR passes true, the same flag CITRACON passes.
      SetChainDoubleBond(2, f(), stem != Tok::FUMAR);
      break;
    case Tok::HOMOPHTHAL: {
      Benzene();
      ZQAtomBase* methylene = On(R(1), 6, 2);
      Slot(1, methylene);
      // The second acid is on ring atom 2 and the first on the methylene, which also fills slot 1;
      // the anion positions are 1 and 2.
      Acids(AcidOn(methylene), AcidOn(R(2)), 0, 0);
      result_.pa = 1;
      result_.pb = 2;
      break;
    }
    case Tok::ISATO: {
      Benzene();
      ZQAtomBase* a = AcidOn(R(1));
      ZQAtomBase* nh = On(R(2), 7, 1);
      // The NH gets an N locant with no number and becomes the fragment's nitrogen; the second
      // acid carbon hangs from it.
      nh->SetIntType(static_cast<int>(MakeLocant(kLocantKindN, 0)));
      f().nitrogenAtom = nh;
      Acids(a, On(nh, 6, 1), 0, 0);
      result_.pa = 1;
      result_.pb = 2;
      break;
    }
    case Tok::ISOPHTHAL: BenzeneAcids(1, 3); break;
    case Tok::PHTHAL: BenzeneAcids(1, 2); break;
    case Tok::TEREPHTHAL: BenzeneAcids(1, 4); break;
    case Tok::UVIT:
      BenzeneAcids(1, 3);
      Methyl(R(5));
      break;
    case Tok::ITACON:
      Ends(4);
      On(R(2), 6, 2, 2);
      break;
    case Tok::KETIP:
      Ends(6);
      Oxo(R(3));
      Oxo(R(4));
      break;
    case Tok::MAL:
      Ends(4);
      Hydroxy(R(2));
      break;
    case Tok::MESOXAL:
      Ends(3);
      Oxo(R(2));
      break;
    case Tok::OXALACET:
      Ends(4);
      Oxo(R(2));
      break;
    case Tok::PARATARTAR:
    case Tok::RACEM:
    case Tok::TARTAR:
    case Tok::THREAR:
    case Tok::UV:
      Ends(4);
      Hydroxy(R(2));
      Hydroxy(R(3));
      break;
    case Tok::TARTRON:
      Ends(3);
      Hydroxy(R(2));
      break;
    case Tok::MUCON:
      Ends(6);
      // Two double bonds, 2-3 and 4-5, are set on the six-atom chain.
      SetBondOrderAdjustingHydrogens(R(2)->FindBond(R(3)), 2);
      SetBondOrderAdjustingHydrogens(R(4)->FindBond(R(5)), 2);
      f().SetLocant(8, R(2));
      f().SetLocant(9, R(4));
      break;
    case Tok::NAPHTHAL:
      if (!NamedRing(Tok::NAPHTH)) return {};
      Acids(AcidOn(R(1)), AcidOn(R(8)), 1, 8);
      // pb 0 places only the first anion of an -ate form in the fragment's positions.
      result_.pb = 0;
      break;
    default:
      // An unknown stem gives an empty skeleton with a null fragment.
      return {};
  }
  result_.fragment = std::move(fragment_);
  return std::move(result_);
}

// One atom of a group: element, final hydrogens, charge, the atom it is
// bonded to (0 the acid carbon, k the group's atom k) and the bond order.
struct GroupAtom {
  // The array holds four atoms. Unused entries stay zero, so the element 0 after the last atom
  // ends the group.
  std::uint8_t element = 0;  // 0 ends the group
  std::uint8_t hydrogens = 0;
  std::int8_t charge = 0;
  std::uint8_t to = 0;
  std::uint8_t order = 1;
};
using Group = std::array<GroupAtom, 4>;

// The carbonyl oxygen double-bonded to the acid carbon, then the OH single-bonded to it; the -ate
// forms turn this OH, atom 2, into the ester or the anion.
constexpr Group kAcid = {{{8, 0, 0, 0, 2}, {8, 1, 0, 0, 1}}};
constexpr Group kOxo = {{{8, 0, 0, 0, 2}}};
constexpr Group kAmide = {{{8, 0, 0, 0, 2}, {7, 2, 0, 0, 1}}};
constexpr Group kAmidine = {{{7, 1, 0, 0, 2}, {7, 2, 0, 0, 1}}};
constexpr Group kAmidium = {{{8, 0, 0, 0, 2}, {7, 3, 1, 0, 1}}};
constexpr Group kHydrazone = {{{7, 0, 0, 0, 2}, {7, 2, 0, 1, 1}}};
constexpr Group kImidate = {{{7, 1, 0, 0, 2}, {8, 1, 0, 0, 1}}};
constexpr Group kImidic = {{{8, 1, 0, 0, 1}, {7, 1, 0, 0, 2}}};
constexpr Group kImidohydrazide = {{{7, 1, 0, 0, 2}, {7, 1, 0, 0, 1}, {7, 2, 0, 2, 1}}};
constexpr Group kImidoperoxoic = {{{8, 0, 0, 0, 1}, {8, 1, 0, 1, 1}, {7, 1, 0, 0, 2}}};
constexpr Group kImidoselenoic = {{{34, 1, 0, 0, 1}, {7, 1, 0, 0, 2}}};
constexpr Group kImidotelluroic = {{{52, 1, 0, 0, 1}, {7, 1, 0, 0, 2}}};
constexpr Group kImidothioic = {{{16, 1, 0, 0, 1}, {7, 1, 0, 0, 2}}};
constexpr Group kOhydrazide = {{{8, 0, 0, 0, 2}, {7, 1, 0, 0, 1}, {7, 2, 0, 2, 1}}};
constexpr Group kOhydrazonate = {{{7, 0, 0, 0, 2}, {7, 2, 0, 1, 1}, {8, 1, 0, 0, 1}}};
constexpr Group kOhydrazonic = {{{8, 1, 0, 0, 1}, {7, 0, 0, 0, 2}, {7, 2, 0, 2, 1}}};
constexpr Group kOhydrazonoperoxoate = {{{7, 0, 0, 0, 2}, {7, 2, 0, 1, 1}, {8, 0, 0, 0, 1}, {8, 1, 0, 3, 1}}};
constexpr Group kOhydrazonoperoxoic = {{{8, 0, 0, 0, 1}, {8, 1, 0, 1, 1}, {7, 0, 0, 0, 2}, {7, 2, 0, 3, 1}}};
constexpr Group kOhydrazonoselenoate = {{{7, 0, 0, 0, 2}, {7, 2, 0, 1, 1}, {34, 1, 0, 0, 1}}};
constexpr Group kOhydrazonotelluroate = {{{7, 0, 0, 0, 2}, {7, 2, 0, 1, 1}, {52, 1, 0, 0, 1}}};
constexpr Group kOhydrazonothioate = {{{7, 0, 0, 0, 2}, {7, 2, 0, 1, 1}, {16, 1, 0, 0, 1}}};
constexpr Group kOhydrazonoselenoic = {{{34, 1, 0, 0, 1}, {7, 0, 0, 0, 2}, {7, 2, 0, 2, 1}}};
constexpr Group kOhydrazonotelluroic = {{{52, 1, 0, 0, 1}, {7, 0, 0, 0, 2}, {7, 2, 0, 2, 1}}};
constexpr Group kOhydrazonothioic = {{{16, 1, 0, 0, 1}, {7, 0, 0, 0, 2}, {7, 2, 0, 2, 1}}};
constexpr Group kOhydroxam = {{{8, 0, 0, 0, 2}, {7, 1, 0, 0, 1}, {8, 1, 0, 2, 1}}};
constexpr Group kOhydroximate = {{{7, 0, 0, 0, 2}, {8, 1, 0, 1, 1}, {8, 1, 0, 0, 1}}};
constexpr Group kOhydroximic = {{{8, 1, 0, 0, 1}, {7, 0, 0, 0, 2}, {8, 1, 0, 2, 1}}};
constexpr Group kNitrile = {{{7, 0, 0, 0, 3}}};
constexpr Group kNitrilium = {{{7, 1, 1, 0, 3}}};
constexpr Group kOxime = {{{7, 0, 0, 0, 2}, {8, 1, 0, 1, 1}}};
constexpr Group kSelenooxime = {{{7, 0, 0, 0, 2}, {34, 1, 0, 1, 1}}};
constexpr Group kTellurooxime = {{{7, 0, 0, 0, 2}, {52, 1, 0, 1, 1}}};
constexpr Group kThiooxime = {{{7, 0, 0, 0, 2}, {16, 1, 0, 1, 1}}};
// The double-bonded part of the acyl halides by the acyl word: =O, =NH, or
// =N-NH2 with the NH2 as atom 1.
constexpr Group kImidoyl = {{{7, 1, 0, 0, 2}}};
// The order differs from kImidoyl, so the acyl entries' atom 11 and 21 are the NH2 here and the
// =NH there.
constexpr Group kHydrazonoyl = {{{7, 2, 0, 2, 1}, {7, 0, 0, 0, 2}}};

// The atom bonded to both acid carbons in the cyclic forms.
enum class Bridge : std::uint8_t { kNone, kOxygen, kImide, kImideAnion, kImidium, kAnil, kHydrazide };

// Atoms are named as in the rows: 1 and 2 the acid carbons, 11-14 the
// first group, 21-24 the second, 31 and 32 the bridge.
using AtomId = std::uint8_t;

// A locant entry: element kind, number (0 none, 1 the first group's, 2 the
// second group's; an entry whose number is missing is not made), primes.
struct Entry {
  // An entry with kind 0 ends the list, so an array left value-initialized has no entries.
  std::uint8_t kind = 0;  // 0 ends the list
  // Resolved against the skeleton: 1 becomes na and 2 becomes nb. When that number is 0 the entry
  // is dropped, while an entry with number 0 is always set.
  std::uint8_t number = 0;
  std::uint8_t primes = 0;
  AtomId atom = 0;
};

constexpr std::uint8_t N = kLocantKindN;
constexpr std::uint8_t O = kLocantKindO;

// One row per suffix word. The groups go on acid carbons a and b, the bridge closes the cyclic
// forms, and the entries and AtomId fields name atoms by the 1/2, 11-14, 21-24, 31/32 scheme.
struct SuffixRow {
  TokenCode suffix;
  Group a;
  Group b;
  Bridge bridge = Bridge::kNone;
  std::array<Entry, 8> entries{};
  // These become the fragment's nitrogenAtom, nitrogenAtom2, linkAtom and linkAtom2 when nonzero.
  AtomId nitrogen = 0, nitrogen2 = 0, link = 0, link2 = 0;
  AtomId position1 = 0;  // the atom that becomes position 1
  // A 1-based group atom index: for ATE it is 2, the OH of kAcid on each side.
  std::uint8_t anion = 0;  // the group atom that forms the anion
  bool ionic = false;
  // A halide row also bonds the suffix's own prefix group to each acid carbon; the third word may
  // replace its =O groups.
  bool halide = false;
};

// An O locant with no number, unprimed on the first group's OH and primed on the second's, plus O
// locants numbered by the two acid carbons.
constexpr std::array<Entry, 8> kAcidEntries = {{{O, 0, 0, 12}, {O, 0, 1, 22}, {O, 1, 0, 12}, {O, 2, 0, 22}}};
constexpr std::array<Entry, 8> kAmidineEntries = {
    {{N, 0, 2, 22}, {N, 0, 3, 21}, {N, 1, 0, 12}, {N, 1, 1, 11}, {N, 2, 0, 22}, {N, 2, 1, 21}}};
constexpr std::array<Entry, 8> kNumberedN = {{{N, 1, 0, 12}, {N, 2, 0, 22}}};

// Sets suffix and both groups; the other fields keep their defaults.
SuffixRow Row(TokenCode suffix, const Group& a, const Group& b) {
  SuffixRow row{suffix, a, b};
  return row;
}

// The suffix rows without a third word, in code order.
const std::array kSuffixRows = [] {
  // Both groups are kAcid, with the two OH atoms as link atoms.
  auto acid = [](TokenCode t) {
    SuffixRow r = Row(t, kAcid, kAcid);
    r.entries = kAcidEntries;
    r.link = 12;
    r.link2 = 22;
    return r;
  };
  auto symmetric = [](TokenCode t, const Group& g, AtomId n1, AtomId n2) {
    SuffixRow r = Row(t, g, g);
    r.nitrogen = n1;
    r.nitrogen2 = n2;
    return r;
  };
  // Both groups are a single =O, and the bridge atom closes the ring between the acid carbons.
  auto bridged = [](TokenCode t, Bridge bridge, AtomId n1, AtomId n2) {
    SuffixRow r = Row(t, kOxo, kOxo);
    r.bridge = bridge;
    r.nitrogen = n1;
    r.nitrogen2 = n2;
    return r;
  };
  auto halide = [](TokenCode t) {
    SuffixRow r = Row(t, kOxo, kOxo);
    r.halide = true;
    return r;
  };
  auto anion = [](SuffixRow r, std::uint8_t x) {
    r.anion = x;
    return r;
  };
  auto with = [](SuffixRow r, std::array<Entry, 8> entries) {
    r.entries = entries;
    return r;
  };

  SuffixRow amic = Row(Tok::AMIC, kAcid, kAmide);
  amic.nitrogen = 22;
  SuffixRow amoyl = Row(Tok::AMOYL, kOxo, kAmide);
  amoyl.nitrogen = 22;
  amoyl.position1 = 1;
  // The NH gives one hydrogen to the phenyl bonded to it.
  SuffixRow anilic = Row(Tok::ANILIC, kAcid, {{{8, 0, 0, 0, 2}, {7, 2, 0, 0, 1}}});
  anilic.nitrogen = 22;
  anilic.bridge = Bridge::kAnil;  // the phenyl goes on the second group's NH
  SuffixRow ate = anion(acid(Tok::ATE), 2);
  SuffixRow imido = bridged(Tok::IMIDO, Bridge::kImide, 31, 0);
  // The bridge nitrogen replaces the fragment's position 1.
  imido.position1 = 31;
  SuffixRow imidide = bridged(Tok::IMIDIDE, Bridge::kImideAnion, 31, 0);
  imidide.ionic = true;
  SuffixRow imidium = bridged(Tok::IMIDIUM, Bridge::kImidium, 31, 0);
  imidium.ionic = true;
  SuffixRow monoamide = Row(Tok::MONOAMIDE, kAmide, kAcid);
  monoamide.nitrogen = 12;
  SuffixRow onitrilium = with(symmetric(Tok::ONITRILIUM, kNitrilium, 11, 21), {{{N, 1, 0, 11}, {N, 2, 0, 21}}});
  onitrilium.ionic = true;
  // Identical to ATE except for the suffix word.
  SuffixRow oate = ate;
  oate.suffix = Tok::OATE;

  // SelectRow takes the first row whose suffix matches, so a suffix listed twice would keep its
  // first row.
  std::array rows = {
      acid(Tok::ACID),
      Row(Tok::ALDEHYDE, kOxo, kOxo),
      Row(Tok::ALDEHYDIC, kAcid, kOxo),
      amic,
      with(symmetric(Tok::AMIDE, kAmide, 12, 22), kNumberedN),
      with(symmetric(Tok::AMIDINE, kAmidine, 12, 11), kAmidineEntries),
      with(symmetric(Tok::AMIDIUM, kAmidium, 12, 22), kNumberedN),
      amoyl,
      bridged(Tok::ANHYDRIDE, Bridge::kOxygen, 0, 0),
      bridged(Tok::ANIL, Bridge::kAnil, 31, 0),
      anilic,
      ate,
      halide(Tok::AZIDE),
      halide(Tok::BROMIDE),
      halide(Tok::CHLORIDE),
      halide(Tok::CYANIDE),
      halide(Tok::FLUORIDE),
      bridged(Tok::HYDRAZIDE, Bridge::kHydrazide, 31, 32),
      Row(Tok::HYDRAZONE, kHydrazone, kHydrazone),
      acid(Tok::IC),
      with(symmetric(Tok::IMIDAMIDE, kAmidine, 12, 11), kAmidineEntries),
      anion(symmetric(Tok::IMIDATE, kImidate, 11, 21), 2),
      bridged(Tok::IMIDE, Bridge::kImide, 31, 0),
      symmetric(Tok::IMIDIC, kImidic, 12, 22),
      imidide,
      imidium,
      imido,
      with(symmetric(Tok::IMIDOHYDRAZIDE, kImidohydrazide, 12, 13),
           {{{N, 0, 2, 11}, {N, 1, 0, 12}, {N, 1, 1, 13}, {N, 1, 2, 11}, {N, 2, 0, 22}, {N, 2, 1, 23}, {N, 2, 2, 21}}}),
      symmetric(Tok::IMIDOPEROXOIC, kImidoperoxoic, 13, 23),
      symmetric(Tok::IMIDOSELENOIC, kImidoselenoic, 12, 22),
      symmetric(Tok::IMIDOTELLUROIC, kImidotelluroic, 12, 22),
      symmetric(Tok::IMIDOTHIOIC, kImidothioic, 12, 22),
      halide(Tok::IODIDE),
      halide(Tok::ISOCYANATE),
      halide(Tok::ISOCYANIDE),
      halide(Tok::ISOSELENOCYANATE),
      halide(Tok::ISOTELLUROCYANATE),
      halide(Tok::ISOTHIOCYANATE),
      monoamide,
      oate,
      acid(Tok::OIC),
      with(symmetric(Tok::OHYDRAZIDE, kOhydrazide, 12, 13),
           {{{N, 1, 0, 12}, {N, 1, 1, 13}, {N, 2, 0, 22}, {N, 2, 1, 23}}}),
      anion(with(symmetric(Tok::OHYDRAZONATE, kOhydrazonate, 12, 22), kNumberedN), 3),
      symmetric(Tok::OHYDRAZONIC, kOhydrazonic, 13, 23),
      anion(with(symmetric(Tok::OHYDRAZONOPEROXOATE, kOhydrazonoperoxoate, 12, 22), kNumberedN), 4),
      symmetric(Tok::OHYDRAZONOPEROXOIC, kOhydrazonoperoxoic, 14, 24),
      anion(with(symmetric(Tok::OHYDRAZONOSELENOATE, kOhydrazonoselenoate, 12, 22), kNumberedN), 3),
      symmetric(Tok::OHYDRAZONOSELENOIC, kOhydrazonoselenoic, 13, 23),
      anion(with(symmetric(Tok::OHYDRAZONOTELLUROATE, kOhydrazonotelluroate, 12, 22), kNumberedN), 3),
      symmetric(Tok::OHYDRAZONOTELLUROIC, kOhydrazonotelluroic, 13, 23),
      anion(with(symmetric(Tok::OHYDRAZONOTHIOATE, kOhydrazonothioate, 12, 22), kNumberedN), 3),
      symmetric(Tok::OHYDRAZONOTHIOIC, kOhydrazonothioic, 13, 23),
      anion(symmetric(Tok::OHYDROXAMATE, kOhydroxam, 12, 22), 3),
      with(symmetric(Tok::OHYDROXAMIC, kOhydroxam, 12, 22), {{{O, 0, 0, 13}, {O, 0, 1, 23}}}),
      anion(with(Row(Tok::OHYDROXIMATE, kOhydroximate, kOhydroximate), kAcidEntries), 3),
      with(Row(Tok::OHYDROXIMIC, kOhydroximic, kOhydroximic),
           {{{O, 0, 0, 13}, {O, 0, 1, 23}, {O, 1, 0, 13}, {O, 2, 0, 23}}}),
      Row(Tok::ONITRILE, kNitrile, kNitrile),
      onitrilium,
      with(Row(Tok::OXIME, kOxime, kOxime), {{{O, 1, 0, 12}, {O, 2, 0, 22}}}),
      Row(Tok::SELENOXIME, kSelenooxime, kSelenooxime),
      Row(Tok::TELLUROXIME, kTellurooxime, kTellurooxime),
      Row(Tok::THIOXIME, kThiooxime, kThiooxime),
  };
  return rows;
}();

// The row of the suffix; for a halide the third word chooses the
// double-bonded part and its entries.
bool SelectRow(TokenCode suffix, TokenCode third, SuffixRow& row) {
  // A suffix with no row fails the whole stem.
  const auto* found = std::find_if(kSuffixRows.begin(), kSuffixRows.end(),
                                   [suffix](const SuffixRow& r) { return r.suffix == suffix; });
  if (found == kSuffixRows.end()) return false;
  row = *found;
  // The third word matters only for halide rows.
  if (!row.halide) return true;
  constexpr std::array<Entry, 8> kAcylEntries = {{{N, 1, 0, 11}, {N, 1, 1, 21}}};
  switch (third) {
    // No third word, or "OYL"/"YL", keeps the =O groups, and no locant entries are added.
    case 0:
    case Tok::OYL:
    case Tok::YL:
      return true;
    case Tok::IMIDOYL:
      row.a = row.b = kImidoyl;
      break;
    case Tok::HYDRAZONOYL:
    case Tok::OHYDRAZONOYL:
      row.a = row.b = kHydrazonoyl;
      break;
    default:
      // Any other third word fails the stem.
      return false;
  }
  // N entries numbered by the acid carbons go on each group's atom 1: the =NH for imidoyl, the NH2
  // for hydrazonoyl.
  row.entries = kAcylEntries;
  row.nitrogen = 11;
  row.nitrogen2 = 21;
  return true;
}

}  // namespace

DiacidSkeleton BuildDiacidSkeleton(ZQMolBase& mol, TokenCode stem) { return DiacidSkeletonBuilder(mol).Build(stem); }

// Every token accepted here has a case in DiacidSkeletonBuilder::Build; a token added to one must
// be added to the other, or Build returns an empty skeleton.
bool IsDiacidStemToken(TokenCode token) {
  switch (token) {
    case Tok::ACRID: case Tok::ADIP: case Tok::AZELA: case Tok::BRASSYL: case Tok::CAMPHOR: case Tok::CARON:
    case Tok::CINCHOMERON: case Tok::CITRACON: case Tok::DINICOTIN: case Tok::DIPICOLIN: case Tok::FUMAR:
    case Tok::GLUTAR: case Tok::HOMOPHTHAL: case Tok::HOMOQUINOLIN: case Tok::ISATO: case Tok::ISOCINCHOMERON:
    case Tok::ISOPHTHAL: case Tok::ITACON: case Tok::JAPAN: case Tok::KETIP: case Tok::LUTIDIN: case Tok::MAL:
    case Tok::MALE: case Tok::MALEIN: case Tok::MALEN: case Tok::MALON: case Tok::MESACON: case Tok::MESOXAL:
    case Tok::MUCON: case Tok::NAPHTHAL: case Tok::OXAL: case Tok::OXALACET: case Tok::PARATARTAR:
    case Tok::PHTHAL: case Tok::PIMEL: case Tok::QUINOLIN: case Tok::RACEM: case Tok::SEBAC: case Tok::SUBER:
    case Tok::SUCCIN: case Tok::TARTAR: case Tok::TARTRON: case Tok::TEREPHTHAL: case Tok::THAPS:
    case Tok::THREAR: case Tok::TOXIL: case Tok::UV: case Tok::UVIT:
      return true;
    default:
      return false;
  }
}

// Returns null when the stem has no skeleton, the suffix has no row, a halide's third word is not
// accepted, a halide group cannot be built, or pending groups cannot be attached to an -ate form.
std::unique_ptr<ParseFragment> NameParser::BuildDiacidStem(TokenCode stem, TokenCode suffix, TokenCode third) {
  ZQMolBase& mol = *molecule;
  DiacidSkeleton skeleton = BuildDiacidSkeleton(mol, stem);
  if (!skeleton.fragment) return nullptr;
  SuffixRow row;
  if (!SelectRow(suffix, third, row)) return nullptr;
  ParseFragment& f = *skeleton.fragment;

  // The groups: atoms first (the bonds of a group may point forward), then
  // the bonds; a bond to the acid carbon takes its hydrogens.
  std::array<std::array<ZQAtomBase*, 5>, 4> atoms{};  // [1] first group, [2] second, [3] bridge
  // Index 0 holds the acid carbons, so atom_of(1) and atom_of(2) find them.
  atoms[0][1] = skeleton.a;
  atoms[0][2] = skeleton.b;
  for (int side = 1; side <= 2; ++side) {
    ZQAtomBase* carbon = side == 1 ? skeleton.a : skeleton.b;
    const Group& group = side == 1 ? row.a : row.b;
    for (std::size_t i = 0; i < group.size() && group[i].element != 0; ++i)
      atoms[side][i + 1] = NewFinalAtom(mol, group[i].element, group[i].hydrogens, group[i].charge);
    for (std::size_t i = 0; i < group.size() && group[i].element != 0; ++i) {
      // A bond to the acid carbon first lowers its hydrogens by the bond order, so kAcid takes two
      // for the =O and one for the OH.
      ZQAtomBase* to = group[i].to == 0 ? carbon : atoms[side][group[i].to];
      if (group[i].to == 0) AdjustForNewBond(*carbon, group[i].order);
      mol.NewBond(to, atoms[side][i + 1], group[i].order);
    }
    if (row.halide) {
      // One group per side, each single-bonded to its acid carbon.
      ZQAtomBase* group_atom = BuildPrefixGroup(mol, suffix);
      if (group_atom == nullptr) return nullptr;
      BondAtoms(mol, carbon, group_atom, 1);
    }
  }

  // Takes one hydrogen from each carbon, then bonds the new atom to both, closing the ring.
  auto bridge_atom = [&](ZQAtomBase* on_a, ZQAtomBase* on_b, unsigned element, unsigned h, int charge) {
    ZQAtomBase* atom = NewFinalAtom(mol, element, h, charge);
    AdjustForNewBond(*on_a, 1);
    AdjustForNewBond(*on_b, 1);
    mol.NewBond(on_a, atom, 1);
    mol.NewBond(on_b, atom, 1);
    return atom;
  };
  ZQAtomBase* phenyl_on = nullptr;
  switch (row.bridge) {
    case Bridge::kNone: break;
    case Bridge::kOxygen: atoms[3][1] = bridge_atom(skeleton.a, skeleton.b, 8, 0, 0); break;
    case Bridge::kImide: atoms[3][1] = bridge_atom(skeleton.a, skeleton.b, 7, 1, 0); break;
    case Bridge::kImideAnion: atoms[3][1] = bridge_atom(skeleton.a, skeleton.b, 7, 0, -1); break;
    case Bridge::kImidium: atoms[3][1] = bridge_atom(skeleton.a, skeleton.b, 7, 2, 1); break;
    case Bridge::kAnil:
      // ANIL bonds the phenyl to a hydrogen-free bridge nitrogen. ANILIC has no bridge atom and
      // bonds it to the second group's NH2 instead.
      if (row.suffix == Tok::ANIL) {
        atoms[3][1] = bridge_atom(skeleton.a, skeleton.b, 7, 0, 0);
        phenyl_on = atoms[3][1];
      } else {
        phenyl_on = atoms[2][2];
      }
      break;
    case Bridge::kHydrazide: {
      // A chain a-N-N-b of two NH atoms, 31 bonded to a and 32 to b.
      ZQAtomBase* n1 = NewFinalAtom(mol, 7, 1);
      ZQAtomBase* n2 = NewFinalAtom(mol, 7, 1);
      AdjustForNewBond(*skeleton.a, 1);
      AdjustForNewBond(*skeleton.b, 1);
      mol.NewBond(skeleton.a, n1, 1);
      mol.NewBond(n2, n1, 1);
      mol.NewBond(skeleton.b, n2, 1);
      atoms[3][1] = n1;
      atoms[3][2] = n2;
      break;
    }
  }
  // Id 0 means no atom. Ids below 10 index the acid carbons; others split into group and atom, so
  // 12 is atoms[1][2], the first group's second atom, and 31 is the first bridge atom.
  auto atom_of = [&](AtomId id) -> ZQAtomBase* {
    if (id == 0) return nullptr;
    return id < 10 ? atoms[0][id] : atoms[id / 10][id % 10];
  };

  for (const Entry& e : row.entries) {
    if (e.kind == 0) break;
    // For SUCCIN (na 1, nb 4) the entry {O,2,0,22} becomes O locant 4 on the second OH; for
    // CAMPHOR (na 0) every numbered entry is skipped.
    const unsigned number = e.number == 0 ? 0 : e.number == 1 ? skeleton.na : skeleton.nb;
    if (e.number != 0 && number == 0) continue;
    f.SetLocant(MakeLocant(e.kind, number, 0, e.primes), atom_of(e.atom));
  }
  if (row.nitrogen != 0) f.nitrogenAtom = atom_of(row.nitrogen);
  if (row.nitrogen2 != 0) f.nitrogenAtom2 = atom_of(row.nitrogen2);
  if (row.link != 0) f.linkAtom = atom_of(row.link);
  if (row.link2 != 0) f.linkAtom2 = atom_of(row.link2);
  // Replaces the skeleton's position 1 with the named atom, such as the bridge nitrogen of IMIDO.
  if (row.position1 != 0) f.atoms[0] = atom_of(row.position1);
  if (row.ionic) ionic = true;

  if (phenyl_on != nullptr) {
    // The phenyl of the anils: primed ring atoms 1' to 6', merged into the
    // fragment's o, m and p entries where it has none and into its empty
    // positions 2 to 6.
    std::unique_ptr<ParseFragment> phenyl = BuildBenzeneRing(mol, 0);
    // The ring atoms get primed plain locants 1' to 6' as their int type.
    for (unsigned k = 1; k <= 6; ++k)
      phenyl->atoms[k - 1]->SetIntType(static_cast<int>(MakeLocant(kLocantKindPlain, k, 0, 1)));
    BondAtoms(mol, phenyl->atoms[0], phenyl_on, 1);
    const unsigned kinds[] = {kLocantKindOrtho, kLocantKindMeta, kLocantKindPara};
    for (unsigned i = 0; i < 3; ++i) {
      const LocantCode code = MakeLocant(kinds[i], 0);
      // Ring atoms 2, 3 and 4 take the ortho, meta and para locants, but only where the fragment
      // has none of its own.
      if (!f.HasLocant(code)) f.SetLocant(code, phenyl->atoms[i + 1]);
    }
    f.primedAtoms = phenyl->atoms;
    // A fragment shorter than six positions is padded with nulls, so phenyl atoms can fill
    // positions 2 to 6.
    if (f.atoms.size() < 6) {
      f.atoms.resize(6, nullptr);
      f.atomCount = 6;
    }
    for (unsigned k = 2; k <= 6; ++k)
      if (f.atoms[k - 1] == nullptr) f.atoms[k - 1] = phenyl->atoms[k - 1];
  }

  // Rows without an anion atom are complete here.
  if (row.anion == 0) return std::move(skeleton.fragment);

  // The -ate forms: the acidic atom of each group takes a waiting ester
  // group or becomes the anion.
  if (!AttachPending(mol, &f)) return nullptr;
  // Group atom number row.anion on each side, for example the OH (atom 2) of both kAcid groups for
  // ATE.
  ZQAtomBase* x = atoms[1][row.anion];
  ZQAtomBase* y = atoms[2][row.anion];
  const LocantCode element = ChalcogenLocant(x->GetAtomicNumber());
  auto make_anion = [](ZQAtomBase* atom) {
    atom->SetImplicitHCount(0);
    atom->SetFormalCharge(-1);
  };
  // When x keeps a hydrogen and takes no ester record, both sides become anions. Otherwise the
  // test moves to y, and the result is a diester when y takes a record or has no hydrogen, or an
  // ester with one anion on y.
  if (x->GetImplicitHCount() > 0 && !AttachOneRecord(mol, &f, x, 0)) {
    make_anion(x);
    make_anion(y);
    // pa is nonzero for every skeleton Build makes, while pb is 0 for CAMPHOR, CARON and NAPHTHAL,
    // so y gets a position only when pb is set.
    f.atoms[skeleton.pa - 1] = x;
    if (skeleton.pb != 0) f.atoms[skeleton.pb - 1] = y;
    // The chalcogen locant of the anion atom's element is added only when the fragment has none.
    if (!f.HasLocant(element)) f.SetLocant(element, x);
    return std::move(skeleton.fragment);
  }
  if (y->GetImplicitHCount() == 0 || AttachOneRecord(mol, &f, y, 0)) return std::move(skeleton.fragment);
  make_anion(y);
  if (skeleton.pb != 0) f.atoms[skeleton.pb - 1] = y;
  if (!f.HasLocant(element)) f.SetLocant(element, y);
  return std::move(skeleton.fragment);
}

}  // namespace ZQIUPAC
