// The engine's objects, components and frame.
//
// Sections: Transform; Component (delayed calls, sequences); Object (components, activation,
// the hierarchy); Random; Engine (objects and lookups, waking and starting, the per-hook lists,
// physics steps, delayed calls, sequences, destruction, scenes and the fader, the frame, pause
// and quit).
#include "platform/engine.h"
#include "platform/prefs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/device.h"

namespace nl {

namespace {
// Times are sums of frame lengths; a wait that is due "now" must not slip a frame to rounding.
constexpr double kTimeEpsilon = 1e-7;

// When a wait of `secs` from `now` is due. Waits often come as floats, and 5.3f is a hair above
// 5.3 s, so the slack grows with the wait; it stays far below a frame.
double due_after(double now, double secs) {
    secs = std::max(0.0, secs);
    return now + secs - std::min(1e-3, kTimeEpsilon + secs * 1e-6);
}
}  // namespace

void Sequence::promise_type::unhandled_exception() { throw; }

// ---------------------------------------------------------------------------------------------
// Transform

bool Transform::unchanged_since(std::uint64_t at) const {
    if (at == 0) return false;
    for (const Transform* t = this; t; t = t->owner_.parent_ ? &t->owner_.parent_->transform_ : nullptr)
        if (t->changed_at_ > at) return false;
    return true;
}

Vec3 Transform::position() const {
    const Object* p = owner_.parent();
    return p ? p->transform().transform_point(local_position_) : local_position_;
}

void Transform::set_position(Vec3 world) {
    const Object* p = owner_.parent();
    local_position_ = p ? p->transform().inverse_transform_point(world) : world;
    changed();
}

Quat Transform::rotation() const {
    const Object* p = owner_.parent();
    if (!p) return local_rotation_;
    if (!unchanged_since(rotation_at_)) {
        rotation_ = normalize_quat(p->transform().rotation() * local_rotation_);
        rotation_at_ = clock_;
    }
    return rotation_;
}

void Transform::set_rotation(Quat world) {
    const Object* p = owner_.parent();
    world = normalize_quat(world);
    local_rotation_ = p ? normalize_quat(glm::inverse(p->transform().rotation()) * world) : world;
    changed();
}

Vec3 Transform::lossy_scale() const {
    const Object* p = owner_.parent();
    return p ? p->transform().lossy_scale() * local_scale_ : local_scale_;
}

Mat4 Transform::local_to_world() const {
    if (unchanged_since(world_at_)) return world_;
    const Mat4 m = glm::translate(Mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
                   glm::scale(Mat4(1.0f), local_scale_);
    const Object* p = owner_.parent();
    world_ = p ? p->transform().local_to_world() * m : m;
    world_at_ = clock_;
    return world_;
}

Vec3 Transform::transform_point(Vec3 local) const {
    return Vec3(local_to_world() * Vec4(local, 1.0f));
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    // Each level undone in turn from the top, rather than the whole matrix inverted.
    const Object* p = owner_.parent();
    const Vec3 in_parent = p ? p->transform().inverse_transform_point(world) : world;
    return (glm::inverse(local_rotation_) * (in_parent - local_position_)) / local_scale_;
}

// ---------------------------------------------------------------------------------------------
// Component

void Component::invoke_keyed(MethodKey key, std::function<void()> fn, double secs) {
    Engine& e = engine();
    const double due = due_after(e.time_, secs);
    e.pending_.push_back(Engine::Pending{this, key, std::move(fn), due, e.frame_, e.next_order_++});
    e.pending_owners_.push_back(this);
    invoked_ = true;
    e.next_due_ = std::min(e.next_due_, due);
}

// The owners are looked through in a list of their own, a few cache lines for all the calls.
void Component::cancel_keyed(const MethodKey& key) {
    if (!invoked_) return;
    Engine& e = engine();
    for (std::size_t i = 0; i < e.pending_owners_.size(); ++i)
        if (e.pending_owners_[i] == this && e.pending_[i].key == key) e.pending_[i].cancelled = true;
}

bool Component::has_keyed(const MethodKey& key) const {
    if (!invoked_) return false;
    const Engine& e = engine();
    for (std::size_t i = 0; i < e.pending_owners_.size(); ++i)
        if (e.pending_owners_[i] == this && e.pending_[i].key == key && !e.pending_[i].cancelled)
            return true;
    return false;
}

void Component::cancel_all_invokes() {
    if (!invoked_) return;
    Engine& e = engine();
    for (std::size_t i = 0; i < e.pending_owners_.size(); ++i)
        if (e.pending_owners_[i] == this) e.pending_[i].cancelled = true;
}

void Component::start(Sequence seq) {
    Engine& e = engine();
    Sequence::Handle h = seq.release();
    if (!h) return;
    if (!object_->active_in_hierarchy() || object_->destroying()) {
        // Like a routine started on an inactive object: it never runs.
        h.destroy();
        return;
    }
    e.running_.push_back(Engine::Running{this, h, e.frame_, 0.0});
    // By index: the list may grow while the routine runs.
    e.resume(e.running_.size() - 1);
}

void Component::stop_all_sequences() { engine().stop_sequences_of(*this); }

// ---------------------------------------------------------------------------------------------
// Object

Object::Object(Engine& engine, std::string name, std::uint64_t id)
    : engine_(engine), name_(std::move(name)), id_(id), transform_(*this) {}

Object::~Object() = default;

void Object::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    last_gets_ = {};
    engine_.register_component(ref);
    if (active_in_hierarchy_) {
        if (engine_.build_depth_ > 0) {
            engine_.wake_queue_.push_back(this);
        } else {
            engine_.create_pending(*this);
        }
    }
}

void Object::set_active(bool on) {
    if (active_self_ == on) return;
    active_self_ = on;
    refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

void Object::refresh_active(bool parent_active) {
    const bool now = parent_active && active_self_ && !destroying_;
    if (now == active_in_hierarchy_) {
        // Children may still change if only they flipped; nothing to do at this level.
        return;
    }
    active_in_hierarchy_ = now;
    refresh_runs();
    if (now) {
        engine_.became_active(*this);
    } else {
        engine_.became_inactive(*this);
    }
    for (Object* ch : std::vector<Object*>(children_)) ch->refresh_active(active_in_hierarchy_);
}

void Object::refresh_runs() {
    const bool live = active_in_hierarchy_ && !destroying_;
    for (const auto& c : components_) engine_.set_runs(*c, live && c->started_);
}

bool Component::active() const {
    return started_ && !object_->destroying() && object_->active_in_hierarchy();
}

void Object::set_last_sibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    const auto it = std::find(sib.begin(), sib.end(), this);
    if (it != sib.end()) std::rotate(it, it + 1, sib.end());
}

void Object::set_parent(Object* parent, bool keep_world) {
    if (parent == parent_) return;
    // A loop in the hierarchy would hang every walk up or down it.
    for (const Object* p = parent; p; p = p->parent_)
        if (p == this) return;
    const Vec3 wp = transform_.position();
    const Quat wr = transform_.rotation();
    const Vec3 ws = transform_.lossy_scale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    if (!parent_ || !parent) engine_.rooted(*this, !parent);
    parent_ = parent;
    transform_.changed();
    if (parent_) parent_->children_.push_back(this);
    if (keep_world) {
        transform_.set_position(wp);
        transform_.set_rotation(wr);
        const Vec3 ps = parent_ ? parent_->transform_.lossy_scale() : Vec3(1.0f);
        transform_.set_local_scale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x,
                                        ps.y != 0 ? ws.y / ps.y : ws.y,
                                        ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    if (parent_ && parent_->destroying_) destroy();  // goes with its new parent
    refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

Object* Object::find_descendant(std::string_view n) const {
    for (Object* ch : children_) {
        if (ch->name_ == n) return ch;
        if (Object* d = ch->find_descendant(n)) return d;
    }
    return nullptr;
}

void Object::destroy() {
    if (destroying_) return;
    destroying_ = true;
    refresh_runs();
    engine_.any_destroy_ = true;
    engine_.marked_.push_back(this);
    for (Object* ch : children_) ch->destroy();
}

bool Object::keeps_across_scenes() const {
    for (const Object* o = this; o; o = o->parent_)
        if (o->keep_across_scenes_) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Random: xoshiro256** seeded by splitmix64, the same numbers on every platform.

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(std::uint64_t seed) {
    for (auto& v : s_) v = splitmix(seed);
}

std::uint64_t Random::next_u64() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

float Random::range(float a, float b) {
    // 24 bits over [0, 1] inclusive, so both ends can come up.
    const double u = static_cast<double>(next_u64() >> 40) / static_cast<double>((1u << 24) - 1);
    return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(next_u64() % span));
}

// ---------------------------------------------------------------------------------------------
// Engine

Engine::Engine(Prefs& prefs, Device& device) : prefs_(prefs), device_(device) {}

Engine::~Engine() { shutdown(); }

Engine::BuildScope::~BuildScope() {
    if (--e_.build_depth_ == 0) e_.flush_wake_queue();
}

Object& Engine::create(std::string name, Object* parent) {
    auto o = std::make_unique<Object>(*this, std::move(name), next_object_id_++);
    Object& ref = *o;
    register_object(std::move(o));
    if (parent) {
        rooted(ref, false);
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
        // Made under an object that is going away (say from its on_destroy): it goes too,
        // and never wakes.
        if (parent->destroying_) ref.destroy();
    }
    ref.refresh_active(parent ? parent->active_in_hierarchy_ : true);
    return ref;
}

Object& Engine::instantiate(const Template& t, Object* parent) {
    BuildScope scope(*this);
    Object& root = create(t.name + "(Clone)", parent);
    if (t.build) t.build(root);
    return root;
}

Object& Engine::instantiate(const Template& t, Vec3 position, Quat rotation) {
    BuildScope scope(*this);
    Object& root = create(t.name + "(Clone)");
    root.transform().set_position(position);
    root.transform().set_rotation(rotation);
    if (t.build) t.build(root);
    return root;
}

void Engine::register_object(std::unique_ptr<Object> o) {
    live_objects_.insert(o.get());
    roots_.push_back(o.get());  // made without a parent; create() may give it one
    objects_.push_back(std::move(o));
}

void Engine::rooted(Object& o, bool root) {
    const auto it = std::lower_bound(roots_.begin(), roots_.end(), o.id_,
                                     [](const Object* r, std::uint64_t id) { return r->id_ < id; });
    const bool listed = it != roots_.end() && *it == &o;
    if (root && !listed) roots_.insert(it, &o);
    if (!root && listed) roots_.erase(it);
}

void Engine::register_component(Component& c) {
    c.order_ = next_order_++;
    components_.push_back(&c);
    ++component_set_;
    const Hooked entry{&c, c.runs_};
    if (c.hooks_ & Component::kFrameHook) frame_hooks_.push_back(entry);
    if (c.hooks_ & Component::kLateFrameHook) late_frame_hooks_.push_back(entry);
    if (c.hooks_ & Component::kPhysicsHook) physics_hooks_.push_back(entry);
}

void Engine::set_runs(Component& c, bool runs) {
    if (c.runs_ == runs) return;
    c.runs_ = runs;
    const auto copy_in = [&](std::vector<Hooked>& list) {
        const auto it = std::lower_bound(
            list.begin(), list.end(), c.order_,
            [](const Hooked& h, std::uint64_t o) { return h.component->order_ < o; });
        if (it != list.end() && it->component == &c) it->runs = runs;
    };
    if (c.hooks_ & Component::kFrameHook) copy_in(frame_hooks_);
    if (c.hooks_ & Component::kLateFrameHook) copy_in(late_frame_hooks_);
    if (c.hooks_ & Component::kPhysicsHook) copy_in(physics_hooks_);
}

Object* Engine::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->active_in_hierarchy_ && !o->destroying_ && o->name_ == name) return o.get();
    return nullptr;
}

std::vector<Object*> Engine::find_all_with_tag(std::string_view tag) const {
    std::vector<Object*> out;
    if (tag == kDefaultTag) {
        for (const auto& o : objects_)
            if (o->active_in_hierarchy_ && !o->destroying_ && o->tag_ == tag) out.push_back(o.get());
        return out;
    }
    if (const std::vector<Object*>* list = const_cast<Engine*>(this)->tagged_list(tag))
        for (Object* o : *list)
            if (o->active_in_hierarchy_ && !o->destroying_) out.push_back(o);
    return out;
}

std::vector<Object*>* Engine::tagged_list(std::string_view tag) {
    for (auto& [name, list] : tagged_)
        if (name == tag) return &list;
    return nullptr;
}

void Engine::untag(Object& o) {
    if (o.tag_ == kDefaultTag) return;
    if (std::vector<Object*>* list = tagged_list(o.tag_)) std::erase(*list, &o);
}

void Object::set_tag(std::string t) {
    engine_.untag(*this);
    tag_ = std::move(t);
    if (tag_ == kDefaultTag) return;
    std::vector<Object*>* list = engine_.tagged_list(tag_);
    if (!list) list = &engine_.tagged_.emplace_back(tag_, std::vector<Object*>{}).second;
    const auto at = std::lower_bound(list->begin(), list->end(), id_,
                                     [](const Object* o, std::uint64_t id) { return o->id_ < id; });
    list->insert(at, this);
}

Object* Engine::find_any(std::string_view name) const {
    if (Object* o = find(name)) return o;
    for (const auto& o : objects_)
        if (!o->destroying_ && o->name_ == name) return o.get();
    return nullptr;
}

std::vector<Object*> Engine::root_objects() const {
    std::vector<Object*> out;
    out.reserve(roots_.size());
    for (Object* o : roots_)
        if (!o->destroying_) out.push_back(o);
    return out;
}

std::vector<Object*> Engine::all_objects() const {
    std::vector<Object*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_)
        if (!o->destroying_) out.push_back(o.get());
    return out;
}

