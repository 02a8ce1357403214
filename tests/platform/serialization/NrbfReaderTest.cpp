/*
 * Tests the reader and writer of the NRBF binary format against each other and against streams
 * built by hand. The reader tests put records together byte by byte, which allows damaged input
 * and rare layouts, and then inspect the resulting graph or the error. The writer tests produce a
 * stream through callbacks, look at its raw bytes for the compact forms, and read it back to prove
 * that object identity and values survive.
 */
#include "platform/serialization/NrbfGraph.h"
#include "platform/serialization/NrbfWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace zk::nrbf {
namespace {

/// Builds a stream record by record, for inputs no writer of ours would make.
class Bytes {
public:
    Bytes& U8(uint8_t v) {
        out.push_back(static_cast<char>(v));
        return *this;
    }
    // Copies the host's byte order, which matches the format's little-endian numbers on a
    // little-endian machine.
    Bytes& I32(int32_t v) {
        char b[4];
        std::memcpy(b, &v, 4);
        out.append(b, 4);
        return *this;
    }
    Bytes& I64(uint64_t v) {
        char b[8];
        std::memcpy(b, &v, 8);
        out.append(b, 8);
        return *this;
    }
    Bytes& Text(std::string_view s) {
        // The format stores lengths in groups of seven bits, so this single byte is right only for
        // texts of up to 127 bytes.
        U8(static_cast<uint8_t>(s.size()));
        out.append(s);
        return *this;
    }
    // Takes 17 bytes: the record type and four 32-bit numbers, namely root id, header id, major
    // and minor version. The root is object 1 unless told otherwise, so tests give their outermost
    // object that id.
    Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& End() { return U8(11); }
    /// A system class "C" with one member "m" of the given primitive type, its value to follow.
    Bytes& ClassOfOnePrimitive(int32_t id, uint8_t primitive) { return U8(4).I32(id).Text("C").I32(1).Text("m").U8(0).U8(primitive); }
    /// A system class "O" with one member "o" of object type, its value record to follow.
    Bytes& ClassOfOneObject(int32_t id) { return U8(4).I32(id).Text("O").I32(1).Text("o").U8(2); }

    std::string out;
};

// Gives an empty string on success, so comparing with "" prints the reader's reason when a test
// fails.
std::string Read(const std::string& bytes, Graph& graph) {
    std::string error;
    return ReadGraph(bytes, graph, error) ? std::string() : error;
}

TEST(NrbfReader, ReadsNullRunsAndALibraryPlacedInsideAnObject) {
    Bytes b;
    // The slots must add up to 300: one string, 9 nulls, one reference, 288 nulls and a last
    // single null. The library record between them fills no slot.
    b.Header().U8(17).I32(1).I32(300);  // a string array of 300 slots
    b.U8(6).I32(2).Text("first");
    b.U8(13).U8(9);               // nine nulls
    b.U8(12).I32(5).Text("Lib");  // a library between slots
    b.U8(9).I32(2);               // the first string again
    b.U8(14).I32(288);            // the rest
    b.U8(10);
    b.End();
    Graph graph;
    ASSERT_EQ(Read(b.out, graph), "");
    const Object* array = graph.root();
    ASSERT_TRUE(array);
    const auto slots = graph.Values(*array);
    ASSERT_EQ(slots.size(), 300u);
    EXPECT_EQ(graph.Text(*graph.Deref(slots[0])), "first");
    EXPECT_TRUE(slots[1].isNull());
    EXPECT_TRUE(slots[9].isNull());
    // Equal pointers show that the reference leads to the same string object, not to a copy.
    EXPECT_EQ(graph.Deref(slots[10]), graph.Deref(slots[0]));
    EXPECT_TRUE(slots[299].isNull());
}

TEST(NrbfReader, ReadsEveryPrimitiveTypeAsItsBits) {
    struct Case {
        uint8_t type;
        std::string payload;
        uint64_t bits;
    };
    // Signed values are widened with their sign, so the bytes FE FF of type 7 give -2 in 64 bits,
    // while the unsigned FF of type 2 stays 255. Floating point and date-time values keep their
    // raw bits, and the UTF-8 pair C3 A9 becomes the character 0xE9. Payloads with zero bytes need
    // the explicit length, or the string would end at the first zero.
    const Case cases[] = {
        {1, std::string("\x01", 1), 1},
        {2, std::string("\xFF", 1), 255},
        {10, std::string("\xFF", 1), ~0ull},
        {3, "\xC3\xA9", 0xE9},
        {7, std::string("\xFE\xFF", 2), static_cast<uint64_t>(-2)},
        {8, std::string("\xFE\xFF\xFF\xFF", 4), static_cast<uint64_t>(-2)},
        {11, std::string("\x00\x00\x80\x3F", 4), 0x3F800000},
        {13, std::string("\x01\x00\x00\x00\x00\x00\x00\x80", 8), 0x8000000000000001ull},
        {16, std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8), ~0ull},
    };
    for (const Case& c : cases) {
        Bytes b;
        b.Header().ClassOfOnePrimitive(1, c.type);
        // A primitive member's value follows the class record directly, with no record type of its
        // own.
        b.out += c.payload;
        b.End();
        Graph graph;
        ASSERT_EQ(Read(b.out, graph), "") << int(c.type);
        const Value& v = graph.Values(*graph.root())[0];
        EXPECT_TRUE(v.isPrimitive(static_cast<PrimitiveType>(c.type))) << int(c.type);
        EXPECT_EQ(v.bits, c.bits) << int(c.type);
    }
}

