/*
 * Lets tests compare call order across components as one sequence, because several of them can
 * append to the same list. A component only borrows that list, so its owner must keep it alive
 * through the last OnDestroy.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace testsupport {

// Records lifecycle calls as "<tag>.<call>" into a shared list.
class JournalComponent : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "JournalComponent";
  JournalComponent() = default;
  JournalComponent(std::vector<std::string>* journal, std::string tag)
      : journal_(journal), tag_(std::move(tag)) {}

  std::vector<std::string>* journal_ = nullptr;
  std::string tag_;
  std::string field;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  // With tag "a", Note("Start") appends "a.Start". A default-constructed component has no list and
  // stays silent.
  void Note(std::string_view call) {
    if (journal_ != nullptr) journal_->push_back(tag_ + "." + std::string(call));
  }
};

}  // namespace testsupport
