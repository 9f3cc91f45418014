// A class-level "one live instance" record for a component type, with the lookup the state
// object uses in its creation check. One set of class state per derived class.
#pragma once

#include <mutex>
#include <string>

#include "platform/engine.h"

namespace nl {

// T is a Component with `static constexpr std::string_view class_name`.
template <class T>
class Singleton {
public:
    // The one live instance, or nullptr once the app is quitting. When none is recorded the
    // first live T of the loaded scenes is recorded; if there is none at all, a new object
    // named "<class> (singleton)" is made to carry one.
    static T* instance(Engine& e);
    static void app_quitting() { quitting_ = true; }
    static bool quitting() { return quitting_; }
    // A new run (the script driver's restart) starts with fresh class state.
    static void reset_class_state() {
        record_ = nullptr;
        quitting_ = false;
    }

protected:
    Singleton() = default;
    // A component can go away without ever being created (its scene was unloaded while still
    // being built); the record must never point at it afterwards.
    ~Singleton() {
        if (record_ == this) record_ = nullptr;
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    // Every T clears the record when it is destroyed; the next lookup finds the survivor.
    static void instance_destroyed() { record_ = nullptr; }

private:
    static inline Singleton* record_ = nullptr;
    static inline bool quitting_ = false;
    static inline std::mutex lock_;
};

template <class T>
T* Singleton<T>::instance(Engine& e) {
    if (quitting_) return nullptr;
    if (!record_) {
        const std::vector<T*> live = e.all_components<T>();
        if (!live.empty()) record_ = live.front();
        if (live.size() < 2 && !record_) {
            std::lock_guard<std::mutex> hold(lock_);
            Object& o = e.create(std::string(T::class_name) + " (singleton)");
            T& made = o.add<T>();  // its creation may already record it
            record_ = &made;
            e.keep_across_scenes(o);
        }
    }
    return static_cast<T*>(record_);
}

}  // namespace nl
