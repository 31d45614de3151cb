// The aldehyde and oxime groups of the suffix step, the oxime conversion of
// a carbonyl atom and the anionic acid groups of the "-ATE" suffixes.

#include "iupac/parse/suffix_groups.h"

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/attachment_selection.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/group_atoms.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_fragment.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;

namespace {

using namespace group_atoms;

// The element locant kind of a chalcogen or nitrogen; 0 for other elements.
unsigned ElementLocantKind(unsigned element) {
  // A nonzero result also marks the elements that ConvertToOxime treats as carrying an element
  // locant.
  switch (element) {
    case kNitrogen: return kLocantKindN;
    case kOxygen: return kLocantKindO;
    case kSulfur: return kLocantKindS;
    case kSelenium: return kLocantKindSe;
    case kTellurium: return kLocantKindTe;
    default: return 0;
  }
}

// The unnumbered locant of that element kind, such as plain O.
LocantCode PlainElementLocant(unsigned element) { return MakeLocant(ElementLocantKind(element), 0); }

ZQAtomBase* NewAtomWithHydrogens(ZQMolBase& mol, unsigned element, unsigned hydrogens) {
  ZQAtomBase* atom = mol.NewAtom(element);
  atom->SetImplicitHCount(hydrogens);
  return atom;
}

// The part an atom of an anion group plays in its locants.
enum class Role : unsigned char { kNone, kN1, kN2, kX };

// A double-bonded atom of the central atom, optionally carrying one more
// atom by a single bond ("=N-NH2", "=N-OH").
struct Arm {
  // The role tells BuildAteGroup which AteGroup slot remembers this atom.
  unsigned element = 0;  // 0: no arm
  unsigned hydrogens = 0;
  Role role = Role::kNone;
  // The tail is single-bonded to the arm atom, never to the central atom.
  unsigned tailElement = 0;  // 0: no tail
  unsigned tailHydrogens = 0;
  Role tailRole = Role::kNone;
};

// One anion word: the central atom with up to two arms, then a single-bonded
// path to the anionic atom A through at most one middle atom ("-O-O",
// "-NH-O").
struct AteRow {
  TokenCode token;
  unsigned central;
  Arm first;
  Arm second;
  unsigned middle;  // 0: A bonded to the central atom
  unsigned middleHydrogens;
  Role middleRole;
  // Built with one hydrogen; BuildAteGroups removes it and adds the negative charge when the atom
  // is not used by a pending record.
  unsigned anionic;  // A's element; its locant kind is k
};

constexpr Arm kNoArm{};
constexpr Arm kOxo{kOxygen, 0, Role::kNone, 0, 0, Role::kNone};
// kImino carries one hydrogen as N1. kImino2 is the second imino of SULFONODIIMIDATE and carries
// N2.
constexpr Arm kImino{kNitrogen, 1, Role::kN1, 0, 0, Role::kNone};
constexpr Arm kImino2{kNitrogen, 1, Role::kN2, 0, 0, Role::kNone};
// "=N-NH2" names its NH2 tail N1; "=N-OH" names its OH tail X.
constexpr Arm kHydrazono{kNitrogen, 0, Role::kNone, kNitrogen, 2, Role::kN1};
constexpr Arm kHydroxyimino{kNitrogen, 0, Role::kNone, kOxygen, 1, Role::kX};
constexpr Arm kSelenoxo{kSelenium, 0, Role::kNone, 0, 0, Role::kNone};
constexpr Arm kTelluroxo{kTellurium, 0, Role::kNone, 0, 0, Role::kNone};
constexpr Arm kThioxo{kSulfur, 0, Role::kNone, 0, 0, Role::kNone};

// Short element names that keep the table rows on one line each.
constexpr unsigned C = kCarbon, N = kNitrogen, O = kOxygen, S = kSulfur, SE = kSelenium, TE = kTellurium;
constexpr Role kNo = Role::kNone;

// The 37 anion words with their groups.
constexpr AteRow kAteRows[] = {
    {Tok::CARBIMIDOPEROXOATE, C, kImino, kNoArm, O, 0, kNo, O},
    {Tok::CARBOXIMIDOPEROXOATE, C, kImino, kNoArm, O, 0, kNo, O},
    {Tok::CARBIMIDOSELENOATE, C, kImino, kNoArm, 0, 0, kNo, SE},
    {Tok::CARBOXIMIDOSELENOATE, C, kImino, kNoArm, 0, 0, kNo, SE},
    {Tok::CARBIMIDOTELLUROATE, C, kImino, kNoArm, 0, 0, kNo, TE},
    {Tok::CARBOXIMIDOTELLUROATE, C, kImino, kNoArm, 0, 0, kNo, TE},
    {Tok::CARBIMIDOTHIOATE, C, kImino, kNoArm, 0, 0, kNo, S},
    {Tok::CARBOXIMIDOTHIOATE, C, kImino, kNoArm, 0, 0, kNo, S},
    {Tok::CARBODISELENOATE, C, kSelenoxo, kNoArm, 0, 0, kNo, SE},
    {Tok::CARBODITELLUROATE, C, kTelluroxo, kNoArm, 0, 0, kNo, TE},
    {Tok::CARBODITHIOATE, C, kThioxo, kNoArm, 0, 0, kNo, S},
    {Tok::CARBOHYDRAZONATE, C, kHydrazono, kNoArm, 0, 0, kNo, O},
    {Tok::CARBOHYDRAZONOPEROXOATE, C, kHydrazono, kNoArm, O, 0, kNo, O},
    {Tok::CARBOHYDRAZONOSELENOATE, C, kHydrazono, kNoArm, 0, 0, kNo, SE},
    {Tok::CARBOHYDRAZONOTELLUROATE, C, kHydrazono, kNoArm, 0, 0, kNo, TE},
    {Tok::CARBOHYDRAZONOTHIOATE, C, kHydrazono, kNoArm, 0, 0, kNo, S},
    {Tok::CARBOHYDROXAMATE, C, kOxo, kNoArm, N, 1, Role::kN1, O},
    {Tok::CARBOHYDROXIMATE, C, kHydroxyimino, kNoArm, 0, 0, kNo, O},
    {Tok::CARBOPEROXOATE, C, kOxo, kNoArm, O, 0, kNo, O},
    {Tok::PEROXYCARBOXYLATE, C, kOxo, kNoArm, O, 0, kNo, O},
    {Tok::CARBOXIMIDATE, C, kImino, kNoArm, 0, 0, kNo, O},
    {Tok::CARBOXYLATE, C, kOxo, kNoArm, 0, 0, kNo, O},
    {Tok::SELENENATE, SE, kNoArm, kNoArm, 0, 0, kNo, O},
    {Tok::SELENINATE, SE, kOxo, kNoArm, 0, 0, kNo, O},
    {Tok::SELENONATE, SE, kOxo, kOxo, 0, 0, kNo, O},
    {Tok::SULFENATE, S, kNoArm, kNoArm, 0, 0, kNo, O},
    {Tok::SULFENOPEROXOATE, S, kNoArm, kNoArm, O, 0, kNo, O},
    {Tok::SULFINATE, S, kOxo, kNoArm, 0, 0, kNo, O},
    {Tok::SULFINIMIDATE, S, kImino, kNoArm, 0, 0, kNo, O},
    {Tok::SULFINOPEROXOATE, S, kOxo, kNoArm, O, 0, kNo, O},
    {Tok::SULFONATE, S, kOxo, kOxo, 0, 0, kNo, O},
    {Tok::SULFONIMIDATE, S, kOxo, kImino, 0, 0, kNo, O},
    {Tok::SULFONODIIMIDATE, S, kImino, kImino2, 0, 0, kNo, O},
    {Tok::SULFONOPEROXOATE, S, kOxo, kOxo, O, 0, kNo, O},
    {Tok::TELLURENATE, TE, kNoArm, kNoArm, 0, 0, kNo, O},
    {Tok::TELLURINATE, TE, kOxo, kNoArm, 0, 0, kNo, O},
    {Tok::TELLURONATE, TE, kOxo, kOxo, 0, 0, kNo, O},
};

// Linear search; null for any word outside the table, which is what IsAteGroupWord tests.
const AteRow* FindAteRow(TokenCode token) {
  for (const AteRow& row : kAteRows)
    if (row.token == token) return &row;
  return nullptr;
}

// The atoms of one built anion group.
struct AteGroup {
  ZQAtomBase* central = nullptr;
  ZQAtomBase* anionic = nullptr;
  ZQAtomBase* n1 = nullptr;
  ZQAtomBase* n2 = nullptr;
  ZQAtomBase* x = nullptr;
};

// A later atom with the same role overwrites the earlier one.
void Remember(AteGroup& group, Role role, ZQAtomBase* atom) {
  switch (role) {
    case Role::kN1: group.n1 = atom; break;
    case Role::kN2: group.n2 = atom; break;
    case Role::kX: group.x = atom; break;
    case Role::kNone: break;
  }
}

void BuildArm(ZQMolBase& mol, AteGroup& group, const Arm& arm) {
  if (arm.element == 0) return;
  ZQAtomBase* atom = NewAtomWithHydrogens(mol, arm.element, arm.hydrogens);
  mol.NewBond(group.central, atom, 2);
  Remember(group, arm.role, atom);
  if (arm.tailElement == 0) return;
  ZQAtomBase* tail = NewAtomWithHydrogens(mol, arm.tailElement, arm.tailHydrogens);
  mol.NewBond(atom, tail, 1);
  Remember(group, arm.tailRole, tail);
}

// For example, SULFONATE gives S(=O)(=O)-OH, four atoms, and CARBOPEROXOATE gives C(=O)-O-OH. The
// central atom always starts with no hydrogens.
AteGroup BuildAteGroup(ZQMolBase& mol, const AteRow& row) {
  AteGroup group;
  group.central = NewAtomWithHydrogens(mol, row.central, 0);
  BuildArm(mol, group, row.first);
  BuildArm(mol, group, row.second);
  ZQAtomBase* last = group.central;
  if (row.middle != 0) {
    ZQAtomBase* middle = NewAtomWithHydrogens(mol, row.middle, row.middleHydrogens);
    mol.NewBond(last, middle, 1);
    Remember(group, row.middleRole, middle);
    last = middle;
  }
  group.anionic = NewAtomWithHydrogens(mol, row.anionic, 1);
  mol.NewBond(last, group.anionic, 1);
  return group;
}

// The most atoms one anion group makes (S(=O)(=O)-O-O, C(=N-NH2)-O-O).
constexpr unsigned kAteGroupAtoms = 5;

}  // namespace

