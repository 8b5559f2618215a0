/*
 * Compares lowercase hex MD5 and SHA-1 digests with well-known answers for "abc" and, for MD5,
 * also for empty input.
 */
#include <gtest/gtest.h>

#include "engine/core/Digest.h"

namespace {

using engine::Digest;

TEST(Digest, KnownValues) {
  EXPECT_EQ(Digest::Md5Hex(Digest::BytesOf("")), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Digest::Md5Hex(Digest::BytesOf("abc")), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Digest::Sha1Hex(Digest::BytesOf("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

}  // namespace
