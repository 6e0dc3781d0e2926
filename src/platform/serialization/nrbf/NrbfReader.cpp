/*
 * Turns the bytes of one binary object-graph stream into a flat list of objects, checking each
 * class against the caller's schema as it is read. ReadGraph builds a Parser, whose Run checks the
 * header and then hands top-level records to ReadObjectBody until the end marker. Class and array
 * readers register their object first and then fetch contents through ReadValue, which calls
 * ReadObjectBody again for objects written inline. Values name other objects by id, so references
 * may point forward and are checked only once the whole stream is read. The read position, the
 * graph and the first error are shared by all steps, and a false result ends the parse.
 */
#include "platform/serialization/nrbf/NrbfReader.h"

#include <cstring>
#include <limits>

#include <fmt/format.h>

namespace engine::nrbf {

// A code outside the enum leaves the switch and gets the hex form, so 18 gives "record 0x12".
std::string RecordName(uint8_t code) {
    switch (static_cast<RecordType>(code)) {
        case RecordType::SerializedStreamHeader: return "SerializationHeader";
        case RecordType::ClassWithId: return "ClassWithId";
        case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
        case RecordType::ClassWithMembers: return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString: return "BinaryObjectString";
        case RecordType::BinaryArray: return "BinaryArray";
        case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
        case RecordType::MemberReference: return "MemberReference";
        case RecordType::ObjectNull: return "ObjectNull";
        case RecordType::MessageEnd: return "MessageEnd";
        case RecordType::BinaryLibrary: return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject: return "ArraySingleObject";
        case RecordType::ArraySingleString: return "ArraySingleString";
        case RecordType::MethodCall: return "MethodCall";
        case RecordType::MethodReturn: return "MethodReturn";
    }
    return fmt::format("record 0x{:02x}", code);
}

// Callers also use the result 0 as their test for a primitive that cannot be read with a fixed
// width, so a new type added here becomes accepted as an array element and as a typed value.
size_t PrimitiveSize(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 0;
    }
}

// An empty record name means the fault belongs to no record: an empty input prints as "offset 0
// (stream): empty stream".
std::string Error::ToString() const {
    return fmt::format("offset {} ({}): {}", offset, record.empty() ? "stream" : record, message);
}

// Only the first '*' is a wildcard; it must cover at least one character and no square bracket.
// With the pattern "List[*]", "List[Int]" matches with "Int" in the middle, "List[]" is too short,
// and "List[A[B]]" fails because the middle "A[B]" holds brackets.
bool NameMatches(std::string_view pattern, std::string_view name) {
    const size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == name;
    const std::string_view head = pattern.substr(0, star);
    const std::string_view tail = pattern.substr(star + 1);
    // The extra 1 is the character the star must cover. The check also keeps head and tail from
    // overlapping in the name and the size subtractions below from wrapping.
    if (name.size() < head.size() + tail.size() + 1) return false;
    if (name.substr(0, head.size()) != head || name.substr(name.size() - tail.size()) != tail) return false;
    const std::string_view mid = name.substr(head.size(), name.size() - head.size() - tail.size());
    return mid.find_first_of("[]") == std::string_view::npos;
}

namespace {

constexpr uint8_t kStream = 0xFF;  // "no particular record" in errors

// Points the shared record start at a nested record and puts the outer one back on leaving the
// scope. Without the restore, a truncation in the owner's later fields would be reported at the
// offset of the inner object that was read last.
struct RecordScope {
    size_t& slot;
    size_t saved;
    RecordScope(size_t& s, size_t at) : slot(s), saved(s) { slot = at; }
    ~RecordScope() { slot = saved; }
};

// One class record as read from the stream, mapped onto its schema class.
struct ClassLayout {
    // Stays -1 when no schema class matches; such a layout is refused before it is stored, so
    // every stored layout has a valid index.
    int classIndex = -1;
    // For each member in stream order: its index in the schema's member list.
    std::vector<int> schemaSlot;
};

// Holds references and a view rather than copies, so the input, schema, limits, graph and error
// must outlive it. The state is never reset, so one instance serves one call of Run.
class Parser {
public:
    Parser(std::string_view bytes, const Schema& schema, const Limits& limits, Graph& out, Error& error)
        : data(bytes), schema(schema), limits(limits), graph(out), error(error) {}