bool Engine::alive(const Object* o) const {
    // Found among the live ones before it is looked at: `o` may point at a freed object.
    return live_objects_.contains(o) && !o->destroying_;
}

void Engine::keep_across_scenes(Object& o) {
    // Only a root can be kept, as in most engines; a child is kept with its root.
    Object* root = &o;
    while (root->parent_) root = root->parent_;
    root->keep_across_scenes_ = true;
}

void Engine::became_active(Object& o) {
    // Components already created are enabled at once; creating new ones waits for the end of
    // an open build scope, so that they can find every object of the scene or template.
    bool uncreated = false;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.created_) {
            uncreated = true;
            continue;
        }
        if (!o.active_in_hierarchy_ || o.destroying_) return;
        if (c.enabled_) continue;
        c.enabled_ = true;
        c.on_enable();
        queue_start(c);
    }
    if (!uncreated) return;
    if (build_depth_ > 0) {
        wake_queue_.push_back(&o);
        return;
    }
    create_pending(o);
}

void Engine::queue_start(Component& c) {
    if (!c.started_ && !c.start_queued_) {
        c.start_queued_ = true;
        start_queue_.push_back(&c);
    }
}

void Engine::create_pending(Object& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.created_) continue;
        if (!o.active_in_hierarchy_ || o.destroying_) return;
        c.created_ = true;
        c.on_create();
        if (!o.active_in_hierarchy_ || o.destroying_) return;
        c.enabled_ = true;
        c.on_enable();
        queue_start(c);
    }
}

