/*
 * Turns an NRBF byte stream into a flat Graph and answers lookups on it. ReadGraph runs a
 * GraphParser, which walks the records once, nested ones by recursion, and appends to the graph's
 * vectors of objects, values, class layouts and member names; an object finds its part by start
 * and count. Object references are stored as ids and checked only at the end, so an object may be
 * referred to before it is defined. Texts and member names point into the input bytes, which must
 * outlive the Graph's use. Format errors travel as exceptions up to ReadGraph, which turns them
 * into a message and an emptied graph.
 */
#include "platform/serialization/NrbfGraph.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace zk::nrbf {

// Takes the raw byte, so a code outside the enum matches no case and reaches the last return.
const char* RecordTypeName(uint8_t type) {
    switch (static_cast<RecordType>(type)) {
        case RecordType::SerializedStreamHeader: return "serialization header";
        case RecordType::ClassWithId: return "class with id";
        case RecordType::SystemClassWithMembers: return "system class with members";
        case RecordType::ClassWithMembers: return "class with members";
        case RecordType::SystemClassWithMembersAndTypes: return "system class with members and types";
        case RecordType::ClassWithMembersAndTypes: return "class with members and types";
        case RecordType::BinaryObjectString: return "string";
        case RecordType::BinaryArray: return "array";
        case RecordType::MemberPrimitiveTyped: return "typed primitive";
        case RecordType::MemberReference: return "member reference";
        case RecordType::ObjectNull: return "null";
        case RecordType::MessageEnd: return "message end";
        case RecordType::BinaryLibrary: return "library";
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: return "null run";
        case RecordType::ArraySinglePrimitive: return "primitive array";
        case RecordType::ArraySingleObject: return "object array";
        case RecordType::ArraySingleString: return "string array";
        case RecordType::MethodCall: return "method call";
        case RecordType::MethodReturn: return "method return";
    }
    return "unknown record";
}

// Searches whichever index IndexIds built: the sorted byId_ list for sparse ids, otherwise a table
// addressed directly by the id. Id 0 lands in slot 0 of the negative table, which stays unused
// because the parser refuses that id, so the result is null.
const Object* Graph::Find(int32_t id) const {
    if (!byId_.empty()) {
        auto it = std::lower_bound(byId_.begin(), byId_.end(), id,
                                   [](const std::pair<int32_t, uint32_t>& entry, int32_t key) { return entry.first < key; });
        if (it == byId_.end() || it->first != id) return nullptr;
        return &objects_[it->second];
    }
    const auto& table = id > 0 ? positiveIds_ : negativeIds_;
    // Widened before the sign is turned, because the lowest int32 has no positive counterpart in
    // 32 bits.
    const uint64_t slot = id > 0 ? static_cast<uint64_t>(id) : static_cast<uint64_t>(-static_cast<int64_t>(id));
    if (slot >= table.size() || table[slot] == NO_OBJECT) return nullptr;
    return &objects_[table[slot]];
}

// Runs at the start of a parse, so a Graph can be reused, and again after a failed one, so no
// half-read content stays behind.
void Graph::Reset() {
    bytes_ = {};
    rootId_ = 0;
    streamBytes_ = 0;
    objects_.clear();
    positiveIds_.clear();
    negativeIds_.clear();
    byId_.clear();
    values_.clear();
    classes_.clear();
    memberNames_.clear();
}

// Null means that the value is no object reference, or that its id is unknown. After a successful
// ReadGraph only the first can happen for the graph's own values, as Finish has looked up each
// reference.
const Object* Graph::Deref(const Value& value) const { return value.isObject() ? Find(value.objectId) : nullptr; }

// In a string object, first and count measure bytes of the stream, not value slots, so they must
// not be used on values_.
std::span<const Value> Graph::Values(const Object& object) const {
    if (object.kind == Object::Kind::String) return {};
    return {values_.data() + object.first, object.count};
}

std::span<const std::string_view> Graph::MemberNames(const Object& object) const {
    if (object.kind != Object::Kind::Class) return {};
    const ClassInfo& info = classes_[object.classIndex];
    return {memberNames_.data() + info.firstMember, info.memberCount};
}

