// Attachment records and their passes, attachment atom selection, and the
// copying and merging of fragments, on fragments built by hand or by the
// chain and benzene builders.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "iupac/locants.h"
#include "iupac/name_structure.h"
#include "iupac/parse/attachment_selection.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/fragment_copy.h"
#include "iupac/parse/name_parser.h"
#include "system/interface/message_capture.h"
#include "system/iterator.h"

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::AttachmentRecord;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::NameParser;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::PlainLocant;
using ZQIUPAC::SelectAttachmentAtom;

// Adds a bare, unbonded atom to mol with the given implicit hydrogen count and charge.
ZQAtomBase* Atom(ZQMolBase& mol, unsigned element, unsigned hydrogens, int charge = 0) {
  ZQAtomBase* atom = mol.NewAtom(element);
  atom->SetImplicitHCount(hydrogens);
  atom->SetFormalCharge(charge);
  return atom;
}

// Builds a fragment sized by the atom count whose slots are the given atoms in order. No locants
// or special atoms are set.
std::unique_ptr<ParseFragment> FragmentOf(std::vector<ZQAtomBase*> atoms) {
  auto fragment = std::make_unique<ParseFragment>(static_cast<std::uint32_t>(atoms.size()));
  fragment->atoms = std::move(atoms);
  return fragment;
}

// The sites of a record list, newest first.
std::vector<std::uint32_t> Sites(const AttachmentRecord* record) {
  // Follows next links from the given head. Records are pushed at the head, so the result lists
  // the newest record first.
  std::vector<std::uint32_t> sites;
  for (; record != nullptr; record = record->next) sites.push_back(record->site);
  return sites;
}

// ---- selection ----

TEST(SelectAttachmentAtom, MetalAndAnionRules) {
  ROVeza::ZQGraphMol mol;
  // Policies 0 and 2 choose the sodium even though the carbon comes later with three hydrogens.
  // Policy 6 returns null for this salt but does pick the lone anion.
  ZQAtomBase* sodium = Atom(*mol, 11, 0);
  ZQAtomBase* carbon = Atom(*mol, 6, 3);
  auto salt = FragmentOf({sodium, carbon});
  EXPECT_EQ(SelectAttachmentAtom(0, salt.get(), 1, nullptr, 0), sodium);
  EXPECT_EQ(SelectAttachmentAtom(2, salt.get(), 1, nullptr, 0), sodium);
  // Policy 6 has no metal rule.
  EXPECT_EQ(SelectAttachmentAtom(6, salt.get(), 0, nullptr, 0), nullptr);

  ZQAtomBase* oxide = Atom(*mol, 8, 0, -1);
  auto anion = FragmentOf({oxide});
  EXPECT_EQ(SelectAttachmentAtom(0, anion.get(), 1, nullptr, 0), oxide);
  // A request for two bonds passes over the singly charged oxide, while a request for one takes
  // it.
  EXPECT_EQ(SelectAttachmentAtom(0, anion.get(), 2, nullptr, 0), nullptr);
  EXPECT_EQ(SelectAttachmentAtom(6, anion.get(), 0, nullptr, 0), oxide);
  EXPECT_EQ(SelectAttachmentAtom(0, nullptr, 1, nullptr, 0), nullptr);
}

TEST(SelectAttachmentAtom, HydrogenPolicies) {
  ROVeza::ZQGraphMol mol;
  // On propane, C1 and C3 have three hydrogens each and C2 has two. Policy 0 takes C1, policy 1
  // takes the last candidate C3, and policy 2 breaks the tie in slot order.
  auto propane = ZQIUPAC::BuildCarbonChain(*mol, 3, false);
  ZQAtomBase* c1 = propane->atoms[0];
  ZQAtomBase* c3 = propane->atoms[2];
  EXPECT_EQ(SelectAttachmentAtom(0, propane.get(), 1, nullptr, 0), c1);
  EXPECT_EQ(SelectAttachmentAtom(1, propane.get(), 1, nullptr, 0), c3);
  EXPECT_EQ(SelectAttachmentAtom(2, propane.get(), 1, nullptr, 0), c1);  // first of the tie
  // With C1 as R keeping one hydrogen back, C1 offers 3 - 1 = 2, fewer than the 3 requested. C2
  // also has only 2, so C3 is chosen.
  EXPECT_EQ(SelectAttachmentAtom(0, propane.get(), 3, c1, 1), c3);       // R keeps one back
  // Under policy 2 the reserve drops C1 to 2 while C3 keeps 3, so C3 is now the most.
  EXPECT_EQ(SelectAttachmentAtom(2, propane.get(), 1, c1, 1), c3);

  // The preferred atom first; when it is R without spare hydrogens the
  // slots are searched, and R fails there too.
  ZQAtomBase* r = Atom(*mol, 6, 1);
  ZQAtomBase* other = Atom(*mol, 6, 2);
  auto preferred = FragmentOf({r, other});
  preferred->preferredAtom = r;
  EXPECT_EQ(SelectAttachmentAtom(0, preferred.get(), 1, nullptr, 0), r);
  // With one hydrogen kept back, r has none to spare. The preferred atom is therefore skipped, the
  // slot search also refuses r, and it returns `other`.
  EXPECT_EQ(SelectAttachmentAtom(0, preferred.get(), 1, r, 1), other);

  // Policy 2: R with 4 hydrogens, 1 promised, wins over a best of 2.
  ZQAtomBase* rich = Atom(*mol, 14, 4);
  ZQAtomBase* two = Atom(*mol, 6, 2);
  auto most = FragmentOf({two, rich});
  EXPECT_EQ(SelectAttachmentAtom(2, most.get(), 1, rich, 1), rich);
  // Silicon with 4 hydrogens less 2 reserved offers 2, which ties `two`. The tie goes to `two`
  // because it comes first in slot order.
  EXPECT_EQ(SelectAttachmentAtom(2, most.get(), 1, rich, 2), two);
}