TEST(NrbfReader, RefusesDamagedAndHostileStreamsWithAReason) {
    // Starts without a header, so that a case can leave it out or write a wrong one.
    const auto stream = [](auto&& build) {
        Bytes b;
        build(b);
        return b.out;
    };
    std::string deep;
    {
        Bytes b;
        b.Header();
        // Each object's only member holds the next object, which nests them 200 deep, and the null
        // after the loop fills the innermost one. The stream is otherwise complete, so depth is
        // the only ground for refusing it.
        for (int i = 1; i <= 200; ++i) b.ClassOfOneObject(i);
        b.U8(10);
        b.End();
        deep = b.out;
    }
    // The reason is a part of the expected message, so the wording around it may change. Most
    // cases break a single rule: a run of 4 nulls in an array of 3 slots, or a length of FF FF FF
    // FF 7F, whose five groups of seven set bits give 2^35 - 1, more than a 32-bit length can
    // hold. The huge arrays claim INT32_MAX elements with next to no data behind them.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"no header", stream([](Bytes& b) { b.U8(11); }), "serialization header"},
        {"another version", stream([](Bytes& b) { b.U8(0).I32(1).I32(-1).I32(2).I32(0).End(); }), "version"},
        {"no message end", stream([](Bytes& b) { b.Header().U8(6).I32(1).Text("x"); }), "ends early"},
        {"an unknown record", stream([](Bytes& b) { b.Header().U8(0x30); }), "unknown record type 48"},
        {"a remoting record", stream([](Bytes& b) { b.Header().U8(21); }), "method call"},
        {"object id 0", stream([](Bytes& b) { b.Header().U8(6).I32(0).Text("x").End(); }), "object id 0"},
        {"an id twice", stream([](Bytes& b) { b.Header().U8(6).I32(1).Text("x").U8(6).I32(1).Text("y").End(); }), "defined twice"},
        {"a missing root", stream([](Bytes& b) { b.Header(7).U8(6).I32(1).Text("x").End(); }), "root object 7"},
        {"a dangling reference", stream([](Bytes& b) { b.Header().ClassOfOneObject(1).U8(9).I32(99).End(); }), "object 99"},
        {"an unknown class layout", stream([](Bytes& b) { b.Header().U8(1).I32(1).I32(42).End(); }), "class layout"},
        {"an undefined library", stream([](Bytes& b) { b.Header().U8(5).I32(1).Text("C").I32(0).I32(3).End(); }), "library 3"},
        {"a negative array length", stream([](Bytes& b) { b.Header().U8(17).I32(1).I32(-5).End(); }), "negative"},
        {"a huge array with no data", stream([](Bytes& b) { b.Header().U8(17).I32(1).I32(INT32_MAX).End(); }), "values"},
        {"a huge primitive array", stream([](Bytes& b) { b.Header().U8(15).I32(1).I32(INT32_MAX).U8(8).End(); }), "ends early"},
        {"a null run past the end", stream([](Bytes& b) { b.Header().U8(17).I32(1).I32(3).U8(13).U8(4).End(); }), "overflows"},
        {"a string length too long",
         stream([](Bytes& b) { b.Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F).End(); }), "length out of range"},
        {"a string past the end", stream([](Bytes& b) { b.Header().U8(6).I32(1).U8(100).out += "short"; }), "ends early"},
        {"too many members", stream([](Bytes& b) { b.Header().U8(4).I32(1).Text("C").I32(1 << 30).End(); }), "members"},
        {"an unknown member type", stream([](Bytes& b) { b.Header().U8(4).I32(1).Text("C").I32(1).Text("m").U8(9).End(); }),
         "member type 9"},
        {"an unknown primitive", stream([](Bytes& b) { b.Header().ClassOfOnePrimitive(1, 4).End(); }), "primitive type 4"},
        {"a date past the last day", stream([](Bytes& b) { b.Header().ClassOfOnePrimitive(1, 13).I64(DATETIME_MAX_TICKS + 1).End(); }),
         "date-time"},
        {"an array of rank 0", stream([](Bytes& b) { b.Header().U8(7).I32(1).U8(2).I32(0).End(); }), "rank 0"},
        {"objects nested 200 deep", deep, "nested"},
    };
    for (const auto& c : cases) {
        Graph graph;
        const std::string error = Read(c.bytes, graph);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": got \"" << error << "\"";
        // A refused stream must not leave a half-built graph with a root behind.
        EXPECT_EQ(graph.root(), nullptr) << c.name;
    }
}

