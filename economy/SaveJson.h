#pragma once
#include "economy/SaveData.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace zk {

/// A save as one JSON object: the members of `SaveData` in order, enums as numbers, `Currency` and
/// `CharacterSaveData` as objects of their members, date-times as {"ticks": N, "kind": K}, lists as
/// arrays, dictionaries as objects in their enumeration order, null as null.
nlohmann::ordered_json SaveDataToJson(const SaveData& data);
/// The save such an object describes; keys it lacks stay empty, as in a stream that lacks them.
/// Null with the reason in `error` for a key it does not know or a value of the wrong type.
std::unique_ptr<SaveData> SaveDataFromJson(const nlohmann::ordered_json& json, std::string& error);

}  // namespace zk
