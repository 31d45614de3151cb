#pragma once
// A handler holding the records built so far in the order of the standard
// set: the molecule records, the container and header records, the grids
// and the annotations.

#include "chem/binary/annotation_records.h"
#include "chem/binary/grid_records.h"
#include "chem/binary/mol_record.h"
#include "chem/binary/object_records.h"

namespace binary_test {

inline void RegisterStandardRecords(ROVeza::ZQBinaryIOHandler& handler) {
  ROVeza::ZQRegisterMolRecordIO(handler);
  ROVeza::ZQRegisterContainerRecordIO(handler);
  ROVeza::ZQRegisterGridRecordIO(handler);
  ZQSystem::ZQRegisterAnnotationIO(handler);
}

inline ROVeza::ZQBinaryIOHandler& StandardHandler() {
  static ROVeza::ZQBinaryIOHandler* handler = [] {
    auto* h = new ROVeza::ZQBinaryIOHandler;
    RegisterStandardRecords(*h);
    return h;
  }();
  return *handler;
}

}  // namespace binary_test
