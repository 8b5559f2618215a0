#pragma once

#include <memory>
#include <string>

namespace mapeditor {

// What the grid asks of the editor panel: the events it shows and the typed hit points.
class MapEditorPanel {
 public:
  virtual ~MapEditorPanel() = default;
  // The shown events of ids below 10000 (type 0) or the others (type 1), in stage file form.
  virtual std::string GetPlusEventByUI(int type) = 0;
  // Shows these events (entries joined by ';').
  virtual void UpdatePlusEvents(const std::string& strPlusEvents) = 0;
  // Shows the hit points typed so far.
  virtual void ShowHPInput(const std::string& /*text*/) {}
  // Shows why the last load or save failed; empty clears it.
  virtual void ShowNotice(const std::string& /*text*/) {}

  std::weak_ptr<const void> panelLifetime() const { return alive_; }

 private:
  std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
};

}  // namespace mapeditor