TEST(SelectAttachmentAtom, SpecialPolicies) {
  ROVeza::ZQGraphMol mol;
  ZQAtomBase* saturated = Atom(*mol, 6, 4);
  ZQAtomBase* radical = Atom(*mol, 6, 3);
  ZQAtomBase* bare = Atom(*mol, 6, 1);
  ZQAtomBase* partner = Atom(*mol, 6, 1);
  mol->NewBond(bare, partner, 1);
  auto fragment = FragmentOf({saturated, radical, bare});
  // Policy 4 skips the CH4 carbon, which has no free valence, and takes the CH3 carbon.
  EXPECT_EQ(SelectAttachmentAtom(4, fragment.get(), 0, nullptr, 0), radical);
  EXPECT_EQ(SelectAttachmentAtom(5, fragment.get(), 0, nullptr, 0), nullptr);  // explicit valence 1
  mol->NewBond(bare, Atom(*mol, 8, 1), 1);
  // `bare` is chosen only after its second bond is added; with one bond, policy 5 finds nothing.
  EXPECT_EQ(SelectAttachmentAtom(5, fragment.get(), 0, nullptr, 0), bare);
  // Policy 7 picks the first slot when no map entry exists under key 7, and follows that entry
  // once it is set.
  EXPECT_EQ(SelectAttachmentAtom(7, fragment.get(), 0, nullptr, 0), saturated);
  fragment->SetLocant(7, bare);
  EXPECT_EQ(SelectAttachmentAtom(7, fragment.get(), 0, nullptr, 0), bare);

  // Policy 4 looks at the fusion atom "1a" of a slot without a free valence.
  ZQAtomBase* fusion = Atom(*mol, 6, 3);
  auto fused = FragmentOf({saturated});
  fused->SetLocant(MakeLocant(0x7f, 1, 1), fusion);
  // The fragment's only slot is saturated, so policy 4 falls through to the atom stored under the
  // fusion locant for position 1.
  EXPECT_EQ(SelectAttachmentAtom(4, fused.get(), 0, nullptr, 0), fusion);

  // Policy 8: the key-8 atom, then the key-9 atom; without keys the first
  // double bond between neighbouring slots.
  ZQAtomBase* first = Atom(*mol, 6, 1);
  ZQAtomBase* second = Atom(*mol, 6, 1);
  auto keyed = FragmentOf({saturated});
  keyed->SetLocant(8, first);
  keyed->SetLocant(9, second);
  // Two calls with identical arguments return different atoms, so each call changes what the next
  // one sees. The order of these calls matters.
  EXPECT_EQ(SelectAttachmentAtom(8, keyed.get(), 1, nullptr, 1), first);
  EXPECT_EQ(SelectAttachmentAtom(8, keyed.get(), 1, nullptr, 1), second);
  ZQAtomBase* a = Atom(*mol, 6, 2);
  ZQAtomBase* b = Atom(*mol, 6, 2);
  mol->NewBond(a, b, 2);
  auto ene = FragmentOf({saturated, a, b});
  // With no key entries, a=b is the first double bond joining neighbouring slots (slots 1 and 2),
  // and a is returned.
  EXPECT_EQ(SelectAttachmentAtom(8, ene.get(), 1, nullptr, 1), a);
}

