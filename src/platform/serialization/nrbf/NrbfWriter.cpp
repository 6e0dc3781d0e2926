/*
 * Turns typed calls into the bytes of a binary formatter stream, appended to the caller's string.
 * A record starts with its code, followed by fields written through Int32, Byte and
 * LengthPrefixedString. Class and array records only open an object: the caller must then write
 * exactly the declared values or elements, in the declared order, since nothing here counts them.
 * Names, types and values are tied together by position alone.
 */
#include "platform/serialization/nrbf/NrbfWriter.h"

namespace engine::nrbf {

// Shifting an unsigned copy puts the low byte first on any host: 258 becomes 02 01 00 00 and -1
// becomes FF FF FF FF.
void NrbfWriter::Int32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                       static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
    out.append(b, 4);
}

void NrbfWriter::Boolean(bool v) { out.push_back(v ? '\1' : '\0'); }

// The prefix counts bytes, not characters, seven bits at a time from the low end, with the high
// bit set while more follow. Length 300 gives AC 02. The loop tests at the bottom so that an empty
// string still writes its one zero byte.
void NrbfWriter::LengthPrefixedString(std::string_view utf8) {
    uint32_t n = static_cast<uint32_t>(utf8.size());
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        Byte(b);
    } while (n);
    out.append(utf8);
}

void NrbfWriter::Header(int32_t rootId, int32_t headerId) {
    Byte(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
    Int32(rootId);
    Int32(headerId);
    Int32(1);  // major version
    Int32(0);  // minor version
}

void NrbfWriter::Library(int32_t libraryId, std::string_view name) {
    Byte(static_cast<uint8_t>(RecordType::BinaryLibrary));
    Int32(libraryId);
    LengthPrefixedString(name);
}

void NrbfWriter::ClassInfo(int32_t objectId, std::string_view className, std::span<const MemberInfo> members) {
    Int32(objectId);
    LengthPrefixedString(className);
    Int32(static_cast<int32_t>(members.size()));
    for (const MemberInfo& m : members) LengthPrefixedString(m.name);
}

void NrbfWriter::AdditionalInfo(const MemberType& t) {
    switch (t.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: Byte(static_cast<uint8_t>(t.primitive)); break;
        case BinaryType::SystemClass: LengthPrefixedString(t.className); break;
        case BinaryType::Class:
            LengthPrefixedString(t.className);
            Int32(t.libraryId);
            break;
        default: break;
    }
}

// Two passes, because all type codes come before the first additional info. For hash, json and
// IsReassembled that gives three type codes, then two primitive codes; json adds nothing to the
// second pass.
void NrbfWriter::MemberTypes(std::span<const MemberInfo> members) {
    for (const MemberInfo& m : members) Byte(static_cast<uint8_t>(m.type.type));
    for (const MemberInfo& m : members) AdditionalInfo(m.type);
}

void NrbfWriter::ClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                          std::span<const MemberInfo> members, int32_t libraryId) {
    Byte(static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes));
    ClassInfo(objectId, className, members);
    MemberTypes(members);
    Int32(libraryId);
}

void NrbfWriter::SystemClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                                std::span<const MemberInfo> members) {
    Byte(static_cast<uint8_t>(RecordType::SystemClassWithMembersAndTypes));
    ClassInfo(objectId, className, members);
    MemberTypes(members);
}

// Borrows the names and types of the earlier class record whose object id is metadataId, so only
// the values follow.
void NrbfWriter::ClassWithId(int32_t objectId, int32_t metadataId) {
    Byte(static_cast<uint8_t>(RecordType::ClassWithId));
    Int32(objectId);
    Int32(metadataId);
}

void NrbfWriter::ObjectString(int32_t objectId, std::string_view utf8) {
    Byte(static_cast<uint8_t>(RecordType::BinaryObjectString));
    Int32(objectId);
    LengthPrefixedString(utf8);
}

void NrbfWriter::MemberReference(int32_t idRef) {
    Byte(static_cast<uint8_t>(RecordType::MemberReference));
    Int32(idRef);
}

// Zero or less writes nothing, so a caller may pass the free slots of a full array. 255 still fits
// the one-byte count (2 bytes in all); 256 takes the Int32 form (5 bytes).
void NrbfWriter::Nulls(int32_t count) {
    if (count <= 0) return;
    if (count == 1) {
        Byte(static_cast<uint8_t>(RecordType::ObjectNull));
    } else if (count < 256) {
        Byte(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
        Byte(static_cast<uint8_t>(count));
    } else {
        Byte(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
        Int32(count);
    }
}

// The caller fills the length slots next; one folded null record counts for as many slots as it
// holds.
void NrbfWriter::BinaryArraySingle(int32_t objectId, int32_t length, const MemberType& elementType) {
    Byte(static_cast<uint8_t>(RecordType::BinaryArray));
    Int32(objectId);
    Byte(static_cast<uint8_t>(BinaryArrayType::Single));
    Int32(1);  // rank
    Int32(length);
    Byte(static_cast<uint8_t>(elementType.type));
    AdditionalInfo(elementType);
}

void NrbfWriter::ArraySingleObject(int32_t objectId, int32_t length) {
    Byte(static_cast<uint8_t>(RecordType::ArraySingleObject));
    Int32(objectId);
    Int32(length);
}

void NrbfWriter::ArraySingleString(int32_t objectId, int32_t length) {
    Byte(static_cast<uint8_t>(RecordType::ArraySingleString));
    Int32(objectId);
    Int32(length);
}

void NrbfWriter::ArraySinglePrimitive(int32_t objectId, int32_t length, PrimitiveType type) {
    Byte(static_cast<uint8_t>(RecordType::ArraySinglePrimitive));
    Int32(objectId);
    Int32(length);
    Byte(static_cast<uint8_t>(type));
}

void NrbfWriter::MessageEnd() { Byte(static_cast<uint8_t>(RecordType::MessageEnd)); }

}  // namespace engine::nrbf