TEST(NrbfWriter, NullRunsTakeTheShortestFormAndReadBack) {
    // The counts sit on both sides of the limits: 1 has its own record, 255 is the largest
    // one-byte count and 256 needs four bytes.
    for (const int32_t nulls : {1, 2, 255, 256, 1000}) {
        std::string out;
        GraphWriter writer(out, "Lib");
        // The address of the count serves as the root object, and the callback casts it back to
        // get the number.
        writer.WriteStream(&nulls, [](GraphWriter& w, int32_t id, const void* object, const void*) {
            const int32_t n = *static_cast<const int32_t*>(object);
            w.ArraySingleString(id, n);
            w.Nulls(n);
        });
        // Skips the 17-byte header and the 9 bytes of the array record (type, id, length), which
        // leaves the type byte of the first null record at offset 26.
        const uint8_t form = static_cast<uint8_t>(out[17 + 9]);
        EXPECT_EQ(form, nulls == 1 ? 10 : nulls < 256 ? 13 : 14) << nulls;
        Graph graph;
        ASSERT_EQ(Read(out, graph), "") << nulls;
        EXPECT_EQ(graph.Values(*graph.root()).size(), static_cast<size_t>(nulls));
    }
}

TEST(NrbfWriter, AnObjectArrayHoldsStringsNullsAndReferencesToObjectsWrittenLater) {
    static const std::array<MemberLayout, 1> members = {MemberLayout{"n", BinaryType::Primitive, PrimitiveType::Int32}};
    // Being static, the layout can be used in the callbacks below without a capture.
    static const ClassLayout box{"Box", members, false};
    const int32_t boxed = 42;
    std::string out;
    GraphWriter writer(out, "Lib");
    writer.WriteStream(&boxed, [](GraphWriter& w, int32_t id, const void* object, const void*) {
        // The five slots are filled by one string, two nulls, one reference and one more string;
        // the announced length must match what follows.
        w.ArraySingleObject(id, 5);
        w.String(std::string_view("text"));
        w.Nulls(2);
        // The boxed number has the same address as the root array, yet slot 3 must lead to a Box
        // and not back to the array. The inner callback writes that object's own record.
        w.Reference(object, 1, [](GraphWriter& inner, int32_t innerId, const void* o, const void*) {
            inner.ClassRecord(innerId, box);
            inner.Int32(*static_cast<const int32_t*>(o));
        });
        w.String(std::string_view("text"));
    });
    Graph graph;
    ASSERT_EQ(Read(out, graph), "");
    const auto slots = graph.Values(*graph.root());
    ASSERT_EQ(slots.size(), 5u);
    EXPECT_EQ(graph.Text(*graph.Deref(slots[0])), "text");
    EXPECT_TRUE(slots[1].isNull() && slots[2].isNull());
    const Object* b = graph.Deref(slots[3]);
    ASSERT_TRUE(b);
    EXPECT_EQ(graph.Class(*b).name, "Box");
    EXPECT_EQ(graph.Member(*b, "n")->bits, 42u);
    // The second "text" must come back as a reference to the first string object.
    EXPECT_EQ(graph.Deref(slots[4]), graph.Deref(slots[0]));
}

