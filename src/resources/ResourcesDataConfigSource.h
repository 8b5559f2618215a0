#pragma once

#include "data/DataConfigFileSource.h"
#include "data/DataConfigSource.h"

namespace engine {
class Engine;
}

namespace resources {

// Config tables as the resource mode says: in Local mode, and in LocalSimulate mode with the
// realtime-configuration switch, the files "Assets/Data/<name>" of the working directory;
// otherwise the text asset "Assets/Data/<name>" of the data pack (`VelGlobal::m_dataAssetBundle`),
// loaded synchronously through the loading facade and read as UTF-8.
class ResourcesDataConfigSource : public data::DataConfigSource {
 public:
  explicit ResourcesDataConfigSource(engine::Engine& engine) : engine_(engine) {}

  // Without the asset in the pack logs "读取配置文件失败 = <asset name>" and gives nothing.
  std::optional<Table> Load(std::string_view configName) override;

 private:
  engine::Engine& engine_;
  data::DataConfigFileSource files_;
};

}  // namespace resources
