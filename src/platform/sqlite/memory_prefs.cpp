/*
 * Keeps preferences in an ordered map that lasts only as long as the object. Both setters go
 * through one helper that replaces whatever the key held, and the typed getters check the stored
 * type before answering.
 */
#include <map>
#include <variant>

#include "platform/prefs.h"

namespace nl {
namespace {

// Same rules as the SQLite store: one namespace for both types, the other type reads 0 / "".
class MemoryPrefs final : public Prefs {
public:
    std::int32_t get_int(std::string_view key) const override {
        const auto it = values_.find(key);
        if (it == values_.end()) return 0;
        // A key holding text gives null here, not a conversion: text "12" reads as 0.
        const auto* v = std::get_if<std::int32_t>(&it->second);
        return v ? *v : 0;
    }
    void set_int(std::string_view key, std::int32_t value) override { put(key, value); }
    std::string get_text(std::string_view key) const override {
        const auto it = values_.find(key);
        if (it == values_.end()) return {};
        const auto* v = std::get_if<std::string>(&it->second);
        return v ? *v : std::string();
    }
    void set_text(std::string_view key, std::string_view value) override {
        put(key, std::string(value));
    }
    // Tells a stored 0 or empty text from an absent key, which the getters cannot.
    bool has(std::string_view key) const override { return values_.find(key) != values_.end(); }
    std::vector<Entry> entries() const override {
        std::vector<Entry> out;
        out.reserve(values_.size());
        // Map order sorts the entries by key, character by character: "a10" comes before "a2".
        for (const auto& [key, value] : values_) {
            Entry e;
            e.key = key;
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                e.is_int = true;
                e.int_value = *i;
                e.text_value = std::to_string(*i);
            } else {
                e.text_value = std::get<std::string>(value);
            }
            out.push_back(std::move(e));
        }
        return out;
    }

private:
    using Value = std::variant<std::int32_t, std::string>;
    void put(std::string_view key, Value v) {
        // Assigning over a found value also switches its type, so a key never holds both a number
        // and a text.
        const auto it = values_.find(key);
        if (it != values_.end()) {
            it->second = std::move(v);
        } else {
            values_.emplace(std::string(key), std::move(v));
        }
    }
    // The transparent comparator lets find() take a string_view; with the default one those
    // lookups would not compile.
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace

std::unique_ptr<Prefs> make_memory_prefs() {
    return std::make_unique<MemoryPrefs>();
}

}  // namespace nl
