// Retained acid stems: the skeleton of each stem with its acid carbon, then
// the characteristic group of the suffix word built on that carbon by the
// parent-suffix step.
//
// Saturated chains and chains with one double bond of fixed geometry are
// tables; the other stems are written out one by one, each as the builder
// calls and edits that make its skeleton. Atoms are made with their final
// hydrogen counts: a new atom bonded to a skeleton atom takes the hydrogens
// that the bond needs from the skeleton atom.

#include "iupac/parse/acid_stems.h"

#include "iupac/parse/acid_skeleton_builder.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/neighbour_queries.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/chain_word.h"
#include "iupac/parse/name_parser.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using ROVeza::ZQMolBase;

namespace {

// One row of the saturated-chain table: the stem code and the chain length n, which Build passes
// straight to Chain(n), so C1 is the acid carbon and C2 to C6 carry the Greek locants.
struct ChainStem {
  TokenCode code;
  unsigned n;
};

// Saturated chains: the acid carbon is C1.
constexpr ChainStem kSaturatedChains[] = {
    {Tok::FORM, 1},       {Tok::ACET, 2},      {Tok::PROPION, 3},   {Tok::BUTYR, 4},     {Tok::VALER, 5},
    {Tok::CAPRO, 6},      {Tok::ENANTH, 7},    {Tok::CAPRYL, 8},    {Tok::PELARGON, 9},  {Tok::CAPR, 10},
    {Tok::LAUR, 12},      {Tok::MYRIST, 14},   {Tok::PALMIT, 16},   {Tok::DATUR, 17},    {Tok::MARGAR, 17},
    {Tok::STEAR, 18},     {Tok::ARACHID, 20},  {Tok::BEHEN, 22},    {Tok::LIGNOCER, 24}, {Tok::CERIN, 26},
    {Tok::CEROT, 26},     {Tok::CARBOCER, 27}, {Tok::MONTAN, 28},   {Tok::MELISS, 30},   {Tok::LACCER, 32},
    {Tok::CEROMELISS, 33}, {Tok::PSYLL, 33},   {Tok::GEDD, 34},     {Tok::GHEDD, 34},    {Tok::CEROPLAST, 35},
};

// One row of the one-double-bond table: chain length n, the bond from Ck to Ck+1 made double by
// SetChainDoubleBond, and its cis (true) or trans mark. For OLE (18, 9, true) this makes C9=C10
// cis against C8 and C11.
struct EneStem {
  TokenCode code;
  unsigned n;
  unsigned k;  // the double bond k=k+1
  bool cis;
};

// Chains with one double bond of fixed geometry ("CROTON" and "ISOCROTON"
// are made atom by atom, see below).
constexpr EneStem kEneChains[] = {
    {Tok::CROTON, 4, 2, false},     {Tok::ISOCROTON, 4, 2, true},  {Tok::OBTUSIL, 10, 4, true},
    {Tok::LINDER, 12, 4, true},     {Tok::LAUROLE, 12, 5, true},   {Tok::TSUZU, 14, 4, true},
    {Tok::PHYSETER, 14, 5, true},   {Tok::MYRISTOLE, 14, 9, true}, {Tok::PALMITOLE, 16, 9, true},
    {Tok::PETROSELIN, 18, 6, true}, {Tok::OLE, 18, 9, true},       {Tok::ELAID, 18, 9, false},
    {Tok::ASCLEP, 18, 11, true},    {Tok::VACCEN, 18, 11, false},  {Tok::GADOLE, 20, 9, true},
    {Tok::GONDO, 20, 11, true},     {Tok::CETOLE, 22, 11, true},   {Tok::ERUC, 22, 13, true},
    {Tok::NERVON, 24, 15, true},
};

// The stems written out in BuildOtherStem, in code order.
constexpr TokenCode kOtherStems[] = {
    Tok::ACETOACET,    Tok::ACRYL,      Tok::ALLOPHAN,    Tok::ANGEL,        Tok::ANTHRANIL,  Tok::ASARON,
    Tok::ATROP,        Tok::BENZ,       Tok::BENZIL,      Tok::CAFFE,        Tok::CAPROLE,    Tok::CARBAM,
    Tok::CARBAZ,       Tok::CHAVICIN,   Tok::CHRYSANTHEM, Tok::CHRYSANTHEMUM, Tok::CINCHONIN, Tok::CINNAM,
    Tok::CITRAZIN,     Tok::COUMARIL,   Tok::CUM,         Tok::CUMIN,        Tok::DURYL,      Tok::FERUL,
    Tok::FUSAR,        Tok::GALL,       Tok::GENTIS,      Tok::GLYCER,       Tok::GLYCOL,     Tok::GLYOXYL,
    Tok::HEMELLIT,     Tok::HIPPUR,     Tok::HOMOGENTIS,  Tok::HOMOPIPERONYL, Tok::HOMOVANILL, Tok::HOMOVERATR,
    Tok::HYDANT,       Tok::HYDANTO,    Tok::HYDRATROP,   Tok::HYDROCINNAM,  Tok::HYGR,       Tok::ISOBUTYR,
    Tok::ISOCHAVICIN,  Tok::ISOFERUL,   Tok::ISONICOTIN,  Tok::ISONIPECOT,   Tok::ISOPIPERIN, Tok::ISOVALER,
    Tok::ISOVANILL,    Tok::KYNUREN,    Tok::LACT,        Tok::MANDEL,       Tok::MESIT,      Tok::MESITO,
    Tok::MESITYLEN,    Tok::METHACRYL,  Tok::NIACIN,      Tok::NICOTIN,      Tok::NICOTINUR,  Tok::NIPECOT,
    Tok::OROT,         Tok::ORTHOVERATR, Tok::OXAM,       Tok::PICOLIN,      Tok::PICOLINUR,  Tok::PIPECOL,
    Tok::PIPECOLIN,    Tok::PIPER,      Tok::PIPERIN,     Tok::PIPERONYL,    Tok::PIVAL,      Tok::PREHNITYL,
    Tok::PROPIOL,      Tok::PROTOCATECHU, Tok::PYRAZIN,   Tok::PYRAZINO,     Tok::PYROGLUTAM, Tok::PYRUV,
    Tok::QUINALD,      Tok::QUINALDIN,  Tok::QUININ,      Tok::SALICYL,      Tok::SINAP,      Tok::SORB,
    Tok::SYRING,       Tok::THIOCT,     Tok::TRIGONELL,   Tok::TROP,         Tok::UMBELL,     Tok::VALPRO,
    Tok::VANILL,       Tok::VERATR,     Tok::XANTHUREN,
};

// Greek and element locant codes with number 0, set on single atoms by the cases below. kLocantN
// is also written into an atom's int type for ANTHRANIL and the NICOTINUR/PICOLINUR nitrogen.
constexpr LocantCode kAlpha = MakeLocant(kLocantKindAlpha, 0);
constexpr LocantCode kBeta = MakeLocant(kLocantKindBeta, 0);
constexpr LocantCode kLocantN = MakeLocant(kLocantKindN, 0);
constexpr LocantCode kLocantO = MakeLocant(kLocantKindO, 0);
// The mark of the atom that begins the most recent double bond.
constexpr LocantCode kDoubleBondKey = 8;

// Builds one skeleton: the fragment, the acid carbon and what the stem hands
// to the suffix step.
class StemBuilder : public AcidSkeletonBuilder {
 public:
  // Each StemBuilder builds one skeleton: Build moves fragment_ out, so a second Build call on the
  // same object starts from stale acid_ and flags.
  explicit StemBuilder(ZQMolBase& mol) : AcidSkeletonBuilder(mol) {}

