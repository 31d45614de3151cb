// The parameter model: text-stored settings, the one-word rule, index
// accessors, the two stores (texts and typed lists) and Load, Get and
// GetTypedSettings, Clone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "system/interface/numeric_parameters.h"
#include "system/interface/string_parameter.h"

using namespace ZQSystem;

namespace {

// The holder takes the iterator, and every text it yields is collected in order.
std::vector<std::string> Walk(ZQIterBase<const std::string>* iter) {
  ZQIterHolder<const std::string> holder(iter);
  std::vector<std::string> texts;
  for (; holder.IsValid(); ++holder) texts.push_back(*holder);
  return texts;
}

}  // namespace

TEST(ParameterModel, NameAndAliasAreSingleWords) {
  ZQStringParameter p;
  // Names are trimmed of surrounding whitespace. A text with an inner blank, or one that is only
  // whitespace, is refused and the previous name is kept.
  EXPECT_TRUE(p.SetName("  -out\t"));
  EXPECT_EQ(p.GetName(), "-out");
  EXPECT_FALSE(p.SetName("-out file"));
  EXPECT_FALSE(p.SetName(""));
  EXPECT_FALSE(p.SetName(" \t\n"));
  EXPECT_EQ(p.GetName(), "-out");

  EXPECT_TRUE(p.AddAlias("-o"));
  // Aliases are trimmed too, and a repeated alias is stored again rather than merged.
  EXPECT_TRUE(p.AddAlias(" -o\n"));
  EXPECT_FALSE(p.AddAlias("-o -x"));
  EXPECT_EQ(Walk(p.GetAliases()), (std::vector<std::string>{"-o", "-o"}));
}

TEST(ParameterModel, TextSettingsAreStoredAsGiven) {
  ZQStringParameter p;
  EXPECT_TRUE(p.SetBrief("Output file"));
  EXPECT_TRUE(p.SetRequired(true));
  EXPECT_TRUE(p.SetKeyless(2));
  EXPECT_TRUE(p.SetVisibility(7));  // not tested against the three levels
  EXPECT_TRUE(p.SetOrder(-3));
  EXPECT_TRUE(p.SetElement("elem"));
  EXPECT_TRUE(p.SetCommand("cmd"));
  EXPECT_TRUE(p.SetList(true));
  EXPECT_TRUE(p.AddDetailLine("first"));
  // An empty detail line is kept as its own entry.
  EXPECT_TRUE(p.AddDetailLine(""));
  EXPECT_TRUE(p.AddLegalValue("a*"));
  EXPECT_TRUE(p.AddIllegalValue("ab"));
  EXPECT_EQ(p.GetBrief(), "Output file");
  EXPECT_TRUE(p.IsRequired());
  EXPECT_EQ(p.GetKeyless(), 2u);
  EXPECT_EQ(p.GetVisibility(), 7);
  EXPECT_EQ(p.GetOrder(), -3);
  EXPECT_EQ(p.GetElement(), "elem");
  EXPECT_EQ(p.GetCommand(), "cmd");
  EXPECT_TRUE(p.IsList());
  EXPECT_EQ(Walk(p.GetDetailLines()), (std::vector<std::string>{"first", ""}));
  EXPECT_EQ(Walk(p.GetLegalValues()), (std::vector<std::string>{"a*"}));
  EXPECT_EQ(Walk(p.GetIllegalValues()), (std::vector<std::string>{"ab"}));

  // Ranges are stored unchecked by the text layer; read only when a value
  // is tested.
  ZQIntParameter n;
  EXPECT_TRUE(n.AddLegalRange("x", "inf"));
  EXPECT_TRUE(n.AddIllegalRange("1", "2"));
  ZQIterHolder<const ZQParameterRange> ranges(n.GetLegalRanges());
  ASSERT_TRUE(ranges.IsValid());
  // The range's two texts come back unchanged as the pair's first and second.
  EXPECT_EQ(ranges->first, "x");
  EXPECT_EQ(ranges->second, "inf");
  ++ranges;
  EXPECT_FALSE(ranges.IsValid());
}

TEST(ParameterModel, IndexAccessorsBeyondTheEnd) {
  ZQStringParameter p;
  EXPECT_EQ(p.GetDefault(0), "");
  p.AddValue("a");
  p.AddValue("b");
  EXPECT_EQ(p.GetValue(1), "b");
  EXPECT_EQ(p.GetValue(3), "");
  // Any index past the end, up to the largest unsigned, gives an empty text.
  EXPECT_EQ(p.GetValue(~0u), "");
  std::string out = "untouched";
  EXPECT_FALSE(p.GetTypedValue(out, 0));  // texts are not loaded yet
  EXPECT_EQ(out, "untouched");
}

