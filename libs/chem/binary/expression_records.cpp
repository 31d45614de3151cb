/*
 * Encodes query match expressions as "ZQExprBase" records, and a query molecule's atom and bond
 * expressions as one "ZQQMolExprs" record. The expression writer puts the kind byte and that
 * kind's data into a scratch stream, then emits it as one collected record; And, Or and Not nest
 * their children as full expression records, recursively. The reader follows the same path,
 * reading children from a scratch stream over the rest of the payload. One-byte kinds share
 * ValueOf and MakeOneByte, and kinds without a built-in case fall back to a 35-slot hook table
 * filled by ZQBInstallExprKind. The molecule reader pairs expressions with atoms and bonds by
 * iteration order alone, so the graph must already be read in the same order.
 */
#include "chem/binary/expression_records.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "chem/binary/mol_record_support.h"
#include "chem/binary/record_dispatch.h"
#include "chem/binary/scratch_streams.h"
#include "chem/notation/query_expressions.h"
#include "system/error_handler.h"
#include "system/iterator.h"

namespace ROVeza {

using ZQPlatform::zqistream;
using ZQPlatform::zqostream;

namespace {

// A function-local static is built on first use, so ZQBInstallExprKind can fill it during static
// start-up. Kinds 35 and above have no slot.
std::array<ZQBExprKindHooks, 35>& KindHooks() {
  static std::array<ZQBExprKindHooks, 35> hooks;
  return hooks;
}

// Leaves value untouched when expr is not of dynamic type T, so ValueOf returns 0 for a class that
// does not match its kind.
template <class T>
bool LeafValue(const ZQExprBase& expr, int& value) {
  if (auto* leaf = dynamic_cast<const T*>(&expr)) {
    value = leaf->Value();
    return true;
  }
  return false;
}

// The stored integer of a one-value kind (the flag for kinds 7 and 16).
int ValueOf(const ZQExprBase& expr) {
  int v = 0;
  switch (expr.Kind()) {
    case ZQKindElement: LeafValue<ZQElementExpr>(expr, v); break;
    case ZQKindAromatic: LeafValue<ZQAromaticExpr>(expr, v); break;
    case ZQKindMass: LeafValue<ZQMassExpr>(expr, v); break;
    case ZQKindHCount: LeafValue<ZQHCountExpr>(expr, v); break;
    case ZQKindCharge: LeafValue<ZQChargeExpr>(expr, v); break;
    case ZQKindConnect: LeafValue<ZQConnectExpr>(expr, v); break;
    // A degree kind may be held by either class; the || stops at the first class that matches.
    case ZQKindDegree: LeafValue<ZQDegreeExpr>(expr, v) || LeafValue<ZQHvyDegreeExpr>(expr, v); break;
    case ZQKindMinDegree: LeafValue<ZQMinDegreeExpr>(expr, v); break;
    case ZQKindImplicit: LeafValue<ZQImplicitExpr>(expr, v); break;
    case ZQKindRing: LeafValue<ZQRingExpr>(expr, v); break;
    case ZQKindSize: LeafValue<ZQSizeExpr>(expr, v); break;
    case ZQKindRingBondCount: LeafValue<ZQRingBondCountExpr>(expr, v); break;
    case ZQKindValence: LeafValue<ZQValenceExpr>(expr, v); break;
    case ZQKindHyb: LeafValue<ZQHybExpr>(expr, v); break;
    case ZQKindStereo: LeafValue<ZQStereoExpr>(expr, v); break;
    case ZQKindBondOrder: LeafValue<ZQBondOrderExpr>(expr, v); break;
    case ZQKindIntType: LeafValue<ZQIntTypeExpr>(expr, v); break;
    case ZQKindSymClass: LeafValue<ZQSymClassExpr>(expr, v); break;
    // Any other kind uses its installed value hook; with none installed the value stays 0.
    default:
      if (expr.Kind() < KindHooks().size() && KindHooks()[expr.Kind()].value)
        v = KindHooks()[expr.Kind()].value(expr);
      break;
  }
  return v;
}

// The expression of a one-byte kind. The byte of the hydrogen count,
// charge and ring size is signed: their positive values never reach 128,
// and a negative charge must come back negative.
ZQExprBase* MakeOneByte(unsigned kind, unsigned char byte) {
  // Example: byte 0xFF gives u = 255 and s = -1, so a charge of -1, written as byte 255, reads
  // back as -1.
  const int u = byte;
  const int s = static_cast<signed char>(byte);
  switch (kind) {
    case ZQKindElement: return new ZQElementExpr(u);
    // Any nonzero byte reads as true.
    case ZQKindAromatic: return new ZQAromaticExpr(u != 0);
    case ZQKindMass: return new ZQMassExpr(u);
    case ZQKindHCount: return new ZQHCountExpr(s);
    case ZQKindCharge: return new ZQChargeExpr(s);
    case ZQKindConnect: return new ZQConnectExpr(u);
    case ZQKindDegree: return new ZQDegreeExpr(u);
    case ZQKindMinDegree: return new ZQMinDegreeExpr(u);
    case ZQKindImplicit: return new ZQImplicitExpr(u);
    case ZQKindRing: return new ZQRingExpr(u != 0);
    case ZQKindSize: return new ZQSizeExpr(s);
    case ZQKindRingBondCount: return new ZQRingBondCountExpr(u);
    case ZQKindValence: return new ZQValenceExpr(u);
    case ZQKindHyb: return new ZQHybExpr(u);
    case ZQKindStereo: return new ZQStereoExpr(u);
    case ZQKindBondOrder: return new ZQBondOrderExpr(u);
    default:
      // A hook maker gets the unsigned byte value; with no hook the caller receives null.
      if (kind < KindHooks().size() && KindHooks()[kind].make) return KindHooks()[kind].make(u);
      return nullptr;
  }
}

// Kinds whose data is one value byte after the kind byte; both the writer's and the reader's
// default branch use this list.
bool IsOneByteKind(unsigned kind) {
  switch (kind) {
    case ZQKindElement: case ZQKindAromatic: case ZQKindMass: case ZQKindHCount: case ZQKindMinHCount:
    case ZQKindCharge: case ZQKindConnect: case ZQKindDegree: case ZQKindMinDegree: case ZQKindImplicit:
    case ZQKindRing: case ZQKindSize: case ZQKindRingBondCount: case ZQKindValence: case ZQKindHyb:
    case ZQKindStereo: case ZQKindBondOrder:
      return true;
    default:
      return false;
  }
}

// Unchecked casts: the caller must pass an And or Or expression, and the writer dereferences the
// child pointers.
const ZQExprBase* Left(const ZQExprBase& e) { return static_cast<const ZQBinaryExpr&>(e).Left(); }
const ZQExprBase* Right(const ZQExprBase& e) { return static_cast<const ZQBinaryExpr&>(e).Right(); }

}  // namespace

// A kind outside 0 to 34 is ignored, yet the call still returns true.
bool ZQBInstallExprKind(unsigned kind, const ZQBExprKindHooks& hooks) {
  if (kind < KindHooks().size()) KindHooks()[kind] = hooks;
  return true;
}

ZQBReturn ZQBReadExprRecord(zqistream& in, ZQExprBase*& result, ZQBinaryIOHandler& handler) {
  // Cleared first, so a record that no reader takes leaves result null.
  result = nullptr;
  return ZQBReadObjectRecord<ZQExprBase*>(in, result, handler);
}

bool ZQBWriteExprRecord(zqostream& out, const ZQExprBase& expr, ZQBinaryIOHandler& handler) {
  return ZQBWriteObjectRecord<ZQExprBase>(out, expr, handler);
}

// Order matters: the graph goes first so that, on reading, atoms and bonds exist before the
// expressions are paired with them; kept unknown records follow.
ZQSystem::ZQCollectWriteFxn<ZQQMolBase> ZQQMolBaseGroupWriter() {
  ZQSystem::ZQCollectWriteFxn<ZQQMolBase> group("ZQQMolBase", false);
  group.Append(new ZQSystem::ZQTransmogWriteFxn<ZQQMolBase, ZQMolBase>);
  group.Append(new ZQSystem::ZQQMolExprWriteFxn);
  group.Append(new ZQSystem::ZQUnknownDataWriteFxn<ZQQMolBase>);
  return group;
}

}  // namespace ROVeza

