#pragma once
#include "economy/SaveData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// The library name written for the game's own classes.
inline constexpr std::string_view SAVE_LIBRARY_NAME = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// The save as one binary-formatter stream: full class records with member names and types, shared
/// objects and repeated strings by reference, lists and dictionaries in the base library's forms.
void WriteSaveData(const SaveData& data, std::string& out, std::string_view libraryName = SAVE_LIBRARY_NAME);
std::string WriteSaveData(const SaveData& data, std::string_view libraryName = SAVE_LIBRARY_NAME);

/// Reads a stream whose root is a `SaveData` (matched by class name, whatever the library): members
/// the stream lacks stay empty (0, false, null), members the class does not have are skipped. Null
/// with the reason in `error` when the bytes are not such a stream. Bytes after the stream's end are
/// ignored, as the .NET reader ignores them, and said in `notes` when given.
std::unique_ptr<SaveData> ReadSaveData(std::string_view bytes, std::string& error, std::vector<std::string>* notes = nullptr);

/// Values a read save may hold that the game never writes, as a reader that binds anything (the .NET
/// one) would take them: enumerations outside their members and negative counts are brought back into
/// range, volumes to 0 to 1; ids that are not text are kept as they are, since they may name something
/// the player owns. One line per finding, for the log; none for a save the game wrote.
std::vector<std::string> CheckRanges(SaveData& data);

}  // namespace zk