TEST(ParameterModel, TextsAreNotSetUntilLoaded) {
  ZQIntParameter p;
  // SetValue trims and stores the text, but HasValue and IsSet stay false until Load converts it.
  EXPECT_TRUE(p.SetValue(" 7 "));
  EXPECT_EQ(p.GetValue(0), "7");
  EXPECT_FALSE(p.HasValue(0));
  EXPECT_FALSE(p.IsSet(0));
  EXPECT_TRUE(p.Load());
  EXPECT_TRUE(p.HasValue(0));
  EXPECT_TRUE(p.IsSet(0));

  ZQIntParameter d;
  d.SetDefault("5");
  // LoadDefault alone makes index 0 count as set while HasValue stays false, and Get then falls
  // back to the default.
  EXPECT_TRUE(d.LoadDefault());
  EXPECT_TRUE(d.IsSet(0));
  EXPECT_FALSE(d.HasValue(0));
  int v = 0;
  EXPECT_TRUE(d.Get(v, 0));
  EXPECT_EQ(v, 5);
}

// Get takes index i from the values when they reach that far, and otherwise index i of the
// defaults. Index 1 gives "d1" because only one value exists; index 2 finds neither and leaves out
// untouched.
TEST(ParameterModel, GetTakesTheSameIndexInValuesThenDefaults) {
  ZQStringParameter p;
  p.SetValue("a");
  p.SetDefault("d0");
  p.AddDefault("d1");
  ASSERT_TRUE(p.Load());
  std::string out;
  EXPECT_TRUE(p.Get(out, 0));
  EXPECT_EQ(out, "a");
  EXPECT_TRUE(p.Get(out, 1));
  EXPECT_EQ(out, "d1");
  out = "kept";
  EXPECT_FALSE(p.Get(out, 2));
  EXPECT_EQ(out, "kept");
}

TEST(ParameterModel, LoadSkipsDefaultsWhenValuesFail) {
  // A float text of 1e39 is stored as the text of an infinity, which does
  // not convert back: a text that fails to load.
  ZQFloatParameter p;
  p.SetValue("1");
  p.SetDefault("1e39");
  // The value loads, but the default text fails, so Load returns false and no default is loaded.
  EXPECT_FALSE(p.Load());
  EXPECT_TRUE(p.HasValue(0));
  EXPECT_FALSE(p.HasDefault(0));

  ZQFloatParameter q;
  q.SetDefault("2");
  ASSERT_TRUE(q.LoadDefault());
  q.SetValue("1e39");
  q.SetDefault("3");
  // The failing value stops Load before LoadDefault runs. The typed default is therefore still 2
  // from the earlier load, while its text is already "3.000000".
  EXPECT_FALSE(q.Load());
  EXPECT_FALSE(q.HasValue(0));
  float v = 0;
  EXPECT_TRUE(q.Get(v, 0));
  EXPECT_EQ(v, 2.0f);  // LoadDefault was not run
  EXPECT_EQ(q.GetDefault(0), "3.000000");
}

TEST(ParameterModel, TypedSettingsPreferValues) {
  ZQIntParameter p;
  {
    // Nothing is loaded, so the iterator is invalid from the start.
    ZQIterHolder<const int> none(p.GetTypedSettings());
    EXPECT_FALSE(none.IsValid());
  }
  p.SetDefault("4");
  p.Load();
  {
    // With only defaults loaded, the settings are the defaults.
    ZQIterHolder<const int> settings(p.GetTypedSettings());
    ASSERT_TRUE(settings.IsValid());
    EXPECT_EQ(*settings, 4);
  }
  p.SetValue("9");
  p.AddValue("8");
  p.Load();
  // Once values are loaded, the settings are the values alone, in order, without the default.
  ZQIterHolder<const int> settings(p.GetTypedSettings());
  std::vector<int> seen;
  for (; settings.IsValid(); ++settings) seen.push_back(*settings);
  EXPECT_EQ(seen, (std::vector<int>{9, 8}));
}

TEST(ParameterModel, CloneSharesNothing) {
  auto source = std::make_unique<ZQIntParameter>();
  source->SetName("-n");
  source->AddAlias("-num");
  source->SetValue("3");
  source->SetDefault("1");
  source->AddLegalRange("0", "10");
  source->Load();

  // Clone copies the class and every setting. Changes to the clone leave the source alone, and the
  // clone keeps its settings after the source is destroyed.
  std::unique_ptr<ZQParameter> clone(source->Clone());
  EXPECT_EQ(clone->GetTypeName(), "int");
  EXPECT_EQ(dynamic_cast<ZQIntParameter*>(clone.get())->GetClassTypeId(), source->GetClassTypeId());
  clone->SetName("-m");
  clone->SetValue("4");
  clone->Load();
  EXPECT_EQ(source->GetName(), "-n");
  EXPECT_EQ(source->GetValue(0), "3");
  EXPECT_TRUE(source->HasSetting("3"));

  source.reset();
  EXPECT_EQ(clone->GetValue(0), "4");
  EXPECT_EQ(clone->GetDefault(0), "1");
  EXPECT_EQ(Walk(clone->GetAliases()), (std::vector<std::string>{"-num"}));
  EXPECT_TRUE(clone->IsLegal("10"));
  EXPECT_FALSE(clone->IsLegal("11"));
  EXPECT_TRUE(clone->HasSetting("4"));
}
