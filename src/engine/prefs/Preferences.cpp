/*
 * Stores typed preferences in one SQLite table, through statements that are prepared at opening
 * and reset after each use. The constructor opens the file, moves one with unusable content aside
 * and tries again, and otherwise falls back to a database in memory, so that reads and writes
 * still work for the run. Typed reads go through Read, writes through Run; a failure is logged and
 * comes back as the default value or false. Each write commits by itself, and Save only makes sure
 * that the commits have reached the disk.
 */
#include "engine/prefs/Preferences.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// value has no declared type, so SQLite keeps integers, reals and text as they were bound instead
// of converting them.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "value)";

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the text has to live until the
// bindings are cleared.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // A null pointer would bind SQL NULL instead of the empty text.
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

// Resets a statement when leaving scope, so that no read stays open and no binding outlives its
// text.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// Runs one statement and returns its result code; the first column of the first row goes to
// `text` when given.
int Query(sqlite3* db, const char* sql, std::string* text = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW && text != nullptr) {
      const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      *text = value != nullptr ? value : "";
    }
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  // After a failed prepare the statement is null, and finalizing null does nothing.
  sqlite3_finalize(statement);
  return rc;
}

}  // namespace

void Preferences::CloseDatabase::operator()(sqlite3* db) const {
  // Accepts null, and puts off the real closing while a statement of the connection is still open.
  sqlite3_close_v2(db);
}
void Preferences::Finalize::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

Preferences::Preferences(fs::path file) : file_(std::move(file)) {
  std::error_code ec;
  // The error is not looked at here; without the directory, the open below fails and reports its
  // own message.
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);

  OpenResult result = TryOpen(file_.string());
  if (result.ok) {
    persistent_ = true;
    return;
  }
  if (result.fileAtFault) {
    const std::string aside = MoveAside();
    if (!aside.empty()) {
      Log::Error("Preferences: " + file_.string() + " is corrupt or unreadable (" + result.message +
                 "); moved it to " + aside + " and started an empty database");
      // The path is free now, so this creates a new file. If that fails too, result carries the
      // newer message into the log below.
      result = TryOpen(file_.string());
      if (result.ok) {
        persistent_ = true;
        return;
      }
    } else {
      result.message += "; it could not be moved aside";
    }
  }
  Log::Error("Preferences: cannot use " + file_.string() + " (" + result.message +
             "); preferences are kept in memory for this run and will not be saved");
  // persistent_ is not set on this path, and Save checks it before claiming success. Should even
  // this open fail, the statements are null and calls return their default or false.
  TryOpen(":memory:");
}

Preferences::~Preferences() = default;