// Names and values run in parallel: the name at position i of the layout belongs to slot first +
// i. The search is linear, and the first of two equal names wins.
const Value* Graph::Member(const Object& object, std::string_view name) const {
    const auto names = MemberNames(object);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return &values_[object.first + i];
    return nullptr;
}

std::string_view Graph::Text(const Object& object) const {
    if (object.kind != Object::Kind::String) return {};
    return bytes_.substr(object.first, object.count);
}

// Undoes the packing of ReadPrimitive: the high 32 bits hold the byte offset of the text, the low
// 32 its length. A text of 5 bytes at offset 300 is stored as (300 << 32) | 5.
std::string_view Graph::DecimalText(const Value& value) const {
    if (!value.isPrimitive(PrimitiveType::Decimal)) return {};
    return bytes_.substr(static_cast<size_t>(value.bits >> 32), static_cast<size_t>(value.bits & 0xFFFFFFFFu));
}

namespace {

// The defaults stand for a member without type information, which is read as a record of its own.
struct MemberType {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;
};

// Admits the codes ReadPrimitive has a case for. Code 4 is not defined, and Null (17) and String
// (18) are never read as bare primitives.
bool IsValidPrimitive(uint8_t t) { return t >= 1 && t <= 16 && t != 4; }

// The fewest bytes one element can take in the stream, used to refuse an impossible array length
// before slots are made for it. Char and Decimal vary in length and count as 1.
size_t PrimitiveMinSize(PrimitiveType t) {
    switch (t) {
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
        default: return 1;
    }
}

}  // namespace

// One pass over one stream: p_ moves from begin_ towards end_, and bytes are checked with Need
// before they are used. Nested reads append to the same vectors as their parent, which may move
// the storage, so code that spans a nested read must hold indexes and not references.
class GraphParser {
public:
    GraphParser(std::string_view bytes, Graph& graph, const Limits& limits)
        : graph_(graph),
          limits_(Scaled(limits, bytes.size())),
          begin_(reinterpret_cast<const uint8_t*>(bytes.data())),
          p_(begin_),
          end_(begin_ + bytes.size()) {
        graph_.Reset();
        graph_.bytes_ = bytes;
        // A typical save holds about one value per 7 bytes; reserving once avoids regrowth on every save.
        graph_.values_.reserve(std::min(bytes.size() / 6 + 16, limits.maxValues));
        // Half as many objects as values are expected: 6,000 bytes reserve room for 1,016 values
        // and 516 objects, unless the limits are lower.
        graph_.objects_.reserve(std::min(bytes.size() / 12 + 16, limits.maxObjects));
    }

