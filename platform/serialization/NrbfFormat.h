#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// The record kinds and type codes of the MS-NRBF binary format, as the published format numbers them.
namespace zk::nrbf {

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

/// Bounds that keep a damaged or hostile stream from costing unbounded time or memory. Real saves
/// stay far below them (a stress save of 5,000 unlocks is about 140 KB and 20,000 values).
struct Limits {
    size_t maxBytes = 16u << 20;
    size_t maxValues = 2u << 20;
    size_t maxObjects = 1u << 20;
    int32_t maxMembers = 4096;
    int32_t maxRank = 32;
    int maxDepth = 64;
};

/// What the reader and the typed accessors throw on a stream they cannot accept; the public entry
/// points catch it and report its text.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The tick count of a .NET date-time lives in the low 62 bits, its kind in the top two.
inline constexpr uint64_t DATETIME_TICKS_MASK = 0x3FFFFFFFFFFFFFFFull;
inline constexpr uint64_t DATETIME_MAX_TICKS = 3155378975999999999ull;

const char* RecordTypeName(uint8_t type);

}  // namespace zk::nrbf
