/*
 * Checks that a pack manifest survives being written to JSON and parsed back, and that JSON of
 * another shape is refused with an error text.
 */
#include <gtest/gtest.h>

#include "engine/resources/AssetBundleManifest.h"

namespace {

using engine::AssetBundleManifest;
using Names = std::vector<std::string>;

TEST(AssetBundleManifestTest, ParsesWhatItWrites) {
  // Each pack gives its direct dependencies first and then the full list, so "ui/main" names
  // "base" only in the second. The last argument lists the packs with a variant.
  const AssetBundleManifest manifest({{"ui/main", {{"ui/common"}, {"ui/common", "base"}}},
                                      {"ui/common", {{"base"}, {"base"}}},
                                      {"base", {}},
                                      {"chars.hd", {}},
                                      {"chars.sd", {}}},
                                     {"chars.hd", "chars.sd"});
  std::string error;
  auto parsed = AssetBundleManifest::Parse(manifest.ToJson(), error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(parsed->GetAllDependencies("ui/main"), (Names{"ui/common", "base"}));
  EXPECT_EQ(parsed->GetDirectDependencies("ui/main"), (Names{"ui/common"}));
  EXPECT_EQ(parsed->GetAllAssetBundlesWithVariant(), (Names{"chars.hd", "chars.sd"}));
  EXPECT_EQ(parsed->GetAllAssetBundles().size(), 5u);
  EXPECT_TRUE(parsed->GetAllDependencies("unknown").empty());
}

TEST(AssetBundleManifestTest, RefusesOtherShapes) {
  // "packs" must be there and be an object, so "{}" fails while the last text has valid packs and
  // fails on "variants" alone.
  for (const char* text :
       {"", "[]", "{}", R"({"packs": []})", R"({"packs": {"a": 1}})",
        R"({"packs": {"a": {"dependencies": "b"}}})",
        R"({"packs": {"a": {"allDependencies": [1]}}})", R"({"packs": {}, "variants": {}})"}) {
    std::string error;
    EXPECT_FALSE(AssetBundleManifest::Parse(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
