#pragma once
#include "economy/SaveData.h"
#include "platform/core/BackgroundFileWriter.h"
#include "platform/core/Singleton.h"

#include <memory>
#include <string>

namespace zk {

/// Owns the one `SaveData` of the app run: loads it at creation, writes it whole on `Save()` and
/// whenever the app is paused. Lives on an object that survives scene loads.
class SaveManager : public Singleton<SaveManager> {
public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    /// Writes the whole save: the data is encoded now and written to disk on the writer's thread.
    /// The old file stays whole until the new one is complete on disk, so a crash at any moment leaves
    /// one of the two. False when there is nothing to save, or when an earlier write failed (logged then).
    bool Save();
    /// Waits until every save asked for is on disk (the app is going to the background or closing).
    /// False (logged) when a write failed.
    bool Flush();
    /// Reads the save file, or starts a new save when there is none. A file that cannot be read is
    /// kept aside as "data.dat.bad" (or "data.dat.bad.1" and on when that name is taken, by an older
    /// damaged copy or anything else) before a new save replaces it; when it cannot be kept, or the path holds no regular file,
    /// nothing there is touched and this run is not saved. Moves on to "InitialLoad" when the active
    /// scene is "SaveOnly".
    void Load();
    /// Waits for the end of the frame, then loads the scene "InitialLoad".
    Routine SlowLoad();
    /// When a save file exists: removes it and writes a new default save.
    void Delete();
    /// The first steps of starting over, in order: the level's experience to 0, a new default save
    /// written, the wallet re-read. The caller then runs the catalogue, cases, unlocks and character steps.
    void NewGame();
    /// Takes `data` as the one save without writing it, and reads the level's experience and the wallet from it again;
    /// the caller runs the unlocks, rewards and character steps. Hands back the save it replaces.
    std::unique_ptr<SaveData> Adopt(std::unique_ptr<SaveData> data);

    /// Where a save that failed to load is kept.
    static std::string DamagedPath() { return PathOf() + ".bad"; }

    std::unique_ptr<SaveData> saveData;

private:
    static const std::string& PathOf();
    void LoadFile(bool retry);
    /// Moves the damaged file aside to a free name, never over anything; false when it stays.
    bool KeepDamagedFile();

    std::string buffer_;  // reused between saves
    BackgroundFileWriter writer_;
    /// Something at the save's path is not the game's to replace: a pipe or a folder, or a damaged
    /// save that could not be moved aside. This run keeps its progress in memory only.
    bool savingRefused_ = false;
};

}  // namespace zk