    // Reads the header, then top-level records until MessageEnd. Bytes after that record are left
    // unread, and a stream that stops without it fails in U8.
    void Run() {
        if (static_cast<size_t>(end_ - begin_) > limits_.maxBytes)
            throw FormatError(
                fmt::format("the stream is {} bytes, more than the {} a save may hold", end_ - begin_, limits_.maxBytes));
        if (p_ == end_) throw FormatError("the stream is empty");
        if (U8() != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
            throw FormatError("the stream does not start with a serialization header");
        graph_.rootId_ = I32();
        I32();  // header id: only remoting messages use it
        const int32_t major = I32();
        const int32_t minor = I32();
        if (major != 1 || minor != 0) throw FormatError(fmt::format("unsupported format version {}.{}", major, minor));

        for (;;) {
            const uint8_t type = U8();
            switch (static_cast<RecordType>(type)) {
                case RecordType::MessageEnd: Finish(); return;
                case RecordType::BinaryLibrary: ReadLibrary(); break;
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembers:
                case RecordType::ClassWithMembers:
                case RecordType::SystemClassWithMembersAndTypes:
                // Top-level objects start at depth 0; ReadValueRecord adds one for each level of
                // nesting.
                case RecordType::ClassWithMembersAndTypes: ReadClass(static_cast<RecordType>(type), 0); break;
                case RecordType::BinaryObjectString: ReadString(); break;
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString: ReadArray(static_cast<RecordType>(type), 0); break;
                // Nulls, references and typed primitives end up here too, since outside an object
                // there is no slot to hold them.
                default: throw Unexpected(type, "between objects");
            }
        }
    }

private:
    // Tells codes the format does not define (18 to 20 and above 22) from known records in the
    // wrong place. The type byte has already been consumed, hence the offset minus one.
    FormatError Unexpected(uint8_t type, const char* where) const {
        if (type > static_cast<uint8_t>(RecordType::MethodReturn) || (type > 17 && type < 21))
            return FormatError(fmt::format("unknown record type {} at byte {}", type, Offset() - 1));
        return FormatError(fmt::format("unexpected {} record {} at byte {}", RecordTypeName(type), where, Offset() - 1));
    }

    size_t Offset() const { return static_cast<size_t>(p_ - begin_); }

    // Compares with the bytes left instead of computing p_ + n, which could point far beyond the
    // buffer for a large n.
    void Need(size_t n) const {
        if (static_cast<size_t>(end_ - p_) < n) throw FormatError(fmt::format("the stream ends early, at byte {}", end_ - begin_));
    }

    uint8_t U8() {
        Need(1);
        return *p_++;
    }

    template <typename T>
    T Fixed() {
        Need(sizeof(T));
        T v;
        // Copied rather than read through a cast pointer, because values in the stream are not
        // aligned.
        std::memcpy(&v, p_, sizeof(T));  // the format is little-endian, like every target we build for
        p_ += sizeof(T);
        return v;
    }

    int32_t I32() { return Fixed<int32_t>(); }

    // Refuses negative numbers, so callers can cast the result to size_t without getting a huge
    // value.
    int32_t Count(const char* what) {
        const int32_t n = I32();
        if (n < 0) throw FormatError(fmt::format("negative {} {} at byte {}", what, n, Offset() - 4));
        return n;
    }

    // Used where an object or library id is defined or referred to. Negative ids pass; zero is
    // refused, which lets the id tables and lastMetadataId_ treat it as empty.
    int32_t ObjectId() {
        const int32_t id = I32();
        if (id == 0) throw FormatError(fmt::format("object id 0 at byte {}", Offset() - 4));
        return id;
    }

    // The length comes first, seven bits per byte with the lowest group first, and the high bit
    // says that another byte follows. The bytes AC 02 give 0x2C + (2 << 7) = 300. The returned
    // view points into the stream.
    std::string_view Text() {
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            const uint8_t b = U8();
            // Four bytes supply 28 bits, so the fifth may add only three more to stay within 31.
            // The test also refuses a continuation bit there, so the loop ends after five bytes at
            // most.
            if (i == 4 && b > 0x07) throw FormatError(fmt::format("string length out of range at byte {}", Offset() - 1));
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        // Must come before the view is made, as the length is whatever the stream claims.
        Need(length);
        std::string_view text(reinterpret_cast<const char*>(p_), length);
        p_ += length;
        return text;
    }

    void ReadLibrary() {
        const int32_t id = ObjectId();
        const std::string_view name = Text();
        if (!libraries_.emplace(id, name).second) throw FormatError(fmt::format("library id {} defined twice", id));
    }

    // Finds only libraries read so far, so a library record has to precede the classes that name
    // it.
    std::string_view LibraryName(int32_t id) const {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) throw FormatError(fmt::format("class refers to library {}, which the stream has not defined", id));
        return it->second;
    }

    // Gives the position in objects_, which stays right while nested objects are appended.
    // Duplicate ids are not noticed here but in IndexIds.
    uint32_t AddObject(Object::Kind kind, int32_t id) {
        if (graph_.objects_.size() >= limits_.maxObjects) throw FormatError(fmt::format("more than {} objects", limits_.maxObjects));
        Object object;
        object.kind = kind;
        object.id = id;
        graph_.objects_.push_back(object);
        return static_cast<uint32_t>(graph_.objects_.size() - 1);
    }

