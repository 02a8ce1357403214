#pragma once
#include "platform/serialization/NrbfFormat.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zk::nrbf {

/// One member or array slot: nothing, a primitive, or an object (string, class or array) by id.
struct Value {
    enum class Kind : uint8_t { Null, Primitive, Object };

    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Null;
    int32_t objectId = 0;
    /// Primitive bits: integers sign- or zero-extended, floats as their IEEE bits, a char as its code
    /// point, a date-time as its raw 64 bits, a decimal as (offset << 32 | length) of its text.
    uint64_t bits = 0;

    bool isNull() const { return kind == Kind::Null; }
    bool isObject() const { return kind == Kind::Object; }
    bool isPrimitive(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
};

/// The member layout shared by every object of one class record.
struct ClassInfo {
    std::string_view name;
    std::string_view libraryName;  // empty for system classes
    uint32_t firstMember = 0;
    uint32_t memberCount = 0;
};

struct Object {
    enum class Kind : uint8_t { Class, String, Array };

    Kind kind = Kind::Class;
    BinaryType elementType = BinaryType::Object;  // arrays: what the elements are
    PrimitiveType elementPrimitive = PrimitiveType::None;
    int32_t id = 0;
    uint32_t classIndex = 0;  // classes
    uint32_t first = 0;       // classes and arrays: first value; strings: offset into the stream
    uint32_t count = 0;       // classes and arrays: number of values; strings: length in bytes
};

/// A whole stream as read: every object by id, with strings and names viewing the stream's bytes,
/// which must outlive the graph.
class Graph {
public:
    int32_t rootId() const { return rootId_; }
    /// Bytes up to and including the message end; whatever follows is no part of the stream.
    size_t streamBytes() const { return streamBytes_; }
    const Object* root() const { return Find(rootId_); }
    const Object* Find(int32_t id) const;
    /// The object a value refers to, or null for a null or primitive value.
    const Object* Deref(const Value& value) const;
    size_t IndexOf(const Object& object) const { return static_cast<size_t>(&object - objects_.data()); }
    size_t objectCount() const { return objects_.size(); }

    const ClassInfo& Class(const Object& object) const { return classes_[object.classIndex]; }
    std::span<const Value> Values(const Object& object) const;
    std::span<const std::string_view> MemberNames(const Object& object) const;
    /// The member of that name, or null when the class has none.
    const Value* Member(const Object& object, std::string_view name) const;
    std::string_view Text(const Object& object) const;
    std::string_view DecimalText(const Value& value) const;

    /// Empties the graph but keeps its storage, so reading one save after another does not reallocate.
    void Reset();

private:
    friend class GraphParser;
    static constexpr uint32_t NO_OBJECT = UINT32_MAX;

    std::string_view bytes_;
    int32_t rootId_ = 0;
    size_t streamBytes_ = 0;
    std::vector<Object> objects_;
    // Writers number objects densely (value types with negative ids), so object ids index tables
    // directly; a stream with scattered ids falls back to a sorted list.
    std::vector<uint32_t> positiveIds_;
    std::vector<uint32_t> negativeIds_;
    std::vector<std::pair<int32_t, uint32_t>> byId_;  // sorted by id, only when ids are scattered
    std::vector<Value> values_;
    std::vector<ClassInfo> classes_;
    std::vector<std::string_view> memberNames_;
};

/// Reads one stream: the header, every record up to the message end, and checks that each reference
/// names an object of the stream. False with a reason in `error` for anything else.
bool ReadGraph(std::string_view bytes, Graph& graph, std::string& error, const Limits& limits = {});

}  // namespace zk::nrbf
