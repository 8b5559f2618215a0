/*
 * Adds three component types to the given registry and ties string field names to their data
 * members, in one chained call for each type.
 */
#include "resources/ResourcesComponents.h"

#include "resources/TextureReload.h"
#include "resources/UIMessageBox.h"
#include "resources/UIResourcesUpdate.h"

namespace resources {

void RegisterResourcesComponents(engine::ComponentRegistry& registry) {
  // The string is the registered name and may differ from the member: "mlabelMessage" stands for
  // mlabelMessagePath, so renaming a member needs no change to the string.
  registry.Register<UIMessageBox>()
      .Field("mlabelMessage", &UIMessageBox::mlabelMessagePath)
      .Field("mlabelBtnYes", &UIMessageBox::mlabelBtnYesPath)
      .Field("mlabelBtnNo", &UIMessageBox::mlabelBtnNoPath)
      .Field("btnYes", &UIMessageBox::btnYesPath)
      .Field("btnNo", &UIMessageBox::btnNoPath);
  registry.Register<UIResourcesUpdate>()
      .Field("label_plan", &UIResourcesUpdate::label_planPath)
      .Field("label_progress", &UIResourcesUpdate::label_progressPath)
      .Field("m_progress", &UIResourcesUpdate::m_progressPath);
  registry.Register<TextureReload>()
      .Field("assetbundleName", &TextureReload::assetbundleName)
      .Field("assetName", &TextureReload::assetName)
      .Field("isNeed", &TextureReload::isNeed);
}

}  // namespace resources