    bool Run();

private:
    // ---- failure
    template <class... A>
    bool Fail(size_t at, uint8_t record, fmt::format_string<A...> f, A&&... args) {
        // Only the first failure is recorded, as it is the closest to the cause. The result is
        // false in every case, which lets callers report and leave in one return statement.
        if (!failed) {
            failed = true;
            error.offset = at;
            error.record = record == kStream ? std::string() : RecordName(record);
            error.message = fmt::format(f, std::forward<A>(args)...);
        }
        return false;
    }
    // Reports the start of the current record, not the read position: a record that begins at byte
    // 40 of a 50-byte stream gives offset 40 and "at byte 50".
    bool Truncated(uint8_t record) {
        return Fail(recordStart, record, "stream ends inside the record (at byte {})", data.size());
    }

    // ---- raw fields
    size_t Left() const { return data.size() - pos; }
    // On failure neither the position nor the output changes; the other fixed-size readers keep
    // the same rule.
    bool U8(uint8_t rec, uint8_t& v) {
        if (Left() < 1) return Truncated(rec);
        v = static_cast<uint8_t>(data[pos++]);
        return true;
    }
    // Builds the little-endian value byte by byte, so neither host byte order nor alignment
    // matters. Bytes 2C 01 00 00 give 300, and four FF bytes give -1.
    bool I32(uint8_t rec, int32_t& v) {
        if (Left() < 4) return Truncated(rec);
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= uint32_t(static_cast<uint8_t>(data[pos + i])) << (8 * i);
        pos += 4;
        v = static_cast<int32_t>(u);
        return true;
    }
    // Reads n little-endian bytes into the low end of a 64-bit number without sign extension: two
    // FF bytes give 65535. Floating-point values arrive as their bit pattern, not converted.
    bool Raw(uint8_t rec, size_t n, int64_t& v) {
        if (Left() < n) return Truncated(rec);
        uint64_t u = 0;
        for (size_t i = 0; i < n && i < 8; ++i) u |= uint64_t(static_cast<uint8_t>(data[pos + i])) << (8 * i);
        pos += n;
        v = static_cast<int64_t>(u);
        return true;
    }
    // The length prefix holds 7 bits per byte, lowest group first, with the top bit set while more
    // bytes follow. AC 02 gives 44 + (2 << 7) = 300. Length errors are reported at the start of
    // the prefix.
    bool Text(uint8_t rec, std::string& s) {
        const size_t at = pos;
        uint32_t len = 0;
        for (int i = 0;; ++i) {
            uint8_t b = 0;
            if (!U8(rec, b)) return false;
            // The fifth byte supplies bits 28 and up, so just its lowest three bits fit a
            // non-negative Int32. The mask refuses higher bits and also the flag for a sixth byte.
            if (i == 4 && (b & 0xF8)) return Fail(at, rec, "string length is not a valid 7-bit encoded Int32");
            len |= uint32_t(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
            if (i == 4) return Fail(at, rec, "string length is not a valid 7-bit encoded Int32");
        }
        // Both length checks come before the assignment, so a huge declared length fails without
        // allocating memory for it.
        if (len > limits.maxStringBytes) return Fail(at, rec, "string length {} exceeds the limit {}", len, limits.maxStringBytes);
        if (len > Left()) return Fail(at, rec, "string length {} exceeds the {} bytes left", len, Left());
        s.assign(data.data() + pos, len);
        pos += len;
        return true;
    }
    // The sign is tested before the cast, since -1 as size_t would become a huge number and give a
    // misleading message. A value equal to the maximum is accepted.
    bool Count(uint8_t rec, size_t at, const char* what, int32_t v, size_t max) {
        if (v < 0) return Fail(at, rec, "{} {} is negative", what, v);
        if (static_cast<size_t>(v) > max) return Fail(at, rec, "{} {} exceeds the limit {}", what, v, max);
        return true;
    }

    // ---- objects
    bool NewObject(uint8_t rec, size_t at, int32_t id, Object::Kind kind, uint32_t& index);
    bool ReadRecord(int depth, uint8_t& code, size_t& at, bool& isValueOnly, Value& value);
    bool ReadObjectBody(uint8_t code, size_t at, int depth, Value& value);
    bool ReadClassRecord(uint8_t code, size_t at, int depth, Value& value);
    bool ReadClassWithId(size_t at, int depth, Value& value);
    bool ReadMembers(uint32_t index, const ClassLayout& layout, uint8_t code, int depth);
    bool ReadMemberTypes(uint8_t code, size_t at, int32_t count, std::vector<MemberSchema>& types);
    bool ReadArray(uint8_t code, size_t at, int depth, Value& value);
    bool ReadElements(uint32_t index, uint8_t code, int32_t length, int depth);
    bool ReadValue(uint8_t ownerRec, int depth, bool inArray, Value& value, int32_t& nullRun);
    // Libraries must be defined earlier in the stream than the record that names them. A linear
    // search is enough because the list is capped by maxLibraries.
    bool CheckLibrary(uint8_t rec, size_t at, int32_t id) {
        for (int32_t l : libraries)
            if (l == id) return true;
        return Fail(at, rec, "library id {} was not defined", id);
    }
    bool ReadLibrary(size_t at);

    std::string_view data;
    const Schema& schema;
    const Limits& limits;
    Graph& graph;
    Error& error;
    // Next unread byte. It never passes the end of the data, because each reader compares with
    // Left() before moving it; the subtraction in Left() relies on that.
    size_t pos = 0;
    size_t recordStart = 0;  // start of the record being read, for truncation errors
    bool failed = false;
    // Sum of the declared lengths of the arrays so far, which never exceeds maxTotalSlots.
    size_t totalSlots = 0;
    std::vector<int32_t> libraries;
    // Filled only by full class records. An instance that borrowed its layout is not entered, so
    // later instances must name the original record and not each other.
    std::unordered_map<int32_t, ClassLayout> layouts;  // object id of a class record -> its layout
    // Kept until the end because a reference may come before the object it names.
    std::vector<std::pair<int32_t, uint32_t>> refs;    // (id, offset) of every reference
};

// Registers an object before its contents are read, so its position in the list follows the order
// in which records start and a nested record cannot reuse its id. Callers get an index, not a
// reference, because adding further objects may move the existing ones.
bool Parser::NewObject(uint8_t rec, size_t at, int32_t id, Object::Kind kind, uint32_t& index) {
    if (id <= 0) return Fail(at, rec, "object id {} is not positive", id);
    if (graph.objects.size() >= limits.maxObjects) return Fail(at, rec, "more than {} objects", limits.maxObjects);
    // The current size is the index the new object will get, so the map entry must be made before
    // the append below. An id that is already present is left untouched and refused.
    if (!graph.byId.emplace(id, static_cast<uint32_t>(graph.objects.size())).second)
        return Fail(at, rec, "object id {} is defined twice", id);
    index = static_cast<uint32_t>(graph.objects.size());
    Object& o = graph.objects.emplace_back();
    o.kind = kind;
    o.id = id;
    // Offsets are stored in 32 bits, which holds while maxBytes stays below 4 GiB; the default is
    // 64 MiB.
    o.offset = static_cast<uint32_t>(at);
    o.record = rec;
    return true;
}

// Expects the record code to be consumed already. The name has to be read to reach the next record
// and must not be empty, but just the id is kept for later lookups.
bool Parser::ReadLibrary(size_t at) {
    const uint8_t rec = static_cast<uint8_t>(RecordType::BinaryLibrary);
    int32_t id = 0;
    std::string name;
    if (!I32(rec, id) || !Text(rec, name)) return false;
    if (libraries.size() >= limits.maxLibraries) return Fail(at, rec, "more than {} libraries", limits.maxLibraries);
    for (int32_t l : libraries)
        if (l == id) return Fail(at, rec, "library id {} is defined twice", id);
    if (name.empty()) return Fail(at, rec, "library name is empty");
    libraries.push_back(id);
    return true;
}

// The stream lists the type codes of all members first and their extra data afterwards in the same
// order, hence two passes. An Int32 member followed by a String member is stored as 0, 1 and then
// 8, since the string has no extra data.
bool Parser::ReadMemberTypes(uint8_t rec, size_t at, int32_t count, std::vector<MemberSchema>& types) {
    for (int32_t i = 0; i < count; ++i) {
        uint8_t bt = 0;
        const size_t fieldAt = pos;
        if (!U8(rec, bt)) return false;
        // An unknown code must stop here: the second pass would treat it as a type without extra
        // data and read the following fields from the wrong place.
        if (bt > static_cast<uint8_t>(BinaryType::PrimitiveArray))
            return Fail(fieldAt, rec, "member {} has unknown binary type {}", types[i].name, bt);
        types[i].type = static_cast<BinaryType>(bt);
    }
    for (int32_t i = 0; i < count; ++i) {
        MemberSchema& m = types[i];
        const size_t fieldAt = pos;
        switch (m.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                uint8_t p = 0;
                if (!U8(rec, p)) return false;
                m.primitive = static_cast<PrimitiveType>(p);
                // Size 0 alone would also turn away Char and Decimal, which are real type codes,
                // so they are excepted. None, Null, String and undefined codes such as 4 are
                // refused.
                if (PrimitiveSize(m.primitive) == 0 && m.primitive != PrimitiveType::Char &&
                    m.primitive != PrimitiveType::Decimal)
                    return Fail(fieldAt, rec, "member {} has invalid primitive type {}", m.name, p);
                break;
            }
            case BinaryType::SystemClass:
                if (!Text(rec, m.className)) return false;
                break;
            // Unlike a system class, this kind is followed by a library id after its name.
            case BinaryType::Class: {
                int32_t lib = 0;
                if (!Text(rec, m.className) || !I32(rec, lib)) return false;
                if (!CheckLibrary(rec, fieldAt, lib)) return false;
                break;
            }
            default: break;
        }
    }
    (void)at;
    return true;
}

// Reads the whole class description, matches it with the schema, registers the object and only
// then reads the member values. Nothing enters the graph for a class the schema does not accept.
bool Parser::ReadClassRecord(uint8_t code, size_t at, int depth, Value& value) {
    // System classes carry no library id of their own, and the flag must also agree with the
    // schema entry, so a library class cannot pass under the name of a system class.
    const bool system = code == static_cast<uint8_t>(RecordType::SystemClassWithMembersAndTypes);
    int32_t id = 0, count = 0;
    std::string name;
    if (!I32(code, id) || !Text(code, name)) return false;
    const size_t countAt = pos;
    if (!I32(code, count)) return false;
    // The count is bounded before it sizes the vector below.
    if (!Count(code, countAt, "member count", count, limits.maxMembers)) return false;
    std::vector<MemberSchema> types(static_cast<size_t>(count));
    for (auto& m : types)
        if (!Text(code, m.name)) return false;
    if (!ReadMemberTypes(code, at, count, types)) return false;
    if (!system) {
        const size_t libAt = pos;
        int32_t lib = 0;
        if (!I32(code, lib) || !CheckLibrary(code, libAt, lib)) return false;
    }
    // Map onto the schema.
    ClassLayout layout;
    // The search does not stop at a hit, so if several schema entries match the name, the last one
    // is used.
    for (size_t c = 0; c < schema.classes.size(); ++c)
        if (schema.classes[c].system == system && NameMatches(schema.classes[c].name, name)) layout.classIndex = int(c);
    if (layout.classIndex < 0) return Fail(at, code, "class '{}' is not accepted", name);
    const ClassSchema& cs = schema.classes[layout.classIndex];
    // Equal counts, together with the refusal of unknown and repeated names below, mean that each
    // schema member appears exactly once.
    if (types.size() != cs.members.size())
        return Fail(at, code, "class '{}' has {} members, expected {}", name, types.size(), cs.members.size());
    std::vector<bool> seen(cs.members.size(), false);
    for (const MemberSchema& m : types) {
        int slot = -1;
        for (size_t k = 0; k < cs.members.size(); ++k)
            if (cs.members[k].name == m.name) slot = int(k);
        // The slot must be tested first, since -1 may not be used as an index.
        if (slot < 0 || seen[slot]) return Fail(at, code, "class '{}' has unexpected member '{}'", name, m.name);
        seen[slot] = true;
        const MemberSchema& want = cs.members[slot];
        bool ok = want.type == m.type;
        if (ok && want.type == BinaryType::Primitive) ok = want.primitive == m.primitive;
        if (ok && (want.type == BinaryType::Class || want.type == BinaryType::SystemClass))
            ok = NameMatches(want.className, m.className);
        if (!ok) return Fail(at, code, "member '{}' of class '{}' has an unexpected type", m.name, name);
        // Members may come in an order other than the schema's: with schema members x, y and
        // stream members y, x the slots become 1, 0.
        layout.schemaSlot.push_back(slot);
    }
    uint32_t index = 0;
    if (!NewObject(code, at, id, Object::Kind::Class, index)) return false;
    graph.objects[index].classIndex = layout.classIndex;
    // Sized to the schema at once, because values are stored by schema position and may arrive in
    // another order.
    graph.objects[index].values.resize(cs.members.size());
    // The layout is moved from here, so its class index has to be copied into the object first. It
    // is stored before the members are read, so that a nested object of the same class, as in a
    // linked list, can already refer to it.
    auto [it, inserted] = layouts.emplace(id, std::move(layout));
    (void)inserted;
    value.kind = Value::Kind::Ref;
    value.ref = id;
    return ReadMembers(index, it->second, code, depth);
}

// A repeated instance stores just its own id and the id of the record that described the class. If
// record 5 described it, an instance with id 9 and metadata id 5 is followed directly by its
// member values in record 5's order.
bool Parser::ReadClassWithId(size_t at, int depth, Value& value) {
    const uint8_t code = static_cast<uint8_t>(RecordType::ClassWithId);
    int32_t id = 0, meta = 0;
    if (!I32(code, id) || !I32(code, meta)) return false;
    auto it = layouts.find(meta);
    if (it == layouts.end()) return Fail(at, code, "metadata id {} does not name an earlier class record", meta);
    uint32_t index = 0;
    if (!NewObject(code, at, id, Object::Kind::Class, index)) return false;
    graph.objects[index].classIndex = it->second.classIndex;
    graph.objects[index].values.resize(schema.classes[it->second.classIndex].members.size());
    value.kind = Value::Kind::Ref;
    value.ref = id;
    // `layouts` is not modified while reading members of this object except by inserts, which keep
    // references to mapped values valid in an unordered_map.
    return ReadMembers(index, it->second, code, depth);
}

// Walks the members in stream order and stores each value at its schema position, so users of the
// graph can index by schema.
bool Parser::ReadMembers(uint32_t index, const ClassLayout& layout, uint8_t code, int depth) {
    const ClassSchema& cs = schema.classes[layout.classIndex];
    for (size_t i = 0; i < layout.schemaSlot.size(); ++i) {
        const int slot = layout.schemaSlot[i];
        const MemberSchema& m = cs.members[slot];
        Value v;
        v.offset = static_cast<uint32_t>(pos);
        // Primitive members are bare bytes without a record code, while other members start with
        // one and go through ReadValue.
        if (m.type == BinaryType::Primitive) {
            const size_t at = pos;
            if (!Raw(code, PrimitiveSize(m.primitive), v.number)) return false;
            v.kind = Value::Kind::Primitive;
            v.primitive = m.primitive;
            // The byte was widened without a sign, so this one comparison refuses 2 to 255.
            if (m.primitive == PrimitiveType::Boolean && v.number > 1)
                return Fail(at, code, "member '{}' holds {} which is not a Boolean", m.name, v.number);
            // An Int32 of -1 arrives as 4294967295 in the 64-bit field; narrowing to 32 bits and
            // widening again restores the sign.
            if (m.primitive == PrimitiveType::Int32) v.number = static_cast<int32_t>(static_cast<uint32_t>(v.number));
        } else {
            // Needed only for the call: a member is a single slot, so the run stays 0.
            int32_t nullRun = 0;
            if (!ReadValue(code, depth, false, v, nullRun)) return false;
        }
        graph.objects[index].values[slot] = v;  // index stays valid; the vector may have grown
    }
    return true;
}

// BinaryArray puts kind, rank, length and element type in its header, while the three short forms
// imply the type by their code and give a length, plus a primitive code for primitive arrays. Both
// paths fill the same prototype and then share the checks and the element loop.
bool Parser::ReadArray(uint8_t code, size_t at, int depth, Value& value) {
    int32_t id = 0, length = 0;
    // Collects the element type until the header has passed its checks, so a refused array is
    // never registered.
    Object proto;
    if (!I32(code, id)) return false;
    if (code == static_cast<uint8_t>(RecordType::BinaryArray)) {
        uint8_t kind = 0;
        int32_t rank = 0;
        const size_t kindAt = pos;
        if (!U8(code, kind) || !I32(code, rank)) return false;
        if (kind != static_cast<uint8_t>(BinaryArrayType::Single))
            return Fail(kindAt, code, "array kind {} is not accepted (only single-dimension, zero-based)", kind);
        // With rank 1 and a zero-based kind, exactly one length and no lower bound follow, which
        // is what the next reads rely on.
        if (rank != 1) return Fail(kindAt, code, "rank {} of a single-dimension array", rank);
        const size_t lenAt = pos;
        if (!I32(code, length)) return false;
        if (!Count(code, lenAt, "array length", length, limits.maxArrayLength)) return false;
        uint8_t bt = 0;
        const size_t typeAt = pos;
        if (!U8(code, bt)) return false;
        proto.elementType = static_cast<BinaryType>(bt);
        switch (proto.elementType) {
            case BinaryType::Primitive: {
                uint8_t p = 0;
                if (!U8(code, p)) return false;
                proto.elementPrimitive = static_cast<PrimitiveType>(p);
                // Elements are read with one fixed width, so types of size 0, Char and Decimal
                // included, cannot be used here.
                if (PrimitiveSize(proto.elementPrimitive) == 0)
                    return Fail(typeAt, code, "array element primitive type {} is not accepted", p);
                break;
            }
            case BinaryType::String:
            case BinaryType::Object: break;
            case BinaryType::Class: {
                int32_t lib = 0;
                if (!Text(code, proto.elementClass) || !I32(code, lib)) return false;
                if (!CheckLibrary(code, typeAt, lib)) return false;
                bool known = false;
                // The entries are patterns with the same wildcard rule as schema class names.
                for (const std::string& c : schema.arrayElementClasses) known = known || NameMatches(c, proto.elementClass);
                if (!known) return Fail(typeAt, code, "array of class '{}' is not accepted", proto.elementClass);
                break;
            }
            default: return Fail(typeAt, code, "array element type {} is not accepted", bt);
        }
    } else {
        const size_t lenAt = pos;
        if (!I32(code, length)) return false;
        if (!Count(code, lenAt, "array length", length, limits.maxArrayLength)) return false;
        if (code == static_cast<uint8_t>(RecordType::ArraySingleObject)) {
            proto.elementType = BinaryType::Object;
        } else if (code == static_cast<uint8_t>(RecordType::ArraySingleString)) {
            proto.elementType = BinaryType::String;
        } else {
            uint8_t p = 0;
            const size_t typeAt = pos;
            if (!U8(code, p)) return false;
            proto.elementType = BinaryType::Primitive;
            proto.elementPrimitive = static_cast<PrimitiveType>(p);
            if (PrimitiveSize(proto.elementPrimitive) == 0)
                return Fail(typeAt, code, "array element primitive type {} is not accepted", p);
        }
    }
    // Both terms are already bounded, so the sum cannot wrap under ordinary limits. By default two
    // arrays of 1048576 elements fill the total exactly, and one more element fails. The test
    // comes before any element storage is reserved.
    if (totalSlots + static_cast<size_t>(length) > limits.maxTotalSlots)
        return Fail(at, code, "arrays hold more than {} elements in all", limits.maxTotalSlots);
    totalSlots += static_cast<size_t>(length);
    uint32_t index = 0;
    if (!NewObject(code, at, id, Object::Kind::Array, index)) return false;
    // This reference is good only up to the ReadElements call, which may add objects and move this
    // one.
    Object& o = graph.objects[index];
    o.elementType = proto.elementType;
    o.elementPrimitive = proto.elementPrimitive;
    o.elementClass = std::move(proto.elementClass);
    value.kind = Value::Kind::Ref;
    value.ref = id;
    return ReadElements(index, code, length, depth);
}

// A length of 0 reads nothing. The element types are copied out because nested objects may move
// the array object during the loop.
bool Parser::ReadElements(uint32_t index, uint8_t code, int32_t length, int depth) {
    const BinaryType et = graph.objects[index].elementType;
    const PrimitiveType ep = graph.objects[index].elementPrimitive;
    // Every element takes at least one byte unless nulls are folded, so never reserve beyond the bytes left.
    graph.objects[index].values.reserve(std::min<size_t>(static_cast<size_t>(length), Left()));
    int32_t filled = 0;
    while (filled < length) {
        Value v;
        v.offset = static_cast<uint32_t>(pos);
        if (et == BinaryType::Primitive) {
            if (!Raw(code, PrimitiveSize(ep), v.number)) return false;
            v.kind = Value::Kind::Primitive;
            v.primitive = ep;
            graph.objects[index].values.push_back(v);
            ++filled;
            continue;
        }
        int32_t nullRun = 0;
        if (!ReadValue(code, depth, true, v, nullRun)) return false;
        // A single null in an array reports a run of 1, so it takes this branch too.
        if (nullRun > 0) {
            // Compared with the slots left rather than by adding to filled, which could overflow
            // for a large count. With length 10 and 4 filled, a run of 6 fits and 7 is refused.
            if (nullRun > length - filled)
                return Fail(v.offset, code, "a run of {} nulls overflows the array ({} slots left)", nullRun, length - filled);
            // The copies share the offset of the run's record, since the folded nulls have no
            // bytes of their own.
            graph.objects[index].values.insert(graph.objects[index].values.end(), static_cast<size_t>(nullRun), v);
            filled += nullRun;
        } else {
            graph.objects[index].values.push_back(v);
            ++filled;
        }
    }
    return true;
}

// A member or element value: null(s), a reference, a typed primitive or an object written inline.
bool Parser::ReadValue(uint8_t ownerRec, int depth, bool inArray, Value& value, int32_t& nullRun) {
    // Only a library record starts another round; every other code produces the value or fails.
    for (;;) {
        const size_t at = pos;
        uint8_t code = 0;
        // If the code byte is missing, the owner's record is blamed, because the scope for the new
        // record opens just below.
        if (!U8(ownerRec, code)) return false;
        RecordScope scope(recordStart, at);
        // Overwritten on each round, so the offset is that of the value itself and not of a
        // library record before it.
        value.offset = static_cast<uint32_t>(at);
        switch (static_cast<RecordType>(code)) {
            case RecordType::BinaryLibrary:
                if (!ReadLibrary(at)) return false;
                continue;  // a library may precede the object that needs it
            case RecordType::ObjectNull:
                value.kind = Value::Kind::Null;
                nullRun = inArray ? 1 : 0;
                return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                // A member has one slot, so there is nowhere to put a run, even a run of one.
                if (!inArray) return Fail(at, code, "a run of nulls outside an array");
                int32_t n = 0;
                if (code == static_cast<uint8_t>(RecordType::ObjectNullMultiple256)) {
                    uint8_t b = 0;
                    if (!U8(code, b)) return false;
                    n = b;
                } else if (!I32(code, n)) {
                    return false;
                }
                // Zero is refused for both widths: a run of 0 would look to ReadElements like an
                // ordinary single value.
                if (n <= 0) return Fail(at, code, "null count {} is not positive", n);
                value.kind = Value::Kind::Null;
                nullRun = n;
                return true;
            }
            case RecordType::MemberReference: {
                int32_t id = 0;
                if (!I32(code, id)) return false;
                if (id <= 0) return Fail(at, code, "reference to id {} which is not positive", id);
                value.kind = Value::Kind::Ref;
                value.ref = id;
                // The offset is kept so that a missing target can be reported at the reference.
                refs.emplace_back(id, static_cast<uint32_t>(at));
                nullRun = 0;
                return true;
            }
            case RecordType::MemberPrimitiveTyped: {
                uint8_t p = 0;
                if (!U8(code, p)) return false;
                value.primitive = static_cast<PrimitiveType>(p);
                if (PrimitiveSize(value.primitive) == 0) return Fail(at, code, "primitive type {} is not accepted", p);
                if (!Raw(code, PrimitiveSize(value.primitive), value.number)) return false;
                value.kind = Value::Kind::Primitive;
                nullRun = 0;
                return true;
            }
            default:
                // Limits the recursion and with it the use of the call stack. Top-level objects
                // have depth 0, so the default of 32 permits 32 inline levels and refuses the
                // 33rd. Strings and arrays count as levels too.
                if (depth + 1 > limits.maxDepth) return Fail(at, code, "objects nested deeper than {}", limits.maxDepth);
                nullRun = 0;
                return ReadObjectBody(code, at, depth + 1, value);
        }
    }
}