namespace ZQSystem {

using ROVeza::ZQBReturn;
using ROVeza::ZQExprBase;
using ZQPlatform::zqistream;
using ZQPlatform::zqostream;

bool ZQExprWriteFxn::Write(zqostream& out, const ZQExprBase& expr, ROVeza::ZQBinaryIOHandler& handler) const {
  // The body is built whole in memory, then handed to ZQBWriteCollectedRecord under this writer's
  // tag.
  ROVeza::ZQBScratchOut collected;
  zqostream& body = collected.Stream();
  const unsigned kind = expr.Kind();
  // The kind code is stored in a single byte.
  const unsigned char kindByte = static_cast<unsigned char>(kind);
  body.WriteBytes(&kindByte, 1);
  switch (kind) {
    case ROVeza::ZQKindAnd:
    case ROVeza::ZQKindOr:
      // Children go out as full nested records, so nesting depth follows the depth of the
      // expression tree.
      ROVeza::ZQBWriteExprRecord(body, *ROVeza::Left(expr), handler);
      ROVeza::ZQBWriteExprRecord(body, *ROVeza::Right(expr), handler);
      break;
    case ROVeza::ZQKindNot:
      ROVeza::ZQBWriteExprRecord(body, *static_cast<const ROVeza::ZQNotExpr&>(expr).Child(), handler);
      break;
    case ROVeza::ZQKindAromElem: {
      const auto& e = static_cast<const ROVeza::ZQAromElemExpr&>(expr);
      const unsigned char bytes[2] = {static_cast<unsigned char>(e.Element()),
                                      static_cast<unsigned char>(e.Aromatic() ? 1 : 0)};
      body.WriteBytes(bytes, 2);
      break;
    }
    case ROVeza::ZQKindIntType:
    case ROVeza::ZQKindSymClass: {
      // The mark records the writer's byte order; the value bytes are written native, and the
      // reader swaps them when the mark says so.
      const unsigned char mark = ROVeza::ZQBIntByteOrderMark();
      const int32_t value = ROVeza::ValueOf(expr);
      body.WriteBytes(&mark, 1);
      body.WriteBytes(&value, 4);
      break;
    }
    case ROVeza::ZQKindStringType: {
      const std::string& text = static_cast<const ROVeza::ZQStringTypeExpr&>(expr).Text();
      // No terminator is written; the reader cuts the text at its first NUL byte.
      ROVeza::ZQBWriteDataLength32(body, static_cast<uint32_t>(text.size()));
      body.WriteBytes(text.data(), static_cast<uint32_t>(text.size()));
      break;
    }
    // These kinds carry only their kind byte.
    case ROVeza::ZQKindConst:
    case ROVeza::ZQKindRecurs:
    case ROVeza::ZQKindDefaultEdge:
    case ROVeza::ZQKindMetal:
    case ROVeza::ZQKindHalogen:
      break;
    default:
      if (ROVeza::IsOneByteKind(kind)) {
        const unsigned char byte = static_cast<unsigned char>(ROVeza::ValueOf(expr));
        body.WriteBytes(&byte, 1);
      } else {
        // The record still goes out holding only its kind byte, and the reader turns it into a
        // null result.
        ZQGlobalErrorHandler.Warning("attempt to write unknown expression to ZQBinary file");
      }
      break;
  }
  ROVeza::ZQBWriteCollectedRecord(out, Tag(), collected.Stream().GetString());
  return true;
}

ZQBReturn ZQExprReadFxn::Read(zqistream& in, ZQExprBase*& result, uint32_t sizeLow, uint32_t sizeHigh,
                              ROVeza::ZQBinaryIOHandler& handler) const {
  result = nullptr;
  ROVeza::ZQBPayloadBytes payload;
  // A payload that cannot be loaded gives ZQBIncorrectSize; an empty one succeeds with a null
  // result.
  if (!payload.Load(in, sizeLow, sizeHigh)) return ROVeza::ZQBIncorrectSize;
  if (payload.Size() == 0) return ROVeza::ZQBSuccess;
  const unsigned char* p = payload.Data();
  const unsigned char* end = payload.End();
  // p now points past the kind byte; left counts the data bytes after it.
  const unsigned kind = *p++;
  const std::size_t left = static_cast<std::size_t>(end - p);
  switch (kind) {
    case ROVeza::ZQKindAnd:
    case ROVeza::ZQKindOr:
    case ROVeza::ZQKindNot: {
      // Both children are read in sequence from one stream over the remaining bytes: first child,
      // then second.
      ROVeza::ZQBScratchIn children(p, static_cast<uint32_t>(left));
      ZQExprBase* first = nullptr;
      ROVeza::ZQBReadExprRecord(children.Stream(), first, handler);
      // Owned so that the first child is freed when the second is missing. A missing child leaves
      // result null but still returns success.
      std::unique_ptr<ZQExprBase> a(first);
      if (!a) break;
      if (kind == ROVeza::ZQKindNot) {
        result = new ROVeza::ZQNotExpr(a.release());
        break;
      }
      ZQExprBase* second = nullptr;
      ROVeza::ZQBReadExprRecord(children.Stream(), second, handler);
      std::unique_ptr<ZQExprBase> b(second);
      if (!b) break;
      if (kind == ROVeza::ZQKindAnd)
        result = new ROVeza::ZQAndExpr(a.release(), b.release());
      else
        result = new ROVeza::ZQOrExpr(a.release(), b.release());
      break;
    }
    case ROVeza::ZQKindConst: result = new ROVeza::ZQConstExpr; break;
    case ROVeza::ZQKindDefaultEdge: result = new ROVeza::ZQDefaultEdgeExpr; break;
    case ROVeza::ZQKindMetal: result = new ROVeza::ZQMetalExpr; break;
    case ROVeza::ZQKindHalogen: result = new ROVeza::ZQHalogenExpr; break;
    case ROVeza::ZQKindRecurs:
      ZQGlobalErrorHandler.Fatal("Recurs not implemented yet, dammit!");
      break;
    case ROVeza::ZQKindAromElem:
      // On disk the element byte comes first, then the aromatic flag; the constructor takes them
      // in the other order.
      if (left >= 2) result = new ROVeza::ZQAromElemExpr(p[1] != 0, p[0]);
      break;
    case ROVeza::ZQKindIntType:
    case ROVeza::ZQKindSymClass: {
      // Needs the mark byte plus four value bytes.
      if (left < 5) break;
      unsigned char bytes[4] = {p[1], p[2], p[3], p[4]};
      // Reverses the four bytes when the mark asks for it: 01 02 03 04 becomes 04 03 02 01 before
      // the copy into the native int.
      if (ROVeza::ZQBIntNeedsSwap(p[0])) std::swap(bytes[0], bytes[3]), std::swap(bytes[1], bytes[2]);
      int32_t value = 0;
      std::memcpy(&value, bytes, 4);
      if (kind == ROVeza::ZQKindIntType)
        result = new ROVeza::ZQIntTypeExpr(value);
      else
        result = new ROVeza::ZQSymClassExpr(value);
      break;
    }
    case ROVeza::ZQKindStringType: {
      uint64_t length = 0;
      // The length must be nonzero and fit in the bytes that remain; otherwise the result stays
      // null.
      if (!ROVeza::ZQBTakeLength(p, end, length) || length == 0 || length > static_cast<uint64_t>(end - p)) break;
      std::string text(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
      // Cuts at the first NUL: stored bytes "ab\0c" give "ab".
      text.resize(std::strlen(text.c_str()));
      result = new ROVeza::ZQStringTypeExpr(text);
      break;
    }
    default:
      // A one-byte kind with no value byte gives a null result.
      if (ROVeza::IsOneByteKind(kind) && left >= 1) result = ROVeza::MakeOneByte(kind, p[0]);
      break;
  }
  // Once the payload has loaded, every decode failure still reports success, so callers must test
  // result for null.
  return ROVeza::ZQBSuccess;
}

bool ZQQMolExprWriteFxn::Write(zqostream& out, const ROVeza::ZQQMolBase& mol,
                               ROVeza::ZQBinaryIOHandler& handler) const {
  // Every atom and bond is checked before anything is written, so a missing expression writes no
  // record at all rather than a partial one.
  for (ZQIterHolder<ROVeza::ZQQAtomBase> a(mol.IterQAtoms()); !a.AtEnd(); ++a)
    if (!a->GetExpr()) {
      ZQGlobalErrorHandler.Warning("unable to write ZQQMolBase -- missing atom expression");
      return false;
    }
  for (ZQIterHolder<ROVeza::ZQQBondBase> b(mol.IterQBonds()); !b.AtEnd(); ++b)
    if (!b->GetExpr()) {
      ZQGlobalErrorHandler.Warning("unable to write ZQQMolBase -- mising bond expression");
      return false;
    }
  ROVeza::ZQBScratchOut collected;
  // Atoms first, then bonds: the same order the reader pairs them in.
  for (ZQIterHolder<ROVeza::ZQQAtomBase> a(mol.IterQAtoms()); !a.AtEnd(); ++a)
    ROVeza::ZQBWriteExprRecord(collected.Stream(), *a->GetExpr(), handler);
  for (ZQIterHolder<ROVeza::ZQQBondBase> b(mol.IterQBonds()); !b.AtEnd(); ++b)
    ROVeza::ZQBWriteExprRecord(collected.Stream(), *b->GetExpr(), handler);
  ROVeza::ZQBWriteCollectedRecord(out, Tag(), collected.Stream().GetString());
  return true;
}

ZQBReturn ZQQMolExprReadFxn::Read(zqistream& in, ROVeza::ZQQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                                  ROVeza::ZQBinaryIOHandler& handler) const {
  ROVeza::ZQBPayloadBytes payload;
  if (!payload.Load(in, sizeLow, sizeHigh)) return ROVeza::ZQBIncorrectSize;
  // The payload is read whole, then parsed from memory.
  ROVeza::ZQBScratchIn nested(payload.Data(), payload.Size());
  zqistream& s = nested.Stream();
  const auto readInto = [&](ROVeza::ZQQBase& item) -> ZQBReturn {
    // Running out of records before every atom and bond has one gives ZQBIncorrectSize; records
    // left over after the last bond are ignored.
    if (s.AtEnd()) return ROVeza::ZQBIncorrectSize;
    ZQExprBase* read = nullptr;
    const ZQBReturn r = ROVeza::ZQBReadExprRecord(s, read, handler);
    std::unique_ptr<ZQExprBase> owned(read);
    if (r != ROVeza::ZQBSuccess) return r;
    item.SetExpr(owned.get());
    return ROVeza::ZQBSuccess;
  };
  // The atoms and bonds must already exist, in the order they were written.
  for (ZQIterHolder<ROVeza::ZQQAtomBase> a(mol.IterQAtoms()); !a.AtEnd(); ++a)
    if (const ZQBReturn r = readInto(*a.Target()); r != ROVeza::ZQBSuccess) return r;
  for (ZQIterHolder<ROVeza::ZQQBondBase> b(mol.IterQBonds()); !b.AtEnd(); ++b)
    if (const ZQBReturn r = readInto(*b.Target()); r != ROVeza::ZQBSuccess) return r;
  return ROVeza::ZQBSuccess;
}

}  // namespace ZQSystem
