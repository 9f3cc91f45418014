// The component engine: objects in scenes, components with lifecycle hooks, game time,
// delayed calls addressed by method, timed sequences (C++20 coroutines), transforms, templates,
// scene loading and one seedable random generator.
//
// One frame runs, in this order: pending on_start calls; physics steps (each: on_physics_step,
// world step, new trigger contacts); input and UI pointer events; on_frame; due delayed calls and
// sequences waiting on time or the next frame; on_late_frame; rendering; sequences waiting on the
// end of the frame; then objects destroyed during the frame disappear, and a finished scene load
// takes effect.
#pragma once

#include <array>
#include <coroutine>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "platform/fader.h"
#include "platform/input.h"
#include "platform/math.h"

namespace nl {

class Engine;
class Object;
class Component;
class Prefs;
struct Device;

// ---------------------------------------------------------------------------------------------
// Transform: y up, x right, +z forward. Euler angles in degrees, applied z, then x, then y.

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_position(Vec3 p) {
        local_position_ = p;
        changed();
    }
    void set_local_rotation(Quat q) {
        local_rotation_ = normalize_quat(q);
        changed();
    }
    void set_local_scale(Vec3 s) {
        local_scale_ = s;
        changed();
    }

    Vec3 position() const;
    void set_position(Vec3 world);
    Quat rotation() const;
    void set_rotation(Quat world);
    Vec3 euler_angles() const { return euler_from_quat(rotation()); }
    void set_euler_angles(Vec3 degrees) { set_rotation(quat_from_euler(degrees)); }
    // The world scale, ignoring any rotation between the levels (enough for uniform scales).
    Vec3 lossy_scale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    // Moves by `delta` expressed in this object's own axes.
    void translate_local(Vec3 delta) { set_position(position() + rotation() * delta); }
    void translate_world(Vec3 delta) { set_position(position() + delta); }

    Mat4 local_to_world() const;
    Vec3 transform_point(Vec3 local) const;          // local -> world
    Vec3 inverse_transform_point(Vec3 world) const;  // world -> local

    Object& owner() const { return owner_; }

    // Every change of a transform takes a new number from one count. A pose read at mark() is
    // still the pose while unchanged_since(that mark): nothing on the way up changed since.
    static std::uint64_t mark() { return clock_; }
    bool unchanged_since(std::uint64_t at) const;

private:
    friend class Object;
    // The world matrix and the world rotation are kept from when they were last worked out,
    // until this transform or one above it changes (or it moves to another parent).
    void changed() { changed_at_ = ++clock_; }
    inline static std::uint64_t clock_ = 0;

    Object& owner_;
    Vec3 local_position_{0.0f};
    Quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 local_scale_{1.0f};
    std::uint64_t changed_at_ = ++clock_;
    mutable std::uint64_t world_at_ = 0, rotation_at_ = 0;  // 0: not worked out yet
    mutable Mat4 world_{1.0f};
    mutable Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

// ---------------------------------------------------------------------------------------------
// Timed sequences.

// A routine of a component that can wait: `co_await seconds(t)`, `co_await next_frame()`,
// `co_await end_of_frame()`, `co_await until(condition)`. Return it from a member function and
// hand it to Component::start.
class Sequence {
public:
    enum class Wait { none, seconds, next_frame, end_of_frame, until };
    struct promise_type {
        Wait wait = Wait::none;
        double seconds = 0.0;
        std::function<bool()> until;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Sequence& operator=(Sequence&&) = delete;
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

struct WaitAwaiter {
    Sequence::Wait kind;
    double secs = 0.0;
    std::function<bool()> condition = {};
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        h.promise().wait = kind;
        h.promise().seconds = secs;
        if (kind == Sequence::Wait::until) h.promise().until = condition;
    }
    void await_resume() const noexcept {}
};
inline WaitAwaiter seconds(double s) { return {Sequence::Wait::seconds, s}; }
inline WaitAwaiter next_frame() { return {Sequence::Wait::next_frame, 0.0}; }
inline WaitAwaiter end_of_frame() { return {Sequence::Wait::end_of_frame, 0.0}; }
// Like waiting for the next frame again and again until `condition` holds, but the routine is
// not run meanwhile: the engine asks the condition each later frame, where the routine would
// have been resumed, and resumes it on the first that finds it true.
inline WaitAwaiter until(std::function<bool()> condition) {
    return {Sequence::Wait::until, 0.0, std::move(condition)};
}

// ---------------------------------------------------------------------------------------------
// Delayed calls are addressed by the member function they call.

struct MethodKey {
    std::type_index type{typeid(void)};
    std::array<std::uint64_t, 2> bytes{};
    // The pointer's bytes first: they tell most keys apart without comparing type names.
    bool operator==(const MethodKey& o) const {
        return bytes[0] == o.bytes[0] && bytes[1] == o.bytes[1] && type == o.type;
    }