TEST(SelectAttachmentAtom, Locants) {
  ROVeza::ZQGraphMol mol;
  auto benzene = ZQIUPAC::BuildBenzeneRing(*mol, 0);
  const auto O = MakeLocant(ZQIUPAC::kLocantKindO, 0);
  const auto P = MakeLocant(ZQIUPAC::kLocantKindP, 0);
  const auto ortho = MakeLocant(ZQIUPAC::kLocantKindOrtho, 0);
  // Without map entries, the O and P letters resolve to benzene slots 1 and 3.
  EXPECT_EQ(SelectAttachmentAtom(O, benzene.get(), 1, nullptr, 0), benzene->atoms[1]);
  EXPECT_EQ(SelectAttachmentAtom(P, benzene.get(), 1, nullptr, 0), benzene->atoms[3]);
  ZQAtomBase* oxygen = Atom(*mol, 8, 1);
  benzene->SetLocant(O, oxygen);
  // Once the O letter has its own map entry, that entry wins over the slot.
  EXPECT_EQ(SelectAttachmentAtom(O, benzene.get(), 1, nullptr, 0), oxygen);
  benzene->SetLocant(ortho, nullptr);
  // A null map entry under the ortho code does not end the lookup: it still reaches the oxygen
  // stored under O.
  EXPECT_EQ(SelectAttachmentAtom(ortho, benzene.get(), 1, nullptr, 0), oxygen);

  ZQAtomBase* nitrogen = Atom(*mol, 7, 2);
  ZQAtomBase* nitrogen2 = Atom(*mol, 7, 2);
  benzene->nitrogenAtom = nitrogen;
  benzene->nitrogenAtom2 = nitrogen2;
  // Kind 3 with index 0 gives nitrogenAtom, and the same code with its last argument set to 1
  // gives nitrogenAtom2. PlainLocant(6) gives slot 5.
  EXPECT_EQ(SelectAttachmentAtom(MakeLocant(3, 0), benzene.get(), 1, nullptr, 0), nitrogen);
  EXPECT_EQ(SelectAttachmentAtom(MakeLocant(3, 0, 0, 1), benzene.get(), 1, nullptr, 0), nitrogen2);
  EXPECT_EQ(SelectAttachmentAtom(PlainLocant(6), benzene.get(), 1, nullptr, 0), benzene->atoms[5]);
  // The primed form indexes primedAtoms from 1, so index 1 finds the single entry and index 2
  // finds nothing.
  benzene->primedAtoms = {nitrogen};
  EXPECT_EQ(SelectAttachmentAtom(MakeLocant(0x7f, 1, 0, 1), benzene.get(), 1, nullptr, 0), nitrogen);
  EXPECT_EQ(SelectAttachmentAtom(MakeLocant(0x7f, 2, 0, 1), benzene.get(), 1, nullptr, 0), nullptr);

  // A plain number beyond the slots never consults the map and prints
  // nothing; a letter locant does, with the debug line when it is absent.
  benzene->SetLocant(PlainLocant(7), oxygen);
  // The global debug level is saved and restored around the captures, and stderr is flushed first
  // so that earlier output does not enter the first capture.
  const std::uint8_t level = ZQIUPAC::NamingDebugLevel;
  ZQIUPAC::NamingDebugLevel = 1;
  std::fflush(stderr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(SelectAttachmentAtom(PlainLocant(7), benzene.get(), 1, nullptr, 0), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  testing::internal::CaptureStderr();
  EXPECT_EQ(SelectAttachmentAtom(MakeLocant(0x7f, 7, 1), benzene.get(), 1, nullptr, 0), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to find locant 7f000710\n");
  ZQIUPAC::NamingDebugLevel = level;
}

TEST(AttachmentTests, ElementGroupsAndFreeValence) {
  // The group 13 and group 17 elements tested, and carbon, count as inside.
  for (unsigned n : {5u, 9u, 13u, 17u, 31u, 35u, 49u, 53u, 81u, 85u, 6u})
    EXPECT_FALSE(ZQIUPAC::IsOutsideBoronToHalogenGroups(n)) << n;
  // Hydrogen, helium, lithium, neon, sodium, iron, krypton, radon and uranium count as outside.
  for (unsigned n : {1u, 2u, 3u, 10u, 11u, 26u, 36u, 86u, 92u}) EXPECT_TRUE(ZQIUPAC::IsOutsideBoronToHalogenGroups(n)) << n;
  EXPECT_FALSE(ZQIUPAC::IsMetalLikeAtom(nullptr));
  ROVeza::ZQGraphMol mol;
  // Charge changes the answer for nitrogen: N+ with three hydrogens has a free valence, but N+
  // with two does not.
  EXPECT_TRUE(ZQIUPAC::HasFreeValence(Atom(*mol, 6, 3)));
  EXPECT_FALSE(ZQIUPAC::HasFreeValence(Atom(*mol, 6, 4)));
  EXPECT_TRUE(ZQIUPAC::HasFreeValence(Atom(*mol, 7, 2)));
  EXPECT_TRUE(ZQIUPAC::HasFreeValence(Atom(*mol, 7, 3, 1)));
  EXPECT_FALSE(ZQIUPAC::HasFreeValence(Atom(*mol, 7, 2, 1)));
  EXPECT_FALSE(ZQIUPAC::HasFreeValence(nullptr));
}

// ---- records and scope lists ----

TEST(AttachmentRecords, ListOrderCommitAndLocantQueue) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "X");
  ZQAtomBase* a = Atom(*mol, 17, 1);
  parser.AddAttachment(a, false, 1, 10);
  // CommitPending moves the site-10 record to committed, so the next two records start a fresh
  // pending list.
  parser.CommitPending();
  parser.AddAttachment(a, false, 1, 11);
  parser.AddAttachment(a, false, 1, 12);
  EXPECT_EQ(Sites(parser.scope->pending), (std::vector<std::uint32_t>{12, 11}));
  // CountCommitted also commits the pending records: it puts 12 and 11 ahead of 10, counts three
  // and leaves pending empty.
  EXPECT_EQ(parser.CountCommitted(), 3u);
  EXPECT_EQ(Sites(parser.scope->committed), (std::vector<std::uint32_t>{12, 11, 10}));
  EXPECT_EQ(parser.scope->pending, nullptr);

  parser.PushLocant(PlainLocant(2));
  parser.PushLocant(PlainLocant(3));
  parser.PushLocant(PlainLocant(4));
  // From a queue of 2, 3, 4, the attachment takes 4 and the hydro record takes 2. The unlocated
  // dehydro and hydro records carry sites 5 and 4, and only 3 stays queued.
  parser.AddAttachment(a, true, 1, 0);  // takes the last
  parser.AddHydro(true);                // takes the first
  parser.AddDehydro(false);
  parser.AddHydro(false);
  EXPECT_EQ(Sites(parser.scope->pending),
            (std::vector<std::uint32_t>{4, 5, PlainLocant(2), PlainLocant(4)}));
  ASSERT_EQ(parser.scope->locants.count, 1u);
  EXPECT_EQ(parser.scope->locants.first->code, PlainLocant(3));
  // Popping both ends of a one-entry queue empties it and clears the last pointer as well as the
  // count.
  parser.PopLastLocant();
  parser.PopFirstLocant();
  EXPECT_EQ(parser.scope->locants.count, 0u);
  EXPECT_EQ(parser.scope->locants.last, nullptr);

  // The take-locant flag on an empty queue keeps the given site.
  parser.ClearPending();
  // With the take flag set and an empty queue, the record keeps site 6 and the queue stays empty.
  parser.AddAttachment(a, true, 1, 6);
  EXPECT_EQ(Sites(parser.scope->pending), (std::vector<std::uint32_t>{6}));
  EXPECT_EQ(parser.scope->locants.count, 0u);

  // A missing atom is reported and replaced by a dummy atom.
  MessageCapture capture;
  // A null atom produces the warning and exactly one new atom with atomic number 0, which the
  // record then points to.
  const unsigned before = mol->AtomCount();
  parser.AddAttachment(nullptr, false, 1, 0);
  EXPECT_EQ(capture.Take(), "Warning: Fatal internal error!\n");
  ASSERT_EQ(mol->AtomCount(), before + 1);
  EXPECT_EQ(parser.scope->pending->atom->GetAtomicNumber(), 0u);

  // Clearing committed drops a mark that pointed into it.
  parser.scope->mark = parser.scope->committed;
  parser.ClearCommitted();
  EXPECT_EQ(parser.scope->mark, nullptr);
}

TEST(AttachmentRecords, LocatedRecordsBeforePolicies) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "X");
  auto pentane = ZQIUPAC::BuildCarbonChain(*mol, 5, false);
  ZQAtomBase* methyl = Atom(*mol, 6, 4);
  ZQAtomBase* chloro2 = Atom(*mol, 17, 1);
  ZQAtomBase* chloro3 = Atom(*mol, 17, 1);
  // Newest first: the unlocated methyl would take C1 if it went first.
  parser.AddAttachment(chloro3, false, 1, PlainLocant(3));
  parser.AddAttachment(chloro2, false, 1, PlainLocant(2));
  parser.AddAttachment(methyl, false, 1, 2);
  // Located records go first, so the chlorines land on atoms[1] and atoms[2]. The policy-2 methyl
  // then takes C1. Each bond takes one hydrogen from the substituent, so the methyl drops from 4
  // to 3.
  ASSERT_TRUE(parser.AttachRecords(*mol, pentane.get(), parser.scope->pending, nullptr, 1));
  EXPECT_EQ(chloro2->FindBond(pentane->atoms[1]) != nullptr, true);
  EXPECT_EQ(chloro3->FindBond(pentane->atoms[2]) != nullptr, true);
  EXPECT_NE(methyl->FindBond(pentane->atoms[0]), nullptr);
  EXPECT_EQ(methyl->GetImplicitHCount(), 3u);

  // Kind 2 without a locant: the first atom with two hydrogens.
  ZQAtomBase* oxo = Atom(*mol, 8, 2);
  parser.ClearPending();
  parser.AddAttachment(oxo, false, 2, 0);
  ZQAtomBase* methine = Atom(*mol, 6, 1);
  ZQAtomBase* methylene = Atom(*mol, 6, 2);
  auto pair = FragmentOf({methine, methylene});
  // The methine has only one hydrogen, so the kind-2 oxo goes to the methylene. The double bond
  // removes both of the methylene's hydrogens, and a successful pass empties the pending list.
  ASSERT_TRUE(parser.AttachPending(*mol, pair.get()));
  EXPECT_EQ(parser.scope->pending, nullptr);
  ASSERT_NE(oxo->FindBond(methylene), nullptr);
  EXPECT_EQ(oxo->FindBond(methylene)->GetOrder(), 2u);
  EXPECT_EQ(methylene->GetImplicitHCount(), 0u);

  // An empty list changes nothing.
  EXPECT_TRUE(parser.AttachRecords(*mol, pentane.get(), nullptr, nullptr, 1));
}