bool IsAteGroupWord(TokenCode token) { return FindAteRow(token) != nullptr; }

// The result is a one-slot fragment whose carbon, with 2 hydrogens, is atoms[0]. Any token other
// than these eight gives null.
std::unique_ptr<ParseFragment> BuildAldehydeOrOximeGroup(ZQMolBase& molecule, TokenCode token) {
  unsigned chalcogen = 0;
  switch (token) {
    case Tok::CARBALDEHYDE:
    case Tok::CARBOXALDEHYDE:
    case Tok::HYDRAZONE:
      break;
    case Tok::OXIME: chalcogen = kOxygen; break;
    case Tok::THIOXIME: chalcogen = kSulfur; break;
    case Tok::SELENOXIME: chalcogen = kSelenium; break;
    case Tok::TELLUROXIME: chalcogen = kTellurium; break;
    default: return nullptr;
  }
  auto fragment = std::make_unique<ParseFragment>(1);
  ZQAtomBase* carbon = NewAtomWithHydrogens(molecule, kCarbon, 2);
  fragment->atoms[0] = carbon;
  // An aldehyde is only C=O and sets no link atom.
  if (token == Tok::CARBALDEHYDE || token == Tok::CARBOXALDEHYDE) {
    molecule.NewBond(carbon, NewAtomWithHydrogens(molecule, kOxygen, 0), 2);
    return fragment;
  }
  ZQAtomBase* imine = NewAtomWithHydrogens(molecule, kNitrogen, 0);
  molecule.NewBond(carbon, imine, 2);
  // A hydrazone is C=N-NH2, and its NH2 is both the nitrogen locant atom and the link.
  if (token == Tok::HYDRAZONE) {
    ZQAtomBase* terminal = NewAtomWithHydrogens(molecule, kNitrogen, 2);
    molecule.NewBond(imine, terminal, 1);
    fragment->nitrogenAtom = terminal;
    fragment->linkAtom = terminal;
    return fragment;
  }
  // An oxime is C=N-XH. X carries its plain element locant both as int type and in the map, and
  // becomes the link.
  ZQAtomBase* x = NewAtomWithHydrogens(molecule, chalcogen, 1);
  molecule.NewBond(imine, x, 1);
  const LocantCode own = PlainElementLocant(chalcogen);
  x->SetIntType(static_cast<int>(own));
  fragment->SetLocant(own, x);
  fragment->linkAtom = x;
  return fragment;
}