    template <class T>
    static MethodKey of(void (T::*m)()) {
        static_assert(sizeof(m) <= sizeof(bytes), "unexpected member function pointer size");
        MethodKey k;
        k.type = std::type_index(typeid(T));
        std::memcpy(k.bytes.data(), &m, sizeof(m));
        return k;
    }
};

// ---------------------------------------------------------------------------------------------
// Components.

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    Engine& engine() const;
    Transform& transform() const;

    // Lifecycle hooks. on_create once when the object is first active in the hierarchy;
    // on_enable each time it becomes active; on_disable each time it stops being active after
    // an on_enable; on_start once, before the first physics step or frame after it became
    // active.
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_start() {}
    virtual void on_frame() {}
    virtual void on_late_frame() {}
    virtual void on_physics_step() {}
    virtual void on_trigger_enter(Object& /*other*/) {}
    virtual void on_app_pause(bool /*paused*/) {}
    virtual void on_app_quit() {}
    virtual void on_destroy() {}

    // Pointer events of UI objects, sent to the top-most UI object under the pointer.
    virtual void on_pointer_press() {}
    virtual void on_pointer_release() {}
    virtual void on_hover_in() {}
    virtual void on_hover_out() {}
    virtual void on_select() {}
    virtual void on_deselect() {}
    virtual void on_click() {}
    virtual void on_double_click() {}

    // Calls `m` on this component `secs` seconds of game time from now. Several calls of one
    // method may be pending; they go on while the object is inactive.
    template <class T>
    void invoke(void (T::*m)(), double secs);
    // Removes every pending call of `m` on this component, and no other.
    template <class T>
    void cancel_invoke(void (T::*m)());
    template <class T>
    bool is_invoking(void (T::*m)()) const;
    void cancel_all_invokes();

    // Runs the sequence at once up to its first wait; it then belongs to this component and
    // stops when the object becomes inactive or is destroyed.
    void start(Sequence seq);
    void stop_all_sequences();

    bool started() const { return started_; }
    bool created() const { return created_; }
    // Started, on an object that is active and not going away: what a frame shows.
    bool active() const;

private:
    friend class Engine;
    friend class Object;

    // The per-frame hooks a component class overrides, so that each frame visits only the
    // components that have something to do in it.
    enum Hook : std::uint8_t { kFrameHook = 1, kLateFrameHook = 2, kPhysicsHook = 4 };
    static constexpr std::uint8_t kEveryHook = kFrameHook | kLateFrameHook | kPhysicsHook;
    template <class T>
    static constexpr std::uint8_t hooks_of() {
        // &T::on_frame names Component's own hook unless T, or a class between, declares one;
        // an override out of reach here (a private one) counts as one too.
        using Plain = void (Component::*)();
        std::uint8_t h = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::on_frame), Plain>; })
            h |= kFrameHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::on_late_frame), Plain>; })
            h |= kLateFrameHook;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&T::on_physics_step), Plain>;
                      })
            h |= kPhysicsHook;
        return h;
    }

    void invoke_keyed(MethodKey key, std::function<void()> fn, double secs);
    void cancel_keyed(const MethodKey& key);
    bool has_keyed(const MethodKey& key) const;

    Object* object_ = nullptr;
    bool created_ = false;
    bool enabled_ = false;  // on_enable ran and on_disable has not yet
    bool started_ = false;
    // started_, and its object active and not being destroyed: kept in step with the three, so
    // that the per-frame passes skip a component without a look at its object.
    bool runs_ = false;
    bool start_queued_ = false;
    bool invoked_ = false;  // it has asked for a delayed call: only then is there one to cancel
    std::uint8_t hooks_ = kEveryHook;
    std::uint64_t order_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Objects.

// The tag of an object that was given none.
inline constexpr std::string_view kDefaultTag = "Untagged";