// Handles the records that define an object, at top level and inline alike. The result is a
// reference to the new id, so an inline object looks the same to its owner as one named by a
// reference record.
bool Parser::ReadObjectBody(uint8_t code, size_t at, int depth, Value& value) {
    switch (static_cast<RecordType>(code)) {
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::SystemClassWithMembersAndTypes: return ReadClassRecord(code, at, depth, value);
        case RecordType::ClassWithId: return ReadClassWithId(at, depth, value);
        case RecordType::BinaryObjectString: {
            int32_t id = 0;
            std::string text;
            if (!I32(code, id) || !Text(code, text)) return false;
            uint32_t index = 0;
            // Strings have ids as well: they count towards maxObjects and can be the target of
            // references.
            if (!NewObject(code, at, id, Object::Kind::String, index)) return false;
            graph.objects[index].text = std::move(text);
            value.kind = Value::Kind::Ref;
            value.ref = id;
            return true;
        }
        case RecordType::BinaryArray:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
        case RecordType::ArraySinglePrimitive: return ReadArray(code, at, depth, value);
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembers:
            return Fail(at, code, "class records without member types are not accepted");
        case RecordType::SerializedStreamHeader:
        // Run takes the end marker itself at top level, so it gets here only when it stands in
        // place of a member or element.
        case RecordType::MessageEnd:
        case RecordType::MethodCall:
        case RecordType::MethodReturn:
            return Fail(at, code, "record not allowed here");
        default: return Fail(at, code, "unknown record type {}", code);
    }
}

