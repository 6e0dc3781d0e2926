/*
 * Converts between a flat list of save cells and the object graph stored in a save file. Encoding
 * computes every object id up front from the cell count, then writes the records in one pass, so
 * references can name objects that come later. Decoding runs in two stages: ReadGraph parses the
 * bytes against SaveSchema, then Resolver follows the references from the root, checks what each
 * one points to and copies the cells out. Both directions depend on the same member order, which
 * the schema, the member tables and the values[] indexes must share.
 */
#include "platform/serialization/nrbf/SaveFileFormat.h"

#include <fmt/format.h>

#include "platform/serialization/nrbf/NrbfReader.h"
#include "platform/serialization/nrbf/NrbfWriter.h"

namespace engine::nrbf {
namespace {

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kCellsArrayId = 3;
constexpr int32_t kListId = 4;
// Ids after this one depend on the cell count n: cells take 5 to 4 + n, the list's array 5 + n,
// and the strings follow. With two cells that is 5 and 6, then 7, then 8 and 9.
constexpr int32_t kFirstCellId = 5;

constexpr std::string_view kCellArrayClass = "Tessaly.Save.SaveCell[]";

std::string ListClassName(std::string_view library) {
    return fmt::format("System.Collections.Generic.List`1[[{}, {}]]", kSaveCellClass, library);
}

// Built once, on first use. The order of classes must match SchemaClass, and the order of members
// fixes the indexes into Object::values, whatever order the stream records them in. The list is
// matched with '*' in place of the library name, so files written under another assembly name
// still load.
const Schema& SaveSchema() {
    static const Schema schema = [] {
        Schema s;
        const std::string listPattern = ListClassName("*");
        s.classes.push_back(ClassSchema{std::string(kSaveDatabaseClass), false,
                                        {{"versionId", BinaryType::String, PrimitiveType::None, ""},
                                         {"saveCells", BinaryType::Class, PrimitiveType::None, std::string(kCellArrayClass)},
                                         {"saveCellsList", BinaryType::SystemClass, PrimitiveType::None, listPattern}}});
        s.classes.push_back(ClassSchema{std::string(kSaveCellClass), false,
                                        {{"hash", BinaryType::Primitive, PrimitiveType::Int32, ""},
                                         {"json", BinaryType::String, PrimitiveType::None, ""},
                                         {"IsReassembled", BinaryType::Primitive, PrimitiveType::Boolean, ""}}});
        s.classes.push_back(ClassSchema{listPattern, true,
                                        {{"_items", BinaryType::Class, PrimitiveType::None, std::string(kCellArrayClass)},
                                         {"_size", BinaryType::Primitive, PrimitiveType::Int32, ""},
                                         {"_version", BinaryType::Primitive, PrimitiveType::Int32, ""}}});
        s.arrayElementClasses.push_back(std::string(kSaveCellClass));
        return s;
    }();
    return schema;
}

// Indexes into Schema::classes, compared with Object::classIndex; keep them in step with the
// push_back order in SaveSchema.
enum SchemaClass { kDatabase = 0, kCell = 1, kList = 2 };

// Walks a parsed graph from the root and checks the type behind each reference before using it. It
// keeps references to the graph and the error, so both must outlive it. Every check that fails
// returns through Fail, which records the place and yields false.
class Resolver {
public:
    Resolver(const Graph& g, Error& e) : graph(g), error(e) {}

    bool Fail(uint32_t offset, uint8_t record, std::string message) {
        error.offset = offset;
        error.record = RecordName(record);
        error.message = std::move(message);
        return false;
    }

    // Follows a reference value that must be null or point to an object of the wanted shape.
    const Object* Target(const Value& v, const Object& owner, std::string_view what, bool& ok) {
        // A null result has two meanings, so callers test ok first: with ok true the value was
        // null, with ok false it was a raw value or an id that is not in the graph, and the error
        // is already filled in.
        ok = true;
        if (v.kind == Value::Kind::Null) return nullptr;
        const Object* o = v.kind == Value::Kind::Ref ? graph.Find(v.ref) : nullptr;
        if (!o) ok = Fail(v.offset, owner.record, fmt::format("{} is not a reference", what));
        return o;
    }

    bool IsCellArray(const Object& o) const {
        return o.kind == Object::Kind::Array && o.elementType == BinaryType::Class && o.elementClass == kSaveCellClass;
    }