class Object {
public:
    Object(Engine& engine, std::string name, std::uint64_t id);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t);

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    // Keeps the world position, rotation and (roughly) scale unless `keep_world` is false.
    // Parenting under this object or one of its descendants is refused.
    void set_parent(Object* parent, bool keep_world = true);
    // Moves this object after its siblings, where a new child would go (the interface draws
    // children in order). A root stays where it is.
    void set_last_sibling();
    // A descendant by name, depth first (children in order, then theirs); nullptr if none.
    Object* find_descendant(std::string_view name) const;

    template <class T, class... Args>
    T& add(Args&&... args);
    template <class T>
    T* get() const;
    template <class T>
    T* get_in_children() const;  // this object first, then descendants depth first
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Engine& engine() const { return engine_; }
    std::uint64_t id() const { return id_; }
    bool destroying() const { return destroying_; }
    // Marks this object and its descendants to disappear at the end of the frame.
    void destroy();

    bool keeps_across_scenes() const;

private:
    friend class Engine;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    void refresh_active(bool parent_active);
    void refresh_runs();  // each component's runs_, after its active or destroying state changed

    Engine& engine_;
    std::string name_;
    std::string tag_{kDefaultTag};
    std::uint64_t id_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool destroying_ = false;
    bool torn_down_ = false;  // its on_destroy calls have run
    bool keep_across_scenes_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    struct LastGet {
        const std::type_info* type = nullptr;
        void* found = nullptr;
    };
    mutable std::array<LastGet, 4> last_gets_{};
    mutable std::uint8_t next_last_get_ = 0;
};

// A template is a named function that fills a fresh root object (and may add children).
// Its instances are named after the template with "(Clone)" appended.
struct Template {
    std::string name;
    std::function<void(Object& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// ---------------------------------------------------------------------------------------------
// Random: one seedable generator. A float draw between a and b may return either end; an
// integer draw from a to b returns a to b - 1.

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    float range(float a, float b);
    int range(int a, int b);
    std::uint64_t next_u64();

private:
    std::array<std::uint64_t, 4> s_{};
};

// ---------------------------------------------------------------------------------------------
// Hooks the platform plugs into the frame.

class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    // Advances the world by one fixed step and reports new trigger contacts
    // (Engine::dispatch_trigger_enter).
    virtual void step(float dt) = 0;
};

// The UI pointer dispatch and anything else that must see the frame's input before on_frame.
class InputSystem {
public:
    virtual ~InputSystem() = default;
    virtual void dispatch() = 0;     // before on_frame
    virtual void after_frame() {}    // right after on_frame
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render() = 0;
};

// A scene load in progress; done() turns true once the new scene has been built.
struct SceneLoad {
    std::string scene;
    bool done = false;
};

// ---------------------------------------------------------------------------------------------

class Engine {
public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxStepsPerFrame = 5;

    Engine(Prefs& prefs, Device& device);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Prefs& prefs() const { return prefs_; }
    Device& device() const { return device_; }
    Random& random() { return random_; }
    PointerInput& pointer() { return pointer_; }

    // --- objects
    Object& create(std::string name, Object* parent = nullptr);
    Object& instantiate(const Template& t, Object* parent = nullptr);
    Object& instantiate(const Template& t, Vec3 position, Quat rotation);
    // Active objects only, in creation order.
    Object* find(std::string_view name) const;
    std::vector<Object*> find_all_with_tag(std::string_view tag) const;
    // Any loaded object: active ones first, then inactive; for tools and the script driver.
    Object* find_any(std::string_view name) const;
    std::vector<Object*> all_objects() const;
    // The objects without a parent, in creation order: the tops of the scene's trees.
    std::vector<Object*> root_objects() const;
    template <class T>
    T* find_component(std::string_view object_name) const;
    template <class T>
    std::vector<T*> all_components() const;
    // Moves on whenever a component is added or freed: a list taken from all_components()
    // stays whole while this stays the same (its members may be destroying meanwhile).
    std::uint64_t component_set() const { return component_set_; }
    void keep_across_scenes(Object& o);
    bool alive(const Object* o) const;

    // Everything created inside a build scope wakes (on_create, on_enable) when the outermost
    // scope ends, so that components can find every object of the scene.
    class BuildScope {
    public:
        explicit BuildScope(Engine& e) : e_(e) { ++e_.build_depth_; }
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& e_;
    };

