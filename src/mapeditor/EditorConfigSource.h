#pragma once

#include "data/DataConfigFileSource.h"
#include "data/DataConfigSource.h"
#include "resources/ResourcesDataConfigSource.h"

namespace engine {
class Engine;
}

namespace mapeditor {

// Where the editor reads its tables: the data folder's file "Assets/Data/<name>" of the working
// directory when there is one, else what the resource mode reads (the data pack). A designer's
// saves land in the data folder; a pack built before them would otherwise hand the editor an
// old stage table, and the next save would write that old table back over the new rows.
class EditorConfigSource : public data::DataConfigSource {
 public:
  explicit EditorConfigSource(engine::Engine& engine) : resources_(engine) {}

  std::optional<Table> Load(std::string_view configName) override;

 private:
  data::DataConfigFileSource files_;
  resources::ResourcesDataConfigSource resources_;
};

}  // namespace mapeditor