void Engine::became_inactive(Object& o) {
    // Index loop: an on_disable may add components.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        stop_sequences_of(c);
        if (c.enabled_) {
            c.enabled_ = false;
            c.on_disable();
        }
    }
}

void Engine::flush_wake_queue() {
    // Wake in creation order; an object may be queued more than once.
    while (!wake_queue_.empty()) {
        std::vector<Object*> q;
        q.swap(wake_queue_);
        std::sort(q.begin(), q.end(), [](Object* a, Object* b) { return a->id_ < b->id_; });
        q.erase(std::unique(q.begin(), q.end()), q.end());
        for (Object* o : q)
            if (o->active_in_hierarchy_ && !o->destroying_) create_pending(*o);
    }
}

void Engine::run_hook(const std::vector<Hooked>& list, void (Component::*hook)()) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i)
        if (list[i].runs) (list[i].component->*hook)();
}

void Engine::run_pending_starts() {
    // Starts queued by other starts run in the same pass. Those of inactive objects stay queued,
    // closed up in place behind the pass (an on_start may add to the queue, never before `i`).
    std::size_t i = 0, kept = 0;
    while (i < start_queue_.size()) {
        Component* c = start_queue_[i++];
        Object& o = *c->object_;
        if (o.destroying_) continue;
        if (!o.active_in_hierarchy_) {
            start_queue_[kept++] = c;
            continue;
        }
        if (c->started_) continue;
        c->started_ = true;
        set_runs(*c, true);  // its object is active and stays
        c->on_start();
    }
    start_queue_.resize(kept);
    for (Component* c : start_queue_) c->start_queued_ = true;
}

