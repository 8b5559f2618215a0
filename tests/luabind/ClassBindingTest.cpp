/*
 * Checks, by running short Lua chunks, how bound C++ classes behave in scripts: member lookup
 * along the base chain, argument conversion, error texts, object identity and lifetime. SetUp
 * opens a new Lua state and registers Crate, Box and Counter in it. A test then pushes objects
 * into globals, runs a chunk that leaves its answer in the global Result, and compares that text.
 * Pushed objects are tracked per userdata in the state's registry, so several tests also watch its
 * count or a weak_ptr.
 */
#include <memory>
#include <string>
#include <vector>

#include "LuaFixture.h"
#include "engine/core/Object.h"
#include "luabind/Class.h"
#include "luabind/Objects.h"

namespace {

using engine::Vector3;

// Engine objects of two bound classes and one that is not bound.
class Box : public engine::Object {
 public:
  float width = 1;
  std::string label = "box";
  Vector3 Scaled(float x, float y, float z) const { return {x * width, y * width, z * width}; }
  // Only marks the object; its memory stays valid while a shared_ptr or a userdata holds it, so
  // tests can look at a destroyed object that still exists.
  void Kill() { MarkDestroyed(); }
};
class Crate : public Box {
 public:
  int slots = 4;
};
class Sack : public Box {};  // not bound: pushed as a Box
class Bale : public Crate {};  // not bound: pushed as a Crate, its nearest bound base

// A host class that is no engine object.
struct Counter {
  int count = 0;
};

int Add(Counter& counter, int by) { return counter.count += by; }
float Width(const Box& box) { return box.width; }
void SetWidth(Box& box, float width) { box.width = width; }
// Taking a pointer lets nil and destroyed objects through as null, giving "none". Functions that
// take a reference, and methods such as Scaled, raise an error for them instead.
std::string Describe(const Box* box) { return box == nullptr ? "none" : box->label; }
std::shared_ptr<Counter> NewCounter() { return std::make_shared<Counter>(); }
Box* Itself(Box& box) { return &box; }
// The tuple reaches Lua as three separate results, which a script can collect in a table or pick
// with select.
std::tuple<int, std::string, bool> Three() { return {1, "two", true}; }
// One parameter for each conversion. Nil becomes an empty string for a and b but null for c, the
// only one that can tell nil or a table from text. For d, 7.9 and -7.9 are cut toward zero to 7
// and -7; for e, 0 is true, as in Lua.
std::string Join(std::string a, std::string_view b, const char* c, int d, bool e) {
  return a + "|" + std::string(b) + "|" + (c ? c : "<null>") + "|" + std::to_string(d) + "|" +
         (e ? "true" : "false");
}
int Version() { return 7; }
// Elements or fields that can't be read as numbers count as zero. In the test, (1,0,0) + (0,2,0) +
// (0,0,0) + (3,1,1) gives 4,3,1: the 'x' and the bare 5 add nothing, while the string '3' is
// converted.
Vector3 Sum(const std::vector<Vector3>& points) {
  Vector3 sum;
  for (const Vector3& p : points) sum = sum + p;
  return sum;
}

class ClassBinding : public luabindtest::LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    ASSERT_TRUE(Run("function _Vector3Ctor_(x, y, z) return {x = x, y = y, z = z} end"));
    // The derived class first: its base is linked whenever that is registered.
    luabind::Class<Crate>(L(), "Crate", "Box").Field<&Crate::slots>("slots");
    // Properties and fields can also be reached as get_ and set_ functions, so scripts may write
    // crate:get_width(), crate:set_slots(9) or Box.get_version().
    luabind::Class<Box>(L(), "Box")
        .Method("Scaled", luabind::Fn<&Box::Scaled>)
        .Method("Itself", luabind::Fn<&Itself>)
        .Static("Describe", luabind::Fn<&Describe>)
        .Static("Three", luabind::Fn<&Three>)
        .Static("Join", luabind::Fn<&Join>)
        .Static("Sum", luabind::Fn<&Sum>)
        .Property("width", luabind::Fn<&Width>, luabind::Fn<&SetWidth>)
        .Field<&Box::label>("label")
        .StaticProperty("version", luabind::Fn<&Version>);
    luabind::Class<Counter>(L(), "Counter")
        .Static("New", luabind::Fn<&NewCounter>)
        .Method("Add", luabind::Fn<&Add>)
        .ReadOnlyField<&Counter::count>("count");
  }

  template <class T>
  void SetGlobal(const char* name, T* object) {
    // T is only the static type of the pointer; the metatable follows the runtime class. A null
    // pointer makes the global nil.
    luabind::PushObject(L(), object);
    lua_setglobal(L(), name);
  }

  // Runs `code`, which must succeed and set the global Result.
  std::string Result(const std::string& code) {
    // If the chunk fails or never assigns Result, the value returned is whatever an earlier chunk
    // left there.
    EXPECT_TRUE(Run(code)) << code << "\n" << (capture.Errors().empty() ? "" : capture.Errors()[0]);
    return Global("Result");
  }

  // The error value `code` raises, as it is.
  std::string FullFailure(const std::string& code) {
    // The handler returns the error untouched, so any traceback in it was put there by the
    // binding. The code is spliced into a function on a single line, which keeps reported
    // positions at test:1.
    return Result("local ok, e = xpcall(function() " + code +
                  " end, function(e) return e end) Result = ok and 'no error' or tostring(e)");
  }
  std::string Failure(const std::string& code) {
    const std::string error = FullFailure(code);
    // Keeps the first line, dropping a traceback; without a newline, find gives npos and the whole
    // text is returned.
    return error.substr(0, error.find('\n'));
  }

  // Counts registered userdata, not distinct objects: one box pushed twice counts as two.
  std::size_t Count() { return state->objects().Count(); }
};