TEST(AttachmentRecords, HydrogenRecords) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "X");
  ZQAtomBase* full = Atom(*mol, 6, 4);
  ZQAtomBase* radical = Atom(*mol, 6, 3);
  ZQAtomBase* bare = Atom(*mol, 6, 0);
  ZQAtomBase* sulfur = Atom(*mol, 16, 2);
  // The unlocated hydro record skips the CH4 carbon and raises the radical from 3 to 4. The
  // located ones leave the saturated carbon at 4 and take sulfur from 2 to 3, and dehydro on
  // `bare` stays at 0.
  auto fragment = FragmentOf({full, radical, bare, sulfur});
  // "HYDRO" without a locant: the first atom with a free valence.
  parser.AddHydro(false);
  // At a locant: nothing on a saturated carbon, one more on sulfur.
  parser.AddHydrogenAt(PlainLocant(1));
  parser.AddHydrogenAt(PlainLocant(4));
  // Removing from an atom without hydrogens leaves 0.
  parser.PushLocant(PlainLocant(3));
  parser.AddDehydro(true);
  ASSERT_TRUE(parser.AttachPending(*mol, fragment.get()));
  EXPECT_EQ(full->GetImplicitHCount(), 4u);
  EXPECT_EQ(radical->GetImplicitHCount(), 4u);
  EXPECT_EQ(sulfur->GetImplicitHCount(), 3u);
  EXPECT_EQ(bare->GetImplicitHCount(), 0u);

  // A count that would leave the byte is refused with the position.
  sulfur->SetImplicitHCount(255);
  parser.AddHydrogenAt(PlainLocant(4));
  MessageCapture capture;
  EXPECT_FALSE(parser.AttachPending(*mol, fragment.get()));
  EXPECT_EQ(sulfur->GetImplicitHCount(), 255u);
  EXPECT_NE(capture.Take().find("^"), std::string::npos);
  EXPECT_NE(parser.scope->pending, nullptr);  // the list stays

  // Kind 7 neutralises the first anion; no anion fails.
  parser.ClearPending();
  ZQAtomBase* anion = Atom(*mol, 8, 0, -1);
  auto acid = FragmentOf({anion});
  // A kind-7 record is built directly. The first pass turns the -1 oxygen into a neutral OH; the
  // second finds no anion left and fails with a message.
  parser.scope->pending = new AttachmentRecord{nullptr, nullptr, 0, 7};
  ASSERT_TRUE(parser.AttachPending(*mol, acid.get()));
  EXPECT_EQ(anion->GetFormalCharge(), 0);
  EXPECT_EQ(anion->GetImplicitHCount(), 1u);
  parser.scope->pending = new AttachmentRecord{nullptr, nullptr, 0, 7};
  EXPECT_FALSE(parser.AttachPending(*mol, acid.get()));
  EXPECT_EQ(capture.Take().empty(), false);
  // A null fragment fails even with an empty list, unlike the empty-list case on a real fragment.
  EXPECT_FALSE(parser.AttachRecords(*mol, nullptr, nullptr, nullptr, 1));
}

