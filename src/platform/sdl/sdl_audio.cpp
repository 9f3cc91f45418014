// The sound device: SDL_mixer channels for effects, a streamed music voice that loops without a
// seam, and the master volume. Nothing here waits for the device: it opens and the clips are
// rendered on a worker thread, and until they are ready the game simply plays in silence.
#include <SDL.h>
#include <SDL_mixer.h>
#if NERILUNE_HAVE_ALSA
#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/display.h"
#include "platform/sdl/pcm.h"

namespace nl {

namespace {

constexpr int kChannels = 32;
// Music rendered and kept: the piece playing and the one before it, so that going back to it
// (trying a piece in the music panel and returning) starts at once without making it again.
// A piece it lets go of lives on in the stream while it fades out.
constexpr std::size_t kKeptPieces = 2;
// A piece starts and stops over this many frames, so a change never clicks.
constexpr float kMusicRampFrames = 2048.0f;
// The music's volume follows the master volume over about this many frames.
constexpr float kVolumeRampFrames = 1024.0f;

// The music voice, filled by SDL_mixer's music hook on the audio thread. A new piece waits
// until the old one has faded out, then fades in; the loop wraps by index, so the seam is the
// piece's own.
class MusicStream {
public:
    void play(std::shared_ptr<const Pcm> pcm) {
        std::lock_guard lock(m_);
        next_ = std::move(pcm);
        switching_ = true;
    }
    void stop() { play(nullptr); }
    void set_volume(float v) {
        std::lock_guard lock(m_);
        volume_target_ = v;
    }

    static void hook(void* self, Uint8* stream, int bytes) {
        static_cast<MusicStream*>(self)->fill(reinterpret_cast<Sint16*>(stream),
                                              bytes / static_cast<int>(2 * sizeof(Sint16)));
    }

private:
    void fill(Sint16* out, int frames) {
        std::lock_guard lock(m_);
        for (int f = 0; f < frames; ++f) {
            if (switching_) {
                gain_ -= 1.0f / kMusicRampFrames;
                if (gain_ <= 0.0f || !current_) {
                    gain_ = 0.0f;
                    current_ = std::move(next_);
                    next_.reset();
                    pos_ = 0;
                    switching_ = false;
                }
            } else if (gain_ < 1.0f) {
                gain_ = std::min(1.0f, gain_ + 1.0f / kMusicRampFrames);
            }
            volume_ += (volume_target_ - volume_) / kVolumeRampFrames;
            if (!current_ || current_->size() < 2) {
                out[2 * f] = out[2 * f + 1] = 0;
                continue;
            }
            const float g = gain_ * volume_;
            const Pcm& pcm = *current_;
            out[2 * f] = static_cast<Sint16>(static_cast<float>(pcm[pos_]) * g);
            out[2 * f + 1] = static_cast<Sint16>(static_cast<float>(pcm[pos_ + 1]) * g);
            pos_ += 2;
            if (pos_ + 1 >= pcm.size()) pos_ = 0;
        }
    }

    std::mutex m_;
    std::shared_ptr<const Pcm> current_, next_;
    bool switching_ = false;
    std::size_t pos_ = 0;
    float gain_ = 0.0f;
    float volume_ = 1.0f, volume_target_ = 1.0f;
};

class MixerAudio final : public AudioOutput {
public:
    explicit MixerAudio(std::function<void(const std::string&)> note)
        : note_(std::move(note)), owners_(kChannels, nullptr) {}

