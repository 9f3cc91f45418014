// A class-level "one live instance" record for a component type, with the lookup the state
// object uses in its creation check. One set of class state per derived class.
#pragma once

#include <string>
#include <typeinfo>

#include "platform/engine.h"

namespace nl {

template <class T>
class Singleton {
public:
    // The one live instance, or nullptr once the app is quitting. When none is recorded the
    // first live T of the loaded scenes is recorded; if there is none at all, a new object
    // named "<class> (singleton)" is made to carry one.
    static T* instance(Engine& e);
    static void app_quitting() { quitting_ = true; }
    // A new run (the script driver's restart) starts with fresh class state.
    static void reset_class_state() {
        instance_ = nullptr;
        quitting_ = false;
    }

protected:
    // Every T clears the record when it is destroyed; the next lookup finds the survivor.
    static void instance_destroyed() { instance_ = nullptr; }
    static inline T* instance_ = nullptr;
    static inline bool quitting_ = false;
};

}  // namespace nl
