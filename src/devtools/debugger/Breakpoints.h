#pragma once

#include <map>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace devtools {

// The breakpoints of every file, by path, and the lines known to hold code: a breakpoint on a
// line without code moves to the next line of the same function that has some. Lines are known
// from the functions of the file found so far (a function the file has not made yet is unknown,
// and a breakpoint in it waits, unverified, until it is found). A line outside every known
// function belongs to the main chunk only once the functions the chunk made have been looked
// for (`Searched`): until then it may lie in one of them.
class Breakpoints {
 public:
  struct Breakpoint {
    int id = 0;
    int requested = 0;  // the line asked for
    int line = 0;       // where it is: the requested line or the next with code
    bool verified = false;
    std::string message;  // why it is not verified
    std::string condition;
    std::string hitCondition;
    std::string logMessage;
    int hits = 0;
  };

  // Replaces the breakpoints of `path` (their ids given here) and places them.
  const std::vector<Breakpoint>& Set(const std::string& path, std::vector<Breakpoint> list);
  // Notes a function of `path` (its first and last line, 0 for a main chunk, and its lines with
  // code); places the file's breakpoints again. Returns the breakpoints that changed.
  std::vector<const Breakpoint*> AddFunction(const std::string& path, int first, int last,
                                             const std::vector<int>& lines);
  bool Knows(const std::string& path, int first) const;
  // The functions of every file with breakpoints have been looked for; places them again and
  // returns those that changed, with their paths.
  std::vector<std::pair<std::string, const Breakpoint*>> Searched();
  // The breakpoint at `line` of `path`, or null.
  Breakpoint* At(const std::string& path, int line);
  const std::vector<Breakpoint>& Of(const std::string& path) const;
  bool Has(const std::string& path) const { return breakpoints_.count(path) != 0; }
  bool empty() const { return breakpoints_.empty(); }
  // Drops every breakpoint; the lines known stay.
  void Clear() { breakpoints_.clear(); }

 private:
  struct Function {
    int last;
    std::set<int> lines;
  };
  struct Functions {
    std::map<int, Function> byFirst;
    bool searched = false;  // since its main chunk was last seen
  };
  static void Place(const Functions& functions, Breakpoint& breakpoint);
  // Places the breakpoints of `path` again; those that changed.
  std::vector<const Breakpoint*> Replace(const std::string& path);

  std::map<std::string, std::vector<Breakpoint>> breakpoints_;
  std::map<std::string, Functions> functions_;
};

}  // namespace devtools