    // Stricter than Target: a null cell or a null json is an error here. The values[] indexes are
    // schema positions: 0 hash, 1 json, 2 IsReassembled. With out null the cell is only checked,
    // which is how the list's array is handled.
    bool Cell(const Value& v, const Object& owner, std::string_view what, SaveFileCell* out) {
        bool ok = true;
        const Object* c = Target(v, owner, what, ok);
        if (!ok) return false;
        if (!c) return Fail(v.offset, owner.record, fmt::format("{} is null", what));
        if (c->kind != Object::Kind::Class || c->classIndex != kCell)
            return Fail(v.offset, owner.record, fmt::format("{} refers to object {}, which is not a {}", what, c->id, kSaveCellClass));
        const Object* text = Target(c->values[1], *c, "json", ok);
        if (!ok) return false;
        if (!text) return Fail(c->values[1].offset, c->record, fmt::format("json of cell {} is null", c->id));
        if (text->kind != Object::Kind::String)
            return Fail(c->values[1].offset, c->record, fmt::format("json of cell {} refers to object {}, which is not a string", c->id, text->id));
        if (out) {
            out->hash = static_cast<int32_t>(c->values[0].number);
            out->json = text->text;
            out->isReassembled = c->values[2].number != 0;
        }
        return true;
    }