TEST_F(ClassBinding, MethodsPropertiesAndStaticsAcrossTheBaseChain) {
  auto crate = std::make_shared<Crate>();
  crate->width = 2;
  SetGlobal("crate", crate.get());
  // The rows share one crate and run in order. The second sees width 2, so it reads 2, 2, 4 and
  // "box"; the third changes the crate, which is why Describe(crate) later gives 7.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"local v = crate:Scaled(1, 2, 3) Result = v.x .. ',' .. v.y .. ',' .. v.z", "2,4,6"},
      {"Result = crate.width .. crate:get_width() .. crate.slots .. crate.label", "224box"},
      {"crate.width = 3 crate:set_slots(9) crate.label = 7 Result = crate.width .. crate.slots ..",
       ""},
      {"Result = Box.version .. Crate.version .. Box.get_version()", "777"},
      {"Result = Box.Describe(crate) .. Box.Describe(nil) .. Crate.Describe()", "7nonenone"},
      {"Result = table.concat({tostring(crate.isnil), tostring(crate:get_isnil())}, ',')",
       "false,false"},
      {"Result = tostring(crate.missing) .. type(crate.Scaled)", "nilfunction"},
      {"Result = table.concat({Box.Three()}, ',', 1, 2) .. tostring(select(3, Box.Three()))",
       "1,twotrue"},
      {"Result = Box.Join(1.5, 'b', {}, 7.9, 0)", "1.5|b|<null>|7|true"},
      {"Result = Box.Join(nil, nil, nil, -7.9, nil)", "||<null>|-7|false"},
      {"local v = Box.Sum({{x = 1}, {y = 2, z = 'x'}, 5, {x = '3', y = 1, z = 1}}) "
       "Result = v.x .. ',' .. v.y .. ',' .. v.z",
       "4,3,1"},
  };
  for (const auto& [code, expected] : cases) {
    if (expected.empty()) {  // a statement whose effect the next case shows
      // The row ends in a dangling concatenation that would not compile, so only the assignments
      // before " Result" are run.
      Result(code.substr(0, code.find(" Result")));
      continue;
    }
    EXPECT_EQ(Result(code), expected) << code;
  }
  // Read from the C++ side, to show that the script's writes reached the object itself and that
  // the number 7 was stored as text.
  EXPECT_EQ(crate->width, 3);
  EXPECT_EQ(crate->slots, 9);
  EXPECT_EQ(crate->label, "7");
}

TEST_F(ClassBinding, PropertyWritesThatHaveNoSetterFail) {
  auto counter = std::make_shared<Counter>();
  luabind::PushObject(L(), counter);
  lua_setglobal(L(), "counter");
  EXPECT_EQ(FullFailure("counter.count = 3"),
            "test:1: Counter: 'count' is not a writable property");
  EXPECT_EQ(Failure("counter.other = 3"), "test:1: Counter: 'other' is not a writable property");
  EXPECT_EQ(Failure("counter.isnil = true"), "test:1: Counter: 'isnil' is not a writable property");
  // Add returns the running total: 2 after the first call, then 5, and count reads 5 as well,
  // giving "55".
  EXPECT_EQ(Result("counter:Add(2) Result = counter:Add(3) .. counter.count"), "55");
}

