#pragma once
// A component that writes each callback it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace cf::test {

class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>* journal, std::string label = "r")
      : journal_(journal), label_(std::move(label)) {}
  int value = 0;  // set by a builder; callbacks note what they saw
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const std::string& what) {
    journal_->push_back(label_ + "." + what + "(" + std::to_string(value) + ")");
  }
  std::vector<std::string>* journal_;
  std::string label_;
};

}  // namespace cf::test