// Turns the link atom of an acid group into the imine nitrogen and hangs a new hydrogen-bearing
// atom on it. When the combination is not allowed, it returns false and changes nothing.
bool ConvertToOxime(TokenCode token, ZQMolBase& molecule, ParseFragment& fragment) {
  ZQAtomBase* link = fragment.linkAtom;
  if (link == nullptr) return false;
  const unsigned element = link->GetAtomicNumber();
  unsigned added = 0;
  switch (token) {
    case Tok::HYDRAZONE:
      if (element == kOxygen) added = kNitrogen;
      break;
    case Tok::OXIME:
      // OXIME keeps the link's own chalcogen (O, S, Se or Te). The thio, seleno and telluro words
      // accept oxygen or their own element. HYDRAZONE accepts only oxygen.
      if (ElementLocantKind(element) != 0 && element != kNitrogen) added = element;
      break;
    case Tok::THIOXIME:
      if (element == kOxygen || element == kSulfur) added = kSulfur;
      break;
    case Tok::SELENOXIME:
      if (element == kOxygen || element == kSelenium) added = kSelenium;
      break;
    case Tok::TELLUROXIME:
      if (element == kOxygen || element == kTellurium) added = kTellurium;
      break;
    default:
      break;
  }
  if (added == 0) return false;
  link->SetAtomicNumber(kNitrogen);
  // For example, an OXIME on an acid's O link turns that O into N and adds an O with one hydrogen,
  // which becomes the new link and plain O locant.
  ZQAtomBase* x = NewAtomWithHydrogens(molecule, added, added == kNitrogen ? 2 : 1);
  molecule.NewBond(link, x, 1);
  fragment.linkAtom = x;
  if (added == kNitrogen)
    fragment.nitrogenAtom = x;
  else
    fragment.SetLocant(PlainElementLocant(added), x);
  return true;
}

