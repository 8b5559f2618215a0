/*
 * Gives the caller's registry the two tool panels; a further panel type needs its own Register
 * call here.
 */
#include "data/tools/DataToolComponents.h"

#include "data/tools/CSVLanguageToolPanel.h"
#include "data/tools/OrnTranscodingPanel.h"
#include "engine/scene/ComponentRegistry.h"

namespace data {

void RegisterDataToolComponents(engine::ComponentRegistry& registry) {
  registry.Register<CSVLanguageToolPanel>();
  registry.Register<OrnTranscodingPanel>();
}

}  // namespace data