TEST(NrbfWriter, ALaterObjectOfAKnownClassRefersToItsLayoutAndRepeatedStringsAreReferences) {
    static const std::array<MemberLayout, 2> members = {MemberLayout{"name", BinaryType::String},
                                                        MemberLayout{"next", BinaryType::Class, PrimitiveType::None, "Node"}};
    static const ClassLayout node{"Node", members, false};
    struct Node {
        const char* name;
        const Node* next;
    };
    // Declared from the tail to the head, since each node points to one that must already exist.
    // The last two share a name to provoke a string reference.
    const Node third{"same", nullptr}, second{"same", &third}, first{"head", &second};
    // A static member function can pass itself on as the callback for the next node, which a plain
    // lambda cannot do by name. The chain ends at the third node, whose null pointer must read
    // back as a null value.
    struct Self {
        static void Write(GraphWriter& w, int32_t id, const void* object, const void* context) {
            const auto& n = *static_cast<const Node*>(object);
            w.ClassRecord(id, node);
            w.String(std::string_view(n.name));
            w.Reference(n.next, 0, Write, context);
        }
    };
    std::string out;
    GraphWriter writer(out, "Lib");
    writer.WriteStream(&first, Self::Write);
    size_t names = 0;
    // Counts the name in the raw bytes. No node's text contains it, so the hits come from class
    // and type names alone.
    for (size_t at = out.find("Node"); at != std::string::npos; at = out.find("Node", at + 1)) ++names;
    EXPECT_EQ(names, 2u) << "one full class record: its name and its member's type name, then class-with-id records";
    // The first and last hit coincide only if the text is not stored twice.
    EXPECT_EQ(out.find("same"), out.rfind("same")) << "one string record";
    Graph graph;
    ASSERT_EQ(Read(out, graph), "");
    const Object* a = graph.root();
    const Object* b = graph.Deref(*graph.Member(*a, "next"));
    const Object* c = graph.Deref(*graph.Member(*b, "next"));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(graph.Class(*c).name, "Node");
    EXPECT_EQ(graph.Class(*c).libraryName, "Lib");
    // Both nodes must share one string object after reading, which confirms the reference from the
    // reader's side.
    EXPECT_EQ(graph.Deref(*graph.Member(*b, "name")), graph.Deref(*graph.Member(*c, "name")));
    EXPECT_TRUE(graph.Member(*c, "next")->isNull());
}

}  // namespace
}  // namespace zk::nrbf
