#pragma once
// Annotations in the binary format: the group "ZQAnnotation" holding the
// annotation's generic data as one "ZQBasePOD" record (and the records kept
// while it was read, written back after it), and the object record
// "ZQBaseZQAnnotation" for an annotation held as generic data of another
// object, which is how children nest.

#include "chem/binary/binary_io_handler.h"
#include "chem/binary/generic_data.h"
#include "chem/binary/object_records.h"
#include "system/annotation.h"

namespace ROVeza {

ZQBReturn ZQBReadAnnotationRecord(ZQPlatform::zqistream& in, ZQSystem::ZQAnnotation& target,
                                  ZQBinaryIOHandler& handler);
bool ZQBWriteAnnotationRecord(ZQPlatform::zqostream& out, const ZQSystem::ZQAnnotation& source,
                              ZQBinaryIOHandler& handler);

template <>
struct ZQObjectRecordValue<ZQSystem::ZQAnnotation> {
  static bool Write(ZQPlatform::zqostream& out, const ZQSystem::ZQAnnotation& v, ZQBinaryIOHandler& h) {
    return ZQBWriteAnnotationRecord(out, v, h);
  }
  static ZQBReturn Read(ZQPlatform::zqistream& in, ZQSystem::ZQAnnotation& v, ZQBinaryIOHandler& h) {
    return ZQBReadAnnotationRecord(in, v, h);
  }
};

}  // namespace ROVeza

namespace ZQSystem {

// The annotation's generic-data writer ("ZQBasePOD").
class ZQAnnotationPODWriteFxn final : public ZQBaseWriteFxn<ZQAnnotation> {
 public:
  ZQAnnotationPODWriteFxn* CreateCopy() const override { return new ZQAnnotationPODWriteFxn(*this); }
};

// Registers, in this order: the "ZQAnnotation" group reader, the
// generic-data reader for annotations, the "ZQAnnotation" group writer (the
// generic data, then the kept records) and the "ZQBaseZQAnnotation" object
// pair.
void ZQRegisterAnnotationIO(ROVeza::ZQBinaryIOHandler& handler);

}  // namespace ZQSystem
