#pragma once
#include "economy/SaveData.h"

#include <memory>
#include <string>
#include <string_view>

namespace zk {

/// The library name written for the game's own classes.
inline constexpr std::string_view SAVE_LIBRARY_NAME = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// The save as one binary-formatter stream: full class records with member names and types, shared
/// objects and repeated strings by reference, lists and dictionaries in the base library's forms.
void WriteSaveData(const SaveData& data, std::string& out, std::string_view libraryName = SAVE_LIBRARY_NAME);
std::string WriteSaveData(const SaveData& data, std::string_view libraryName = SAVE_LIBRARY_NAME);

/// Reads a stream whose root is a `SaveData` (matched by class name, whatever the library): members
/// the stream lacks stay empty (0, false, null), members the class does not have are skipped. Null
/// with the reason in `error` when the bytes are not such a stream.
std::unique_ptr<SaveData> ReadSaveData(std::string_view bytes, std::string& error);

}  // namespace zk