TEST(AttachmentRecords, PerHydrogenSubstitution) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "PERFLUORO");
  auto ethane = ZQIUPAC::BuildCarbonChain(*mol, 2, false);
  ZQAtomBase* fluorine = Atom(*mol, 9, 1);
  parser.AddAttachment(fluorine, false, 1, 3);
  // The first carbon keeps one hydrogen for the ethyl's own bond.
  ASSERT_TRUE(parser.AttachRecords(*mol, ethane.get(), parser.scope->pending, ethane->atoms[0], 1));
  EXPECT_EQ(mol->AtomCount(), 2u + 5u);
  EXPECT_EQ(ethane->atoms[0]->GetDegree(), 3u);
  EXPECT_EQ(ethane->atoms[0]->GetImplicitHCount(), 1u);
  EXPECT_EQ(ethane->atoms[1]->GetDegree(), 4u);
  EXPECT_EQ(ethane->atoms[1]->GetImplicitHCount(), 0u);
  EXPECT_EQ(fluorine->GetDegree(), 1u);

  // Two per-hydrogen records cannot share a fragment.
  parser.ClearPending();
  // Two site-3 records on the same fragment make the pass fail.
  auto methane = ZQIUPAC::BuildCarbonChain(*mol, 1, false);
  parser.AddAttachment(Atom(*mol, 9, 1), false, 1, 3);
  parser.AddAttachment(Atom(*mol, 17, 1), false, 1, 3);
  MessageCapture capture;
  EXPECT_FALSE(parser.AttachPending(*mol, methane.get()));
}

// The copies of the per-hydrogen pass stop at the atom budget.
TEST(AttachmentRecords, PerHydrogenCopiesRespectTheAtomBudget) {
  // The carbon offers 101 hydrogens: the original chain takes one and 100 copies of 500 atoms take
  // the rest. Filler is chosen so the copies end exactly at the budget, or with one more filler
  // atom, one atom past it.
  for (const bool fits : {true, false}) {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, "PERX");
    // A 500-atom substituent on a carbon with 101 hydrogens: 100 copies.
    auto chain = ZQIUPAC::BuildCarbonChain(*mol, 500, false);
    ZQAtomBase* carbon = Atom(*mol, 6, 101);
    auto target = FragmentOf({carbon});
    // Fill the molecule so that the copies end just at or just past the
    // budget.
    const std::uint64_t after = mol->AtomIdxLimit() + 100 * 500;
    // This keeps the setup within the budget before any filler is added, so that filler is never
    // negative.
    ASSERT_LT(after, ZQIUPAC::kParseAtomBudget);
    const std::uint64_t filler = ZQIUPAC::kParseAtomBudget - after + (fits ? 0 : 1);
    for (std::uint64_t i = 0; i < filler; ++i) mol->NewAtom(0);
    parser.AddAttachment(chain->atoms[0], false, 1, 3);
    MessageCapture capture;
    EXPECT_EQ(parser.AttachPending(*mol, target.get()), fits);
    EXPECT_LE(mol->AtomIdxLimit(), ZQIUPAC::kParseAtomBudget);
    if (fits) {
      EXPECT_EQ(mol->AtomIdxLimit(), ZQIUPAC::kParseAtomBudget);
      EXPECT_EQ(capture.Take(), "");
    } else {
      // rfind with a start of 0 checks that the captured text begins with the warning.
      EXPECT_EQ(capture.Take().rfind("Warning: Structure too large: more than 100000 atoms!\n", 0), 0u);
    }
  }
}

