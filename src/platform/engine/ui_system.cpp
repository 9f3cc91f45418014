/*
 * Places UI rectangles on the screen, finds the one under the pointer and turns pointer input into
 * component hooks. dispatch() hit-tests the reversed draw list, updates the hovered, pressed and
 * selected objects, and passes a release on to release(), which decides about clicks. A release
 * that arrives together with its press waits for after_frame(), so that must run after dispatch().
 */
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/ui.h"

namespace nl {

UiRect* UiRect::parent_rect() const {
    // Ancestors without a UiRect are skipped, so plain grouping objects do not break the chain.
    for (Object* p = object().parent(); p; p = p->parent())
        if (auto* r = p->get<UiRect>()) return r;
    return nullptr;
}

Rect UiRect::screen_rect() const {
    const UiRect* parent = parent_rect();
    if (!parent) {
        if (scale == 1.0f) return rect;
        const Vec2 c = rect.center();
        return {c.x - rect.w * scale * 0.5f, c.y - rect.h * scale * 0.5f, rect.w * scale,
                rect.h * scale};
    }
    // Children follow the parent's placement and its scale about the parent's centre.
    const Rect pr = parent->screen_rect();
    // The parent's drawn width over its own width gives the scale of the whole chain above. A
    // parent {0, 0, 200, 100} at scale 1.5 is drawn at x -50, 300 wide, so ps is 1.5 and a child
    // at x 10, 40 wide, lands at -35, 60 wide. The floor keeps a zero-width parent from dividing
    // by zero.
    const float ps = pr.w / std::max(1e-6f, parent->rect.w);
    Rect r{pr.x + rect.x * ps, pr.y + rect.y * ps, rect.w * ps, rect.h * ps};
    if (scale != 1.0f) {
        const Vec2 c = r.center();
        r = {c.x - r.w * scale * 0.5f, c.y - r.h * scale * 0.5f, r.w * scale, r.h * scale};
    }
    return r;
}

float UiRect::screen_alpha() const {
    const UiRect* parent = parent_rect();
    return alpha * (parent ? parent->screen_alpha() : 1.0f);
}

namespace {
void collect(Object& o, std::vector<UiRect*>& out) {
    // Stopping here drops the whole subtree, not just this object.
    if (!o.active_in_hierarchy() || o.destroying()) return;
    // A parent goes in before its children, so they draw over it and are hit first.
    if (auto* r = o.get<UiRect>()) out.push_back(r);
    for (Object* ch : o.children()) collect(*ch, out);
}
}  // namespace

std::vector<UiRect*> UiSystem::draw_list() const {
    // Each root's layer looked up once, not at every comparison of the sort.
    std::vector<std::pair<int, Object*>> roots;
    for (Object* o : engine_.root_objects()) {
        const UiRect* r = o->get<UiRect>();
        roots.emplace_back(r ? r->layer : 0, o);
    }
    // Stable, so roots of equal layer keep the engine's order. Only a root's layer counts here;
    // its descendants follow it.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<UiRect*> out;
    for (const auto& [layer, o] : roots)
        collect(*o, out);
    return out;
}

Object* UiSystem::hit_test(Vec2 point) const {
    const auto list = draw_list();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        UiRect* r = *it;
        // Nearly invisible rectangles let the pointer through to what lies beneath.
        if (!r->hit_target || r->screen_alpha() <= 0.01f) continue;
        if (r->screen_rect().contains(point)) return &r->object();
    }
    return nullptr;
}

void UiSystem::send(Object* o, void (Component::*hook)()) {
    if (!o) return;
    // Index loop: a handler may add components; it may also destroy the object (deferred).
    for (std::size_t i = 0; i < o->components().size(); ++i) {
        Component* c = o->components()[i].get();
        if (c->created()) (c->*hook)();
    }
}

void UiSystem::forget_gone(Held& h) const {
    // Run before a remembered object is used, as it may have been destroyed since an earlier
    // frame.
    if (h.object && !h.alive(engine_)) h.set(nullptr);
}

