#include <gtest/gtest.h>

#include <fstream>

#include "Bytes.h"
#include "SigningKeys.h"
#include "TempFolder.h"
#include "resources/VersionListSigner.h"

namespace resourcestest {
namespace {

using resources::VersionListSigner;
using testsupport::Bytes;

std::vector<std::uint8_t> FromHex(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(
        static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

class VersionListSignerTest : public testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, std::string_view text) {
    const std::filesystem::path path = folder_.path() / name;
    std::ofstream(path, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
  }
  testsupport::TempFolder folder_{"signer"};
};

TEST_F(VersionListSignerTest, SignsAndVerifiesTheRfc8032Vector) {
  std::string error;
  const auto signer = VersionListSigner::Load(Write("key.pem", kKey2Pem), error);
  ASSERT_TRUE(signer) << error;
  EXPECT_EQ(signer->PublicKeyHex(), kKey2Public);
  EXPECT_EQ(signer->Sign(Bytes("r")), FromHex(kKey2SignatureOfR));
  EXPECT_EQ(VersionListSigner::Refusal(kKey2Public, Bytes("r"), FromHex(kKey2SignatureOfR)), "");
  // Upper-case digits name the same key.
  std::string upper(kKey2Public);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(VersionListSigner::Refusal(upper, Bytes("r"), FromHex(kKey2SignatureOfR)), "");
}

TEST_F(VersionListSignerTest, RefusesWhatDoesNotVerify) {
  const std::vector<std::uint8_t> good = FromHex(kKey2SignatureOfR);
  std::vector<std::uint8_t> flipped = good;
  flipped[10] ^= 1;
  struct Case {
    std::string name;
    std::string key;
    std::string list;
    std::vector<std::uint8_t> signature;
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {"another list", std::string(kKey2Public), "s", good, "the signature does not verify"},
      {"another key", std::string(kKey1Public), "r", good, "the signature does not verify"},
      {"a flipped bit", std::string(kKey2Public), "r", flipped, "the signature does not verify"},
      {"a short signature",
       std::string(kKey2Public),
       "r",
       {good.begin(), good.begin() + 63},
       "the signature is 63 bytes, not 64"},
      {"no signature", std::string(kKey2Public), "r", {}, "the signature is 0 bytes, not 64"},
      {"a short key", std::string(kKey2Public.substr(2)), "r", good,
       "the public key setting is not 64 hexadecimal digits"},
      {"a key that is not hex", "zz" + std::string(kKey2Public.substr(2)), "r", good,
       "the public key setting is not 64 hexadecimal digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VersionListSigner::Refusal(c.key, Bytes(c.list), c.signature), c.refusal);
  }
}

TEST_F(VersionListSignerTest, LoadRefusesWhatIsNotAnEd25519PrivateKey) {
  std::string error;
  EXPECT_FALSE(VersionListSigner::Load(folder_.path() / "missing.pem", error));
  EXPECT_NE(error.find("missing.pem: No such file or directory"), std::string::npos) << error;
  EXPECT_FALSE(VersionListSigner::Load(Write("junk.pem", "not a key"), error));
  EXPECT_NE(error.find("not a PEM private key"), std::string::npos) << error;
  // A P-256 key: a private key, but not for Ed25519.
  const std::string ec =
      "-----BEGIN PRIVATE KEY-----\n"
      "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgZ3Av4PxNQEDtXCqD\n"
      "pA254fc3cWxA0czNDn2sjPg/4XShRANCAAQ3kVS1ApJyuccfGqPOPtO4Z+BUUw0B\n"
      "7jdiFowt4MgcUqL3zFSLrPUWgjw/E4bjHPcJeZyHgUB2TKVQHidj684s\n"
      "-----END PRIVATE KEY-----\n";
  EXPECT_FALSE(VersionListSigner::Load(Write("ec.pem", ec), error));
  EXPECT_NE(error.find("not an Ed25519 key"), std::string::npos) << error;
}

}  // namespace
}  // namespace resourcestest
