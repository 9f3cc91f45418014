// The sound device: SDL_mixer channels playing the clips made in art/sounds.
#include <SDL.h>
#include <SDL_mixer.h>
#if NERILUNE_HAVE_ALSA
#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "art/sounds.h"
#include "platform/audio.h"
#include "platform/display.h"

namespace nl {

namespace {

constexpr int kChannels = 32;

class MixerAudio final : public AudioOutput {
public:
    MixerAudio() : owners_(kChannels, nullptr), volumes_(kChannels, 1.0f) {}
    ~MixerAudio() override {
        Mix_HaltChannel(-1);
        for (auto& [name, clip] : clips_)
            if (clip.chunk) Mix_FreeChunk(clip.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void set_master_volume(float v) override {
        volume_ = std::clamp(v, 0.0f, 1.0f);
        for (int ch = 0; ch < kChannels; ++ch)
            apply_volume(ch);
        Mix_VolumeMusic(static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
    }
    float master_volume() const override { return volume_; }
    double clip_length(const std::string& clip) const override { return art::sound_length(clip); }

    void play(const std::string& name, bool loop, float volume, const void* owner) override {
        Mix_Chunk* chunk = chunk_for(name);
        if (!chunk) return;  // unknown clips play nothing
        const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0 || ch >= kChannels) return;  // every channel busy: this one is dropped
        owners_[static_cast<std::size_t>(ch)] = owner;
        volumes_[static_cast<std::size_t>(ch)] = std::clamp(volume, 0.0f, 1.0f);
        apply_volume(ch);
    }

    void stop(const void* owner) override {
        for (int ch = 0; ch < kChannels; ++ch) {
            auto& o = owners_[static_cast<std::size_t>(ch)];
            if (o != owner) continue;
            // A channel reused by another source since belongs to that one now.
            if (Mix_Playing(ch)) Mix_HaltChannel(ch);
            o = nullptr;
        }
    }

private:
    struct Clip {
        std::vector<Sint16> pcm;  // interleaved stereo
        Mix_Chunk* chunk = nullptr;
    };

    void apply_volume(int ch) {
        const float v = volume_ * volumes_[static_cast<std::size_t>(ch)];
        Mix_Volume(ch, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    }

    Mix_Chunk* chunk_for(const std::string& name) {
        if (auto it = clips_.find(name); it != clips_.end()) return it->second.chunk;
        Clip& clip = clips_[name];
        const art::Sound* s = art::find_sound(name);
        if (!s) return nullptr;
        clip.pcm.resize(s->samples.size() * 2);
        for (std::size_t i = 0; i < s->samples.size(); ++i) {
            const float v = std::clamp(s->samples[i], -1.0f, 1.0f);
            const auto q = static_cast<Sint16>(std::lround(v * 32767.0f));
            clip.pcm[i * 2] = q;
            clip.pcm[i * 2 + 1] = q;
        }
        clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.pcm.data()),
                                       static_cast<Uint32>(clip.pcm.size() * sizeof(Sint16)));
        return clip.chunk;
    }

    std::map<std::string, Clip> clips_;
    std::vector<const void*> owners_;
    std::vector<float> volumes_;
    float volume_ = 1.0f;
};

#if NERILUNE_HAVE_ALSA
// ALSA writes straight to standard error, most loudly on a machine without a sound card, where
// the game simply runs silent. Its lines go to SDL's audio log at debug level instead.
void alsa_to_sdl_log(const char* file, int line, const char* function, int err, const char* fmt,
                     ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    SDL_LogDebug(SDL_LOG_CATEGORY_AUDIO, "ALSA %s:%d (%s): %s%s%s", file, line, function, text,
                 err ? ": " : "", err ? snd_strerror(err) : "");
}
#endif

}  // namespace

std::unique_ptr<AudioOutput> open_sdl_audio(std::string* note) {
    auto silent = [note](const std::string& why) -> std::unique_ptr<AudioOutput> {
        if (note) *note = "no sound device (" + why + "); the game runs silent";
        return std::make_unique<art::SilentClips>();
    };
#if NERILUNE_HAVE_ALSA
    snd_lib_error_set_handler(&alsa_to_sdl_log);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
    // The clips are generated at this rate and layout; SDL converts if the device differs.
    if (Mix_OpenAudioDevice(art::kSoundRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        const std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(why);
    }
    Mix_AllocateChannels(kChannels);
    if (note) note->clear();
    return std::make_unique<MixerAudio>();
}

}  // namespace nl
