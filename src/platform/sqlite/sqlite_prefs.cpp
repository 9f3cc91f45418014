#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <variant>

#include "platform/device.h"
#include "platform/prefs.h"

namespace nl {
namespace {

// Marks a file as this game's store, so a foreign SQLite file is never taken over ('NLPR').
constexpr int kApplicationId = 0x4E4C5052;
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL))"
    ") WITHOUT ROWID";

// The reasons an open can fail. Only a damaged file is moved aside: a busy, unreadable or
// unwritable file is left exactly as it is.
enum class OpenFailure { kNone, kDamaged, kUnavailable };

struct OpenError {
    OpenFailure kind = OpenFailure::kNone;
    std::string message;
};

bool is_damage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { finalize(); }

    int prepare(sqlite3* db, const char* sql) {
        finalize();
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    void finalize() {
        if (stmt_) sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }
    void bind_text(int i, std::string_view s) const {
        sqlite3_bind_text64(stmt_, i, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    void bind_int(int i, std::int32_t v) const { sqlite3_bind_int(stmt_, i, v); }
    int step() const { return sqlite3_step(stmt_); }
    void reset() const {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets the statement however the caller leaves.
struct ResetOnExit {
    const Statement& s;
    ~ResetOnExit() { s.reset(); }
};

using Value = std::variant<std::int32_t, std::string>;

class SqlitePrefs final : public Prefs {
public:
    SqlitePrefs(std::string path, Log& log) : path_(std::move(path)), log_(log) {}
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;
    ~SqlitePrefs() override { close(); }

    OpenError open();
    void close();

    std::int32_t get_int(std::string_view key) const override {
        const std::optional<Value> v = read(key);
        const auto* i = v ? std::get_if<std::int32_t>(&*v) : nullptr;
        return i ? *i : 0;
    }
    void set_int(std::string_view key, std::int32_t value) override { write(key, value); }
    std::string get_text(std::string_view key) const override {
        const std::optional<Value> v = read(key);
        const auto* s = v ? std::get_if<std::string>(&*v) : nullptr;
        return s ? *s : std::string();
    }
    void set_text(std::string_view key, std::string_view value) override {
        write(key, std::string(value));
    }
    bool has(std::string_view key) const override { return read(key).has_value(); }
    std::vector<Entry> entries() const override;

private:
    std::optional<Value> read(std::string_view key) const;
    void write(std::string_view key, const Value& value);
    int store(std::string_view key, const Value& value);
    OpenError fail(int code, const char* what) const;
    OpenError exec(const char* sql) const;
    OpenError prepare_statements();
    std::string error_text() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }

    std::string path_;
    Log& log_;
    sqlite3* db_ = nullptr;
    Statement select_, put_int_, put_text_, list_;
    // Writes the disk refused, kept so this run still reads what the game wrote; retried on
    // the next write that succeeds.
    std::map<std::string, Value, std::less<>> unsaved_;
};

OpenError SqlitePrefs::fail(int code, const char* what) const {
    OpenError e;
    e.kind = is_damage(code) ? OpenFailure::kDamaged : OpenFailure::kUnavailable;
    e.message = std::string(what) + ": " + error_text();
    return e;
}

OpenError SqlitePrefs::exec(const char* sql) const {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    OpenError e;
    if (rc != SQLITE_OK) {
        e.kind = is_damage(rc) ? OpenFailure::kDamaged : OpenFailure::kUnavailable;
        e.message = message ? message : sqlite3_errstr(rc);
    }
    sqlite3_free(message);
    return e;
}

OpenError SqlitePrefs::prepare_statements() {
    int rc;
    if ((rc = select_.prepare(db_, "SELECT int_value, text_value FROM prefs WHERE key = ?1")) !=
            SQLITE_OK ||
        (rc = put_int_.prepare(db_,
                               "INSERT OR REPLACE INTO prefs(key, int_value, text_value) "
                               "VALUES (?1, ?2, NULL)")) != SQLITE_OK ||
        (rc = put_text_.prepare(db_,
                                "INSERT OR REPLACE INTO prefs(key, int_value, text_value) "
                                "VALUES (?1, NULL, ?2)")) != SQLITE_OK ||
        (rc = list_.prepare(db_, "SELECT key, int_value, text_value FROM prefs ORDER BY key")) !=
            SQLITE_OK) {
        // Our marker but a table we cannot use.
        OpenError e = fail(rc, "schema");
        if (rc == SQLITE_ERROR) e.kind = OpenFailure::kDamaged;
        return e;
    }
    return {};
}

OpenError SqlitePrefs::open() {
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Until the file is known to be ours, closing must not checkpoint into it or delete its
    // WAL: both may be moved aside as they are.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Reads the first column of a one-row pragma.
    auto pragma = [this](const char* sql, std::string& out) {
        Statement s;
        int r = s.prepare(db_, sql);
        if (r != SQLITE_OK) return r;
        r = s.step();
        if (r == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(s.get(), 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            return SQLITE_OK;
        }
        return r == SQLITE_DONE ? SQLITE_OK : r;
    };

    // Only reads until the file is known to be ours, so a foreign file is moved aside as it
    // was. The first read of the header is where garbage fails, with "file is not a database".
    std::string app_id, objects, check;
    if ((rc = pragma("PRAGMA application_id", app_id)) != SQLITE_OK) {
        return fail(rc, "header");
    }
    if ((rc = pragma("SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) {
        return fail(rc, "schema");
    }
    if ((rc = pragma("PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc, "check");
    if (check != "ok") return {OpenFailure::kDamaged, "check: " + check};
    const bool ours = app_id == std::to_string(kApplicationId);
    if (!ours && objects != "0") {
        return {OpenFailure::kDamaged, "not a preference store (foreign SQLite file)"};
    }

    if (ours) {
        if (OpenError e = prepare_statements(); e.kind != OpenFailure::kNone) return e;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    std::string mode;
    if ((rc = pragma("PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) {
        return fail(rc, "journal mode");
    }
    if (mode != "wal") log_.write("prefs: WAL journal not available, using " + mode);
    if (OpenError e = exec("PRAGMA synchronous=FULL"); e.kind != OpenFailure::kNone) return e;

    if (!ours) {
        // A new, empty file.
        const std::string create = std::string("BEGIN IMMEDIATE;") + kCreateSchema +
                                   ";PRAGMA application_id=" + std::to_string(kApplicationId) +
                                   ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                                   ";COMMIT";
        if (OpenError e = exec(create.c_str()); e.kind != OpenFailure::kNone) {
            exec("ROLLBACK");
            return e;
        }
        return prepare_statements();
    }

    return {};
}

void SqlitePrefs::close() {
    select_.finalize();
    put_int_.finalize();
    put_text_.finalize();
    list_.finalize();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

std::optional<Value> SqlitePrefs::read(std::string_view key) const {
    if (const auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
    ResetOnExit guard{select_};
    select_.bind_text(1, key);
    const int rc = select_.step();
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        log_.write("prefs: read of \"" + std::string(key) + "\" failed: " + sqlite3_errstr(rc));
        return std::nullopt;
    }
    sqlite3_stmt* s = select_.get();
    if (sqlite3_column_type(s, 0) != SQLITE_NULL) return Value(sqlite3_column_int(s, 0));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    return Value(
        std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1))));
}

// The SQLite result of the write: SQLITE_DONE when it is on the disk.
int SqlitePrefs::store(std::string_view key, const Value& value) {
    const Statement& s = std::holds_alternative<std::int32_t>(value) ? put_int_ : put_text_;
    ResetOnExit guard{s};
    s.bind_text(1, key);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        s.bind_int(2, *i);
    } else {
        s.bind_text(2, std::get<std::string>(value));
    }
    return s.step();
}

void SqlitePrefs::write(std::string_view key, const Value& value) {
    if (const int rc = store(key, value); rc != SQLITE_DONE) {
        log_.write("prefs: write of \"" + std::string(key) + "\" failed: " + sqlite3_errstr(rc));
        unsaved_.insert_or_assign(std::string(key), value);
        return;
    }
    if (const auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    // The disk took this write, so try the earlier ones again.
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        if (store(it->first, it->second) != SQLITE_DONE) break;
        log_.write("prefs: write of \"" + it->first + "\" saved on retry");
        it = unsaved_.erase(it);
    }
}

std::vector<Prefs::Entry> SqlitePrefs::entries() const {
    std::map<std::string, Value> all;
    {
        ResetOnExit guard{list_};
        sqlite3_stmt* s = list_.get();
        int rc;
        while ((rc = list_.step()) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string k(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            if (sqlite3_column_type(s, 1) != SQLITE_NULL) {
                all.emplace(std::move(k), sqlite3_column_int(s, 1));
            } else {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                all.emplace(std::move(k),
                            std::string(text ? text : "",
                                        static_cast<std::size_t>(sqlite3_column_bytes(s, 2))));
            }
        }
        if (rc != SQLITE_DONE)
            log_.write(std::string("prefs: listing failed: ") + sqlite3_errstr(rc));
    }
    for (const auto& [k, v] : unsaved_)
        all.insert_or_assign(k, v);

    std::vector<Entry> out;
    out.reserve(all.size());
    for (auto& [k, v] : all) {
        Entry e;
        e.key = k;
        if (const auto* i = std::get_if<std::int32_t>(&v)) {
            e.is_int = true;
            e.int_value = *i;
            e.text_value = std::to_string(*i);
        } else {
            e.text_value = std::move(std::get<std::string>(v));
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::string local_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

bool name_taken(const std::string& base) {
    if (file_exists(base)) return true;
    for (const char* s : kSidecars) {
        if (file_exists(base + s)) return true;
    }
    return false;
}

void sync_folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Renames the store and its journal files to a fresh time-stamped name; nothing is deleted.
// The journal files go with it, since they may hold the last writes of that same file.
std::optional<std::string> move_aside(const std::string& path, Log& log) {
    const std::string stem = path + ".damaged-" + local_stamp();
    std::string aside = stem;
    for (int n = 2; name_taken(aside); ++n)
        aside = stem + "-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        log.write("prefs: could not move " + path + " aside: " + std::strerror(errno));
        return std::nullopt;
    }
    bool all_moved = true;
    for (const char* s : kSidecars) {
        const std::string from = path + s;
        if (file_exists(from) && std::rename(from.c_str(), (aside + s).c_str()) != 0) {
            log.write("prefs: could not move " + from + " aside: " + std::strerror(errno));
            all_moved = false;
        }
    }
    sync_folder_of(path);
    // A journal left behind would be taken up, or dropped, by the new store.
    if (!all_moved) {
        log.write("prefs: " + path + " went to " + aside +
                  " without all of its journal; not starting a new store over it");
        return std::nullopt;
    }
    return aside;
}

}  // namespace

std::unique_ptr<Prefs> open_sqlite_prefs(const std::string& path, Log& log,
                                         std::string* moved_aside_to) {
    if (moved_aside_to) moved_aside_to->clear();
    auto prefs = std::make_unique<SqlitePrefs>(path, log);
    OpenError e = prefs->open();
    if (e.kind == OpenFailure::kDamaged) {
        prefs->close();
        log.write("prefs: " + path + " is not a readable store (" + e.message + ")");
        const std::optional<std::string> aside = move_aside(path, log);
        if (aside) {
            log.write("prefs: moved the damaged store aside to " + *aside +
                      "; starting a new store");
            if (moved_aside_to) *moved_aside_to = *aside;
            prefs = std::make_unique<SqlitePrefs>(path, log);
            e = prefs->open();
        }
    }
    if (e.kind != OpenFailure::kNone) {
        // Without a usable file the game still runs; it just forgets this run's values.
        log.write("prefs: cannot use the store at " + path + " (" + e.message +
                  "); values are kept in memory for this run only");
        return make_memory_prefs();
    }
    return prefs;
}

}  // namespace nl
