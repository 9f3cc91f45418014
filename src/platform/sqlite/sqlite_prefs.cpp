#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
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

// One row: the store's own random id, and a count of its commits. Every commit rewrites the
// row, so every journal carries the id of the store that wrote it and a stray journal from
// another store is told apart before it is taken up.
constexpr const char* kCreateMeta =
    "CREATE TABLE IF NOT EXISTS meta(id INTEGER NOT NULL, commits INTEGER NOT NULL)";

// A lock held by something else must not freeze the frame for long; the commit is tried again.
constexpr int kBusyMilliseconds = 250;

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

// Reads the first column of a one-row query as text.
int query_text(sqlite3* db, const char* sql, std::string& out) {
    Statement s;
    int r = s.prepare(db, sql);
    if (r != SQLITE_OK) return r;
    r = s.step();
    if (r == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(s.get(), 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        return SQLITE_OK;
    }
    return r == SQLITE_DONE ? SQLITE_OK : r;
}

int exec_rc(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// A path as a "file:" URI: every byte but the plainest is percent-encoded.
std::string file_uri(const std::string& path, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file:";
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '-' || c == '_';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out + "?" + query;
}

using Value = std::variant<std::int32_t, std::string>;

// How the store file is opened: for writing; for reading only; or, when not even that works
// (a write-ahead-log store in a folder nobody may write), as a file that nothing changes.
enum class Mode { kReadWrite, kReadOnly, kImmutable };

class SqlitePrefs final : public Prefs {
public:
    SqlitePrefs(std::string path, Log& log, StoreOptions options)
        : path_(std::move(path)), log_(log), options_(options) {}
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;
    ~SqlitePrefs() override {
        // An orderly end gives the last writes one more try.
        if (!pending_.empty()) try_commit();
        close();
    }

    // Opens for writing, else for reading only; the failure of the last attempt otherwise.
    OpenError open_best();
    void close();
    void set_unavailable(const std::string& why);

    std::int32_t get_int(std::string_view key) const override {
        const std::optional<Value> v = read(key);
        const auto* i = v ? std::get_if<std::int32_t>(&*v) : nullptr;
        return i ? *i : 0;
    }
    void set_int(std::string_view key, std::int32_t value) override { put(key, value); }
    std::string get_text(std::string_view key) const override {
        const std::optional<Value> v = read(key);
        const auto* s = v ? std::get_if<std::string>(&*v) : nullptr;
        return s ? *s : std::string();
    }
    void set_text(std::string_view key, std::string_view value) override {
        put(key, std::string(value));
    }
    bool has(std::string_view key) const override { return read(key).has_value(); }
    std::vector<Entry> entries() const override;

    void commit() override;
    SaveState save_state() const override { return state_; }

private:
    OpenError open(Mode mode);
    OpenError fail(int code, const char* what) const;
    OpenError exec(const char* sql) const;
    OpenError prepare_statements();
    OpenError ensure_meta();
    std::string error_text() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }

    std::optional<Value> read(std::string_view key) const;
    Value column_value(sqlite3_stmt* s, int int_col, int text_col, std::string_view key) const;
    void put(std::string_view key, Value value);
    int store(std::string_view key, const Value& value);
    int write_pending();
    bool reopen_for_writing();
    bool try_commit();

    std::string path_;
    Log& log_;
    StoreOptions options_;
    sqlite3* db_ = nullptr;
    bool read_only_ = false;
    Statement select_, put_int_, put_text_, list_, bump_meta_;
    // The writes since the last commit that landed, in the order they were first made; reads
    // see them first, so the game reads back what it wrote whatever the disk did.
    std::vector<std::pair<std::string, Value>> pending_;
    std::map<std::string, std::size_t, std::less<>> pending_index_;
    SaveState state_ = SaveState::saving;
    bool never_write_ = false;  // a store turned up where none could be opened: leave it be
    std::chrono::steady_clock::time_point next_try_{};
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

// The meta table with a new random id and no commits yet.
std::string insert_meta() {
    std::int64_t id = 0;
    sqlite3_randomness(sizeof id, &id);
    return std::string(kCreateMeta) + ";INSERT INTO meta VALUES(" +
           std::to_string(id & INT64_MAX) + ", 0)";
}

// Stores written before the id existed get one now, copied into the main file at once so that
// the id never lives only in a journal.
OpenError SqlitePrefs::ensure_meta() {
    std::string rows;
    if (query_text(db_, "SELECT count(*) FROM sqlite_schema WHERE name = 'meta'", rows) !=
        SQLITE_OK)
        return fail(SQLITE_ERROR, "meta");
    if (rows != "0") return {};
    const std::string sql = "BEGIN IMMEDIATE;" + insert_meta() + ";COMMIT";
    if (OpenError e = exec(sql.c_str()); e.kind != OpenFailure::kNone) {
        exec("ROLLBACK");
        return e;
    }
    exec("PRAGMA wal_checkpoint(TRUNCATE)");
    return {};
}

OpenError SqlitePrefs::open(Mode mode) {
    read_only_ = mode != Mode::kReadWrite;
    int rc;
    if (mode == Mode::kImmutable) {
        rc = sqlite3_open_v2(file_uri(path_, "mode=ro&immutable=1").c_str(), &db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        rc = sqlite3_open_v2(path_.c_str(), &db_,
                             mode == Mode::kReadOnly ? SQLITE_OPEN_READONLY
                                                     : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    }
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Until the file is known to be ours, closing must not checkpoint into it or delete its
    // WAL: both may be moved aside as they are.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Only reads until the file is known to be ours, so a foreign file is moved aside as it
    // was. The first read of the header is where garbage fails, with "file is not a database".
    std::string app_id, objects, check;
    if ((rc = query_text(db_, "PRAGMA application_id", app_id)) != SQLITE_OK) {
        return fail(rc, "header");
    }
    if ((rc = query_text(db_, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) {
        return fail(rc, "schema");
    }
    if ((rc = query_text(db_, "PRAGMA quick_check", check)) != SQLITE_OK) {
        return fail(rc, "check");
    }
    if (check != "ok") return {OpenFailure::kDamaged, "check: " + check};
    const bool ours = app_id == std::to_string(kApplicationId);
    if (!ours && objects != "0") {
        return {OpenFailure::kDamaged, "not a preference store (foreign SQLite file)"};
    }
    // A read-only file opened for writing says so only here.
    if (mode == Mode::kReadWrite && sqlite3_db_readonly(db_, "main") == 1) {
        return {OpenFailure::kUnavailable, "the file is read-only"};
    }
    // Our marker: the table must be usable before anything is written into the file.
    if (ours) {
        if (OpenError e = prepare_statements(); e.kind != OpenFailure::kNone) return e;
    }
    if (read_only_) {
        if (!ours) return {OpenFailure::kUnavailable, "an empty file that cannot be written"};
        return {};
    }

    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A new, empty file holds nothing a player earned: it is laid out without waiting for the
    // disk at each step (a crash meanwhile leaves an empty or damaged file, which is started
    // again or moved aside), then checkpointed durably, which puts it on the disk whole before
    // the game writes into it.
    if (!ours) {
        if (OpenError e = exec("PRAGMA synchronous=OFF"); e.kind != OpenFailure::kNone) return e;
    }
    std::string journal;
    if ((rc = query_text(db_, "PRAGMA journal_mode=WAL", journal)) != SQLITE_OK) {
        return fail(rc, "journal mode");
    }
    if (journal != "wal") log_.write("prefs: WAL journal not available, using " + journal);

    if (!ours) {
        // A new, empty file: its schema and id in one transaction. They go into the main file
        // at once, so that a journal never holds a store whose main file is empty.
        const std::string create = std::string("BEGIN IMMEDIATE;") + kCreateSchema + ";" +
                                   insert_meta() +
                                   ";PRAGMA application_id=" + std::to_string(kApplicationId) +
                                   ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                                   ";COMMIT";
        if (OpenError e = exec(create.c_str()); e.kind != OpenFailure::kNone) {
            exec("ROLLBACK");
            return e;
        }
        if (OpenError e = prepare_statements(); e.kind != OpenFailure::kNone) return e;
        if (OpenError e = exec("PRAGMA synchronous=FULL"); e.kind != OpenFailure::kNone) return e;
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
    } else {
        if (OpenError e = exec("PRAGMA synchronous=FULL"); e.kind != OpenFailure::kNone) return e;
        if (OpenError e = ensure_meta(); e.kind != OpenFailure::kNone) return e;
    }
    if (bump_meta_.prepare(db_, "UPDATE meta SET commits = commits + 1") != SQLITE_OK)
        return fail(SQLITE_ERROR, "meta");
    return {};
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

OpenError SqlitePrefs::open_best() {
    OpenError e;
    // Opening for writing would leave journal files beside a file that cannot be written, with
    // its permissions; ask first.
    if (file_length(path_) > 0 && ::access(path_.c_str(), W_OK) != 0) {
        e = {OpenFailure::kUnavailable, "the file is read-only"};
    } else if (file_length(path_) > 0 && ::access(folder_of(path_).c_str(), W_OK) != 0) {
        e = {OpenFailure::kUnavailable, "its folder is read-only"};
    } else {
        e = open(Mode::kReadWrite);
        if (e.kind != OpenFailure::kUnavailable || file_length(path_) <= 0) return e;
        close();
    }
    // The file is there but cannot be written: read it, so the game goes on from the save. Its
    // journal, when it has one, holds the newest writes and only a reading open sees it.
    const std::string why = e.message;
    const bool journal = file_length(path_ + "-wal") > 0;
    e = open(journal ? Mode::kReadOnly : Mode::kImmutable);
    if (e.kind == OpenFailure::kUnavailable && journal) {
        close();
        log_.write("prefs: the journal " + path_ +
                   "-wal cannot be read here; its newest writes are left in it");
        e = open(Mode::kImmutable);
    }
    if (e.kind != OpenFailure::kNone || state_ == SaveState::read_only) return e;
    state_ = SaveState::read_only;
    log_.write("prefs: the store at " + path_ + " cannot be written (" + why +
               "); the saved game is read, and nothing new is saved until it can be");
    return e;
}

void SqlitePrefs::set_unavailable(const std::string& why) {
    close();
    state_ = SaveState::unavailable;
    log_.write("prefs: cannot use the store at " + path_ + " (" + why +
               "); values are kept in memory until it can be used");
}

void SqlitePrefs::close() {
    select_.finalize();
    put_int_.finalize();
    put_text_.finalize();
    list_.finalize();
    bump_meta_.finalize();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// A whole-number column as 32 bits. Whatever else got there (a 64-bit or real number, a text)
// is brought into range with a log line instead of being cut silently.
Value SqlitePrefs::column_value(sqlite3_stmt* s, int int_col, int text_col,
                                std::string_view key) const {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    const auto note = [&](const std::string& found, std::int32_t used) {
        log_.write("prefs: \"" + std::string(key) + "\" holds " + found +
                   ", not a 32-bit whole number; reading " + std::to_string(used));
        return Value(used);
    };
    switch (sqlite3_column_type(s, int_col)) {
        case SQLITE_NULL: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, text_col));
            return Value(std::string(text ? text : "",
                                     static_cast<std::size_t>(sqlite3_column_bytes(s, text_col))));
        }
        case SQLITE_INTEGER: {
            const std::int64_t v = sqlite3_column_int64(s, int_col);
            if (v >= kMin && v <= kMax) return Value(static_cast<std::int32_t>(v));
            return note(std::to_string(v), v < 0 ? kMin : kMax);
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(s, int_col);
            std::int32_t used = 0;
            if (std::isnan(d)) {
                used = 0;
            } else if (d <= kMin) {
                used = kMin;
            } else if (d >= kMax) {
                used = kMax;
            } else {
                used = static_cast<std::int32_t>(d);
                if (static_cast<double>(used) == d) return Value(used);
            }
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.17g", d);
            return note(buf, used);
        }
        default:
            return note("a text or bytes", 0);
    }
}

std::optional<Value> SqlitePrefs::read(std::string_view key) const {
    if (const auto it = pending_index_.find(key); it != pending_index_.end())
        return pending_[it->second].second;
    if (!db_) return std::nullopt;
    ResetOnExit guard{select_};
    select_.bind_text(1, key);
    const int rc = select_.step();
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        log_.write("prefs: read of \"" + std::string(key) + "\" failed: " + sqlite3_errstr(rc));
        return std::nullopt;
    }
    return column_value(select_.get(), 0, 1, key);
}

void SqlitePrefs::put(std::string_view key, Value value) {
    if (const auto it = pending_index_.find(key); it != pending_index_.end()) {
        pending_[it->second].second = std::move(value);
        return;
    }
    pending_index_.emplace(std::string(key), pending_.size());
    pending_.emplace_back(std::string(key), std::move(value));
}

// The SQLite result of one write: SQLITE_DONE when it is in the transaction.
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

// Every pending write in one transaction: SQLITE_OK when it is on the disk.
int SqlitePrefs::write_pending() {
    int rc = exec_rc(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    for (const auto& [key, value] : pending_) {
        if ((rc = store(key, value)) != SQLITE_DONE) break;
    }
    if (rc == SQLITE_DONE) {
        ResetOnExit guard{bump_meta_};
        rc = bump_meta_.step();
    }
    if (rc == SQLITE_DONE) rc = exec_rc(db_, "COMMIT");
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db_) == 0) exec_rc(db_, "ROLLBACK");
    return rc;
}

// A store that could only be read, or not opened at all, may have become writable.
bool SqlitePrefs::reopen_for_writing() {
    if (never_write_) return false;
    const bool had_save = state_ == SaveState::read_only;
    close();
    if (had_save && (::access(path_.c_str(), W_OK) != 0 ||
                     ::access(folder_of(path_).c_str(), W_OK) != 0)) {
        open_best();
        return false;
    }
    OpenError e = open(Mode::kReadWrite);
    if (e.kind == OpenFailure::kNone && !had_save) {
        // Nothing was read from this file at the start: this run's values must not overwrite
        // a save that has appeared since.
        std::string rows;
        if (query_text(db_, "SELECT count(*) FROM prefs", rows) != SQLITE_OK || rows != "0") {
            never_write_ = true;
            log_.write("prefs: a store has appeared at " + path_ +
                       "; this run's values stay in memory and do not replace it");
            close();
            return false;
        }
    }
    if (e.kind == OpenFailure::kNone) return true;
    close();
    // Keep reading the save while it cannot be written.
    if (had_save && open_best().kind != OpenFailure::kNone) close();
    return false;
}

bool SqlitePrefs::try_commit() {
    const auto now = std::chrono::steady_clock::now();
    const auto retry_later = [&] {
        next_try_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(options_.retry_seconds));
        return false;
    };
    if (state_ == SaveState::unavailable || state_ == SaveState::read_only) {
        if (!reopen_for_writing()) return retry_later();
    }
    int rc = write_pending();
    if (rc != SQLITE_OK) {
        // A full disk may still take the writes into the journal's old space once what it
        // holds has been copied back into the store.
        exec_rc(db_, "PRAGMA wal_checkpoint(RESTART)");
        rc = write_pending();
    }
    if (rc == SQLITE_OK) {
        if (state_ != SaveState::saving)
            log_.write("prefs: saving again; " + std::to_string(pending_.size()) +
                       " values written to " + path_);
        pending_.clear();
        pending_index_.clear();
        state_ = SaveState::saving;
        return true;
    }
    if (state_ == SaveState::saving)
        log_.write("prefs: cannot save to " + path_ + " (" + sqlite3_errstr(rc) + "); " +
                   std::to_string(pending_.size()) +
                   " values are kept in memory and written once the disk takes them");
    state_ = SaveState::failing;
    return retry_later();
}

void SqlitePrefs::commit() {
    if (pending_.empty()) return;
    if (state_ != SaveState::saving && std::chrono::steady_clock::now() < next_try_) return;
    try_commit();
}

std::vector<Prefs::Entry> SqlitePrefs::entries() const {
    std::map<std::string, Value> all;
    if (db_) {
        ResetOnExit guard{list_};
        sqlite3_stmt* s = list_.get();
        int rc;
        while ((rc = list_.step()) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string k(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            Value v = column_value(s, 1, 2, k);
            all.emplace(std::move(k), std::move(v));
        }
        if (rc != SQLITE_DONE)
            log_.write(std::string("prefs: listing failed: ") + sqlite3_errstr(rc));
    }
    for (const auto& [k, v] : pending_)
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

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void sync_folder_of(const std::string& path) {
    const int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Renames the store (when `with_store`) and its journal files to a fresh time-stamped name;
// nothing is deleted. The journal files go with the store, since they may hold its last writes.
std::optional<std::string> move_aside(const std::string& path, Log& log, bool with_store) {
    const std::string stem = path + ".damaged-" + local_stamp();
    std::string aside = stem;
    for (int n = 2; name_taken(aside); ++n)
        aside = stem + "-" + std::to_string(n);
    if (with_store && file_exists(path) && std::rename(path.c_str(), aside.c_str()) != 0) {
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
                  " without all of its journal; not opening a store over it");
        return std::nullopt;
    }
    return aside;
}

// The id the store holds: with `immutable`, of the main file alone, journal ignored; otherwise
// as the journal leaves it. nullopt when there is none to read (an older store, damage).
std::optional<std::int64_t> store_id(const std::string& path, bool immutable) {
    sqlite3* db = nullptr;
    const int rc =
        immutable ? sqlite3_open_v2(file_uri(path, "mode=ro&immutable=1").c_str(), &db,
                                    SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                  : sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::optional<std::int64_t> id;
    if (rc == SQLITE_OK) {
        // A look only: the journal stays exactly as it is.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        std::string text;
        if (query_text(db, "SELECT id FROM meta", text) == SQLITE_OK && !text.empty()) {
            if (std::optional<Ticks> v = ticks_from_text(text)) id = *v;
        }
    }
    sqlite3_close(db);
    return id;
}

// Before the store is opened: a journal that belongs to no store, or to another store, would be
// dropped or taken up by the open. Either way it is kept aside, never deleted.
std::optional<std::string> set_aside_stray_journal(const std::string& path, Log& log) {
    const std::string wal = path + "-wal";
    const bool wal_there = file_exists(wal), shm_there = file_exists(path + "-shm");
    if (!wal_there && !shm_there) return std::nullopt;
    // In a folder that cannot be written nothing can be moved, and the store is only read.
    if (::access(folder_of(path).c_str(), W_OK) != 0) return std::nullopt;
    std::string why;
    if (file_length(path) <= 0) {
        why = "a journal without its store";
    } else if (file_length(wal) > 0) {
        const std::optional<std::int64_t> own = store_id(path, true);
        if (!own) return std::nullopt;  // an older store, or damage the open will find
        if (store_id(path, false) == own) return std::nullopt;
        why = "a journal written by another store";
    } else {
        return std::nullopt;
    }
    // An empty main file goes with its journal; a store with content stays where it is.
    const bool with_store = file_length(path) == 0;
    std::optional<std::string> aside = move_aside(path, log, with_store);
    if (aside)
        log.write("prefs: " + why + " was next to " + path + "; moved aside to " + *aside);
    return aside;
}

}  // namespace

std::unique_ptr<Prefs> open_sqlite_prefs(const std::string& path, Log& log,
                                         std::string* moved_aside_to, StoreOptions options) {
    if (moved_aside_to) moved_aside_to->clear();
    auto prefs = std::make_unique<SqlitePrefs>(path, log, options);
    if (is_folder(path)) {
        prefs->set_unavailable("a folder is in its place");
        return prefs;
    }
    if (std::optional<std::string> aside = set_aside_stray_journal(path, log)) {
        if (moved_aside_to) *moved_aside_to = *aside;
    }
    OpenError e = prefs->open_best();
    if (e.kind == OpenFailure::kDamaged) {
        prefs->close();
        log.write("prefs: " + path + " is not a readable store (" + e.message + ")");
        const std::optional<std::string> aside = move_aside(path, log, true);
        if (aside) {
            log.write("prefs: moved the damaged store aside to " + *aside +
                      "; starting a new store");
            if (moved_aside_to) *moved_aside_to = *aside;
            prefs = std::make_unique<SqlitePrefs>(path, log, options);
            e = prefs->open_best();
        }
    }
    if (e.kind != OpenFailure::kNone) prefs->set_unavailable(e.message);
    return prefs;
}

}  // namespace nl
