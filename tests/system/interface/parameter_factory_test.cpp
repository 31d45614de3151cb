// The process-wide parameter factory: registration of the seven types,
// creation by exact type name, the initial state of a made parameter.

#include "system/interface/parameter_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "message_capture.h"
#include "system/interface/bool_parameter.h"
#include "system/interface/numeric_parameters.h"

using namespace ZQSystem;

namespace {

// Returns the process-wide factory after registering the types. Repeating the registration on
// every call does no harm, because registering a name again is refused and the first worker stays.
ZQSimpleFactory& RegisteredFactory() {
  ZQSimpleFactory& factory = ZQGetParameterFactory();
  ZQRegisterParameterTypes(factory);
  return factory;
}

}  // namespace

TEST(ParameterFactory, RepeatedRegistrationKeepsSevenTypes) {
  ZQSimpleFactory& factory = RegisteredFactory();
  EXPECT_EQ(&factory, &ZQGetParameterFactory());
  // Once the names exist, registration returns false, and the count remains seven.
  EXPECT_FALSE(ZQRegisterParameterTypes(factory));
  EXPECT_FALSE(ZQRegisterParameterTypes(ZQGetParameterFactory()));
  EXPECT_EQ(factory.Count(), 7u);
  for (const char* name : {"file", "param_file", "string", "double", "float", "bool", "int"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<ZQParameter> p(factory.Create(name));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetTypeName(), name);
  }
  // "unsigned_int" is not among the registered names, although its class exists.
  EXPECT_FALSE(factory.IsRegistered("unsigned_int"));
}

TEST(ParameterFactory, MadeParametersStartEmpty) {
  ZQSimpleFactory& factory = RegisteredFactory();
  std::unique_ptr<ZQParameter> p(factory.Create("int"));
  std::unique_ptr<ZQParameter> q(factory.Create("int"));
  ASSERT_NE(p, nullptr);
  // Each Create makes a distinct new object of the registered class.
  EXPECT_NE(p.get(), q.get());
  EXPECT_NE(dynamic_cast<ZQIntParameter*>(p.get()), nullptr);
  EXPECT_EQ(p->GetName(), "");
  EXPECT_EQ(p->GetBrief(), "");
  EXPECT_EQ(p->GetVisibility(), 0);
  EXPECT_EQ(p->GetOrder(), 0);
  EXPECT_EQ(p->GetKeyless(), 0u);
  EXPECT_FALSE(p->IsRequired());
  EXPECT_FALSE(p->IsList());
  EXPECT_FALSE(p->IsSet(0));
  EXPECT_EQ(p->GetValue(0), "");
  EXPECT_EQ(p->GetDefault(0), "");
  EXPECT_FALSE(ZQIterHolder<const std::string>(p->GetAliases()).IsValid());
  EXPECT_FALSE(ZQIterHolder<const ZQParameterRange>(p->GetLegalRanges()).IsValid());

  std::unique_ptr<ZQParameter> f(factory.Create("file"));
  EXPECT_FALSE(f->IsSet(0));
  // A file parameter with nothing set still reports a binary size of 8.
  EXPECT_EQ(f->BinarySize(), 8);
}

TEST(ParameterFactory, UnknownNamesGiveAWarningAndNull) {
  ZQSimpleFactory& factory = RegisteredFactory();
  MessageCapture messages;
  // Names match exactly and by case. A capital letter, a trailing blank or the empty name each
  // gives null and a warning quoting the text as given.
  for (const char* name : {"unsigned_int", "Int", "int ", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(factory.Create(name), nullptr);
    EXPECT_EQ(messages.Take(),
              std::string("Warning: ZQSimpleFactory.  Unknown classid ") + name + "\n");
  }
  EXPECT_EQ(factory.Count(), 7u);
}

TEST(ParameterFactory, RegisteringANameAgainKeepsTheFirstWorker) {
  ZQSimpleFactory& factory = RegisteredFactory();
  // Registering "int" again, even with another class, is refused, and Create keeps making the
  // first type.
  EXPECT_FALSE(factory.Register<ZQBoolParameter>("int"));
  std::unique_ptr<ZQParameter> p(factory.Create("int"));
  EXPECT_EQ(p->GetTypeName(), "int");

  // A factory of its own, cleared: nothing left to make.
  ZQSimpleFactory local;
  EXPECT_TRUE(local.Register<ZQUIntParameter>("unsigned_int"));
  std::unique_ptr<ZQParameter> u(local.Create("unsigned_int"));
  EXPECT_EQ(u->GetTypeName(), "unsigned_int");
  local.Clear();
  EXPECT_EQ(local.Count(), 0u);
  // MessageCapture makes the unknown-class warning non-fatal, so Create on the cleared factory can
  // return null without ending the process.
  MessageCapture messages;
  EXPECT_EQ(local.Create("unsigned_int"), nullptr);
}

TEST(ParameterFactory, WorkersCopyThemselves) {
  ZQFactoryWorker<ZQParameter, ZQBoolParameter> worker;
  // CreateCopy gives a new worker of the same kind, which can make parameters on its own.
  std::unique_ptr<ZQFactoryWorkerBase<ZQParameter>> copy(worker.CreateCopy());
  std::unique_ptr<ZQParameter> p(copy->Create());
  EXPECT_EQ(p->GetTypeName(), "bool");
}