// Checks the size before reading anything, then the header, then the records, and resolves
// references last, when all ids are known.
bool Parser::Run() {
    if (data.size() > limits.maxBytes)
        return Fail(0, kStream, "stream of {} bytes exceeds the limit {}", data.size(), limits.maxBytes);
    uint8_t code = 0;
    if (data.empty()) return Fail(0, kStream, "empty stream");
    // The result can be ignored because the data was just found not to be empty; the same holds in
    // the loop below.
    U8(kStream, code);
    if (code != 0) return Fail(0, code, "stream does not start with a serialization header");
    int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    // The header id has to be read to reach the version numbers but is not used further.
    if (!I32(0, rootId) || !I32(0, headerId) || !I32(0, major) || !I32(0, minor)) return false;
    if (major != 1 || minor != 0) return Fail(0, 0, "format version {}.{} is not 1.0", major, minor);
    // Offset 1 is where the root id starts, right after the record code.
    if (rootId <= 0) return Fail(1, 0, "root id {} is not positive", rootId);
    graph.rootId = rootId;
    for (;;) {
        const size_t at = pos;
        if (Left() == 0) return Fail(at, kStream, "stream ends without MessageEnd");
        U8(kStream, code);
        // Set for each top-level record, so truncation errors in it name its own start; nested
        // records change it only for their duration.
        recordStart = at;
        if (code == static_cast<uint8_t>(RecordType::MessageEnd)) break;
        if (code == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
            if (!ReadLibrary(at)) return false;
            continue;
        }
        // The value is dropped, since a top-level object is found through its id in the graph.
        Value v;
        if (!ReadObjectBody(code, at, 0, v)) return false;
    }
    // The end marker must be the last byte, so two streams joined together are refused.
    if (pos != data.size()) return Fail(pos, kStream, "{} bytes follow MessageEnd", data.size() - pos);
    for (const auto& [id, at] : refs)
        if (!graph.Find(id)) return Fail(at, static_cast<uint8_t>(RecordType::MemberReference), "reference to id {} which is never defined", id);
    // The root is checked on its own because the header names it and no reference record needs to.
    if (!graph.Find(rootId)) return Fail(1, 0, "root object {} is never defined", rootId);
    return true;
}

}  // namespace

// Clears both outputs first, so leftovers of an earlier call cannot mix in. On failure the partly
// built graph is emptied again and the caller has only the error to look at; on success the error
// stays blank.
bool ReadGraph(std::string_view bytes, const Schema& schema, const Limits& limits, Graph& out, Error& error) {
    out = Graph{};
    error = Error{};
    Parser p(bytes, schema, limits, out, error);
    if (p.Run()) return true;
    out = Graph{};
    return false;
}

}  // namespace engine::nrbf