    bool Run(SaveFileContents& out) {
        const Object* root = graph.Find(graph.rootId);
        // With no root object to point at, the error gives offset 1, where the root id sits just
        // after the header's record byte.
        if (!root || root->kind != Object::Kind::Class || root->classIndex != kDatabase)
            return Fail(root ? root->offset : 1, root ? root->record : 0,
                        fmt::format("root object {} is not a {}", graph.rootId, kSaveDatabaseClass));
        bool ok = true;
        // A null versionId is accepted, and so is any string; its text is not kept.
        if (const Object* version = Target(root->values[0], *root, "versionId", ok); !ok) {
            return false;
        } else if (version && version->kind != Object::Kind::String) {
            return Fail(root->values[0].offset, root->record, "versionId is not a string");
        }
        const Object* cells = Target(root->values[1], *root, "saveCells", ok);
        if (!ok) return false;
        if (cells) {
            if (!IsCellArray(*cells))
                return Fail(root->values[1].offset, root->record,
                            fmt::format("saveCells refers to object {}, which is not a {}", cells->id, kCellArrayClass));
            // Sized once before the loop, so the pointer handed to Cell for each slot stays valid.
            out.cells.resize(cells->values.size());
            for (size_t i = 0; i < cells->values.size(); ++i)
                if (!Cell(cells->values[i], *cells, fmt::format("saveCells[{}]", i), &out.cells[i])) return false;
        }
        const Object* list = Target(root->values[2], *root, "saveCellsList", ok);
        if (!ok) return false;
        if (list) {
            if (list->kind != Object::Kind::Class || list->classIndex != kList)
                return Fail(root->values[2].offset, root->record,
                            fmt::format("saveCellsList refers to object {}, which is not a list of cells", list->id));
            out.hasList = true;
            const int32_t size = static_cast<int32_t>(list->values[1].number);
            out.listVersion = static_cast<int32_t>(list->values[2].number);
            const Object* items = Target(list->values[0], *list, "_items", ok);
            if (!ok) return false;
            if (items && !IsCellArray(*items))
                return Fail(list->values[0].offset, list->record,
                            fmt::format("_items refers to object {}, which is not a {}", items->id, kCellArrayClass));
            // A null _items counts as capacity 0, so only size 0 passes the check below. That
            // check also keeps every index under size inside the array.
            const int32_t capacity = items ? static_cast<int32_t>(items->values.size()) : 0;
            if (size < 0 || size > capacity)
                return Fail(list->values[1].offset, list->record,
                            fmt::format("list size {} is outside its array of {}", size, capacity));
            // Goes over the full capacity, not just size. With size 2 and capacity 4, slots 0 and
            // 1 must hold cells, while 2 and 3 may be null; anything else found there must still
            // be a valid cell.
            for (int32_t i = 0; i < capacity; ++i) {
                const Value& v = items->values[i];
                if (i >= size && v.kind == Value::Kind::Null) continue;  // unused capacity
                if (!Cell(v, *items, fmt::format("_items[{}]", i), nullptr)) return false;
            }
            out.listCount = size;
            out.listCapacity = capacity;
        }
        return true;
    }

private:
    const Graph& graph;
    Error& error;
};

}  // namespace

void EncodeSaveFile(std::span<const SaveFileCellView> cells, int32_t listCapacity, int32_t listVersion,
                    std::string& out, std::string_view libraryName) {
    const int32_t n = static_cast<int32_t>(cells.size());
    const int32_t capacity = std::max(listCapacity, n);
    size_t textBytes = 0;
    for (const auto& c : cells) textBytes += c.json.size();
    out.clear();
    // A size estimate to avoid regrowth. A cell needs 5 bytes for its saveCells reference, 9 for
    // ClassWithId, 4 for the hash, 5 plus a length prefix of 1 to 5 for the string record and 1
    // for the flag: at most 29, under the 32 reserved. Each _items slot needs at most 5.
    out.reserve(600 + textBytes + static_cast<size_t>(n) * 32 + static_cast<size_t>(capacity) * 5);

    NrbfWriter w(out);
    // The member tables hold string views into this string, so it must live until the list record
    // has been written.
    const std::string listClass = ListClassName(libraryName);
    const MemberType cellArrayType{BinaryType::Class, PrimitiveType::None, kCellArrayClass, kLibraryId};
    const MemberType cellType{BinaryType::Class, PrimitiveType::None, kSaveCellClass, kLibraryId};
    const MemberType int32Type{BinaryType::Primitive, PrimitiveType::Int32, {}, 0};

    w.Header(kRootId);
    w.Library(kLibraryId, libraryName);
    const MemberInfo dbMembers[] = {
        {"versionId", {BinaryType::String, PrimitiveType::None, {}, 0}},
        {"saveCells", cellArrayType},
        {"saveCellsList", {BinaryType::SystemClass, PrimitiveType::None, listClass, 0}},
    };
    w.ClassWithMembersAndTypes(kRootId, kSaveDatabaseClass, dbMembers, kLibraryId);
    w.Nulls(1);  // versionId
    // Forward references: objects 3 and 4 are written further down under these ids.
    w.MemberReference(kCellsArrayId);
    w.MemberReference(kListId);

    // saveCells: the cells get their ids here, in order.
    w.BinaryArraySingle(kCellsArrayId, n, cellType);
    for (int32_t i = 0; i < n; ++i) w.MemberReference(kFirstCellId + i);

    const int32_t itemsId = kFirstCellId + n;
    const MemberInfo listMembers[] = {{"_items", cellArrayType}, {"_size", int32Type}, {"_version", int32Type}};
    w.SystemClassWithMembersAndTypes(kListId, listClass, listMembers);
    w.MemberReference(itemsId);
    w.Int32(n);
    w.Int32(listVersion);

    const MemberInfo cellMembers[] = {
        {"hash", int32Type},
        {"json", {BinaryType::String, PrimitiveType::None, {}, 0}},
        {"IsReassembled", {BinaryType::Primitive, PrimitiveType::Boolean, {}, 0}},
    };
    int32_t nextStringId = itemsId + 1;
    for (int32_t i = 0; i < n; ++i) {
        // Only the first cell carries names and types; the others point back to its id. The three
        // values below must keep the order of cellMembers.
        if (i == 0)
            w.ClassWithMembersAndTypes(kFirstCellId, kSaveCellClass, cellMembers, kLibraryId);
        else
            w.ClassWithId(kFirstCellId + i, kFirstCellId);
        w.Int32(cells[i].hash);
        w.ObjectString(nextStringId++, cells[i].json);
        w.Boolean(cells[i].isReassembled);
    }

    w.BinaryArraySingle(itemsId, capacity, cellType);
    for (int32_t i = 0; i < n; ++i) w.MemberReference(kFirstCellId + i);
    // Pads the array to its declared length: capacity 4 with 2 cells writes one record for two
    // nulls, and a full array writes none.
    w.Nulls(capacity - n);
    w.MessageEnd();
}

bool DecodeSaveFile(std::string_view bytes, SaveFileContents& out, Error& error, const Limits& limits) {
    out = SaveFileContents{};
    Graph graph;
    if (!ReadGraph(bytes, SaveSchema(), limits, graph, error)) return false;
    Resolver r(graph, error);
    if (r.Run(out)) return true;
    // Run may have stored some cells or list fields before it failed; clearing them means a false
    // result never leaves partial contents.
    out = SaveFileContents{};
    return false;
}

}  // namespace engine::nrbf