void Engine::run_physics(double dt) {
    physics_accumulator_ += dt;
    int steps = 0;
    while (physics_accumulator_ + kTimeEpsilon >= kFixedStep && steps < kMaxStepsPerFrame) {
        physics_accumulator_ -= kFixedStep;
        ++steps;
        in_physics_ = true;
        run_hook(physics_hooks_, &Component::on_physics_step);
        if (physics_) physics_->step(kFixedStep);
        in_physics_ = false;
    }
    // A long stall is not caught up on: the world slows down instead of spiralling.
    if (physics_accumulator_ > kFixedStep) physics_accumulator_ = 0.0;
}

void Engine::dispatch_trigger_enter(Object& self, Object& other) {
    if (self.destroying_ || !self.active_in_hierarchy_) return;
    for (std::size_t i = 0; i < self.components_.size(); ++i) {
        Component& c = *self.components_[i];
        if (c.created_) c.on_trigger_enter(other);
    }
}

template <class Pred>
void Engine::drop_pending_if(Pred gone) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (gone(pending_[i])) continue;
        if (kept != i) {
            pending_[kept] = std::move(pending_[i]);
            pending_owners_[kept] = pending_owners_[i];
        }
        ++kept;
    }
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept), pending_.end());
    pending_owners_.resize(kept);
}