// Goes from writability to integrity to table layout, and only then sets the journal mode and
// creates the table. Each failure closes everything again and leaves the statements null.
Preferences::OpenResult Preferences::TryOpen(const std::string& path) {
  Close();
  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite usually hands out a connection even when opening fails, and that one needs closing too,
  // so it is owned before the code is checked.
  db_.reset(raw);

  // SQLITE_CANTOPEN and the two codes beside it blame the file only if a regular file is there: a
  // missing directory gives the same code but leaves nothing to move.
  const auto fail = [&](int code, std::string message, bool foreign = false) {
    std::error_code ec;
    // Moving aside is for a file whose content cannot be used; a busy or full disk is not one.
    const bool fileAtFault =
        foreign || code == SQLITE_NOTADB || code == SQLITE_CORRUPT ||
        ((code == SQLITE_CANTOPEN || code == SQLITE_READONLY || code == SQLITE_PERM) &&
         fs::is_regular_file(path, ec));
    // The callers have already copied the message, which comes from the connection closed here.
    Close();
    return OpenResult{false, fileAtFault, std::move(message)};
  };
  const auto error = [&] { return std::string(sqlite3_errmsg(db_.get())); };

  if (opened != SQLITE_OK) {
    // Without a connection, as when memory ran out, the text can only come from the code.
    return fail(opened, db_ ? error() : std::string(sqlite3_errstr(opened)));
  }
  // A lock held by another connection is waited for up to 2000 ms before a statement fails as
  // busy.
  sqlite3_busy_timeout(db_.get(), 2000);
  // SQLite can open a write-protected file read-only without an error, even though READWRITE was
  // asked for.
  if (sqlite3_db_readonly(db_.get(), "main") == 1) {
    return fail(SQLITE_READONLY, "the file cannot be written");
  }

  // Nothing is written before the file is known to be a sound preferences database, so that a
  // file moved aside keeps its exact bytes.
  std::string check;
  if (const int rc = Query(db_.get(), "PRAGMA quick_check", &check); rc != SQLITE_OK) {
    return fail(rc, error());
  }
  // Damage can be reported as rows of text under a successful result code, so only the answer "ok"
  // passes.
  if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + check);
  std::string others;
  if (const int rc = Query(db_.get(),
                           "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                           "name <> 'prefs'",
                           &others);
      rc != SQLITE_OK) {
    return fail(rc, error());
  }
  if (others != "0") {
    // SQLITE_ERROR alone would not blame the file; the foreign flag does, so the constructor moves
    // it aside.
    return fail(SQLITE_ERROR, "not a preferences database: it has other tables", true);
  }
  std::string shape;
  if (const int rc =
          Query(db_.get(), "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", &shape);
      rc != SQLITE_OK) {
    return fail(rc, error());
  }
  if (shape != "0") {
    // LIMIT 0 reads no rows: a missing column already makes the prepare fail.
    if (const int rc = Query(db_.get(), "SELECT key, type, value FROM prefs LIMIT 0");
        rc != SQLITE_OK) {
      return fail(rc, "not a preferences database: " + error(), true);
    }
  }

  std::string mode;
  if (const int rc = Query(db_.get(), "PRAGMA journal_mode=WAL", &mode); rc != SQLITE_OK) {
    return fail(rc, error());
  }
  wal_ = mode == "wal";
  // Without WAL every commit is synced, so that a set stays durable on its own.
  if (const int rc =
          Query(db_.get(), wal_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
      rc != SQLITE_OK) {
    return fail(rc, error());
  }
  if (const int rc = Query(db_.get(), kCreateTable); rc != SQLITE_OK) return fail(rc, error());

  // A set on an existing key replaces its type along with its value, so a key that held an int can
  // become a string.
  const std::pair<Statement*, const char*> statements[] = {
      {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
      {&set_,
       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
      {&checkpoint_, "PRAGMA wal_checkpoint(FULL)"},
  };
  for (const auto& [statement, sql] : statements) {
    sqlite3_stmt* prepared = nullptr;
    const int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &prepared, nullptr);
    statement->reset(prepared);
    if (rc != SQLITE_OK) return fail(rc, error());
  }
  return {true, false, {}};
}

// Statements go before the connection they belong to, so that closing it takes effect at once.
void Preferences::Close() {
  get_.reset();
  set_.reset();
  has_.reset();
  delete_.reset();
  deleteAll_.reset();
  checkpoint_.reset();
  db_.reset();
  wal_ = false;
}

// Tries the name with ".corrupt", then ".corrupt.1" up to ".corrupt.999", so that files moved
// earlier are kept. TryOpen has closed the connection by then. An empty result means failure.
std::string Preferences::MoveAside() const {
  const std::string base = file_.string() + ".corrupt";
  for (int n = 0; n < 1000; ++n) {
    const std::string target = n == 0 ? base : base + "." + std::to_string(n);
    std::error_code ec;
    // If the check itself fails the name is skipped as well, since a rename could replace a file
    // that is there.
    if (fs::exists(target, ec) || ec) continue;
    fs::rename(file_, target, ec);
    if (ec) {
      Log::Error("Preferences: cannot move " + file_.string() + " to " + target + ": " +
                 ec.message());
      return {};
    }
    // The journal files belong to the moved database, not to the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
      const std::string journal = file_.string() + suffix;
      // A missing journal is no error: exists clears ec and the loop goes on.
      if (fs::exists(journal, ec)) fs::rename(journal, target + suffix, ec);
      if (ec) {
        Log::Error("Preferences: cannot move " + journal + " aside: " + ec.message());
        return {};
      }
    }
    return target;
  }
  return {};
}

// sqlite3_errmsg describes the latest call on the connection, so this has to run before any other
// call on it.
void Preferences::LogFailure(std::string_view what, std::string_view key) const {
  Log::Error("Preferences: cannot " + std::string(what) + " \"" + std::string(key) +
             "\": " + sqlite3_errmsg(db_.get()));
}