    ~MixerAudio() override {
        {
            std::lock_guard lock(m_);
            quitting_ = true;
        }
        cv_.notify_all();
        if (worker_.joinable()) worker_.join();
        if (opened_) {
            Mix_HookMusic(nullptr, nullptr);
            Mix_HaltChannel(-1);
            Mix_CloseAudio();
            for (auto& [id, chunk] : chunks_)
                Mix_FreeChunk(chunk.chunk);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        // After a failed open the subsystem stays up: quitting it then blocks for a long
        // time on some drivers, and the process end takes it down anyway.
    }

    void clips_registered() override {
        if (worker_.joinable()) return;
        for (ClipId id : clips().all())
            sources_.emplace(id.value, clips().source(id));
        worker_ = std::thread([this] { work(); });
    }

protected:
    void start_voice(ClipId clip, const ClipSource& source, bool loop, float volume,
                     const void* owner) override {
        deliver_note();
        if (source.kind == ClipKind::music) {
            start_music(clip, owner);
            return;
        }
        if (!opened_.load(std::memory_order_acquire)) return;  // not ready: this one is silent
        Mix_Chunk* chunk = nullptr;
        {
            std::lock_guard lock(m_);
            if (auto it = chunks_.find(clip.value); it != chunks_.end()) chunk = it->second.chunk;
        }
        if (!chunk) return;
        const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0 || ch >= kChannels) return;  // every channel busy: this one is dropped
        owners_[static_cast<std::size_t>(ch)] = owner;
        Mix_Volume(ch, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    }

    void stop_voice(const void* owner) override {
        if (owner == music_owner_) {
            music_owner_ = nullptr;
            {
                std::lock_guard lock(m_);
                wanted_music_ = 0;
            }
            music_.stop();
        }
        if (!opened_.load(std::memory_order_acquire)) return;
        for (int ch = 0; ch < kChannels; ++ch) {
            auto& o = owners_[static_cast<std::size_t>(ch)];
            if (o != owner) continue;
            // A channel reused by another source since belongs to that one now.
            if (Mix_Playing(ch)) Mix_HaltChannel(ch);
            o = nullptr;
        }
    }

    void apply_master_volume(float v) override {
        deliver_note();
        music_.set_volume(v);
        master_.store(v);
        if (opened_.load(std::memory_order_acquire)) apply_channel_volume();
    }

private:
    struct Chunk {
        std::unique_ptr<Pcm> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    void apply_channel_volume() {
        Mix_MasterVolume(static_cast<int>(std::lround(master_.load() * MIX_MAX_VOLUME)));
    }

    void start_music(ClipId clip, const void* owner) {
        music_owner_ = owner;
        std::shared_ptr<const Pcm> ready;
        {
            std::lock_guard lock(m_);
            wanted_music_ = clip.value;
            ready = kept_piece(clip.value);
            if (!ready) requests_.push_back(clip.value);
        }
        if (ready) {
            music_.play(std::move(ready));
        } else {
            music_.stop();  // the old piece fades while the new one is made
            cv_.notify_all();
        }
    }

    // With m_ held.
    std::shared_ptr<const Pcm> kept_piece(std::uint32_t id) {
        for (auto it = pieces_.begin(); it != pieces_.end(); ++it) {
            if (it->first != id) continue;
            pieces_.splice(pieces_.begin(), pieces_, it);
            return it->second;
        }
        return nullptr;
    }

    void work() {
        // The clips are made at this rate and layout; SDL converts if the device differs.
        if (Mix_OpenAudioDevice(kAudioRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
            post_note(std::string("no sound device (") + Mix_GetError() +
                      "); the game runs silent");
            return;
        }
        Mix_AllocateChannels(kChannels);
        Mix_HookMusic(&MusicStream::hook, &music_);
        for (const auto& [id, source] : sources_) {
            if (source.kind != ClipKind::effect) continue;
            Chunk c;
            c.pcm = std::make_unique<Pcm>(source.render());
            c.chunk = Mix_QuickLoad_RAW(
                reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(c.pcm->data())),
                static_cast<Uint32>(c.pcm->bytes()));
            std::lock_guard lock(m_);
            if (c.chunk) chunks_.emplace(id, std::move(c));
        }
        opened_.store(true, std::memory_order_release);
        apply_channel_volume();  // whatever the game set meanwhile; either thread may win

        std::unique_lock lock(m_);
        while (true) {
            cv_.wait(lock, [this] { return quitting_ || !requests_.empty(); });
            if (quitting_) return;
            const std::uint32_t id = requests_.front();
            requests_.pop_front();
            if (id != wanted_music_ || kept_piece(id)) continue;  // chosen again or away
            lock.unlock();
            auto pcm = std::make_shared<const Pcm>(sources_.at(id).render());
            lock.lock();
            pieces_.emplace_front(id, pcm);
            if (pieces_.size() > kKeptPieces) pieces_.pop_back();
            if (id == wanted_music_) music_.play(pcm);
        }
    }

    void post_note(std::string text) {
        std::lock_guard lock(m_);
        pending_note_ = std::move(text);
    }
    // The log belongs to the main thread: a note from the worker waits for its next call.
    void deliver_note() {
        std::string text;
        {
            std::lock_guard lock(m_);
            text.swap(pending_note_);
        }
        if (!text.empty() && note_) note_(text);
    }

    std::function<void(const std::string&)> note_;
    // Copies made at registration, so the worker never reads the library the game holds.
    std::map<std::uint32_t, ClipSource> sources_;
    std::vector<const void*> owners_;  // main thread only
    const void* music_owner_ = nullptr;
    MusicStream music_;

    std::mutex m_;
    std::condition_variable cv_;
    bool quitting_ = false;
    std::string pending_note_;
    std::map<std::uint32_t, Chunk> chunks_;
    std::deque<std::uint32_t> requests_;
    std::uint32_t wanted_music_ = 0;
    std::list<std::pair<std::uint32_t, std::shared_ptr<const Pcm>>> pieces_;  // newest first
    std::atomic<bool> opened_{false};
    std::atomic<float> master_{1.0f};
    std::thread worker_;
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

std::unique_ptr<AudioOutput> open_sdl_audio(std::function<void(const std::string&)> note) {
#if NERILUNE_HAVE_ALSA
    snd_lib_error_set_handler(&alsa_to_sdl_log);
#endif
    // The subsystem comes up on the main thread, as SDL wants; the device opens on the worker.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (note) note(std::string("no sound device (") + SDL_GetError() + "); the game runs silent");
        return std::make_unique<SilentAudio>();
    }
    return std::make_unique<MixerAudio>(std::move(note));
}

}  // namespace nl
