#include "services/OrnHttpRequest.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "data/FileBytes.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequests.h"
#include "host/VelGlobal.h"

namespace services {
namespace {

using engine::Log;
using engine::WebRequest;

// Why a request failed (a body cut off at the cap among them), beside the operation's own line.
void LogReason(const WebRequest& request) {
  if (!request.succeeded())
    Log::Warning("HTTP request " + request.url() + " failed: " + request.error());
}

// The completion lines of the file and text operations. A failure is the caller's to handle
// (its callback hears it), so it is a warning: a game that handles it logs no error.
void LogCompletion(const WebRequest& request) {
  Log::Info("http请求完成:" + request.url() + " " + Log::Flag(request.isHttpError()) + " " +
            Log::Flag(request.isNetworkError()));
  if (!request.succeeded()) Log::Warning("http请求失败:" + request.url());
  LogReason(request);
}

// A failed request a callback hears is a warning; one nobody hears is an error.
void LogFailure(bool heard, const std::string& line) {
  if (heard) {
    Log::Warning(line);
  } else {
    Log::Error(line);
  }
}

// Every request of the service takes at most the settings' body cap: an answer past it fails,
// and none of it reaches a script.
engine::WebRequestSpec Capped(engine::WebRequestSpec spec) {
  spec.maxBodyBytes = host::VelGlobal::HttpMaxBodyBytes();
  return spec;
}

// The size must exceed the signature's, so eight signature bytes with nothing after them do not
// count as a PNG. Testing it first also keeps the comparison from reading past a short array.
bool IsPng(const OrnHttpRequest::Bytes& bytes) {
  static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                             '\r', '\n', 0x1A, '\n'};
  return bytes.size() > kSignature.size() &&
         std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

// The error_code overload gives false for a missing or unreachable path instead of throwing; a
// directory gives false too.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Writes the whole file; a failure is logged and gives false.
bool WriteFile(const std::string& path, const OrnHttpRequest::Bytes& bytes) {
  try {
    data::FileBytes::Write(path, bytes);
    return true;
  } catch (const std::exception& e) {
    Log::Error("Response not written to " + path + ": " + e.what());
    return false;
  }
}

}  // namespace

OrnHttpRequest& OrnHttpRequest::Instance(engine::Engine& engine) {
  return engine::ComponentSingleton<OrnHttpRequest>::Get(engine);
}

engine::Task OrnHttpRequest::GET(std::string url, Finished onfinished) {
  const std::shared_ptr<WebRequest> request =
      engine().web().Send(Capped(engine::WebRequestSpec::Get(std::move(url))));
  co_await engine::WaitForRequest(request);
  if (onfinished) onfinished(*request);
}

engine::Task OrnHttpRequest::POST(std::string url, Pairs fields, Parts parts, Pairs headers,
                                  Finished onfinished) {
  engine::WebForm form;
  for (auto& [name, value] : fields) form.AddField(std::move(name), std::move(value));
  for (auto& [name, bytes] : parts) {
    const bool png = IsPng(bytes);
    std::string fileName = name + (png ? ".png" : ".dat");
    form.AddBinaryData(std::move(name), std::move(bytes), std::move(fileName),
                       png ? "image/png" : "application/octet-stream");
  }
  engine::WebRequestSpec spec = engine::WebRequestSpec::Post(std::move(url), std::move(form));
  for (auto& [name, value] : headers) spec.SetRequestHeader(std::move(name), std::move(value));
  const std::shared_ptr<WebRequest> request = engine().web().Send(Capped(std::move(spec)));
  co_await engine::WaitForRequest(request);
  if (onfinished) onfinished(*request);
}

engine::Task OrnHttpRequest::POSTString(std::string url, Bytes body, Pairs headers,
                                        Finished onfinished) {
  engine::WebRequestSpec spec = engine::WebRequestSpec::PostRaw(std::move(url), std::move(body));
  for (auto& [name, value] : headers) spec.SetRequestHeader(std::move(name), std::move(value));
  const std::shared_ptr<WebRequest> request = engine().web().Send(Capped(std::move(spec)));
  co_await engine::WaitForRequest(request);
  if (onfinished) onfinished(*request);
}

engine::Task OrnHttpRequest::RequestHttpTxt(std::string url, TextCallback callback) {
  co_await GET(std::move(url), [&](const WebRequest& request) {
    LogCompletion(request);
    // A failed request ends in the log alone; the callback runs only on success.
    if (request.succeeded() && callback) callback(request.text());
  });
}

engine::Task OrnHttpRequest::RequestHttpTexture(std::string url, std::string filePath,
                                                BytesCallback callback) {
  Log::Info("请求图片 :" + filePath);
  // A regular file already at the path answers the call without a request, whatever the URL. If
  // reading it throws, control falls through to the download, which writes the path again.
  if (IsFile(filePath)) {
    try {
      const Bytes cached = data::FileBytes::Read(filePath);
      if (callback) callback(cached);
      co_return;
    } catch (const std::exception& e) {
      Log::Error("Cached file unreadable, fetching it again: " + std::string(e.what()));
    }
  }
  co_await GET(std::move(url), [&](const WebRequest& request) {
    LogCompletion(request);
    if (!request.succeeded()) return;
    // Saving and delivering are independent: when the write fails, the callback still gets the
    // downloaded bytes.
    if (WriteFile(filePath, request.bytes())) Log::Info("写入文件到本地 :" + filePath);
    if (callback) callback(request.bytes());
  });
}

engine::Task OrnHttpRequest::HttpPostUpload(std::string url, Pairs fields, Pairs paths,
                                            ResultCallback callback) {
  Parts parts;
  for (const auto& [name, path] : paths) {
    // Paths that are not regular files are skipped without a log line, and the form is sent with
    // the parts that remain, even none. The part takes its name from the pair, not from the path.
    if (!IsFile(path)) continue;
    try {
      parts.emplace_back(name, data::FileBytes::Read(path));
    } catch (const std::exception& e) {
      Log::Error("Upload file unreadable, left out: " + std::string(e.what()));
    }
  }
  co_await POST(std::move(url), std::move(fields), std::move(parts), {},
                [&](const WebRequest& request) {
                  LogCompletion(request);
                  if (!callback) return;
                  if (request.succeeded()) {
                    callback(true, request.text());
                  } else {
                    callback(false, "");
                  }
                });
}

engine::Task OrnHttpRequest::HttpPostDownload(std::string url, Pairs fields, std::string filePath,
                                              DownloadCallback callback) {
  // Downloads are matched by file path alone. A second call for a path in transfer only queues its
  // callback: its URL and fields are dropped, and it gets the first call's result.
  if (const auto waiting = pending_.find(filePath); waiting != pending_.end()) {
    waiting->second.push_back(std::move(callback));
    co_return;
  }
  // The entry must exist before the first suspension, since it is what tells later calls that a
  // transfer is running. An empty callback is queued as well and skipped at the end.
  pending_[filePath].push_back(std::move(callback));
  bool ok = false;
  std::string text;
  Bytes bytes;
  co_await POST(std::move(url), std::move(fields), {}, {}, [&](const WebRequest& request) {
    LogCompletion(request);
    if (!request.succeeded()) return;
    // Copied out because the callbacks run after POST has ended, when its hold on the request is
    // gone. On a failed request both stay empty and ok stays false.
    text = request.text();
    bytes = request.bytes();
    // A response that could not be saved is reported as a failure, with what arrived.
    ok = WriteFile(filePath, bytes);
  });
  // The entry goes before the callbacks run: a download they start into the path is a new one.
  const auto entry = pending_.find(filePath);
  if (entry == pending_.end()) co_return;
  // Moved to a local so that callbacks which change the map cannot disturb this loop. They run in
  // the order the calls joined.
  const std::vector<DownloadCallback> callbacks = std::move(entry->second);
  pending_.erase(entry);
  for (const DownloadCallback& waiting : callbacks) {
    if (waiting) waiting(ok, text, bytes);
  }
}

engine::Task OrnHttpRequest::HttpGet(std::string url, ResultCallback callback) {
  co_await GET(std::move(url), [&](const WebRequest& request) {
    const bool ok = request.succeeded();
    if (!ok) {
      LogFailure(static_cast<bool>(callback), "###### HttpGet Err : \n" + request.url());
      LogReason(request);
    }
    if (callback) callback(ok, request.text());
  });
}

engine::Task OrnHttpRequest::HttpPost(std::string url, Bytes postData, Pairs headers,
                                      ResultCallback callback) {
  co_await POSTString(
      std::move(url), std::move(postData), std::move(headers), [&](const WebRequest& request) {
        if (!request.succeeded()) {
          LogFailure(static_cast<bool>(callback),
                     "###### HttpPost Err : " + request.error() + " \n " + request.url());
          if (callback) callback(false, "");
          return;
        }
        if (callback) callback(true, request.text());
      });
}

}  // namespace services