TEST(AttachmentRecords, FinishSubstituentAndMark) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "X");
  // With nothing committed and no fragment, it succeeds without work.
  EXPECT_TRUE(parser.FinishSubstituent(*mol, nullptr));  // nothing committed

  // An older word's record behind the mark, then this word's chloro and
  // the substituent's own bond (newest).
  auto ethyl = ZQIUPAC::BuildCarbonChain(*mol, 2, false);
  ZQAtomBase* older = Atom(*mol, 35, 1);
  parser.AddAttachment(older, false, 1, 0);
  parser.CommitPending();
  parser.scope->mark = parser.scope->committed;
  ZQAtomBase* chloro = Atom(*mol, 17, 1);
  parser.AddAttachment(chloro, false, 1, PlainLocant(2));
  parser.AddAttachment(ethyl->atoms[0], false, 1, 4);
  // The chloro record between the head and the mark is attached to ethyl C2 and removed. The head
  // record for the ethyl's own bond stays, and the record behind the mark is not touched, so the
  // bromine keeps degree 0.
  ASSERT_TRUE(parser.FinishSubstituent(*mol, ethyl.get()));
  EXPECT_NE(chloro->FindBond(ethyl->atoms[1]), nullptr);
  EXPECT_EQ(older->GetDegree(), 0u);
  ASSERT_EQ(Sites(parser.scope->committed), (std::vector<std::uint32_t>{4, 0}));
  EXPECT_EQ(parser.scope->committed->atom, ethyl->atoms[0]);
  EXPECT_EQ(parser.scope->committed->next, parser.scope->mark);
  EXPECT_TRUE(parser.FinishSubstituent(*mol, ethyl.get()));  // head is not the mark but nothing between

  // AttachOneRecord takes the last fitting record from the mark on, and
  // moves the mark when it takes it.
  ZQAtomBase* target = Atom(*mol, 6, 4);
  auto suffix = FragmentOf({target});
  // Site 99 takes the record at the mark, bonds the bromine to the target, and clears the mark.
  // After that nothing fits, and a null fragment fails as well.
  ASSERT_TRUE(parser.AttachOneRecord(*mol, suffix.get(), target, 99));
  EXPECT_NE(older->FindBond(target), nullptr);
  EXPECT_EQ(parser.scope->mark, nullptr);
  EXPECT_EQ(Sites(parser.scope->committed), (std::vector<std::uint32_t>{4}));
  EXPECT_FALSE(parser.AttachOneRecord(*mol, suffix.get(), target, 99));
  EXPECT_FALSE(parser.AttachOneRecord(*mol, nullptr, target, 99));
}

TEST(AttachmentRecords, AttachAllToFirstAtomAndScopes) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "X");
  ZQAtomBase* phosphorus = Atom(*mol, 15, 3);
  auto fragment = FragmentOf({phosphorus});
  ZQAtomBase* methyl = Atom(*mol, 6, 4);
  parser.AddAttachment(methyl, false, 1, 0);
  parser.AddHydrogenAt(0);
  parser.AddHydrogenAt(0);
  // All records go to slot 0: the methyl bonds to phosphorus, the two hydrogen records are also
  // processed, and phosphorus ends with 2 hydrogens from its 3. Committed is left empty.
  ASSERT_TRUE(parser.AttachAllToFirstAtom(*mol, fragment.get()));
  EXPECT_NE(methyl->FindBond(phosphorus), nullptr);
  EXPECT_EQ(phosphorus->GetImplicitHCount(), 2u);
  EXPECT_EQ(parser.scope->committed, nullptr);
  EXPECT_FALSE(parser.AttachAllToFirstAtom(*mol, nullptr));

  // OpenScope commits when asked, takes the current fragment and starts in
  // state 0.
  parser.state = 3;
  parser.fragment = FragmentOf({methyl});
  ParseFragment* current = parser.fragment.get();
  parser.AddAttachment(methyl, false, 1, 0);
  ZQIUPAC::ParseScope* outer = parser.scope;
  // Opening the scope commits the outer pending record and moves the current fragment out as
  // outerFragment. The parser then starts state 0 with no fragment.
  ZQIUPAC::ParseScope* inner = parser.OpenScope(20, true);
  EXPECT_EQ(inner->parent, outer);
  EXPECT_EQ(inner->closer, 20);
  EXPECT_EQ(inner->outerFragment, current);
  EXPECT_EQ(parser.fragment, nullptr);
  EXPECT_EQ(parser.state, 0);
  EXPECT_EQ(outer->pending, nullptr);
  EXPECT_NE(outer->committed, nullptr);
}

