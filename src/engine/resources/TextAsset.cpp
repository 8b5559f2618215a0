/*
 * Gives a text view of the stored bytes, which points into the asset and must not outlive it.
 */
#include "engine/resources/TextAsset.h"

namespace engine {

std::string_view TextAsset::text() const {
  std::string_view all(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
  if (all.starts_with("\xEF\xBB\xBF")) all.remove_prefix(3);
  return all;
}

}  // namespace engine
