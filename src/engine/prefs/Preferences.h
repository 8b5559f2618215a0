#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Persistent key-value preferences in an SQLite database file.
//
// Every set is written through at once (its own transaction in WAL mode), so a killed process
// loses nothing that was set; Save makes everything durable against a machine crash too. Values
// are typed: reading a key stored with another type gives the default. A file that is corrupt,
// unreadable or not a preferences database is logged, moved aside to "<name>.corrupt" (kept, never
// deleted) and replaced by an empty database; if no file can be used at all, the values live in
// memory for this run and the error says so. Main thread only.
class Preferences {
 public:
  explicit Preferences(std::filesystem::path file);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  bool HasKey(std::string_view key) const;

  // Each returns false (and logs) when the database refused the change.
  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // Durable on disk when true; false when kept in memory only or the disk refused.
  bool Save();

  // False when the values live in memory only (no usable file).
  bool persistent() const { return persistent_; }

 private:
  enum class ValueType : int { Int = 0, Float = 1, String = 2 };
  struct CloseDatabase {
    void operator()(sqlite3* db) const;
  };
  struct Finalize {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Database = std::unique_ptr<sqlite3, CloseDatabase>;
  using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;
  struct OpenResult {
    bool ok = false;
    bool fileAtFault = false;  // corrupt, unreadable or foreign: move it aside
    std::string message;
  };
  struct Row {
    ValueType type;
    bool null;
    std::int64_t integer;
    double real;
    std::string text;
  };

  OpenResult TryOpen(const std::string& path);
  void Close();
  // The new name of the moved file, or empty when it could not be moved.
  std::string MoveAside() const;
  std::optional<Row> Read(std::string_view key) const;
  // `valueBound`: the result of binding the value.
  bool Store(std::string_view key, ValueType type, int valueBound);
  // Steps a statement whose bindings gave `bound`.
  bool Run(sqlite3_stmt* statement, std::string_view what, std::string_view key, int bound);
  void LogFailure(std::string_view what, std::string_view key) const;

  std::filesystem::path file_;
  bool persistent_ = false;
  bool wal_ = false;
  // Statements are finalized before the database closes.
  Database db_;
  Statement get_;
  Statement set_;
  Statement has_;
  Statement delete_;
  Statement deleteAll_;
  Statement checkpoint_;
};

}  // namespace engine
