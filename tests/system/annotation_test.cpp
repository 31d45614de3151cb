/*
 * Tests check annotations: their default and set attributes, children stored as numbered data
 * entries beside a count, and the factory for each kind, whose entries are read back by tag.
 * Titles walks an annotation's child iterator and collects the titles, so child order and count
 * can be compared as one list.
 */
#include "system/annotation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/interface/message_capture.h"

using ZQSystem::ZQAnnotation;
using ZQSystem::ZQColor;

namespace {

std::vector<std::string> Titles(ZQSystem::ZQIterBase<ZQAnnotation>* children) {
  std::vector<std::string> titles;
  for (ZQSystem::ZQIterHolder<ZQAnnotation> it(children); it.IsValid(); ++it) titles.push_back(it->GetTitle());
  return titles;
}

TEST(AnnotationTest, DefaultsAndAttributes) {
  ZQAnnotation a;
  EXPECT_EQ(a.GetType(), 0);
  EXPECT_STREQ(a.GetTitle(), "");
  EXPECT_EQ(a.GetColor(), ZQColor(255, 255, 255, 255));
  EXPECT_TRUE(Titles(a.GetChildren()).empty());
  EXPECT_EQ(a.TypeId(), ZQSystem::ZQTypeIdOf<ZQAnnotation>());

  ZQAnnotation b(4, "box");
  EXPECT_EQ(b.GetType(), 4);
  EXPECT_STREQ(b.GetTitle(), "box");
  // The two-argument constructor already stores a colour entry before any SetColor call.
  EXPECT_TRUE(b.HasData("color"));
  b.SetColor(ZQColor(1, 2, 3, 4));
  EXPECT_EQ(b.GetColor(), ZQColor(1, 2, 3, 4));
  b.SetRender(2);
  EXPECT_EQ(b.GetRender(), 2);
  // A null title removes the title entry rather than storing an empty string, and the getter then
  // falls back to an empty string.
  b.SetTitle(nullptr);
  EXPECT_FALSE(b.HasData("title"));
  EXPECT_STREQ(b.GetTitle(), "");
}

TEST(AnnotationTest, Children) {
  ZQAnnotation parent(3, "p");
  for (const char* t : {"x", "y", "z"}) parent.AddChild(ZQAnnotation(1, t));
  // Each AddChild stores the child under its index as a name and keeps the running total in the
  // children entry.
  EXPECT_EQ(*parent.GetData<int>("children"), 3);
  for (const char* n : {"0", "1", "2"}) EXPECT_TRUE(parent.HasData(n)) << n;
  EXPECT_EQ(Titles(parent.GetChildren()), (std::vector<std::string>{"x", "y", "z"}));
  // The walk hands out copies.
  ZQSystem::ZQIterHolder<ZQAnnotation> it(parent.GetChildren());
  it->SetTitle("changed");
  EXPECT_STREQ(parent.GetData<ZQAnnotation>("0")->GetTitle(), "x");

  // A count beyond the entries held walks only as far as the data go.
  ZQAnnotation odd;
  odd.AddChild(ZQAnnotation(1, "only"));
  odd.SetData<int>(ZQSystem::ZQGetTag("children"), 2000000000);
  // The walk gives the one stored child and then a single default child with an empty title, not
  // two billion entries.
  EXPECT_EQ(Titles(odd.GetChildren()), (std::vector<std::string>{"only", ""}));
}

TEST(AnnotationTest, Kinds) {
  const float p[3] = {1, 2, 3};
  const float q[3] = {4, 5, 6};
  const ZQAnnotation k1 = ZQSystem::ZQMakeAnnotationKind1("s", p, 2.0f, nullptr);
  // With no hemi argument, the kind-1 factory stores no hemi entry at all.
  EXPECT_FALSE(k1.HasData("hemi"));
  EXPECT_EQ(*k1.GetData<float>(ZQSystem::ZQGetTag("r")), 2.0f);
  EXPECT_TRUE(ZQSystem::ZQMakeAnnotationKind1("s", p, 2.0f, q).HasData("hemi"));

  const ZQAnnotation k11 = ZQSystem::ZQMakeAnnotationKind11("label", p, "text");
  EXPECT_EQ(*k11.GetData<std::string>("t"), "text");
  EXPECT_TRUE(k11.HasData("f"));
  EXPECT_FALSE(*k11.GetData<bool>("f"));
  // No s or z argument is passed, yet the factory stores 1.0 and 1.5 under those tags.
  EXPECT_EQ(*k11.GetData<float>(ZQSystem::ZQGetTag("s")), 1.0f);
  EXPECT_EQ(*k11.GetData<float>(ZQSystem::ZQGetTag("z")), 1.5f);

  const float coords[6] = {0, 0, 0, 1, 1, 1};
  const ZQAnnotation k9 = ZQSystem::ZQMakeAnnotationKind9("m", coords, 2, 1, -3, 4, 0.5f, 0.25f, 5, 6);
  ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> c(k9.GetDataIter(ZQSystem::ZQGetTag("c")));
  ASSERT_TRUE(c.IsValid());
  EXPECT_EQ(c->Size(), 6u);
  EXPECT_EQ(*k9.GetData<unsigned>(ZQSystem::ZQGetTag("n")), 2u);
  EXPECT_EQ(*k9.GetData<int>("sgr"), -3);

  MessageCapture capture;
  const ZQAnnotation k2 = ZQSystem::ZQMakeAnnotationKind2("e", p, 1, 2, 3, p, q, p);
  // Building a kind-2 annotation prints the generic-data mismatch warning once, yet its centre
  // entry is still stored.
  EXPECT_EQ(capture.Take(), "Warning: data type mismatch found when using generic data\n");
  ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> centre(k2.GetDataIter(ZQSystem::ZQGetTag("c")));
  ASSERT_TRUE(centre.IsValid());
  EXPECT_EQ(centre->Size(), 3u);

  static const char kText[] = "pointer";
  const ZQAnnotation k12 = ZQSystem::ZQMakeAnnotationKind12("t", p, kText);
  EXPECT_EQ(ZQAnnotation(k12).GetType(), 12);
  EXPECT_TRUE(k12.HasData("t"));
}

}  // namespace