    // --- scenes
    using SceneBuilder = std::function<void(Engine&)>;
    void register_scene(std::string name, SceneBuilder build);
    bool has_scene(std::string_view name) const;
    // Direct, asynchronous load: the new scene is built at the end of the next frame.
    std::shared_ptr<const SceneLoad> load_scene_async(const std::string& name);
    // Immediate load, used to start the app on its first scene. Asked for from inside a frame
    // (a hook, delayed call or sequence), it takes effect at the end of that frame, so that no
    // object disappears under the code that is running.
    void load_scene_now(const std::string& name);
    // Faded load: covers the screen over `secs`, loads, then uncovers over the same time.
    // The time counts from the call: asked for inside a frame, that frame does not count.
    void fade_to_scene(const std::string& name, double secs);
    const FadeState& fade() const { return fade_; }
    const std::string& active_scene() const { return active_scene_; }
    const std::string& first_scene() const { return first_scene_; }
    void set_first_scene(std::string name) { first_scene_ = std::move(name); }

    // --- time
    double time() const { return time_; }
    float delta_time() const { return in_physics_ ? kFixedStep : delta_; }
    float fixed_delta_time() const { return kFixedStep; }
    std::uint64_t frame_count() const { return frame_; }
    void set_capture_framerate(int fps) { capture_framerate_ = fps; }
    int capture_framerate() const { return capture_framerate_; }
    void set_target_framerate(int fps) { target_framerate_ = fps; }
    int target_framerate() const { return target_framerate_; }

    // --- the loop
    void frame(double real_dt);
    void set_physics(PhysicsSystem* p) { physics_ = p; }
    PhysicsSystem* physics() const { return physics_; }
    InputSystem* input_system() const { return input_; }
    void set_input_system(InputSystem* i) { input_ = i; }
    void set_renderer(Renderer* r) { renderer_ = r; }
    // Whether anything draws the frames (a window's renderer is set). Work done only for the
    // picture can be left out when nothing does.
    bool drawn() const { return renderer_ != nullptr; }
    void dispatch_trigger_enter(Object& self, Object& other);
    void pause(bool paused);
    bool paused() const { return paused_; }
    void quit();
    bool quitting() const { return quitting_; }
    // Destroys every object, persistent ones included (end of the app).
    void shutdown();

private:
    friend class Object;
    friend class Component;

    struct Pending {
        Component* owner;
        MethodKey key;
        std::function<void()> fn;
        double due;
        std::uint64_t frame;
        std::uint64_t order;
        bool cancelled = false;
    };
    struct Running {
        Component* owner;
        Sequence::Handle handle;
        std::uint64_t frame;  // frame in which it last suspended
        double due;
        bool cancelled = false;
        bool executing = false;
        Sequence::Wait wait = Sequence::Wait::none;  // its promise's, kept at each suspension
    };
    struct Hooked {
        Component* component;
        bool runs;  // its runs_
    };

    void register_object(std::unique_ptr<Object> o);
    void register_component(Component& c);
    void became_active(Object& o);
    void create_pending(Object& o);  // on_create + on_enable for components not yet created
    void queue_start(Component& c);
    void became_inactive(Object& o);
    void flush_wake_queue();
    void run_pending_starts();
    template <class Pred>
    void drop_pending_if(Pred gone);
    void run_physics(double dt);
    // Calls `hook` on each component of `list` that has started and is active, in creation
    // order; components added meanwhile wait for the next pass.
    void run_hook(const std::vector<Hooked>& list, void (Component::*hook)());
    void run_delayed_calls();
    void run_sequences(bool end_of_frame_pass);
    void resume(std::size_t index);
    void stop_sequences_of(const Component& c);
    void sweep_sequences();
    void destroy_marked();
    void destroy_now(Object& o);
    void unload_scene();
    void switch_scene(const std::string& name);
    void advance_fade(double dt);

    Prefs& prefs_;
    Device& device_;
    Random random_;
    PointerInput pointer_;