void UiSystem::dispatch() {
    PointerInput& p = engine_.pointer();
    forget_gone(pressed_);
    forget_gone(hovered_);
    forget_gone(selected_);

    // The UI is hit-tested only when the pointer moves or goes down: a pointer at rest over a
    // scene that changes under it hears of the change when it next moves.
    const bool moved = !pointer_seen_ || p.position != last_position_;
    // A resting pointer skips the hit test but must still deliver its release.
    if (!moved && !p.down) {
        release_if_up(p);
        return;
    }
    pointer_seen_ = true;
    last_position_ = p.position;
    Object* under = hit_test(p.position);
    if (under != hovered_.object) {
        send(hovered_.object, &Component::on_hover_out);
        hovered_.set(under);
        send(under, &Component::on_hover_in);
    }
    if (p.down) {
        pressed_.set(under);
        if (auto* b = under ? under->get<Button>() : nullptr) b->held = true;
        // Pressing empty space makes `under` null, which deselects the old object and takes the
        // focus from every text input.
        if (under != selected_.object) {
            send(selected_.object, &Component::on_deselect);
            for (auto* t : engine_.all_components<TextInput>())
                if (&t->object() != under) t->focused = false;
            selected_.set(under);
            send(under, &Component::on_select);
        }
        send(under, &Component::on_pointer_press);
    }
    release_if_up(p);
}

void UiSystem::release_if_up(const PointerInput& p) {
    if (!p.up) return;
    // Press and release in one frame: the button stays held until after_frame() finishes the
    // release at the remembered point.
    if (p.down) {
        release_held_back_ = true;
        held_back_at_ = p.position;
    } else {
        release(p.position);
    }
}

void UiSystem::after_frame() {
    if (!release_held_back_) return;
    release_held_back_ = false;
    release(held_back_at_);
}

void UiSystem::release(Vec2 at) {
    forget_gone(pressed_);
    Object* target = pressed_.object;
    // Cleared before the hooks run, so the press is already over for anything they call.
    pressed_.set(nullptr);
    if (!target) return;
    if (auto* b = target->get<Button>()) b->held = false;
    send(target, &Component::on_pointer_release);
    // Tested afresh after the release hook; a pointer dragged off its target gets a release but no
    // click.
    if (hit_test(at) != target) return;
    if (auto* b = target->get<Button>(); b && !b->interactable) return;
    send(target, &Component::on_click);
    forget_gone(last_click_);
    const double now = engine_.time();
    // Clicks at 1.0, 1.2 and 1.4 s make one double click, at 1.2: clearing last_click_ makes the
    // third start a new pair.
    if (last_click_.object == target && now - last_click_time_ <= 0.3) {
        send(target, &Component::on_double_click);
        last_click_.set(nullptr);
    } else {
        last_click_.set(target);
        last_click_time_ = now;
    }
}

// Sends the hooks directly, without hit-testing or touching the hover, press and selection state.
void UiSystem::click(Object& o) {
    send(&o, &Component::on_pointer_press);
    send(&o, &Component::on_pointer_release);
    send(&o, &Component::on_click);
}

bool UiSystem::tap(Object& o) {
    const UiRect* r = o.get<UiRect>();
    if (!r || o.destroying() || !o.active_in_hierarchy()) return false;
    // Something covering the centre makes the tap fail, as it would for a real pointer.
    if (hit_test(r->screen_rect().center()) != &o) return false;
    if (const Button* b = o.get<Button>(); b && !b->interactable) return false;
    click(o);
    return true;
}

TextInput* UiSystem::active_text_input() const {
    // The list is refetched only when component_set() changes; activity and focus are checked on
    // every call.
    if (inputs_of_ != engine_.component_set()) {
        inputs_ = engine_.all_components<TextInput>();
        inputs_of_ = engine_.component_set();
    }
    TextInput* first = nullptr;
    for (TextInput* t : inputs_) {
        if (t->object().destroying() || !t->object().active_in_hierarchy()) continue;
        if (t->focused) return t;
        // Without a focused input, the first active one in the list is the answer.
        if (!first) first = t;
    }
    return first;
}

}  // namespace nl
