#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/FastCast.h"

namespace {

struct Base {
  virtual ~Base() = default;
};
struct Target : Base {
  int t = 1;
};
struct Leaf : Target {};
struct Unrelated : Base {};
// Puts the Base part away from the start of the object, so the cast moves the pointer.
struct Padding {
  virtual ~Padding() = default;
  double p[3] = {};
};
struct Shifted : Padding, Target {};

// The remembered answers must be those of dynamic_cast, for the first object of a type and for
// every later one, whichever type comes first.
TEST(FastCast, GivesWhatDynamicCastGivesForEveryObjectOfEveryType) {
  std::vector<std::unique_ptr<Base>> objects;
  for (int round = 0; round < 3; ++round) {
    objects.push_back(std::make_unique<Shifted>());
    objects.push_back(std::make_unique<Unrelated>());
    objects.push_back(std::make_unique<Leaf>());
    objects.push_back(std::make_unique<Target>());
    objects.push_back(std::make_unique<Base>());
  }
  for (const auto& o : objects) {
    Base* p = o.get();
    EXPECT_EQ(engine::FastCast<Target>(p), dynamic_cast<Target*>(p));
    EXPECT_EQ(engine::FastCast<Leaf>(p), dynamic_cast<Leaf*>(p));
    EXPECT_EQ(engine::FastCast<Shifted>(p), dynamic_cast<Shifted*>(p));
    EXPECT_EQ(engine::FastCast<const Target>(static_cast<const Base*>(p)),
              dynamic_cast<const Target*>(p));
  }
  auto* shifted = dynamic_cast<Shifted*>(objects[0].get());
  ASSERT_NE(shifted, nullptr);
  EXPECT_NE(static_cast<void*>(shifted), static_cast<void*>(objects[0].get()));
  EXPECT_EQ(engine::FastCast<Target>(static_cast<Base*>(nullptr)), nullptr);
}

}  // namespace
