#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// An HTML form: text fields, then binary parts, each kept in the order added. A form with text
// fields only goes out as application/x-www-form-urlencoded, one with a binary part as
// multipart/form-data.
class WebForm {
 public:
  struct BinaryPart {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string fileName;
    std::string contentType;
  };

  void AddField(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
  }
  void AddBinaryData(std::string name, std::vector<std::uint8_t> bytes, std::string fileName,
                     std::string contentType) {
    parts_.push_back(
        {std::move(name), std::move(bytes), std::move(fileName), std::move(contentType)});
  }

  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
  const std::vector<BinaryPart>& parts() const { return parts_; }
  bool IsMultipart() const { return !parts_.empty(); }

  // "key=value" pairs joined by '&', every byte outside A-Z a-z 0-9 - . _ ~ percent-encoded.
  std::string UrlEncoded() const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
  std::vector<BinaryPart> parts_;
};

}  // namespace engine