bool NameParser::BuildAteGroups(TokenCode token) {
  const AteRow* row = FindAteRow(token);
  // Groups can only be hung on an existing fragment.
  if (row == nullptr || fragment == nullptr) return lexer.ShowPosition();
  const std::uint32_t n = scope->multiplier;
  // Queued locants are used only when there is at least one per copy at the start; otherwise every
  // group goes to the first atom with hydrogens.
  const bool locantsAvailable = scope->locants.count >= n;
  const unsigned k = ElementLocantKind(row->anionic);
  LocantCode previous = 0;
  unsigned repeats = 0;
  // The product is taken in 64 bits so that a huge multiplier cannot wrap the budget check.
  if (!CheckAtomBudget(std::uint64_t{n} * kAteGroupAtoms)) return false;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (!CheckAtomBudget(kAteGroupAtoms)) return false;
    LocantCode read = 0;  // the first queued locant as read, or 0
    LocantCode b = 0;     // its number, letter and primes, repeats added
    ZQAtomBase* attachment = nullptr;
    if (locantsAvailable && scope->locants.first != nullptr) {
      read = scope->locants.first->code;
      // Unlike AttachFragmentPerMultiplier, the queue is not sorted, so only adjacent equal
      // locants count as repeats. For example, "1,1-disulfonate" gives b = 1, then b = 1'.
      repeats = (i > 0 && read == previous) ? repeats + 1 : 0;
      previous = read;
      // A repeated locant is told apart by primes; they have four bits, and
      // more would carry into the letter and name another locant.
      if (LocantPrimesOf(read) + repeats > 15) return lexer.ShowPosition();
      b = (read + repeats) & 0x00ffffffu;
      attachment = SelectAttachmentAtom(read, fragment.get(), 1, nullptr, 1);
      PopFirstLocant();
    } else {
      attachment = SelectAttachmentAtom(kPolicyFirstWithHydrogens, fragment.get(), 1, nullptr, 1);
    }
    if (attachment == nullptr) return lexer.ShowPosition();

    const AteGroup group = BuildAteGroup(*molecule, *row);
    // Numbered element locants are set only for copies placed at a queued locant. n2 takes one
    // more prime than b, so "N" and "N'" at the same position stay apart.
    if (b != 0) {
      fragment->SetLocant((k << 24) | b, group.anionic);
      if (group.n1 != nullptr) {
        fragment->SetLocant((kLocantKindN << 24) | b, group.n1);
        group.n1->SetIntType(static_cast<int>((kLocantKindN << 24) | b));
      }
      if (group.x != nullptr) fragment->SetLocant((kLocantKindO << 24) | b, group.x);
      if (group.n2 != nullptr) {
        const LocantCode primed = (kLocantKindN << 24) | (b + 1);
        fragment->SetLocant(primed, group.n2);
        group.n2->SetIntType(static_cast<int>(primed));
      }
    }
    BondAtoms(*molecule, group.central, attachment, 1);

    // When AttachOneRecord returns false, the acid atom becomes the anion: its hydrogen is removed
    // and its charge is set to -1. The first three copies also get an unnumbered kind-k locant
    // told apart by i.
    if (!AttachOneRecord(*molecule, fragment.get(), group.anionic, read)) {
      group.anionic->SetImplicitHCount(0);
      group.anionic->SetFormalCharge(-1);
      if (i < 3) fragment->SetLocant(MakeLocant(k, 0, 0, i), group.anionic);
    }

    // For these copies the unnumbered nitrogen int types overwrite the numbered ones set above.
    // Groups with two nitrogens label only copy 0. Single-nitrogen groups label copies 0-3, and
    // only copies 0 and 1 also set int types.
    if (group.n2 != nullptr) {
      if (i == 0) {
        group.n1->SetIntType(static_cast<int>(MakeLocant(kLocantKindN, 0)));
        group.n2->SetIntType(static_cast<int>(MakeLocant(kLocantKindN, 0, 0, 1)));
        fragment->nitrogenAtom = group.n1;
        fragment->nitrogenAtom2 = group.n2;
      }
    } else if (group.n1 != nullptr) {
      switch (i) {
        case 0:
          group.n1->SetIntType(static_cast<int>(MakeLocant(kLocantKindN, 0)));
          fragment->nitrogenAtom = group.n1;
          break;
        case 1:
          group.n1->SetIntType(static_cast<int>(MakeLocant(kLocantKindN, 0, 0, 1)));
          fragment->nitrogenAtom2 = group.n1;
          break;
        case 2: fragment->SetLocant(MakeLocant(kLocantKindN, 0, 0, 2), group.n1); break;
        case 3: fragment->SetLocant(MakeLocant(kLocantKindN, 0, 0, 3), group.n1); break;
        default: break;
      }
    }
  }
  // Whatever pending records remain are attached to the fragment with no atom given and bond order
  // 1, and then the list is cleared.
  if (!AttachRecords(*molecule, fragment.get(), scope->pending, nullptr, 1)) return false;
  ClearPending();
  return true;
}

}  // namespace ZQIUPAC