  // Looks the stem up in the two chain tables, then in kOtherStems; a stem in none of them, or
  // whose case fails, gives a result with a null fragment.
  AcidStemSkeleton Build(TokenCode stem);

 private:
  // Ring atom 1 - CH=CH - CH3 (the acid carbon) without geometry; alpha on
  // the carbon bonded to the ring. Gives the carbon next to the acid carbon.
  ZQAtomBase* PropenylAcid() {
    // R(1) is a ring atom from the builder, not in made_, so On takes one hydrogen from it.
    // `first` is in made_, so the double bond to `second` leaves its single hydrogen alone. This
    // gives ring-CH=CH-CH3.
    ZQAtomBase* first = On(R(1), 6, 1);
    ZQAtomBase* second = On(first, 6, 1, 2);
    AcidOn(second);
    f().SetLocant(kAlpha, first);
    return second;
  }
  // 1,3-Benzodioxole from the indane builder.
  bool Benzodioxole() {
    // The named-ring builder can give null; every case that uses this helper returns false before
    // building anything of its own. Positions 1 and 3 become ring oxygens with no hydrogens.
    if (!NamedRing(Tok::INDAN)) return false;
    MakeElement(1, 8, 0);
    MakeElement(3, 8, 0);
    return true;
  }
  // The piperine acids: C5 of a chain of 5 bonded to C5 of 1,3-benzodioxole;
  // the double bonds 2-3 and 4-5 with the geometry given (0 none, 3 cis,
  // 4 trans). The fragment is the chain.
  bool PiperineChain(unsigned first, unsigned second) {
    // Builds no chain if the benzodioxole fails, so a failed piperine stem adds no chain atoms.
    if (!Benzodioxole()) return false;
    // Read before Chain(5), because Take replaces skeleton_; after it R(5) is the chain's C5, not
    // the ring carbon.
    ZQAtomBase* ring5 = R(5);
    Chain(5);
    // The ring carbon gives up its hydrogen; the chain end its own.
    ring5->SetImplicitHCount(0);
    R(5)->SetImplicitHCount(2);
    // Plain NewBond, not On, so the hydrogen counts were set by hand just above.
    mol_.NewBond(ring5, R(5), 1);
    // Geometry 0 only raises the bond order. Otherwise SetChainDoubleBond marks the bond; for k =
    // 4 there is no slot 6, so the reference atom beyond C5 is its first other neighbour, the ring
    // carbon bonded above.
    for (const auto& [k, geometry] : {std::pair{2u, first}, std::pair{4u, second}}) {
      if (geometry == 0) {
        SetBondOrderAdjustingHydrogens(R(k)->FindBond(R(k + 1)), 2);
      } else {
        SetChainDoubleBond(k, f(), geometry == 3);
      }
    }
    // The acid carbon is chain C1, so the suffix step may use the Greek positions of the chain.
    inChain_ = true;
    return true;
  }