TEST_F(ClassBinding, EveryPushIsANewUserdataOfTheSameObject) {
  auto box = std::make_shared<Box>();
  SetGlobal("a", box.get());
  SetGlobal("b", box.get());
  SetGlobal("other", std::make_shared<Box>().get());  // released at once: the registry holds it
  EXPECT_EQ(Count(), 3u);
  // a and b are different userdata, so rawequal fails while == compares the objects behind them.
  // Itself pushes a fourth userdata, which is still registered when the count is taken, hence 4
  // rather than 3.
  EXPECT_EQ(
      Result("Result = table.concat({tostring(rawequal(a, b)), tostring(a == b), "
             "tostring(a == other), tostring(a:Itself() == a), Debug.GetObjectCount()}, ',')"),
      "false,true,false,true,4");
  EXPECT_EQ(Result("Result = tostring(getmetatable(a) == Box)"), "true");
}

TEST_F(ClassBinding, ObjectsArePushedAsTheirRuntimeClass) {
  auto crate = std::make_shared<Crate>();
  auto sack = std::make_shared<Sack>();
  luabind::PushObject<Box>(L(), crate.get());
  lua_setglobal(L(), "crate");
  luabind::PushObject<Box>(L(), sack.get());
  lua_setglobal(L(), "sack");
  SetGlobal("none", static_cast<Box*>(nullptr));
  EXPECT_EQ(Result("Result = tostring(getmetatable(crate) == Crate) .. "
                   "tostring(getmetatable(sack) == Box) .. type(none)"),
            "truetruenil");
}

TEST_F(ClassBinding, UnboundClassesArePushedAsTheirNearestBoundBase) {
  // Pushed through the most general type, as lookups by type name hand components out.
  auto bale = std::make_shared<Bale>();
  auto sack = std::make_shared<Sack>();
  luabind::PushObject<engine::Object>(L(), bale.get());
  lua_setglobal(L(), "bale");
  luabind::PushObject<engine::Object>(L(), sack.get());
  lua_setglobal(L(), "sack");
  EXPECT_EQ(Result("Result = tostring(getmetatable(bale) == Crate) .. bale.slots .. "
                   "tostring(getmetatable(sack) == Box) .. sack.width"),
            "true4true1");
}

TEST_F(ClassBinding, HostObjectsPrintTheirClassAndName) {
  auto crate = std::make_shared<Crate>();
  crate->setName("PlayButton");
  SetGlobal("crate", crate.get());
  auto doomed = std::make_shared<Box>();
  SetGlobal("doomed", doomed.get());
  doomed->Kill();
  EXPECT_EQ(Result("Result = tostring(crate) .. '|' .. tostring(doomed) .. '|' .. "
                   "tostring(Counter.New())"),
            "Crate: PlayButton|Box: null|Counter");
}

TEST_F(ClassBinding, AClassWhoseGlobalIsGoneGivesNoMetatable) {
  // The metatable is found through the class's global at push time. Saved keeps the table usable,
  // and Describe still accepts the object because argument lookup does not depend on its
  // metatable.
  ASSERT_TRUE(Run("Saved = Box Box = nil"));
  auto box = std::make_shared<Box>();
  SetGlobal("plain", box.get());
  EXPECT_EQ(Result("Result = type(getmetatable(plain)) .. Saved.Describe(plain)"), "nilbox");
}

TEST_F(ClassBinding, ObjectsLiveWhileScriptsHoldThemAndGoWithTheirUserdata) {
  std::weak_ptr<Box> watch;
  {
    auto box = std::make_shared<Box>();
    watch = box;
    SetGlobal("held", box.get());
  }
  EXPECT_FALSE(watch.expired());
  // Clearing the global drops the last reference to the userdata. Its finaliser, run by the
  // collector, releases the registry's share of the box.
  ASSERT_TRUE(Run("held = nil collectgarbage() collectgarbage()"));
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(Count(), 0u);
}

TEST_F(ClassBinding, DestroyedObjectsStayRegisteredAndReadIsnil) {
  auto box = std::make_shared<Box>();
  SetGlobal("box", box.get());
  box->Kill();
  EXPECT_EQ(Count(), 1u);
  EXPECT_EQ(Result("Result = tostring(box.isnil) .. Box.Describe(box)"), "truenone");
  // The call needs a live self, so it raises here, although Describe accepted the same box just
  // before.
  EXPECT_EQ(Failure("box:Scaled(1, 2, 3)"), "GetObj: the Box has been destroyed");
  // Engine object equality: any two destroyed objects are equal.
  auto other = std::make_shared<Box>();
  SetGlobal("other", other.get());
  other->Kill();
  EXPECT_EQ(Result("Result = tostring(box == other)"), "true");
}

