#pragma once
// NrbfWriter: appends MS-NRBF records to a byte buffer, laid out exactly as the .NET binary formatter
// lays them out (little-endian fields, 7-bit-encoded string lengths, UTF-8 text, runs of nulls folded
// into ObjectNullMultiple256 / ObjectNullMultiple).
//
// The writer does not track ids or order: the caller (e.g. SaveFileFormat) decides the object graph
// and calls the records in the order the formatter would emit them. Strings must be valid UTF-8 for a
// .NET reader to see the same text; the writer copies bytes as given.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/serialization/nrbf/Nrbf.h"

namespace engine::nrbf {

// Type of one class member as recorded in a class record.
struct MemberType {
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::None;  // for Primitive / PrimitiveArray
    std::string_view className;                     // for Class / SystemClass
    int32_t libraryId = 0;                          // for Class
};

struct MemberInfo {
    std::string_view name;
    MemberType type;
};

class NrbfWriter {
public:
    explicit NrbfWriter(std::string& out) : out(out) {}

    void Header(int32_t rootId, int32_t headerId = -1);
    void Library(int32_t libraryId, std::string_view name);
    void ClassWithMembersAndTypes(int32_t objectId, std::string_view className, std::span<const MemberInfo> members,
                                  int32_t libraryId);
    void SystemClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                        std::span<const MemberInfo> members);
    void ClassWithId(int32_t objectId, int32_t metadataId);
    void ObjectString(int32_t objectId, std::string_view utf8);
    void MemberReference(int32_t idRef);
    void Nulls(int32_t count);  // count >= 1: ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple
    // BinaryArray of rank 1 with lower bound 0 whose elements are of the given type.
    void BinaryArraySingle(int32_t objectId, int32_t length, const MemberType& elementType);
    void ArraySingleObject(int32_t objectId, int32_t length);
    void ArraySingleString(int32_t objectId, int32_t length);
    void ArraySinglePrimitive(int32_t objectId, int32_t length, PrimitiveType type);  // values follow raw
    void MessageEnd();

    // Raw member values.
    void Int32(int32_t v);
    void Boolean(bool v);
    void Byte(uint8_t v) { out.push_back(static_cast<char>(v)); }
    void LengthPrefixedString(std::string_view utf8);

private:
    void ClassInfo(int32_t objectId, std::string_view className, std::span<const MemberInfo> members);
    void MemberTypes(std::span<const MemberInfo> members);
    void AdditionalInfo(const MemberType& t);

    std::string& out;
};

}  // namespace engine::nrbf