void Engine::run_delayed_calls() {
    // Most frames nothing is due: the list (and what was cancelled in it) waits for one that is.
    if (time_ < next_due_) return;
    // Calls made from calls run in a later frame, never in this pass. The list only grows
    // during the pass, so indices hold.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Pending& p = pending_[i];
        if (!p.cancelled && p.frame < frame_ && p.due <= time_) due.push_back(i);
    }
    std::stable_sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        if (pending_[a].due != pending_[b].due) return pending_[a].due < pending_[b].due;
        return pending_[a].order < pending_[b].order;
    });
    for (std::size_t i : due) {
        if (pending_[i].cancelled) continue;
        pending_[i].cancelled = true;
        std::function<void()> fn = std::move(pending_[i].fn);
        if (!pending_[i].owner->object_->destroying_) fn();
    }
    drop_pending_if([](const Pending& p) { return p.cancelled; });
    next_due_ = std::numeric_limits<double>::infinity();
    for (const Pending& p : pending_) next_due_ = std::min(next_due_, p.due);
}

void Engine::resume(std::size_t index) {
    // The list only grows while a routine runs (stops just mark entries, and sweeps leave
    // entries in place meanwhile), so the index holds; it is checked all the same.
    Sequence::Handle h = running_[index].handle;
    running_[index].executing = true;
    ++executing_;
    h.promise().wait = Sequence::Wait::none;
    h.resume();
    --executing_;
    if (index >= running_.size() || running_[index].handle != h) {
        index = 0;
        while (running_[index].handle != h) ++index;
    }
    Running& r = running_[index];
    r.executing = false;
    if (r.wait == Sequence::Wait::end_of_frame) --end_of_frame_waits_;
    if (h.done()) {
        r.cancelled = true;
        sweep_due_ = true;
        r.wait = Sequence::Wait::none;
    } else {
        r.frame = frame_;
        r.wait = h.promise().wait;
        r.due = due_after(time_, h.promise().seconds);
        if (r.wait == Sequence::Wait::end_of_frame) ++end_of_frame_waits_;
    }
}