std::optional<Preferences::Row> Preferences::Read(std::string_view key) const {
  if (!get_) return std::nullopt;
  sqlite3_stmt* statement = get_.get();
  ResetOnExit reset(statement);
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    LogFailure("read", key);
    return std::nullopt;
  }
  // Braces evaluate from left to right, so the column's type is asked for before the conversions,
  // after which SQLite no longer defines it. The converted numbers count only when the stored type
  // matches.
  Row row{static_cast<ValueType>(sqlite3_column_int(statement, 0)),
          sqlite3_column_type(statement, 1) == SQLITE_NULL,
          sqlite3_column_int64(statement, 1),
          sqlite3_column_double(statement, 1),
          {}};
  if (row.type == ValueType::String) {
    // Asking for the text first makes column_bytes give its UTF-8 length, and assigning by length
    // keeps zero bytes inside the text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    row.text.assign(text != nullptr ? text : "",
                    static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
  }
  return row;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto row = Read(key);
  // A key stored under another type reads as absent: after SetInt, GetString gives the default.
  if (!row || row->type != ValueType::String) return std::string(defaultValue);
  return row->text;
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto row = Read(key);
  // The column can hold 64-bit values; 3000000000, for example, would turn into another number
  // when narrowed, so the default is returned.
  if (!row || row->type != ValueType::Int || row->null ||
      row->integer < std::numeric_limits<std::int32_t>::min() ||
      row->integer > std::numeric_limits<std::int32_t>::max()) {
    return defaultValue;
  }
  return static_cast<std::int32_t>(row->integer);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  const auto row = Read(key);
  if (!row || row->type != ValueType::Float) return defaultValue;
  // SQLite stores NaN as NULL.
  if (row->null) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(row->real);
}

// A key of any type counts. A failed lookup is logged and answers false, the same as a missing
// key.
bool Preferences::HasKey(std::string_view key) const {
  if (!has_) return false;
  sqlite3_stmt* statement = has_.get();
  ResetOnExit reset(statement);
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("look up", key);
  return rc == SQLITE_ROW;
}

// Callers bind the value at index 3 first and pass the result in. A failed bind skips the
// remaining ones, and Run logs it and resets the statement.
bool Preferences::Store(std::string_view key, ValueType type, int valueBound) {
  if (!set_) return false;
  if (valueBound == SQLITE_OK) valueBound = BindText(set_.get(), 1, key);
  if (valueBound == SQLITE_OK) {
    valueBound = sqlite3_bind_int(set_.get(), 2, static_cast<int>(type));
  }
  return Run(set_.get(), "store", key, valueBound);
}

bool Preferences::SetString(std::string_view key, std::string_view value) {
  // Without a prepared statement Store returns false before it looks at the code, so SQLITE_MISUSE
  // is not logged.
  return Store(key, ValueType::String, set_ ? BindText(set_.get(), 3, value) : SQLITE_MISUSE);
}

bool Preferences::SetInt(std::string_view key, std::int32_t value) {
  return Store(key, ValueType::Int,
               set_ ? sqlite3_bind_int64(set_.get(), 3, value) : SQLITE_MISUSE);
}

bool Preferences::SetFloat(std::string_view key, float value) {
  // A float widens to double without loss, so GetFloat gives back the same number.
  return Store(key, ValueType::Float,
               set_ ? sqlite3_bind_double(set_.get(), 3, value) : SQLITE_MISUSE);
}

bool Preferences::DeleteKey(std::string_view key) {
  if (!delete_) return false;
  // Deleting a key that isn't there succeeds too, as the statement finishes without changing a
  // row.
  return Run(delete_.get(), "delete", key, BindText(delete_.get(), 1, key));
}

bool Preferences::DeleteAll() {
  if (!deleteAll_) return false;
  return Run(deleteAll_.get(), "delete", "every key", SQLITE_OK);
}

bool Preferences::Run(sqlite3_stmt* statement, std::string_view what, std::string_view key,
                      int bound) {
  // Placed before the check of bound, so that bindings made by the callers are cleared after a
  // failed bind as well.
  ResetOnExit reset(statement);
  if (bound != SQLITE_OK) {
    Log::Error("Preferences: cannot " + std::string(what) + " \"" + std::string(key) +
               "\": " + sqlite3_errstr(bound));
    return false;
  }
  if (sqlite3_step(statement) == SQLITE_DONE) return true;
  LogFailure(what, key);
  return false;
}

bool Preferences::Save() {
  if (!persistent_ || !checkpoint_) return false;
  // Without WAL every commit is already synced.
  if (!wal_) return true;
  // Under synchronous=NORMAL a WAL commit is not synced by itself; the checkpoint syncs the log
  // and copies it into the database file.
  sqlite3_stmt* statement = checkpoint_.get();
  ResetOnExit reset(statement);
  const int rc = sqlite3_step(statement);
  // The first column is 1 when another connection blocked the checkpoint, so getting a row is not
  // yet success.
  if (rc != SQLITE_ROW || sqlite3_column_int(statement, 0) != 0) {
    Log::Error("Preferences: cannot save " + file_.string() + ": " + sqlite3_errmsg(db_.get()));
    return false;
  }
  return true;
}

}  // namespace engine