TEST_F(ClassBinding, ObjectArgumentsFollowTheLookupRules) {
  auto box = std::make_shared<Box>();
  auto counter = std::make_shared<Counter>();
  SetGlobal("box", box.get());
  luabind::PushObject(L(), counter);
  lua_setglobal(L(), "counter");
  // Holds the box's own address, yet it must not resolve: the registry is keyed by the userdata
  // made when pushing, not by the object.
  lua_pushlightuserdata(L(), box.get());
  lua_setglobal(L(), "light");
  struct Case {
    std::string code;
    std::string error;
  };
  // Three stages of lookup: a value that is no userdata is a wrong type, a userdata without a
  // registry entry does not exist, and a registered object of an unrelated class is named in the
  // message. Calling Scaled with a dot puts nil in the place of self.
  const std::vector<Case> cases = {
      {"Box.Describe({})", "GetObj: wrong value type: table"},
      {"Box.Describe(print)", "GetObj: wrong value type: function"},
      {"Box.Describe(coroutine.create(function() end))", "GetObj: wrong value type: thread"},
      {"Box.Describe(5)", "GetObj: wrong value type: number"},
      {"Box.Describe(newproxy())", "GetObj: obj not exist"},
      {"Box.Describe(light)", "GetObj: obj not exist"},
      {"Box.Describe(counter)", "GetObj: Box expected, got Counter"},
      {"Box.Scaled(nil, 1, 2, 3)", "GetObj: Box expected, got nil"},
      {"Counter.Add(box, 1)", "GetObj: Counter expected, got Box"},
  };
  for (const Case& c : cases) {
    // rfind from position 0 is a prefix test, so the message must start the error and be followed
    // at once by a traceback, whose frames are not compared.
    EXPECT_EQ(FullFailure(c.code).rfind(c.error + "\nstack traceback:\n", 0), 0u)
        << c.code << ": " << FullFailure(c.code);
  }
}

TEST_F(ClassBinding, DetachedUserdataNoLongerResolves) {
  auto box = std::make_shared<Box>();
  SetGlobal("box", box.get());
  lua_getglobal(L(), "box");
  // The key is the userdata's address, so the value has to be on the stack when it is read. The
  // userdata itself lives on with its metatable, which is why isnil can still answer.
  EXPECT_TRUE(state->objects().Remove(lua_touserdata(L(), -1)));
  lua_pop(L(), 1);
  EXPECT_EQ(Failure("Box.Describe(box)"), "GetObj: obj not exist");
  EXPECT_EQ(Result("Result = tostring(box.isnil)"), "true");
}

TEST_F(ClassBinding, ClosingTheStateReleasesEveryObject) {
  std::weak_ptr<Box> watch;
  {
    auto box = std::make_shared<Box>();
    watch = box;
    SetGlobal("held", box.get());
    ASSERT_TRUE(Run("Saved = Box Box = nil"));
    SetGlobal("plain", box.get());  // no metatable, so never collected before the close
  }
  // Both userdata held a share of the box, so it expires only if closing releases the one without
  // a finaliser too. L() must not be used after this, since it reads through state.
  state.reset();
  EXPECT_TRUE(watch.expired());
}

}  // namespace

// A class's table is filled the first time it is used, whichever way: until then the script heap
// holds only the empty table. A table kept from before is the filled one.
TEST_F(ClassBinding, ClassTablesAreFilledWhenFirstUsed) {
  // Three ways to trigger filling: reading a member, assigning a new key, and pushing an object.
  // The assignment must survive it: version 7 and extra 5 give "75".
  const struct {
    bool push;  // an object of the class first
    const char* use;
    const char* expected;
  } cases[] = {
      {false, "Result = tostring(Kept.version) .. tostring(Box.Describe(nil))", "7none"},
      {false, "Box.extra = 5 Result = tostring(Kept.version) .. tostring(rawget(Box, 'extra'))",
       "75"},
      {true, "Result = tostring(rawget(Kept, 'Describe') ~= nil) .. pushed.label", "truebox"},
  };
  auto box = std::make_shared<Box>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.use);
    // Replaces the state for each row, because a table filled by the previous row would stay
    // filled.
    SetUp();
    // next and rawget look at the table without triggering the filling they check for.
    ASSERT_TRUE(Run("Kept = Box Result = tostring(next(Kept)) .. tostring(rawget(Kept, 'Describe'))"));
    EXPECT_EQ(Global("Result"), "nilnil");
    // Collects garbage first, so that the two readings compare live data. The count is in whole
    // kilobytes, so the filled table must raise it by at least one.
    lua_gc(L(), LUA_GCCOLLECT, 0);
    const int emptyKb = lua_gc(L(), LUA_GCCOUNT, 0);
    if (c.push) SetGlobal("pushed", box.get());
    ASSERT_TRUE(Run(c.use));
    EXPECT_EQ(Global("Result"), c.expected);
    EXPECT_EQ(Result("Result = tostring(rawget(Kept, 'Describe') ~= nil)"), "true");
    lua_gc(L(), LUA_GCCOLLECT, 0);
    EXPECT_GT(lua_gc(L(), LUA_GCCOUNT, 0), emptyKb);
  }
}
