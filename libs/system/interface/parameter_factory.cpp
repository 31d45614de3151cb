/*
 * Implements the parameter factory. Create looks a type name up in the map and asks its worker for
 * a new parameter, and Clear and the destructor delete the workers. ZQGetParameterFactory hands
 * out the one shared registry, which ZQRegisterParameterTypes fills.
 */
#include "system/interface/parameter_factory.h"

#include "platform/once.h"
#include "system/error_handler.h"
#include "system/interface/bool_parameter.h"
#include "system/interface/file_parameter.h"
#include "system/interface/numeric_parameters.h"
#include "system/interface/string_parameter.h"

namespace ZQSystem {

ZQSimpleFactory::~ZQSimpleFactory() { Clear(); }

ZQParameter* ZQSimpleFactory::Create(const std::string& name) const {
  const auto found = m_workers.find(name);
  if (found == m_workers.end()) {
    ZQGlobalErrorHandler.Warning("ZQSimpleFactory.  Unknown classid %s", name.c_str());
    return nullptr;
  }
  // A registered name with a null worker is reported as an error rather than a warning, and it
  // also yields null.
  if (found->second == nullptr) {
    ZQGlobalErrorHandler.Error("NULL pointer in Factory Registry");
    return nullptr;
  }
  return found->second->Create();
}

void ZQSimpleFactory::Clear() {
  for (auto& entry : m_workers) delete entry.second;
  m_workers.clear();
}

ZQSimpleFactory& ZQGetParameterFactory() {
  static ZQPlatform::ZQOnceStatic<ZQSimpleFactory> factory;
  return *factory.Get();
}

bool ZQRegisterParameterTypes(ZQSimpleFactory& factory) {
  factory.Register<ZQFileParameter>(ZQFileParameter::TypeName);
  factory.Register<ZQParamFileParameter>(ZQParamFileParameter::TypeName);
  factory.Register<ZQStringParameter>(ZQStringParameter::TypeName);
  factory.Register<ZQDoubleParameter>(ZQDoubleParameter::TypeName);
  factory.Register<ZQFloatParameter>(ZQFloatParameter::TypeName);
  factory.Register<ZQBoolParameter>(ZQBoolParameter::TypeName);
  // Only this last result is returned, so a clash on an earlier name goes unnoticed.
  return factory.Register<ZQIntParameter>(ZQIntParameter::TypeName);
}

}  // namespace ZQSystem