void Engine::run_sequences(bool end_of_frame_pass) {
    if (end_of_frame_pass && end_of_frame_waits_ == 0) {
        sweep_sequences();
        return;
    }
    // Routines started during this pass have frame == frame_ and wait for a later one.
    const std::size_t n = running_.size();
    for (std::size_t i = 0; i < n && i < running_.size(); ++i) {
        const Running& r = running_[i];
        if (!r.handle || r.cancelled || r.executing || r.frame > frame_) continue;
        // Like its delayed calls, the sequences of an object on its way out wait no more.
        if (r.owner->object_->destroying_) continue;
        bool ready = false;
        if (end_of_frame_pass) {
            ready = r.wait == Sequence::Wait::end_of_frame;
        } else if (r.wait == Sequence::Wait::next_frame) {
            ready = r.frame < frame_;
        } else if (r.wait == Sequence::Wait::seconds) {
            ready = r.frame < frame_ && r.due <= time_;
        } else if (r.wait == Sequence::Wait::until) {
            ready = r.frame < frame_ && r.handle.promise().until();
        }
        if (ready) resume(i);
    }
    sweep_sequences();
}

void Engine::stop_sequences_of(const Component& c) {
    // Only marks: a routine may be running right now, and the list must not shrink mid-pass.
    for (auto& r : running_)
        if (r.owner == &c) {
            r.cancelled = true;
            sweep_due_ = true;
        }
}

void Engine::sweep_sequences() {
    if (!sweep_due_) return;
    bool left = false;  // a routine that is running now, or entries that must stay in place
    for (auto& r : running_)
        if (r.cancelled && r.handle) {
            if (r.executing) {
                left = true;
                continue;
            }
            if (r.wait == Sequence::Wait::end_of_frame) --end_of_frame_waits_;
            r.wait = Sequence::Wait::none;
            r.handle.destroy();
            r.handle = nullptr;
        }
    // While a routine runs, entries stay where they are (it and its callers hold indices).
    if (executing_ == 0) {
        std::erase_if(running_, [](const Running& r) { return !r.handle; });
    } else {
        left = true;
    }
    sweep_due_ = left;
}

void Engine::destroy_now(Object& o) {
    o.torn_down_ = true;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        stop_sequences_of(c);
        c.cancel_all_invokes();
        if (c.created_) {
            if (c.enabled_) {
                c.enabled_ = false;
                c.on_disable();
            }
            c.on_destroy();
        }
    }
    o.active_in_hierarchy_ = false;
    o.refresh_runs();
}

namespace {

// Takes the items of `gone` out of `list`, both sorted by `key` (a creation number): each is
// found by a binary search, and the list is closed up once, from the first it loses.
template <class List, class Gone, class Key>
void drop_in_order(List& list, const Gone& gone, Key key) {
    std::vector<std::size_t> at;
    for (const auto& g : gone) {
        const auto it = std::lower_bound(list.begin(), list.end(), key(g),
                                         [&](const auto& e, auto k) { return key(e) < k; });
        if (it != list.end() && key(*it) == key(g))
            at.push_back(static_cast<std::size_t>(it - list.begin()));
    }
    if (at.empty()) return;
    std::size_t write = at.front();
    std::size_t next = 0;
    for (std::size_t read = at.front(); read < list.size(); ++read) {
        if (next < at.size() && read == at[next]) {
            ++next;
            continue;
        }
        list[write++] = std::move(list[read]);
    }
    list.resize(write);
}

}  // namespace