  bool BuildTableThree(TokenCode stem);

  // Copied into the result by Build; set only by the chain-based cases.
  bool inChain_ = false;
  // In each case that sets it, the value is the ring position of the acid carbon: 3 for NICOTIN
  // and TRIGONELL, 4 for ISONICOTIN, CITRAZIN and OROT, 2 for PYRAZIN. Every other stem keeps 1.
  unsigned locantNumber_ = 1;
};

// Builds the written-out stems. Build calls it only for codes found in kOtherStems. It returns
// false for a code without a case, or when a named-ring builder gives null.
bool StemBuilder::BuildTableThree(TokenCode stem) {
  ZQAtomBase* c = nullptr;
  ZQAtomBase* x = nullptr;
  switch (stem) {
    case Tok::ACETOACET:
      Chain(4);
      Oxo(R(3));
      inChain_ = true;
      return true;
    case Tok::ACRYL:
      // AtomByAtom gives plain locants, so alpha and beta are set by hand on C1 and C2: C1 is CH3,
      // C2 is CH and C3 is CH2, with C2=C3.
      AtomByAtom({3, 1, 2}, {1, 2});
      f().SetLocant(kAlpha, R(1));
      f().SetLocant(kBeta, R(2));
      inChain_ = true;
      return true;
    case Tok::ALLOPHAN:
      // Greek locants start at C1 here. C2 and C4 become NH and NH2, and the oxo takes both
      // hydrogens of C3, which the builder made and which is not in made_.
      Chain(4, true);
      MakeElement(2, 7, 1);
      MakeElement(4, 7, 2);
      Oxo(R(3));
      return true;
    case Tok::ANGEL:
      // C2 was made with 0 H and is in made_, so adding the methyl leaves it at 0. Mark 3 (cis) is
      // read against C1 and C4.
      AtomByAtom({3, 0, 1, 3}, {1, 2, 1});
      Methyl(R(2));
      R(2)->FindBond(R(3))->SetStereo({R(1), R(4)}, ROVeza::ZQTagBondStereo, 3);
      inChain_ = true;
      return true;
    case Tok::ANTHRANIL:
      BenzeneAcid();
      // The NH2 carries the N locant through its int type and becomes the fragment's nitrogen
      // atom.
      x = On(R(2), 7, 2);
      x->SetIntType(static_cast<int>(kLocantN));
      f().nitrogenAtom = x;
      return true;
    case Tok::ASARON:
      BenzeneAcid();
      // Slot rewrites only f().atoms, while R(k) reads the skeleton_ copy taken in Take. So R(2)
      // still finds ring atom 2 after slot 2 has been pointed at the methoxy carbon.
      Slot(1, acid_);
      Methoxy(R(2), &c);
      Slot(2, c);
      Methoxy(R(4), &c);
      Slot(4, c);
      Methoxy(R(5), &c);
      Slot(5, c);
      return true;
    case Tok::ATROP:
      Benzene();
      // x has 0 H: it holds the ring, the =CH2 and the acid carbon.
      x = On(R(1), 6, 0);
      On(x, 6, 2, 2);
      AcidOn(x);
      return true;
    case Tok::BENZ:
      BenzeneAcid();
      f().SetLocant(kAlpha, acid_);
      return true;
    case Tok::BENZIL: {
      // The second ring is bonded by plain NewBond, so its atom 1 gives up its hydrogen by hand;
      // its fragment is only used here. x then holds two rings, OH and the acid carbon.
      std::unique_ptr<ParseFragment> first = BuildBenzeneRing(mol_, 0);
      Benzene();
      x = On(R(1), 6, 0);
      Hydroxy(x);
      first->atoms[0]->SetImplicitHCount(0);
      mol_.NewBond(first->atoms[0], x, 1);
      AcidOn(x);
      return true;
    }
    case Tok::CAFFE:
      Benzene();
      PropenylAcid();
      // Hydroxy returns the oxygen, so slots 3 and 4 now point at the OH oxygens, not the ring
      // carbons.
      Slot(3, Hydroxy(R(3)));
      Slot(4, Hydroxy(R(4)));
      return true;
    case Tok::CAPROLE:
      Chain(10);
      // C9=C10 with no geometry mark.
      SetBondOrderAdjustingHydrogens(R(9)->FindBond(R(10)), 2);
      inChain_ = true;
      return true;
    case Tok::CARBAM:
      // Slots gives an empty fragment and a null skeleton; NewSlotAtom fills both, so R(k) works
      // only for slots already filled.
      Slots(2);
      acid_ = NewSlotAtom(1, 6, 3);
      f().nitrogenAtom = NewSlotAtom(2, 7, 2);
      mol_.NewBond(R(2), R(1), 1);
      return true;
    case Tok::CARBAZ:
      Slots(3);
      acid_ = NewSlotAtom(1, 6, 3);
      f().nitrogenAtom = NewSlotAtom(2, 7, 1);
      f().nitrogenAtom2 = NewSlotAtom(3, 7, 2);
      mol_.NewBond(R(2), R(1), 1);
      mol_.NewBond(R(3), R(2), 1);
      return true;
    case Tok::CHAVICIN:
      return PiperineChain(3, 3);
    case Tok::ISOCHAVICIN:
      return PiperineChain(4, 3);
    case Tok::ISOPIPERIN:
      return PiperineChain(3, 4);
    case Tok::PIPERIN:
      return PiperineChain(4, 4);
    case Tok::PIPER:
      return PiperineChain(0, 0);
    case Tok::CHRYSANTHEM:
    case Tok::CHRYSANTHEMUM:
      Cycloalkane(3);
      AcidOn(R(1));
      // Ring C2 gets CH=C(CH3)2; ring C3 gets two methyls.
      x = On(R(2), 6, 1);
      c = On(x, 6, 0, 2);
      Methyl(c);
      Methyl(c);
      Methyl(R(3));
      Methyl(R(3));
      return true;
    case Tok::CINCHONIN:
    case Tok::QUININ:
      if (!NamedRing(Tok::QUINOLIN)) return false;
      AcidOn(R(4));
      if (stem == Tok::QUININ) Methoxy(R(6));
      f().SetLocant(NLocant(1), R(1));
      f().nitrogenAtom = R(1);
      return true;
    case Tok::CINNAM:
      Benzene();
      // The carbon returned by PropenylAcid, the one bonded to the acid carbon, is keyed with
      // kDoubleBondKey. Fragment position 1 then points at ring atom 4.
      f().SetLocant(kDoubleBondKey, PropenylAcid());
      Slot(1, R(4));
      return true;
    case Tok::CITRAZIN:
      AzaBenzene(4, true, true);
      Hydroxy(R(2));
      Hydroxy(R(6));
      locantNumber_ = 4;
      return true;
    case Tok::COUMARIL:
      if (!NamedRing(Tok::BENZOFURAN)) return false;
      AcidOn(R(2));
      return true;
    case Tok::CUM:
    case Tok::CUMIN:
      BenzeneAcid();
      x = On(R(4), 6, 1);
      Methyl(x);
      Methyl(x);
      f().SetLocant(kAlpha, x);
      return true;
    case Tok::DURYL:
      BenzeneAcid();
      // Methyls on ring atoms 2, 4 and 5.
      for (unsigned k : {2u, 4u, 5u}) Methyl(R(k));
      return true;
    case Tok::FERUL:
      Benzene();
      PropenylAcid();
      Slot(3, Methoxy(R(3)));
      Slot(4, Hydroxy(R(4)));
      return true;
    case Tok::FUSAR:
      AzaBenzene(2, true, true);
      // A CH2-CH2-CH2-CH3 chain on ring C5; each On leaves the previous made atom's CH2 unchanged.
      x = On(R(5), 6, 2);
      x = On(x, 6, 2);
      x = On(x, 6, 2);
      Methyl(x);
      return true;
    case Tok::GALL:
      BenzeneAcid();
      for (unsigned k : {3u, 4u, 5u}) Hydroxy(R(k));
      return true;
    case Tok::GENTIS:
      BenzeneAcid();
      Slot(1, acid_);
      Slot(2, Hydroxy(R(2)));
      Slot(5, Hydroxy(R(5)));
      return true;
    case Tok::GLYCER:
      Chain(3);
      Hydroxy(R(2));
      Hydroxy(R(3));
      inChain_ = true;
      return true;
    case Tok::GLYCOL:
      Chain(2);
      Hydroxy(R(2));
      inChain_ = true;
      return true;
    case Tok::GLYOXYL:
      Chain(2);
      Oxo(R(2));
      inChain_ = true;
      return true;
    case Tok::HEMELLIT:
      BenzeneAcid();
      Methyl(R(2));
      Methyl(R(3));
      return true;
    case Tok::HIPPUR:
      Benzene();
      x = On(R(1), 6, 0);
      Oxo(x);
      // Ring-C(=O)-NH-CH2-CH3: the amide NH is the fragment's nitrogen atom, and alpha sits on the
      // CH2 bonded to it.
      f().nitrogenAtom = On(x, 7, 1);
      c = On(f().nitrogenAtom, 6, 2);
      AcidOn(c);
      f().SetLocant(kAlpha, c);
      Slot(1, acid_);
      return true;
    case Tok::HOMOGENTIS:
      Benzene();
      c = On(R(1), 6, 2);
      AcidOn(c);
      f().SetLocant(kAlpha, c);
      Slot(1, acid_);
      Slot(2, Hydroxy(R(2)));
      Slot(5, Hydroxy(R(5)));
      return true;
    case Tok::HOMOPIPERONYL:
    case Tok::PIPERONYL:
      if (!Benzodioxole()) return false;
      x = R(5);
      // HOMOPIPERONYL puts one CH2 between ring C5 and the acid carbon; PIPERONYL bonds the acid
      // carbon directly.
      if (stem == Tok::HOMOPIPERONYL) x = On(x, 6, 2);
      AcidOn(x);
      return true;
    case Tok::HOMOVANILL:
    case Tok::HOMOVERATR:
      Benzene();
      x = On(R(1), 6, 2);
      AcidOn(x);
      f().SetLocant(kAlpha, x);
      Slot(1, acid_);
      Methoxy(R(3), &c);
      Slot(3, c);
      if (stem == Tok::HOMOVANILL) {
        Slot(4, Hydroxy(R(4)));
      } else {
        Methoxy(R(4), &c);
        Slot(4, c);
      }
      return true;
    case Tok::HYDANT:
    case Tok::HYDANTO:
      // C1-C2-NH-C(=O)-NH2, with Greek locants from C1.
      Chain(5, true);
      MakeElement(3, 7, 1);
      MakeElement(5, 7, 2);
      Oxo(R(4));
      return true;
    case Tok::HYDRATROP:
    case Tok::MANDEL:
      Benzene();
      x = On(R(1), 6, 1);
      if (stem == Tok::HYDRATROP) {
        Methyl(x);
      } else {
        Hydroxy(x);
      }
      AcidOn(x);
      return true;
    case Tok::HYDROCINNAM:
      Benzene();
      x = On(R(1), 6, 2);
      f().SetLocant(kAlpha, x);
      // Ring-CH2-CH2-CH3; alpha is on the CH2 bonded to the ring.
      AcidOn(On(x, 6, 2));
      return true;
    case Tok::HYGR:
      Cycloalkane(5);
      // Ring N is set to 0 H first; On then clamps at 0 for the methyl (h = 0 is not above 1),
      // giving N-methyl with no hydrogen.
      MakeElement(1, 7, 0);
      Methyl(R(1));
      AcidOn(R(2));
      return true;
    case Tok::ISOBUTYR:
      Chain(2);
      Methyl(R(2));
      Methyl(R(2));
      inChain_ = true;
      return true;
    case Tok::ISOFERUL:
      Benzene();
      PropenylAcid();
      Slot(3, Hydroxy(R(3)));
      Slot(4, Methoxy(R(4)));
      return true;
    case Tok::ISONICOTIN:
      AzaBenzene(4, true, true);
      locantNumber_ = 4;
      return true;
    case Tok::ISONIPECOT:
    case Tok::NIPECOT:
    case Tok::PIPECOL:
    case Tok::PIPECOLIN:
      Cycloalkane(6);
      RingNitrogen(1, true, true);
      // The ring N is position 1; the acid carbon goes on C4, C3 or C2 by stem.
      AcidOn(R(stem == Tok::ISONIPECOT ? 4 : stem == Tok::NIPECOT ? 3 : 2));
      return true;
    case Tok::ISOVALER:
      Chain(3);
      Methyl(R(3));
      Methyl(R(3));
      inChain_ = true;
      return true;
    case Tok::ISOVANILL:
    case Tok::VANILL:
    case Tok::SYRING:
      BenzeneAcid();
      Slot(1, acid_);
      if (stem == Tok::ISOVANILL) {
        Slot(3, Hydroxy(R(3)));
        Methoxy(R(4), &c);
        Slot(4, c);
      } else {
        Methoxy(R(3), &c);
        Slot(3, c);
        Slot(4, Hydroxy(R(4)));
        if (stem == Tok::SYRING) {
          Methoxy(R(5), &c);
          Slot(5, c);
        }
      }
      return true;
    case Tok::KYNUREN:
    case Tok::XANTHUREN:
    case Tok::QUINALD:
    case Tok::QUINALDIN:
      if (!NamedRing(Tok::QUINOLIN)) return false;
      AcidOn(R(2));
      if (stem == Tok::KYNUREN || stem == Tok::XANTHUREN) Hydroxy(R(4));
      if (stem == Tok::XANTHUREN) Hydroxy(R(8));
      f().SetLocant(NLocant(1), R(1));
      f().nitrogenAtom = R(1);
      return true;
    case Tok::LACT:
      Chain(3);
      Hydroxy(R(2));
      inChain_ = true;
      return true;
    case Tok::MESIT:
    case Tok::MESITO:
      BenzeneAcid();
      for (unsigned k : {2u, 4u, 6u}) Methyl(R(k));
      return true;
    case Tok::MESITYLEN:
      BenzeneAcid();
      Methyl(R(3));
      Methyl(R(5));
      return true;
    case Tok::METHACRYL:
      // Like ACRYL, but C2 is made with 0 H and is in made_, so the methyl leaves it at 0.
      AtomByAtom({3, 0, 2}, {1, 2});
      Methyl(R(2));
      f().SetLocant(kAlpha, R(1));
      f().SetLocant(kBeta, R(2));
      inChain_ = true;
      return true;
    case Tok::NIACIN:
    case Tok::NICOTIN:
      AzaBenzene(3, true, true);
      locantNumber_ = 3;
      return true;
    case Tok::NICOTINUR:
    case Tok::PICOLINUR:
      Benzene();
      RingNitrogen(0, true, false);
      // The ring N gets its N1 entry but does not become the fragment's nitrogen atom. The amide
      // NH carries the N locant in its int type, and the acid carbon is the CH3 of the NH-CH2-CH3.
      x = On(R(stem == Tok::NICOTINUR ? 3 : 2), 6, 0);
      Oxo(x);
      x = On(x, 7, 1);
      x->SetIntType(static_cast<int>(kLocantN));
      AcidOn(On(x, 6, 2));
      return true;
    case Tok::OROT:
      Benzene();
      // Ring atoms 1 and 3 become NH with N1 and N3 entries; the oxo groups take the hydrogens of
      // ring atoms 2 and 6.
      MakeElement(1, 7, 1);
      MakeElement(3, 7, 1);
      f().SetLocant(NLocant(1), R(1));
      f().SetLocant(NLocant(3), R(3));
      Oxo(R(2));
      Oxo(R(6));
      AcidOn(R(4));
      locantNumber_ = 4;
      return true;
    case Tok::ORTHOVERATR:
      BenzeneAcid();
      Methoxy(R(2));
      Methoxy(R(3));
      return true;
    case Tok::OXAM:
      // C1 is CH3, C2 is C with 0 H, N3 is NH2. C2 is in made_, so the oxo does not lower its
      // count.
      Slots(3);
      acid_ = NewSlotAtom(1, 6, 3);
      NewSlotAtom(2, 6, 0);
      f().nitrogenAtom = NewSlotAtom(3, 7, 2);
      mol_.NewBond(R(2), R(1), 1);
      mol_.NewBond(R(3), R(2), 1);
      Oxo(R(2));
      return true;
    case Tok::PICOLIN:
      // Pyridine ring with no N1 entry and no fragment nitrogen; the acid carbon is on C2.
      AzaBenzene(2, false, false);
      return true;
    case Tok::PIVAL:
      Chain(3);
      Methyl(R(2));
      Methyl(R(2));
      inChain_ = true;
      return true;
    case Tok::PREHNITYL:
      BenzeneAcid();
      for (unsigned k : {2u, 3u, 4u}) Methyl(R(k));
      return true;
    case Tok::PROPIOL:
      // C2 is C with 0 H and C3 is CH, joined by a triple bond.
      AtomByAtom({3, 0, 1}, {1, 3});
      f().SetLocant(kAlpha, R(1));
      f().SetLocant(kBeta, R(2));
      inChain_ = true;
      return true;
    case Tok::PROTOCATECHU:
      BenzeneAcid();
      Hydroxy(R(3));
      Hydroxy(R(4));
      return true;
    case Tok::PYRAZIN:
    case Tok::PYRAZINO:
      AzaBenzene(2, true, true);
      // A second ring nitrogen at position 4 with its own N4 entry, giving the 1,4-diazine.
      MakeElement(4, 7, 0);
      f().SetLocant(NLocant(4), R(4));
      locantNumber_ = 2;
      return true;
    case Tok::PYROGLUTAM:
      if (!NamedRing(Tok::PYRROLIDIN)) return false;
      AcidOn(R(2));
      Oxo(R(5));
      f().SetLocant(NLocant(1), R(1));
      f().nitrogenAtom = R(1);
      return true;
    case Tok::PYRUV:
      Chain(3);
      Oxo(R(2));
      inChain_ = true;
      return true;
    case Tok::SALICYL:
      BenzeneAcid();
      // The OH oxygen fills slots 1 and 2 and carries the O locant.
      x = Hydroxy(R(2));
      Slot(1, x);
      Slot(2, x);
      f().SetLocant(kLocantO, x);
      return true;
    case Tok::SINAP:
      Benzene();
      PropenylAcid();
      Slot(3, Methoxy(R(3)));
      Slot(4, Hydroxy(R(4)));
      Slot(5, Methoxy(R(5)));
      return true;
    case Tok::SORB:
      Chain(6);
      // Both trans. For k = 2 the marks are read against C1 and C4; for k = 4 against C3 and C6.
      SetChainDoubleBond(2, f(), false);
      SetChainDoubleBond(4, f(), false);
      inChain_ = true;
      return true;
    case Tok::THIOCT: {
      Chain(8);
      // S-S from C8 back to C6 closes a five-atom ring (C6, C7, C8, S, S). The last bond is plain
      // NewBond, so C6's hydrogen count is set by hand.
      ZQAtomBase* s1 = On(R(8), 16, 0);
      ZQAtomBase* s2 = On(s1, 16, 0);
      R(6)->SetImplicitHCount(1);
      mol_.NewBond(s2, R(6), 1);
      inChain_ = true;
      return true;
    }
    case Tok::TRIGONELL:
      AzaBenzene(3, true, true);
      // N+ with 0 H; On clamps at 0, so the methyl makes the N-methylpyridinium.
      R(1)->SetFormalCharge(1);
      Methyl(R(1));
      locantNumber_ = 3;
      return true;
    case Tok::TROP:
      Benzene();
      // Ring-CH(CH2OH)-CH3, with the acid carbon on the CH.
      x = On(R(1), 6, 1);
      Hydroxy(On(x, 6, 2));
      AcidOn(x);
      return true;
    case Tok::UMBELL:
      Benzene();
      PropenylAcid();
      Slot(2, Hydroxy(R(2)));
      Slot(4, Hydroxy(R(4)));
      return true;
    case Tok::VALPRO:
      Chain(5);
      // A propyl on C2 of the five-carbon chain.
      x = On(R(2), 6, 2);
      x = On(x, 6, 2);
      Methyl(x);
      inChain_ = true;
      return true;
    case Tok::VERATR:
      BenzeneAcid();
      Methoxy(R(3));
      Methoxy(R(4));
      return true;
    default:
      return false;
  }
}

AcidStemSkeleton StemBuilder::Build(TokenCode stem) {
  AcidStemSkeleton result;
  // The chain tables are searched linearly; only kOtherStems must be sorted, for the binary_search
  // below.
  const auto* chain = std::find_if(std::begin(kSaturatedChains), std::end(kSaturatedChains),
                                   [stem](const ChainStem& row) { return row.code == stem; });
  const auto* ene = std::find_if(std::begin(kEneChains), std::end(kEneChains),
                                 [stem](const EneStem& row) { return row.code == stem; });
  if (chain != std::end(kSaturatedChains)) {
    Chain(chain->n);
    // Chain(1) has no positions 2 to 6, so any Greek locants the builder left are cleared.
    if (chain->n == 1) f().locants.clear();  // methane has no Greek positions
    inChain_ = true;
  } else if (ene != std::end(kEneChains)) {
    // Only CROTON and ISOCROTON have n == 4: C1 CH3, C2 and C3 CH, C4 CH3, C2=C3.
    // SetChainDoubleBond(2) then reads the mark against C1 and C4.
    if (ene->n == 4) {
      // Crotonic acids: alpha on the acid carbon, beta on C2.
      AtomByAtom({3, 1, 1, 3}, {1, 2, 1});
      f().SetLocant(kAlpha, R(1));
      f().SetLocant(kBeta, R(2));
    } else {
      Chain(ene->n);
    }
    SetChainDoubleBond(ene->k, f(), ene->cis);
    inChain_ = true;
  } else if (!std::binary_search(std::begin(kOtherStems), std::end(kOtherStems), stem) || !BuildTableThree(stem)) {
    return result;
  }
  result.fragment = std::move(fragment_);
  result.acidCarbon = acid_;
  result.inChain = inChain_;
  result.locantNumber = locantNumber_;
  return result;
}

// All stem codes of the three tables, merged and sorted at compile time for AcidStemAt and the
// duplicate check.
constexpr auto kAllStems = [] {
  std::array<TokenCode, std::size(kSaturatedChains) + std::size(kEneChains) + std::size(kOtherStems)> all{};
  std::size_t i = 0;
  for (const ChainStem& row : kSaturatedChains) all[i++] = row.code;
  for (const EneStem& row : kEneChains) all[i++] = row.code;
  for (TokenCode code : kOtherStems) all[i++] = code;
  std::sort(all.begin(), all.end());
  return all;
}();

static_assert(std::is_sorted(std::begin(kOtherStems), std::end(kOtherStems)), "kOtherStems must be in code order");
// Sorted order puts any code listed twice, in one table or across tables, next to itself, so
// adjacent_find finds it.
static_assert(std::adjacent_find(kAllStems.begin(), kAllStems.end()) == kAllStems.end(),
              "an acid stem is listed twice");

}  // namespace

