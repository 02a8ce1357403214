/*
 * Turns a folder tree of JSON files into template sheets and sorts them into the manager's lists.
 * Load walks the folders and passes each file to LoadFile, which reads and parses the text and
 * gives the result to BuildSheet, which checks it and creates the objects. Inside one file the
 * first problem ends the work and leaves no sheet behind. Across files the walk goes on, so a
 * single pass gathers the problems of the whole tree.
 */
#include "run/SheetLoader.h"

#include "platform/core/FileUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "run/BlockRegistry.h"
#include "run/ObstacleBlock.h"
#include "run/ObstacleManager.h"
#include "run/ObstacleSheet.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace zk {

namespace {

namespace fs = std::filesystem;

// The sane ranges of a placement: a sheet is a few lanes wide and some ten units tall.
constexpr float MAX_PLACEMENT = 100.0f;
// The lower bound lies above zero, so a sheet of zero or negative height is refused.
constexpr float MIN_SHEET_HEIGHT = 0.01f;
constexpr float MAX_SHEET_HEIGHT = 100.0f;
constexpr size_t MAX_SHEET_NAME_BYTES = 256;

// The fallback is stored first, so an entry without the key keeps it: a block with no "scale" gets
// 1, 1, 1. Only a line left by the reader counts as a failure, and that line is replaced by a
// message naming the key and its range.
bool ReadVec3(const nlohmann::json& entry, const char* key, Vec3 fallback, float min, float max, Vec3& out, std::string& error) {
    out = fallback;
    std::vector<std::string> lines;
    if (JsonReader("", lines).Read(entry, key, out, min, max) || lines.empty()) return true;
    error = fmt::format("\"{}\" must be an array of three numbers from {} to {}", key, min, max);
    return false;
}

// Gives the path from the root's own folder down, with forward slashes: for root data/sheets, the
// file data/sheets/easy/group0/a.json becomes sheets/easy/group0/a.json. If no relative path can
// be formed, the full one is returned.
std::string Shown(const fs::path& root, const fs::path& file) {
    std::error_code ec;
    const fs::path rel = fs::relative(file, root.parent_path(), ec);
    return ec ? file.string() : rel.generic_string();
}

}  // namespace

// The name, height and block array are checked before anything is created, so a bad header leaves
// the parent untouched. After that the sheet object exists, and a bad entry has to take it down
// again.
ObstacleSheet* SheetLoader::BuildSheet(const std::string& file, const nlohmann::json& document, GameObject& parent,
                                       std::string& error) {
    std::vector<std::string> lines;
    const JsonReader read(file, lines);
    std::string name;
    float height = 0;
    const nlohmann::json* blocks = nullptr;
    if (!document.is_object())
        read.Fail("", "a sheet {\"sheetName\", \"height\", \"blocks\"}", &document);
    else if (read.Read(document, "sheetName", name, MAX_SHEET_NAME_BYTES, JsonReader::Presence::Required) &&
             read.Read(document, "height", height, MIN_SHEET_HEIGHT, MAX_SHEET_HEIGHT, JsonReader::Presence::Required))
        blocks = read.Array(document, "blocks", JsonReader::Presence::Required);
    // A null here covers a document that is not an object, a bad name or height, and a missing
    // array, because the pointer is set only after the earlier checks pass.
    if (!blocks) {
        error = lines.empty() ? file + ": not a sheet" : lines.front();
        return nullptr;
    }
    GameObject* object = parent.AddChild(name);
    auto* sheet = object->AddComponent<ObstacleSheet>();
    sheet->sheetName = name;
    sheet->height = height;
    // One slot per category is made up front, so the category can index the vector directly below,
    // and a category without blocks keeps an empty list.
    sheet->placedBlocks.resize(BLOCK_CATEGORY_COUNT);
    for (size_t i = 0; i < blocks->size(); ++i) {
        const nlohmann::json& entry = (*blocks)[i];
        std::string reason;
        const BlockKind* kind = nullptr;
        Vec3 position, rotation, scale;
        // The order of these tests matters: the lookup needs a string, and the later branches
        // dereference the kind that the lookup found. The first failing test sets the reason and
        // skips the rest.
        if (!entry.is_object()) {
            reason = "an entry must be a JSON object";
        } else if (auto k = entry.find("kind"); k == entry.end() || !k->is_string()) {
            reason = "\"kind\" must be a string";
        } else if (kind = BlockRegistry::Find(k->get<std::string>()); !kind) {
            reason = fmt::format("unknown kind \"{}\"", k->get<std::string>());
        } else if (kind->category < 0 || kind->category >= BLOCK_CATEGORY_COUNT) {
            reason = fmt::format("kind \"{}\" has no sheet category", kind->name);
        } else if (!kind->addComponent) {
            reason = fmt::format("kind \"{}\" cannot be placed on a sheet", kind->name);
        } else {
            // The result of the chain is dropped on purpose; the outcome travels in the reason.
            // The && stops at the first bad vector, so its message is not overwritten by a later
            // one.
            ReadVec3(entry, "position", Vec3(0), -MAX_PLACEMENT, MAX_PLACEMENT, position, reason) &&
                ReadVec3(entry, "rotation", Vec3(0), -360.0f, 360.0f, rotation, reason) &&
                ReadVec3(entry, "scale", Vec3(1), -MAX_PLACEMENT, MAX_PLACEMENT, scale, reason);
        }
        ObstacleBlock* block = nullptr;
        if (reason.empty()) {
            // The entry's index in the name keeps blocks of one kind apart and matches the "block
            // <i>" of the error messages.
            GameObject* blockObject = object->AddChild(fmt::format("{} {}", kind->name, i));
            block = kind->addComponent(*blockObject);
            if (!block) reason = fmt::format("kind \"{}\" made no block", kind->name);
        }
        if (reason.empty()) {
            block->category = kind->category;
            block->transform().SetLocalPosition(position);
            block->transform().SetLocalEulerAngles(rotation);
            block->transform().SetLocalScale(scale);
            // Parameters are read after the transform is set, so a reader can rely on the block's
            // final placement. A reader that fails without giving a reason gets a general one,
            // since an empty reason would let the block through.
            if (kind->readParameters && !kind->readParameters(entry, *block, reason) && reason.empty()) reason = "bad fields";
        }
        if (!reason.empty()) {
            error = fmt::format("{}: block {}: {}", file, i, reason);
            // The blocks built so far hang under this object, so one call covers the whole
            // half-built sheet.
            GameObject::Destroy(object);
            return nullptr;
        }
        // The category was range-checked above, so the cast and the index hold. Blocks of one
        // category keep the order they have in the file.
        sheet->placedBlocks[static_cast<size_t>(kind->category)].obstacleBlocks.push_back(block);
    }
    return sheet;
}

