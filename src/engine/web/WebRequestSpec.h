#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/web/WebForm.h"

namespace engine {

// Limits of one transfer. A limit of 0 is off.
struct WebTimeouts {
  double connectSeconds = 10;
  double totalSeconds = 0;
  // The transfer ends as a network error when fewer than `minBytesPerSecond` bytes a second (at
  // least 1) move over this many seconds (whole seconds, at least 1).
  double stallSeconds = 30;
  double minBytesPerSecond = 1;
  // A limit on the whole transfer from its size: it ends as a network error once it has taken
  // longer than `stallSeconds` + its size over this rate. The size is the announced length, or
  // the body cap when none is announced.
  double minAverageBytesPerSecond = 0;
};

// What to send: a GET, a POST of a form, or a POST of a raw body with no header but the caller's.
struct WebRequestSpec {
  enum class Kind { Get, PostForm, PostRaw };

  Kind kind = Kind::Get;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  WebForm form;                         // PostForm
  std::vector<std::uint8_t> body;       // PostRaw
  std::optional<WebTimeouts> timeouts;  // the layer's defaults when absent
  // An answer longer than this ends as a network error; the layer's cap when absent.
  std::optional<std::size_t> maxBodyBytes;

  // A GET whose body goes to a file as it arrives instead of into memory, so that what arrived
  // survives a transfer cut off or a process killed. The file keeps its first `resumeFrom` bytes
  // when the server answers the Range request for the rest with 206 (If-Range: `validator`, the
  // ETag or Last-Modified they came with); a 200 rewrites it from its first byte. The body of any
  // other answer stays in memory and the file is not touched.
  struct BodyFile {
    std::string path;
    std::uint64_t resumeFrom = 0;
    std::string validator;
  };
  std::optional<BodyFile> bodyFile;

  static WebRequestSpec Get(std::string url) {
    WebRequestSpec spec;
    spec.url = std::move(url);
    return spec;
  }
  static WebRequestSpec Post(std::string url, WebForm form) {
    WebRequestSpec spec;
    spec.kind = Kind::PostForm;
    spec.url = std::move(url);
    spec.form = std::move(form);
    return spec;
  }
  static WebRequestSpec PostRaw(std::string url, std::vector<std::uint8_t> body) {
    WebRequestSpec spec;
    spec.kind = Kind::PostRaw;
    spec.url = std::move(url);
    spec.body = std::move(body);
    return spec;
  }
  WebRequestSpec& SetRequestHeader(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
  }
};

}  // namespace engine