void Engine::destroy_marked() {
    // Re-entered from an on_destroy (a scene load, say): the outer pass picks up the new marks.
    if (!any_destroy_ || tearing_down_) return;
    tearing_down_ = true;
    // An on_destroy may destroy further objects; they are torn down in the same pass. The
    // marked objects are kept apart, so that no pass looks at the thousand that live on.
    std::vector<Object*> doomed;
    while (any_destroy_) {
        any_destroy_ = false;
        std::vector<Object*> batch;
        batch.swap(marked_);
        // In creation order, as they were made.
        std::sort(batch.begin(), batch.end(), [](Object* a, Object* b) { return a->id_ < b->id_; });
        for (Object* o : batch)
            if (!o->torn_down_) destroy_now(*o);
        doomed.insert(doomed.end(), batch.begin(), batch.end());
    }
    tearing_down_ = false;
    sweep_sequences();
    // Detach from surviving parents, then free.
    for (Object* o : doomed) {
        if (o->parent_ && !o->parent_->destroying_) {
            auto& sib = o->parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
        }
    }
    // The lists hold thousands of components and lose a few. The component lists and the
    // objects keep creation order, so the doomed ones are found by their creation numbers.
    std::vector<Component*> doomed_components;
    for (Object* o : doomed)
        for (const auto& c : o->components_)
            doomed_components.push_back(c.get());
    std::sort(doomed_components.begin(), doomed_components.end(),
              [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    // A component's creation order, from the component or from its entry in a hook list.
    struct ByOrder {
        std::uint64_t operator()(const Component* c) const { return c->order_; }
        std::uint64_t operator()(const Hooked& h) const { return h.component->order_; }
    };
    drop_in_order(components_, doomed_components, ByOrder{});
    if (!doomed_components.empty()) ++component_set_;
    drop_in_order(frame_hooks_, doomed_components, ByOrder{});
    drop_in_order(late_frame_hooks_, doomed_components, ByOrder{});
    drop_in_order(physics_hooks_, doomed_components, ByOrder{});
    std::vector<Component*> by_address = doomed_components;
    std::sort(by_address.begin(), by_address.end());
    const auto gone = [&by_address](Component* c) {
        return std::binary_search(by_address.begin(), by_address.end(), c);
    };
    std::erase_if(start_queue_, gone);
    std::erase_if(wake_queue_, [](Object* o) { return o->destroying_; });
    drop_pending_if([&](const Pending& p) { return gone(p.owner); });
    std::sort(doomed.begin(), doomed.end(), [](Object* a, Object* b) { return a->id_ < b->id_; });
    const auto id = [](const auto& o) { return o->id_; };
    for (Object* o : doomed) {
        live_objects_.erase(o);
        untag(*o);
    }
    drop_in_order(roots_, doomed, id);
    drop_in_order(objects_, doomed, id);
}

void Engine::register_scene(std::string name, SceneBuilder build) {
    for (auto& s : scenes_)
        if (s.first == name) {
            s.second = std::move(build);
            return;
        }
    scenes_.emplace_back(std::move(name), std::move(build));
}

bool Engine::has_scene(std::string_view name) const {
    return std::any_of(scenes_.begin(), scenes_.end(),
                       [&](const auto& s) { return s.first == name; });
}

void Engine::unload_scene() {
    for (auto& o : objects_)
        if (!o->keeps_across_scenes()) o->destroy();
    destroy_marked();
}

void Engine::load_scene_now(const std::string& name) {
    if (!has_scene(name)) {
        if (device_.log) device_.log->write("Scene '" + name + "' is not registered");
        return;
    }
    if (in_frame_ || tearing_down_ || executing_ > 0) {
        deferred_load_ = name;
        return;
    }
    switch_scene(name);
}

void Engine::switch_scene(const std::string& name) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const auto& s) { return s.first == name; });
    if (it == scenes_.end()) return;
    // A copy, and the name too: on_destroy handlers and the builder may register scenes.
    const SceneBuilder build = it->second;
    const std::string scene = name;
    unload_scene();
    active_scene_ = scene;
    BuildScope scope(*this);
    build(*this);
}