void SetChainDoubleBond(unsigned k, ParseFragment& fragment, bool cis) {
  // Slot k is atoms[k - 1], so the bond runs from position k to position k+1 in 1-based numbering.
  ZQAtomBase* a = fragment.atoms[k - 1];
  ZQAtomBase* b = fragment.atoms[k];
  ZQBondBase* bond = a->FindBond(b);
  if (bond == nullptr) return;
  bond->SetOrder(2);
  // Both ends are set to exactly one hydrogen, whatever they had, so a branched end loses a count
  // that was different from 1.
  a->SetImplicitHCount(1);
  b->SetImplicitHCount(1);
  // Example: for SORB, k = 4 and 6 slots, so `after` is atoms[5] (C6). For PiperineChain, k = 4
  // and 5 slots, so it is C5's neighbour other than C4, the ring carbon.
  ZQAtomBase* after = k + 1 < fragment.SlotCount() ? fragment.atoms[k + 1] : ROVeza::ZQFirstOtherNbr(b, a);
  bond->SetStereo({fragment.atoms[k - 2], after}, ROVeza::ZQTagBondStereo, cis ? 3 : 4);
}

AcidStemSkeleton BuildAcidStemSkeleton(ZQMolBase& mol, TokenCode stem, TokenCode suffix) {
  AcidStemSkeleton result = StemBuilder(mol).Build(stem);
  // Only fragment slot 1 and the preferred atom move to C2. acidCarbon stays C1, so the suffix
  // still builds on C1.
  if (result.fragment && stem == Tok::ACET && (suffix == Tok::IC || suffix == Tok::ACID)) {
    result.fragment->atoms[0] = result.fragment->atoms[1];
    result.fragment->preferredAtom = result.fragment->atoms[1];
  }
  return result;
}

unsigned AcidStemCount() { return static_cast<unsigned>(kAllStems.size()); }

// index must be below AcidStemCount(); std::array indexing does no check.
TokenCode AcidStemAt(unsigned index) { return kAllStems[index]; }

// A null skeleton gives nullptr. Otherwise the suffix step gets the fragment, the acid carbon, the
// chain flag and the locant number of the stem.
std::unique_ptr<ParseFragment> NameParser::BuildAcidStem(TokenCode stem, TokenCode suffix, TokenCode replacement) {
  AcidStemSkeleton skeleton = BuildAcidStemSkeleton(*molecule, stem, suffix);
  if (!skeleton.fragment) return nullptr;
  return AttachParentSuffix(std::move(skeleton.fragment), skeleton.acidCarbon, suffix, skeleton.inChain,
                            replacement, skeleton.locantNumber);
}

}  // namespace ZQIUPAC
