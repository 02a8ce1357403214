#pragma once
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zk::testing {

/// A private temporary folder that disappears with the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

/// Boots a headless engine with its data directory in a temporary folder, so a test can build
/// objects, step frames and inspect what happened. Platform systems are added by suites that need them.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scenes().targetScene(); }
    GameObject* Create(const std::string& name) { return scene().CreateGameObject(name); }
    /// Runs `frames` frames of `dtSec` each.
    void Step(int frames = 1, float dtSec = 1.0f / 60.0f);
    /// Runs frames of 1/60 s until `seconds` of real time have passed.
    void StepSeconds(float seconds);
    const std::string& dataDir() const { return temp_->path(); }

    /// Chooses the engine's configuration before SetUp builds it.
    EngineConfig config;

private:
    std::unique_ptr<TempDir> temp_;
    std::unique_ptr<Engine> engine_;
};

/// The source tree's assets folder (content files) and the build's (generated clips).
std::string SourceAssetsDir();
std::string BuildAssetsDir();

}  // namespace zk::testing