std::shared_ptr<const SceneLoad> Engine::load_scene_async(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->scene = name;
    if (!has_scene(name)) {
        if (device_.log) device_.log->write("Scene '" + name + "' is not registered");
        return load;
    }
    scene_load_ = load;
    scene_load_frame_ = frame_;
    return load;
}

void Engine::fade_to_scene(const std::string& name, double secs) {
    if (fade_.active) return;  // one fade at a time, as a player would expect from one button
    fade_ = FadeState{};
    fade_.active = true;
    fade_.target = name;
    fade_.out_seconds = std::max(0.0, secs);
    fade_frame_ = in_frame_ ? frame_ : 0;
}

void Engine::advance_fade(double dt) {
    if (!fade_.active) return;
    if (fade_frame_ != 0 && fade_frame_ == frame_) return;  // asked for during this frame
    fade_.elapsed += dt;
    const double t = fade_.out_seconds;
    if (!fade_.loaded) {
        fade_.cover = t > 0 ? static_cast<float>(std::min(1.0, fade_.elapsed / t)) : 1.0f;
        if (fade_.elapsed + kTimeEpsilon >= t) {
            fade_.loaded = true;
            fade_.elapsed = 0.0;
            std::string target = fade_.target;
            load_scene_now(target);
        }
    } else {
        fade_.cover = t > 0 ? static_cast<float>(std::max(0.0, 1.0 - fade_.elapsed / t)) : 0.0f;
        if (fade_.elapsed + kTimeEpsilon >= t) fade_ = FadeState{};
    }
}

void Engine::frame(double real_dt) {
    const double dt = capture_framerate_ > 0 ? 1.0 / capture_framerate_ : real_dt;
    ++frame_;
    time_ += dt;
    delta_ = static_cast<float>(dt);
    in_frame_ = true;

    run_pending_starts();
    run_physics(dt);
    if (input_) input_->dispatch();
    run_hook(frame_hooks_, &Component::on_frame);
    if (input_) input_->after_frame();
    run_delayed_calls();
    run_sequences(false);
    run_hook(late_frame_hooks_, &Component::on_late_frame);
    if (renderer_) renderer_->render();
    run_sequences(true);
    destroy_marked();
    in_frame_ = false;

    if (!deferred_load_.empty()) {
        std::string name;
        name.swap(deferred_load_);
        switch_scene(name);
    }
    if (scene_load_ && frame_ > scene_load_frame_) {
        auto load = scene_load_;
        scene_load_.reset();
        switch_scene(load->scene);
        load->done = true;
    }
    advance_fade(dt);
    pointer_.down = false;
    pointer_.up = false;
    // The frame's writes land together: a kill between two related writes leaves neither.
    prefs_.commit();
}

void Engine::pause(bool p) {
    if (paused_ == p) return;
    paused_ = p;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->created_ && !c->object_->destroying_) c->on_app_pause(p);
    }
    // The app may never come back from the background.
    prefs_.commit();
}

void Engine::quit() {
    if (quitting_) return;
    quitting_ = true;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->created_ && !c->object_->destroying_) c->on_app_quit();
    }
    prefs_.commit();
}

void Engine::shutdown() {
    // An on_destroy may make new objects; a few rounds take those too.
    for (int round = 0; round < 4 && !objects_.empty(); ++round) {
        for (auto& o : objects_) o->destroy();
        destroy_marked();
    }
    scene_load_.reset();
    deferred_load_.clear();
    fade_ = FadeState{};
    pending_.clear();
    pending_owners_.clear();
    for (auto& r : running_)
        if (r.handle) r.handle.destroy();
    running_.clear();
    end_of_frame_waits_ = 0;
}

}  // namespace nl
