#pragma once
// NrbfReader: a strict reader of MS-NRBF streams for a closed set of classes.
//
// What it guarantees:
// - Every length, count, id and reference is checked against the bytes left and against Limits before
//   anything is allocated; nesting of inline objects is bounded; the stream must end with MessageEnd and
//   nothing may follow it.
// - Only the classes of the Schema are accepted, each with exactly its members (matched by name, in any
//   order) and their recorded types. Anything else - another class, a method call, a class record
//   without member types, a multi-dimension array - is rejected.
// - A rejected stream gives an Error naming the byte offset and the record; the reader never throws
//   and never reads outside the buffer.
// What it does not do: it does not check how objects reference each other beyond "the id exists"
// (the caller, e.g. SaveFileFormat, checks types along references, which also rules out cycles).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/serialization/nrbf/Nrbf.h"

namespace engine::nrbf {

// Names may contain one '*', which matches any text without brackets (an assembly name inside a
// generic type name, e.g. "System.Collections.Generic.List`1[[Tessaly.Save.SaveCell, *]]").
struct MemberSchema {
    std::string name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::None;  // for Primitive
    std::string className;                          // for Class / SystemClass
};

struct ClassSchema {
    std::string name;
    bool system = false;  // recorded as a system class (no library)
    std::vector<MemberSchema> members;
};

struct Schema {
    std::vector<ClassSchema> classes;
    // Element classes a BinaryArray may hold (Class element type); primitive, string and object
    // element types are always parsed, the caller decides whether it accepts such arrays.
    std::vector<std::string> arrayElementClasses;
};

bool NameMatches(std::string_view pattern, std::string_view name);

struct Value {
    enum class Kind : uint8_t { Null, Primitive, Ref };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    int64_t number = 0;  // integral value, 0/1 for Boolean, raw bits for Single/Double
    int32_t ref = 0;     // object id for Ref
    uint32_t offset = 0; // where the value's record (or raw field) starts
};

struct Object {
    enum class Kind : uint8_t { Class, Array, String };
    Kind kind = Kind::Class;
    int32_t id = 0;
    uint32_t offset = 0;  // start of its record
    uint8_t record = 0;   // RecordType code
    int classIndex = -1;  // Class: index into Schema::classes
    std::vector<Value> values;  // Class: members in schema order; Array: elements
    // Array element type.
    BinaryType elementType = BinaryType::Object;
    PrimitiveType elementPrimitive = PrimitiveType::None;
    std::string elementClass;
    std::string text;  // String
};

struct Graph {
    int32_t rootId = 0;
    std::vector<Object> objects;
    std::unordered_map<int32_t, uint32_t> byId;
    const Object* Find(int32_t id) const {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : &objects[it->second];
    }
};

bool ReadGraph(std::string_view bytes, const Schema& schema, const Limits& limits, Graph& out, Error& error);

}  // namespace engine::nrbf
