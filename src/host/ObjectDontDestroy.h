#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace host {

// Marks its object to survive scene loads when it starts.
class ObjectDontDestroy : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ObjectDontDestroy";

 protected:
  void Start() override;
};

}  // namespace host
