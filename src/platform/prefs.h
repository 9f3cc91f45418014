// The key-value preference store: whole numbers and texts by exact, case-sensitive key.
// Written through as the game sees it: a value reads back as written at once. The writes made
// since the last commit() reach the disk together, in one durable transaction, so writes that
// belong together land together or not at all; the engine commits at the end of every frame and
// on pause and quit. An absent key reads 0 or empty text. Numbers and texts share one set of
// keys: a write replaces the key's value whatever its type, and reading a key as the other type
// gives 0 or empty text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nl {

class Log;

// Whether the store's writes reach the disk, for the notice the player sees.
enum class SaveState {
    saving,      // every committed write is on the disk
    read_only,   // the save was read but the file or its folder cannot be written
    failing,     // the disk refuses writes (full, or an error): they are kept and retried
    unavailable  // no store could be opened at all: this run lives in memory
};

class Prefs {
public:
    virtual ~Prefs() = default;
    virtual std::int32_t get_int(std::string_view key) const = 0;
    virtual void set_int(std::string_view key, std::int32_t value) = 0;
    virtual std::string get_text(std::string_view key) const = 0;
    virtual void set_text(std::string_view key, std::string_view value) = 0;
    // Whether the key holds any value; the game itself never asks, the script driver does.
    virtual bool has(std::string_view key) const = 0;
    // Every key with its value in text form (whole numbers in decimal), sorted by key; for dumps.
    struct Entry {
        std::string key;
        bool is_int = false;
        std::int32_t int_value = 0;
        std::string text_value;
    };
    virtual std::vector<Entry> entries() const = 0;

    // Puts the writes made since the last commit on the disk in one transaction. When the disk
    // refuses, they stay readable here and are tried again (at most every few seconds) by later
    // commits until they land.
    virtual void commit() {}
    virtual SaveState save_state() const { return SaveState::saving; }
};

// Opens (or creates) the SQLite store at `path`. A file that is not a readable store is moved
// aside under a time-stamped name next to it, the log says so, and a new store starts; so is a
// journal ("-wal", "-shm") that belongs to another store or to none. The new name goes to
// `moved_aside_to` when given (cleared otherwise), so the game can say so on screen. A store
// that is there but cannot be written (read-only file or folder) is opened read-only; when no
// file can be used at all the values live in memory. Either way save_state() tells, and later
// commits keep trying. `log` must outlive the store.
struct StoreOptions {
    double retry_seconds = 2.0;  // the least time between two tries of a refused commit
};
std::unique_ptr<Prefs> open_sqlite_prefs(const std::string& path, Log& log,
                                         std::string* moved_aside_to = nullptr,
                                         StoreOptions options = {});

// A store held in memory only, for unit tests of game components.
std::unique_ptr<Prefs> make_memory_prefs();

}  // namespace nl
