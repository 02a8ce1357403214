/*
 * Serializes an object graph into `out_` by draining a queue rather than recursing. WriteStream
 * seeds the queue with the root, and its loop runs a WriteFn per entry; that function emits a
 * class or array record and then its members through the calls here, where Reference may append
 * more entries. Objects and strings share one hash table and one id counter, so the order of calls
 * decides the numbers in the stream. Pointers, layouts and string views are kept, not copied, and
 * must stay valid until WriteStream returns.
 */
#include "platform/serialization/NrbfWriter.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace zk::nrbf {

namespace {

constexpr int32_t HEADER_ID = -1;

// Compares contents in order and leaves the class name out, because ClassRecord calls this only
// after the names have matched.
bool SameMembers(const ClassLayout& a, const ClassLayout& b) {
    if (a.system != b.system || a.members.size() != b.members.size()) return false;
    for (size_t i = 0; i < a.members.size(); ++i) {
        const MemberLayout& x = a.members[i];
        const MemberLayout& y = b.members[i];
        if (x.name != y.name || x.type != y.type || x.primitive != y.primitive || x.typeName != y.typeName) return false;
    }
    return true;
}

// Adding `kind` gives two objects at one address different hashes. The final shift folds high bits
// down, since the table index uses only the low bits and an aligned address would leave the lowest
// bits of the product alike.
uint64_t PointerHash(const void* pointer, uint8_t kind) {
    uint64_t h = reinterpret_cast<uintptr_t>(pointer) * 0x9E3779B97F4A7C15ull + kind;
    return h ^ (h >> 29);
}

}  // namespace

GraphWriter::Storage& GraphWriter::Spare() {
    thread_local Storage spare;
    return spare;
}

GraphWriter::GraphWriter(std::string& out, std::string_view libraryName) : out_(out), libraryName_(libraryName) {
    // The tables of the last writer on this thread are taken over, so saving again allocates nothing.
    Storage& spare = Spare();
    queue_.swap(spare.queue);
    layouts_.swap(spare.layouts);
    table_.swap(spare.table);
    queue_.clear();
    layouts_.clear();
    // Old slots point into the previous graph, so all are blanked while a grown size is kept. The
    // size must stay a power of two for the `size - 1` masks: it starts at 256 and only doubles.
    table_.assign(std::max<size_t>(256, table_.size()), Slot{});
    queue_.reserve(64);
    layouts_.reserve(16);
}

GraphWriter::~GraphWriter() {
    Storage& spare = Spare();
    queue_.swap(spare.queue);
    layouts_.swap(spare.layouts);
    table_.swap(spare.table);
}

int32_t GraphWriter::NewId() {
    previousId_ = nextId_;
    return nextId_++;
}

// With ids 1 to 4 given out and 4 seen last, seeing 3 again moves nextId_ from 5 to 6, so 5 is
// never used; seeing 3 once more right after changes nothing.
int32_t GraphWriter::SeenAgain(int32_t id) {
    if (id != previousId_) {
        ++nextId_;
        previousId_ = id;
    }
    return id;
}

// Reinserts by stored hash without comparing keys, as the entries are already distinct. Slot
// references obtained earlier dangle after this.
void GraphWriter::GrowTable() {
    std::vector<Slot> old(table_.size() * 2);
    old.swap(table_);
    const size_t mask = table_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.id == 0) continue;
        size_t i = slot.hash & mask;
        while (table_[i].id != 0) i = (i + 1) & mask;
        table_[i] = slot;
    }
}

// Returns the matching slot, or a free one (id 0) that the caller claims by setting its key and id
// and raising tableUsed_. Growing first keeps the table at most half full, so probing always meets
// a free slot: with 256 slots, the 129th entry doubles it.
GraphWriter::Slot& GraphWriter::FindObject(const void* pointer, uint8_t kind) {
    if ((tableUsed_ + 1) * 2 > table_.size()) GrowTable();
    const uint64_t hash = PointerHash(pointer, kind);
    const size_t mask = table_.size() - 1;
    size_t i = hash & mask;
    while (table_[i].id != 0) {
        const Slot& s = table_[i];
        if (s.pointer == pointer && s.kind == kind && s.hash == hash) break;
        i = (i + 1) & mask;
    }
    table_[i].hash = hash;
    return table_[i];
}

