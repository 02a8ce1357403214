/*
 * Makes the engine's component lifecycle observable: probes given the same journal add to it in
 * the order the engine calls them, and the labels tell them apart.
 */
#pragma once
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace zk::testing {

/// Records every hook it receives as "<label>:<Hook>" into a shared journal, so a test can check order.
class Probe : public Component {
public:
    Probe(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Counted even when logging is off, so a test can check frames without filling the
        // journal.
        ++updates;
        if (logUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (logUpdates) Note("LateUpdate");
    }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

    int updates = 0;
    bool logUpdates = false;

private:
    void Note(const char* hook) { journal_->push_back(label_ + ":" + hook); }
    // Not owned. It has to outlive the probe, because OnDestroy still writes to it.
    std::vector<std::string>* journal_;
    std::string label_;
};

}  // namespace zk::testing