    // Takes all slots of an object in one block, so they stay adjacent even though nested objects
    // add theirs before the block is filled. New slots hold null until written.
    uint32_t AddValues(size_t count) {
        // The first test keeps the subtraction from wrapping, and subtracting avoids a sum that
        // could overflow.
        if (count > limits_.maxValues || graph_.values_.size() > limits_.maxValues - count)
            throw FormatError(fmt::format("more than {} values", limits_.maxValues));
        const size_t first = graph_.values_.size();
        graph_.values_.resize(first + count);
        return static_cast<uint32_t>(first);
    }

    // Nested objects are read by recursion, so this bound also limits how much call stack a stream
    // can use.
    void CheckDepth(int depth) const {
        if (depth > limits_.maxDepth) throw FormatError(fmt::format("objects nested more than {} deep", limits_.maxDepth));
    }

    // Consumes what follows a type code: a primitive code, a class name, or a class name and
    // library id. The names are dropped, but must be read past to keep the cursor in step.
    // Strings, objects and their arrays have nothing to read.
    MemberType ReadTypeInfo(BinaryType type) {
        MemberType member{type, PrimitiveType::None};
        switch (type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                const uint8_t t = U8();
                if (!IsValidPrimitive(t)) throw FormatError(fmt::format("unknown primitive type {} at byte {}", t, Offset() - 1));
                member.primitive = static_cast<PrimitiveType>(t);
                break;
            }
            case BinaryType::SystemClass: Text(); break;
            case BinaryType::Class:
                Text();
                I32();  // the library of a member's class; other writers may define it later
                break;
            default: break;
        }
        return member;
    }

    BinaryType ReadBinaryType() {
        const uint8_t t = U8();
        if (t > static_cast<uint8_t>(BinaryType::PrimitiveArray))
            throw FormatError(fmt::format("unknown member type {} at byte {}", t, Offset() - 1));
        return static_cast<BinaryType>(t);
    }

    // Finds or reads the layout, adds the object with a block of slots, then reads the members in
    // layout order. Returns the object's id, which the parent stores as a reference.
    int32_t ReadClass(RecordType record, int depth) {
        CheckDepth(depth);
        const int32_t id = ObjectId();
        uint32_t classIndex = 0;
        if (record == RecordType::ClassWithId) {
            const int32_t metadataId = I32();
            // The elements of an array mostly share one layout: remember the last one looked up.
            if (metadataId == lastMetadataId_ && lastMetadataId_ != 0) {
                // In an array of 500 objects with one layout, the map is searched for the first
                // use and the others take this path.
                classIndex = lastClassIndex_;
            } else {
                auto it = metadataById_.find(metadataId);
                if (it == metadataById_.end())
                    throw FormatError(fmt::format(
                        "object {} refers to the class layout of object {}, which the stream has not defined", id, metadataId));
                classIndex = it->second;
                lastMetadataId_ = metadataId;
                lastClassIndex_ = classIndex;
            }
        } else {
            classIndex = ReadClassInfo(record);
            // Layouts are filed under the id of the object that brought them, which is what a
            // later ClassWithId record names.
            metadataById_[id] = classIndex;
            // A repeated id replaces the map entry, and the remembered one must follow it. The
            // repetition itself fails later, in IndexIds.
            if (id == lastMetadataId_) lastClassIndex_ = classIndex;
        }

        const uint32_t index = AddObject(Object::Kind::Class, id);
        const ClassInfo& info = graph_.classes_[classIndex];
        const uint32_t first = AddValues(info.memberCount);
        graph_.objects_[index].classIndex = classIndex;
        graph_.objects_[index].first = first;
        graph_.objects_[index].count = info.memberCount;

        // Copied out of info because reading a member can add a class to classes_ and leave the
        // reference dangling.
        const uint32_t firstMember = info.firstMember;
        const uint32_t count = info.memberCount;
        for (uint32_t i = 0; i < count; ++i) {
            const Value value = ReadMember(memberTypes_[firstMember + i], depth);
            // The slot is addressed only after the member has been read, since a nested object may
            // have grown values_ and moved it.
            graph_.values_[first + i] = value;
        }
        return id;
    }

    // Adds a layout to classes_ and returns its index. Each record that carries its own layout
    // adds one, even when the class name has been seen before.
    uint32_t ReadClassInfo(RecordType record) {
        ClassInfo info;
        info.name = Text();
        const int32_t memberCount = Count("member count");
        // Each member name takes at least one byte, so a count above the bytes left cannot be true
        // and is refused before the vectors grow.
        if (memberCount > limits_.maxMembers || static_cast<size_t>(memberCount) > static_cast<size_t>(end_ - p_))
            throw FormatError(fmt::format("class {} claims {} members", info.name, memberCount));
        // memberNames_ and memberTypes_ grow by the same amount for each class, so this one start
        // index serves both.
        info.firstMember = static_cast<uint32_t>(graph_.memberNames_.size());
        info.memberCount = static_cast<uint32_t>(memberCount);
        for (int32_t i = 0; i < memberCount; ++i) graph_.memberNames_.push_back(Text());

        const bool typed = record == RecordType::SystemClassWithMembersAndTypes || record == RecordType::ClassWithMembersAndTypes;
        if (typed) {
            const size_t firstType = memberTypes_.size();
            // The stream holds all type codes first and the extra information for them afterwards,
            // so one loop cannot read both.
            for (int32_t i = 0; i < memberCount; ++i) memberTypes_.push_back({ReadBinaryType(), PrimitiveType::None});
            for (int32_t i = 0; i < memberCount; ++i) memberTypes_[firstType + i] = ReadTypeInfo(memberTypes_[firstType + i].type);
        } else {
            // Without type information every member is a record of its own.
            memberTypes_.resize(memberTypes_.size() + memberCount, MemberType{});
        }
        const bool system = record == RecordType::SystemClassWithMembers || record == RecordType::SystemClassWithMembersAndTypes;
        // The library id stands after the member types, so it can be read only now; system classes
        // have none.
        if (!system) info.libraryName = LibraryName(I32());
        graph_.classes_.push_back(info);
        return static_cast<uint32_t>(graph_.classes_.size() - 1);
    }

    int32_t ReadString() {
        const int32_t id = ObjectId();
        const std::string_view text = Text();
        const uint32_t index = AddObject(Object::Kind::String, id);
        // Stored as an offset and length in the stream, which Graph::Text turns back into a view;
        // the text is not copied.
        graph_.objects_[index].first = static_cast<uint32_t>(text.data() - reinterpret_cast<const char*>(begin_));
        graph_.objects_[index].count = static_cast<uint32_t>(text.size());
        return id;
    }

    // Works out element type and total length by record kind, takes the slots, then fills them in
    // stream order. Primitive elements follow each other bare; other elements are records, where
    // one null record may cover several slots.
    int32_t ReadArray(RecordType record, int depth) {
        CheckDepth(depth);
        const int32_t id = ObjectId();
        MemberType element;
        size_t length = 0;
        switch (record) {
            case RecordType::ArraySingleObject:
                length = static_cast<size_t>(Count("array length"));
                element.type = BinaryType::Object;
                break;
            case RecordType::ArraySingleString:
                length = static_cast<size_t>(Count("array length"));
                element.type = BinaryType::String;
                break;
            case RecordType::ArraySinglePrimitive:
                length = static_cast<size_t>(Count("array length"));
                element = ReadTypeInfo(BinaryType::Primitive);
                break;
            // BinaryArray, the general form with a shape and a rank. The dimensions are multiplied
            // into one flat length, so 3 by 4 becomes 12 slots, and the separate lengths are not
            // kept.
            default: {
                const uint8_t shape = U8();
                if (shape > static_cast<uint8_t>(BinaryArrayType::RectangularOffset))
                    throw FormatError(fmt::format("unknown array shape {} at byte {}", shape, Offset() - 1));
                const int32_t rank = Count("array rank");
                if (rank < 1 || rank > limits_.maxRank) throw FormatError(fmt::format("array of rank {}", rank));
                length = 1;
                for (int32_t i = 0; i < rank; ++i) {
                    const size_t n = static_cast<size_t>(Count("array length"));
                    // Dividing the limit finds an excess before the product can overflow. A zero
                    // dimension skips the division and makes the whole length zero.
                    if (n != 0 && length > limits_.maxValues / n)
                        throw FormatError(fmt::format("more than {} values", limits_.maxValues));
                    length *= n;
                }
                const auto arrayType = static_cast<BinaryArrayType>(shape);
                if (arrayType == BinaryArrayType::SingleOffset || arrayType == BinaryArrayType::JaggedOffset ||
                    arrayType == BinaryArrayType::RectangularOffset)
                    for (int32_t i = 0; i < rank; ++i) I32();  // lower bounds do not change what the slots hold
                element = ReadTypeInfo(ReadBinaryType());
                break;
            }
        }
        // With 200 bytes left, 100 Int32 elements are refused, since 200 / 4 allows only 50. Other
        // arrays get no such test, because a null run can fill many slots from a few bytes.
        if (element.type == BinaryType::Primitive && length > static_cast<size_t>(end_ - p_) / PrimitiveMinSize(element.primitive))
            throw FormatError("the stream ends early, inside a primitive array");

        const uint32_t index = AddObject(Object::Kind::Array, id);
        const uint32_t first = AddValues(length);
        // Good only until the elements are read, as a nested object can make objects_ move.
        Object& object = graph_.objects_[index];
        object.elementType = element.type;
        object.elementPrimitive = element.primitive;
        object.first = first;
        object.count = static_cast<uint32_t>(length);

        size_t i = 0;
        while (i < length) {
            if (element.type == BinaryType::Primitive) {
                graph_.values_[first + i++] = ReadPrimitive(element.primitive);
                continue;
            }
            const uint8_t type = U8();
            // Runs are handled here because only an array has several slots to fill; for a class
            // member, ReadValueRecord refuses them.
            if (type == static_cast<uint8_t>(RecordType::ObjectNullMultiple256) ||
                type == static_cast<uint8_t>(RecordType::ObjectNullMultiple)) {
                const size_t nulls = type == static_cast<uint8_t>(RecordType::ObjectNullMultiple256)
                                         ? U8()
                                         : static_cast<size_t>(Count("null count"));
                // In an array of 10 with 4 slots filled, a run of 6 fits and a run of 7 fails.
                if (nulls > length - i) throw FormatError(fmt::format("a run of {} nulls overflows array {}", nulls, id));
                i += nulls;  // the slots already hold null
                continue;
            }
            const Value value = ReadValueRecord(type, depth);
            graph_.values_[first + i++] = value;
        }
        return id;
    }

    // A primitive member has no record byte in front, as its type is known from the layout. The
    // others start with a byte that tells which record follows.
    Value ReadMember(const MemberType& type, int depth) {
        if (type.type == BinaryType::Primitive) return ReadPrimitive(type.primitive);
        return ReadValueRecord(U8(), depth);
    }

    // Reads the one value that the given record type stands for. A nested object goes into
    // objects_ and the value keeps only its id, the same form as a MemberReference, so both are
    // resolved alike through Find.
    Value ReadValueRecord(uint8_t type, int depth) {
        Value value;
        for (;;) {
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary:
                    // A writer puts a library just before the first class that needs it, even mid-object.
                    ReadLibrary();
                    type = U8();
                    // Library records yield no value, so the loop goes round with the type byte
                    // that follows, however many libraries come in a row.
                    continue;
                case RecordType::ObjectNull: return value;
                case RecordType::MemberReference:
                    value.kind = Value::Kind::Object;
                    value.objectId = ObjectId();
                    return value;
                case RecordType::BinaryObjectString:
                    value.kind = Value::Kind::Object;
                    value.objectId = ReadString();
                    return value;
                case RecordType::MemberPrimitiveTyped: {
                    const uint8_t t = U8();
                    if (!IsValidPrimitive(t)) throw FormatError(fmt::format("unknown primitive type {} at byte {}", t, Offset() - 1));
                    return ReadPrimitive(static_cast<PrimitiveType>(t));
                }
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembers:
                case RecordType::ClassWithMembers:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes:
                    value.kind = Value::Kind::Object;
                    // The only places where depth rises are this call and the array one below.
                    value.objectId = ReadClass(static_cast<RecordType>(type), depth + 1);
                    return value;
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString:
                    value.kind = Value::Kind::Object;
                    value.objectId = ReadArray(static_cast<RecordType>(type), depth + 1);
                    return value;
                default: throw Unexpected(type, "in place of a value");
            }
        }
    }

    // Packs each primitive into the 64 bits of a Value. Signed integers are sign-extended, so the
    // SByte byte FE becomes -2 in all 64 bits; floating-point types keep their raw bit pattern and
    // are not converted.
    Value ReadPrimitive(PrimitiveType type) {
        Value value;
        value.kind = Value::Kind::Primitive;
        value.type = type;
        switch (type) {
            case PrimitiveType::Boolean: value.bits = U8() != 0; break;
            case PrimitiveType::Byte: value.bits = U8(); break;
            case PrimitiveType::SByte: value.bits = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(U8()))); break;
            case PrimitiveType::Char: value.bits = ReadChar(); break;
            case PrimitiveType::Decimal: {
                const std::string_view text = Text();
                // The text has no object of its own, so its place and length share the 64 bits;
                // DecimalText takes them apart again.
                value.bits = (static_cast<uint64_t>(text.data() - reinterpret_cast<const char*>(begin_)) << 32) | text.size();
                break;
            }
            case PrimitiveType::Int16: value.bits = static_cast<uint64_t>(static_cast<int64_t>(Fixed<int16_t>())); break;
            case PrimitiveType::UInt16: value.bits = Fixed<uint16_t>(); break;
            case PrimitiveType::Int32: value.bits = static_cast<uint64_t>(static_cast<int64_t>(Fixed<int32_t>())); break;
            case PrimitiveType::UInt32:
            case PrimitiveType::Single: value.bits = Fixed<uint32_t>(); break;
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::Double:
            case PrimitiveType::TimeSpan: value.bits = Fixed<uint64_t>(); break;
            case PrimitiveType::DateTime:
                value.bits = Fixed<uint64_t>();
                // Only the ticks are compared; the two kind bits are masked off for the test but
                // stay in the stored value.
                if ((value.bits & DATETIME_TICKS_MASK) > DATETIME_MAX_TICKS)
                    throw FormatError(fmt::format("date-time out of range at byte {}", Offset() - 8));
                break;
            default: throw FormatError(fmt::format("primitive type {} cannot be read as a value", static_cast<int>(type)));
        }
        return value;
    }

    // Decodes one UTF-8 character to its code point. The lead byte tells how many bytes follow,
    // and each adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. A continuation byte in lead
    // position is refused.
    uint32_t ReadChar() {
        const uint8_t lead = U8();
        if (lead < 0x80) return lead;
        int extra = 0;
        uint32_t code = 0;
        if ((lead & 0xE0) == 0xC0)
            extra = 1, code = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2, code = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0)
            extra = 3, code = lead & 0x07;
        else
            throw FormatError(fmt::format("bad character at byte {}", Offset() - 1));
        for (int i = 0; i < extra; ++i) {
            const uint8_t b = U8();
            if ((b & 0xC0) != 0x80) throw FormatError(fmt::format("bad character at byte {}", Offset() - 1));
            code = (code << 6) | (b & 0x3F);
        }
        return code;
    }

    // Builds the index Graph::Find uses and refuses ids that occur twice. Runs once all objects
    // are known, since the choice of index depends on their number and largest ids.
    void IndexIds() {
        auto& objects = graph_.objects_;
        int64_t maxPositive = 0, maxNegative = 0;
        for (const Object& o : objects) {
            if (o.id > 0)
                maxPositive = std::max<int64_t>(maxPositive, o.id);
            else
                maxNegative = std::max<int64_t>(maxNegative, -static_cast<int64_t>(o.id));
        }
        // Limits table size by object count: 100 objects allow ids up to 1,424 either way. One
        // larger id switches the whole graph to the sorted list, so a few objects with huge ids do
        // not cause huge tables.
        const auto dense = static_cast<int64_t>(objects.size()) * 4 + 1024;
        if (maxPositive <= dense && maxNegative <= dense) {
            // Slot 0 exists even when no id has that sign, so the tables are never empty here.
            graph_.positiveIds_.assign(static_cast<size_t>(maxPositive) + 1, Graph::NO_OBJECT);
            graph_.negativeIds_.assign(static_cast<size_t>(maxNegative) + 1, Graph::NO_OBJECT);
            for (uint32_t i = 0; i < objects.size(); ++i) {
                const int32_t id = objects[i].id;
                uint32_t& slot = id > 0 ? graph_.positiveIds_[static_cast<size_t>(id)]
                                        : graph_.negativeIds_[static_cast<size_t>(-static_cast<int64_t>(id))];
                if (slot != Graph::NO_OBJECT) throw FormatError(fmt::format("object id {} defined twice", id));
                slot = i;
            }
            return;
        }
        auto& byId = graph_.byId_;
        byId.reserve(objects.size());
        for (uint32_t i = 0; i < objects.size(); ++i) byId.emplace_back(objects[i].id, i);
        // Pairs sort by id first, which Find's binary search relies on and which puts equal ids
        // side by side for the check below.
        std::sort(byId.begin(), byId.end());
        for (size_t i = 1; i < byId.size(); ++i)
            if (byId[i].first == byId[i - 1].first) throw FormatError(fmt::format("object id {} defined twice", byId[i].first));
    }

    // Checks what could not be known during the walk. The index must be built before the first
    // Find; after that, each reference and the root id have to lead to an object.
    void Finish() {
        // Includes the MessageEnd byte, which has just been read, so this is the stream's full
        // length even if more bytes follow.
        graph_.streamBytes_ = Offset();
        IndexIds();
        for (const Value& value : graph_.values_)
            if (value.isObject() && !graph_.Find(value.objectId))
                throw FormatError(fmt::format("reference to object {}, which the stream does not hold", value.objectId));
        if (!graph_.Find(graph_.rootId_)) throw FormatError(fmt::format("the root object {} is missing", graph_.rootId_));
    }

    Graph& graph_;
    /// Null runs are the only way to many values from few bytes; real saves hold about one value per
    /// seven bytes, so a stream gets at most sixteen per byte (and a few thousand besides).
    static Limits Scaled(Limits limits, size_t bytes) {
        // A stream of 1,000 bytes may hold 16,000 + 4,096 = 20,096 values, unless the caller's
        // limit is lower.
        limits.maxValues = std::min(limits.maxValues, bytes * 16 + 4096);
        return limits;
    }

    const Limits limits_;
    // Members are initialised in the order of declaration, and the constructor derives p_ and end_
    // from begin_, so begin_ has to stay first.
    const uint8_t* begin_;
    const uint8_t* p_;
    const uint8_t* end_;
    // Runs parallel to the graph's memberNames_; it is kept here because the types matter only
    // while reading.
    std::vector<MemberType> memberTypes_;
    // From the id of an object that carried a layout to the layout's index in classes_.
    std::unordered_map<int32_t, uint32_t> metadataById_;
    // Zero means that no layout has been looked up yet.
    int32_t lastMetadataId_ = 0;
    uint32_t lastClassIndex_ = 0;
    std::unordered_map<int32_t, std::string_view> libraries_;
};

// On success error is left as it was, so callers must go by the return value.
bool ReadGraph(std::string_view bytes, Graph& graph, std::string& error, const Limits& limits) {
    try {
        // Constructed inside the try block, because reserving memory in the constructor can throw
        // as well.
        GraphParser(bytes, graph, limits).Run();
        return true;
    } catch (const FormatError& e) {
        error = e.what();
    } catch (const std::bad_alloc&) {
        error = "out of memory while reading";
    }
    // Both handled failures end here and drop the objects and values read before the error.
    graph.Reset();
    return false;
}

}  // namespace zk::nrbf
