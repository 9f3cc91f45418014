// Animation and effects: named animation states with a playback speed, CPU particle systems,
// 3D text, the model an object shows, and cameras. Everything here is data plus simulation;
// the renderer only reads it, so headless runs behave exactly as windowed ones.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/looks.h"
#include "platform/ui.h"

namespace nl {

// Named states, each applying itself to the object as its time runs. Enabling the object
// restarts the default state (the first one added), as a freshly shown panel opens again.
class Animator : public Component {
public:
    struct State {
        std::string name;
        float length = 0.0f;  // seconds at speed 1; 0 means a state with no end
        bool loop = false;
        // t01: progress 0..1 (wrapped when looping); secs: time in the state.
        std::function<void(Object&, float t01, float secs)> apply;
    };
    void add_state(State s);
    bool has_state(std::string_view name) const;
    // Restarts the named state; an unknown name is ignored (and logged once).
    void play(std::string_view name);
    const std::string& current() const { return current_; }
    float state_time() const { return time_; }
    // Runs steadily at `speed`, for looks that beat or sway on their own.
    float phase() const { return phase_; }
    float speed = 1.0f;

    void on_enable() override;
    void on_frame() override;

private:
    void enter(std::string_view name);
    void apply_current();
    std::vector<State> states_;
    std::vector<std::string> unknown_logged_;
    std::string current_;
    std::size_t current_index_ = 0;  // of the first state named current_
    float time_ = 0.0f;
    float phase_ = 0.0f;
};

// The short scale-and-fade that panels use: "open" (the default) and "close".
void add_panel_states(Animator& a);

// The shapes a particle can have, drawn soft-edged facing the camera. `glow` adds light; the
// others cover what is behind them.
enum class SpriteShape : std::uint8_t {
    glow,    // a soft round light
    ring,    // a thin ring that widens (a ripple)
    bubble,  // a clear ball with a bright rim
    heart,
    pellet,  // a small round morsel
};

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float life = 1.0f;
    float size = 0.1f;
    float spin = 0.0f;
    float seed = 0.0f;
};

// A particle system simulated on the CPU in world space. A one-shot system stops emitting after
// `duration` and counts as playing until its last particle has died.
class ParticleSystem : public Component {
public:
    // Settings.
    SpriteShape shape = SpriteShape::glow;  // what each particle looks like
    float duration = 1.0f;
    bool loop = false;
    bool play_on_create = true;
    float rate = 10.0f;          // particles per second while emitting
    int burst = 0;               // particles emitted at once when playing starts
    float lifetime = 1.0f;
    float lifetime_spread = 0.0f;
    float start_speed = 1.0f;
    float speed_spread = 0.0f;
    Vec3 direction{0, 1, 0};     // main direction; `cone` spreads around it (0..1)
    float cone = 0.3f;
    float radius = 0.1f;         // emission sphere
    Vec3 box{0.0f};              // if non-zero: emission box half-extents instead of the sphere
    float start_size = 0.2f;
    float end_size_factor = 1.0f;
    float drag = 0.0f;
    float gravity_modifier = 0.0f;
    Color color{1, 1, 1, 1};
    Color end_color{1, 1, 1, 0};
    int max_particles = 400;

    void play();
    void stop();  // stops emitting; live particles fade out
    bool is_playing() const { return emitting_ || !particles_.empty(); }
    bool emitting() const { return emitting_; }
    const std::vector<Particle>& particles() const { return particles_; }

    void on_create() override;
    void on_frame() override;

private:
    void emit_one();
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float elapsed_ = 0.0f;
    float emit_debt_ = 0.0f;
    Random rng_;
};

// Text drawn in the 3D scene, facing the camera.
class Text3D : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float size = 1.0f;  // world units of the glyph height at scale 1
};

// What an object shows: a model or a backdrop registered in the renderer's look library.
class Model : public Component {
public:
    MeshId mesh;              // see platform/looks.h
    Color tint{1, 1, 1, 1};   // multiplied into the model's own colours
    float glow = 1.0f;
    bool visible = true;
    // Plain numbers the model program reads for this object (u_motion), written each frame by
    // whatever makes the look move; zero for a still model.
    Vec4 motion{0.0f};
    // A box in world space that the model program keeps the look's loose parts inside
    // (u_inside_low, u_inside_high, their w 1 when set): a jellyfish's threads meet its tank's
    // glass and lie along it instead of passing through. Unset: anywhere.
    struct Box {
        Vec3 low{0.0f};
        Vec3 high{0.0f};
    };
    std::optional<Box> inside;
    // A soft light around the model, facing the camera, drawn when `size` > 0 (world units).
    struct Halo {
        Vec3 centre{0.0f};
        float size = 0.0f;
        Vec4 color{0.0f};  // straight alpha
    } halo;
};

// A camera. The window shows the view of the first active one marked `main`.
class Camera : public Component {
public:
    bool main = false;
    float fov_y_degrees = 60.0f;
    float near_plane = 0.1f;
    float far_plane = 200.0f;
    Color clear{0.02f, 0.04f, 0.1f, 1.0f};
    // The ray from the camera through a logical screen point (platform/screen.h).
    void screen_ray(Vec2 point, Vec3& origin, Vec3& direction) const;
    // Where a world point lands on the logical screen; z is the distance along the view.
    Vec3 world_to_screen(Vec3 world) const;
    Mat4 view() const;
    Mat4 projection() const;
};

}  // namespace nl