TEST(AttachmentRecords, ApplyScopeResolvesStereo) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "X");
  auto butene = ZQIUPAC::BuildCarbonChain(*mol, 4, false);
  ZQIUPAC::SetChainDoubleBond(*butene, 2, 0);
  parser.scope->stereo = {{'R', 0, 0}, {'E', 0, 0}, {'S', PlainLocant(9), 0}, {'X', 0, 0}, {'Z', PlainLocant(1), 0}};
  // 'Z' at locant 1 becomes atom stereo on C1. 'E' without a locant lands on the single C2=C3
  // bond, and 'S' at absent locant 9 and 'X' are not placed. The scope keeps all five entries.
  ASSERT_TRUE(parser.ApplyScope(*mol, butene.get(), nullptr, 1));
  // The 'R' without a locant waits for the whole structure, where its one
  // stereocentre among the butene's atoms shows.
  ASSERT_EQ(parser.unplacedStereo.size(), 1u);
  EXPECT_EQ(parser.unplacedStereo[0].letter, 'R');
  EXPECT_EQ(parser.unplacedStereo[0].part,
            std::vector<ROVeza::ZQAtomBase*>(butene->atoms.begin(), butene->atoms.begin() + 4));
  ASSERT_EQ(parser.atomStereo.size(), 1u);
  EXPECT_EQ(parser.atomStereo[0], std::make_pair(std::int32_t{'Z'}, butene->atoms[0]));
  ASSERT_EQ(parser.bondStereo.size(), 1u);
  EXPECT_EQ(parser.bondStereo[0].second, butene->atoms[1]->FindBond(butene->atoms[2]));
  EXPECT_EQ(parser.scope->stereo.size(), 5u);
}

// ---- copying and merging ----

TEST(FragmentCopy, DuplicateSubstituent) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "X");
  // The methyl copy keeps its hydrogens, mass and int type but gains no bonds.
  EXPECT_EQ(parser.DuplicateSubstituent(nullptr), nullptr);
  ZQAtomBase* methyl = Atom(*mol, 6, 3);
  methyl->SetIntType(static_cast<int>(PlainLocant(1)));
  methyl->SetMass(13);
  ZQAtomBase* copy = parser.DuplicateSubstituent(methyl);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, methyl);
  EXPECT_EQ(copy->GetImplicitHCount(), 3u);
  EXPECT_EQ(copy->GetMass(), 13u);
  EXPECT_EQ(copy->GetIntType(), static_cast<int>(PlainLocant(1)));
  EXPECT_EQ(copy->GetDegree(), 0u);

  // A ring substituent: every bond once, marks kept, stereo entries copied.
  auto phenyl = ZQIUPAC::BuildBenzeneRing(*mol, 0);
  ZQAtomBase* tail = Atom(*mol, 8, 1);
  mol->NewBond(phenyl->atoms[0], tail, 1);
  parser.atomStereo.emplace_back('R', phenyl->atoms[2]);
  parser.bondStereo.emplace_back('E', phenyl->atoms[0]->FindBond(tail));
  const unsigned atoms = mol->AtomCount();
  const unsigned bonds = mol->BondCount();
  // The copy adds six ring atoms plus the OH and seven bonds. Stereo entries that name copied
  // atoms or bonds are appended with the copies, and only the two ring bonds at the copied carbon
  // are aromatic.
  ZQAtomBase* ringCopy = parser.DuplicateSubstituent(phenyl->atoms[0]);
  EXPECT_EQ(mol->AtomCount(), atoms + 7);
  EXPECT_EQ(mol->BondCount(), bonds + 7);
  EXPECT_EQ(ringCopy->GetDegree(), 3u);
  ASSERT_EQ(parser.atomStereo.size(), 2u);
  EXPECT_NE(parser.atomStereo[1].second, phenyl->atoms[2]);
  EXPECT_EQ(parser.atomStereo[1].second->GetIntType(), phenyl->atoms[2]->GetIntType());
  ASSERT_EQ(parser.bondStereo.size(), 2u);
  EXPECT_EQ(parser.bondStereo[1].second->GetBeginAtom(), ringCopy);
  unsigned marked = 0;
  for (ZQSystem::ZQIterHolder<ROVeza::ZQBondBase> bond(ringCopy->IterBonds()); bond; ++bond)
    marked += bond->IsAromatic() ? 1 : 0;
  EXPECT_EQ(marked, 2u);
}