// The path is used for reading and the shown name for messages. The size limit passed to the read
// is 1 << 20, or 1,048,576 bytes.
ObstacleSheet* SheetLoader::LoadFile(const std::string& path, const std::string& shownName, GameObject& parent, std::string& error) {
    auto text = ReadFile(path, 1u << 20);
    if (!text) {
        error = shownName + ": cannot be read";
        return nullptr;
    }
    std::vector<std::string> lines;
    const auto document = JsonReader(shownName, lines).Parse(*text);
    if (!document) {
        // Parse has to leave a line whenever it returns nothing, because front needs an element.
        error = lines.front();
        return nullptr;
    }
    return BuildSheet(shownName, *document, parent, error);
}

// New errors are appended, and success means that the list did not grow, so a caller may pass a
// list that already has entries.
bool SheetLoader::Load(const std::string& root, GameObject& templatesParent, ObstacleManager& manager,
                       std::vector<std::string>& errors) {
    const size_t before = errors.size();
    const fs::path base(root);
    // Templates never wake: they only carry placements and parameters for the live sheets to copy.
    templatesParent.SetActive(false);
    // Files are taken in sorted order, which keeps the template order and the error order the same
    // from run to run.
    auto loadFolder = [&](const fs::path& dir, std::vector<ObstacleSheet*>& into) {
        for (const fs::path file : SortedFilesIn(dir.string(), ".json")) {
            std::string error;
            if (ObstacleSheet* sheet = LoadFile(file.string(), Shown(base, file), templatesParent, error))
                into.push_back(sheet);
            else
                errors.push_back(error);
        }
    };
    struct Tier {
        const char* name;
        std::vector<ObstacleManager::ObstacleSheetList>* lists;
    };
    for (const Tier& tier :
         {Tier{"easy", &manager.easySheets}, Tier{"medium", &manager.mediumSheets}, Tier{"hard", &manager.hardSheets}}) {
        tier.lists->clear();
        // Counting stops at the first missing number: with group0, group1 and group3 present,
        // group3 is not loaded.
        for (int g = 0;; ++g) {
            const fs::path dir = base / tier.name / fmt::format("group{}", g);
            std::error_code ec;
            if (!fs::is_directory(dir, ec)) break;
            // The list is added even when the folder turns out to hold no usable sheet, so the
            // position in the vector stays equal to the group number.
            tier.lists->emplace_back();
            loadFolder(dir, tier.lists->back().obstacleSheets);
        }
        // Only groups 0 and 1 are ever drawn, and each is reachable in some battery state.
        for (int g = 0; g < 2; ++g)
            if (static_cast<int>(tier.lists->size()) <= g || (*tier.lists)[static_cast<size_t>(g)].obstacleSheets.empty())
                errors.push_back(fmt::format("{}/{}/group{}: no sheet templates", base.filename().string(), tier.name, g));
    }
    manager.portalSheets.clear();
    manager.powerupSheets.clear();
    loadFolder(base / "portal", manager.portalSheets);
    loadFolder(base / "powerup", manager.powerupSheets);
    if (manager.portalSheets.empty()) errors.push_back(fmt::format("{}/portal: no sheet templates", base.filename().string()));
    if (manager.powerupSheets.empty()) errors.push_back(fmt::format("{}/powerup: no sheet templates", base.filename().string()));
    // Starts at the old size so that errors the caller already had are not logged twice.
    for (size_t i = before; i < errors.size(); ++i) Log::Error("{}", errors[i]);
    return errors.size() == before;
}

}  // namespace zk