GraphWriter::Slot& GraphWriter::FindString(std::string_view text, uint64_t hash) {
    if ((tableUsed_ + 1) * 2 > table_.size()) GrowTable();
    const size_t mask = table_.size() - 1;
    size_t i = hash & mask;
    while (table_[i].id != 0) {
        const Slot& s = table_[i];
        // Object slots have a non-null pointer, so a null one marks a string. The text is compared
        // as well because different strings can share a hash.
        if (s.pointer == nullptr && s.hash == hash && s.text == text) break;
        i = (i + 1) & mask;
    }
    table_[i].hash = hash;
    return table_[i];
}

void GraphWriter::Raw32(uint32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out_.append(b, 4);
}

void GraphWriter::Raw64(uint64_t v) {
    char b[8];
    std::memcpy(b, &v, 8);
    out_.append(b, 8);
}

// The length is in bytes, seven bits at a time from the lowest, the top bit meaning that more
// follow. 300 becomes AC 02; an empty text still writes one zero byte, hence the do-while.
void GraphWriter::Text(std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    do {
        uint8_t b = length & 0x7F;
        length >>= 7;
        if (length) b |= 0x80;
        Byte(b);
    } while (length);
    out_.append(text);
}

void GraphWriter::WriteStream(const void* root, WriteFn write, const void* context) {
    const int32_t rootId = NewId();
    // The root is registered before anything is written, so a member pointing back to it becomes a
    // reference instead of a second copy. Such a member must pass kind 0 to match.
    Slot& slot = FindObject(root, 0);
    slot.pointer = root;
    slot.id = rootId;
    ++tableUsed_;

    Byte(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
    Raw32(static_cast<uint32_t>(rootId));
    Raw32(static_cast<uint32_t>(HEADER_ID));
    Raw32(1);
    Raw32(0);
    queue_.push_back({rootId, root, write, context});
    // The size is read again on each pass because writing an object can append others; entries are
    // not removed, and objects come out in the order they were first named.
    for (size_t next = 0; next < queue_.size(); ++next) {
        const Pending pending = queue_[next];  // a copy: writing may queue more and move the vector
        pending.write(*this, pending.id, pending.object, pending.context);
    }
    Byte(static_cast<uint8_t>(RecordType::MessageEnd));
}

void GraphWriter::EnsureLibrary() {
    if (libraryId_ != 0) return;
    // Taken directly from the counter, leaving previousId_ alone, so a repeat of the object seen
    // last still does not advance the numbering.
    libraryId_ = nextId_++;
    Byte(static_cast<uint8_t>(RecordType::BinaryLibrary));
    Raw32(static_cast<uint32_t>(libraryId_));
    Text(libraryName_);
}

void GraphWriter::ClassRecord(int32_t id, const ClassLayout& layout) {
    // The library has to precede the class record, which cites its id. A system class needs it too
    // when a member's type is a library class.
    bool needsLibrary = !layout.system;
    for (const MemberLayout& m : layout.members) needsLibrary |= m.type == BinaryType::Class;
    if (needsLibrary) EnsureLibrary();

    Layout* known = nullptr;
    for (Layout& l : layouts_) {
        if (l.layout == &layout || l.layout->name == layout.name) {
            known = &l;
            break;
        }
    }
    // The short form names the object whose full record carried the layout, not a class number: if
    // object 1 had the full record, object 5 writes just 5 and 1.
    if (known && (known->layout == &layout || SameMembers(*known->layout, layout))) {
        Byte(static_cast<uint8_t>(RecordType::ClassWithId));
        Raw32(static_cast<uint32_t>(id));
        Raw32(static_cast<uint32_t>(known->id));
        return;
    }
    // A new layout under a known name replaces it, as the .NET writer's table of layouts does.
    if (known)
        *known = {&layout, id};
    else
        layouts_.push_back({&layout, id});

    Byte(static_cast<uint8_t>(layout.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes));
    Raw32(static_cast<uint32_t>(id));
    Text(layout.name);
    Raw32(static_cast<uint32_t>(layout.members.size()));
    // Names, type bytes and extra type details are three separate runs, not interleaved per
    // member; member types outside the switch add no details.
    for (const MemberLayout& m : layout.members) Text(m.name);
    for (const MemberLayout& m : layout.members) Byte(static_cast<uint8_t>(m.type));
    for (const MemberLayout& m : layout.members) {
        switch (m.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: Byte(static_cast<uint8_t>(m.primitive)); break;
            case BinaryType::SystemClass: Text(m.typeName); break;
            case BinaryType::Class:
                Text(m.typeName);
                Raw32(static_cast<uint32_t>(libraryId_));
                break;
            default: break;
        }
    }
    if (!layout.system) Raw32(static_cast<uint32_t>(libraryId_));
}

int32_t GraphWriter::ValueTypeRecord(const ClassLayout& layout) {
    // Shares the counter but negates the result: at 7 the struct gets -7 and the next id is 8. It
    // is not entered in the table, so nothing can refer to it later.
    const int32_t id = -(nextId_++);
    ClassRecord(id, layout);
    return id;
}

void GraphWriter::Int32(int32_t value) { Raw32(static_cast<uint32_t>(value)); }

void GraphWriter::Boolean(bool value) { Byte(value ? 1 : 0); }

void GraphWriter::Single(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Raw32(bits);
}

void GraphWriter::DateTime(uint64_t raw) { Raw64(raw); }

void GraphWriter::String(std::string_view text) {
    const uint64_t hash = std::hash<std::string_view>{}(text);
    Slot& slot = FindString(text, hash);
    if (slot.id != 0) {
        Byte(static_cast<uint8_t>(RecordType::MemberReference));
        Raw32(static_cast<uint32_t>(SeenAgain(slot.id)));
        return;
    }
    // The slot keeps a view of the caller's characters, which later lookups compare against.
    slot.text = text;
    slot.id = NewId();
    ++tableUsed_;
    Byte(static_cast<uint8_t>(RecordType::BinaryObjectString));
    Raw32(static_cast<uint32_t>(slot.id));
    Text(text);
}

// An absent value becomes a null, while an empty string is still a string object with an id.
void GraphWriter::String(const std::optional<std::string>& text) {
    if (text)
        String(std::string_view(*text));
    else
        Null();
}

void GraphWriter::Null() { Byte(static_cast<uint8_t>(RecordType::ObjectNull)); }

// A run of 255 takes two bytes, since its count fits in one; 256 takes five. Zero or less writes
// nothing.
void GraphWriter::Nulls(int32_t count) {
    if (count <= 0) return;
    if (count == 1) {
        Null();
    } else if (count < 256) {
        Byte(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
        Byte(static_cast<uint8_t>(count));
    } else {
        Byte(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
        Raw32(static_cast<uint32_t>(count));
    }
}

void GraphWriter::Reference(const void* identity, uint8_t kind, WriteFn write, const void* context) {
    if (!identity) {
        Null();
        return;
    }
    Slot& slot = FindObject(identity, kind);
    int32_t id;
    if (slot.id != 0) {
        id = SeenAgain(slot.id);
    } else {
        // The id is fixed now though the object is written later, so this is a forward reference.
        // Claiming the slot before queueing means cycles and repeats find the same id and queue
        // nothing.
        id = NewId();
        slot.pointer = identity;
        slot.kind = kind;
        slot.id = id;
        ++tableUsed_;
        queue_.push_back({id, identity, write, context});
    }
    Byte(static_cast<uint8_t>(RecordType::MemberReference));
    Raw32(static_cast<uint32_t>(id));
}

// Writes only the header; the caller must follow with exactly `length` slots, a null run counting
// as many slots as it covers.
void GraphWriter::ArraySingleString(int32_t id, int32_t length) {
    Byte(static_cast<uint8_t>(RecordType::ArraySingleString));
    Raw32(static_cast<uint32_t>(id));
    Raw32(static_cast<uint32_t>(length));
}

void GraphWriter::ArraySingleObject(int32_t id, int32_t length) {
    Byte(static_cast<uint8_t>(RecordType::ArraySingleObject));
    Raw32(static_cast<uint32_t>(id));
    Raw32(static_cast<uint32_t>(length));
}

void GraphWriter::BinaryArray(int32_t id, int32_t length, BinaryType elementType, std::string_view elementTypeName) {
    Byte(static_cast<uint8_t>(RecordType::BinaryArray));
    Raw32(static_cast<uint32_t>(id));
    Byte(static_cast<uint8_t>(BinaryArrayType::Single));
    // One dimension, hence a single length after it.
    Raw32(1);
    Raw32(static_cast<uint32_t>(length));
    Byte(static_cast<uint8_t>(elementType));
    if (elementType == BinaryType::SystemClass || elementType == BinaryType::Class) Text(elementTypeName);
    if (elementType == BinaryType::Class) {
        EnsureLibrary();
        Raw32(static_cast<uint32_t>(libraryId_));
    }
}

}  // namespace zk::nrbf