// A long chain copies without deep recursion, with heap maps, in the
// same atom and bond order as the source.
TEST(FragmentCopy, DuplicatesALongChain) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "X");
  constexpr unsigned kLength = 50000;
  std::vector<ZQAtomBase*> chain;
  chain.reserve(kLength);
  for (unsigned i = 0; i < kLength; ++i) {
    // Every seventh atom is nitrogen and each int type holds the chain index, so the sampled
    // checks also catch any shift in atom order.
    chain.push_back(Atom(*mol, i % 7 == 0 ? 7 : 6, 2));
    chain.back()->SetIntType(static_cast<int>(i));
    if (i > 0) mol->NewBond(chain[i - 1], chain[i], 1 + i % 2);
  }
  ZQAtomBase* copy = parser.DuplicateSubstituent(chain[0]);
  ASSERT_EQ(mol->AtomCount(), 2 * kLength);
  ASSERT_EQ(mol->BondCount(), 2 * (kLength - 1));
  // Copies are appended after the originals, so the copy of chain[0] has index kLength.
  EXPECT_EQ(copy->GetIdx(), kLength);
  std::vector<ZQAtomBase*> atoms;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol->IterAtoms()); atom; ++atom) atoms.push_back(&*atom);
  for (unsigned i = 0; i < kLength; i += 997) {
    EXPECT_EQ(atoms[kLength + i]->GetIntType(), static_cast<int>(i));
    EXPECT_EQ(atoms[kLength + i]->GetAtomicNumber(), chain[i]->GetAtomicNumber());
  }
  // The deepest bond is made first, as the recursion makes it.
  std::vector<ROVeza::ZQBondBase*> bonds;
  for (ZQSystem::ZQIterHolder<ROVeza::ZQBondBase> bond(mol->IterBonds()); bond; ++bond) bonds.push_back(&*bond);
  const ROVeza::ZQBondBase* firstCopy = bonds[kLength - 1];
  // The first copied bond follows the kLength - 1 original bonds. It is the chain's last bond, i =
  // 49999, which is odd, so its order is 1 + 1 = 2.
  EXPECT_EQ(firstCopy->GetOrder(), 1 + (kLength - 1) % 2);
  EXPECT_EQ(firstCopy->GetEndAtom()->GetIntType(), static_cast<int>(kLength - 1));
}

TEST(FragmentCopy, AdoptFragmentMerges) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "X");
  auto old = ZQIUPAC::BuildCarbonChain(*mol, 8, false);
  std::vector<ZQAtomBase*> oldAtoms = old->atoms;
  ZQAtomBase* oldFusion = Atom(*mol, 6, 1);
  ZQAtomBase* oldOther = Atom(*mol, 6, 1);
  old->SetLocant(MakeLocant(0x7f, 2, 1), oldFusion);
  old->SetLocant(MakeLocant(0x7f, 3, 1), oldOther);
  old->nitrogenAtom = oldOther;
  old->preferredAtom = oldOther;
  parser.fragment = std::move(old);
  auto ring = ZQIUPAC::BuildBenzeneRing(*mol, 0);
  ZQAtomBase* newFusion = Atom(*mol, 6, 1);
  ring->SetLocant(MakeLocant(0x7f, 2, 1), newFusion);
  std::vector<ZQAtomBase*> ringAtoms = ring->atoms;
  // The merge keeps the old slot count of 8 but sets atomCount to 6. Slots 0 to 5 come from the
  // ring and slots 6 and 7 from the old chain, and a new locant entry replaces an old one under
  // the same key.
  ASSERT_TRUE(parser.AdoptFragment(std::move(ring)));
  const ParseFragment& merged = *parser.fragment;
  ASSERT_EQ(merged.SlotCount(), 8u);
  EXPECT_EQ(merged.atomCount, 6u);
  for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(merged.atoms[i], ringAtoms[i]);
  EXPECT_EQ(merged.atoms[6], oldAtoms[6]);
  EXPECT_EQ(merged.atoms[7], oldAtoms[7]);
  EXPECT_EQ(merged.FindAtom(MakeLocant(0x7f, 2, 1)), newFusion);
  EXPECT_EQ(merged.FindAtom(MakeLocant(0x7f, 3, 1)), oldOther);
  // nitrogenAtom survives from the old fragment, while preferredAtom is cleared.
  EXPECT_EQ(merged.nitrogenAtom, oldOther);
  EXPECT_EQ(merged.preferredAtom, nullptr);
  // The searches walk the new fragment's six slots.
  EXPECT_EQ(SelectAttachmentAtom(1, parser.fragment.get(), 1, nullptr, 0), ringAtoms[5]);
}

TEST(FragmentCopy, NoFragmentIsRefused) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "X");
  MessageCapture capture;
  // Each refusal prints the name and then a caret line, which gives two pairs.
  // SetParentFragmentBuilder returns the previous builder so that it can be restored.
  EXPECT_FALSE(parser.AdoptFragment(nullptr));
  // A parent word that no builder answers.
  auto builder = ZQIUPAC::SetParentFragmentBuilder(
      [](ZQMolBase&, ZQIUPAC::TokenCode) -> std::unique_ptr<ParseFragment> { return nullptr; });
  EXPECT_FALSE(parser.AdoptParentRing(ZQIUPAC::Tok::CARBONYL));
  ZQIUPAC::SetParentFragmentBuilder(builder);
  EXPECT_EQ(capture.Take(), "Warning: X\nWarning: ^\nWarning: X\nWarning: ^\n");
  EXPECT_EQ(parser.fragment, nullptr);

  // With a parent builder installed, its fragment becomes current.
  auto previous = ZQIUPAC::SetParentFragmentBuilder(
      [](ZQMolBase& m, ZQIUPAC::TokenCode) { return ZQIUPAC::BuildCarbonChain(m, 2, false); });
  // A builder returning a two-carbon chain makes that chain the current fragment with two slots.
  EXPECT_TRUE(parser.AdoptParentRing(ZQIUPAC::Tok::CARBONYL));
  ZQIUPAC::SetParentFragmentBuilder(previous);
  ASSERT_NE(parser.fragment, nullptr);
  EXPECT_EQ(parser.fragment->SlotCount(), 2u);
}

}  // namespace
