// The key-value preference store: whole numbers and texts by exact, case-sensitive key.
// Every write reaches the disk before it returns; an absent key reads 0 or empty text.
// Numbers and texts share one set of keys: a write replaces the key's value whatever its type,
// and reading a key as the other type gives 0 or empty text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nl {

class Log;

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
};

// Opens (or creates) the SQLite store at `path`. A file that is not a readable store is moved
// aside under a time-stamped name next to it, the log says so, and a new store starts; the new
// name goes to `moved_aside_to` when given (cleared otherwise), so the game can say so on
// screen. When no file can be used at all (folder missing or read-only, file locked) the log
// says so and the values live in memory for this run. `log` must outlive the store.
std::unique_ptr<Prefs> open_sqlite_prefs(const std::string& path, Log& log,
                                         std::string* moved_aside_to = nullptr);

// A store held in memory only, for unit tests of game components.
std::unique_ptr<Prefs> make_memory_prefs();

}  // namespace nl