    std::vector<std::unique_ptr<Object>> objects_;  // creation order
    std::unordered_set<const Object*> live_objects_;  // the same, to look one up by address
    std::vector<Object*> roots_;  // those without a parent, in creation order
    void rooted(Object& o, bool root);  // o has lost its parent (true) or gained one
    // The objects of each tag but the default, in creation order: a few among thousands.
    std::vector<std::pair<std::string, std::vector<Object*>>> tagged_;
    std::vector<Object*>* tagged_list(std::string_view tag);
    void untag(Object& o);
    std::vector<Component*> components_;            // creation order
    std::uint64_t component_set_ = 0;
    // The components whose class overrides on_frame, on_late_frame, on_physics_step, in
    // creation order, each with a copy of its runs_: a pass reads the flags in a row and loads
    // only the components it calls (most of those on hidden panels never are).
    std::vector<Hooked> frame_hooks_, late_frame_hooks_, physics_hooks_;
    // Writes c.runs_ and its copies in the hook lists.
    void set_runs(Component& c, bool runs);
    std::vector<Object*> wake_queue_;
    std::vector<Object*> marked_;  // destroyed since the last end of a frame, not yet freed
    std::vector<Component*> start_queue_;
    std::vector<Pending> pending_;
    std::vector<const Component*> pending_owners_;  // pending_[i].owner, side by side
    double next_due_ = 0.0;  // no call in pending_ is due before this
    std::vector<Running> running_;
    bool sweep_due_ = false;  // a routine in running_ was stopped or ended
    int end_of_frame_waits_ = 0;  // entries of running_ that wait for the end of the frame
    std::uint64_t next_object_id_ = 1;
    std::uint64_t next_order_ = 1;
    int build_depth_ = 0;
    bool any_destroy_ = false;
    bool in_frame_ = false;       // between the start of frame() and its end-of-frame work
    bool tearing_down_ = false;   // inside destroy_marked
    int executing_ = 0;           // sequences running right now (nested starts count)

    std::vector<std::pair<std::string, SceneBuilder>> scenes_;
    std::string active_scene_;
    std::string first_scene_;
    std::shared_ptr<SceneLoad> scene_load_;
    std::uint64_t scene_load_frame_ = 0;
    std::string deferred_load_;  // a load_scene_now that waits for the end of the frame
    FadeState fade_;
    std::uint64_t fade_frame_ = 0;  // frame the fade was asked for in; 0 between frames

    double time_ = 0.0;
    float delta_ = 0.0f;
    double physics_accumulator_ = 0.0;
    bool in_physics_ = false;
    std::uint64_t frame_ = 0;
    int capture_framerate_ = 0;
    int target_framerate_ = 60;
    bool paused_ = false;
    bool quitting_ = false;

    PhysicsSystem* physics_ = nullptr;
    InputSystem* input_ = nullptr;
    Renderer* renderer_ = nullptr;
};

// An object remembered across frames, with its id: a freed object's address may come back as
// another object's.
struct HeldObject {
    Object* object = nullptr;
    std::uint64_t id = 0;
    void set(Object* o) {
        object = o;
        id = o ? o->id() : 0;
    }
    bool alive(const Engine& e) const { return object && e.alive(object) && object->id() == id; }
};

// ---------------------------------------------------------------------------------------------
// Template implementations.

inline Engine& Component::engine() const { return object_->engine(); }
inline Transform& Component::transform() const { return object_->transform(); }

template <class T>
void Component::invoke(void (T::*m)(), double secs) {
    T* self = dynamic_cast<T*>(this);
    invoke_keyed(MethodKey::of(m), [self, m] { (self->*m)(); }, secs);
}
template <class T>
void Component::cancel_invoke(void (T::*m)()) {
    cancel_keyed(MethodKey::of(m));
}
template <class T>
bool Component::is_invoking(void (T::*m)()) const {
    return has_keyed(MethodKey::of(m));
}

template <class T, class... Args>
T& Object::add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->hooks_ = Component::hooks_of<T>();
    T& ref = *c;
    attach(std::move(c));
    return ref;
}
template <class T>
T* Object::get() const {
    // An object is asked for the same few kinds each frame: the last answers are kept, found or
    // not, until a component is added.
    const std::type_info* type = &typeid(T);
    for (const LastGet& g : last_gets_)
        if (g.type == type) return static_cast<T*>(g.found);
    T* found = nullptr;
    for (const auto& c : components_)
        if ((found = dynamic_cast<T*>(c.get()))) break;
    last_gets_[next_last_get_] = {type, found};
    next_last_get_ = (next_last_get_ + 1) % last_gets_.size();
    return found;
}
template <class T>
T* Object::get_in_children() const {
    if (T* t = get<T>()) return t;
    for (Object* ch : children_)
        if (T* t = ch->get_in_children<T>()) return t;
    return nullptr;
}

template <class T>
T* Engine::find_component(std::string_view object_name) const {
    Object* o = find(object_name);
    return o ? o->get<T>() : nullptr;
}
template <class T>
std::vector<T*> Engine::all_components() const {
    std::vector<T*> out;
    for (Component* c : components_)
        if (!c->object().destroying())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

}  // namespace nl
