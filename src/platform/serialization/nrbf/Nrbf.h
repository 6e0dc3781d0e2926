#pragma once
// MS-NRBF building blocks: the record, type and primitive codes of the binary object-graph stream that
// the .NET binary formatter reads and writes, the reader's limits and its error report.
//
// Only the records an object graph of plain classes, strings and single-dimension arrays needs are
// supported (header, library, class records with member types, class-with-id, object string, member
// reference, nulls, binary array, the three single-dimension array forms, typed primitive member,
// message end). Method calls, remoting records and multi-dimension arrays are rejected by the reader.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Human-readable record name for error messages ("ClassWithId", "record 0x2a").
std::string RecordName(uint8_t code);
// Size in bytes of a fixed-size primitive, 0 for the variable-size or invalid ones (Char, Decimal, String).
size_t PrimitiveSize(PrimitiveType t);

// Bounds the reader enforces before it allocates anything. Defaults suit a game save (a few hundred
// cells of small JSON texts) with a wide margin.
struct Limits {
    size_t maxBytes = 64u << 20;        // whole stream
    size_t maxObjects = 1u << 20;       // objects with an id (class instances, arrays, strings)
    size_t maxArrayLength = 1u << 20;   // elements of one array
    size_t maxTotalSlots = 1u << 21;    // array elements over the whole stream
    size_t maxStringBytes = 16u << 20;  // one string
    size_t maxMembers = 64;             // members of one class
    size_t maxLibraries = 64;
    int maxDepth = 32;                  // nesting of objects written inline inside other objects
};

// Where and why a stream was rejected.
struct Error {
    size_t offset = 0;       // byte offset of the record (or field) at fault
    std::string record;      // record name, e.g. "BinaryArray"
    std::string message;
    std::string ToString() const;  // "offset 123 (BinaryArray): array length 5000000 exceeds the limit"
};

}  // namespace engine::nrbf
