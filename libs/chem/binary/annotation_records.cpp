/*
 * Binds annotations to the generic object-record read and write templates, and registers with a
 * handler the readers and writers for the "ZQAnnotation" group and the "ZQBaseZQAnnotation" object
 * pair.
 */
#include "chem/binary/annotation_records.h"

#include "chem/binary/record_dispatch.h"
#include "chem/binary/record_groups.h"

namespace ROVeza {

ZQBReturn ZQBReadAnnotationRecord(ZQPlatform::zqistream& in, ZQSystem::ZQAnnotation& target,
                                  ZQBinaryIOHandler& handler) {
  return ZQBReadObjectRecord<ZQSystem::ZQAnnotation>(in, target, handler);
}

bool ZQBWriteAnnotationRecord(ZQPlatform::zqostream& out, const ZQSystem::ZQAnnotation& source,
                              ZQBinaryIOHandler& handler) {
  return ZQBWriteObjectRecord<ZQSystem::ZQAnnotation>(out, source, handler);
}

}  // namespace ROVeza

namespace ZQSystem {

void ZQRegisterAnnotationIO(ROVeza::ZQBinaryIOHandler& handler) {
  handler.AddReader(ZQGroupReadFxn<ZQAnnotation, ZQAnnotation>("ZQAnnotation"));
  handler.AddReader(ZQBasePODReadFxn<ZQAnnotation>());
  // The group writer emits its parts in the order they are appended, so the generic data is
  // written before the kept records.
  ZQCollectWriteFxn<ZQAnnotation> group("ZQAnnotation", false);
  group.Append(new ZQAnnotationPODWriteFxn);
  // Records kept while an annotation was read go back after its data.
  group.Append(new ZQUnknownDataWriteFxn<ZQAnnotation>);
  handler.AddWriter(group);
  ZQRegisterObjectPair<ZQAnnotation>(handler, "ZQBaseZQAnnotation");
}

}  // namespace ZQSystem
