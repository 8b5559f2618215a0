#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/task/Task.h"

namespace engine {
class WebRequest;
}

namespace services {

// The general HTTP client: each request is a task on this singleton's object, on the main thread,
// with the web layer's limits; its result goes to the caller's callback in the frame the transfer
// completes. Tasks run their first step inside the call that starts them.
class OrnHttpRequest : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "OrnHttpRequest";
  using Bytes = std::vector<std::uint8_t>;
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  using Parts = std::vector<std::pair<std::string, Bytes>>;
  using Finished = std::function<void(const engine::WebRequest&)>;
  using TextCallback = std::function<void(const std::string& text)>;
  using BytesCallback = std::function<void(const Bytes& bytes)>;
  using ResultCallback = std::function<void(bool ok, const std::string& text)>;
  using DownloadCallback =
      std::function<void(bool ok, const std::string& text, const Bytes& bytes)>;

  static OrnHttpRequest& Instance(engine::Engine& engine);

  // Transfer steps: send, wait, hand the finished request to `onfinished` (when set).
  engine::Task GET(std::string url, Finished onfinished);
  // A form of `fields` (text, in order) and `parts` (binary: "<name>.png" and image/png when the
  // bytes start with the PNG signature, else "<name>.dat" and application/octet-stream).
  engine::Task POST(std::string url, Pairs fields, Parts parts, Pairs headers, Finished onfinished);
  // Exactly `body`, with `headers` and no header of its own.
  engine::Task POSTString(std::string url, Bytes body, Pairs headers, Finished onfinished);

  // The script-facing operations.
  engine::Task RequestHttpTxt(std::string url, TextCallback callback);
  engine::Task RequestHttpTexture(std::string url, std::string filePath, BytesCallback callback);
  engine::Task HttpPostUpload(std::string url, Pairs fields, Pairs paths, ResultCallback callback);
  engine::Task HttpPostDownload(std::string url, Pairs fields, std::string filePath,
                                DownloadCallback callback);
  engine::Task HttpGet(std::string url, ResultCallback callback);
  engine::Task HttpPost(std::string url, Bytes postData, Pairs headers, ResultCallback callback);

  // Downloads into a file waiting for their transfer, by path.
  const std::map<std::string, std::vector<DownloadCallback>>& m_PendingList() const {
    return pending_;
  }

 private:
  std::map<std::string, std::vector<DownloadCallback>> pending_;
};

}  // namespace services
