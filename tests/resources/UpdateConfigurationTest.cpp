#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "resources/PackPath.h"
#include "resources/UpdateConfiguration.h"

namespace {

using resources::PackPath;
using resources::UpdateConfiguration;
using Decision = UpdateConfiguration::Decision;

TEST(UpdateConfigurationTest, BooleansAreReadLeniently) {
  const struct {
    const char* json;
    bool expected;
  } cases[] = {
      {"true", true},
      {"false", false},
      {"null", false},
      {R"("")", false},
      {R"("true")", true},
      {R"(" TRUE\t")", true},
      {R"("False ")", false},
      {R"("fAlSe")", false},
      {"0", true},
      {"1", true},
      {R"("0")", true},
      {R"("yes")", true},
      {R"("  ")", true},
      {"{}", true},
      {"[]", true},
  };
  for (const auto& c : cases) {
    const nlohmann::json value = nlohmann::json::parse(c.json);
    EXPECT_EQ(UpdateConfiguration::LenientBool(&value), c.expected) << c.json;
  }
  EXPECT_FALSE(UpdateConfiguration::LenientBool(nullptr));  // missing
}

TEST(UpdateConfigurationTest, DecisionsAndMembers) {
  const struct {
    const char* text;
    Decision decision;
    const char* maintenanceMessage;
    const char* updateMessage;
    const char* updateUrl;
  } cases[] = {
      {"{}", Decision::Proceed, "", "", ""},
      {"[1,2]", Decision::Proceed, "", "", ""},
      {R"({"maintenance":"on","update":true})", Decision::Proceed, "", "", ""},
      {R"({"maintenance":{"status":0,"message":"维护中"}})", Decision::Maintenance, "维护中", "",
       ""},
      {R"({"maintenance":{"status":false},"update":{"status":"TRUE","message":"请更新",)"
       R"("url":"https://store.example/app"}})",
       Decision::ForcedUpdate, "", "请更新", "https://store.example/app"},
      {R"({"maintenance":{"status":"true","message":7},"update":{"status":true}})",
       Decision::Maintenance, "7", "", ""},
      {"\xEF\xBB\xBF{\"update\":{\"status\":\"\",\"message\":null}}", Decision::Proceed, "", "",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto config = UpdateConfiguration::Parse(c.text);
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->decision(), c.decision);
    EXPECT_EQ(config->maintenanceMessage, c.maintenanceMessage);
    EXPECT_EQ(config->updateMessage, c.updateMessage);
    EXPECT_EQ(config->updateUrl, c.updateUrl);
  }
}

TEST(UpdateConfigurationTest, TextThatIsNotJsonGivesNothing) {
  for (const char* text : {"", "{", "<html>502</html>", R"({"a":})", "{\"a\":\"\xFF\"}"}) {
    EXPECT_FALSE(UpdateConfiguration::Parse(text).has_value()) << text;
  }
}

TEST(PackPathTest, KeysStayInsideThePackFolder) {
  for (const char* key : {"Android", "ui/main", "a.b", "x-y_z.ab", "deep/er/pack.ab", "中文"}) {
    EXPECT_EQ(PackPath::Refusal(key), "") << key;
  }
  for (const std::string& key :
       {std::string(), std::string("/etc/x"), std::string("../x"), std::string("a/../b"),
        std::string("a..b"), std::string("a\\b"), std::string("a//b"), std::string("a/"),
        std::string("./a"), std::string("a/./b"), std::string("a\0b", 3), std::string("a\tb"),
        std::string("a\rb"), std::string("version.txt")}) {
    EXPECT_NE(PackPath::Refusal(key), "") << key;
  }
}

}  // namespace
